// Keys after a level load, on the real window system without a window
// manager (Xvfb, as the tests run): once the real progress window has
// closed, real X key events (xdotool, through the XTest extension) reach the
// game window. A held W reads as held in the InputSystem, its release as up,
// and Escape ends the main loop. The game runs on an X server of its own, as
// windows that other tests show at the same time would take the focus.
#include "RealGameWindow.h"
#include "support/PrivateXServer.h"

#include "core/InputSystem.h"
#include "core/ProgressWindow.h"
#include "platform/InputScanCodes.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

namespace {

// Sends X key events to whichever window has the input focus.
bool xdotool(const std::string& arguments)
{
    return std::system(("xdotool " + arguments + " >/dev/null 2>&1").c_str()) == 0;
}

// Dispatches every pending message and reads the devices, until `until` is
// true or two seconds have passed; whether it became true.
template <typename Until>
bool pumpUntil(InputSystem& input, Until until)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (std::chrono::steady_clock::now() < end) {
        platform::Message message;
        while (platform::peekMessage(message))
            platform::dispatchMessage(message);
        input.poll();
        if (until())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

class GameWindowFocus : public RealGameWindow {
protected:
    // The whole run; what went wrong, or nothing.
    std::string keysAfterALoad(const char* level, int levelCounter)
    {
        std::string why;
        if (!testsupport::openGameWindowOrRetry(why))
            return "no game window: " + why;
        // As the game start-up does: input on the game window, then the level.
        InputSystem input;
        input.init(g_hWnd, true, InputSystem::KEYBOARD | InputSystem::MOUSE);
        input.acquireAll();
        if (loadLevel(level, levelCounter) != kLoadOk)
            return "the level did not load";
        if (g_progressWindow.isOpen())
            return "the progress window is still open";

        if (!xdotool("keydown w"))
            return "xdotool could not send W";
        if (!pumpUntil(input, [&] { return input.isKeyDown(platform::scan::W); }))
            return "a held W never reads as held";
        // Held means held frame after frame.
        for (int frame = 0; frame < 5; ++frame) {
            input.poll();
            if (!input.isKeyDown(platform::scan::W))
                return "W read as up while held";
        }
        if (!xdotool("keyup w"))
            return "xdotool could not release W";
        if (!pumpUntil(input, [&] { return !input.isKeyDown(platform::scan::W); }))
            return "a released W still reads as held";

        if (!xdotool("key Escape"))
            return "xdotool could not send Escape";
        // Escape destroys the window's context and posts the quit message:
        // the loop ends (or the alarm ends the run).
        runMainLoop();
        if (g_hGLRC != nullptr)
            return "the loop ended, but not through Escape";
        return "";
    }
};

// Windowed, and full screen at the display's own size (a mode it has).
class GameWindowFocusBoth : public GameWindowFocus, public ::testing::WithParamInterface<bool> {};

TEST_P(GameWindowFocusBoth, KeysReachTheGameAfterALevelLoadAndEscapeEndsTheLoop)
{
    ASSERT_TRUE(xdotool("version")) << "xdotool is needed (scripts/setup installs it)";
    // The child process runs this test again from its start, on the server
    // that the parent started and named in the environment it inherits.
    testsupport::PrivateXServer server;
    const std::string shared = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
    if (!std::getenv("KELVARON_FOCUS_DISPLAY")) {
        const std::string display = server.start();
        ASSERT_FALSE(display.empty()) << "no Xvfb of its own could be started";
        setenv("KELVARON_FOCUS_DISPLAY", display.c_str(), 1);
        setenv("DISPLAY", display.c_str(), 1);
    }
    if (GetParam()) {
        SDL_DisplayMode desktop;
        ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0) << SDL_GetError();
        g_settings.screenWidth = desktop.w;
        g_settings.screenHeight = desktop.h;
        g_settings.fullscreen = true;
    }
    // In a child process, which a loop that never ends cannot hold up: the
    // alarm ends it. It ends without the leak check, as the GL driver's
    // worker threads leave allocations the checker cannot trace.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            alarm(60);
            std::string wrong = keysAfterALoad("levels/level1.dvk", 1);
            if (GetParam() && !g_settings.fullscreen)
                wrong += "; the display did not switch to full screen";
            std::fprintf(stderr, "%s\n", wrong.c_str());
            std::_Exit(wrong.empty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    unsetenv("KELVARON_FOCUS_DISPLAY");
    setenv("DISPLAY", shared.c_str(), 1);
}

INSTANTIATE_TEST_SUITE_P(Windows, GameWindowFocusBoth, ::testing::Values(false, true),
                         [](const auto& info) {
                             return std::string(info.param ? "full_screen" : "windowed");
                         });

} // namespace
