// Waiting for the display in a test. SDL picks its video driver when video
// is first started in the process; when the X server does not answer at that
// moment (a machine starting many test programs at once), it falls back to a
// driver that shows nothing (offscreen, dummy). These helpers tell that case
// apart and start SDL's video again once the display answers.
#pragma once

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace testsupport {

// The video driver SDL runs on, its last error and the display asked for.
inline std::string windowFailureReason()
{
    const char* driver = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetCurrentVideoDriver() : nullptr;
    const char* display = std::getenv("DISPLAY");
    return std::string("SDL video driver ") + (driver ? driver : "(none started)") +
           ", SDL error \"" + SDL_GetError() + "\", DISPLAY " + (display ? display : "(unset)");
}

// Whether the environment names an X display to wait for.
inline bool displayNamed()
{
    const char* display = std::getenv("DISPLAY");
    return display && *display;
}

// Whether SDL's video runs on a driver that shows windows, or on the one
// that was asked for by name ($SDL_VIDEODRIVER).
inline bool onUsableVideoDriver()
{
    const char* driver = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetCurrentVideoDriver() : nullptr;
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (!driver)
        return false;
    return (asked && *asked) ||
           (SDL_strcmp(driver, "offscreen") != 0 && SDL_strcmp(driver, "dummy") != 0);
}

// Starts SDL's video again and again (every 100 ms, for up to `seconds`)
// until it comes up on a driver that shows windows; the video stays started.
inline bool waitForDisplay(double seconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
            if (onUsableVideoDriver())
                return true;
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

// Undoes every start of SDL's video in this process (so the next start
// picks its driver afresh), waits for the display and leaves video started;
// says on standard error how that went.
inline bool restartVideoOnceTheDisplayAnswers()
{
    for (int i = 0; i < 16 && SDL_WasInit(SDL_INIT_VIDEO); ++i)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    const bool display = waitForDisplay(10.0);
    std::fprintf(stderr, "the display %s; trying once more\n",
                 display ? "answers" : "still does not answer after 10 s");
    return display;
}

} // namespace testsupport
