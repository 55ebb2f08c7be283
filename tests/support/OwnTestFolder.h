// A working folder of the running test's own (named after it, under the
// folder the test program started in), so tests that ctest runs side by side
// never read a fixture or a log another test is writing.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace testsupport {

// Enters the running test's folder; the folder the program started in is
// taken once, so a test that enters twice does not nest.
inline void enterOwnTestFolder()
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    for (char& c : name)
        if (c == '/')
            c = '_'; // parameterised tests' names hold a slash
    static const std::filesystem::path base = std::filesystem::current_path();
    const std::filesystem::path folder = base / name;
    std::filesystem::create_directories(folder);
    std::filesystem::current_path(folder);
}

// Enters the test's own folder for the object's lifetime.
class OwnTestFolder {
public:
    OwnTestFolder() : previous_(std::filesystem::current_path()) { enterOwnTestFolder(); }
    ~OwnTestFolder()
    {
        std::error_code error;
        std::filesystem::current_path(previous_, error);
    }
    OwnTestFolder(const OwnTestFolder&) = delete;
    OwnTestFolder& operator=(const OwnTestFolder&) = delete;

private:
    std::filesystem::path previous_;
};

} // namespace testsupport
