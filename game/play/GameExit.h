// The one way the game ends on a level that does not load (the option menu
// at start-up, or the level of a change): the desktop display mode comes
// back, one line on the error output names the level, the reason and the
// debug log, and the program ends with exit code 1. Tests install a handler
// that does not return (it throws) to catch the end.
#pragma once

using FailedLevelHandler = void (*)();
// Called after the line is written, before the exit; null: none.
void setFailedLevelHandler(FailedLevelHandler handler);

// `level` is the file that did not load, `status` World::load's result.
[[noreturn]] void endOnFailedLevel(const char* level, int status);
