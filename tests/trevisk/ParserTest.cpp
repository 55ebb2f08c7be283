// The map file parser: the token rules, the grammar, the texture lookup and
// every error message, on small maps written per test.
#include "Convert.h"
#include "MapEntity.h"
#include "MapFixtures.h"
#include "MapParser.h"
#include "MapProperty.h"
#include "Poly.h"
#include "TextureEntry.h"
#include "Wad.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

using namespace trevisk;
using namespace trevisk_test;

namespace {

// Outcome of one parse: the return value of parseMap, everything it printed, and owners for the
// entity and texture lists so both are freed when the result goes out of scope.
struct Parsed {
    bool ok = false;
    std::string out;
    std::unique_ptr<MapEntity> entities;
    std::unique_ptr<TextureEntry> textures;
};

// Each test gets a scratch folder holding two texture archives; parse() writes the map text to
// test.map in it and reads it back through a fresh MapParser.
class MapParsing : public ScratchFolderTest {
protected:
    void SetUp() override
    {
        ScratchFolderTest::SetUp();
        // WALL and floor are ordinary textures, ZERO has a width of 0 for the invalid-size case,
        // and the sixteen-character name fills the whole name field for the full-length lookup.
        writeWad(
            "a.wad",
            {{"WALL", 64, 64}, {"floor", 128, 32}, {"ZERO", 0, 64}, {"ABCDEFGHIJKLMNOP", 16, 16}});
        // b.wad repeats WALL at 8 x 8, so a lookup through "a.wad;b.wad" shows which archive is
        // searched first; ONLYB exists only here.
        writeWad("b.wad", {{"ONLYB", 32, 32}, {"WALL", 8, 8}});
    }

    Parsed parse(const std::string& text)
    {
        writeFile("test.map", text);
        Parsed result;
        // Both pointers start null so that, if parseMap hands nothing back, the owners below stay
        // empty and expectFails can check for null.
        MapEntity* entities = nullptr;
        TextureEntry* textures = nullptr;
        // Capture starts before the parser is built and ends after parseMap returns, so any
        // message printed by either lands in result.out.
        testing::internal::CaptureStdout();
        MapParser parser;
        result.ok = parser.parseMap("test.map", &entities, &textures);
        result.out = testing::internal::GetCapturedStdout();
        result.entities.reset(entities);
        result.textures.reset(textures);
        return result;
    }

    static std::string world(const std::string& body, const std::string& wad = "a.wad")
    {
        return "{\n\"classname\" \"worldspawn\"\n\"mapversion\" \"220\"\n\"wad\" \"" + wad +
               "\"\n" + body + "}\n";
    }
    // A 64-unit box brush whose faces use the given texture name.
    static std::string cube(const std::string& texture = "WALL")
    {
        return boxBrush({0, 0, 0}, {64, 64, 64}, {texture});
    }
};

// Messages end with a line break; the first line of the expected output is
// what the test names.
void expectFails(const Parsed& p, const std::string& message)
{
    EXPECT_FALSE(p.ok);
    EXPECT_NE(p.out.find(message), std::string::npos) << "output was:\n" << p.out;
    // A failed parse hands back no entity list.
    EXPECT_EQ(p.entities, nullptr);
}

} // namespace

TEST_F(MapParsing, EditorFaceLineGivesTheSwappedPlaneAxesAndScales)
{
    // A brush above z = 64 whose bottom face is the editor's line: points
    // (0,64,0), (64,64,0), (0,64,64) in engine axes, U (1,0,0), V (0,0,-1).
    std::string faces = boxFaces({0, 0, 64}, {64, 64, 128});
    // Skipping four line breaks puts start at the fifth face line of the box.
    std::size_t start = 0; // the fifth line is the bottom face
    for (int i = 0; i < 4; ++i)
        start = faces.find('\n', start) + 1;
    std::size_t end = faces.find('\n', start) + 1;
    // Written in editor axes: engine (x, y, z) is editor (x, z, y), so editor z = 64 is the engine
    // plane y = 64 given in the test comment, and the editor V axis (0,-1,0) becomes engine
    // (0,0,-1).
    faces.replace(start, end - start,
                  "( 0 0 64 ) ( 64 0 64 ) ( 0 64 64 ) WALL [ 1 0 0 0 ] [ 0 -1 0 0 ] 0 1 1 \n");
    Parsed p = parse(world("{\n" + faces + "}\n"));
    ASSERT_TRUE(p.ok) << p.out;
    // The replaced face still closes the box, so there are six polygons, and every face uses WALL,
    // so one texture is listed.
    EXPECT_NE(p.out.find("Entities:\t1\nPolygons:\t6\nTextures:\t1\n"), std::string::npos) << p.out;
    const Poly* floorPoly = nullptr;
    // Only the bottom face has a normal pointing down engine y.
    for (const Poly* q = p.entities->polys; q; q = q->next)
        if (q->plane.normal.y < -0.5)
            floorPoly = q;
    ASSERT_NE(floorPoly, nullptr);
    EXPECT_EQ(floorPoly->plane.normal, Vec3(0, -1, 0));
    EXPECT_EQ(floorPoly->plane.d, 64);
    ASSERT_EQ(floorPoly->vertexCount(), 4);
    for (const MapVertex& v : floorPoly->vertices) {
        EXPECT_EQ(v.position.y, 64);
        // WALL is 64 texels wide, the U offset is 0 and the scale is 1, so a corner at x = 64 gets
        // u = 1.
        EXPECT_DOUBLE_EQ(v.u, v.position.x / 64);  // U = engine x
        EXPECT_DOUBLE_EQ(v.v, -v.position.z / 64); // V = editor -y = engine -z
    }
}

TEST_F(MapParsing, MalformedLinesFailWithTheirMessages)
{
    const std::string face = faceLine({0, 0, 0}, {0, 64, 0}, {64, 0, 0}, "WALL");
    // Drops the blank before every line break, so each face line ends right after its last number.
    std::string noBlank = cube();
    for (std::size_t at = noBlank.find(" \n"); at != std::string::npos; at = noBlank.find(" \n"))
        noBlank.erase(at, 1);
    std::string twoBlanks = cube();
    twoBlanks.replace(twoBlanks.find("( ") + 1, 1, "  ");
    const std::string head = "{\n\"classname\" \"worldspawn\"\n\"wad\" \"a.wad\"\n";
    std::string indentedFace = cube();
    // Inserts a blank at the start of the first face line, right after "{\n"; the reader reports
    // that blank as the token it found.
    indentedFace.insert(2, " ");
    // The cases below show that the reader reports the end of input as a NUL in "Found", that a
    // blank or tab at the start of a line is a token of its own, that an extra empty line between
    // entities fails, that the last brace needs a line break after it, and that any mapversion
    // other than 220 is refused.
    struct Case {
        std::string map;
        std::string message;
    } cases[] = {
        {world(noBlank),
         "Expected:\t( or }\nFound:\t6\nOn line 7 of the map.\nFace lines must end with a blank "
         "before the line break; line 6 does not (see README).\nError parsing brush!\n"},
        {world(twoBlanks),
         "Error reading plane definition!\nOn line 6 of the map.\nError parsing face!\nError "
         "parsing brush!\n"},
        {world(indentedFace), "Expected:\t( or }\nFound:\t \n"},
        {"{\n \"classname\" \"worldspawn\"\n}\n", "Expected:\t\", {, or }\nFound:\t \n"},
        {"{\n\t\"classname\" \"worldspawn\"\n}\n", "Expected:\t\", {, or }\nFound:\t\t\n"},
        {" {\n\"classname\" \"worldspawn\"\n}\n", "Expected:\t{\nFound:\t\n"},
        {"{\n\"classname\" \"worldspawn\"\n\"mapversion\" \"221\"\n}\n",
         "Wrong map version!\nError parsing property!\n"},
        {"{\n\"classname\" \"worldspawn\"\n}", "Error reading entity!\n"},
        {"{\n\"classname\" \"worldspawn\"\n}\n\n{\n\"classname\" \"x\"\n}\n",
         "Expected:\t{\nFound:\t\n"},
        {"{\n\"classname\" \"worldspawn\"\n",
         std::string("Expected:\t\", {, or }\nFound:\t") + '\0' + "\n"},
        {head + "{\n" + face, std::string("Expected:\t( or }\nFound:\t") + '\0' + "\n"},
        {world("{\n( 0 0 0 ) ( 0 64 0 ) ( 64 0 0 ) WALL ( 1 0 0 0 ] [ 0 -1 0 0 ] 0 1 1 \n}\n"),
         "Error reading texture axis! (Wrong WorldCraft version?)\n"},
        {head + "{\n( 0 0 0 ) ( 0 64 0 ) ( 64 0 0 ) WALL [ 1 0 0 0 ] [ 0 -1 0 0 ] ",
         "Error reading rotation!\n"},
        {head + "{\n( 0 0 0 ) ( 0 64 0 ) ( 64 0 0 ) WALL [ 1 0 0 0 ] [ 0 -1 0 0 ] 0 1 ",
         "Error reading V scale!\n"},
        {head + "{\n( 0 0 0 ) ( 0 64 0 ) ( 64 0 0 ) WALL [ 1 0 0 0 ] [ 0 -1 0 0 ] 0 ",
         "Error reading U scale!\n"},
        {head + "{\n( 0 0 0 ) ( 0 64 0 ) ( 64 0 0 ) WALL [ 1 0 0 0 ] [ 0 -1 0 0 ] 0 1 1 ",
         "Error reading face!\n"},
        {head + "{\n( 0 0 0 ) ( 0 64 0 ) ( 64 0 0 ) WALL", "Error reading texture name!\n"},
        {head + "{", "Error reading brush!\n"},
        {world("x\n"), "Expected:\t\", {, or }\nFound:\tx\n"},
        {world("{\nx\n}\n"), "Expected:\t( or }\nFound:\tx\n"},
        {"[\n}\n", "Expected:\t{\nFound:\t[\n"},
        {"{\n\"classname", "Error reading property name!\n"},
        {"{\n\"classname\" \"worldspawn", "Error reading value of classname!\n"},
    };
    for (const Case& c : cases) {
        // On failure the trace shows the whole map of the failing case.
        SCOPED_TRACE(c.map);
        expectFails(parse(c.map), c.message);
    }
}

TEST_F(MapParsing, VersionKeyIsCaseSensitiveAndOptional)
{
    // "MapVersion" does not match the version key, so its value 100 is kept as an ordinary
    // property and is not checked; with no wad key and no brushes, no textures are listed.
    Parsed p = parse("{\n\"classname\" \"worldspawn\"\n\"MapVersion\" \"100\"\n}\n{\n\"classname\" "
                     "\"info\"\n}\n");
    ASSERT_TRUE(p.ok) << p.out;
    // Properties are stored in file order: classname first, then MapVersion.
    const MapProperty* version = p.entities->properties->next;
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version->name, "MapVersion");
    EXPECT_EQ(version->value, "100");
    EXPECT_EQ(p.entities->polys, nullptr);
    EXPECT_EQ(p.entities->count(), 2);
    EXPECT_NE(p.out.find("Entities:\t2\nPolygons:\t0\nTextures:\t0\n"), std::string::npos);
    // "mapversion" itself is read and not stored.
    Parsed q = parse(world(""));
    ASSERT_TRUE(q.ok);
    // Only classname and wad are stored.
    EXPECT_EQ(q.entities->properties->count(), 2);
}

TEST_F(MapParsing, TexturesGetIdsInOrderOfFirstUseIgnoringCase)
{
    // The wad key lists both archives separated by ';'; "wall" and "Floor" differ only in case
    // from names used earlier, so they reuse those ids.
    Parsed p = parse(world(
        boxBrush({0, 0, 0}, {64, 64, 64}, {"WALL", "floor", "wall", "ONLYB", "Floor", "WALL"}),
        "a.wad;b.wad"));
    ASSERT_TRUE(p.ok) << p.out;
    ASSERT_EQ(p.textures->count(), 3);
    const TextureEntry* t = p.textures.get();
    // The stored name keeps the spelling of its first use.
    EXPECT_STREQ(t->name, "WALL");
    EXPECT_EQ(t->id, 0u);
    EXPECT_EQ(t->width, 64u); // from the first archive, not b.wad's 8 x 8
    EXPECT_STREQ(t->next->name, "floor");
    EXPECT_EQ(t->next->id, 1u);
    EXPECT_STREQ(t->next->next->name, "ONLYB"); // only in the second archive
    EXPECT_EQ(t->next->next->id, 2u);
    std::vector<std::uint32_t> ids;
    for (const Poly* q = p.entities->polys; q; q = q->next)
        ids.push_back(q->textureId);
    // One id per face, in face order: WALL 0, floor 1, wall 0, ONLYB 2, Floor 1, WALL 0.
    EXPECT_EQ(ids, (std::vector<std::uint32_t>{0, 1, 0, 2, 1, 0}));

    // Faces that repeat the name before them, or another of the same
    // length, find their own texture.
    p = parse(world(
        boxBrush({0, 0, 0}, {64, 64, 64}, {"floor", "floor", "ONLYB", "ONLYB", "WALL", "floor"}),
        "a.wad;b.wad"));
    ASSERT_TRUE(p.ok) << p.out;
    ids.clear();
    for (const Poly* q = p.entities->polys; q; q = q->next)
        ids.push_back(q->textureId);
    // floor is used first this time and so takes id 0, and ONLYB takes 1.
    EXPECT_EQ(ids, (std::vector<std::uint32_t>{0, 0, 1, 1, 2, 0}));
}

TEST_F(MapParsing, TextureLookupFailures)
{
    // Cases: a wad key that follows the brush, or is missing, leaves WALL unfound; an empty name
    // (two blanks) is still looked up; a seventeen-character name finds no lump; a zero texture
    // width, a zero U or V scale, three collinear points or a repeated point each fail the face
    // and name the brush's first line.
    struct Case {
        std::string map;
        std::string message;
    } cases[] = {
        {world(cube("MISSING")), "Unable to find texture MISSING!\nIn entity 1, brush 1, which "
                                 "starts on line 5 of the map.\nError parsing face!\n"},
        {"{\n\"classname\" \"worldspawn\"\n" + cube() + "\"wad\" \"a.wad\"\n}\n",
         "Unable to find texture WALL!\n"},
        {"{\n\"classname\" \"worldspawn\"\n" + cube() + "}\n", "Unable to find texture WALL!\n"},
        {world("{\n( 0 0 0 ) ( 0 64 0 ) ( 64 0 0 )  [ 1 0 0 0 ] [ 0 -1 0 0 ] 0 1 1 \n}\n"),
         "Unable to find texture !\n"},
        {world(cube("ABCDEFGHIJKLMNOPQ")), "Unable to find texture ABCDEFGHIJKLMNOPQ!\n"},
        {world(cube("ZERO")), "Invalid texture size for ZERO!\nIn entity 1, brush 1, which starts "
                              "on line 5 of the map.\nError parsing face!\n"},
        {world("{\n" +
               faceLine({0, 0, 0}, {0, 64, 0}, {64, 0, 0}, "WALL", "[ 1 0 0 0 ]", "[ 0 -1 0 0 ]",
                        "0 1") +
               "}\n"),
         "Invalid texture scale!\nIn entity 1, brush 1, which starts on line 5 of the map.\nError "
         "parsing face!\n"},
        {world("{\n" +
               faceLine({0, 0, 0}, {0, 64, 0}, {64, 0, 0}, "WALL", "[ 1 0 0 0 ]", "[ 0 -1 0 0 ]",
                        "1 0") +
               "}\n"),
         "Invalid texture scale!\n"},
        {world("{\n" + faceLine({0, 0, 0}, {32, 32, 32}, {64, 64, 64}, "WALL") + "}\n"),
         "Degenerate face plane!\nIn entity 1, brush 1, which starts on line 5 of the map.\nError "
         "parsing face!\n"},
        {world("{\n" + faceLine({0, 0, 0}, {0, 0, 0}, {64, 0, 0}, "WALL") + "}\n"),
         "Degenerate face plane!\n"},
    };
    for (const Case& c : cases) {
        // Only the first 200 characters are traced, to keep long maps readable.
        SCOPED_TRACE(c.map.substr(0, 200));
        expectFails(parse(c.map), c.message);
    }
    // A sixteen-character name matches the lump whose name fills all 16 bytes.
    Parsed p = parse(world(cube("abcdefghijklmnop")));
    EXPECT_TRUE(p.ok) << p.out;
}

TEST_F(MapParsing, OverlongTokensAreCutAt512Characters)
{
    // A texture name of 600 characters: 512 are kept, the rest begins the
    // next token (so the face fails on the name).
    std::string name(600, 'n');
    // The 88 characters left over form a token of their own, so the face fails on the texture
    // lookup of the 512-character name rather than on its syntax.
    Parsed p = parse(world("{\n( 0 0 0 ) ( 0 64 0 ) ( 64 0 0 ) " + name +
                           " [ 1 0 0 0 ] [ 0 -1 0 0 ] 0 1 1 \n}\n"));
    expectFails(p, "Unable to find texture " + std::string(512, 'n') + "!\n");

    // A quoted value of 600 characters keeps 512; the rest is read as what
    // follows the property.
    Parsed q = parse("{\n\"classname\" \"" + std::string(600, 'v') + "\"\n}\n");
    // The token after the cut value begins with the leftover 'v' characters, and the entity
    // grammar does not expect it there.
    expectFails(q, "Expected:\t\", {, or }\nFound:\tv\n");

    // Exactly 512 characters followed by a blank are one whole token.
    std::string exact = world("") + "{\n\"classname\" \"" + std::string(512, 'k') + "\"\n}\n";
    Parsed r = parse(exact);
    ASSERT_TRUE(r.ok) << r.out.substr(0, 300);
    EXPECT_EQ(r.entities->next->properties->value, std::string(512, 'k'));
}

TEST_F(MapParsing, CarriageReturnsEndTokensAndStayInQuotedStrings)
{
    std::string crlf = world(cube());
    // Each CR goes before its LF, and the search resumes at at + 2 so that it passes both and
    // finds the next original line feed.
    for (std::size_t at = crlf.find('\n'); at != std::string::npos; at = crlf.find('\n', at + 2))
        crlf.insert(at, "\r");
    Parsed p = parse(crlf);
    ASSERT_TRUE(p.ok) << p.out;
    EXPECT_EQ(p.entities->polys->count(), 6);
    // The value of a property is read up to its closing quote; what follows
    // it up to the line feed (the CR) is dropped.
    EXPECT_EQ(p.entities->properties->value, "worldspawn");
    // A CR LF inside quotes is part of the value and does not end the line.
    Parsed q = parse(world("") + "{\n\"message\" \"two\r\nlines\"\n}\n");
    ASSERT_TRUE(q.ok);
    EXPECT_EQ(q.entities->next->properties->value, "two\r\nlines");
}

TEST_F(MapParsing, BrushesWithFewFacesAndEmptyBrushesParse)
{
    // The empty brush adds no polygons and no error; all six come from the cube.
    Parsed p = parse(world("{\n}\n" + cube()));
    ASSERT_TRUE(p.ok) << p.out;
    EXPECT_EQ(p.entities->polys->count(), 6);
    // A lone face plane bounds nothing, so its polygon gets fewer than three corners; the parse
    // prints that and still succeeds.
    Parsed q = parse(world("{\n" + faceLine({0, 0, 0}, {0, 64, 0}, {64, 0, 0}, "WALL") + "}\n"));
    ASSERT_TRUE(q.ok) << q.out;
    EXPECT_NE(q.out.find("Polygon has less than 3 vertices!\n"), std::string::npos);
}

TEST_F(MapParsing, ArchiveFailuresRaiseTheWadExceptionAndReleaseEverything)
{
    // Eleven bytes, shorter than a full archive header.
    writeFile("short.wad", "WAD3\x01\x00\x00\x00\x0c\x00\x00");
    // Long enough, but with a header id other than WAD3.
    writeFile("magic.wad", "WAD2" + std::string(40, '\0'));
    struct Case {
        std::string wad;
        std::string message;
    } cases[] = {
        {"short.wad", "WAD3 file is malformed."},
        {"magic.wad", "Invalid WAD3 header id."},
        {"a.wad;", std::strerror(ENOENT)},
        {"missing.wad", std::strerror(ENOENT)},
    };
    for (const Case& c : cases) {
        writeFile("test.map", world(cube(), c.wad));
        MapEntity* entities = nullptr;
        MapParser parser;
        try {
            testing::internal::CaptureStdout();
            // An archive failure leaves parseMap as a CWADException, not as a false return.
            parser.parseMap("test.map", &entities, nullptr);
            // The capture is ended on both paths, here when nothing was thrown.
            testing::internal::GetCapturedStdout();
            ADD_FAILURE() << "no exception for " << c.wad;
        } catch (const CWADException& e) {
            testing::internal::GetCapturedStdout();
            EXPECT_EQ(e.describe(), c.message);
        }
        // Whatever was built before the throw is released, and nothing is handed back.
        EXPECT_EQ(entities, nullptr);
    }
}

namespace {

// What a parse gives, without the properties whose names begin with "pad".
std::string summary(const Parsed& p)
{
    // The pass or fail flag and the printed output come first, so differing messages show in the
    // comparison.
    std::string s = (p.ok ? "ok\n" : "failed\n") + p.out;
    char number[32];
    // Padding properties are left out because their lengths change with the buffer edge; the other
    // properties and every corner's position and texture coordinates are kept.
    for (const MapEntity* e = p.entities.get(); e; e = e->next) {
        for (const MapProperty* q = e->properties; q; q = q->next)
            if (q->name.compare(0, 3, "pad") != 0)
                s += q->name + "=" + q->value + "\n";
        for (const Poly* poly = e->polys; poly; poly = poly->next)
            for (const MapVertex& v : poly->vertices)
                for (double x : {v.position.x, v.position.y, v.position.z, v.u, v.v}) {
                    // %.17g prints enough digits for a double to round-trip, so any change in a
                    // coordinate shows up.
                    std::snprintf(number, sizeof number, "%.17g ", x);
                    s += number;
                }
    }
    return s;
}

} // namespace

// Tokens lying wholly in the reader's buffer are scanned there in place: a
// map whose lines straddle the end of the first buffer full reads as the
// same map does with those lines well inside it, wherever the edge falls.
TEST_F(MapParsing, TokensAcrossTheReadBufferEdgeReadAsAnywhereElse)
{
    std::string crlf = cube();
    // The same CR-before-LF insertion as in the test above.
    for (std::size_t at = crlf.find('\n'); at != std::string::npos; at = crlf.find('\n', at + 2))
        crlf.insert(at, "\r");
    // Face lines without the blank before their line end.
    auto unended = [](std::string text, const std::string& end) {
        // Erasing shifts the text left, so the search resumes at the same index.
        for (std::size_t at = text.find(" " + end); at != std::string::npos;
             at = text.find(" " + end, at))
            text.erase(at, 1);
        return text;
    };
    const std::string noBlank = unended(cube(), "\n"), noBlankCrlf = unended(crlf, "\r\n");
    const std::string face = "( 0 0 0 ) ( 0 64 0 ) ( 64 0 0 ) ";
    // The face's axes, rotation and scales, then the brush's and the entity's closing braces.
    const std::string axes = " [ 1 0 0 0 ] [ 0 -1 0 0 ] 0 1 1 \n}\n}\n";
    // Each body and what its parse shows with the body well inside the
    // buffer.
    const struct {
        std::string body, shows;
    } cases[] = {
        {crlf + "}\n", "ok\nEntities:\t1\nPolygons:\t6\n"}, // CR LF line ends
        {noBlank + "}\n",
         "Face lines must end with a blank before the line break; line 146 does not"},
        {noBlankCrlf + "}\n",
         "Face lines must end with a blank before the line break; line 146 does not"},
        {"{\n" + face + std::string(600, 'n') + axes,
         "Unable to find texture " + std::string(512, 'n') + "!\n"}, // a name cut at 512
        {"{\n" + face + std::string("WA\0LL", 5) + axes,
         "Unable to find texture WA!\n"}, // a NUL byte in a name
        {cube() + "}\n{\n\"classname\" \"light\"\n{\n( 0 6",
         "Error reading plane definition!\nThe map ends early, after line "}, // ends mid-token
    };
    // The same number of padding lines before the body each time, so that
    // line numbers in messages agree: short ones, or ones that move the
    // buffer's edge to `edge` bytes into the body.
    const std::string head = "{\n\"classname\" \"worldspawn\"\n\"mapversion\" \"220\"\n\"wad\" "
                             "\"a.wad\"\n";
    // frame counts the quote, "pad", four digits, quote, blank and quote before the value, plus
    // the closing quote and line break: 11 + 2 = 13; 1000 + i keeps four digits for every i below
    // 140.
    const std::size_t padLines = 140, frame = 13; // frame: the quotes, key and line end
    auto padded = [&](const std::string& body, std::size_t edge) {
        // Padding makes the body begin edge bytes before the end of the first buffer full, so the
        // edge falls edge bytes into the body.
        const std::size_t start = MapFileReader::kBufferSize - edge;
        const std::size_t content =
            edge == std::string::npos ? padLines : start - head.size() - padLines * frame;
        std::string text = head;
        for (std::size_t i = 0; i < padLines; ++i) {
            // The content is spread evenly, the first content % 140 lines getting one more; with
            // 1403 bytes, three lines get 11 x's and the rest 10.
            const std::size_t length = content / padLines + (i < content % padLines ? 1 : 0);
            text +=
                "\"pad" + std::to_string(1000 + i) + "\" \"" + std::string(length, 'x') + "\"\n";
        }
        if (edge != std::string::npos) {
            EXPECT_EQ(text.size(), start);
        }
        return text + body;
    };
    for (const auto& c : cases) {
        const std::string& body = c.body;
        // The reference parse keeps the body well inside the buffer; each edge position must give
        // exactly the same summary.
        const std::string expected = summary(parse(padded(body, std::string::npos)));
        EXPECT_NE(expected.find(c.shows), std::string::npos) << expected.substr(0, 300);
        // Every byte offset is tried for the first 80 bytes, then every ninth; ASSERT stops at the
        // first edge that differs.
        for (std::size_t edge = 0; edge < body.size(); edge += edge < 80 ? 1 : 9) {
            SCOPED_TRACE(testing::Message() << "edge at " << edge << " of " << body.substr(0, 20));
            ASSERT_EQ(summary(parse(padded(body, edge))), expected);
        }
    }
}
