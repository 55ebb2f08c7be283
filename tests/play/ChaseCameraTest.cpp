// The chase camera and the player's death and respawn: the five-entry trail,
// the camera's placement from its oldest entry (the side offset along world
// x), the death view from first person and from the fixed camera with its
// random draws in order, and the normal and deathmatch respawns.
#include "PlayerFixture.h"

#include <cstdlib>

#include "core/Settings.h"

namespace {

class ChaseTest : public PlayerTest {
protected:
    void SetUp() override
    {
        PlayerTest::SetUp();
        start();
    }
};

TEST_F(ChaseTest, TheTrailHoldsFiveCopiesAfterAResetAndAimsFromFourUpdatesBack)
{
    game->trailSeeded = false;
    player().position = Vector3(10, 50, 10);
    game->updateTrail();
    ASSERT_NE(player().trail, nullptr);
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(sameVector(player().trail[i], Vector3(10, 50, 10))) << i;
    for (int k = 1; k <= 4; ++k) {
        player().position = Vector3(10.0f + 20.0f * k, 50, 10);
        game->updateTrail();
    }
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(sameVector(player().trail[i], Vector3(10.0f + 20.0f * (4 - i), 50, 10))) << i;

    // The camera goes to the oldest entry plus the offsets: -120 along the
    // facing, the height up, the side offset along world x whatever the facing.
    player().facing = Vector3(0, 0, 2);
    g_chaseDistance = -120.0f;
    g_chaseHeight = 40.0f;
    g_chaseSideOffset = 25.0f;
    g_camera.setPosition(35, 90, -110);
    game->placeChaseCamera();
    EXPECT_EQ(world().currentPacket, world().cameraPacket) << "the camera's packet stays current";
    const Vector3 expected(10.0f + 25.0f, 50.0f + 40.0f, 10.0f - 120.0f);
    EXPECT_LT((g_camera.getPosition() - expected).length(), 2.0f);
}

TEST_F(ChaseTest, DeathFromFirstPersonAndFromTheFixedCamera)
{
    struct Case {
        const char* name;
        bool firstPerson;
        bool fixed;
    } cases[] = {{"first person", true, false}, {"fixed camera", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game->respawn(false);
        g_settings.firstPersonMode = c.firstPerson;
        g_settings.fixedCameraMode = c.fixed;
        player().position = Vector3(0, 31, 0);
        player().facing = Vector3(0, 0, 1);

        std::srand(42);
        const int side = std::rand() % 100, height = std::rand() % 150 + 50,
                  distance = std::rand() % 10 - 5;
        const int keys[4] = {178, 186, 191, 170};
        Player expected;
        expected.setAnimation(keys[std::rand() % 4]);
        std::srand(42);
        game->killPlayer();

        EXPECT_TRUE(player().dead);
        EXPECT_FALSE(g_settings.firstPersonMode);
        EXPECT_EQ(g_settings.fixedCameraMode, c.fixed) << "kept until the respawn";
        EXPECT_EQ(g_chaseSideOffset, static_cast<float>(side));
        EXPECT_EQ(g_chaseHeight, static_cast<float>(height));
        EXPECT_EQ(g_chaseDistance, static_cast<float>(distance));
        EXPECT_EQ(player().firstFrame, expected.firstFrame);
        EXPECT_EQ(player().lastFrame, expected.lastFrame);
        EXPECT_EQ(player().loop, 0);
        EXPECT_EQ(player().animationSpeed, 0.1f);
        // High over the trail point (the player's position), to the x side.
        const Vector3 eye = g_camera.getPosition();
        EXPECT_GT(eye.y, 31.0f + 20.0f);
        EXPECT_LE(eye.y, 31.0f + height + 0.5f);
        EXPECT_GE(eye.x, -0.5f);
        EXPECT_LE(eye.x, side + 0.5f);

        // While dead only Escape and Space act: W does nothing.
        const Vector3 at = player().position;
        hold(platform::scan::W);
        control(3);
        release(platform::scan::W);
        EXPECT_TRUE(sameVector(player().position, at));
    }
}

TEST_F(ChaseTest, RespawnNormalAndDeathmatch)
{
    const Vector3 spawn = player().spawnPosition;
    player().position = Vector3(300, 31, 300);
    player().health = -4.0f;
    player().weapon = 3;
    game->killPlayer();
    g_chaseSideOffset = 55.0f; // as T, G, F and H would leave them
    g_chaseHeight = 3.0f;
    g_settings.fixedCameraMode = true;

    // Space while dead respawns; the rest of the frame then runs (the body
    // falls by one gravity step at most).
    hold(platform::scan::Space);
    control();
    release(platform::scan::Space);
    EXPECT_FALSE(player().dead);
    EXPECT_EQ(player().position.x, spawn.x);
    EXPECT_EQ(player().position.z, spawn.z);
    EXPECT_LE(player().position.y, spawn.y);
    EXPECT_GE(player().position.y, spawn.y - 30.0f);

    game->killPlayer();
    game->respawn(false);
    EXPECT_TRUE(sameVector(player().position, spawn));
    EXPECT_EQ(player().health, 100.0f);
    EXPECT_EQ(player().weapon, 0);
    EXPECT_EQ(player().firstFrame, 0);
    EXPECT_EQ(player().lastFrame, 39);
    EXPECT_EQ(player().loop, 1);
    EXPECT_EQ(player().animationSpeed, 0.25f);
    EXPECT_EQ(g_chaseSideOffset, 0.0f);
    EXPECT_EQ(g_chaseHeight, 80.0f);
    EXPECT_EQ(g_chaseDistance, -120.0f);
    EXPECT_FALSE(g_settings.fixedCameraMode);
    EXPECT_FALSE(g_settings.firstPersonMode);
    EXPECT_FALSE(game->trailSeeded);
    EXPECT_TRUE(sameVector(g_camera.getPosition(), spawn + Vector3(0, 20, 0)));
    EXPECT_TRUE(sameVector(g_camera.getView(), Vector3(0, 0, 1)));

    // Deathmatch with no starts in the level: (1, 1, 1) after the error
    // line, first person, the eye 20 above.
    game->killPlayer();
    game->respawn(true);
    EXPECT_TRUE(sameVector(player().position, Vector3(1, 1, 1)));
    EXPECT_TRUE(g_settings.firstPersonMode);
    EXPECT_TRUE(logHas("ERROR://  NO DEATHMATCH STARTS IN THIS LEVEL"));
    EXPECT_TRUE(sameVector(g_camera.getPosition(), Vector3(1, 21, 1)));

    // Space in deathmatch mode respawns the deathmatch way.
    g_settings.deathmatchMode = true;
    g_settings.firstPersonMode = false;
    game->killPlayer();
    hold(platform::scan::Space);
    control();
    EXPECT_FALSE(player().dead);
    EXPECT_TRUE(g_settings.firstPersonMode);
}

TEST_F(ChaseTest, ADeathmatchRespawnPutsTheEyeTwentyAboveAStart)
{
    writeLevel("levels/optionmenu.dvk",
               gamefix::level({gamefix::point("DeathmatchStart", 120, 40, -60)}));
    ASSERT_EQ(world().load("levels/optionmenu.dvk"), kLoadOk);
    ASSERT_EQ(world().deathmatchStartCount, 1);
    game->respawn(true);
    EXPECT_TRUE(sameVector(player().position, world().deathmatchStarts[0].position));
    EXPECT_EQ(g_camera.getY(), player().position.y + 20.0f);
    EXPECT_TRUE(g_settings.firstPersonMode);
}

} // namespace
