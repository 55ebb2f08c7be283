// The debug log: emptied when opened, complete up to the last line, and
// silent when never opened.
#include "core/DebugLog.h"
#include "support/OwnTestFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string contents(const char* path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(DebugLog, EachLineIsInTheFileAtOnce)
{
    testsupport::OwnTestFolder folder;
    DebugLog log;
    log.open("log_lines.txt");
    log << "PLAYER INIT AT: " << 0 << " " << 0.5 << " " << -50 << std::endl;
    EXPECT_EQ(contents("log_lines.txt"), "PLAYER INIT AT: 0 0.5 -50\n");
    log << "second" << std::endl;
    EXPECT_EQ(contents("log_lines.txt"), "PLAYER INIT AT: 0 0.5 -50\nsecond\n");
}

TEST(DebugLog, SecondStartEmptiesTheFile)
{
    testsupport::OwnTestFolder folder;
    {
        DebugLog first;
        first.open("log_restart.txt");
        first << "first run" << std::endl;
    }
    DebugLog second;
    second.open("log_restart.txt");
    EXPECT_EQ(contents("log_restart.txt"), "");
    second << "second run" << std::endl;
    EXPECT_EQ(contents("log_restart.txt"), "second run\n");
}

TEST(DebugLog, NeverOpenedLogDropsWrites)
{
    testsupport::OwnTestFolder folder;
    DebugLog never;
    EXPECT_NO_THROW(never << "nowhere " << 42 << std::endl);
    // The text was refused by the closed stream, not kept for later.
    EXPECT_TRUE(never.stream().fail());
    never.close();
    never.open("log_after_never.txt");
    never << "later" << std::endl;
    EXPECT_EQ(contents("log_after_never.txt"), "later\n");
}

TEST(DebugLog, UnopenablePathLeavesWritesDropped)
{
    DebugLog log;
    log.open("no_such_folder/kry_debug.txt");
    log << "lost" << std::endl;
    EXPECT_FALSE(std::filesystem::exists("no_such_folder/kry_debug.txt"));
}

} // namespace
