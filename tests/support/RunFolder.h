// Where tests and benchmarks find the build folder and the demo run folder
// in it: $KELVARON_BINARY_DIR (ctest sets it), else the build folder compiled
// in as KELVARON_BUILD_FOLDER; and the source tree: $KELVARON_SOURCE_DIR,
// else KELVARON_SOURCE_FOLDER. Header-only, so the benchmarks use the same
// lookup without the test library.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#if !defined(KELVARON_BUILD_FOLDER) || !defined(KELVARON_SOURCE_FOLDER)
#error "KELVARON_BUILD_FOLDER and KELVARON_SOURCE_FOLDER must name the build and source folders"
#endif

namespace testsupport {

// $`variable` when it is set and not empty, else `compiledIn`.
inline std::string folderFrom(const char* variable, const char* compiledIn)
{
    const char* value = std::getenv(variable);
    return value && *value ? value : compiledIn;
}

// The build folder's path.
inline std::string buildFolder()
{
    return folderFrom("KELVARON_BINARY_DIR", KELVARON_BUILD_FOLDER);
}

// The source tree's path.
inline std::string sourceFolder()
{
    return folderFrom("KELVARON_SOURCE_DIR", KELVARON_SOURCE_FOLDER);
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
