// The README's worked example map, taken from the README itself (the code
// block after the "example map" marker): Trevisk converts it beside the demo
// WAD3 archive without a warning or an error, and the game's loader loads
// the result from the run folder (its textures from gfx/) with its room, its
// light, its start and its level end, the level end ahead of the start in
// the facing the game gives the player, room behind the start for the chase
// camera (120 units behind the player and 80 above it, a body of radius 30:
// nearer its back wall, the camera starts above the ceiling), and every
// corner of the room lit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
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
};

} // namespace

TEST_F(ExampleMap, TheReadmesRoomConvertsAndLoadsWithItsLightStartAndLevelEnd)
{
    const std::string map = exampleFromReadme();
    ASSERT_FALSE(map.empty()) << "no example map in the README";
    const std::filesystem::path work =
        std::filesystem::path(KELVARON_BUILD_FOLDER) / "tests/work/content/example";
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
