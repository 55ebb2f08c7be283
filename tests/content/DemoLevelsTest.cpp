// Every demo level loads with World::load from the run folder (status 0, the
// real BMP texture loader on a real OpenGL context), holds the enemies, gems,
// lights, options and sound nodes its editor map holds, and keeps the rules
// its part of the game relies on; and each renders lit, textured pixels in
// the middle band from its player start.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cmath>
#include <fstream>
#include <map>
#include <set>

#include "DemoInventory.h"
#include "DemoLevelFixture.h"
#include "support/RunFolder.h"

using namespace content_test;
using namespace testsupport;

namespace {

// Mesa unloads its driver when the last context goes; the leak checker then
// cannot name the driver's own allocations (made while drawing) and so cannot
// tell them from the project's. Keeping the driver loaded keeps them named.
const bool kDriverKept = [] {
    for (const char* lib : {"libGLX_mesa.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
        dlopen(lib, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
    return true;
}();

// Entities of each class in a committed editor map.
std::map<std::string, int> mapClassCounts(const std::string& levelFile)
{
    const std::string stem = levelFile.substr(7, levelFile.size() - 7 - 4); // "levels/" .. ".dvk"
    std::ifstream in(testsupport::sourceFolder() + "/content/maps/" + stem + ".map");
    std::map<std::string, int> counts;
    std::string line;
    const std::string prefix = "\"classname\" \"";
    while (std::getline(in, line))
        if (line.rfind(prefix, 0) == 0)
            ++counts[line.substr(prefix.size(), line.size() - prefix.size() - 1)];
    return counts;
}

int aiFileNodes(const std::string& aiFile)
{
    std::ifstream in(runPath(aiFile));
    std::string line;
    int nodes = 0;
    while (std::getline(in, line) && (line.empty() || line[0] != 'E'))
        if (!line.empty() && line[0] != '/')
            ++nodes;
    return nodes;
}

class DemoLevels : public DemoLevelFixture {
protected:
    static constexpr int kWidth = 160, kHeight = 120;
    DemoLevels() : DemoLevelFixture(kWidth, kHeight) {}
};

} // namespace

TEST_F(DemoLevels, EveryLevelLoadsWithTheCountsItsMapHolds)
{
    for (const LevelInfo& level : demoLevels()) {
        SCOPED_TRACE(level.file);
        ASSERT_EQ(load(level), kLoadOk);
        EXPECT_FALSE(progress.isOpen);
        std::map<std::string, int> expected = mapClassCounts(level.file);
        ASSERT_EQ(expected["worldspawn"], 1);
        EXPECT_EQ(std::string(world.entities[0].className), "worldspawn");
        EXPECT_GT(world.entities[0].polygonCount, 100);
        EXPECT_EQ(g_enemyCount, expected["Enemy"]);
        EXPECT_EQ(world.gemCount, expected["Gems"]);
        EXPECT_EQ(world.lightCount, expected["Light"]);
        EXPECT_GT(world.lightCount, 0);
        EXPECT_EQ(world.menuOptionCount, expected["MenuOptions"]);
        EXPECT_EQ(g_soundNodeCount, expected["Sound_Node"]);
        EXPECT_EQ(world.deathmatchStartCount, expected["DeathmatchStart"]);
        EXPECT_EQ(world.corpseCount, expected["Corpse"]);
        EXPECT_EQ(g_aiNodeCount, aiFileNodes(level.aiFile));
        EXPECT_GT(g_aiNodeCount, 0);
        // One player start, standing well above the floor (every demo floor lies at 0).
        EXPECT_EQ(expected["PlayerStart"], 1);
        EXPECT_GE(g_camera.getY(), 30.0f);
        // Its own level end, away from the start.
        EXPECT_EQ(expected["LevelEnd"], 1);
        EXPECT_GT(world.levelEnd.distanceTo(g_camera.getPosition()), 150.0f);
        // Nothing stands at the origin, where the cut-scene lookups see "not found".
        for (int i = 1; i < world.entityCount; ++i)
            EXPECT_FALSE(world.entities[i].origin.isZero()) << world.entities[i].className;
    }
}

TEST_F(DemoLevels, EachLevelHoldsWhatItsPartOfTheGameNeeds)
{
    const std::vector<LevelInfo>& levels = demoLevels();
    // The option menu: the eight option types, each pair within 300 units,
    // the pairs far enough apart not to overprint.
    ASSERT_EQ(load(levels[0]), kLoadOk);
    ASSERT_EQ(world.menuOptionCount, 8);
    std::map<int, Vector3> options;
    for (int i = 0; i < 8; ++i)
        options[world.menuOptions[i].type] = world.menuOptions[i].position;
    for (int type = 9; type <= 16; ++type)
        ASSERT_TRUE(options.count(type)) << "option type " << type;
    for (int a = 9; a <= 16; ++a)
        for (int b = a + 1; b <= 16; ++b) {
            const float d = options[a].distanceTo(options[b]);
            if ((a - 9) / 2 == (b - 9) / 2)
                EXPECT_LT(d, 300.0f) << a << " and " << b;
            else
                EXPECT_GT(d, 600.0f) << a << " and " << b;
        }
    EXPECT_GE(g_soundNodeCount, 1);

    // Level 1: enemies of types 0, 1 and 4.
    ASSERT_EQ(load(levels[1]), kLoadOk);
    std::set<int> types;
    for (int i = 0; i < g_enemyCount; ++i)
        types.insert(g_enemies[i].type);
    EXPECT_EQ(types, (std::set<int>{0, 1, 4}));

    // Level 2: seven gems of the colours 0 to 6, one enemy of type 2, and the
    // force field across a corridor before the level end.
    ASSERT_EQ(load(levels[3]), kLoadOk);
    ASSERT_EQ(world.gemCount, 7);
    std::set<int> colours;
    for (int i = 0; i < 7; ++i)
        colours.insert(world.gems[i].colour);
    EXPECT_EQ(colours.size(), 7u);
    EXPECT_EQ(*colours.begin(), 0);
    EXPECT_EQ(*colours.rbegin(), 6);
    ASSERT_EQ(g_enemyCount, 1);
    EXPECT_EQ(g_enemies[0].type, 2);
    EXPECT_LT(world.forceField.position.distanceTo(world.levelEnd), 1200.0f);

    // Level 3: pulsing lights of both kinds among its lights, and a corpse.
    ASSERT_EQ(load(levels[4]), kLoadOk);
    EXPECT_EQ(world.corpseCount, 1);
    bool slow = false, fast = false;
    for (int i = 0; i < world.entities[0].polygonCount; ++i)
        for (int v = 0; v < 3; ++v) {
            slow = slow || world.entities[0].polygons[i].vertices[v].pulseA;
            fast = fast || world.entities[0].polygons[i].vertices[v].pulseB;
        }
    EXPECT_TRUE(slow && fast);

    // The portal level: the end boss with at least 200 health and two deathmatch starts.
    ASSERT_EQ(load(levels[5]), kLoadOk);
    ASSERT_EQ(g_enemyCount, 1);
    EXPECT_EQ(g_enemies[0].type, 3);
    EXPECT_GE(g_enemies[0].health, 200.0f);
    EXPECT_GE(world.deathmatchStartCount, 2);
    EXPECT_GE(g_aiNodeCount, 3);
}

TEST_F(DemoLevels, EachLevelRendersLitTexturedPixelsFromItsPlayerStart)
{
    for (const LevelInfo& level : demoLevels()) {
        SCOPED_TRACE(level.file);
        ASSERT_EQ(load(level), kLoadOk);
        const std::vector<unsigned char> pixels = drawBand();
        const int bandHeight = this->bandHeight();
        int lit = 0;
        std::set<int> shades;
        for (size_t i = 0; i < pixels.size(); i += 4) {
            if (pixels[i] + pixels[i + 1] + pixels[i + 2] > 60)
                ++lit;
            shades.insert((pixels[i] >> 3) << 10 | (pixels[i + 1] >> 3) << 5 |
                          (pixels[i + 2] >> 3));
        }
        const int total = kWidth * bandHeight;
        EXPECT_GT(lit, total * 6 / 10) << "the view from the start should be mostly lit surfaces";
        EXPECT_GT(shades.size(), 40u) << "a textured view shows many shades";
    }
}
