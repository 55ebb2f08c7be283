// The committed editor maps are in the exact text form the converter reads
// (no indentation, single blanks, no empty lines, the class name first, the
// "wad" list in the first entity before its brushes, every face line ended
// by a blank), and they and the AI path files are what their generator
// writes today.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>

#include "support/RunFolder.h"

namespace {

// The six maps both tests check; the generator test compares each one's .map file by this name.
const char* const kMaps[] = {"optionmenu", "level1", "Credits", "level2", "level3", "portal"};

// Reads the file byte for byte; binary mode keeps any '\r' so the check below can find it, and a
// file that does not open gives "".
std::string readText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string sourcePath(const std::string& relative)
{
    return testsupport::sourceFolder() + "/" + relative;
}

} // namespace

TEST(MapSources, EveryMapIsInTheConvertersExactForm)
{
    // A face line: three point triples, each followed by a blank, a texture name of 1 to 16 word
    // characters, two bracketed four-integer axes, an integer rotation, two scales and a closing
    // blank, e.g. "( 0 0 0 ) ( 0 64 0 ) ( 64 0 0 ) floor [ 1 0 0 0 ] [ 0 -1 0 0 ] 0 1 1 ".
    const std::regex face(
        R"(^(\( -?\d+ -?\d+ -?\d+ \) ){3}\w{1,16} \[ -?\d+ -?\d+ -?\d+ -?\d+ \] \[ -?\d+ -?\d+ -?\d+ -?\d+ \] -?\d+ [0-9.]+ [0-9.]+ $)");
    // A quoted key of letters and underscores, then a value of 1 to 48 characters with no quote
    // inside that does not start with a slash, so "" fails.
    const std::regex property(R"(^"[A-Za-z_]+" "[^"/][^"]{0,47}"$)");
    for (const char* name : kMaps) {
        SCOPED_TRACE(name);
        const std::string text = readText(sourcePath(std::string("content/maps/") + name + ".map"));
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(text.back(), '\n');
        EXPECT_EQ(text.find('\r'), std::string::npos);
        std::istringstream lines(text);
        std::string line, previous;
        int depth = 0, entity = 0, faces = 0;
        bool wadSeen = false, brushSeen = false;
        while (std::getline(lines, line)) {
            ASSERT_FALSE(line.empty()) << "empty line after " << previous;
            ASSERT_NE(line[0], ' ');
            ASSERT_NE(line[0], '\t');
            // Depth sorts the lines: the brace that reaches depth 1 opens an entity, one that
            // reaches depth 2 opens a brush.
            if (line == "{") {
                ++depth;
                if (depth == 1)
                    ++entity;
                else
                    brushSeen = true;
            } else if (line == "}") {
                --depth;
            } else if (line[0] == '"') {
                ASSERT_EQ(depth, 1) << line;
                ASSERT_TRUE(std::regex_match(line, property)) << line;
                // A property right after its entity's opening brace is that entity's first line,
                // so it must be the class name.
                if (previous == "{") {
                    EXPECT_EQ(line.rfind("\"classname\" ", 0), 0u)
                        << "class name not first: " << line;
                }
                // brushSeen stays set once any brush has opened, so a "wad" in the first entity
                // counts only before every brush.
                if (entity == 1 && line.rfind("\"wad\" ", 0) == 0) {
                    EXPECT_FALSE(brushSeen) << "\"wad\" after the first brush";
                    wadSeen = true;
                }
            } else {
                ASSERT_EQ(depth, 2) << line;
                ASSERT_TRUE(std::regex_match(line, face)) << line;
                ++faces;
            }
            previous = line;
        }
        EXPECT_EQ(depth, 0);
        EXPECT_TRUE(wadSeen);
        EXPECT_GT(faces, 600);
        EXPECT_EQ(text.rfind("{\n\"classname\" \"worldspawn\"\n", 0), 0u)
            << "worldspawn must come first";
    }
}

TEST(MapSources, CommittedMapsAndAiFilesMatchTheirGenerator)
{
    // Relative to the test's working folder; cleared first so files left by an earlier run cannot
    // match.
    const std::filesystem::path out = std::filesystem::absolute("generated_maps");
    std::filesystem::remove_all(out);
    std::filesystem::create_directories(out / "maps");
    std::filesystem::create_directories(out / "ai");
    const std::string command = std::string("'") + KELVARON_MAKE_MAPS + "' '" +
                                (out / "maps").string() + "' '" + (out / "ai").string() + "'";
    const int status = std::system(command.c_str());
    // std::system returns a wait status; a crash or a nonzero exit both fail here.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
    for (const char* name : kMaps) {
        const std::string file = std::string(name) + ".map";
        EXPECT_EQ(readText((out / "maps" / file).string()),
                  readText(sourcePath("content/maps/" + file)))
            << file << " differs from its layout: rebuild the demo_maps target and commit";
    }
    // Only these three AI files are compared, under names of their own.
    for (const char* ai : {"Level1.ai", "Level2.ai", "Level4.ai"})
        EXPECT_EQ(readText((out / "ai" / ai).string()),
                  readText(sourcePath(std::string("content/ai/") + ai)))
            << ai;
}
