// The weapon wheel frame by frame through the drawing seam's recorder: a
// mouse wheel movement turns the ring one slot with a step that speeds up,
// movements against a running step are ignored, the ring hides 51 frames
// after the last movement, selectWeapon moves the slot directly, and every
// frame makes the slot's weapon the player's.
#include "HudTestSupport.h"

#include "models/Model.h"
#include "models/ModelTestHelpers.h"

namespace {

using render::Op;

class Wheel : public hudtest::HudTest {
protected:
    void own(std::initializer_list<int> ids)
    {
        for (bool& o : weapons->owned)
            o = false;
        for (int id : ids)
            weapons->owned[id] = true;
    }
    // One frame's wheel with this poll's movement.
    void frame(int request = 0)
    {
        hud->wheelRequest = request;
        hud->drawWeaponWheel(&player, &gunSet);
    }
    // Frames without movement until the running step is done; how many.
    int framesToFinish()
    {
        int frames = 0;
        while (hud->turnDirection != 0.0f && frames < 1000) {
            frame();
            ++frames;
        }
        return frames;
    }
    Model gunSet;
};

TEST_F(Wheel, OneMovementTurnsOneSlotOnceTheStepPassesItsAngle)
{
    struct Case {
        int request, slot, weapon;
    };
    // Forward runs toward the previous slot (1 wraps to 3), backward toward the next.
    for (Case c : {Case{1, 3, 2}, Case{-1, 2, 1}, Case{5, 3, 2}}) {
        own({0, 1, 2});
        makeHud(800, 600);
        wheelTurnSpeed = 1;
        wheelIdleFrames = 0;
        frame(c.request); // speed 1 + 4: 5 degrees a frame
        EXPECT_TRUE(hud->wheelVisible);
        EXPECT_EQ(hud->turnProgress, 5.0f);
        EXPECT_EQ(hud->wheelAngle, c.request > 0 ? 115.0f : 125.0f);
        // 120 degrees in 24 frames; the 25th sees more than 119 and completes.
        for (int i = 2; i <= 24; ++i) {
            frame();
            ASSERT_EQ(hud->wheelSlot, 1) << i;
            EXPECT_EQ(player.weapon, 0);
        }
        EXPECT_EQ(hud->turnProgress, 120.0f);
        frame();
        EXPECT_EQ(hud->wheelSlot, c.slot) << c.request;
        EXPECT_EQ(player.weapon, c.weapon) << c.request;
        EXPECT_EQ(hud->turnDirection, 0.0f);
        EXPECT_EQ(hud->turnProgress, 0.0f);
        EXPECT_EQ(wheelTurnSpeed, 2);
        EXPECT_EQ(hud->wheelAngle, 120.0f * c.slot);
    }
}

TEST_F(Wheel, AStepAtSpeed6OverHalfTheRingCompletesInIts31stFrame)
{
    wheelTurnSpeed = 2;
    frame(-1);
    EXPECT_EQ(wheelTurnSpeed, 6);
    EXPECT_EQ(1 + framesToFinish(), 31);
    EXPECT_EQ(hud->wheelSlot, 2);
    EXPECT_EQ(player.weapon, 1);
}

TEST_F(Wheel, AMovementAgainstARunningStepIsIgnoredOneAlongItSpeedsItUp)
{
    frame(1);
    EXPECT_EQ(wheelTurnSpeed, 5);
    frame(-1);
    EXPECT_EQ(hud->turnDirection, 1.0f);
    EXPECT_EQ(wheelTurnSpeed, 5);
    EXPECT_EQ(wheelIdleFrames, 2) << "an ignored movement is no movement";
    frame(1);
    EXPECT_EQ(wheelTurnSpeed, 9);
    EXPECT_EQ(wheelIdleFrames, 1);
}

TEST_F(Wheel, TheRingHides51FramesAfterTheLastMovementAndAStepResumesWhenShown)
{
    frame(1);
    for (int i = 1; i <= 50; ++i) {
        frame();
        ASSERT_TRUE(hud->wheelVisible) << i;
    }
    recorder.clear();
    frame();
    EXPECT_FALSE(hud->wheelVisible);
    EXPECT_EQ(recorder.count(Op::pushMatrix), 0);

    // A step left running while hidden stands still and goes on once shown.
    hud->turnDirection = -1.0f;
    hud->turnProgress = 10.0f;
    wheelTurnSpeed = 3;
    for (int i = 0; i < 5; ++i)
        frame();
    EXPECT_EQ(hud->turnProgress, 10.0f);
    frame(-1);
    EXPECT_TRUE(hud->wheelVisible);
    EXPECT_EQ(hud->turnProgress, 17.0f);
}

TEST_F(Wheel, SelectWeaponMovesTheSlotOfAnOwnedWeaponOnly)
{
    own({0, 1, 3});
    hud->selectWeapon(3);
    EXPECT_EQ(hud->wheelSlot, 3);
    EXPECT_EQ(hud->wheelAngle, 360.0f);
    hud->selectWeapon(4); // not owned
    EXPECT_EQ(hud->wheelSlot, 3);
    hud->selectWeapon(-1); // the list's filler is no weapon
    EXPECT_EQ(hud->wheelSlot, 3);
    hud->selectWeapon(1);
    EXPECT_EQ(hud->wheelSlot, 2);
    EXPECT_EQ(hud->wheelAngle, 240.0f);
    hud->wheelSlot = 1;
    hud->updateWeaponDialAngle();
    EXPECT_EQ(hud->wheelAngle, 120.0f);
}

TEST_F(Wheel, TheSlotsWeaponBecomesThePlayersInTheSameFrame)
{
    // A pickup owns and selects a weapon: the next wheel frame hands it on.
    weapons->owned[4] = true;
    hud->selectWeapon(4);
    frame();
    EXPECT_EQ(player.weapon, 4);
    // A level change's reset to weapon 0 is undone by the next frame.
    player.weapon = 0;
    frame();
    EXPECT_EQ(player.weapon, 4);
    // Hidden or not, no ring drawn and still the weapon.
    EXPECT_FALSE(hud->wheelVisible);
}

TEST_F(Wheel, AStaleMovementKeepsTurningAndANumberKeyIsMovedOnByTheRunningStep)
{
    own({0, 1, 2});
    hud->wheelRequest = 1; // left as the controller last wrote it
    std::vector<int> slots;
    for (int i = 0; i < 200 && slots.size() < 3; ++i) {
        const int before = hud->wheelSlot;
        hud->drawWeaponWheel(&player, &gunSet);
        if (hud->wheelSlot != before)
            slots.push_back(hud->wheelSlot);
    }
    EXPECT_EQ(slots, (std::vector<int>{3, 2, 1}));

    // Backward step from slot 1 with weapon 2 chosen part-way: on to slot 1.
    makeHud(800, 600);
    frame(-1);
    frame();
    hud->selectWeapon(2);
    EXPECT_EQ(hud->wheelSlot, 3);
    framesToFinish();
    EXPECT_EQ(hud->wheelSlot, 1);
    EXPECT_EQ(player.weapon, 0);
}

TEST_F(Wheel, TheRingDrawsTheOwnedGunsFromTheirSlotsWithTheTurnOfTheirCount)
{
    std::vector<std::unique_ptr<Md2Model>> meshes;
    for (int slot = 1; slot <= 6; ++slot) {
        meshes.push_back(modeltest::decodeMarked(1, 40 + slot));
        gunSet.guns[slot - 1] = meshes.back().get();
    }
    struct Case {
        std::vector<int> owned;
        const char* extra;       // the turn by the owned count, or none
        std::vector<int> meshes; // gun-set slots drawn, in order
    };
    for (const Case& c :
         {Case{{0, 1}, "rotate 325 0 0 1", {1, 2}}, Case{{0, 1, 2}, "rotate 25 0 0 1", {1, 2, 3}},
          Case{{0, 1, 3, 4}, "rotate 54 0 0 1", {1, 2, 4, 6}},
          Case{{0, 1, 2, 3, 4}, "rotate 72 0 0 1", {1, 2, 3, 4, 6}},
          Case{{0, 1, 2, 3, 4, 5}, nullptr, {1, 2, 3, 4, 6}}}) {
        for (bool& o : weapons->owned)
            o = false;
        for (int id : c.owned)
            weapons->owned[id] = true;
        makeHud(800, 600);
        wheelTurnSpeed = 1;
        frame(1);
        const int n = static_cast<int>(c.owned.size());
        std::vector<std::string> lines =
            recorder.lines({Op::scale, Op::translate, Op::rotate, Op::pushMatrix, Op::popMatrix});
        std::vector<std::string> expected = {"pushMatrix",
                                             "pushMatrix",
                                             "scale 3.20000005 3 1",
                                             "translate 0 0 -120",
                                             "rotate 90 -1 0 0",
                                             "rotate 36 0 0 1",
                                             "rotate " + std::to_string(360 / n - 5) + " 0 0 1"};
        if (c.extra)
            expected.push_back(c.extra);
        for (size_t gun = 0; gun < c.meshes.size(); ++gun) {
            for (const char* line :
                 {"pushMatrix", "translate 0 30 0", "rotate 90 0 0 1", "popMatrix"})
                expected.push_back(line);
            expected.push_back("rotate " + std::to_string(-(360 / n)) + " 0 0 1");
        }
        expected.push_back("popMatrix");
        expected.push_back("popMatrix");
        EXPECT_EQ(lines, expected) << n;

        std::vector<int> drawn;
        for (const render::Call& call : recorder.calls())
            if (call.op == Op::vertex3f && drawn.size() < 100)
                drawn.push_back(static_cast<int>(call.args[2]) - 40);
        std::vector<int> expectedMeshes;
        for (int slot : c.meshes)
            expectedMeshes.insert(expectedMeshes.end(), {slot, slot, slot});
        EXPECT_EQ(drawn, expectedMeshes) << n;
        // Over the view, added in: depth off while it draws, blending after.
        EXPECT_TRUE(recorder.isEnabled(GL_DEPTH_TEST));
        EXPECT_FALSE(recorder.isEnabled(GL_BLEND));
        EXPECT_EQ(recorder.lines({Op::blendFunc}), (std::vector<std::string>{"blendFunc 770 1"}));
    }
    for (Md2Model*& gun : gunSet.guns)
        gun = nullptr;
}

} // namespace
