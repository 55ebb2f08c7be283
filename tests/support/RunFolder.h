// Where tests and benchmarks find the build folder and the demo run folder
// in it: $KELVARON_BINARY_DIR (ctest sets it), else the build folder compiled
// in as KELVARON_BUILD_FOLDER. Header-only, so the benchmarks use the same
// lookup without the test library.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#ifndef KELVARON_BUILD_FOLDER
#error "KELVARON_BUILD_FOLDER must name the build folder"
#endif

namespace testsupport {

// The build folder's path.
inline std::string buildFolder()
{
    const char* binary = std::getenv("KELVARON_BINARY_DIR");
    return binary && *binary ? binary : KELVARON_BUILD_FOLDER;
}

// The run folder's path (which the `run_folder` target fills).
inline std::string runFolder()
{
    return buildFolder() + "/run";
}

// runFolder() + "/" + relative.
inline std::string runPath(const std::string& relative)
{
    return runFolder() + "/" + relative;
}

// Makes the run folder the working folder for the lifetime of the object
// (the game loads everything by relative paths), and goes back afterwards.
class InRunFolder {
public:
    InRunFolder()
    {
        std::error_code error;
        previous_ = std::filesystem::current_path(error).string();
        std::filesystem::current_path(runFolder(), error);
        ok_ = !error;
    }
    ~InRunFolder()
    {
        std::error_code error;
        std::filesystem::current_path(previous_, error);
    }
    InRunFolder(const InRunFolder&) = delete;
    InRunFolder& operator=(const InRunFolder&) = delete;
    bool ok() const { return ok_; }

private:
    std::string previous_;
    bool ok_ = false;
};

} // namespace testsupport
