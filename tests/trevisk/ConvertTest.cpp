// The conversion: the level file by its grammar, the binary twin
// "test.cmf", the dump "Debug.txt", and every way a conversion fails.
#include "Convert.h"
#include "MapFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>

using namespace trevisk;
using namespace trevisk_test;

namespace {

class Conversion : public ScratchFolderTest {
protected:
    // Two WADs give three textures in all, one of them only in b.wad.
    void SetUp() override
    {
        ScratchFolderTest::SetUp();
        writeWad("a.wad", {{"WALL", 64, 64}, {"floor", 128, 32}});
        writeWad("b.wad", {{"sky", 32, 32}});
    }
    // Writes the map to test.map and converts it, keeping what the conversion printed in out for
    // the test's checks.
    int convert(const std::string& map, const std::string& level = "out.dvk")
    {
        writeFile("test.map", map);
        testing::internal::CaptureStdout();
        int result = convertMap("test.map", level.c_str());
        out = testing::internal::GetCapturedStdout();
        return result;
    }
    std::string out;
};

// Reads the little-endian records of "test.cmf".
class CmfReader {
public:
    // Reads sequentially from at_. A short read reports one failure, moves to the end so any later
    // read fails too, and returns 0.
    explicit CmfReader(std::string bytes) : b_(std::move(bytes)) {}
    std::uint32_t u32()
    {
        std::uint32_t v = 0;
        if (at_ + 4 > b_.size())
            return fail();
        // The bytes are copied as stored, which matches their little-endian order on a
        // little-endian host.
        std::memcpy(&v, b_.data() + at_, 4);
        at_ += 4;
        return v;
    }
    double f64()
    {
        double v = 0;
        if (at_ + 8 > b_.size())
            return fail();
        std::memcpy(&v, b_.data() + at_, 8);
        at_ += 8;
        return v;
    }
    std::string text()
    {
        std::size_t nul = b_.find('\0', at_);
        // The comma operator runs fail() for its report and returns an empty string.
        if (nul == std::string::npos)
            return fail(), "";
        std::string t = b_.substr(at_, nul - at_);
        at_ = nul + 1;
        return t;
    }
    bool atEnd() const { return at_ == b_.size(); }

private:
    std::uint32_t fail()
    {
        ADD_FAILURE() << "test.cmf ends early";
        at_ = b_.size();
        return 0;
    }
    std::string b_;
    std::size_t at_ = 0;
};

// The worldspawn entity left open: each test appends its wad line, brushes and the closing brace.
const std::string kWorldHead = "{\n\"classname\" \"worldspawn\"\n\"mapversion\" \"220\"\n";

} // namespace

// Beyond the counts, surface areas are summed by plane in the level's axes, where the up axis is
// y: a floor facing up at height 0 has d 0, a ceiling facing down at 128 has d = 128, the
// underside at -16 has d = -16.
TEST_F(Conversion, TwoRoomMapGivesAGrammaticalLevelWithTheUnionsSurface)
{
    // Two rooms of 256 x 256 x 128 inside 16-unit walls, joined by a door
    // of 64 x 96 in the shared wall; floor and ceiling slabs run under and
    // over every wall.
    std::string map = kWorldHead + "\"wad\" \"a.wad;b.wad\"\n";
    map += boxBrush({-16, -16, -16}, {544, 272, 0}, {"floor"});
    map += boxBrush({-16, -16, 128}, {544, 272, 144}, {"sky"});
    map += boxBrush({-16, -16, 0}, {0, 272, 128});
    map += boxBrush({528, -16, 0}, {544, 272, 128});
    map += boxBrush({-16, -16, 0}, {544, 0, 128});
    map += boxBrush({-16, 256, 0}, {544, 272, 128});
    map += boxBrush({256, 0, 0}, {272, 96, 128});
    map += boxBrush({256, 160, 0}, {272, 256, 128});
    map += boxBrush({256, 96, 96}, {272, 160, 128});
    map += "}\n{\n\"classname\" \"PlayerStart\"\n\"origin\" \"64 64 32\"\n}\n";
    map += "{\n\"classname\" \"Light\"\n\"origin\" \"300 100 64\"\n\"radius\" \"300\"\n\"color\" "
           "\"1 0.5 0.25 1\"\n}\n";
    ASSERT_EQ(convert(map), 0) << out;
    EXPECT_NE(out.find("Entities:\t3\n"), std::string::npos) << out;
    EXPECT_NE(out.find("Textures:\t3\n"), std::string::npos) << out;

    LevelFile level = readLevelFile("out.dvk");
    EXPECT_EQ(level.wads, (std::vector<std::string>{"a.wad", "b.wad"}));
    EXPECT_EQ(level.textures, (std::vector<std::string>{"floor", "sky", "WALL"}));
    ASSERT_EQ(level.entities.size(), 3u);
    const LevelEntity& world = level.entities[0];
    EXPECT_EQ(world.className, "worldspawn");
    ASSERT_EQ(world.properties.size(), 1u);
    EXPECT_EQ(world.properties[0], (std::pair<std::string, std::string>{"wad", "a.wad;b.wad"}));
    EXPECT_EQ(level.entities[1].className, "PlayerStart");
    EXPECT_EQ(level.entities[1].properties[0].second, "64 64 32"); // editor axes, as text
    EXPECT_TRUE(level.entities[1].polygons.empty());
    EXPECT_EQ(level.entities[2].properties.size(), 3u);
    EXPECT_EQ(level.entities[2].properties[2].second, "1 0.5 0.25 1");

    double floorUp = 0, ceilingDown = 0, lintelDown = 0, bottom = 0;
    for (const LevelPolygon& p : world.polygons) {
        ASSERT_GE(p.vertices.size(), 3u);
        EXPECT_LT(p.textureId, 3u);
        EXPECT_NEAR(std::hypot(p.plane[0], p.plane[1], p.plane[2]), 1, 1e-5);
        for (const auto& v : p.vertices)
            EXPECT_NEAR(p.plane[0] * v[0] + p.plane[1] * v[1] + p.plane[2] * v[2] + p.plane[3], 0,
                        1e-3);
        double a = polygonArea(p);
        if (p.plane[1] > 0.99 && std::fabs(p.plane[3]) < 1e-6)
            floorUp += a;
        if (p.plane[1] < -0.99 && std::fabs(p.plane[3] - 128) < 1e-6)
            ceilingDown += a;
        if (p.plane[1] < -0.99 && std::fabs(p.plane[3] - 96) < 1e-6)
            lintelDown += a;
        if (p.plane[1] < -0.99 && std::fabs(p.plane[3] + 16) < 1e-6)
            bottom += a;
    }
    // The door is 64 wide (y 96 to 160) through the 16-thick wall (x 256 to 272): 16 × 64 = 1024
    // of floor.
    EXPECT_NEAR(floorUp, 2 * 256 * 256 + 16 * 64, 1e-3); // the floor of both rooms and the door
    EXPECT_NEAR(ceilingDown, 2 * 256 * 256, 1e-3);       // the rooms' ceilings
    EXPECT_NEAR(lintelDown, 16 * 64, 1e-3);              // over the door
    // The slab spans x -16 to 544 and y -16 to 272: 560 × 288.
    EXPECT_NEAR(bottom, 560 * 288, 1e-3);                // the outside below, whole

    // Texture coordinates are in repeats of the WAD texture's size: the
    // floor's top spans 560 x 288 units of a 128 x 32 texture.
    std::string text = readFile("out.dvk");
    // No blank lines, and no spaces before a line end.
    EXPECT_EQ(text.find("\n\n"), std::string::npos);
    EXPECT_EQ(text.find(" \r\n"), std::string::npos);
}

// The twin's records in order: WAD count and names, texture count and names, entity count, then
// per entity its class, property count and pairs, and polygon count with each polygon's texture
// id, four plane numbers, corner count and corners.
TEST_F(Conversion, BinaryTwinHoldsTheSameRecords)
{
    std::string map = kWorldHead + "\"wad\" \"a.wad;b.wad\"\n" +
                      boxBrush({0, 0, 0}, {64, 64, 64}, {"sky"}) +
                      "}\n{\n\"classname\" \"info_null\"\n\"target\" \"t1\"\n}\n";
    ASSERT_EQ(convert(map), 0) << out;
    LevelFile level = readLevelFile("out.dvk");
    // "CMF" and the mark byte 2, followed directly by the WAD count.
    CmfReader raw(readFile("test.cmf"));
    EXPECT_EQ(raw.u32(), 0x02464D43u);
    EXPECT_EQ(raw.u32(), 2u);
    EXPECT_EQ(raw.text(), "a.wad");
    EXPECT_EQ(raw.text(), "b.wad");
    EXPECT_EQ(raw.u32(), 1u);
    EXPECT_EQ(raw.text(), "sky");
    ASSERT_EQ(raw.u32(), 2u);
    EXPECT_EQ(raw.text(), "worldspawn");
    ASSERT_EQ(raw.u32(), 1u);
    EXPECT_EQ(raw.text(), "wad");
    EXPECT_EQ(raw.text(), "a.wad;b.wad");
    std::uint32_t polygons = raw.u32();
    ASSERT_EQ(polygons, level.entities[0].polygons.size());
    for (const LevelPolygon& p : level.entities[0].polygons) {
        EXPECT_EQ(raw.u32(), p.textureId);
        for (double c : p.plane)
            EXPECT_NEAR(raw.f64(), c, 1e-5 * (1 + std::fabs(c)));
        std::uint32_t n = raw.u32();
        ASSERT_EQ(n, p.vertices.size());
        for (const auto& v : p.vertices)
            for (double c : v)
                EXPECT_NEAR(raw.f64(), c, 1e-5 * (1 + std::fabs(c)));
    }
    EXPECT_EQ(raw.text(), "info_null");
    EXPECT_EQ(raw.u32(), 1u);
    EXPECT_EQ(raw.text(), "target");
    EXPECT_EQ(raw.text(), "t1");
    EXPECT_EQ(raw.u32(), 0u);
    EXPECT_TRUE(raw.atEnd());
}

TEST_F(Conversion, DumpListsEveryPropertyAndPolygon)
{
    std::string map =
        kWorldHead + "\"wad\" \"a.wad\"\n" + boxBrush({0, 0, 0}, {64, 64, 64}) + "}\n";
    // The dump uses CR LF lines: the properties, a blank line, then each polygon's tID, plane and
    // corners.
    ASSERT_EQ(convert(map), 0) << out;
    std::string dump = readFile("Debug.txt");
    EXPECT_EQ(
        dump.rfind("{\r\nclassname = worldspawn\r\nwad = a.wad\r\n\r\ntID = 0\r\nplane = ", 0), 0u)
        << dump;
    // The -x face of the cube: normal (-1, 0, 0), d = -0 written with its sign.
    EXPECT_NE(dump.find("plane = -1x + 0y + 0z + -0 = 0\r\n"), std::string::npos) << dump;
    EXPECT_NE(dump.find("plane = 0x + 1y + 0z + -64 = 0\r\n"), std::string::npos) << dump;
    EXPECT_NE(dump.find("\r\n64, 64, 64 ["), std::string::npos) << dump;
    EXPECT_EQ(dump.substr(dump.size() - 3), "}\r\n");
    std::size_t corners = 0;
    for (std::size_t at = dump.find(" ["); at != std::string::npos; at = dump.find(" [", at + 1))
        ++corners;
    // Each corner line holds one " [": 6 faces × 4 corners = 24.
    EXPECT_EQ(corners, 24u);
}

// Left out: a brush of one face, which has no corners; properties with an empty value, an empty
// key or a value starting with "/"; and the entity with no property at all, leaving 3 entities.
TEST_F(Conversion, PropertiesAndPolygonsTheLevelFileCannotCarryAreLeftOut)
{
    std::string map =
        kWorldHead + "\"wad\" \"a.wad\"\n" + boxBrush({0, 0, 0}, {64, 64, 64}) +
        // a brush of one face: a polygon without corners
        "{\n" + faceLine({0, 0, 200}, {64, 0, 200}, {0, 64, 200}, "WALL") + "}\n}\n" +
        "{\n\"classname\" \"Camera\"\n\"camera_caption\" \"\"\n\"camera_label\" \"/comment\"\n"
        "\"\" \"nokey\"\n\"camera_number\" \"3\"\n}\n" +
        "{\n}\n" + // an entity without any property
        "{\n\"classname\" \"Label\"\n\"label_label\" \"end\"\n}\n";
    ASSERT_EQ(convert(map), 0) << out;
    LevelFile level = readLevelFile("out.dvk");
    ASSERT_EQ(level.entities.size(), 3u);
    EXPECT_EQ(level.entities[0].polygons.size(), 6u);
    EXPECT_EQ(level.entities[1].className, "Camera");
    ASSERT_EQ(level.entities[1].properties.size(), 1u);
    EXPECT_EQ(level.entities[1].properties[0].first, "camera_number");
    EXPECT_EQ(level.entities[2].className, "Label");
}

TEST_F(Conversion, EntityWithOnlyItsClassNameHasNoPropertyLines)
{
    std::string map = kWorldHead + "\"wad\" \"a.wad\"\n}\n{\n\"classname\" \"LevelEnd\"\n}\n";
    ASSERT_EQ(convert(map), 0) << out;
    std::string text = readFile("out.dvk");
    EXPECT_NE(text.find("//Entity Class Name\r\nLevelEnd\r\n//Number of "
                        "Properties\r\n0\r\n//Number of Polygons\r\n0\r\n"),
              std::string::npos);
    // 25 is the length of "//Number of Polygons\r\n0\r\n", so the file must end with that block.
    EXPECT_EQ(text.substr(text.size() - 25), "//Number of Polygons\r\n0\r\n");
}

TEST_F(Conversion, FirstEntityWithoutWadIsAFailedConversion)
{
    // The worldspawn entity has no wad; the second entity's wad does not count.
    ASSERT_EQ(
        convert(
            "{\n\"classname\" \"worldspawn\"\n}\n{\n\"classname\" \"x\"\n\"wad\" \"a.wad\"\n}\n"),
        1);
    EXPECT_NE(out.find("Unable to find WAD files used in map!\n"), std::string::npos);
    // The failed level is not written; the side files still are.
    EXPECT_FALSE(fileExists("out.dvk"));
    // Only the 4-byte header is in the twin when the conversion fails here.
    EXPECT_EQ(readFile("test.cmf"), std::string("CMF\x02", 4));
    EXPECT_TRUE(fileExists("Debug.txt"));
}

TEST_F(Conversion, FailuresWriteNoLevelFile)
{
    // Without its closing brace the cube's entity never ends, which is the first failing case
    // below.
    std::string cube = boxBrush({0, 0, 0}, {64, 64, 64});
    // A brush of no thickness (its -x and +x faces in one plane): the
    // corners of its side faces coincide in pairs and cannot be ordered.
    std::string degenerate = cube;
    // Skipping the "{\n" line and the first face line makes the second face line the one replaced.
    std::size_t second = degenerate.find('\n', 2) + 1;
    degenerate.replace(
        second, degenerate.find('\n', second) + 1 - second,
        faceLine({0, 64, 0}, {0, 0, 0}, {0, 0, 64}, "WALL", "[ 0 1 0 0 ]", "[ 0 0 -1 0 ]"));
    // Eight bytes, after which the file ends.
    writeFile("short.wad", "WAD3\x01\x00\x00\x00");
    struct Case {
        std::string map;
        std::string message;
    } cases[] = {
        {kWorldHead + "\"wad\" \"a.wad\"\n" + cube, "Error parsing !\n"},
        {kWorldHead + "\"wad\" \"missing.wad\"\n" + cube + "}\n",
         std::string(std::strerror(ENOENT)) + "\n"},
        {kWorldHead + "\"wad\" \"a.wad;\"\n" + cube + "}\n",
         std::string(std::strerror(ENOENT)) + "\n"},
        {kWorldHead + "\"wad\" \"short.wad\"\n" + cube + "}\n", "WAD3 file is malformed.\n"},
        {kWorldHead + "\"wad\" \"a.wad\"\n" + degenerate + "}\n", "Error: Degenerate polygon!\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.map);
        EXPECT_EQ(convert(c.map), 1);
        EXPECT_NE(out.find(c.message), std::string::npos) << out;
        EXPECT_FALSE(fileExists("out.dvk"));
        EXPECT_FALSE(fileExists("test.cmf"));
        EXPECT_FALSE(fileExists("Debug.txt"));
    }
    testing::internal::CaptureStdout();
    // Called directly so the map file does not exist at all.
    EXPECT_EQ(convertMap("no-such.map", "out.dvk"), 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Error parsing !\nMap file \"no-such.map\": " + std::string(std::strerror(ENOENT)) +
                  "\n");
}

TEST_F(Conversion, LevelPathInAMissingFolderTouchesNothing)
{
    // Failing on the level's folder must happen before either side file is written.
    EXPECT_EQ(convert(kWorldHead + "\"wad\" \"a.wad\"\n}\n", "no/such/folder/out.dvk"), 1);
    EXPECT_FALSE(fileExists("test.cmf"));
    EXPECT_FALSE(fileExists("Debug.txt"));
}

TEST_F(Conversion, NumbersUseSixSignificantDigits)
{
    // A slanted face gives normals like 0.707107; a thin brush small numbers.
    // A wedge: the cube's -x, -y, +y and -z faces and a slanted top x + z = 64.
    std::string faces = boxFaces({0, 0, 0}, {64, 64, 64});
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < faces.size();) {
        std::size_t lf = faces.find('\n', at) + 1;
        lines.push_back(faces.substr(at, lf - at));
        at = lf;
    }
    std::string map = kWorldHead + "\"wad\" \"a.wad\"\n{\n" + lines[0] + lines[2] + lines[3] +
                      lines[4] + faceLine({0, 64, 64}, {64, 64, 0}, {64, 0, 0}, "WALL") + "}\n}\n";
    ASSERT_EQ(convert(map), 0) << out;
    std::string text = readFile("out.dvk");
    // The slanted plane x + z = 64 has the normal (1, 0, 1) / √2, whose components print as
    // 0.707107 with six digits.
    EXPECT_NE(text.find("0.707107"), std::string::npos) << text;
    LevelFile level = readLevelFile("out.dvk");
    // Four faces of the cube plus the slanted one: 5 polygons.
    EXPECT_EQ(level.entities.at(0).polygons.size(), 5u);
}
