// Faults found in real maps: texture numbers that are not finite or too
// large, class names the level file cannot carry, absurd WAD lump sizes,
// and the messages that say which brush or archive is at fault.
#include "Convert.h"
#include "MapFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>

using namespace trevisk_test;

namespace {

class MapFaults : public ConvertingTest {
protected:
    void SetUp() override
    {
        ConvertingTest::SetUp();
        writeWad("a.wad", {{"WALL", 64, 64}, {"WIDE", 0x80000000u, 64}, {"TALL", 64, 0xFFFFFFFFu}});
    }
    static std::string cube() { return boxBrush({0, 0, 0}, {64, 64, 64}); }
    // A cube whose +z face (pointing out, as the others) has the given
    // texture axes and scales.
    static std::string cubeWithTop(const std::string& u, const std::string& v,
                                   const std::string& scales)
    {
        std::string faces = boxFaces({0, 0, 0}, {64, 64, 64});
        std::size_t last = faces.rfind('\n', faces.size() - 2) + 1;
        return "{\n" + faces.substr(0, last) +
               faceLine({64, 0, 64}, {0, 0, 64}, {0, 64, 64}, "WALL", u, v, scales) + "}\n";
    }
};

} // namespace

TEST_F(MapFaults, TextureNumbersThatAreNotFiniteOrTooLargeFailTheFace)
{
    const std::string axis = "Invalid texture axis!\n", scale = "Invalid texture scale!\n",
                      range = "Texture coordinates beyond the range of the level file's numbers!\n";
    struct Case {
        std::string u, v, scales, message;
    } cases[] = {
        {"[ nan 0 0 0 ]", "[ 0 -1 0 0 ]", "1 1", axis},
        {"[ 1 0 0 0 ]", "[ 0 inf 0 0 ]", "1 1", axis},
        {"[ 1 0 0 1e309 ]", "[ 0 -1 0 0 ]", "1 1", axis},
        {"[ 1 0 0 0 ]", "[ 0 -1 0 -nan ]", "1 1", axis},
        {"[ 1 0 0 0 ]", "[ 0 -1 0 0 ]", "inf 1", scale},
        {"[ 1 0 0 0 ]", "[ 0 -1 0 0 ]", "1 nan", scale},
        {"[ 1 0 0 -1e308 ]", "[ 0 -1 0 0 ]", "1 1", range},
        {"[ 1 0 0 0 ]", "[ 0 -1 0 0 ]", "1e-320 1", range},
        {"[ 1e200 0 0 0 ]", "[ 0 -1 0 0 ]", "1 1", range},
        {"[ 1 0 0 0 ]", "[ 0 -1e39 0 0 ]", "1 1", range},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.u + " " + c.v + " " + c.scales);
        EXPECT_EQ(convert(worldHead("a.wad") + cubeWithTop(c.u, c.v, c.scales) + "}\n"), 1);
        EXPECT_NE(out.find(c.message), std::string::npos) << out;
        EXPECT_FALSE(fileExists("out.dvk"));
    }
    // Large but representable coordinates still convert.
    EXPECT_EQ(
        convert(worldHead("a.wad") + cubeWithTop("[ 1e30 0 0 0 ]", "[ 0 -1 0 0 ]", "1 1") + "}\n"),
        0)
        << out;
}

TEST_F(MapFaults, ClassNamesTheLevelFileCannotCarry)
{
    // The first entity holds the level geometry: without it the level is
    // lost, so the conversion fails.
    for (const std::string name : {"", "/worldspawn", "world\nspawn"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(
            convert("{\n\"classname\" \"" + name + "\"\n\"wad\" \"a.wad\"\n" + cube() + "}\n"), 1);
        EXPECT_NE(out.find("Error: the first entity, which holds the level geometry, has a class "
                           "name the level "
                           "file cannot carry: \""),
                  std::string::npos)
            << out;
        EXPECT_FALSE(fileExists("out.dvk"));
    }
    // Later entities and properties are left out with one warning each, and
    // the summary counts what the level file holds.
    std::string map =
        worldHead("a.wad") + cube() + "{\n" +
        faceLine({0, 0, 200}, {64, 0, 200}, {0, 64, 200}, "WALL") + "}\n}\n" +
        "{\n\"classname\" \"/Light\"\n\"origin\" \"1 2 3\"\n" +
        boxBrush({100, 0, 0}, {164, 64, 64}) + "}\n" +
        "{\n\"classname\" \"Camera\"\n\"camera_caption\" \"\"\n\"camera_number\" \"3\"\n}\n" +
        "{\n}\n";
    ASSERT_EQ(convert(map), 0) << out;
    EXPECT_EQ(
        out,
        "Polygon has less than 3 vertices!\n"
        "In entity 1, brush 2, which starts on line 13 of the map.\n"
        "Warning: entity 2 left out: the level file cannot carry its class name \"/Light\"\n"
        "Warning: property \"camera_caption\" = \"\" of entity 3 (Camera) left out: the level file "
        "cannot carry it\n"
        "Warning: entity 4 left out: the level file cannot carry its class name (none)\n"
        "Entities:\t2\nPolygons:\t6\nTextures:\t1\n");
    LevelFile level = readLevelFile("out.dvk");
    ASSERT_EQ(level.entities.size(), 2u);
    EXPECT_EQ(level.entities[0].polygons.size(), 6u);
    EXPECT_EQ(level.entities[1].className, "Camera");
}

TEST_F(MapFaults, PolygonsWithoutCornersNameTheirBrushOnce)
{
    const std::string tooFew = "Polygon has less than 3 vertices!\n";
    // Face planes above the cube, facing up as its top does: they bound
    // nothing and find no corners.
    auto above = [](double z) { return faceLine({64, 0, z}, {0, 0, z}, {0, 64, z}, "WALL"); };
    const std::string faces = boxFaces({0, 0, 0}, {64, 64, 64});
    const std::string oneAbove = "{\n" + faces + above(200) + "}\n";
    const std::string twoAbove = "{\n" + faces + above(200) + above(300) + "}\n";
    const std::string lone = "{\n" + above(200) + "}\n";
    struct Case {
        std::string map, out;
    } cases[] = {
        // Lines 1-4 the head, then the brushes.
        {worldHead("a.wad") + oneAbove + "}\n",
         tooFew + "In entity 1, brush 1, which starts on line 5 of the map.\n"},
        {worldHead("a.wad") + cube() + twoAbove + "}\n",
         tooFew + tooFew + "In entity 1, brush 2, which starts on line 13 of the map.\n"},
        {worldHead("a.wad") + lone + cube() + oneAbove + "}\n",
         tooFew + "In entity 1, brush 1, which starts on line 5 of the map.\n" + tooFew +
             "In entity 1, brush 3, which starts on line 16 of the map.\n"},
        {worldHead("a.wad") + cube() + "}\n{\n\"classname\" \"func_wall\"\n" + lone + "}\n",
         tooFew + "In entity 2, brush 1, which starts on line 16 of the map.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.map);
        ASSERT_EQ(convert(c.map), 0) << out;
        EXPECT_EQ(out.substr(0, out.find("Entities:")), c.out);
    }
}

// Many editors end face lines without the blank the format requires: the
// brush then fails on the next face, and a line says which face line
// lacks it.
TEST_F(MapFaults, FaceLinesWithoutTheirEndingBlankAreNamed)
{
    auto without = [](std::string text, std::size_t skip = 0) {
        // Drops the blank before every line feed after the first `skip`.
        for (std::size_t at = text.find(" \n"); at != std::string::npos;
             at = text.find(" \n", at)) {
            if (skip > 0)
                --skip, at += 2;
            else
                text.erase(at, 1);
        }
        return text;
    };
    auto crlf = [](std::string text) {
        for (std::size_t at = text.find('\n'); at != std::string::npos;
             at = text.find('\n', at + 2))
            text.insert(at, "\r");
        return text;
    };
    auto hint = [](int line) {
        return "Face lines must end with a blank before the line break; line " +
               std::to_string(line) + " does not (see README).\n";
    };
    const std::string chain = "Error parsing brush!\nError parsing !\n";
    const std::string faces = boxFaces({0, 0, 0}, {64, 64, 64});
    // Lines 1-4 the head, 5 the brush's "{", 6-11 its faces.
    auto found = [&](int line) {
        std::size_t at = 0;
        for (int l = 6; l < line; ++l)
            at = faces.find('\n', at) + 1;
        return std::string(1, faces[at + 2]);
    };
    const std::string expected6 =
        "Expected:\t( or }\nFound:\t" + found(7) + "\nOn line 7 of the map.\n" + hint(6) + chain;
    struct Case {
        std::string map, out;
    } cases[] = {
        {worldHead("a.wad") + "{\n" + without(faces) + "}\n}\n", expected6},
        {crlf(worldHead("a.wad") + "{\n" + without(faces) + "}\n}\n"), expected6},
        // The head's lines end without blanks too: only face lines count.
        {worldHead("a.wad") + "{\n" + without(faces, 1) + "}\n}\n",
         "Expected:\t( or }\nFound:\t" + found(8) + "\nOn line 8 of the map.\n" + hint(7) + chain},
        {crlf(worldHead("a.wad") + "{\n" + without(faces, 3) + "}\n}\n"),
         "Expected:\t( or }\nFound:\t" + found(10) + "\nOn line 10 of the map.\n" + hint(9) +
             chain},
        // A face line with its blank, then a line that is no face: no hint.
        {worldHead("a.wad") + "{\n" + faces.substr(0, faces.find('\n') + 1) + "x\n}\n}\n",
         "Expected:\t( or }\nFound:\tx\nOn line 7 of the map.\n" + chain},
        {crlf(worldHead("a.wad") + "{\n" + faces.substr(0, faces.find('\n') + 1) + "x\n}\n}\n"),
         "Expected:\t( or }\nFound:\tx\nOn line 7 of the map.\n" + chain},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.map);
        EXPECT_EQ(convert(c.map), 1);
        EXPECT_EQ(out, c.out);
        EXPECT_FALSE(fileExists("out.dvk"));
    }
    // Face lines with their blank, in either line end, still convert.
    for (const std::string& map :
         {worldHead("a.wad") + cube() + "}\n", crlf(worldHead("a.wad") + cube() + "}\n")}) {
        EXPECT_EQ(convert(map), 0) << out;
    }
}

TEST_F(MapFaults, TextureSizesOf2To31OrMoreAreMalformedLumps)
{
    for (const char* name : {"WIDE", "TALL"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(convert(worldHead("a.wad") + boxBrush({0, 0, 0}, {64, 64, 64}, {name}) + "}\n"),
                  1);
        EXPECT_NE(out.find("WAD file \"a.wad\": Invalid lump entry; texture size is malformed.\n"),
                  std::string::npos)
            << out;
        EXPECT_FALSE(fileExists("out.dvk"));
    }
}

TEST_F(MapFaults, DegenerateBrushesAreNamedWithTheLineWhereTheyStart)
{
    // A brush of no thickness: its -x and +x faces lie in one plane.
    std::string flat = cube();
    std::size_t second = flat.find('\n', 2) + 1;
    flat.replace(
        second, flat.find('\n', second) + 1 - second,
        faceLine({0, 64, 0}, {0, 0, 0}, {0, 0, 64}, "WALL", "[ 0 1 0 0 ]", "[ 0 0 -1 0 ]"));
    std::string collinear = "{\n" + faceLine({0, 0, 0}, {32, 32, 32}, {64, 64, 64}, "WALL") + "}\n";
    std::string apart = boxBrush({200, 0, 0}, {264, 64, 64});
    struct Case {
        std::string map, lines;
    } cases[] = {
        // Lines 1-4 the head, 5-12 the first brush, 13 the second's "{".
        {worldHead("a.wad") + cube() + flat + "}\n",
         "Error: Degenerate polygon!\nIn entity 1, brush 2, which starts on line 13 of the map.\n"},
        {worldHead("a.wad") + "}\n{\n\"classname\" \"func_wall\"\n" + apart + apart + collinear +
             "}\n",
         "Degenerate face plane!\nIn entity 2, brush 3, which starts on line 24 of the map.\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(convert(c.map), 1);
        EXPECT_NE(out.find(c.lines), std::string::npos) << out;
    }
}

TEST_F(MapFaults, OpenBrushesWhoseFacesMeetAtOnePointAreDegenerate)
{
    // A pyramid and a funnel without a base: every side's corners are its
    // apex, found once for each triple of sides, the copies apart by
    // rounding alone. Lines 1-4 the head, 5-12 the cube, 13 the cone's "{".
    const std::string location = "In entity 1, brush 2, which starts on line 13 of the map.\n";
    for (int sides : {4, 5, 64}) {
        SCOPED_TRACE(sides);
        EXPECT_EQ(convert(worldHead("a.wad") + cube() + coneBrush(sides, false) + "}\n"), 1);
        EXPECT_NE(out.find("Error: Degenerate polygon!\n" + location), std::string::npos)
            << out.substr(0, 2000);
        EXPECT_EQ(out.find("Error parsing !"), out.rfind("Error parsing !")) << out.substr(0, 2000);
        EXPECT_FALSE(fileExists("out.dvk"));
        // With their base they are solids, and convert.
        ASSERT_EQ(convert(worldHead("a.wad") + cube() + coneBrush(sides, true) + "}\n"), 0)
            << out.substr(0, 2000);
        const LevelFile level = readLevelFile("out.dvk");
        ASSERT_EQ(level.entities.size(), 1u);
        for (const LevelPolygon& p : level.entities[0].polygons) {
            EXPECT_GE(p.vertices.size(), 3u);
            EXPECT_NEAR(std::hypot(p.plane[0], p.plane[1], p.plane[2]), 1.0, 1e-5);
        }
        std::filesystem::remove("out.dvk");
    }
}

TEST_F(MapFaults, ArchivesThatCannotBeReadAreNamedWithTheReason)
{
    std::filesystem::create_directory("folder.wad");
    writeFile("short.wad", "WAD3");
    struct Case {
        std::string wad, line;
    } cases[] = {
        {"missing.wad", "WAD file \"missing.wad\": " + std::string(std::strerror(ENOENT))},
        {"a.wad;", "WAD file \"\": " + std::string(std::strerror(ENOENT))},
        {"a.wad;folder.wad", "WAD file \"folder.wad\": " + std::string(std::strerror(EISDIR))},
        {"short.wad", "WAD file \"short.wad\": WAD3 file is malformed."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wad);
        EXPECT_EQ(convert(worldHead(c.wad) + cube() + "}\n"), 1);
        EXPECT_EQ(out, c.line + "\n");
    }
}

TEST_F(MapFaults, CornersAndPlanesBeyondTheLevelFilesNumbersStopAtTheirBrush)
{
    const std::string corners = "Corners beyond the range of the level file's numbers!\n";
    // A wedge whose corners a float holds but whose slanted face lies
    // farther from the origin than a float reaches: the box's -x, -y, +y
    // and -z faces and a face through (lo, hi, hi), (hi, hi, lo), (hi, lo, lo).
    const double lo = 2e38, hi = 3e38;
    std::string faces = boxFaces({lo, lo, lo}, {hi, hi, hi});
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < faces.size();) {
        std::size_t lf = faces.find('\n', at) + 1;
        lines.push_back(faces.substr(at, lf - at));
        at = lf;
    }
    std::string wedge = "{\n" + lines[0] + lines[2] + lines[3] + lines[4] +
                        faceLine({lo, hi, hi}, {hi, hi, lo}, {hi, lo, lo}, "WALL") + "}\n";
    struct Case {
        std::string map, lines;
    } cases[] = {
        {worldHead("a.wad") + boxBrush({0, 0, 0}, {1e39, 1e39, 1e39}) + "}\n",
         corners + "In entity 1, brush 1, which starts on line 5 of the map.\n"},
        {worldHead("a.wad") + cube() + boxBrush({-1e39, 0, 0}, {0, 64, 64}) + "}\n",
         corners + "In entity 1, brush 2, which starts on line 13 of the map.\n"},
        // Beyond a double's range too: the corners read as infinities.
        {worldHead("a.wad") + "}\n{\n\"classname\" \"func_wall\"\n" +
             boxBrush({0, 0, 0}, {64, 64, std::numeric_limits<double>::infinity()}) + "}\n",
         "In entity 2, brush 1, which starts on line 8 of the map.\n"},
        {worldHead("a.wad") + wedge + "}\n",
         "Plane beyond the range of the level file's numbers!\nIn entity 1, brush 1, which starts "
         "on line 5 of the map.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.map.substr(0, 300));
        EXPECT_EQ(convert(c.map), 1);
        EXPECT_NE(out.find(c.lines), std::string::npos) << out;
        EXPECT_EQ(out.find("Entities:"), std::string::npos) << out;
        EXPECT_FALSE(fileExists("out.dvk"));
    }
    // The largest corners a float holds still convert.
    ASSERT_EQ(convert(worldHead("a.wad") + boxBrush({0, 0, 0}, {3e38, 3e38, 3e38}) + "}\n"), 0)
        << out;
    EXPECT_NE(readFile("out.dvk").find("3e+38 "), std::string::npos);
}

TEST_F(MapFaults, EveryParseErrorSaysWhere)
{
    const std::string brush1 = "In entity 1, brush 1, which starts on line 5 of the map.\n";
    const std::string faceChain = "Error parsing face!\nError parsing brush!\nError parsing !\n";
    const std::string head = "{\n\"classname\" \"worldspawn\"\n\"wad\" \"a.wad\"\n";
    std::string noBlank = cube();
    for (std::size_t at = noBlank.find(" \n"); at != std::string::npos; at = noBlank.find(" \n"))
        noBlank.erase(at, 1);
    std::string twoBlanks = cube();
    twoBlanks.replace(twoBlanks.find("( ") + 1, 1, "  ");
    writeFile("empty.wad", "");
    std::filesystem::create_directory("maps");
    struct Case {
        std::string map, out;
    } cases[] = {
        {worldHead("a.wad") + boxBrush({0, 0, 0}, {64, 64, 64}, {"MISSING"}) + "}\n",
         "Unable to find texture MISSING!\n" + brush1 + faceChain},
        {worldHead("a.wad") + cubeWithTop("[ nan 0 0 0 ]", "[ 0 -1 0 0 ]", "1 1") + "}\n",
         "Invalid texture axis!\n" + brush1 + faceChain},
        {worldHead("a.wad") + cubeWithTop("[ 1 0 0 0 ]", "[ 0 -1 0 0 ]", "inf 1") + "}\n",
         "Invalid texture scale!\n" + brush1 + faceChain},
        {worldHead("a.wad") + cubeWithTop("[ 1 0 0 -1e308 ]", "[ 0 -1 0 0 ]", "1 1") + "}\n",
         "Texture coordinates beyond the range of the level file's numbers!\n" + brush1 +
             "Error parsing brush!\nError parsing !\n"},
        {worldHead("a.wad") + cube() + "}\n{\n\"classname\" \"func_wall\"\n" + cube() +
             boxBrush({0, 0, 0}, {64, 64, 64}, {"MISSING"}) + "}\n",
         "Unable to find texture MISSING!\nIn entity 2, brush 2, which starts on line 24 of the "
         "map.\n" +
             faceChain},
        // The parser's "Expected" errors give the line of what was found.
        {worldHead("a.wad") + noBlank + "}\n",
         "Expected:\t( or }\nFound:\t6\nOn line 7 of the map.\nFace lines must end with a blank "
         "before the line break; line 6 does not (see README).\nError parsing brush!\nError "
         "parsing "
         "!\n"},
        {worldHead("a.wad") + "{\nx\n}\n}\n",
         "Expected:\t( or }\nFound:\tx\nOn line 6 of the map.\nError parsing brush!\nError parsing "
         "!\n"},
        {worldHead("a.wad") + "x\n}\n",
         "Expected:\t\", {, or }\nFound:\tx\nOn line 5 of the map.\nError parsing !\n"},
        {"{\n\"classname\" \"worldspawn\"\n}\n\n{\n}\n",
         "Expected:\t{\nFound:\t\nOn line 4 of the map.\nError parsing !\n"},
        {worldHead("a.wad") + twoBlanks + "}\n",
         "Error reading plane definition!\nOn line 6 of the map.\n" + faceChain},
        // A map that ends early says after which line.
        {"{\n\"classname\" \"worldspawn\"\n",
         std::string("Expected:\t\", {, or }\nFound:\t") + '\0' +
             "\nThe map ends early, after line 2.\nError parsing !\n"},
        {"{\n\"classname\" \"worldspawn\"\n}",
         "Error reading entity!\nThe map ends early, after line 3.\nError parsing !\n"},
        {head + "{\n( 0 0 0 ) ( 0 64 0 ) ( 64 0 0 ) WALL [ 1 0 0 0 ] [ 0 -1 0 0 ] 0 1 ",
         "Error reading V scale!\nThe map ends early, after line 5.\n" + faceChain},
        {"{\n\"classname", "Error reading property name!\nThe map ends early, after line 2.\nError "
                           "parsing property!\nError parsing !\n"},
        // An archive of no bytes.
        {worldHead("empty.wad") + cube() + "}\n", "WAD file \"empty.wad\": WAD3 file is empty.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.map.substr(0, 300));
        EXPECT_EQ(convert(c.map), 1);
        EXPECT_EQ(out, c.out);
    }
    // A map that cannot be read: its path and the reason, after the message.
    struct Unreadable {
        const char* path;
        int error;
    } unreadable[] = {{"no-such.map", ENOENT}, {"maps", EISDIR}, {"", ENOENT}};
    for (const Unreadable& u : unreadable) {
        SCOPED_TRACE(u.path);
        testing::internal::CaptureStdout();
        EXPECT_EQ(trevisk::convertMap(u.path, "out.dvk"), 1);
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  "Error parsing !\nMap file \"" + std::string(u.path) +
                      "\": " + std::strerror(u.error) + "\n");
    }
}

TEST_F(MapFaults, QuotedTextsLongerThan512CharactersAreSaidToBeCut)
{
    // A text is kept to its first 512 characters; the rest then reads as
    // what follows it, and the failure that comes of it is followed by a
    // line saying that the text was cut.
    std::string longWad;
    while (longWad.size() < 600)
        longWad += "folder/";
    longWad += "a.wad";
    auto cut = [](int line) {
        return "The quoted text that starts on line " + std::to_string(line) +
               " of the map is longer than 512 characters and was cut there.\n";
    };
    struct Case {
        std::string name;
        std::string line3; // the map's third line, after "{" and the class name
        int result;
        std::string out; // all that is written (empty: not checked whole)
        std::string tail;
    } cases[] = {
        {"WAD path", "\"wad\" \"" + longWad + "\"", 1,
         "WAD file \"" + longWad.substr(0, 512) + "\": " + std::strerror(ENOENT) + "\n" + cut(3),
         ""},
        {"value", "\"wad\" \"a.wad\"\n\"message\" \"" + std::string(513, 'm') + "\"", 1, "",
         "Error parsing !\n" + cut(4)},
        {"key", "\"" + std::string(700, 'k') + "\" \"v\"\n\"wad\" \"a.wad\"", 1, "",
         "Error parsing !\n" + cut(3)},
        {"512 characters", "\"wad\" \"a.wad\"\n\"message\" \"" + std::string(512, 'm') + "\"", 0,
         "Entities:\t1\nPolygons:\t6\nTextures:\t1\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(convert("{\n\"classname\" \"worldspawn\"\n" + c.line3 + "\n" + cube() + "}\n"),
                  c.result);
        if (!c.out.empty()) {
            EXPECT_EQ(out, c.out);
        }
        EXPECT_GE(out.size(), c.tail.size());
        EXPECT_EQ(out.substr(out.size() - std::min(out.size(), c.tail.size())), c.tail) << out;
    }
}
