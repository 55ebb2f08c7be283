// The real game object on the demo content under Xvfb: it starts in the
// option menu and draws the lit, textured level between black bands; level
// changes walk the counter table with their log lines; a hundred changes in
// a row hold the memory in use steady and leave no texture of a level left;
// the music and ambience of level 1 reach OpenAL Soft's output.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/Application.h"
#include "audio/SoundSystem.h"
#include "core/Settings.h"
#include "effects/ParticleSystem.h"
#include "models/Md2Model.h"
#include "platform/Window.h"
#include "play/EnemyVoices.h"
#include "play/Game.h"
#include "play/GameSounds.h"
#include "render/FrameCapture.h"
#include "support/DemoGameRelease.h"
#include "support/GameWindowState.h"
#include "support/GlTestContext.h"
#include "support/GlobalsGuard.h"
#include "support/LiveHeap.h"
#include "support/LogCapture.h"
#include "support/OpenGameWindow.h"
#include "support/OwnTestFolder.h"
#include "support/RunFolder.h"
#include "support/SilentProgress.h"
#include "support/WaveOutput.h"
#include "world/LevelCounter.h"

namespace {

// The demo's game in a real window of 800 x 600.
class DemoGame : public ::testing::Test {
protected:
    // The folders come first so that workFolder is known to the log capture, and the size and
    // window settings are set before the window opens, since the window is created from them. Any
    // ASSERT failure here returns from SetUp early; TearDown still runs and must cope with members
    // that are still null.
    void SetUp() override
    {
        own = std::make_unique<testsupport::OwnTestFolder>();
        workFolder = own->path().string();
        inRun = std::make_unique<testsupport::InRunFolder>();
        g_settings.screenWidth = 800;
        g_settings.screenHeight = 600;
        g_settings.fullscreen = false;
        g_settings.quitRequested = false;
        platform::setProgressBackend(&progress);
        g_levelCounter = 0;
        ASSERT_TRUE(inRun->ok()) << "no run folder at " << testsupport::runFolder();
        std::string why;
        ASSERT_TRUE(testsupport::openGameWindowOrRetry(why)) << "no window: " << why;
        GlTestContext::pinDriver();
        // After the window's creation, which opens the game's own log.
        log = std::make_unique<testsupport::LogCapture>(workFolder + "/log_" + name() + ".txt");
        game = std::make_unique<Game>();
    }

    // The game is released while its window and GL context still exist, and the window is closed
    // before the log capture and the folders go.
    void TearDown() override
    {
        testsupport::releaseDemoGame(game);
        testsupport::closeGameWindow();
        platform::setProgressBackend(nullptr);
        g_levelCounter = 0;
        log.reset();
        inRun.reset();
        own.reset();
    }

    static std::string name()
    {
        return ::testing::UnitTest::GetInstance()->current_test_info()->name();
    }

    // Counts only log lines equal to `line` in full. A line that merely contains it, or has extra
    // text after it, is not counted.
    int count(const std::string& line) const
    {
        int n = 0;
        for (const std::string& l : log->lines())
            n += l == line;
        return n;
    }

    std::unique_ptr<testsupport::OwnTestFolder> own;
    std::unique_ptr<testsupport::InRunFolder> inRun;
    testsupport::SilentProgress progress;
    std::unique_ptr<testsupport::LogCapture> log;
    std::unique_ptr<Game> game;
    testsupport::GlobalsGuard globals; // the settings put back after TearDown
    std::string workFolder;
};

// Writes a binary PPM (P6). The captured rows start at the bottom of the window, so they are
// written from last to first to give the top-first order that PPM expects.
void writePpm(const std::string& path, const render::CapturedFrame& frame)
{
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << frame.width << " " << frame.height << "\n255\n";
    for (int row = frame.height - 1; row >= 0; --row)
        out.write(reinterpret_cast<const char*>(frame.rgb.data()) +
                      static_cast<size_t>(row) * frame.width * 3,
                  frame.width * 3);
}

TEST_F(DemoGame, StartsInTheMenuAndDrawsTheLitTexturedLevelBetweenBlackBands)
{
    game->init();
    EXPECT_TRUE(g_settings.inMenu);
    EXPECT_EQ(count("Model Initialized"), 14 + 8); // the stage's and the pickups'
    // Three warm-up frames are drawn first. The capture hook then takes the image of the frame
    // that follows it.
    for (int i = 0; i < 3; ++i)
        game->frame();
    render::CapturedFrame shot;
    render::captureNextFrame([&](const render::CapturedFrame& f) { shot = f; });
    game->frame();
    ASSERT_EQ(shot.width, 800);
    ASSERT_EQ(shot.height, 600);
    writePpm(workFolder + "/menu.ppm", shot);

    // Rows from the bottom: 0..74 the bottom band, 75..524 the view, 525..599 the top band.
    auto pixel = [&](int x, int y) { return &shot.rgb[(static_cast<size_t>(y) * 800 + x) * 3]; };
    int lit = 0;
    std::set<int> colours;
    // Samples every third pixel in each direction. Each channel of a lit pixel is cut to 5 bits
    // and packed into a 15-bit key. For example, (255, 128, 0) becomes 31<<10 | 16<<5 | 0 = 32256,
    // so near-identical shades count as one colour.
    for (int y = 0; y < 600; y += 3) {
        for (int x = 0; x < 800; x += 3) {
            const unsigned char* p = pixel(x, y);
            int sum = p[0] + p[1] + p[2];
            if (y < 75 || y >= 525) {
                ASSERT_EQ(sum, 0) << "band pixel " << x << " " << y;
            } else if (sum > 60) {
                ++lit;
                colours.insert((p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3));
            }
        }
    }
    // The 450 view rows hold about 800 * 450 / 9 = 40000 sampled pixels, and a third of that is
    // 13333.
    EXPECT_GT(lit, 800 * 450 / 9 / 3) << "a third of the view is lit";
    EXPECT_GT(colours.size(), 100u) << "textured, not flat";
}

TEST_F(DemoGame, ChangesWalkTheCounterTableWithTheirLogLines)
{
    game->init();
    const std::vector<std::string> levels = {
        "levels/level1.dvk", "levels/Credits.dvk", "levels/level2.dvk", "levels/level3.dvk",
        "levels/portal.dvk", "levels/Credits.dvk", "levels/Credits.dvk"};
    // Each requested change is handled in the very next frame and raises the counter by exactly
    // one, so seven changes end at 7.
    for (size_t i = 0; i < levels.size(); ++i) {
        g_settings.levelChangeRequested = true;
        game->frame();
        EXPECT_EQ(g_levelCounter, static_cast<int>(i) + 1);
    }
    EXPECT_EQ(count("--- CHANGING LEVELS ---"), 7);
    EXPECT_EQ(count("Decals Reset for new level"), 7);
    int playerLines = 0;
    for (const std::string& l : log->lines())
        playerLines += l.rfind("PLAYER INIT AT: ", 0) == 0;
    // One more "PLAYER INIT AT: " line is expected than the seven changes.
    EXPECT_EQ(playerLines, 8);
    EXPECT_EQ(count("Opening levels/level1.dvk"), 1);
    EXPECT_EQ(count("Opening levels/Credits.dvk"), 3);
    EXPECT_EQ(count("Opening levels/portal.dvk"), 1);
    EXPECT_FALSE(g_settings.inMenu);
}

TEST_F(DemoGame, AHundredChangesInARowHoldTheMemoryAndFreeEachLevelsTextures)
{
    game->init();
    size_t afterTen = 0;
    int staleTextures = 0;
    // Before each change, the GL texture names of the current level are recorded. A name that the
    // new level does not reuse but that glIsTexture still reports as a texture counts as stale.
    for (int change = 1; change <= 100; ++change) {
        std::vector<unsigned> left;
        for (int i = 0; i < game->stage.world.textureCount; ++i)
            left.push_back(game->stage.world.textures[i].glTexture);
        g_settings.levelChangeRequested = true;
        game->frame();
        std::set<unsigned> now;
        for (int i = 0; i < game->stage.world.textureCount; ++i)
            now.insert(game->stage.world.textures[i].glTexture);
        for (unsigned name : left)
            staleTextures += !now.count(name) && glIsTexture(name) == GL_TRUE;
        // The baseline heap size is taken at change 10, so growth is judged over the last 90
        // changes only.
        if (change == 10)
            afterTen = testsupport::liveHeapBytes();
    }
    size_t afterHundred = testsupport::liveHeapBytes();
    // The sizes are cast to signed values so that a shrinking heap gives a negative difference
    // instead of wrapping around.
    long long growth = static_cast<long long>(afterHundred) - static_cast<long long>(afterTen);
    std::printf("bytes in use after change 10: %zu, after change 100: %zu (%+lld)\n", afterTen,
                afterHundred, growth);
    // The heap may move by less than 1 << 20 bytes (1 MiB) in either direction.
    EXPECT_LT(std::llabs(growth), 1 << 20);
    EXPECT_EQ(staleTextures, 0);
    EXPECT_EQ(g_levelCounter, 100);
}

// ---- the wave-output scenario, run in a child process --------------------

TEST(WaveOutputScenario, DISABLED_DemoLevelOne)
{
    testsupport::InRunFolder inRun;
    ASSERT_TRUE(inRun.ok());
    testsupport::SilentProgress progress;
    platform::setProgressBackend(&progress);
    g_settings.screenWidth = 800;
    g_settings.screenHeight = 600;
    g_settings.fullscreen = false;
    std::string why;
    ASSERT_TRUE(testsupport::openGameWindowOrRetry(why)) << "no window: " << why;
    Game* game = new Game;
    game->init();
    g_settings.levelChangeRequested = true;
    game->frame();
    // The first event tells the parent whether the change really reached level 1, and the parent
    // checks it as events[0].
    wavetest::recordEvent(g_levelCounter == 1 ? "level 1" : "no change");
    // About two seconds of real frames at level 1.
    for (int i = 0; i < 66; ++i)
        game->frame();
    g_soundSystem.release();
    // std::_Exit ends the process at once, skipping static destructors and atexit handlers.
    std::_Exit(0);
}

TEST(DemoGameSound, LevelOnesMusicAndAmbienceAreHeard)
{
    std::vector<std::string> events;
    // The path is made absolute so that it names the same file whichever folder the child works
    // in.
    std::string out = std::filesystem::absolute("demo_level1_out.wav").string();
    ASSERT_EQ(wavetest::runScenario("DemoLevelOne", out, events), 0);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events[0], "level 1");
    wavetest::Output output;
    ASSERT_TRUE(wavetest::readOutput(out, output));
    double duration = wavetest::durationMs(output);
    ASSERT_GT(duration, 1000.0);
    // Both channels are measured from 800 ms to 100 ms before the end. For example, a 2200 ms
    // output is checked over 1400..2100 ms, after the level has been playing for a while.
    EXPECT_GT(wavetest::channelLevel(output, 0, duration - 800.0, duration - 100.0), 100.0);
    EXPECT_GT(wavetest::channelLevel(output, 1, duration - 800.0, duration - 100.0), 100.0);
}

} // namespace
