// Outputs that are the map or one of its WAD archives: the level path, or
// "test.cmf" or "Debug.txt", naming the same file as an input (by another
// spelling, through a link or under the same name) is refused before
// anything is written, with one line naming both.
#include "Convert.h"
#include "MapFixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

using namespace trevisk_test;

namespace {

class SameFile : public ConvertingTest {
protected:
    void SetUp() override
    {
        ConvertingTest::SetUp();
        writeWad("a.wad", {{"WALL", 64, 64}});
        wadBytes = readFile("a.wad");
    }
    static std::string room(const std::string& wad = "a.wad")
    {
        return worldHead(wad) + boxBrush({0, 0, 0}, {64, 64, 64}) + "}\n";
    }
    std::string wadBytes;
};

} // namespace

TEST_F(SameFile, OutputsThatAreTheMapOrAWadAreRefusedBeforeAnythingIsWritten)
{
    std::filesystem::create_directory("sub");
    struct Case {
        std::string wad;   // the map's "wad" value
        std::string level; // the level path given
        std::string link;  // made a symbolic link to linkTarget first, when set
        std::string linkTarget;
        std::string line; // the refusal
    } cases[] = {
        {"a.wad", "test.map", "", "", "Unable to write test.map: it is the map file \"test.map\""},
        {"a.wad", "./test.map", "", "",
         "Unable to write ./test.map: it is the map file \"test.map\""},
        {"a.wad", "sub/../test.map", "", "",
         "Unable to write sub/../test.map: it is the map file \"test.map\""},
        {"a.wad", "link.dvk", "link.dvk", "test.map",
         "Unable to write link.dvk: it is the map file \"test.map\""},
        {"a.wad", "a.wad", "", "", "Unable to write a.wad: it is the WAD file \"a.wad\""},
        {"sub\\..\\a.wad", "./a.wad", "", "",
         "Unable to write ./a.wad: it is the WAD file \"sub\\..\\a.wad\""},
        {"a.wad", "out.dvk", "Debug.txt", "a.wad",
         "Unable to write Debug.txt: it is the WAD file \"a.wad\""},
        {"a.wad", "out.dvk", "test.cmf", "test.map",
         "Unable to write test.cmf: it is the map file \"test.map\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level + " " + c.link);
        for (const char* name : {"link.dvk", "Debug.txt", "test.cmf", "out.dvk"})
            std::filesystem::remove(name);
        if (!c.link.empty())
            std::filesystem::create_symlink(c.linkTarget, c.link);
        std::string map = room(c.wad);
        EXPECT_EQ(convert(map, c.level), 1);
        EXPECT_NE(out.find(c.line + "\n"), std::string::npos) << out;
        EXPECT_EQ(out.find("Unable to write"), out.rfind("Unable to write")) << out;
        // The inputs are untouched and nothing else was written.
        EXPECT_TRUE(readFile("test.map") == map);
        EXPECT_TRUE(readFile("a.wad") == wadBytes);
        EXPECT_FALSE(fileExists("out.dvk"));
        for (const char* side : {"test.cmf", "Debug.txt"})
            if (c.link != side) {
                EXPECT_FALSE(fileExists(side)) << side;
            }
        EXPECT_TRUE(std::filesystem::is_regular_file("test.map"));
        EXPECT_TRUE(std::filesystem::is_regular_file("a.wad"));
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("sub"), {}), 0);
}

TEST_F(SameFile, ARefusalAfterTheSummaryEndsTheOutputSayingNothingWasWritten)
{
    // An archive is known only once the map is read, so its refusal comes
    // after the summary lines; a map is refused before them.
    const std::string summary = "Entities:\t1\nPolygons:\t6\nTextures:\t1\n";
    const std::string failed = "Conversion failed: no file was written.\n";
    struct Case {
        std::string level, out;
    } cases[] = {
        {"a.wad", summary + "Unable to write a.wad: it is the WAD file \"a.wad\"\n" + failed},
        {"test.map", "Unable to write test.map: it is the map file \"test.map\"\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(convert(room(), c.level), 1);
        EXPECT_EQ(out, c.out);
    }
}

TEST_F(SameFile, AMapNamedLikeASideFileIsRefused)
{
    // The map itself stands where "test.cmf" or "Debug.txt" is written.
    for (const char* side : {"test.cmf", "Debug.txt"}) {
        SCOPED_TRACE(side);
        std::string map = room();
        writeFile(side, map);
        testing::internal::CaptureStdout();
        EXPECT_EQ(trevisk::convertMap(side, "out.dvk"), 1);
        out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(out, std::string("Unable to write ") + side + ": it is the map file \"" + side +
                           "\"\n");
        EXPECT_TRUE(readFile(side) == map);
        EXPECT_FALSE(fileExists("out.dvk"));
        std::filesystem::remove(side);
    }
}

TEST_F(SameFile, ACopyMayBeReplacedButAHardLinkIsTheSameFile)
{
    // A copy is another file: the conversion goes ahead.
    std::filesystem::copy_file("a.wad", "copy.wad");
    ASSERT_EQ(convert(room(), "copy.wad"), 0) << out;
    EXPECT_EQ(readLevelFile("copy.wad").entities.size(), 1u);
    EXPECT_TRUE(readFile("a.wad") == wadBytes);
    // A hard link is the same file under another name.
    ASSERT_EQ(::link("a.wad", "hard.dvk"), 0);
    EXPECT_EQ(convert(room(), "hard.dvk"), 1);
    EXPECT_NE(out.find("Unable to write hard.dvk: it is the WAD file \"a.wad\"\n"),
              std::string::npos)
        << out;
    EXPECT_TRUE(readFile("hard.dvk") == wadBytes);
}

TEST_F(SameFile, OutputsThatAreOneAnotherAreRefusedBeforeAnythingIsWritten)
{
    // Two outputs naming one file would leave only the one renamed last.
    std::filesystem::create_directory("sub");
    const std::string oldTwin = "an earlier twin", oldDump = "an earlier dump\r\n";
    struct Case {
        std::string level;
        std::string link; // made a symbolic link to linkTarget first, when set
        std::string linkTarget;
        std::string line; // the refusal
    } cases[] = {
        {"Debug.txt", "", "", "Unable to write Debug.txt: it is the readable dump \"Debug.txt\""},
        {"test.cmf", "", "", "Unable to write test.cmf: it is the binary twin \"test.cmf\""},
        {"./Debug.txt", "", "",
         "Unable to write ./Debug.txt: it is the readable dump \"Debug.txt\""},
        {"sub/../test.cmf", "", "",
         "Unable to write sub/../test.cmf: it is the binary twin \"test.cmf\""},
        {"link.dvk", "link.dvk", "Debug.txt",
         "Unable to write link.dvk: it is the readable dump \"Debug.txt\""},
        {"out.dvk", "test.cmf", "Debug.txt",
         "Unable to write test.cmf: it is the readable dump \"Debug.txt\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level + " " + c.link);
        for (const char* name : {"link.dvk", "Debug.txt", "test.cmf", "out.dvk"})
            std::filesystem::remove(name);
        writeFile("Debug.txt", oldDump);
        if (c.link != "test.cmf")
            writeFile("test.cmf", oldTwin);
        if (!c.link.empty())
            std::filesystem::create_symlink(c.linkTarget, c.link);
        EXPECT_EQ(convert(room(), c.level), 1);
        EXPECT_EQ(out, c.line + "\n");
        EXPECT_EQ(readFile("Debug.txt"), oldDump);
        if (c.link != "test.cmf") {
            EXPECT_EQ(readFile("test.cmf"), oldTwin);
        }
        EXPECT_FALSE(fileExists("out.dvk"));
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("sub"), {}), 0);
}
