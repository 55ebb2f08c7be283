// The command-line form "Trevisk MAP LEVEL": exit codes, usage line and the
// conversion's messages on standard output; inputs and outputs that are not
// regular files are refused without blocking.
#include "MapFixtures.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace trevisk_test;

namespace {

// The program beside this test: KELVARON_BINARY_DIR/Trevisk/Trevisk, or,
// without the variable, found from this test program's own place
// (build/tests/test_trevisk).
std::string programPath()
{
    if (const char* binary = std::getenv("KELVARON_BINARY_DIR"))
        return std::string(binary) + "/Trevisk/Trevisk";
    // Two levels above this test program, e.g. build/tests/test_trevisk gives build.
    return std::filesystem::canonical("/proc/self/exe").parent_path().parent_path().string() +
           "/Trevisk/Trevisk";
}

class CommandLine : public ScratchFolderTest {
protected:
    // Runs the program with the arguments; standard output and error go to
    // "stdout.txt" and "stderr.txt".
    int run(const std::string& arguments)
    {
        // Goes through the shell, so the arguments split at spaces and the redirections apply; a
        // run ended by a signal gives -1.
        std::string command = programPath() + " " + arguments + " >stdout.txt 2>stderr.txt";
        int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

} // namespace

// A one-room map converts with exit code 0, three summary lines and all three files; a missing map
// gives 1 and no level.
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
    EXPECT_EQ(readFile("stdout.txt"), "Error parsing !\nMap file \"missing.map\": " +
                                          std::string(std::strerror(ENOENT)) + "\n");
    EXPECT_FALSE(fileExists("out.dvk"));
}

// The level path names the map itself, the same file by another spelling, a symbolic link to it,
// or a WAD; each is refused with exit code 1 before any file is touched.
TEST_F(CommandLine, RefusesALevelPathThatIsTheMapOrAWad)
{
    writeWad("t.wad", {{"WALL", 64, 64}});
    const std::string map = "{\n\"classname\" \"worldspawn\"\n\"wad\" \"t.wad\"\n" +
                            boxBrush({0, 0, 0}, {64, 64, 64}) + "}\n";
    writeFile("same.map", map);
    const std::string wad = readFile("t.wad");
    // The link's text differs from the map's name, so only comparing the files it resolves to
    // finds the match.
    std::filesystem::create_symlink("same.map", "link.dvk");
    struct Case {
        const char* arguments;
        const char* line;
    } cases[] = {
        {"same.map same.map", "Unable to write same.map: it is the map file \"same.map\"\n"},
        {"same.map ./same.map", "Unable to write ./same.map: it is the map file \"same.map\"\n"},
        {"same.map link.dvk", "Unable to write link.dvk: it is the map file \"same.map\"\n"},
        {"same.map t.wad", "Unable to write t.wad: it is the WAD file \"t.wad\"\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        // After each case every file is checked again, so none of the earlier refusals may have
        // written anything.
        EXPECT_EQ(run(c.arguments), 1);
        EXPECT_NE(readFile("stdout.txt").find(c.line), std::string::npos) << readFile("stdout.txt");
        EXPECT_TRUE(readFile("same.map") == map);
        EXPECT_TRUE(readFile("t.wad") == wad);
        EXPECT_TRUE(std::filesystem::is_symlink("link.dvk"));
        EXPECT_FALSE(fileExists("test.cmf"));
        EXPECT_FALSE(fileExists("Debug.txt"));
    }
}

TEST_F(CommandLine, WrongArgumentsPrintTheUsageLine)
{
    // One argument, and three, are both wrong counts: exit code 2, usage on standard error and
    // nothing on standard output.
    for (const char* arguments : {"only.map", "a.map b.dvk c"}) {
        EXPECT_EQ(run(arguments), 2) << arguments;
        EXPECT_EQ(readFile("stderr.txt"), "usage: Trevisk [MAP LEVEL]\n");
        EXPECT_EQ(readFile("stdout.txt"), "");
    }
}

// With no arguments the program wants its dialog; without a display it must end with code 2 and
// print both the usage and the note.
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

TEST_F(CommandLine, AKilledRunLeavesTheEarlierFilesAndNoTemporary)
{
    // A grid of separate boxes, large enough that writing its files takes a
    // while.
    writeWad("t.wad", {{"WALL", 64, 64}});
    std::ostringstream map;
    map << "{\n\"classname\" \"worldspawn\"\n\"wad\" \"t.wad\"\n";
    // 60 × 60 = 3600 boxes of 32 units with 32-unit gaps, so none touch and each keeps its 6
    // faces: 21600 polygons, as checked after the final run.
    for (int i = 0; i < 60; ++i)
        for (int j = 0; j < 60; ++j)
            map << boxBrush({i * 64.0, j * 64.0, 0}, {i * 64.0 + 32, j * 64.0 + 32, 32});
    map << "}\n";
    writeFile("grid.map", map.str());
    // Earlier contents that no killed run may change.
    const std::string oldLevel = "an earlier level\r\n", oldTwin = "an earlier twin",
                      oldDump = "an earlier dump\r\n";
    writeFile("grid.dvk", oldLevel);
    writeFile("test.cmf", oldTwin);
    writeFile("Debug.txt", oldDump);
    // The folder's expected contents after the final run, apart from stderr.txt, which only run()
    // makes.
    const std::vector<std::string> files = {"Debug.txt",  "grid.dvk", "grid.map",
                                            "stdout.txt", "t.wad",    "test.cmf"};
    // Sorted names of the fixture's folder, compared at the end to show no temporary file is left.
    auto entries = [&] {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(folder))
            names.push_back(e.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    };

    // Killed at moments after the parse has ended (its summary is out), while
    // the files are being written.
    const std::string program = programPath();
    for (int delayMs : {0, 5, 20}) {
        SCOPED_TRACE(delayMs);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The child's standard output goes to stdout.txt so the loop below can watch for the
        // summary.
        posix_spawn_file_actions_addopen(&actions, 1, "stdout.txt", O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>("grid.map"),
                        const_cast<char*>("grid.dvk"), nullptr};
        pid_t child = 0;
        ASSERT_EQ(::posix_spawn(&child, program.c_str(), &actions, nullptr, argv, environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        bool parsed = false;
        // Polls about every millisecond, up to 120000 tries, for "Textures:\t1\n", the last
        // summary line printed once the parse is over.
        for (int waited = 0; waited < 120000 && !parsed; ++waited) {
            parsed = readFile("stdout.txt").find("Textures:\t1\n") != std::string::npos;
            if (!parsed)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(parsed);
        // A run that ended by itself would not exercise the kill, so that is a hard failure.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the run ended before it was killed";
        EXPECT_TRUE(readFile("grid.dvk") == oldLevel);
        EXPECT_TRUE(readFile("test.cmf") == oldTwin);
        EXPECT_TRUE(readFile("Debug.txt") == oldDump);
    }
    // The next run replaces all three and leaves nothing else behind.
    EXPECT_EQ(run("grid.map grid.dvk"), 0) << readFile("stdout.txt");
    EXPECT_EQ(readLevelFile("grid.dvk").entities.at(0).polygons.size(), 6u * 3600);
    EXPECT_NE(readFile("test.cmf"), oldTwin);
    EXPECT_NE(readFile("Debug.txt"), oldDump);
    std::vector<std::string> expected = files;
    expected.push_back("stderr.txt");
    std::sort(expected.begin(), expected.end());
    // Neither the killed runs nor the final one may leave any other file in the folder.
    EXPECT_EQ(entries(), expected);
}

namespace {

// Inputs that are not regular files: a FIFO must not block the program.
class SpecialFiles : public CommandLine {
protected:
    // Runs "Trevisk MAP LEVEL" with standard output to "stdout.txt"; its
    // exit code, or -1 when it had not ended after 20 seconds (it is then
    // killed).
    int runWithin(const std::string& map, const std::string& level)
    {
        // Spawned directly rather than through the shell, so the child can be polled and killed on
        // a timeout.
        const std::string program = programPath();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "stdout.txt", O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(map.c_str()),
                        const_cast<char*>(level.c_str()), nullptr};
        pid_t child = 0;
        const int spawned =
            ::posix_spawn(&child, program.c_str(), &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        // -2 when the spawn fails, -3 when the run ends on a signal.
        if (spawned != 0)
            return -2;
        int status = 0;
        // 2000 polls 10 ms apart bound a run at about 20 seconds; a program blocked opening a FIFO
        // ends up here rather than hanging the test.
        for (int waited = 0; waited < 2000; ++waited) {
            if (::waitpid(child, &status, WNOHANG) == child)
                return WIFEXITED(status) ? WEXITSTATUS(status) : -3;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        return -1;
    }
};

} // namespace

TEST_F(SpecialFiles, MapsAndArchivesThatAreNotRegularFilesAreRefusedAtOnce)
{
    ASSERT_EQ(::mkfifo("fifo.map", 0644), 0);
    ASSERT_EQ(::mkfifo("fifo.wad", 0644), 0);
    std::filesystem::create_directory("folder.map");
    writeWad("a.wad", {{"WALL", 64, 64}});
    auto room = [](const std::string& wad) {
        return "{\n\"classname\" \"worldspawn\"\n\"wad\" \"" + wad + "\"\n" +
               boxBrush({0, 0, 0}, {64, 64, 64}) + "}\n";
    };
    writeFile("fifo-wad.map", room("fifo.wad"));
    // The first listed WAD is a regular file; the FIFO is the second.
    writeFile("two-wads.map", room("a.wad;fifo.wad"));
    writeFile("device-wad.map", room("/dev/null"));
    // Any input that is not a regular file or a folder is expected to be reported with EINVAL's
    // text; a folder uses EISDIR's.
    const std::string notRegular = std::strerror(EINVAL);
    struct Case {
        const char* map;
        std::string out;
    } cases[] = {
        {"fifo.map", "Error parsing !\nMap file \"fifo.map\": " + notRegular + "\n"},
        {"folder.map",
         "Error parsing !\nMap file \"folder.map\": " + std::string(std::strerror(EISDIR)) + "\n"},
        {"/dev/null", "Error parsing !\nMap file \"/dev/null\": " + notRegular + "\n"},
        {"fifo-wad.map", "WAD file \"fifo.wad\": " + notRegular + "\n"},
        {"two-wads.map", "WAD file \"fifo.wad\": " + notRegular + "\n"},
        {"device-wad.map", "WAD file \"/dev/null\": " + notRegular + "\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.map);
        // Cleared before each case so their absence afterwards shows this run wrote neither.
        std::filesystem::remove("test.cmf");
        std::filesystem::remove("Debug.txt");
        EXPECT_EQ(runWithin(c.map, "out.dvk"), 1);
        EXPECT_EQ(readFile("stdout.txt"), c.out);
        EXPECT_FALSE(fileExists("out.dvk"));
        EXPECT_FALSE(fileExists("test.cmf"));
        EXPECT_FALSE(fileExists("Debug.txt"));
    }
    // The FIFOs are still there, unread.
    struct stat st;
    // Still FIFOs: neither was replaced by a regular file.
    ASSERT_EQ(::stat("fifo.map", &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    ASSERT_EQ(::stat("fifo.wad", &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// The level path is a FIFO, a device or a folder, or one side file is a FIFO; each is refused with
// exit code 1 and nothing is written.
TEST_F(SpecialFiles, OutputsThatAreNotRegularFilesAreRefusedAtOnce)
{
    ASSERT_EQ(::mkfifo("fifo.dvk", 0644), 0);
    std::filesystem::create_directory("folder.dvk");
    writeWad("a.wad", {{"WALL", 64, 64}});
    writeFile("room.map", "{\n\"classname\" \"worldspawn\"\n\"wad\" \"a.wad\"\n" +
                              boxBrush({0, 0, 0}, {64, 64, 64}) + "}\n");
    const std::string notRegular = std::strerror(EINVAL);
    struct Case {
        std::string level;
        std::string side; // "test.cmf" or "Debug.txt" made a FIFO, when set
        std::string out;
    } cases[] = {
        {"fifo.dvk", "", "Unable to write fifo.dvk: " + notRegular + "\n"},
        {"/dev/null", "", "Unable to write /dev/null: " + notRegular + "\n"},
        {"folder.dvk", "",
         "Unable to write folder.dvk: " + std::string(std::strerror(EISDIR)) + "\n"},
        {"out.dvk", "test.cmf", "Unable to write test.cmf: " + notRegular + "\n"},
        {"out.dvk", "Debug.txt", "Unable to write Debug.txt: " + notRegular + "\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level + " " + c.side);
        // Each case starts without any of the three outputs.
        for (const char* name : {"test.cmf", "Debug.txt", "out.dvk"})
            std::filesystem::remove(name);
        if (!c.side.empty()) {
            ASSERT_EQ(::mkfifo(c.side.c_str(), 0644), 0);
        }
        EXPECT_EQ(runWithin("room.map", c.level), 1);
        EXPECT_EQ(readFile("stdout.txt"), c.out);
        // Nothing was written: the other outputs do not exist, and the FIFOs
        // and the folder are as they were.
        for (const char* name : {"test.cmf", "Debug.txt", "out.dvk"})
            if (c.side != name) {
                EXPECT_FALSE(fileExists(name)) << name;
            }
        // c.side is empty in the first three cases and is skipped then.
        for (const std::string& fifo : {std::string("fifo.dvk"), c.side}) {
            struct stat st;
            if (!fifo.empty()) {
                ASSERT_EQ(::stat(fifo.c_str(), &st), 0);
                EXPECT_TRUE(S_ISFIFO(st.st_mode)) << fifo;
            }
        }
        // The folder given as a level path gets no file inside it.
        EXPECT_TRUE(std::filesystem::is_empty("folder.dvk"));
    }
}
