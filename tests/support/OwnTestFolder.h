// A working folder of the running test's own, under the build folder
// (<build>/tests/folders/<program>/<Suite.Test>) whatever folder the test
// program was started in, so a test never writes into the source tree or the
// folder it was started from, and tests that ctest runs side by side never
// read a fixture or a log another test is writing. The folder is emptied when
// entered and removed when the test ends, unless the test failed (it is then
// kept for a look until the next run).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/RunFolder.h"

namespace testsupport {

// The folder under which this program's tests get their own folders.
inline std::filesystem::path testFoldersBase()
{
    std::error_code error;
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    const std::string name = error ? std::string("tests") : program.filename().string();
    return std::filesystem::path(buildFolder()) / "tests" / "folders" / name;
}

// The running test's folder (not made): its suite and test name, with the
// characters of typed and parameterised names that do not belong in a path
// replaced.
inline std::filesystem::path ownTestFolderPath()
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info ? std::string(info->test_suite_name()) + "." + info->name()
                            : std::string("outside_a_test");
    for (char& c : name)
        if (c == '/' || c == '<' || c == '>' || c == ' ' || c == ',')
            c = '_';
    return testFoldersBase() / name;
}

// Makes the running test's folder anew (empty) and enters it; returns it.
inline std::filesystem::path makeOwnTestFolder()
{
    const std::filesystem::path folder = ownTestFolderPath();
    std::error_code error;
    std::filesystem::remove_all(folder, error);
    std::filesystem::create_directories(folder);
    std::filesystem::current_path(folder);
    return folder;
}

// Enters the running test's own folder for the object's lifetime; afterwards
// the folder the test was in is entered again and the test's folder removed
// (kept when the test failed).
class OwnTestFolder {
public:
    OwnTestFolder() : previous_(std::filesystem::current_path()), folder_(makeOwnTestFolder()) {}
    ~OwnTestFolder()
    {
        std::error_code error;
        std::filesystem::current_path(previous_, error);
        if (!::testing::Test::HasFailure())
            std::filesystem::remove_all(folder_, error);
    }
    OwnTestFolder(const OwnTestFolder&) = delete;
    OwnTestFolder& operator=(const OwnTestFolder&) = delete;

    const std::filesystem::path& path() const { return folder_; }
    // The path of a file in the folder.
    std::string file(const std::string& relative) const { return (folder_ / relative).string(); }

private:
    std::filesystem::path previous_;
    std::filesystem::path folder_;
};

namespace detail {

// Leaves and removes the folder enterOwnTestFolder() entered, at the end of
// the test that entered it.
class LeaveOwnTestFolder : public ::testing::EmptyTestEventListener {
public:
    void OnTestEnd(const ::testing::TestInfo& info) override
    {
        if (folder.empty())
            return;
        std::error_code error;
        std::filesystem::current_path(previous, error);
        if (!info.result()->Failed())
            std::filesystem::remove_all(folder, error);
        folder.clear();
    }
    std::filesystem::path previous;
    std::filesystem::path folder;
};

} // namespace detail

// Enters the running test's folder until the test ends (then it is left
// and removed as by OwnTestFolder); a test that enters twice does not nest.
inline void enterOwnTestFolder()
{
    static detail::LeaveOwnTestFolder* leave = [] {
        auto* listener = new detail::LeaveOwnTestFolder; // owned by GoogleTest
        ::testing::UnitTest::GetInstance()->listeners().Append(listener);
        return listener;
    }();
    if (leave->folder.empty())
        leave->previous = std::filesystem::current_path();
    leave->folder = makeOwnTestFolder();
}

} // namespace testsupport
