// The plain game under Xvfb with real key events from xdotool: the path from
// the X server through SDL's key handling to the game's input, which the
// scripted input of the other runs replaces. No window manager runs, so the
// keys go to the focused window; each key is held across several frames.
// The game comes up ("PLAYER INIT AT: "), W held moves the view, each L
// gives a level change with its "PLAYER INIT AT: ", and Escape ends the game
// with exit code 0. The test starts an X server of its own, so no other
// test's window takes the keys or covers the view.
#include <gtest/gtest.h>

#include "Bands.h"
#include "GameRun.h"
#include "PlainGame.h"
#include "ScreenGrab.h"

#include "support/RunFolder.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace {

using e2e::countLines;
using e2e::holdKey;
using e2e::waitForLines;

// The plain game up in an X server of its own, and its end by Escape.
class RealKeys : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(e2e::preparePlainGame(server));
        const std::string game = e2e::plainGameBinary();
        std::string why;
        const std::string folder = e2e::copyRunFolder(
            ::testing::UnitTest::GetInstance()->current_test_info()->name(), 2, why);
        ASSERT_FALSE(folder.empty()) << why;
        log = folder + "/kry_debug.txt";
        ASSERT_TRUE(game_.start({game}, folder));
        ASSERT_TRUE(waitForLines(log, "PLAYER INIT AT: ", 1, 120.0)) << "the game did not come up";
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        // The game's window shows the level.
        const render::CapturedFrame view = e2e::grabGameView();
        ASSERT_FALSE(view.rgb.empty());
        ASSERT_GT(e2e::colourCount(view, e2e::Band::Middle), 100) << "the grab shows no level";
    }

    // Escape, held across frames, once the game stands in a loaded level
    // (a press during a load may fall between two polls).
    void escapeEndsTheGame()
    {
        waitForLoads();
        int code = -1;
        ASSERT_TRUE(e2e::endByEscape(game_, code)) << "Escape did not end the game";
        EXPECT_EQ(code, 0);
    }

    // Waits until every change begun has written its "PLAYER INIT AT: ".
    void waitForLoads()
    {
        const int changes = countLines(log, "--- CHANGING LEVELS ---");
        EXPECT_TRUE(waitForLines(log, "PLAYER INIT AT: ", changes + 1, 120.0))
            << "a level change did not finish";
    }

    e2e::Process server; // ended after the game
    e2e::Process game_;
    std::string log;
};

TEST_F(RealKeys, EscapeEndsThePlainGame)
{
    ASSERT_NO_FATAL_FAILURE(escapeEndsTheGame());
}

TEST_F(RealKeys, WMovesTheViewAndEachLChangesTheLevel)
{
    // The view moves while W is held, more than it changes by itself. The
    // body drops from its start onto the floor first, which on a loaded
    // machine takes seconds: wait until two views 600 ms apart nearly agree.
    render::CapturedFrame before = e2e::grabGameView();
    render::CapturedFrame still;
    for (int look = 0; look < 40; ++look) {
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
        still = e2e::grabGameView();
        if (e2e::differingPixels(before, still, 60) < 800 * 450 / 80)
            break;
        before = still;
    }
    holdKey("w", 1500);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const render::CapturedFrame after = e2e::grabGameView();
    const int byItself = e2e::differingPixels(before, still, 60);
    const int walked = e2e::differingPixels(still, after, 60);
    std::printf("view pixels changed: %d standing, %d after W\n", byItself, walked);
    EXPECT_GT(walked, 800 * 450 / 20) << "W did not move the view";
    EXPECT_GT(walked, 4 * byItself);

    // Each L a level change (a change for every frame it is down: at least
    // one), each with its "PLAYER INIT AT: ".
    for (int press = 1; press <= 2; ++press) {
        waitForLoads();
        const int changes = countLines(log, "--- CHANGING LEVELS ---");
        holdKey("l", 150);
        EXPECT_TRUE(waitForLines(log, "--- CHANGING LEVELS ---", changes + 1, 60.0))
            << "L number " << press << " changed no level";
    }
    waitForLoads();
    const int changes = countLines(log, "--- CHANGING LEVELS ---");
    EXPECT_GE(changes, 2);
    EXPECT_EQ(countLines(log, "PLAYER INIT AT: "), changes + 1);
    ASSERT_NO_FATAL_FAILURE(escapeEndsTheGame());
}

} // namespace
