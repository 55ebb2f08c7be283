// The player in the real game on level 1 of the demo content under Xvfb at
// 800 x 600, driven through the scripted input: the body falls from the
// start, lands and stays on the ground, walks with W held and stops at the
// start room's wall inside the level; the chase view shows the avatar in the
// middle of the middle band, Z the view gun low in it, right of centre, and C puts
// the camera at the light nearest the player. On level 2 the player walks into
// the force field in first person and dies: the view goes to a camera high
// over the body,
// which lies still in the middle of the band, the HUD stays, keys but Space
// do nothing, and Space brings the player back at the start.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "actors/Enemy.h"
#include "actors/GameNumbers.h"
#include "core/Camera.h"
#include "core/Settings.h"
#include "effects/ParticleSystem.h"
#include "models/Md2Model.h"
#include "platform/InputScanCodes.h"
#include "platform/doubles/InputScripted.h"
#include "play/ControllerState.h"
#include "play/EnemyVoices.h"
#include "play/GameSounds.h"
#include "support/DemoGameFixture.h"
#include "world/LevelRecords.h"
#include "world/World.h"

namespace {

namespace scan = platform::scan;

bool sameVector(const Vector3& a, const Vector3& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

class PlayerDemo : public testsupport::DemoGameFixture {
protected:
    // Runs frames until the body has been on the ground at one height for
    // five frames in a row (at most `limit` frames); whether it did.
    bool land(int limit = 300)
    {
        int still = 0;
        float last = game->player.position.y;
        for (int i = 0; i < limit && still < 5; ++i) {
            game->frame();
            const float y = game->player.position.y;
            still = (g_onGround && y == last) ? still + 1 : 0;
            last = y;
        }
        return still >= 5;
    }
    // One frame with `code` held, then released.
    void tap(unsigned char code)
    {
        keys.pressKey(code);
        game->frame();
        keys.releaseKey(code);
    }
    // One frame drawn without the player's model (body and guns).
    render::CapturedFrame captureWithoutPlayerModel()
    {
        Model hidden;
        std::swap(game->stage.playerModel, hidden);
        render::CapturedFrame shot = capture();
        std::swap(game->stage.playerModel, hidden);
        return shot;
    }
    // Pixels of the box whose colour differs clearly between the frames.
    static int differing(const render::CapturedFrame& a, const render::CapturedFrame& b, int x0,
                         int y0, int x1, int y1)
    {
        int n = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const std::size_t i = (static_cast<std::size_t>(y) * a.width + x) * 3;
                int d = 0;
                for (int c = 0; c < 3; ++c)
                    d += std::abs(int(a.rgb[i + c]) - int(b.rgb[i + c]));
                n += d > 30;
            }
        return n;
    }

    platform::ScriptedInputBackend keys; // installed before the game's input starts
};

TEST_F(PlayerDemo, FallsFromTheStartLandsStaysAndWalksToTheStartRoomWall)
{
    ASSERT_NO_FATAL_FAILURE(enterLevelOne());
    Player& player = game->player;
    const Vector3 start = player.position;
    // The start faces the way on: the facing away from it meets the start
    // room's wall one cell behind the start (the drawing's west).
    Vector3 west = player.facing * -1.0f;
    west.y = 0.0f;
    ASSERT_GT(west.length(), 0.5f);
    west = west * (1.0f / west.length());

    game->frame();
    game->frame();
    EXPECT_LT(player.position.y, start.y) << "the body falls from the start";
    ASSERT_TRUE(land()) << "the body lands";
    const Vector3 landed = player.position;
    EXPECT_LT(landed.y, start.y - 1.0f);
    EXPECT_FLOAT_EQ(landed.x, start.x);
    EXPECT_FLOAT_EQ(landed.z, start.z);
    for (int i = 0; i < 30; ++i) {
        game->frame();
        ASSERT_TRUE(g_onGround) << "frame " << i;
        ASSERT_EQ(player.position.y, landed.y) << "frame " << i;
    }

    player.facing = west;
    keys.pressKey(scan::W);
    int still = 0;
    Vector3 last = player.position;
    for (int i = 0; i < 300 && still < 5; ++i) {
        game->frame();
        still = (player.position - last).length() == 0.0f ? still + 1 : 0;
        last = player.position;
    }
    keys.releaseKey(scan::W);
    EXPECT_EQ(still, 5) << "the walk stops at the wall";
    const Vector3 walked = player.position - landed;
    EXPECT_GT(walked.dot(west), 20.0f) << "the body walked west";
    EXPECT_LT(std::fabs(walked.dot(Vector3(-west.z, 0.0f, west.x))), 5.0f) << "straight on";
    EXPECT_TRUE(g_onGround);
    EXPECT_EQ(player.position.y, landed.y) << "the start room's floor is flat";

    // Inside the level's geometry.
    const World& world = game->stage.world;
    ASSERT_GT(world.worldTriangleCount(), 0);
    Vector3 low(1e30f, 1e30f, 1e30f), high(-1e30f, -1e30f, -1e30f);
    for (int t = 0; t < world.worldTriangleCount(); ++t)
        for (int k = 0; k < world.worldTriangles()[t].vertexCount; ++k) {
            const Vertex& v = world.worldTriangles()[t].vertices[k];
            low = Vector3(std::min(low.x, v.x), std::min(low.y, v.y), std::min(low.z, v.z));
            high = Vector3(std::max(high.x, v.x), std::max(high.y, v.y), std::max(high.z, v.z));
        }
    const Vector3 at = player.position;
    EXPECT_TRUE(at.x > low.x && at.x < high.x && at.y > low.y && at.y < high.y && at.z > low.z &&
                at.z < high.z)
        << at.x << " " << at.y << " " << at.z;
}

TEST_F(PlayerDemo, ChaseShowsTheAvatarZTheViewGunCTheNearestLight)
{
    ASSERT_NO_FATAL_FAILURE(enterLevelOne());
    ASSERT_TRUE(land());
    for (int i = 0; i < 30; ++i)
        game->frame(); // the chase camera settles behind the still body
    ASSERT_FALSE(g_settings.firstPersonMode);

    // Middle band: window rows 75..524, its centre at (400, 300).
    const render::CapturedFrame chase = capture();
    const render::CapturedFrame noAvatar = captureWithoutPlayerModel();
    const int centre = differing(chase, noAvatar, 340, 240, 460, 360);
    EXPECT_GT(centre, 300) << "the avatar in the middle of the band";
    EXPECT_GT(centre, 4 * differing(chase, noAvatar, 0, 240, 120, 360)) << "and not at the side";

    tap(scan::Z);
    ASSERT_TRUE(g_settings.firstPersonMode);
    const render::CapturedFrame firstPerson = capture();
    const render::CapturedFrame noGun = captureWithoutPlayerModel();
    // The gun held low and right of the bottom centre.
    EXPECT_GT(differing(firstPerson, noGun, 530, 120, 700, 230), 3000)
        << "the view gun at the bottom of the band";
    EXPECT_EQ(differing(firstPerson, noGun, 0, 75, 120, 524), 0) << "nothing else changed";

    tap(scan::C);
    ASSERT_TRUE(g_settings.fixedCameraMode);
    ASSERT_FALSE(g_settings.firstPersonMode);
    game->frame();
    const Vector3 light = game->stage.world.nearestLight();
    const Vector3 eye = g_camera.getPosition();
    EXPECT_EQ(eye.x, light.x);
    EXPECT_EQ(eye.y, light.y);
    EXPECT_EQ(eye.z, light.z);
    EXPECT_GT((eye - game->player.position).length(), 1.0f) << "a light, not the body";
}

TEST_F(PlayerDemo, DeathInTheForceFieldShowsTheBodyFromAboveUntilSpaceRespawns)
{
    std::srand(18);
    game->init();
    for (int change = 0; change < 3; ++change) {
        g_settings.levelChangeRequested = true;
        game->frame();
    }
    ASSERT_EQ(g_levelCounter, 3) << "level 2";
    World& world = game->stage.world;
    ASSERT_TRUE(world.forceFieldSet);
    Player& player = game->player;
    const Vector3 spawn = player.spawnPosition;

    // Towards the field along the corridor, the axis that leads on to the
    // level end.
    const Vector3 field = world.forceField.position;
    const Vector3 on = world.levelEnd - field;
    const Vector3 dir = std::fabs(on.x) > std::fabs(on.z) ? Vector3(on.x > 0 ? 1.0f : -1.0f, 0, 0)
                                                          : Vector3(0, 0, on.z > 0 ? 1.0f : -1.0f);
    // In first person: the death takes the view out of it.
    const Vector3 from = Vector3(field.x, field.y + 30.0f, field.z) - dir * 300.0f;
    g_settings.firstPersonMode = true;
    g_camera.resetOrientation();
    g_camera.setPosition(from.x, from.y, from.z);
    g_camera.setView(dir.x, dir.y, dir.z);
    ASSERT_TRUE(land());
    ASSERT_FALSE(player.dead);
    ASSERT_TRUE(g_settings.firstPersonMode);
    keys.pressKey(scan::W);
    for (int f = 0; f < 200 && !player.dead; ++f)
        game->frame();
    ASSERT_TRUE(player.dead) << "the force field killed the player";
    EXPECT_EQ(player.health, 0.0f) << "the field's touch, not damage";
    EXPECT_LT((player.position - field).length(), 220.0f) << "on the field's line";

    // The death view: chase camera, high over the still body, aimed at it;
    // W (still held) and the mouse move nothing.
    for (int f = 0; f < 20; ++f) {
        keys.moveMouse(40, 0);
        game->frame();
    }
    EXPECT_FALSE(g_settings.firstPersonMode);
    const Vector3 body = player.position;
    const Vector3 eye = g_camera.getPosition();
    const Vector3 facing = player.facing;
    for (int f = 0; f < 10; ++f) {
        keys.moveMouse(40, 0);
        game->frame();
    }
    EXPECT_TRUE(sameVector(player.position, body));
    EXPECT_TRUE(sameVector(player.facing, facing));
    EXPECT_TRUE(sameVector(g_camera.getPosition(), eye)) << "the camera stays put";
    keys.releaseKey(scan::W);
    // The random high viewpoint: the side offset along world x and a few
    // units along the facing, and up by the height unless the ceiling stops
    // the camera first (short by the collide-and-slide margin).
    EXPECT_GE(g_chaseSideOffset, 0.0f);
    EXPECT_LE(g_chaseSideOffset, 99.0f);
    EXPECT_GE(g_chaseHeight, 50.0f);
    EXPECT_LE(g_chaseHeight, 199.0f);
    EXPECT_GE(g_chaseDistance, -5.0f);
    EXPECT_LE(g_chaseDistance, 4.0f);
    const Vector3 along = facing * (g_chaseDistance / facing.length());
    EXPECT_NEAR(eye.x - body.x, along.x + g_chaseSideOffset, 3.0f);
    EXPECT_NEAR(eye.z - body.z, along.z, 3.0f);
    EXPECT_GT(eye.y - body.y, 45.0f) << "high above the body";
    EXPECT_LT(eye.y - body.y, g_chaseHeight + 1.0f);
    EXPECT_LT(g_camera.getView().y, -0.2f) << "looking down at it";
    EXPECT_FALSE(player.loop);
    EXPECT_FLOAT_EQ(player.animationSpeed, 0.1f);
    const int deathRanges[4] = {172, 179, 191, 184};
    EXPECT_NE(std::find(deathRanges, deathRanges + 4, player.firstFrame), deathRanges + 4)
        << player.firstFrame;

    // The death's blood ages out by the clock, not by frames: on a slow
    // machine it can vanish between the two frames below, which are to
    // differ by the body alone. Its end is waited for (the body stays put).
    auto deathParticles = [] {
        int live = 0;
        for (const Particle& p : g_particles->particles)
            live += p.isLive() && (p.kind == kBlood || p.kind == kGore);
        return live;
    };
    for (int f = 0; f < 300 && deathParticles() > 0; ++f)
        game->frame();
    ASSERT_EQ(deathParticles(), 0) << "the death's blood has gone";
    EXPECT_TRUE(sameVector(player.position, body));

    // In the frame: the body in the middle of the band, the HUD's bottom line
    // and the clock in their bands.
    const render::CapturedFrame dead = capture();
    const render::CapturedFrame noBody = captureWithoutPlayerModel();
    const int centre = differing(dead, noBody, 300, 200, 500, 400);
    EXPECT_GT(centre, 300) << "the body below the camera";
    EXPECT_GT(centre, 4 * differing(dead, noBody, 0, 200, 100, 400));
    EXPECT_GT(count(dead, 0, 0, 799, 74, lit), 500) << "the bottom line";
    EXPECT_GT(count(dead, 0, 525, 799, 599, lit), 100) << "the clock";

    // Space: back at the level's start, alive with 100, behind the player.
    tap(scan::Space);
    EXPECT_FALSE(player.dead);
    EXPECT_EQ(player.health, 100.0f);
    EXPECT_NEAR((player.position - spawn).length(), 0.0f, 40.0f) << "the start, not the field";
    EXPECT_GT((player.position - field).length(), 500.0f);
    EXPECT_EQ(g_chaseHeight, 80.0f);
    EXPECT_EQ(g_chaseDistance, -120.0f);
    EXPECT_EQ(g_chaseSideOffset, 0.0f);
    ASSERT_TRUE(land());
    for (int i = 0; i < 30; ++i)
        game->frame();
    const Vector3 back = g_camera.getPosition() - player.position;
    EXPECT_LT(back.dot(player.facing), -60.0f) << "the chase camera behind the player";
    EXPECT_TRUE(player.loop);
    EXPECT_EQ(player.firstFrame, 0);
    const render::CapturedFrame alive = capture();
    const render::CapturedFrame noAvatar = captureWithoutPlayerModel();
    EXPECT_GT(differing(alive, noAvatar, 340, 240, 460, 360), 300) << "the avatar again";
}

} // namespace
