// Where tests and benchmarks find the source tree: $KELVARON_SOURCE_DIR
// (ctest sets it), else the source folder compiled in as
// KELVARON_SOURCE_FOLDER. Header-only, like RunFolder.h, so the benchmarks
// use the same lookup without the test library.
#pragma once

#include <cstdlib>
#include <string>

#ifndef KELVARON_SOURCE_FOLDER
#error "KELVARON_SOURCE_FOLDER must name the source folder"
#endif

namespace testsupport {

inline std::string sourceFolder()
{
    const char* source = std::getenv("KELVARON_SOURCE_DIR");
    return source && *source ? source : KELVARON_SOURCE_FOLDER;
}

} // namespace testsupport
