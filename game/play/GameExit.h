// The one way the game ends on a level that does not load (the option menu
// at start-up, or the level of a change): the desktop display mode comes
// back and the program ends with exit code 1. Tests install a handler that
// does not return (it throws) to catch the end.
#pragma once

using FailedLevelHandler = void (*)();
// Called after the display mode is restored, before the exit; null: none.
void setFailedLevelHandler(FailedLevelHandler handler);

[[noreturn]] void endOnFailedLevel();
