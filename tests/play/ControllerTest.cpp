// The player controller through scripted input and the fake clock: movement
// with its moves, lift and animations, collision off, the views, zoom and
// mouse sensitivity, fire by the refire interval, the level keys, the
// switches, the camera-path dump, and walking with a vertical view.
#include "PlayerFixture.h"

#include <cmath>
#include <cstdlib>
#include <fstream>

#include "core/Settings.h"
#include "play/GameSounds.h"
#include "play/RunObjects.h"

namespace {

namespace scan = platform::scan;

class ControllerTest : public PlayerTest {
protected:
    void SetUp() override
    {
        PlayerTest::SetUp();
        start({gamefix::point("Light", 250, 200, -150)});
        game->respawn(false);
        land();
        rest = player().position;
    }
    bool finite(const Vector3& v)
    {
        return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
    }
    Vector3 rest;
};

TEST_F(ControllerTest, ThePlayerLandsAndWAndAAreTwoMoves)
{
    EXPECT_TRUE(g_onGround);
    EXPECT_EQ(g_jumpTimer, 0.0f);
    EXPECT_NEAR(rest.y, 31.5f, 0.5f);
    // Facing (0, 0, 1): W along +z, A along (0, 1, 0) x facing = +x.
    hold(scan::W);
    hold(scan::A);
    control();
    EXPECT_NEAR(player().position.z - rest.z, 18.5f, 1.0f);
    EXPECT_NEAR(player().position.x - rest.x, 18.5f, 1.0f);
    EXPECT_EQ(player().position.y, rest.y) << "still on the ground";
    EXPECT_TRUE(g_onGround);
    EXPECT_EQ(player().firstFrame, 40);
}

TEST_F(ControllerTest, JumpingLiftsOnlyAMovingBodyAndTheAirborneRange)
{
    hold(scan::Space);
    for (int i = 0; i < 5; ++i) {
        control();
        EXPECT_EQ(player().position.y, rest.y) << "a standing jump does not rise";
    }
    hold(scan::W);
    control();
    EXPECT_GT(player().position.y, rest.y + 10.0f);
    EXPECT_FALSE(g_onGround);
    EXPECT_EQ(g_jumpTimer, 2.0f);
    EXPECT_EQ(player().firstFrame, 155) << "in the air 155 replaces the run range";
    release(scan::Space);
    float top = player().position.y;
    // The lift goes on while the timer is 1 to 5: the body rises further.
    for (int i = 0; i < 3; ++i)
        control();
    EXPECT_GT(player().position.y, top);
    release(scan::W);
    for (int i = 0; i < 30; ++i)
        control();
    EXPECT_EQ(player().position.y, rest.y);
    EXPECT_TRUE(g_onGround);
}

TEST_F(ControllerTest, CollisionOffMovesWAlongTheFullFacing)
{
    g_settings.collisionOn = false;
    g_settings.flyMode = true; // no gravity, to see the step alone
    player().facing = Vector3(0, 0.6f, 0.8f);
    const Vector3 at = player().position;
    hold(scan::W);
    game->input.poll();
    game->handleInput();
    EXPECT_NEAR(player().position.y - at.y, 12.0f, 0.01f);
    EXPECT_NEAR(player().position.z - at.z, 16.0f, 0.01f);
    EXPECT_EQ(player().firstFrame, 0) << "no run animation";
    release(scan::W);
    // S still goes through the collision move: the floor stops it going down.
    player().facing = Vector3(0, -1, 0.0001f);
    player().position = rest;
    hold(scan::S);
    control(5);
    EXPECT_GE(player().position.y, rest.y - 0.01f);
}

TEST_F(ControllerTest, WalkingWhileLookingStraightUpStaysFinite)
{
    g_settings.firstPersonMode = true;
    g_camera.setPosition(rest.x, rest.y, rest.z);
    g_camera.setView(0, 1, 0);
    g_camera.setUp(0, 0, -1);
    for (unsigned char key : {scan::W, scan::S, scan::A, scan::D}) {
        hold(key);
        control(3);
        release(key);
        EXPECT_TRUE(finite(g_camera.getPosition())) << int(key);
    }
    // Third person with a vertical facing: no step, no not-a-number.
    g_settings.firstPersonMode = false;
    player().facing = Vector3(0, 1, 0);
    hold(scan::W);
    hold(scan::D);
    control(3);
    EXPECT_TRUE(finite(player().position));
    EXPECT_TRUE(finite(g_camera.getPosition()));
    EXPECT_TRUE(std::isfinite(player().yaw));
    // A zero facing (taken from a vertical view) is neither normalised nor
    // scaled, with collision on and off.
    for (bool collision : {true, false}) {
        g_settings.collisionOn = collision;
        player().facing = Vector3(0, 0, 0);
        control(2);
        EXPECT_TRUE(finite(player().position)) << collision;
        EXPECT_TRUE(finite(player().facing)) << collision;
        EXPECT_TRUE(finite(g_camera.getPosition())) << collision;
    }
}

TEST_F(ControllerTest, ZoomRAndTheMouseSensitivity)
{
    g_settings.firstPersonMode = true;
    player().weapon = 2;
    input.setButton(1, true);
    control(70);
    EXPECT_EQ(g_fieldOfView, 1.0f);
    input.setButton(1, false);
    hold(scan::R);
    control();
    EXPECT_EQ(g_fieldOfView, 60.0f);
    release(scan::R);

    // Third person: 10 units of x motion turn the facing by -10 x fov / 120.
    g_settings.firstPersonMode = false;
    for (float fov : {60.0f, 30.0f}) {
        g_fieldOfView = fov;
        player().facing = Vector3(1, 0, 0);
        input.moveMouse(10, 0);
        control();
        const float turned =
            std::atan2(player().facing.z, player().facing.x) * 180.0f / 3.14159265f;
        EXPECT_NEAR(turned, 10.0f * fov / 120.0f, 0.01f) << fov;
    }
}

TEST_F(ControllerTest, TheFlameSleeveFiresEveryFrameDownToMinusFive)
{
    player().weapon = 4;
    game->weapons.ammo[4] = 5;
    game->weapons.refireInterval[4] = 0.0f;
    g_settings.firstPersonMode = true;
    hold(scan::E);
    control(); // the fire clock started with the first frames of the test
    EXPECT_EQ(game->weapons.ammo[4], -5);
    EXPECT_EQ(playsOnce("sounds/flamesleeve/flamesleeve.wav"), 1);
    EXPECT_FALSE(g_settings.firstPersonMode) << "forced to the chase camera";
    control(3);
    EXPECT_EQ(game->weapons.ammo[4], -5);
    EXPECT_EQ(playsOnce("sounds/Flamesleeve/FlamesleeveEmpty.wav"), 3);
}

TEST_F(ControllerTest, ADryFireWaitsOutTheInterval)
{
    player().weapon = 0;
    game->weapons.ammo[0] = 0;
    game->weapons.refireInterval[0] = 100.0f;
    hold(scan::E);
    control(21); // 600 ms at 30 ms a frame
    // At once (the clock started long before), then every fourth frame
    // (120 ms > 100): frames 0, 4, 8, 12, 16 and 20.
    EXPECT_EQ(playsOnce("sounds/Handgun/HandgunEmpty.wav"), 6);
    EXPECT_EQ(playsOnce("sounds/HandgunFire.wav"), 0);
}

TEST_F(ControllerTest, LEndsTheFrameF12DoesNot)
{
    hold(scan::L);
    hold(scan::W);
    control();
    EXPECT_TRUE(g_settings.levelChangeRequested);
    EXPECT_TRUE(sameVector(player().position, rest));
    release(scan::L);
    g_settings.levelChangeRequested = false;
    hold(scan::F12);
    control();
    EXPECT_TRUE(g_settings.levelChangeRequested);
    EXPECT_GT(player().position.z, rest.z + 10.0f);
}

TEST_F(ControllerTest, TheSwitches)
{
    Settings& s = g_settings;
    struct Case {
        unsigned char key;
        bool* flag;
        bool value;
    } cases[] = {
        {scan::J, &s.octreeRendering, true}, {scan::K, &s.octreeRendering, false},
        {scan::N, &s.deathmatchMode, true},  {scan::M, &s.deathmatchMode, false},
        {scan::F1, &s.flyMode, true},        {scan::F2, &s.flyMode, false},
        {scan::F4, &s.collisionOn, false},   {scan::F3, &s.collisionOn, true},
        {scan::F7, &s.vertexLighting, true}, {scan::F8, &s.vertexLighting, false},
        {scan::C, &s.fixedCameraMode, true},
    };
    for (const Case& c : cases) {
        *c.flag = !c.value;
        hold(c.key);
        control();
        release(c.key);
        EXPECT_EQ(*c.flag, c.value) << int(c.key);
    }
    // C: the camera stands at the light nearest to the player.
    EXPECT_TRUE(sameVector(g_camera.getPosition(), world().lights[0].position));
    s.fixedCameraMode = false;

    // Right Shift with F1 and F2: health and ammunition +100, F1 and F2 act too.
    player().health = 50.0f;
    game->weapons.ammo[player().weapon] = 3;
    hold(scan::RightShift);
    hold(scan::F1);
    control();
    release(scan::F1);
    EXPECT_EQ(player().health, 150.0f);
    EXPECT_TRUE(s.flyMode);
    hold(scan::F2);
    control();
    EXPECT_EQ(game->weapons.ammo[player().weapon], 103);
    EXPECT_FALSE(s.flyMode);
    release(scan::F2);
    release(scan::RightShift);

    // The chase offsets per frame held.
    for (unsigned char key : {scan::T, scan::T, scan::H, scan::F, scan::F, scan::G})
        hold(key), control(), release(key);
    EXPECT_EQ(g_chaseSideOffset, 5.0f);
    EXPECT_EQ(g_chaseHeight, 75.0f) << "80 after the respawn, +5, -10";
}

TEST_F(ControllerTest, TheViews)
{
    // Z is refused in the option menu.
    g_settings.inMenu = true;
    hold(scan::Z);
    control();
    EXPECT_FALSE(g_settings.firstPersonMode);
    g_settings.inMenu = false;
    control();
    release(scan::Z);
    EXPECT_TRUE(g_settings.firstPersonMode);

    // V: a random chase view in the ranges of its draws.
    for (unsigned seed : {1u, 2u, 3u, 4u, 5u}) {
        std::srand(seed);
        hold(scan::V);
        game->input.poll();
        game->handleInput();
        release(scan::V);
        EXPECT_FALSE(g_settings.firstPersonMode);
        EXPECT_GE(g_chaseSideOffset, 0.0f);
        EXPECT_LE(g_chaseSideOffset, 99.0f);
        EXPECT_GE(g_chaseHeight, 50.0f);
        EXPECT_LE(g_chaseHeight, 199.0f);
        EXPECT_GE(g_chaseDistance, -5.0f);
        EXPECT_LE(g_chaseDistance, 4.0f);
        EXPECT_EQ(world().currentPacket, world().cameraPacket);
    }
    // X: back behind the player with the offsets as they are.
    hold(scan::X);
    control();
    release(scan::X);
    EXPECT_FALSE(g_settings.firstPersonMode);
    EXPECT_FALSE(g_settings.fixedCameraMode);
}

TEST_F(ControllerTest, DuringACutSceneOnlyEscapeActs)
{
    g_settings.cutSceneRunning = true;
    const Vector3 eye = g_camera.getPosition();
    for (unsigned char key : {scan::W, scan::Z, scan::F1, scan::R})
        hold(key);
    g_fieldOfView = 30.0f;
    player().position = rest + Vector3(0, 100, 0); // in the air: no gravity either
    control(3);
    EXPECT_TRUE(sameVector(player().position, rest + Vector3(0, 100, 0)));
    EXPECT_TRUE(sameVector(g_camera.getPosition(), eye));
    EXPECT_FALSE(g_settings.flyMode);
    EXPECT_EQ(g_fieldOfView, 30.0f);
    hold(scan::Escape);
    control();
    EXPECT_TRUE(g_settings.quitRequested);
    g_settings.cutSceneRunning = false;
}

TEST_F(ControllerTest, TheCameraPathDumpWritesAnEntryEveryFiftyMs)
{
    g_cameraPathLog.open("camera_path.txt");
    control(); // the first check starts the dump clock
    hold(scan::B);
    control(4); // 30 ms frames: an entry at 60 and at 120 ms
    g_cameraPathLog.close();
    std::ifstream in("camera_path.txt");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "//1");
    EXPECT_EQ(lines[2], "//2");
    EXPECT_EQ(g_cameraPathIndex, 3);
    float x = 0, y = 0, z = 0;
    ASSERT_EQ(std::sscanf(lines[3].c_str(), "%f %f %f", &x, &y, &z), 3);
}

} // namespace
