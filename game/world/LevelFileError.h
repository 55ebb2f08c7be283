// The end of the program for a level file that can't be read to its end:
// the log line, the desktop display mode restored, exit code 1.
#pragma once

[[noreturn]] void endOnBrokenLevelFile();

// Called after the log line and before the program ends; a handler that
// does not return (the fuzzer's throws) keeps the process alive. Null: none.
using BrokenLevelFileHandler = void (*)();
void setBrokenLevelFileHandler(BrokenLevelFileHandler handler);
