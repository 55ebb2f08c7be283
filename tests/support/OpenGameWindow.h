// Opening the game window in a test, once more when the first try finds no
// display. SDL picks its video driver when video is first started in the
// process; when the X server does not answer at that moment (a machine
// starting many test programs at once), it falls back to a driver that shows
// nothing, and the game's window layer then refuses to start, with no SDL
// error. The reason is written to standard error; when SDL runs on such a
// driver every hold on its video is released and the display is waited for
// (up to ten seconds), otherwise the retry follows a short pause; then the
// window is opened once more.
#pragma once

#include "app/Application.h"
#include "support/GameWindowState.h"
#include "support/WaitForDisplay.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

namespace testsupport {

// openGameWindow(), and once more after waiting for the display when the
// first try failed for the lack of one. False, with the reasons in `why`,
// when no window opened.
inline bool openGameWindowOrRetry(std::string& why)
{
    if (openGameWindow())
        return true;
    why = windowFailureReason();
    std::fprintf(stderr, "no game window at the first try (%s)\n", why.c_str());
    closeGameWindow();
    if (!displayNamed())
        return false; // no display to wait for
    if (onUsableVideoDriver()) {
        // The display answered, yet the window or its context failed (a
        // machine short of memory or time): once more after a pause.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    } else {
        restartVideoOnceTheDisplayAnswers();
    }
    if (openGameWindow()) {
        std::fprintf(stderr, "the game window opened at the second try\n");
        return true;
    }
    why += "; at the second try: " + windowFailureReason();
    return false;
}

} // namespace testsupport
