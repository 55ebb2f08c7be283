// The main loop on a headless window: one message per pass, the debug keys,
// both ways Escape ends the game, the close box, nothing drawn once the
// context is gone, the frames-per-second figure and the log of each start.
#include "ShellFixture.h"

#include "core/DebugLog.h"
#include "core/RandomSeed.h"
#include "effects/ParticleSystem.h"
#include "platform/VirtualKeys.h"
#include "play/Game.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

namespace vk = platform::vk;

int debugKind()
{
    return g_game && g_game->particles ? g_game->particles->debugKind : -1;
}

using ShellLoop = HeadlessShell;

TEST_F(ShellLoop, DigitZeroFourteenTimesComesBackOneMessagePerPass)
{
    // Fourteen presses and Escape arrive together; the loop takes one a pass.
    for (int i = 0; i < 14; ++i)
        script.at(0, platform::keyDown('0', i % 2 == 1));
    script.at(0, platform::keyDown(vk::Escape));
    std::vector<int> seen;
    for (int pass = 1; pass <= 16; ++pass)
        script.onPass(pass, [&] { seen.push_back(debugKind()); });

    EXPECT_EQ(WinMain(0, nullptr), 0);

    std::vector<int> expected{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 0, 0, 0};
    EXPECT_EQ(seen, expected);
    // 14 keys, Escape, the destroy it posts, then the quit message.
    EXPECT_EQ(script.passes(), 17);
}

TEST_F(ShellLoop, SwitchKeysActAlsoOnAutoRepeat)
{
    script.at(0, platform::keyDown(vk::Left));
    script.at(0, platform::keyDown('K', true));
    bool texturingAfter = true, drawWorldAfter = true;
    script.onPass(2, [&] {
        texturingAfter = g_settings.texturing;
        drawWorldAfter = g_settings.drawWorld;
    });
    script.at(2, platform::keyDown(vk::Right, true));
    script.at(2, platform::keyDown('O'));
    script.at(4, platform::keyDown(vk::Escape));

    EXPECT_EQ(WinMain(0, nullptr), 0);
    EXPECT_FALSE(texturingAfter);
    EXPECT_FALSE(drawWorldAfter);
    EXPECT_TRUE(g_settings.texturing);
    EXPECT_TRUE(g_settings.drawWorld);
}

TEST_F(ShellLoop, EscapeKeyReleasesContextAndNothingIsSwappedAfter)
{
    script.at(2, platform::keyDown(vk::Escape));
    int swapsWhenDestroyArrives = -1;
    script.onPass(3, [&] { swapsWhenDestroyArrives = backend.swaps; });

    EXPECT_EQ(WinMain(0, nullptr), 0);

    EXPECT_EQ(swapsWhenDestroyArrives, 3);
    // The frame of the pass that released the context drew nothing.
    EXPECT_EQ(backend.swaps, 3);
    EXPECT_EQ(backend.contextsDeleted, 1);
    EXPECT_FALSE(platform::hasCurrentContext());
    EXPECT_EQ(script.passes(), 5); // escape, destroy, quit
    // The window itself stays.
    EXPECT_TRUE(platform::isWindow(g_hWnd));
}

TEST_F(ShellLoop, QuitRequestEndsLoopAfterThatPassAndRestoresDisplay)
{
    g_settings.fullscreen = true; // the headless display has 800 x 600
    script.onPass(3, [] { g_settings.quitRequested = true; });

    EXPECT_EQ(WinMain(0, nullptr), 0);

    EXPECT_EQ(script.passes(), 4);
    EXPECT_EQ(backend.swaps, 4);
    EXPECT_TRUE(g_settings.fullscreen);
    EXPECT_EQ(backend.desktopRestores, 1);
    EXPECT_FALSE(backend.displaySwitched);
}

TEST_F(ShellLoop, CloseBoxEndsLoopAtNextPassAndLogIsWritten)
{
    platform::Message close;
    close.type = platform::MessageType::Destroy;
    script.at(1, close);

    std::filesystem::remove("kry_debug.txt");
    EXPECT_EQ(WinMain(0, nullptr), 0);
    EXPECT_EQ(script.passes(), 3);
    EXPECT_TRUE(std::filesystem::exists("kry_debug.txt"));
}

TEST_F(ShellLoop, SecondStartEmptiesTheLog)
{
    script.at(0, platform::keyDown(vk::Escape));
    ASSERT_EQ(WinMain(0, nullptr), 0);
    g_debugLog << "line of the first run" << std::endl;

    platform::ScriptedMessageSource second;
    second.at(0, platform::keyDown(vk::Escape));
    platform::setMessageSource(&second);
    while (platform::Window* w = platform::mainWindow())
        platform::destroyWindow(w);
    ASSERT_EQ(WinMain(0, nullptr), 0);

    std::ifstream in("kry_debug.txt");
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str().find("line of the first run"), std::string::npos);
}

TEST_F(ShellLoop, FramesLastThirtyMsAndFpsIsCountedEveryTenFrames)
{
    int counterAtPass15 = -1;
    float fpsBeforeTenth = -1.0f;
    script.onPass(10, [&] { fpsBeforeTenth = g_fps; });
    script.onPass(15, [&] { counterAtPass15 = g_frameCounter; });
    script.onPass(20, [] { g_settings.quitRequested = true; });

    EXPECT_EQ(WinMain(0, nullptr), 0);

    EXPECT_EQ(fpsBeforeTenth, 0.0f); // nothing counted over the first pass
    EXPECT_EQ(counterAtPass15, 5);   // restarted at pass 10
    // Ten frames of at least 30 ms each: at most 33.3 frames a second.
    EXPECT_GT(g_fps, 25.0f);
    EXPECT_LE(g_fps, 1000.0f / 30.0f);
}

TEST_F(ShellLoop, BusyWaitHoldsAFrameToThirtyMsOfTheTick)
{
    Game game;
    game.init();
    uint64_t before = platform::tickMs();
    game.frame();
    uint64_t after = platform::tickMs();
    EXPECT_GE(after - before, 30u);
    EXPECT_LT(after - before, 40u);
    delete game.particles;
}

TEST_F(ShellLoop, AFrameOnAFakeClockThatOnlyMovesWhenToldEndsAfterExactlyThirtyMs)
{
    Game game;
    game.init();
    clock.stepNs = 0;
    for (int frame = 0; frame < 3; ++frame) {
        uint64_t before = platform::tickMs();
        game.frame();
        EXPECT_EQ(platform::tickMs() - before, 30u) << frame;
    }
    delete game.particles;
}

// The first random draws of a whole run from WinMain, taken in the first
// pass of the main loop (after the seeding step and the start-up).
std::vector<int> firstDrawsOfARun(platform::ScriptedMessageSource& source)
{
    std::vector<int> draws;
    source.onPass(0, [&] {
        for (int i = 0; i < 6; ++i)
            draws.push_back(std::rand());
        g_settings.quitRequested = true;
    });
    platform::setMessageSource(&source);
    EXPECT_EQ(WinMain(0, nullptr), 0);
    platform::deleteGLContext(g_hGLRC);
    g_hGLRC = nullptr;
    while (platform::Window* w = platform::mainWindow())
        platform::destroyWindow(w);
    platform::messageQueue().clear();
    g_settings.quitRequested = false;
    return draws;
}

TEST_F(ShellLoop, ASetStartSeedGivesEveryRunTheSameDraws)
{
    platform::ScriptedMessageSource first, second, third;
    setStartSeed(20240601);
    const std::vector<int> a = firstDrawsOfARun(first);
    std::srand(1); // whatever came before the run does not count
    const std::vector<int> b = firstDrawsOfARun(second);
    setStartSeed(20240602);
    const std::vector<int> c = firstDrawsOfARun(third);
    clearStartSeed();
    platform::setMessageSource(&script);

    ASSERT_EQ(a.size(), 6u);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c) << "another seed, other draws";
}

} // namespace
