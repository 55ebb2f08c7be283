// The README's worked example map, taken from the README itself (the code
// block after the "example map" marker): Trevisk converts it beside the demo
// WAD3 archive without a warning or an error, and the game's loader loads
// the result from the run folder (its textures from gfx/) with its room, its
// light, its start and its level end, the level end ahead of the start in
// the facing the game gives the player, room behind the start for the chase
// camera (120 units behind the player and 80 above it, a body of radius 30:
// nearer its back wall, the camera starts above the ceiling), and every
// corner of the room lit. Its floor follows the README's advice on baked
// light: cut into pieces no more than 256 units a side, so that the floor
// under the light, far from the room's corners, is lit nearly as brightly
// as a corner of its own there would be.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

#include "DemoLevelFixture.h"
#include "actors/Player.h"

using namespace content_test;

namespace {

// The lines of the first code block after the marker line, each with its
// line feed; "" when the README has no such block.
std::string exampleFromReadme()
{
    std::ifstream in(testsupport::sourceFolder() + "/README.md");
    std::string line, text;
    bool marked = false, inside = false;
    while (std::getline(in, line)) {
        if (!marked) {
            marked = line == "<!-- example map -->";
            continue;
        }
        if (line.rfind("```", 0) == 0) {
            if (inside)
                return text;
            inside = true;
            continue;
        }
        if (inside)
            text += line + "\n";
    }
    return "";
}

std::string readAll(const std::filesystem::path& path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class ExampleMap : public DemoLevelFixture {
protected:
    ExampleMap() : DemoLevelFixture(64, 48) {}

    // Converts the README's example beside the demo archive, with no
    // warning or error, and loads the level it gives into `world`.
    void convertAndLoad()
    {
        const std::string map = exampleFromReadme();
        ASSERT_FALSE(map.empty()) << "no example map in the README";
        // A folder for each test: ctest runs them side by side.
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        const std::filesystem::path work =
            std::filesystem::path(KELVARON_BUILD_FOLDER) / "tests/work/content/example" / name;
        std::filesystem::remove_all(work);
        std::filesystem::create_directories(work);
        std::ofstream(work / "room.map") << map;
        std::filesystem::copy_file(std::filesystem::path(KELVARON_BUILD_FOLDER) /
                                       "content_work/kelvaron.wad",
                                   work / "kelvaron.wad");
        const std::string command = "cd '" + work.string() + "' && QT_QPA_PLATFORM=offscreen '" +
                                    KELVARON_TREVISK + "' room.map room.dvk > trevisk.log 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << readAll(work / "trevisk.log");
        const std::string log = readAll(work / "trevisk.log");
        for (const char* bad : {"rror", "Unable", "Expected", "arning"})
            EXPECT_EQ(log.find(bad), std::string::npos) << log;

        const std::string level = (work / "room.dvk").string();
        g_levelCounter = 1;
        ASSERT_EQ(world.load(level.c_str()), kLoadOk);
    }
};

// The first number of the light's property `key` ("radius", "color"), as
// the level gives it; 0 without one.
float lightNumber(const World& world, const char* key)
{
    for (int i = 0; i < world.entityCount; ++i) {
        const Entity& e = world.entities[i];
        if (std::strcmp(e.className, "Light") != 0)
            continue;
        for (int p = 0; p < e.propertyCount; ++p)
            if (std::strcmp(e.properties[p].key, key) == 0)
                return std::strtof(e.properties[p].value, nullptr);
    }
    return 0.0f;
}

} // namespace

TEST_F(ExampleMap, TheReadmesRoomConvertsAndLoadsWithItsLightStartAndLevelEnd)
{
    ASSERT_NO_FATAL_FAILURE(convertAndLoad());
    EXPECT_EQ(world.lightCount, 1);
    ASSERT_TRUE(world.levelEndSet);
    EXPECT_GE(world.entities[0].polygonCount, 12) << "the room's floor, ceiling and walls";

    // The level end lies ahead of the start, in the start facing.
    Player player;
    player.reset(0.0f, 0.0f, 0.0f, 100.0f);
    const Vector3 start = g_camera.getPosition();
    Vector3 way = world.levelEnd - start;
    way.y = 0.0f;
    way.normalize();
    EXPECT_GT(way.dot(player.facing), std::cos(45.0 * 3.14159265358979 / 180.0))
        << "the level end should lie ahead of the start";
    EXPECT_GT(world.levelEnd.distanceTo(start), 150.0f) << "the level end apart from the start";

    // The chase camera's room: the game's own trace meets nothing 150 units
    // behind the start, nor there 110 units higher.
    const Vector3 back = player.facing * -150.0f;
    const Vector3 up(0.0f, 110.0f, 0.0f);
    for (const auto& [from, along] :
         {std::pair{start, back}, std::pair{start, up}, std::pair{start + up, back}})
        EXPECT_FALSE(traceBlocked(from, from + along))
            << "no room for the chase camera behind the start";

    // Every vertex of the faces that face into the room (the room's inside
    // is x 0..512, y 0..256, z 0..768 in the game's axes) takes some of the light.
    const Entity& e = world.entities[0];
    float darkest = 1e9f;
    int inside = 0;
    for (int i = 0; i < e.polygonCount; ++i) {
        const Polygon& t = e.polygons[i];
        const Vertex* v = t.vertices;
        const Vector3 front =
            Vector3((v[0].x + v[1].x + v[2].x) / 3, (v[0].y + v[1].y + v[2].y) / 3,
                    (v[0].z + v[1].z + v[2].z) / 3) +
            t.normal * 8.0f;
        if (front.x < 0 || front.x > 512 || front.y < 0 || front.y > 256 || front.z < 0 ||
            front.z > 768)
            continue;
        ++inside;
        for (int c = 0; c < 3; ++c)
            darkest = std::min(darkest, std::max({v[c].r, v[c].g, v[c].b}));
    }
    EXPECT_GE(inside, 12) << "two triangles a side of the room";
    EXPECT_GT(darkest, 0.1f) << "a corner the light does not reach";
}

TEST_F(ExampleMap, TheReadmesFloorIsCutIntoPiecesAndLitUnderItsLight)
{
    ASSERT_NO_FATAL_FAILURE(convertAndLoad());
    ASSERT_EQ(world.lightCount, 1);
    const Vector3 light = world.lights[0].position;
    const float radius = lightNumber(world, "radius");
    const float red = lightNumber(world, "color");
    ASSERT_GT(radius, light.y) << "the light should reach the floor under it";
    // What a corner right under the light would take of its red: the light
    // straight above it, (radius - height) / radius.
    const float full = (radius - light.y) / radius * red;

    // The floor: the triangles facing up at the game's height 0.
    const Entity& e = world.entities[0];
    int floor = 0;
    float underLight = -1.0f;
    for (int i = 0; i < e.polygonCount; ++i) {
        const Polygon& t = e.polygons[i];
        const Vertex* v = t.vertices;
        if (t.normal.y < 0.99f || std::fabs(v[0].y) > 0.01f)
            continue;
        ++floor;
        const auto [loX, hiX] = std::minmax({v[0].x, v[1].x, v[2].x});
        const auto [loZ, hiZ] = std::minmax({v[0].z, v[1].z, v[2].z});
        EXPECT_LE(hiX - loX, 256.0f) << "a floor face wider than the README's advice";
        EXPECT_LE(hiZ - loZ, 256.0f) << "a floor face longer than the README's advice";

        // The baked red at the point under the light, blended between the
        // triangle's corners as the drawing blends it.
        const float det =
            (v[1].z - v[2].z) * (v[0].x - v[2].x) + (v[2].x - v[1].x) * (v[0].z - v[2].z);
        const float a =
            ((v[1].z - v[2].z) * (light.x - v[2].x) + (v[2].x - v[1].x) * (light.z - v[2].z)) / det;
        const float b =
            ((v[2].z - v[0].z) * (light.x - v[2].x) + (v[0].x - v[2].x) * (light.z - v[2].z)) / det;
        const float c = 1.0f - a - b;
        if (a >= -1e-4f && b >= -1e-4f && c >= -1e-4f)
            underLight = a * v[0].r + b * v[1].r + c * v[2].r;
    }
    EXPECT_GE(floor, 2) << "the room's floor";
    ASSERT_GE(underLight, 0.0f) << "no floor under the light";
    EXPECT_GT(underLight, 0.5f * full)
        << "the floor under the light is dim: its corners lie far from it";

    // The body falls from the start onto the floor and walks straight on to
    // the level end over the pieces' seams, 20 units a frame, each step
    // followed by the gravity step as the controller does, never leaving
    // the floor.
    Vector3 body = g_camera.getPosition();
    for (int frame = 0; frame < 10; ++frame)
        body = world.moveBody(body, Vector3(0, -30, 0), 0);
    const float rest = body.y;
    EXPECT_NEAR(rest, 31.5f, 0.5f) << "the body should rest on the floor";
    int frames = 0;
    while (body.distanceTo(world.levelEnd) >= 150.0f && frames < 100) {
        Vector3 step = world.levelEnd - body;
        step.y = 0.0f;
        step.normalize();
        body = world.moveBody(body, step * 20.0f, 0);
        body = world.moveBody(body, Vector3(0, -30, 0), 0);
        ASSERT_NEAR(body.y, rest, 0.01f) << "frame " << frames;
        ++frames;
    }
    EXPECT_LT(frames, 30) << "the walk to the level end is held up";
}
