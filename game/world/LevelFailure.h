// Lifetime: no state of its own; the handler it calls is g_worldHooks.levelFailure.
// The one way the program ends on a level it cannot go on with, for the
// loader and the game alike: a level file that ends before its grammar does
// (World::load, from inside the load) and a level that does not load (the
// game on World::load's result, at start-up or at a level change). Either way
// the desktop display mode comes back and the installed handler (a test's)
// is called; then a line on the error output names the level, the reason and
// the debug log, and the program ends with exit code 1.
#pragma once

#include <string_view>

// `level` is the file being read; what is wrong with it is `fault` followed
// by `quoted`, the line at fault (the reader's own log line, or where the
// file ends). The log gets its line for a broken file.
[[noreturn]] void endOnBrokenLevelFile(const char* level, std::string_view fault,
                                       std::string_view quoted = {});

// `level` is the file that did not load, `status` World::load's result;
// `detail`, when not empty, says why in place of the status (the World's
// loadFault).
[[noreturn]] void endOnFailedLevel(const char* level, int status, std::string_view detail = {});
