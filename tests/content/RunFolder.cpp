// Locating the demo run folder for the content tests.
#include "RunFolder.h"

#include <cstdlib>
#include <filesystem>

namespace content_test {

std::string runFolder()
{
    // An unset or empty variable falls back to the build folder compiled into the tests, and
    // "/run" is appended in both cases.
    const char* binary = std::getenv("KELVARON_BINARY_DIR");
    return std::string(binary && *binary ? binary : KELVARON_BUILD_FOLDER) + "/run";
}

std::string runPath(const std::string& relative) { return runFolder() + "/" + relative; }

InRunFolder::InRunFolder()
{
    std::error_code error;
    // The error_code overloads do not throw; ok_ reports only whether entering the run folder
    // worked, not whether the old folder could be read.
    previous_ = std::filesystem::current_path(error).string();
    std::filesystem::current_path(runFolder(), error);
    ok_ = !error;
}

InRunFolder::~InRunFolder()
{
    std::error_code error;
    // The destructor cannot report failure, so a failed restore is silently ignored.
    std::filesystem::current_path(previous_, error);
}

} // namespace content_test
