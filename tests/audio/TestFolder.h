// Every audio test writes its fixture files into a folder of its own (named
// after the test), so tests running side by side never share a file.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace audiotest {

inline void enterTestFolder()
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string name = std::string(info->test_suite_name()) + "." + info->name();
    static std::filesystem::path base = std::filesystem::current_path();
    const std::filesystem::path folder = base / name;
    std::filesystem::create_directories(folder);
    std::filesystem::current_path(folder);
}

} // namespace audiotest
