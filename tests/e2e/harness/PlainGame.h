// The plain game as a child program of a whole-game test: an X server of the
// test's own (so no other test's window takes the keys), keys held through
// xdotool, the window asked to close as a window manager's close box does,
// and the lines of the game's log.
#pragma once

#include "Process.h"

#include <string>

namespace e2e {

// Starts an Xvfb of the test's own on a free display; its number, or -1.
int startOwnDisplay(Process& server);

// The game binary: $KELVARON_GAME, else the build folder's game/Kelvaron.
std::string plainGameBinary();

// What a plain-game test needs before it starts the game: an X server of its
// own made $DISPLAY, xdotool and the game binary. A missing one is a fatal
// failure; call through ASSERT_NO_FATAL_FAILURE.
void preparePlainGame(Process& server);

// The lines of the log at `path` that begin with `text`.
int countLines(const std::string& path, const std::string& text);
// Waits until the log holds `count` lines beginning with `text`.
bool waitForLines(const std::string& path, const std::string& text, int count, double seconds);

// Holds `key` (an xdotool key name) for `ms` milliseconds.
void holdKey(const std::string& key, int ms);

// Holds Escape, over and over (a press during a level load may fall between
// two polls), until `game` ends, at most 20 times; whether it ended, with its
// exit code in `code`.
bool escapeEnds(Process& game, int& code);

// Sends the window titled `title` on $DISPLAY the close request of its close
// box (WM_DELETE_WINDOW); false when no such window is found.
bool closeWindowTitled(const std::string& title);

} // namespace e2e
