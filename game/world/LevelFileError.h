// The end of the program for a level file that can't be read to its end:
// the log line, the desktop display mode restored, exit code 1.
#pragma once

[[noreturn]] void endOnBrokenLevelFile();
