// The three output files under failure: every write and close is checked
// and named in one line, and the level file is replaced only by a
// conversion that succeeded.
#include "Convert.h"
#include "MapFixtures.h"
#include "OutputFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace trevisk_test;

namespace {

class OutputFiles : public ConvertingTest {
protected:
    void SetUp() override
    {
        ConvertingTest::SetUp();
        writeWad("a.wad", {{"WALL", 64, 64}});
    }
    std::string room() const
    {
        return worldHead("a.wad") + boxBrush({0, 0, 0}, {64, 64, 64}) + "}\n";
    }
    // Every entry of the scratch folder.
    std::vector<std::string> entries() const
    {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(folder))
            names.push_back(e.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }
    // Converts "test.map" (as convert left it) to "out.dvk" in a child
    // process whose files may grow to `limit` bytes, a write beyond failing
    // as "File too large"; its exit code, and its standard output in
    // `said`.
    int convertUnder(std::uintmax_t limit, std::string& said)
    {
        int pipeEnds[2];
        if (::pipe(pipeEnds) != 0)
            return -1;
        std::fflush(stdout);
        pid_t child = ::fork();
        if (child == 0) {
            ::dup2(pipeEnds[1], 1);
            ::close(pipeEnds[0]);
            ::close(pipeEnds[1]);
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit size = {static_cast<rlim_t>(limit), static_cast<rlim_t>(limit)};
            ::setrlimit(RLIMIT_FSIZE, &size);
            const int result = trevisk::convertMap("test.map", "out.dvk");
            std::cout.flush();
            std::fflush(stdout);
            ::_exit(result);
        }
        ::close(pipeEnds[1]);
        said.clear();
        char bytes[4096];
        for (ssize_t n; (n = ::read(pipeEnds[0], bytes, sizeof bytes)) > 0;)
            said.append(bytes, static_cast<std::size_t>(n));
        ::close(pipeEnds[0]);
        int status = 0;
        if (child < 0 || ::waitpid(child, &status, 0) != child)
            return -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

const std::string kOldLevel = "an earlier level\r\n";

} // namespace

TEST_F(OutputFiles, WriteAndOpenFailuresNameTheFileAndTheReason)
{
    std::filesystem::create_directory("cmf-folder");
    struct Case {
        std::string level;
        std::string sideLink; // "test.cmf" or "Debug.txt" made a link to sideTarget
        std::string sideTarget;
        std::string line;
    } cases[] = {
        // A device is refused as not a regular file; writes that fail on
        // regular files are in WriteFailuresOfRegularFiles.
        {"/dev/full", "", "",
         "Unable to write /dev/full: " + std::string(std::strerror(EINVAL)) + "\n"},
        {"no/such/folder/out.dvk", "", "",
         "Unable to write no/such/folder/out.dvk: " + std::string(std::strerror(ENOENT)) + "\n"},
        {"out.dvk", "test.cmf", "/dev/full",
         "Unable to write test.cmf: " + std::string(std::strerror(EINVAL)) + "\n"},
        {"out.dvk", "Debug.txt", "/dev/full",
         "Unable to write Debug.txt: " + std::string(std::strerror(EINVAL)) + "\n"},
        {"out.dvk", "test.cmf", "cmf-folder",
         "Unable to write test.cmf: " + std::string(std::strerror(EISDIR)) + "\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level + " " + c.sideLink);
        std::filesystem::remove("test.cmf");
        std::filesystem::remove("Debug.txt");
        writeFile("out.dvk", kOldLevel);
        if (!c.sideLink.empty())
            std::filesystem::create_symlink(c.sideTarget, c.sideLink);
        EXPECT_EQ(convert(room(), c.level), 1);
        EXPECT_NE(out.find(c.line), std::string::npos) << out;
        // One line for the failure, after the summary.
        EXPECT_EQ(out.find("Unable to write"), out.rfind("Unable to write")) << out;
        EXPECT_EQ(readFile("out.dvk"), kOldLevel);
    }
}

TEST_F(OutputFiles, WriteFailuresOfRegularFilesNameTheFileAndKeepTheEarlierFiles)
{
    // A room and an entity of many properties, which make the dump larger
    // than the twin; the sizes of the three files as a conversion writes
    // them.
    std::string map = room() + "{\n\"classname\" \"info_null\"\n";
    for (int i = 0; i < 300; ++i)
        map += "\"k" + std::to_string(i) + "\" \"v\"\n";
    ASSERT_EQ(convert(map + "}\n"), 0) << out;
    const std::string summary = out;
    const auto twin = std::filesystem::file_size("test.cmf");
    const auto dump = std::filesystem::file_size("Debug.txt");
    const auto level = std::filesystem::file_size("out.dvk");
    // The files are written out in this order: a limit on the size of a
    // file fails the first that outgrows it.
    ASSERT_LT(twin, dump);
    ASSERT_LT(dump, level);
    const std::string tooLarge = std::strerror(EFBIG);
    const std::string oldTwin = "an earlier twin", oldDump = "an earlier dump\r\n";
    struct Case {
        std::uintmax_t limit;
        std::string line;
    } cases[] = {
        {twin - 1, "Unable to write test.cmf: " + tooLarge + "\n"},
        {dump - 1, "Unable to write Debug.txt: " + tooLarge + "\n"},
        {level - 1, "Unable to write out.dvk: " + tooLarge + "\n"},
    };
    for (bool unnamed : {true, false})
        for (const Case& c : cases) {
            SCOPED_TRACE(c.line + (unnamed ? " (unnamed)" : " (named)"));
            writeFile("out.dvk", kOldLevel);
            writeFile("test.cmf", oldTwin);
            writeFile("Debug.txt", oldDump);
            trevisk::OutputFile::allowUnnamed(unnamed);
            std::string said;
            EXPECT_EQ(convertUnder(c.limit, said), 1);
            trevisk::OutputFile::allowUnnamed(true);
            EXPECT_EQ(said, summary + c.line);
            EXPECT_EQ(readFile("out.dvk"), kOldLevel);
            EXPECT_EQ(readFile("test.cmf"), oldTwin);
            EXPECT_EQ(readFile("Debug.txt"), oldDump);
            // No replacement is left behind.
            EXPECT_EQ(entries(), (std::vector<std::string>{"Debug.txt", "a.wad", "out.dvk",
                                                           "test.cmf", "test.map"}));
        }
}

TEST_F(OutputFiles, FailedConversionLeavesTheEarlierLevelUntouched)
{
    // Fails after the level was opened: the first entity has no "wad".
    writeFile("out.dvk", kOldLevel);
    ::chmod("out.dvk", 0640);
    EXPECT_EQ(convert("{\n\"classname\" \"worldspawn\"\n}\n"), 1);
    EXPECT_EQ(readFile("out.dvk"), kOldLevel);
    EXPECT_EQ(entries(),
              (std::vector<std::string>{"Debug.txt", "a.wad", "out.dvk", "test.cmf", "test.map"}));

    // A conversion that succeeds replaces it, keeping its permissions, and
    // leaves no other file behind.
    ASSERT_EQ(convert(room()), 0) << out;
    EXPECT_EQ(readLevelFile("out.dvk").entities.at(0).polygons.size(), 6u);
    EXPECT_EQ(std::filesystem::status("out.dvk").permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                  std::filesystem::perms::group_read);
    EXPECT_EQ(entries(),
              (std::vector<std::string>{"Debug.txt", "a.wad", "out.dvk", "test.cmf", "test.map"}));

    // A level reached through a link: the file it names is replaced, the
    // link stays.
    std::filesystem::create_directory("levels");
    writeFile("levels/real.dvk", kOldLevel);
    std::filesystem::create_symlink("levels/real.dvk", "linked.dvk");
    ASSERT_EQ(convert(room(), "linked.dvk"), 0) << out;
    EXPECT_TRUE(std::filesystem::is_symlink("linked.dvk"));
    EXPECT_EQ(readFile("levels/real.dvk"), readFile("out.dvk"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("levels"), {}), 1);
}

TEST_F(OutputFiles, AFailedRunKeepsTheEarlierSideFiles)
{
    const std::string oldTwin = "an earlier twin", oldDump = "an earlier dump\r\n";
    struct Case {
        std::string map, level;
        bool dumpToFullDisk; // "Debug.txt" a link to /dev/full
    } cases[] = {
        {room(), "/dev/full", false},
        {room(), "out.dvk", true},
        {room(), "no/such/folder/out.dvk", false},
        {worldHead("a.wad") + boxBrush({0, 0, 0}, {64, 64, 64}, {"MISSING"}) + "}\n", "out.dvk",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level + (c.dumpToFullDisk ? " (Debug.txt on a full disk)" : ""));
        std::filesystem::remove("Debug.txt");
        writeFile("out.dvk", kOldLevel);
        writeFile("test.cmf", oldTwin);
        if (c.dumpToFullDisk)
            std::filesystem::create_symlink("/dev/full", "Debug.txt");
        else
            writeFile("Debug.txt", oldDump);
        EXPECT_EQ(convert(c.map, c.level), 1);
        EXPECT_EQ(readFile("test.cmf"), oldTwin);
        if (!c.dumpToFullDisk) {
            EXPECT_EQ(readFile("Debug.txt"), oldDump);
        }
        EXPECT_EQ(readFile("out.dvk"), kOldLevel);
    }
    std::filesystem::remove("Debug.txt");
    EXPECT_EQ(entries(), (std::vector<std::string>{"a.wad", "out.dvk", "test.cmf", "test.map"}));
}

TEST_F(OutputFiles, TemporariesLeftByAKilledRunAreRemovedByTheNext)
{
    // The number of a process that has ended.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        ::_exit(0);
    ASSERT_EQ(::waitpid(child, nullptr, 0), child);
    const std::string dead = std::to_string(child);
    // Left by an ended run: removed. Of a running process (1) or not of
    // this naming: kept.
    for (const std::string& name :
         {"out.dvk.tmp" + dead + "-0", "test.cmf.tmp" + dead + "-3", "Debug.txt.tmp" + dead + "-0",
          std::string("out.dvk.tmp1-0"), std::string("out.dvk.tmp" + dead),
          std::string("x.tmp" + dead + "-0")})
        writeFile(name, "partial");
    ASSERT_EQ(convert(room()), 0) << out;
    std::vector<std::string> kept = {
        "Debug.txt",      "a.wad",    "out.dvk",  "out.dvk.tmp" + dead,
        "out.dvk.tmp1-0", "test.cmf", "test.map", "x.tmp" + dead + "-0"};
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(entries(), kept);
}

TEST_F(OutputFiles, NamedReplacementsWhereUnnamedFilesCannotBeMade)
{
    trevisk::OutputFile::allowUnnamed(false);
    writeFile("test.cmf", "an earlier twin");
    writeFile("out.dvk", kOldLevel);
    EXPECT_EQ(convert(room(), "/dev/full"), 1);
    EXPECT_EQ(readFile("test.cmf"), "an earlier twin");
    EXPECT_EQ(entries(), (std::vector<std::string>{"a.wad", "out.dvk", "test.cmf", "test.map"}));
    EXPECT_EQ(convert(room()), 0) << out;
    trevisk::OutputFile::allowUnnamed(true);
    EXPECT_EQ(readLevelFile("out.dvk").entities.at(0).polygons.size(), 6u);
    EXPECT_NE(readFile("test.cmf"), "an earlier twin");
    EXPECT_EQ(entries(),
              (std::vector<std::string>{"Debug.txt", "a.wad", "out.dvk", "test.cmf", "test.map"}));
}

TEST_F(OutputFiles, ManyBuffersOfWritesReachTheFileWholeAndInOrder)
{
    // Megabytes in pieces of every size, through each way of writing, to a
    // replacement (handed to the disk every few megabytes) and to a plain
    // file.
    std::string expected;
    auto fill = [&](trevisk::OutputFile& file) {
        expected.clear();
        for (int i = 0; expected.size() < (9u << 20); ++i) {
            std::string piece(static_cast<std::size_t>((i * 7919) % 70001), char('a' + i % 26));
            piece += std::to_string(i);
            switch (i % 3) {
            case 0:
                file.write(piece.data(), piece.size());
                break;
            case 1:
                for (char c : piece)
                    file.put(c);
                break;
            default:
                for (std::size_t at = 0; at < piece.size(); at += 300) {
                    const std::size_t n = std::min<std::size_t>(300, piece.size() - at);
                    std::memcpy(file.room(n), piece.data() + at, n);
                    file.taken(n);
                }
            }
            expected += piece;
        }
    };
    writeFile("replaced.bin", "old");
    trevisk::OutputFile replaced, plain;
    ASSERT_TRUE(replaced.openReplacing("replaced.bin"));
    fill(replaced);
    EXPECT_EQ(readFile("replaced.bin"), "old");
    ASSERT_TRUE(replaced.close()) << replaced.failure();
    EXPECT_EQ(readFile("replaced.bin"), expected);
    ASSERT_TRUE(plain.open("plain.bin"));
    fill(plain);
    ASSERT_TRUE(plain.close()) << plain.failure();
    EXPECT_EQ(readFile("plain.bin"), expected);
}
