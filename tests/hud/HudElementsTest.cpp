// The HUD's fixed elements through the drawing seam's recorder: the bottom
// line's number, icon quads and their flash, the radar's red level by the
// nearest living enemy, the crosshair and the play-time clock.
#include "HudTestSupport.h"

namespace {

using hudtest::HudTest;
using hudtest::Quad;
using render::Op;

// The enemies of a level, enemy i at distance[i] along x from the origin.
struct Enemies {
    // Owns the enemy array and sets the global g_enemyCount to its size; alive needs at least as
    // many entries as distances, and a raw pointer the HUD keeps into list is valid only while
    // this object lives.
    Enemies(std::vector<float> distances, std::vector<bool> alive)
        : list(new Enemy[distances.size()])
    {
        for (size_t i = 0; i < distances.size(); ++i) {
            list[i].position = Vector3(distances[i], 0.0f, 0.0f);
            list[i].alive = alive[i];
        }
        g_enemyCount = static_cast<int>(distances.size());
    }
    std::unique_ptr<Enemy[]> list;
};

TEST_F(HudTest, TheBottomLinePrintsTheWeaponNumberAfterItsIconQuads)
{
    player.weapon = 1;
    g_settings.texturing = false;
    hud->drawBottomLine();
    const auto texts = hudtest::printed(recorder, hud->fontBase);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text(), "1");
    EXPECT_EQ(texts[0].x, 650);
    EXPECT_EQ(texts[0].y, 20);
    EXPECT_NEAR(texts[0].scaleX, 2.6667, 1e-4);
    EXPECT_EQ(texts[0].scaleY, 3.0);
    EXPECT_EQ(texts[0].colour, "30 55 30");

    // Five quads in drawing order: the health glow, the health icon, the radar, the radar screen
    // and the ammunition icon; each corner string gives texture s and t, then x, y and z.
    const std::vector<Quad> q = hudtest::quads(recorder);
    ASSERT_EQ(q.size(), 5u);
    // Glow: the health rectangle (1, 1, 80, 75) grown by a tenth on every side.
    EXPECT_EQ(q[0].texture, hud->healthTexture.glName);
    // The rectangle is 80 wide and 75 high, so a tenth is 8 and 7.5: x runs -7..89 and y
    // -6.5..83.5, and the glow lies at z 0 behind the icon at z 1.
    EXPECT_EQ(q[0].corners, (std::vector<std::string>{"0 1 -7 -6.5 0", "0 0 -7 83.5 0",
                                                      "1 0 89 83.5 0", "1 1 89 -6.5 0"}));
    EXPECT_EQ(q[1].corners,
              (std::vector<std::string>{"0 1 1 1 1", "0 0 1 76 1", "1 0 81 76 1", "1 1 81 1 1"}));
    EXPECT_EQ(q[1].colour, "255 0 0");
    EXPECT_EQ(q[2].texture, hud->radarTexture.glName);
    EXPECT_EQ(q[2].colour, "100 100 100");
    EXPECT_EQ(q[2].corners[0], "0 1 360 12 0");
    EXPECT_EQ(q[2].corners[2], "1 0 440 87 0");
    EXPECT_EQ(q[3].texture, hud->radarScreenTexture.glName);
    EXPECT_EQ(q[3].corners[0], "0 1 360 12 1");
    EXPECT_EQ(q[4].texture, hud->ammoTextures[1].glName);
    EXPECT_EQ(q[4].colour, "255 255 255");
    EXPECT_EQ(q[4].corners[0], "0 1 728 0 1");
    EXPECT_EQ(q[4].corners[2], "1 0 800 75 1");
    // Three pictures blended, texturing put back off.
    EXPECT_EQ(recorder.count(Op::blendFunc), 3);
    EXPECT_FALSE(recorder.isEnabled(GL_BLEND));
    EXPECT_FALSE(recorder.isEnabled(GL_TEXTURE_2D));
}

// Weapons below kAmmoIcons get a fifth quad textured by their own ammunition picture; higher ones
// lose only that quad, while the number is printed for every weapon.
TEST_F(HudTest, TheAmmunitionIconIsTheCurrentWeaponsAndNoneBeyondWeapon4)
{
    for (int weapon = 0; weapon <= 6; ++weapon) {
        player.weapon = weapon;
        recorder.clear();
        hud->drawBottomLine();
        const std::vector<Quad> q = hudtest::quads(recorder);
        if (weapon < kAmmoIcons) {
            ASSERT_EQ(q.size(), 5u) << weapon;
            EXPECT_EQ(q[4].texture, hud->ammoTextures[weapon].glName) << weapon;
        } else {
            EXPECT_EQ(q.size(), 4u) << weapon;
        }
        EXPECT_EQ(hudtest::printed(recorder, hud->fontBase)[0].text(), std::to_string(weapon));
    }
}

TEST_F(HudTest, AChangeOfHealthFlashesTheIconForSevenDrawnFrames)
{
    // Glow red and icon red, frame by frame, of the bottom lines drawn.
    auto frame = [&]() {
        recorder.clear();
        hud->drawBottomLine();
        const std::vector<Quad> q = hudtest::quads(recorder);
        return std::make_pair(q[0].colour, q[1].colour);
    };
    EXPECT_EQ(frame().first, "0 0 0");
    player.health = 90.0f;
    // The glow falls by 40 per drawn bottom line from 255 to 15, seven frames, then stays 0, while
    // the icon's red is 255 minus the glow.
    for (int glow : {255, 215, 175, 135, 95, 55, 15, 0, 0}) {
        const auto [glowColour, iconColour] = frame();
        EXPECT_EQ(glowColour, std::to_string(glow) + " 0 0");
        EXPECT_EQ(iconColour, std::to_string(255 - glow) + " 0 0");
    }
    EXPECT_EQ(hud->shownHealth, 90);

    // A second change restarts the flash part-way through.
    player.health = 80.0f;
    frame();
    frame();
    player.health = 75.5f;
    EXPECT_EQ(frame().first, "255 0 0");
    // The 75.5 is kept as 75, and the change restarts the glow at 255 although the earlier flash
    // was only two frames in.
    EXPECT_EQ(hud->lastHealth, 75);

    // Frames without the bottom line neither notice the change nor fade it.
    for (int i = 0; i < 8; ++i)
        frame();
    player.health = 40.0f;
    for (int i = 0; i < 5; ++i)
        hud->drawClock();
    // drawClock leaves the stored health at 75, so the next bottom line sees 40 and restarts at
    // 255; only bottom lines step the fade.
    EXPECT_EQ(frame().first, "255 0 0");
    EXPECT_EQ(frame().first, "215 0 0");
}

TEST_F(HudTest, TheRadarsRedLevelFollowsTheNearestLivingEnemy)
{
    auto redLevel = [&]() {
        recorder.clear();
        hud->drawBottomLine();
        for (const Quad& q : hudtest::quads(recorder))
            if (q.texture == hud->radarScreenTexture.glName)
                return q.colour;
        return std::string("none");
    };
    struct Case {
        std::vector<float> distances;
        std::vector<bool> alive;
        const char* red;
    };
    // Red is 255 at distance 4 and drops by one per 4 units, 255 - (d - 4) / 4, down to 1 at 1020;
    // for example 400 gives 255 - 99 = 156 and 100 gives 231, while distances below 4 give 0 and
    // 1021 gives 255.
    for (const Case& c : {
             Case{{2}, {true}, "0 0 0"},
             Case{{4}, {true}, "255 0 0"},
             Case{{400}, {true}, "156 0 0"},
             Case{{1020}, {true}, "1 0 0"},
             Case{{1021}, {true}, "255 0 0"},
             Case{{3.9f}, {true}, "0 0 0"},
             // Enemy 0 starts the search, alive or not.
             Case{{100, 500}, {false, true}, "231 0 0"},
             Case{{500, 100, 50}, {true, true, false}, "231 0 0"},
             Case{{700, 900}, {false, false}, "81 0 0"},
             // Behind the centre counts the same.
             Case{{-400}, {true}, "156 0 0"},
         }) {
        // With 700 and 900 both dead, enemy 0 at 700 still gives 255 - 174 = 81; a dead enemy
        // after the first, as the 50 in the third case, is skipped.
        Enemies enemies(c.distances, c.alive);
        hud->enemies = enemies.list.get();
        EXPECT_EQ(redLevel(), c.red) << c.distances[0];
    }
    // A level without enemies, and no array yet.
    Enemies one({400}, {true});
    hud->enemies = one.list.get();
    // A zero enemy count or a null enemy array both give a red of 0 rather than a level from some
    // distance.
    g_enemyCount = 0;
    EXPECT_EQ(redLevel(), "0 0 0");
    g_enemyCount = 1;
    hud->enemies = nullptr;
    EXPECT_EQ(redLevel(), "0 0 0");
}

TEST_F(HudTest, TheRadarMeasuresFromItsCentre)
{
    Enemies enemies({1000}, {true});
    hud->enemies = enemies.list.get();
    hud->radarCentre = Vector3(1000.0f, 0.0f, 600.0f);
    // The distance is taken from radarCentre, not the origin: an enemy at (1000, 0, 0) against a
    // centre at (1000, 0, 600) is 600 away.
    EXPECT_EQ(hud->nearestEnemyDistance(), 600.0f);
    hud->radarCentre = Vector3(1e30f, 0.0f, 0.0f); // far beyond int: cut, not overflowed
    EXPECT_GT(hud->nearestEnemyDistance(), 1020.0f);
}

TEST_F(HudTest, TheCrosshairIsAFixedQuadInEyeSpaceOverTheView)
{
    g_settings.texturing = false;
    hud->drawCrosshair();
    const std::vector<Quad> q = hudtest::quads(recorder);
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(q[0].texture, hud->crosshairTexture.glName);
    EXPECT_EQ(q[0].colour, "255 255 255");
    // Corners run (0,1), (1,1), (1,0), (0,0) from -7 to 8 at z -100, an order unlike the bottom
    // line's quads.
    EXPECT_EQ(q[0].corners, (std::vector<std::string>{"0 1 -7 -7 -100", "1 1 8 -7 -100",
                                                      "1 0 8 8 -100", "0 0 -7 8 -100"}));
    // The quad is drawn under a pushed identity matrix, so the camera does not move it; each
    // capability switched before is switched back after popMatrix in reverse order, and no
    // blendFunc call is recorded.
    EXPECT_EQ(recorder.lines({Op::enable, Op::disable, Op::pushMatrix, Op::loadIdentity,
                              Op::popMatrix, Op::blendFunc}),
              (std::vector<std::string>{"enable 3553", "disable 2929", "pushMatrix", "loadIdentity",
                                        "enable 3042", "popMatrix", "disable 3042", "enable 2929",
                                        "disable 3553"}));
}

TEST_F(HudTest, TheClockShowsThePlayTimeSinceItsConstruction)
{
    struct Case {
        long long seconds;
        const char* text;
    };
    for (Case c : {Case{0, "00:00:00"}, Case{59, "00:00:59"}, Case{3725, "01:02:05"},
                   Case{360000, "10:00:00"}, Case{35999999, "99:59:59"}}) {
        // A new HUD per case restarts the clock measured from its construction; the extra 999 ms
        // shows that part of a second is dropped, so 3725 s is 1 h 2 min 5 s, printed 01:02:05.
        makeHud(800, 600);
        clock.advanceMs(c.seconds * 1000 + 999);
        hud->drawClock();
        const auto texts = hudtest::printed(recorder, hud->fontBase);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].text(), c.text) << c.seconds;
        EXPECT_EQ(texts[0].x, 275);
        EXPECT_EQ(texts[0].y, 42);
        EXPECT_EQ(texts[0].scaleX, 2.0);
        EXPECT_EQ(texts[0].scaleY, 2.0);
        EXPECT_EQ(texts[0].colour, "123 95 40");
    }
}

} // namespace
