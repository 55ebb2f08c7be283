// Particles and wall decals in the real game on the demo content under Xvfb
// at 800 x 600: level 3's "Fountain" draws bright additive squares above its
// origin; level 2's force field draws its line and kills a player standing
// in it in the next frame (not once the crystal puzzle is solved); a blood
// burst beside a wall on level 1 leaves dark-red marks that the next level
// change removes. The game runs on the fake clock, 30 ms a frame however
// slowly the machine draws: particle ages run on the clock, so a frame of
// seconds on a loaded machine would age the blood out before it flies.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/Camera.h"
#include "core/Settings.h"
#include "effects/DecalSystem.h"
#include "effects/Particle.h"
#include "effects/ParticleSystem.h"
#include "models/Md2Model.h"
#include "platform/Clock.h"
#include "play/ControllerState.h"
#include "play/EnemyVoices.h"
#include "play/Game.h"
#include "play/GameSounds.h"
#include "render/FrameCapture.h"
#include "support/DemoGameFixture.h"
#include "world/LevelCounter.h"
#include "world/World.h"

namespace {

class EffectsDemo : public testsupport::DemoGameFixture {
protected:
    platform::FakeClock clock;

    // From the option menu through `changes` level changes (1 level 1,
    // 3 level 2, 4 level 3).
    void TearDown() override
    {
        platform::setClockSource(nullptr);
        testsupport::DemoGameFixture::TearDown();
    }

    void startAt(int changes)
    {
        platform::setClockSource(&clock);
        std::srand(21);
        game->init();
        for (int i = 0; i < changes; ++i) {
            g_settings.levelChangeRequested = true;
            game->frame();
        }
        ASSERT_FALSE(g_settings.inMenu);
        ASSERT_NE(game->particles, nullptr);
    }
    // The first-person eye at `eye` looking at `target`.
    static void look(Vector3 eye, Vector3 target)
    {
        g_settings.firstPersonMode = true;
        const Vector3 v = target - eye;
        g_camera.setPosition(eye.x, eye.y, eye.z);
        g_camera.setView(v.x, v.y, v.z);
        g_camera.setUp(0.0f, 1.0f, 0.0f);
    }
    // A frame from the eye at `eye` looking at `target`.
    render::CapturedFrame shotFrom(Vector3 eye, Vector3 target)
    {
        look(eye, target);
        return capture();
    }
    int activeDecals() const
    {
        int n = 0;
        for (int i = 0; i < kDecalSlots; ++i)
            n += game->stage.decals.slot(i).active;
        return n;
    }
    // Pixels of rows y0..y1 at least `by` brighter (summed) in `with` than
    // in `without`, bright and red or white (the fountain and force-field
    // colour (250, < 100, < 100) added onto the scene).
    static int brighterRed(const render::CapturedFrame& with, const render::CapturedFrame& without,
                           int y0, int y1, int by)
    {
        int n = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = 0; x < with.width; ++x) {
                const std::size_t at = (static_cast<std::size_t>(y) * with.width + x) * 3;
                const unsigned char* a = &with.rgb[at];
                const unsigned char* b = &without.rgb[at];
                const int gain = (a[0] + a[1] + a[2]) - (b[0] + b[1] + b[2]);
                n += gain >= by && a[0] > 150 && a[0] >= a[1] && a[0] >= a[2];
            }
        return n;
    }
    // The window row of `p` as the last frame's eye saw it (the 3D band's
    // rows 75..524, its field of view g_fieldOfView).
    static float windowRow(Vector3 p)
    {
        Vector3 forward = g_camera.getView();
        forward.normalize();
        Vector3 up = Vector3(0.0f, 1.0f, 0.0f) - forward * forward.y;
        up.normalize();
        const Vector3 r = p - g_camera.getPosition();
        const float focal = 225.0f / std::tan(g_fieldOfView * 3.14159265f / 360.0f);
        return 300.0f + focal * r.dot(up) / r.dot(forward);
    }
    static bool darkRed(const unsigned char* p)
    {
        return p[0] > 25 && p[0] > 2 * p[1] + 10 && p[0] > 2 * p[2] + 10;
    }
};

TEST_F(EffectsDemo, TheFountainOfLevelThreeDrawsBrightSquaresAboveItsOrigin)
{
    ASSERT_NO_FATAL_FAILURE(startAt(4));
    ASSERT_EQ(g_levelCounter, 4);
    World& world = game->stage.world;
    const Entity* fountain = nullptr;
    for (int i = 0; i < world.entityCount && !fountain; ++i)
        if (std::strcmp(world.entities[i].className, "Fountain") == 0)
            fountain = &world.entities[i];
    ASSERT_NE(fountain, nullptr) << "level 3 has a \"Fountain\"";
    const Vector3 origin = fountain->origin;
    // The origin at the middle of the 3D band (window rows 75..524).
    const Vector3 eye = origin + Vector3(0.0f, 60.0f, 250.0f);
    for (int i = 0; i < 20; ++i)
        shotFrom(eye, origin);
    ASSERT_GT(game->particles->liveCount, 0) << "the fountain emitted";
    render::CapturedFrame with = shotFrom(eye, origin);
    g_settings.drawParticles = false;
    render::CapturedFrame without = shotFrom(eye, origin);
    g_settings.drawParticles = true;
    const int row = static_cast<int>(windowRow(origin));
    ASSERT_GT(row, 75);
    ASSERT_LT(row, 500);
    const int above = brighterRed(with, without, row + 1, 524, 60);
    const int below = brighterRed(with, without, 75, row - 1, 60);
    EXPECT_GT(above, 100) << "the spray above the origin";
    EXPECT_GT(above, below) << "rising, not falling";
}

TEST_F(EffectsDemo, TheForceFieldOfLevelTwoShowsAndKillsThePlayerInTheNextFrame)
{
    ASSERT_NO_FATAL_FAILURE(startAt(3));
    ASSERT_EQ(g_levelCounter, 3);
    World& world = game->stage.world;
    ASSERT_TRUE(world.forceFieldSet) << "level 2 places a force field";
    const Vector3 f = world.forceField.position;
    const Vector3 line = f + Vector3(0.0f, 60.0f, 0.0f);

    // Seen from the corridor's wall in front: the line of eleven pairs of
    // squares, on for two seconds.
    bool hit = false;
    Vector3 normal(0.0f, 0.0f, 0.0f);
    Vector3 eye = line;
    for (int i = 0; i < 30 && !hit; ++i)
        eye = world.traceSmall(eye, Vector3(0.0f, 0.0f, -10.0f), &hit, &normal);
    eye = eye + Vector3(0.0f, 0.0f, 5.0f);
    ASSERT_GT(line.z - eye.z, 30.0f) << "room in front of the field";
    for (int i = 0; i < 60; ++i)
        shotFrom(eye, line);
    render::CapturedFrame with = shotFrom(eye, line);
    g_settings.drawParticles = false;
    render::CapturedFrame without = shotFrom(eye, line);
    g_settings.drawParticles = true;
    EXPECT_GT(brighterRed(with, without, 75, 524, 60), 200) << "the force-field line";

    // Walked into it: the next frame's particle update kills.
    g_settings.firstPersonMode = false;
    ASSERT_GT(game->player.health, 0.0f);
    game->player.position = line;
    game->frame();
    EXPECT_LE(game->player.health, 0.0f) << "killed by the frame's particle update";
    game->frame();
    EXPECT_TRUE(game->player.dead) << "dead in the next frame";
}

TEST_F(EffectsDemo, ASolvedPuzzleLeavesNoForceFieldToWalkInto)
{
    ASSERT_NO_FATAL_FAILURE(startAt(3));
    World& world = game->stage.world;
    ASSERT_TRUE(world.forceFieldSet);
    g_settings.crystalPuzzleSolved = true;
    const Vector3 line = world.forceField.position + Vector3(0.0f, 60.0f, 0.0f);
    g_settings.firstPersonMode = false;
    for (int i = 0; i < 60; ++i) {
        game->player.position = line;
        game->frame();
    }
    EXPECT_GT(game->player.health, 0.0f);
    EXPECT_FALSE(game->player.dead);
}

TEST_F(EffectsDemo, ABloodBurstBesideAWallLeavesMarksUntilTheNextLevelChange)
{
    ASSERT_NO_FATAL_FAILURE(startAt(1));
    ASSERT_EQ(g_levelCounter, 1);
    g_settings.goreLevel = 1.0f;
    // Blood flies up and along +z: a burst 15 short of the wall ahead of
    // the level's start, looked at from 150 back; only the decals (and
    // models) drawn.
    const Vector3 start = g_camera.getPosition();
    bool hit = false;
    Vector3 normal(0.0f, 0.0f, 0.0f);
    Vector3 wall = start;
    for (int i = 0; i < 400 && !hit; ++i)
        wall = game->stage.world.traceSmall(wall, Vector3(0.0f, 0.0f, 10.0f), &hit, &normal);
    ASSERT_TRUE(hit) << "a wall ahead along +z";
    const Vector3 burst = wall - Vector3(0.0f, 0.0f, 15.0f);
    const Vector3 eye = wall - Vector3(0.0f, 0.0f, 150.0f);

    g_settings.drawWorld = false;
    g_settings.drawParticles = false;
    const int before = count(shotFrom(eye, wall), 0, 75, 799, 524, darkRed);
    EXPECT_EQ(activeDecals(), 0);

    g_settings.drawWorld = true;
    for (int i = 0; i < 3; ++i)
        game->particles->emit(burst.x, burst.y, burst.z, 80, kBlood, false);
    for (int i = 0; i < 90 && game->particles->liveCount > 0; ++i)
        shotFrom(eye, wall);
    EXPECT_GT(activeDecals(), 0) << "the blood stopped on the level and left marks";
    g_settings.drawWorld = false;
    const int marked = count(shotFrom(eye, wall), 0, 75, 799, 524, darkRed);
    EXPECT_GT(marked, before + 100) << "dark-red marks drawn";

    g_settings.levelChangeRequested = true;
    game->frame();
    ASSERT_EQ(g_levelCounter, 2);
    EXPECT_EQ(activeDecals(), 0);
    const int after = count(shotFrom(eye, wall), 0, 75, 799, 524, darkRed);
    EXPECT_LE(after, before + 10) << "no mark after the level change";
}

} // namespace
