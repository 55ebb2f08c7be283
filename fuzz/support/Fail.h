// How the fuzz targets' own set-up gives up: the fault is in the machine
// (no folder, no memory file), not in an input.
#pragma once

namespace fuzzsupport {

// Says "<program>: <what>: <the last error>" on standard error and aborts.
[[noreturn]] void fail(const char* what);

} // namespace fuzzsupport
