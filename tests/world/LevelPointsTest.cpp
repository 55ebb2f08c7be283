// The AI path file of the level counter, the nearest-light lookup and the
// random deathmatch start.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "WorldTestSupport.h"
#include "core/Camera.h"
#include "world/LevelCounter.h"

using namespace fixtures;

namespace {

class AiPathTest : public WorldTest {
protected:
    void TearDown() override
    {
        g_levelCounter = 0;
        WorldTest::TearDown();
    }
    int loadWithAi(const std::string& aiText, const char* aiFile = "levels/Level1.ai")
    {
        writeFile(aiFile, aiText);
        EXPECT_EQ(loadLevel(levelWith({floorQuad(0, 0, 64, 0)})), kLoadOk);
        return g_aiNodeCount;
    }
};

} // namespace

TEST_F(AiPathTest, NodesAreReadUntilTheEndLine)
{
    struct Case {
        const char* text;
        int count;
    } cases[] = {
        {"//path\n\n10 20 30\r\n//between\n40 50 60\nE\n70 80 90\n", 2},
        {"1 2 3\nEND\n4 5 6\n", 1},
        {"E\n1 2 3\n", 0},
        {"//nothing but comments\n", 0},
        {"1 2 3\n4 5 6\n", 2}, // no end line: the file's end ends the list
    };
    for (const Case& c : cases) {
        EXPECT_EQ(loadWithAi(c.text), c.count) << c.text;
        for (int i = 0; i < kMaxAiNodes; ++i)
            EXPECT_EQ(g_aiNodes[i].used, i < c.count) << c.text << " node " << i;
    }
    loadWithAi("//path\n10 20 30\n40 50 60\nE\n");
    EXPECT_EQ(g_aiNodes[1].position.x, 40.0f);
    EXPECT_EQ(g_aiNodes[1].position.y, 50.0f);
    EXPECT_EQ(g_aiNodes[1].position.z, 60.0f);
    EXPECT_TRUE(logHas("WARNING>> AI path file levels/Level1.ai has no end line"));
}

TEST_F(AiPathTest, UnsafeAiFiles)
{
    // No file at all.
    EXPECT_EQ(loadLevel(levelWith({floorQuad(0, 0, 64, 0)})), kLoadOk);
    EXPECT_EQ(g_aiNodeCount, 0);
    EXPECT_TRUE(
        logHas("ERROR>> AI path file levels/Level1.ai not found: the level has no AI path nodes"));

    // More than 200 nodes: the first 200 are kept.
    std::string many;
    for (int i = 0; i < 250; ++i)
        many += std::to_string(i) + " 0 0\n";
    EXPECT_EQ(loadWithAi(many + "E\n"), kMaxAiNodes);
    EXPECT_EQ(g_aiNodes[199].position.x, 199.0f);
    EXPECT_TRUE(logHas(
        "ERROR>> AI path file levels/Level1.ai holds more than 200 nodes; the rest are ignored"));

    // Fewer than three reals: the missing ones are 0.
    EXPECT_EQ(loadWithAi("5\n6 7\nabc\nE\n"), 3);
    EXPECT_EQ(g_aiNodes[0].position.x, 5.0f);
    EXPECT_EQ(g_aiNodes[0].position.y, 0.0f);
    EXPECT_EQ(g_aiNodes[1].position.y, 7.0f);
    EXPECT_EQ(g_aiNodes[1].position.z, 0.0f);
    EXPECT_EQ(g_aiNodes[2].position.x, 0.0f);
}

// A node that is not a finite point (written as nan or inf, or beyond the
// float range) is skipped with one line naming the file and the line; the
// nodes around it are numbered on without a gap.
TEST_F(AiPathTest, NodesThatAreNotFiniteAreSkippedWithALineEach)
{
    EXPECT_EQ(loadWithAi("//path\n1 2 3\nnan inf -inf\n4 inf 6\n\n7 8 -inf\n1e39 0 0\n"
                         "NaN 0 0\n9 9 9\nE\n"),
              2);
    EXPECT_EQ(g_aiNodes[0].position.x, 1.0f);
    EXPECT_EQ(g_aiNodes[1].position.x, 9.0f);
    EXPECT_EQ(g_aiNodes[1].position.z, 9.0f);
    EXPECT_FALSE(g_aiNodes[2].used);
    const struct {
        int line;
        const char* text;
    } skipped[] = {
        {3, "nan inf -inf"}, {4, "4 inf 6"}, {6, "7 8 -inf"}, {7, "1e39 0 0"}, {8, "NaN 0 0"}};
    for (const auto& k : skipped)
        EXPECT_TRUE(logHas("ERROR>> AI path file levels/Level1.ai line " + std::to_string(k.line) +
                           " is not a finite point and is skipped: " + k.text))
            << k.text;
    int lines = 0;
    for (const std::string& l : logLines())
        lines += l.find("is not a finite point") != std::string::npos;
    EXPECT_EQ(lines, 5);
}

TEST_F(AiPathTest, TheLevelCounterChoosesTheFile)
{
    writeFile("levels/Level1.ai", "1 0 0\nE\n");
    writeFile("levels/Level2.ai", "1 0 0\n2 0 0\nE\n");
    writeFile("levels/Level4.ai", "1 0 0\n2 0 0\n3 0 0\nE\n");
    struct Case {
        int counter, nodes;
    } cases[] = {{0, 1}, {1, 1}, {3, 1}, {4, 2}, {5, 3}, {6, 1}};
    for (const Case& c : cases) {
        g_levelCounter = c.counter;
        ASSERT_EQ(loadLevel(levelWith({floorQuad(0, 0, 64, 0)})), kLoadOk);
        EXPECT_EQ(g_aiNodeCount, c.nodes) << "level counter " << c.counter;
        EXPECT_TRUE(logHas("Opening AI File for level " + std::to_string(c.counter)));
    }
}

TEST_F(WorldTest, NearestLightComparesWholeDistances)
{
    levelfile::Level level = levelWith({floorQuad(0, 0, 64, 0)});
    level.entities.push_back(pointEntity("Light", 0, 0, 0));
    level.entities.push_back(pointEntity("Light", 20, 0, 0));
    ASSERT_EQ(loadLevel(level), kLoadOk);
    struct Case {
        float toFirst, toSecond;
        float expectedX;
    } cases[] = {{10.4f, 10.9f, 0}, {10.9f, 10.4f, 0}, {11.2f, 10.9f, 20}, {50, 50, 0}};
    for (const Case& c : cases) {
        // A point on the line between the lights, off it sideways so that
        // the two distances are as wanted.
        const float along = (c.toFirst * c.toFirst - c.toSecond * c.toSecond + 20 * 20) / 40;
        const float side = std::sqrt(c.toFirst * c.toFirst - along * along);
        const Vector3 from(along, side, 0);
        ASSERT_NEAR(from.distanceTo(Vector3(0, 0, 0)), c.toFirst, 1e-3);
        ASSERT_NEAR(from.distanceTo(Vector3(20, 0, 0)), c.toSecond, 1e-3);
        EXPECT_EQ(world.nearestLightTo(from).x, c.expectedX) << c.toFirst << " / " << c.toSecond;
    }
}

TEST_F(WorldTest, NearestLightSkipsLightsWhoseOriginIsNotANumber)
{
    // Lights whose position is not a number or an infinity, first and later
    // in the list; the finite ones still win by their whole distances. The
    // level file cannot hold such an origin (the loader refuses it), so the
    // positions are set after the load.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    levelfile::Level level = levelWith({floorQuad(0, 0, 64, 0)});
    auto light = [](const std::string& origin) {
        levelfile::Entity e;
        e.className = "Light";
        e.property("origin", origin).property("radius", "100");
        return e;
    };
    for (const char* origin : {"1 0 0", "100 0 0", "2 0 0", "40 0 0", "3 0 0"})
        level.entities.push_back(light(origin));
    ASSERT_EQ(loadLevel(level), kLoadOk);
    ASSERT_EQ(world.lightCount, 5);
    world.lights[0].position = Vector3(nan, 0, 0);
    world.lights[2].position = Vector3(0, inf, 0);
    world.lights[4].position = Vector3(-nan, -nan, -nan);
    struct Case {
        Vector3 from;
        float expectedX;
    } cases[] = {{Vector3(0, 0, 0), 40},
                 {Vector3(90, 0, 0), 100},
                 {Vector3(1e9f, 0, 0), 100},
                 {Vector3(3e9f, 0, 0), 100}};
    for (const Case& c : cases) {
        const Vector3 p = world.nearestLightTo(c.from);
        EXPECT_EQ(p.x, c.expectedX) << c.from.x;
        EXPECT_EQ(p.y, 0.0f);
        EXPECT_EQ(p.z, 0.0f);
    }

    // With no usable light the lookup answers as in a level without lights.
    levelfile::Level broken = levelWith({floorQuad(0, 0, 64, 0)});
    broken.entities.push_back(light("1 2 3"));
    broken.entities.push_back(light("4 5 6"));
    ASSERT_EQ(loadLevel(broken), kLoadOk);
    world.lights[0].position = Vector3(nan, nan, nan);
    world.lights[1].position = Vector3(inf, 0, -inf);
    g_camera.setPosition(7, 8, 9);
    const Vector3 p = world.nearestLight();
    EXPECT_EQ(p.x, 7.0f);
    EXPECT_EQ(p.y, 8.0f);
    EXPECT_EQ(p.z, 9.0f);
}

TEST_F(WorldTest, WithoutLightsTheNearestLightIsTheCamerasPosition)
{
    ASSERT_EQ(loadLevel(levelWith({floorQuad(0, 0, 64, 0)})), kLoadOk);
    g_camera.setPosition(7, 8, 9);
    const Vector3 p = world.nearestLight();
    EXPECT_EQ(p.x, 7.0f);
    EXPECT_EQ(p.y, 8.0f);
    EXPECT_EQ(p.z, 9.0f);
}

TEST_F(WorldTest, RandomDeathmatchStart)
{
    ASSERT_EQ(loadLevel(levelWith({floorQuad(0, 0, 64, 0)})), kLoadOk);
    for (int i = 0; i < 2; ++i) {
        const Vector3 p = world.randomDeathmatchStart();
        EXPECT_EQ(p.x, 1.0f);
        EXPECT_EQ(p.y, 1.0f);
        EXPECT_EQ(p.z, 1.0f);
    }
    const std::vector<std::string> lines = logLines();
    EXPECT_EQ(
        std::count(lines.begin(), lines.end(), "ERROR://  NO DEATHMATCH STARTS IN THIS LEVEL"), 2);

    levelfile::Level level = levelWith({floorQuad(0, 0, 64, 0)});
    level.entities.push_back(pointEntity("DeathmatchStart", 10, 0, 0));
    level.entities.push_back(pointEntity("DeathmatchStart", 20, 0, 0));
    ASSERT_EQ(loadLevel(level), kLoadOk);
    bool seen[2] = {false, false};
    for (int i = 0; i < 50; ++i) {
        const float x = world.randomDeathmatchStart().x;
        ASSERT_TRUE(x == 10.0f || x == 20.0f) << x;
        seen[x == 20.0f] = true;
    }
    EXPECT_TRUE(seen[0] && seen[1]);
}
