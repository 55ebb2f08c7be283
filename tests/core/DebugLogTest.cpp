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

// A log that cannot be written (a full disk, a folder that is not there)
// says so once on the error output and the game goes on without it; a log
// that writes, or one never opened or closed, says nothing there.
TEST(DebugLog, ALogThatCannotBeWrittenSaysSoOnceOnTheErrorOutput)
{
    testsupport::OwnTestFolder folder;
    struct Case {
        const char* path;
        std::string errorOutput;
    };
    const Case cases[] = {
        {"/dev/full", "The Kelvaron: cannot write the debug log \"/dev/full\" (No space left on "
                      "device); the game goes on without it\n"},
        {"no_such_folder/kry_debug.txt",
         "The Kelvaron: cannot write the debug log \"no_such_folder/kry_debug.txt\" (No such file "
         "or directory); the game goes on without it\n"},
        {"log_fine.txt", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        ::testing::internal::CaptureStderr();
        {
            DebugLog log;
            log.open(c.path);
            log << "first line" << std::endl;
            log << std::string(100000, 'x') << std::endl;
            log << "last line" << 42 << std::endl;
            log.close();
            log << "after closing" << std::endl;
        }
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.errorOutput);
    }
    EXPECT_EQ(contents("log_fine.txt"),
              "first line\n" + std::string(100000, 'x') + "\nlast line42\n");

    // Opened again on a file that writes, the log works, and a later fault
    // is told again.
    ::testing::internal::CaptureStderr();
    DebugLog log;
    log.open("/dev/full");
    log << "lost" << std::endl;
    log.open("log_again.txt");
    log << "kept" << std::endl;
    DebugLog never;
    never << "nowhere" << std::endl;
    const std::string told = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(contents("log_again.txt"), "kept\n");
    EXPECT_EQ(told, "The Kelvaron: cannot write the debug log \"/dev/full\" (No space left on "
                    "device); the game goes on without it\n");
}

} // namespace
