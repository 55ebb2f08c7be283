// The command-line form "Trevisk MAP LEVEL": exit codes, usage line and the
// conversion's messages on standard output.
#include "MapFixtures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sys/wait.h>

using namespace trevisk_test;

namespace {

// The program beside this test: KELVARON_BINARY_DIR/Trevisk/Trevisk, or,
// without the variable, found from this test program's own place
// (build/tests/test_trevisk).
std::string programPath()
{
    if (const char* binary = std::getenv("KELVARON_BINARY_DIR"))
        return std::string(binary) + "/Trevisk/Trevisk";
    return std::filesystem::canonical("/proc/self/exe").parent_path().parent_path().string() +
           "/Trevisk/Trevisk";
}

class CommandLine : public ScratchFolderTest {
protected:
    // Runs the program with the arguments; standard output and error go to
    // "stdout.txt" and "stderr.txt".
    int run(const std::string& arguments)
    {
        std::string command = programPath() + " " + arguments + " >stdout.txt 2>stderr.txt";
        int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

} // namespace

TEST_F(CommandLine, ConvertsAMapAndReportsTheResultInTheExitCode)
{
    writeWad("a.wad", {{"WALL", 64, 64}});
    writeFile("room.map", "{\n\"classname\" \"worldspawn\"\n\"wad\" \"a.wad\"\n" +
                              boxBrush({0, 0, 0}, {64, 64, 64}) + "}\n");
    EXPECT_EQ(run("room.map room.dvk"), 0);
    EXPECT_EQ(readFile("stdout.txt"), "Entities:\t1\nPolygons:\t6\nTextures:\t1\n");
    EXPECT_EQ(readLevelFile("room.dvk").entities.at(0).polygons.size(), 6u);
    EXPECT_TRUE(fileExists("test.cmf"));
    EXPECT_TRUE(fileExists("Debug.txt"));

    EXPECT_EQ(run("missing.map out.dvk"), 1);
    EXPECT_EQ(readFile("stdout.txt"), "Error parsing !\n");
    EXPECT_FALSE(fileExists("out.dvk"));
}

TEST_F(CommandLine, WrongArgumentsPrintTheUsageLine)
{
    for (const char* arguments : {"only.map", "a.map b.dvk c"}) {
        EXPECT_EQ(run(arguments), 2) << arguments;
        EXPECT_EQ(readFile("stderr.txt"), "usage: Trevisk [MAP LEVEL]\n");
        EXPECT_EQ(readFile("stdout.txt"), "");
    }
}

TEST_F(CommandLine, NoArgumentsAndNoDisplayPrintTheUsageAndANote)
{
    // No display named at all, and one named that cannot be reached.
    for (const char* environment : {"env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM",
                                    "env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=:987"}) {
        SCOPED_TRACE(environment);
        std::string command =
            std::string(environment) + " " + programPath() + " >stdout.txt 2>stderr.txt";
        int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status)) << status;
        EXPECT_EQ(WEXITSTATUS(status), 2);
        std::string err = readFile("stderr.txt");
        EXPECT_NE(err.find("usage: Trevisk [MAP LEVEL]\n"), std::string::npos) << err;
        EXPECT_NE(
            err.find(
                "Trevisk: the dialog needs a display, and none could be opened; convert from the "
                "command line with Trevisk MAP LEVEL\n"),
            std::string::npos)
            << err;
    }
}
