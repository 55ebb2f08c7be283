// The player tests' fixture.
#include "PlayerFixture.h"

#include <algorithm>

#include "core/Settings.h"

// The controller state and the three cool-down clocks are reset, so each test's first look at an
// enemy or gem starts fresh clocks. The settings are also forced to known values.
void PlayerTest::SetUp()
{
    GameTest::SetUp();
    g_controllerState.reset();
    g_lastContactDamageTime = CoolDownClock{};
    g_lastPainQuipTime = CoolDownClock{};
    g_lastGemToggleTime = CoolDownClock{};
    g_chordHintPlaying = false;
    Settings& s = g_settings;
    s.collisionOn = true;
    s.flyMode = false;
    s.fixedCameraMode = false;
    s.deathmatchMode = false;
    s.quitRequested = false;
    s.octreeRendering = false;
    s.vertexLighting = false;
}

void PlayerTest::start(std::vector<levelfile::Entity> extras)
{
    // Sounds and levels are written before startGame, which loads them.
    writeAllSounds();
    writeLevels(std::move(extras));
    startGame();
    g_settings.inMenu = false;
}

void PlayerTest::control(int frames)
{
    // Each frame polls the scripted input, runs the controller, and then moves the fake clock 30
    // ms forward.
    for (int i = 0; i < frames; ++i) {
        game->input.poll();
        game->handleInput();
        clock.advanceMs(30);
    }
}

Vector3 PlayerTest::move(const Vector3& from, const Vector3& velocity, int mode)
{
    // moveBody applies the rules of the current packet, so the player's packet is made current
    // first.
    world().currentPacket = world().playerPacket;
    return world().moveBody(from, velocity, mode);
}

void PlayerTest::land()
{
    for (int i = 0; i < 10; ++i)
        control();
}

int PlayerTest::playsOnce(const std::string& file) const
{
    // Counts exact matches of file among every "play once" entry since recording began, so the
    // result is cumulative.
    const std::vector<std::string> f = device->recording->filesOf("play once");
    return static_cast<int>(std::count(f.begin(), f.end(), file));
}

int PlayerTest::playsLooping(const std::string& file) const
{
    const std::vector<std::string> f = device->recording->filesOf("play loop");
    return static_cast<int>(std::count(f.begin(), f.end(), file));
}

int PlayerTest::stops(const std::string& file) const
{
    const std::vector<std::string> f = device->recording->filesOf("stop");
    return static_cast<int>(std::count(f.begin(), f.end(), file));
}

::testing::AssertionResult sameVector(const Vector3& a, const Vector3& b)
{
    // Exact float equality with no tolerance, so a refused move must return the start unchanged.
    if (a.x == b.x && a.y == b.y && a.z == b.z)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") != ("
                                         << b.x << ", " << b.y << ", " << b.z << ")";
}
