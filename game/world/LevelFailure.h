// Lifetime: no state of its own; the handler it calls is g_worldHooks.levelFailure.
// The one way the program ends on a level it cannot go on with, for the
// loader and the game alike: a level file that ends before its grammar does
// (World::load, from inside the load: a line in the debug log) and a level
// that does not load (the game on World::load's result, at start-up or at a
// level change: a line on the error output naming the level, the reason and
// the debug log). Either way the desktop display mode comes back, the
// installed handler (a test's) is called, and the program ends with exit
// code 1.
#pragma once

[[noreturn]] void endOnBrokenLevelFile();

// `level` is the file that did not load, `status` World::load's result.
[[noreturn]] void endOnFailedLevel(const char* level, int status);
