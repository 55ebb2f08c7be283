// Reading level files: the line model (LF and CR LF, comment and empty lines
// anywhere), the item forms, the storage limits of names and values, the
// header statuses and the ends of files that stop before their grammar does.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "WorldTestSupport.h"
#include "support/NotAFile.h"
#include "support/ThrowOnLevelFailure.h"

using namespace fixtures;
using ::testing::ExitedWithCode;

namespace {

// Header and one texture, then the given entity lines.
std::string header(int entities)
{
    return "//Dravek System Level File\nDRAVEK 1\nNAME Level1\nNUMWADS 0\nNUMTEXTURES 1\nTEXTURE "
           "wall\nNUMENTITIES " +
           std::to_string(entities) + "\n";
}

std::string triangleText()
{
    return "worldspawn\n0\n1\n0\n0 1 0 0\n3\n0 0 0 0 0\n0 0 10 0 1\n10 0 10 1 1\n";
}

} // namespace

TEST_F(WorldTest, CrLfAndLfLineEndsLoadTheSame)
{
    levelfile::Level level = levelWith({floorQuad(0, 0, 64, 0), floorQuad(64, 0, 64, 8, 1)});
    level.entities.push_back(pointEntity("PlayerStart", 1, 2, 3));
    writeLevel("crlf.dvk", level, "\r\n");
    writeLevel("lf.dvk", level, "\n");

    ASSERT_EQ(world.load("crlf.dvk"), kLoadOk);
    World other;
    other.textureLoader = world.textureLoader;
    ASSERT_EQ(other.load("lf.dvk"), kLoadOk);

    ASSERT_EQ(world.entityCount, other.entityCount);
    for (int i = 0; i < world.entityCount; ++i) {
        const Entity& a = world.entities[i];
        const Entity& b = other.entities[i];
        EXPECT_STREQ(a.className, b.className);
        ASSERT_EQ(a.propertyCount, b.propertyCount);
        for (int k = 0; k < a.propertyCount; ++k) {
            EXPECT_STREQ(a.properties[k].key, b.properties[k].key);
            EXPECT_STREQ(a.properties[k].value, b.properties[k].value);
        }
        ASSERT_EQ(a.polygonCount, b.polygonCount);
        for (int j = 0; j < a.polygonCount; ++j) {
            for (int c = 0; c < 3; ++c) {
                EXPECT_EQ(a.polygons[j].vertices[c].x, b.polygons[j].vertices[c].x);
                EXPECT_EQ(a.polygons[j].vertices[c].v, b.polygons[j].vertices[c].v);
            }
        }
    }
    // The stored value keeps a '\n' line end whatever the file had.
    EXPECT_STREQ(world.entities[0].properties[0].value, "textures.wad\n");
    EXPECT_STREQ(world.textures[1].name, "floor");
    EXPECT_STREQ(world.levelName, "Level1");
    ASSERT_EQ(world.wadCount, 1);
    EXPECT_STREQ(world.wadNames[0], "textures.wad");
}

TEST_F(WorldTest, CommentAndEmptyLinesAnywhereAreSkippedButABlankThenCommentIsAnItem)
{
    std::string text =
        "\n//x\n\r\nDRAVEK 1\n//\nNAME Level1\n\nNUMWADS 0\nNUMTEXTURES 1\n/\nTEXTURE wall\n"
        "NUMENTITIES 2\n"
        "worldspawn\n\n1\nkey\n//between key and value\n //not a comment\n"
        "1\n0\n0 1 0 0\n3\n0 0 0 0 0\n//inside the vertex lines\n\n0 0 10 0 1\n/\n10 0 10 1 1\n"
        "//\nPlayerStart\n0\n0\n\n//trailing\n";
    writeFile("c.dvk", text);
    ASSERT_EQ(world.load("c.dvk"), kLoadOk);
    ASSERT_EQ(world.entityCount, 2);
    ASSERT_EQ(world.entities[0].propertyCount, 1);
    EXPECT_STREQ(world.entities[0].properties[0].value, " //not a comment\n");
    ASSERT_EQ(world.entities[0].polygonCount, 1);
    EXPECT_EQ(world.entities[0].polygons[0].vertices[2].x, 10.0f);
    EXPECT_STREQ(world.entities[1].className, "PlayerStart");
}

TEST_F(WorldTest, ValuesAreCutTo49CharactersAndLongLinesDoNotDisturbTheNextItem)
{
    const std::string v48(48, 'a'), v49(49, 'b'), v300(300, 'c');
    levelfile::Level level = levelWith({floorQuad(0, 0, 64, 0)});
    level.wads = {std::string(200, 'w')};
    level.entities[0].properties.clear();
    level.entities[0]
        .property("k48", v48)
        .property("k49", v49)
        .property("k300", v300)
        .property("after", "ok");
    // A vertex line of five numbers of 10 characters each.
    level.entities[0].polygons[0].vertices[0] =
        vtx(-123.45678, -234.56789, -345.67891, -0.1234567, -12.345678);
    ASSERT_EQ(loadLevel(level), kLoadOk);

    const Entity& e = world.entities[0];
    ASSERT_EQ(e.propertyCount, 4);
    EXPECT_EQ(std::string(e.properties[0].value), v48 + "\n");
    EXPECT_EQ(std::string(e.properties[1].value), v49);
    EXPECT_EQ(std::string(e.properties[2].value), std::string(49, 'c'));
    EXPECT_STREQ(e.properties[3].key, "after");
    EXPECT_STREQ(e.properties[3].value, "ok\n");
    EXPECT_EQ(std::string(world.wadNames[0]), std::string(19, 'w'));
    const Vertex& v = e.polygons[0].vertices[0];
    EXPECT_FLOAT_EQ(v.x, -123.457f);
    EXPECT_FLOAT_EQ(v.y, -234.568f);
    EXPECT_FLOAT_EQ(v.z, -345.679f);
    EXPECT_FLOAT_EQ(v.u, -0.123457f);
    EXPECT_FLOAT_EQ(v.v, -12.3457f);
}

TEST_F(WorldTest, LongNamesAndKeysAreCutWithALogLine)
{
    levelfile::Level level = levelWith({floorQuad(0, 0, 64, 0)});
    level.name = "AVeryLongLevelNameIndeed";
    level.textures = {"texture_name_of_24_chars", "floor"};
    levelfile::Entity e;
    e.className = "SomeVeryLongClassName_X";
    e.property(std::string(60, 'k'), "value");
    level.entities.push_back(e);
    ASSERT_EQ(loadLevel(level), kLoadOk);

    EXPECT_STREQ(world.levelName, "AVeryLongLevelNameI");
    EXPECT_STREQ(world.textures[0].name, "texture_name_of_24_");
    EXPECT_EQ(texturesAsked[0], "gfx/texture_name_of_24_.bmp");
    EXPECT_STREQ(world.entities[1].className, "SomeVeryLongClassNa");
    EXPECT_EQ(std::string(world.entities[1].properties[0].key), std::string(49, 'k'));
    EXPECT_TRUE(
        logHas("WARNING>> Entity class name longer than 19 characters cut to SomeVeryLongClassNa"));
    EXPECT_TRUE(
        logHas("WARNING>> Property key longer than 49 characters cut to " + std::string(49, 'k')));
}

TEST_F(WorldTest, OriginIsReadInTheEditorsAxes)
{
    levelfile::Level level = levelWith({floorQuad(0, 0, 64, 0)});
    levelfile::Entity e;
    e.className = "LevelEnd";
    e.property("origin", "10 20 30");
    level.entities.push_back(e);
    levelfile::Entity none;
    none.className = "ForceField";
    level.entities.push_back(none);
    ASSERT_EQ(loadLevel(level), kLoadOk);
    EXPECT_EQ(world.entities[1].origin.x, 10.0f);
    EXPECT_EQ(world.entities[1].origin.y, 30.0f);
    EXPECT_EQ(world.entities[1].origin.z, 20.0f);
    EXPECT_TRUE(world.entities[2].origin.isZero());
}

TEST_F(WorldTest, HeaderStatuses)
{
    struct Case {
        const char* first;
        int status;
    } cases[] = {
        {"DRAVEK 1", kLoadOk},           {"DRAVEK    1", kLoadOk},
        {"DRAVEK 2", kLoadWrongVersion}, {"DRAVIK 1", kLoadWrongVersion},
        {"DRAVEK", kLoadWrongVersion},   {"1 DRAVEK", kLoadWrongVersion},
    };
    for (const Case& c : cases) {
        std::string text = header(1);
        text.replace(text.find("DRAVEK 1"), 8, c.first);
        writeFile("h.dvk", text + triangleText());
        EXPECT_EQ(world.load("h.dvk"), c.status) << c.first;
    }
    writeFile("empty.dvk", "//only a comment\n");
    EXPECT_EQ(world.load("empty.dvk"), kLoadWrongVersion);
    EXPECT_EQ(world.load("levels/none.dvk"), kLoadFileNotFound);
    EXPECT_TRUE(logHas("ERROR:  >> FILE NOT FOUND levels/none.dvk"));
}

TEST_F(WorldTest, FilesAreOpenedIgnoringLetterCase)
{
    writeLevel("levels/Credits.dvk", levelWith({floorQuad(0, 0, 64, 0)}));
    EXPECT_EQ(world.load("LEVELS/credits.DVK"), kLoadOk);
}

TEST_F(WorldTest, RealForms)
{
    std::string text = header(1) +
                       "worldspawn\n0\n1\n0\n0 1 0 0\n3\n1e-005 +2.5 -0 0 0\n0  \t 0 1E+002 0 1\n"
                       "10 0 10 1 1\n";
    writeFile("r.dvk", text);
    ASSERT_EQ(world.load("r.dvk"), kLoadOk);
    const Vertex* v = world.entities[0].polygons[0].vertices;
    EXPECT_FLOAT_EQ(v[0].x, 0.00001f);
    EXPECT_EQ(v[0].y, 2.5f);
    EXPECT_TRUE(std::signbit(v[0].z));
    EXPECT_EQ(v[1].z, 100.0f);
}

TEST_F(WorldTest, EntitiesWithoutPropertiesOrPolygons)
{
    std::string text = header(3) + "Marker\n0\n0\n" + triangleText() + "Empty\n0\n0\n";
    // The worldspawn comes second here only to put an empty entity first.
    writeFile("e.dvk", text);
    ASSERT_EQ(world.load("e.dvk"), kLoadOk);
    ASSERT_EQ(world.entityCount, 3);
    EXPECT_EQ(world.entities[0].propertyCount, 0);
    EXPECT_EQ(world.entities[0].polygonCount, 0);
    EXPECT_EQ(world.entities[1].polygonCount, 1);
    EXPECT_STREQ(world.entities[2].className, "Empty");
    EXPECT_TRUE(logHas("1 Polygons loaded from Entity worldspawn"));
    EXPECT_FALSE(logHas("0 Polygons loaded from Entity Marker"));
}

TEST_F(WorldTest, PolygonsOfFewerThanThreeVerticesGiveNoTriangle)
{
    std::string text = header(1) + "worldspawn\n0\n4\n" + "0\n0 1 0 0\n2\n0 0 0 0 0\n1 0 0 0 0\n" +
                       "0\n0 1 0 0\n0\n" + "0\n0 1 0 0\n1\n5 5 5 0 0\n" +
                       "0\n0 1 0 0\n3\n0 0 0 0 0\n0 0 10 0 1\n10 0 10 1 1\n";
    writeFile("few.dvk", text);
    ASSERT_EQ(world.load("few.dvk"), kLoadOk);
    ASSERT_EQ(world.entities[0].polygonCount, 1);
    EXPECT_EQ(world.entities[0].polygons[0].vertices[1].z, 10.0f);
    EXPECT_TRUE(logHas("worldspawn's 4 Polygons split into 1 Triangles"));
    EXPECT_TRUE(logHas("WARNING>> Polygons of fewer than three vertices skipped: 3"));

    // One line per level, counting every entity's; none when there is none.
    const std::string two = "0\n0 1 0 0\n2\n0 0 0 0 0\n1 0 0 0 0\n";
    writeFile("few2.dvk", header(2) + "worldspawn\n0\n2\n" + two +
                              "0\n0 1 0 0\n3\n0 0 0 0 0\n0 0 10 0 1\n10 0 10 1 1\n" +
                              "door\n0\n3\n" + two + two + two);
    ASSERT_EQ(world.load("few2.dvk"), kLoadOk);
    int lines = 0;
    for (const std::string& line : logLines())
        lines += line.find("fewer than three vertices") != std::string::npos ? 1 : 0;
    EXPECT_EQ(lines, 2);
    EXPECT_TRUE(logHas("WARNING>> Polygons of fewer than three vertices skipped: 4"));
    writeFile("none.dvk", header(1) + triangleText());
    ASSERT_EQ(world.load("none.dvk"), kLoadOk);
    lines = 0;
    for (const std::string& line : logLines())
        lines += line.find("fewer than three vertices") != std::string::npos ? 1 : 0;
    EXPECT_EQ(lines, 2);
}

TEST_F(WorldTest, ATextureIdOutsideTheListIsLogged)
{
    std::string text =
        header(1) + "worldspawn\n0\n1\n7\n0 1 0 0\n3\n0 0 0 0 0\n0 0 10 0 1\n10 0 10 1 1\n";
    writeFile("t.dvk", text);
    ASSERT_EQ(world.load("t.dvk"), kLoadOk);
    EXPECT_EQ(world.entities[0].polygons[0].textureIndex, 7);
    EXPECT_TRUE(
        logHas("WARNING>> Texture id 7 is outside the texture list; drawn without a texture"));
}

TEST_F(WorldTest, AMissingTextureBitmapGivesStatus3)
{
    texturesMissing.insert("gfx/floor.bmp");
    EXPECT_EQ(loadLevel(levelWith({floorQuad(0, 0, 64, 0)})), kLoadMissingTexture);
    EXPECT_TRUE(logHas("gfx/floor.bmp not found"));
    EXPECT_FALSE(logHas("2 Textures Loaded"));
    EXPECT_EQ(logLines().back(), "gfx/floor.bmp not found") << "a missing file is only that";
    EXPECT_EQ(world.loadFault, "texture gfx/floor.bmp is missing");

    // A bitmap that is there but refused is named with why after that line.
    writeFile("gfx/floor.bmp", "GIF89a, not a bitmap at all");
    EXPECT_EQ(loadLevel(levelWith({floorQuad(0, 0, 64, 0)})), kLoadMissingTexture);
    const std::vector<std::string> lines = logLines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "gfx/floor.bmp not found");
    EXPECT_EQ(lines.back(), "ERROR>> Level texture gfx/floor.bmp is refused: not a BMP picture");
    EXPECT_EQ(world.loadFault, "texture gfx/floor.bmp is refused: not a BMP picture");

    // A load that succeeds leaves no fault.
    texturesMissing.clear();
    EXPECT_EQ(loadLevel(levelWith({floorQuad(0, 0, 64, 0)})), kLoadOk);
    EXPECT_EQ(world.loadFault, "");
}

// A level path that is there but is not a regular file gives status 1 as a
// missing one does; a line after the missing file's says what it is.
TEST_F(WorldTest, ALevelPathThatIsNotARegularFileIsSaidWhatItIs)
{
    for (const testsupport::NotAFile& c : testsupport::kNotAFiles) {
        SCOPED_TRACE(c.kind);
        testsupport::makeNotAFile("odd.dvk", c.kind);
        EXPECT_EQ(world.load("odd.dvk"), kLoadFileNotFound);
        const std::vector<std::string> lines = logLines();
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines[lines.size() - 2], "ERROR:  >> FILE NOT FOUND odd.dvk");
        EXPECT_EQ(lines.back(), "ERROR>> Level file odd.dvk is refused: " + c.why);
        EXPECT_EQ(world.loadFault, c.why);
    }
    // A missing level is only that.
    EXPECT_EQ(world.load("none.dvk"), kLoadFileNotFound);
    EXPECT_EQ(logLines().back(), "ERROR:  >> FILE NOT FOUND none.dvk");
    EXPECT_EQ(world.loadFault, "");
}

// A file that stops before its grammar is complete, or announces an absurd
// count, ends the program with the log line and exit code 1.
TEST_F(WorldTest, BrokenFilesEndTheProgramWithExitCode1)
{
    // The sound device runs threads of its own.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string good = header(1) + triangleText();
    const std::string cases[] = {
        // ends after two of three vertex lines
        header(1) + "worldspawn\n0\n1\n0\n0 1 0 0\n3\n0 0 0 0 0\n0 0 10 0 1\n",
        // a vertex line of blanks
        header(1) + "worldspawn\n0\n1\n0\n0 1 0 0\n3\n0 0 0 0 0\n   \t\n10 0 10 1 1\n",
        // ends inside the header, the texture list, the entity list, a property
        "DRAVEK 1\nNAME Level1\n",
        "DRAVEK 1\nNAME L\nNUMWADS 0\nNUMTEXTURES 2\nTEXTURE a\n",
        header(2) + triangleText(),
        header(1) + "worldspawn\n1\nkey\n",
        // negative, absurd and missing counts
        header(1) + "worldspawn\n-1\n0\n",
        header(1) + "worldspawn\n0\n2000000000\n0\n",
        header(1) + "worldspawn\n0\n1\n0\n0 1 0 0\n-3\n",
        "DRAVEK 1\nNAME L\nNUMWADS 0\nNUMTEXTURES -1\nNUMENTITIES 0\n",
        "DRAVEK 1\nNAME L\nNUMWADS\nNUMTEXTURES 0\nNUMENTITIES 0\n",
    };
    writeFile("good.dvk", good);
    ASSERT_EQ(world.load("good.dvk"), kLoadOk);
    int n = 0;
    for (const std::string& text : cases) {
        const std::string name = "broken" + std::to_string(n++) + ".dvk";
        writeFile(name, text);
        EXPECT_EXIT(world.load(name.c_str()), ExitedWithCode(1), "") << name;
    }
    EXPECT_TRUE(logHas("ERROR>> Tried to read past the end of file!!  TOO MANY VERTICES !!"));
}

// A vertex real that is not a finite float (beyond the float range, or
// written as nan or inf) is a broken vertex line: the log names the line and
// the program ends with exit code 1, before any octree is built over it.
TEST_F(WorldTest, ANonFiniteVertexRealEndsTheProgramWithExitCode1)
{
    // The largest float and values that round to zero are ordinary reals.
    writeFile("edge.dvk", header(1) + "worldspawn\n0\n1\n0\n0 1 0 0\n3\n3.4e38 1e-50 -1e-46 0 0\n"
                                      "0 0 10 0 1\n10 0 10 1 1\n");
    ASSERT_EQ(world.load("edge.dvk"), kLoadOk);
    const Vertex& v = world.entities[0].polygons[0].vertices[0];
    EXPECT_FLOAT_EQ(v.x, 3.4e38f);
    EXPECT_EQ(v.y, 0.0f);
    EXPECT_EQ(v.z, 0.0f);
    EXPECT_TRUE(std::signbit(v.z));

    // In the running process the log names the line before the program ends.
    testsupport::ThrowOnLevelFailure<int> throwInt;
    g_worldHooks.levelFailure = &throwInt;
    writeFile("nan.dvk",
              header(1) +
                  "worldspawn\n0\n1\n0\n0 1 0 0\n3\nnan 0 0 0 0\n0 0 10 0 1\n10 0 10 1 1\n");
    EXPECT_THROW(world.load("nan.dvk"), int);
    g_worldHooks.levelFailure = nullptr;
    EXPECT_TRUE(logHas("ERROR>> Bad vertex in level file: nan 0 0 0 0"));
    EXPECT_TRUE(logHas("ERROR>> Tried to read past the end of file!!  TOO MANY VERTICES !!"));

    // Each death test runs the test again in a fresh process (and folder), so
    // these come last.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string lines[] = {
        "1e39 -1e39 0 0 0",  "-1e39 0 0 0 0", "nan 0 0 0 0", "0 inf 0 0 0",
        "0 0 -INFINITY 0 0", "0 0 0 1e40 0",  "0 0 0 0 NaN", "0 0 3.5e38 0 0",
    };
    int n = 0;
    for (const std::string& line : lines) {
        const std::string name = "nonfinite" + std::to_string(n++) + ".dvk";
        writeFile(name, header(1) + "worldspawn\n0\n1\n0\n0 1 0 0\n3\n" + line +
                            "\n0 0 10 0 1\n10 0 10 1 1\n");
        EXPECT_EXIT(
            {
                world.load(name.c_str());
                std::exit(0);
            },
            ExitedWithCode(1), "")
            << line;
    }
}

// A vertex line holds five reals and blanks, nothing else: a line with a
// stray character in or between its numbers, or with more or fewer than five
// numbers, is a broken vertex line (read as it stands it would move the
// vertex), refused as a non-finite real is.
TEST_F(WorldTest, AVertexLineThatIsNotFiveRealsEndsTheProgramWithExitCode1)
{
    const auto withSecondVertex = [](const std::string& line) {
        return header(1) + "worldspawn\n0\n1\n0\n0 1 0 0\n3\n0 0 0 0 0\n" + line +
               "\n10 0 10 1 1\n";
    };
    // Blanks of any kind around and between the five reals are no fault.
    writeFile("blanks.dvk", withSecondVertex(" \t0  0\t10 0 1 \t\r"));
    ASSERT_EQ(world.load("blanks.dvk"), kLoadOk);
    EXPECT_EQ(world.entities[0].polygons[0].vertices[1].z, 10.0f);
    EXPECT_EQ(world.entities[0].polygons[0].vertices[1].v, 1.0f);

    const std::string lines[] = {
        "1664 -0 L280 0 0",  // a letter before a number
        "1152 336T1408 1 0", // a letter inside a number
        "0 0 10 0",          // four numbers
        "0 0 10",            // three
        "0 0 1 0 0 5",       // six: "0.5" with its point turned into a blank
        "0 0 10 0 1x",       // a letter after the fifth
        "0,0,10,0,1",        // no blanks between the numbers
        "- 0 10 0 1",        // a sign with no number
    };
    testsupport::ThrowOnLevelFailure<int> throwInt;
    g_worldHooks.levelFailure = &throwInt;
    int n = 0;
    for (const std::string& line : lines) {
        const std::string name = "stray" + std::to_string(n++) + ".dvk";
        writeFile(name, withSecondVertex(line));
        EXPECT_THROW(world.load(name.c_str()), int) << line;
        const std::vector<std::string> log = logLines();
        ASSERT_GE(log.size(), 2u);
        EXPECT_EQ(log[log.size() - 2], "ERROR>> Bad vertex in level file: " + line);
        EXPECT_EQ(log.back(), "ERROR>> Tried to read past the end of file!!  TOO MANY VERTICES !!");
    }
    g_worldHooks.levelFailure = nullptr;

    // The running game ends with exit code 1 and says why.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(world.load("stray0.dvk"), ExitedWithCode(1),
                "The Kelvaron: could not load \"stray0\\.dvk\" \\(Bad vertex in level file: "
                "1664 -0 L280 0 0\\); see kry_debug\\.txt\n");
}

namespace {

// The text as an extended regular expression that matches it literally.
std::string literally(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (std::string_view(".[]{}()\\*+?^$|").find(c) != std::string_view::npos)
            out += '\\';
        out += c;
    }
    return out;
}

} // namespace

// A file that breaks the grammar ends the program with one line on the error
// output naming the file and what is wrong with it, as a level that does not
// load does; the log keeps its lines.
TEST_F(WorldTest, ABrokenFileIsNamedOnTheErrorOutputWithItsFault)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string polygonStart = header(1) + "worldspawn\n0\n1\n0\n0 1 0 0\n3\n";
    const std::string longCount(300, '7');
    struct Case {
        std::string text;
        std::string fault;
    };
    const Case cases[] = {
        {polygonStart + "0 0 0 0 0\n0 0 10 0 1\n", "the file ends too soon, after line 15"},
        {polygonStart + "0 0 0 0 0\n   \t\n10 0 10 1 1\n", "vertex line 15 holds only blanks"},
        {"//Dravek System Level File\nDRAVEK 1\nNAME Level1\n",
         "the file ends too soon, after line 3"},
        {"DRAVEK 1\nNAME L\nNUMWADS 0\nNUMTEXTURES 0\nNUMENTITIES 2147483647\n",
         "Bad entity count in level file: NUMENTITIES 2147483647"},
        {polygonStart + "nan 0 0 0 0\n0 0 10 0 1\n10 0 10 1 1\n",
         "Bad vertex in level file: nan 0 0 0 0"},
        // Control characters of a damaged line are not passed to the terminal.
        {"DRAVEK 1\nNAME L\nNUMWADS 0\nNUMTEXTURES \x1b[2J\x07\n",
         "Bad texture count in level file: NUMTEXTURES ?[2J?"},
        // A long faulty line is named by its start.
        {"DRAVEK 1\nNAME L\nNUMWADS " + longCount + "\n",
         ("Bad WAD count in level file: NUMWADS " + longCount).substr(0, 120) + "..."},
    };
    // The log keeps the reader's line on the fault, then the line every
    // broken file ends with.
    testsupport::ThrowOnLevelFailure<int> throwInt;
    g_worldHooks.levelFailure = &throwInt;
    writeFile("count.dvk", cases[3].text);
    EXPECT_THROW(world.load("count.dvk"), int);
    g_worldHooks.levelFailure = nullptr;
    const std::vector<std::string> lines = logLines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "ERROR>> " + cases[3].fault);
    EXPECT_EQ(lines.back(), "ERROR>> Tried to read past the end of file!!  TOO MANY VERTICES !!");

    int n = 0;
    for (const Case& c : cases) {
        const std::string name = "broken" + std::to_string(n++) + ".dvk";
        writeFile(name, c.text);
        EXPECT_EXIT(world.load(name.c_str()), ExitedWithCode(1),
                    "(^|\n)The Kelvaron: could not load \"" + literally(name) + "\" \\(" +
                        literally(c.fault) + "\\); see kry_debug\\.txt\n$")
            << name;
    }
}

// An entity's origin or a polygon's plane holding a real that is not a
// finite float is refused as a vertex line is: the log names the line, and
// the program ends with exit code 1.
TEST_F(WorldTest, ANonFiniteOriginOrPlaneEndsTheProgramWithExitCode1)
{
    const std::string start = header(2) + "worldspawn\n0\n1\n0\n";
    const std::string rest = "\n3\n0 0 0 0 0\n0 0 10 0 1\n10 0 10 1 1\n";
    const auto withOrigin = [&](const std::string& value) {
        return start + "0 1 0 0" + rest + "PlayerStart\n1\norigin\n" + value + "\n0\n";
    };
    const auto withPlane = [&](const std::string& plane) {
        return start + plane + rest + "PlayerStart\n1\norigin\n1 2 3\n0\n";
    };
    // Finite edge values still load.
    writeFile("edge.dvk", withOrigin("3.4e38 1e-50 -0"));
    ASSERT_EQ(world.load("edge.dvk"), kLoadOk);
    EXPECT_FLOAT_EQ(world.entities[1].origin.x, 3.4e38f);
    writeFile("edgeplane.dvk", withPlane("0 1 -3.4e38 1e-50"));
    ASSERT_EQ(world.load("edgeplane.dvk"), kLoadOk);

    struct Case {
        std::string text;
        std::string logLine;
    };
    const Case cases[] = {
        {withOrigin("nan nan nan"), "ERROR>> Bad origin in level file: nan nan nan"},
        {withOrigin("0 inf 0"), "ERROR>> Bad origin in level file: 0 inf 0"},
        {withOrigin("1e39 0 0"), "ERROR>> Bad origin in level file: 1e39 0 0"},
        {withOrigin("0 0 -NaN"), "ERROR>> Bad origin in level file: 0 0 -NaN"},
        {withPlane("nan nan nan nan"), "ERROR>> Bad polygon plane in level file: nan nan nan nan"},
        {withPlane("0 1 0 inf"), "ERROR>> Bad polygon plane in level file: 0 1 0 inf"},
        {withPlane("0 -1e40 0 0"), "ERROR>> Bad polygon plane in level file: 0 -1e40 0 0"},
    };
    testsupport::ThrowOnLevelFailure<int> throwInt;
    g_worldHooks.levelFailure = &throwInt;
    int n = 0;
    for (const Case& c : cases) {
        const std::string name = "nonfinite" + std::to_string(n++) + ".dvk";
        writeFile(name, c.text);
        EXPECT_THROW(world.load(name.c_str()), int) << c.logLine;
        const std::vector<std::string> lines = logLines();
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines[lines.size() - 2], c.logLine);
        EXPECT_EQ(lines.back(),
                  "ERROR>> Tried to read past the end of file!!  TOO MANY VERTICES !!");
    }
    g_worldHooks.levelFailure = nullptr;

    // The running game ends with exit code 1 and says why.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(world.load("nonfinite0.dvk"), ExitedWithCode(1),
                "The Kelvaron: could not load \"nonfinite0\\.dvk\" \\(Bad origin in level file: "
                "nan nan nan\\); see kry_debug\\.txt\n");
}
