// A level load's stages: the log lines and progress texts in order, the
// census and the points taken from entities, the puzzle chord, the enemies,
// the sound nodes, the fan triangles, the baked light colours and the
// release of the previous level.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "WavWriter.h"
#include "WorldTestSupport.h"
#include "audio/Sound3D.h"
#include "audio/SoundSystem.h"
#include "core/Camera.h"
#include "platform/doubles/SoundRecordingDevice.h"

using namespace fixtures;

namespace {

// Texture-0 triangle in the y = 0 plane, facing +y (a light below leaves it dark). Its vertices
// lie at distances 10, sqrt 200 and sqrt 300 from a light at (0, 10, 0), which the light cases
// rely on.
levelfile::Polygon upTriangle()
{
    return levelfile::polygonWithPlane(0, {vtx(0, 0, 0), vtx(0, 0, 10), vtx(10, 0, 10)});
}

// Builds a Light entity with its radius written as an integer. A null colour or type leaves that
// property out entirely, which the colour-inheritance and non-pulsing cases need.
levelfile::Entity light(double x, double y, double z, int radius, const char* colour,
                        const char* type = nullptr)
{
    levelfile::Entity e = pointEntity("Light", x, y, z);
    e.property("radius", std::to_string(radius));
    if (colour)
        e.property("color", colour);
    if (type)
        e.property("Type", type);
    return e;
}

// Index of the first log line equal to text at or after from; -1 when none.
int findFrom(const std::vector<std::string>& lines, const std::string& text, int from)
{
    // Starting the scan at from lets callers match a list as an ordered subsequence: each hit
    // starts the next search one line later.
    for (int i = from; i < static_cast<int>(lines.size()); ++i) {
        if (lines[i] == text)
            return i;
    }
    return -1;
}

} // namespace

TEST_F(WorldTest, ALoadWritesItsLogLinesAndProgressInStageOrder)
{
    // Two quads with textures 0 and 1 make two polygons that split into four triangles, matching
    // the texture, polygon and triangle log lines below.
    levelfile::Level level = levelWith({floorQuad(0, 0, 64, 0), floorQuad(64, 0, 64, 0, 1)});
    level.entities.push_back(pointEntity("PlayerStart", 1, 2, 3));
    level.entities.push_back(light(0, 50, 0, 100, "1 1 1 1", "1"));
    levelfile::Entity enemy = pointEntity("Enemy", 5, 6, 7);
    level.entities.push_back(enemy);
    levelfile::Entity gem = pointEntity("Gems", 0, 0, 0);
    level.entities.push_back(gem);
    // The .ogg path is logged as .wav. The bracketed 5 in the log is this entity's index, with
    // worldspawn counted as 0.
    levelfile::Entity sound = pointEntity("Sound_Node", 4, 5, 6);
    sound.property("Min_Distance", "10")
        .property("Max_Distance", "500")
        .property("File_Path", "sounds/wind.ogg");
    level.entities.push_back(sound);
    ASSERT_EQ(loadLevel(level), kLoadOk);

    // Checked as a subsequence: other lines may sit between these, but each must come after the
    // one before it.
    const std::vector<std::string> expected = {
        "Initializing Dravek System",
        "Opening levels/test.dvk",
        "levels/test.dvk successfully opened.",
        "2 Textures Loaded",
        "2 Polygons loaded from Entity worldspawn",
        "Opening AI File for level 0",
        "Initialized Camera Origin to 1,2,3",
        "ENEMY COUNT 1",
        "GEMCOUNT1",
        "SSSSSSSSSS Sound Stuff SSSSSSSSSSS",
        "",
        "# of sound_nodes = 1",
        "",
        "sound_node [5] has 4 properties",
        "Min dist  : 10",
        "Max dist  : 500",
        "File path : sounds/wind.wav",
        "location  : 4 5 6",
        "",
        "SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS",
        "Found 1 lights",
        "1 of them are pulsing lights",
        "worldspawn's 2 Polygons split into 4 Triangles",
        "All Polygons initialized into Linked List",
        "Octree Parent Node Created",
        "Octree Created with 1 Nodes",
        "Collision System Initialized",
    };
    const std::vector<std::string> lines = logLines();
    int at = 0;
    for (const std::string& text : expected) {
        int found = findFrom(lines, text, at);
        ASSERT_GE(found, 0) << "missing or out of order: \"" << text << "\"";
        at = found + 1;
    }

    // One progress window is opened and closed per load, with the same title as the first log
    // line.
    EXPECT_EQ(progress.opens, 1);
    EXPECT_EQ(progress.closes, 1);
    EXPECT_FALSE(progress.isOpen);
    EXPECT_EQ(progress.title, "Initializing Dravek System");
    const std::vector<std::string> tasks = {
        "text Loading World Data", "text Create Indexed Triangles", "text Creating Triangles",
        "text Initialize Linked List", "text Creating Octree"};
    at = 0;
    for (const std::string& task : tasks) {
        int found = findFrom(progress.calls, task, at);
        ASSERT_GE(found, 0) << task;
        at = found + 1;
    }
    // Stage 4 sets (i + 1) x 100 / p before each polygon: 50 then 100.
    int first = findFrom(progress.calls, "bar 50", 0);
    ASSERT_GE(first, 0);
    // The two bar calls are adjacent: no other progress call falls between the two worldspawn
    // polygons.
    EXPECT_EQ(progress.calls[first + 1], "bar 100");
    // Close must be the final progress call, after every bar and text.
    EXPECT_EQ(progress.calls.back(), "close");
}

TEST_F(WorldTest, TheLastPlayerStartPlacesTheCamera)
{
    levelfile::Level level = levelWith({floorQuad(0, 0, 64, 0)});
    level.entities.push_back(pointEntity("PlayerStart", 1, 2, 3));
    level.entities.push_back(pointEntity("PlayerStart", 10, 20, 30));
    // A non-default view set before the load shows that the census resets the view to (1, 0, 0).
    g_camera.setView(0, 0, 1);
    ASSERT_EQ(loadLevel(level), kLoadOk);
    EXPECT_TRUE(logHas("Initialized Camera Origin to 1,2,3"));
    // Each PlayerStart is logged, but the camera ends at the later one.
    EXPECT_TRUE(logHas("Initialized Camera Origin to 10,20,30"));
    EXPECT_EQ(g_camera.getX(), 10.0f);
    EXPECT_EQ(g_camera.getY(), 20.0f);
    EXPECT_EQ(g_camera.getZ(), 30.0f);
    EXPECT_EQ(g_camera.getView().x, 1.0f);
    EXPECT_EQ(g_camera.getView().y, 0.0f);
    EXPECT_EQ(g_camera.getView().z, 0.0f);
}

TEST_F(WorldTest, LevelEndAndForceFieldCarryOverToALevelWithoutThem)
{
    levelfile::Level first = levelWith({floorQuad(0, 0, 64, 0)});
    EXPECT_FALSE(world.levelEndSet);
    ASSERT_EQ(loadLevel(first), kLoadOk);
    EXPECT_FALSE(world.levelEndSet);
    EXPECT_FALSE(world.forceFieldSet);

    levelfile::Level second = first;
    second.entities.push_back(pointEntity("LevelEnd", 1, 2, 3));
    // Of the two LevelEnd entities, the later one at 4,5,6 is kept.
    second.entities.push_back(pointEntity("LevelEnd", 4, 5, 6));
    second.entities.push_back(pointEntity("ForceField", 7, 8, 9));
    ASSERT_EQ(loadLevel(second), kLoadOk);
    EXPECT_TRUE(world.levelEndSet);
    EXPECT_EQ(world.levelEnd.x, 4.0f);
    EXPECT_EQ(world.levelEnd.y, 5.0f);
    EXPECT_EQ(world.forceField.position.z, 9.0f);

    // Reloading a level that has neither entity keeps the previous level's values and flags,
    // because a load does not reset them.
    ASSERT_EQ(loadLevel(first), kLoadOk);
    EXPECT_TRUE(world.levelEndSet);
    EXPECT_TRUE(world.forceFieldSet);
    EXPECT_EQ(world.levelEnd.x, 4.0f);
    EXPECT_EQ(world.forceField.position.x, 7.0f);
}

TEST_F(WorldTest, ThePuzzleChordIsThreeDifferentTonesAndTheOthersAscend)
{
    levelfile::Level level = levelWith({floorQuad(0, 0, 64, 0)});
    writeLevel("p.dvk", level);
    for (unsigned seed = 1; seed <= 20; ++seed) {
        // Each seed gives a different rand() sequence, so twenty seeded loads exercise the chord
        // choice. The level file is written once and loaded directly.
        std::srand(seed);
        ASSERT_EQ(world.load("p.dvk"), kLoadOk);
        const int* c = world.puzzleChord;
        const int* o = world.puzzleOthers;
        std::vector<int> all = {c[0], c[1], c[2], o[0], o[1], o[2]};
        EXPECT_NE(c[0], c[1]);
        EXPECT_NE(c[1], c[2]);
        EXPECT_NE(c[0], c[2]);
        EXPECT_LT(o[0], o[1]);
        EXPECT_LT(o[1], o[2]);
        std::sort(all.begin(), all.end());
        // Sorted together, the six values form 0..5, so the chord and the others split the six
        // tones between them with no repeats.
        EXPECT_EQ(all, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    }
}

TEST_F(WorldTest, PolygonsBecomeFansWithIdsRunningAcrossTheEntity)
{
    levelfile::Polygon five = levelfile::polygonWithPlane(
        1, {vtx(0, 0, 0, 0, 0), vtx(0, 0, 10, 0, 1), vtx(5, 0, 15, 0.5, 1.5), vtx(10, 0, 10, 1, 1),
            vtx(10, 0, 0, 1, 0)});
    // The five-vertex polygon fans into 5 - 2 = 3 triangles; with the quad's 2, the worldspawn
    // holds 5.
    levelfile::Level level = levelWith({floorQuad(100, 100, 10, 0), five});
    levelfile::Entity door;
    door.className = "func_door";
    // A second entity with one quad shows that triangle counts are kept per entity.
    door.polygons = {floorQuad(0, 0, 4, 20)};
    level.entities.push_back(door);
    ASSERT_EQ(loadLevel(level), kLoadOk);

    const Entity& e = world.entities[0];
    ASSERT_EQ(e.polygonCount, 5);
    EXPECT_EQ(world.entities[1].polygonCount, 2);
    // Fan triangle t takes source vertices 0, t + 1 and t + 2.
    const int fan[3][3] = {{0, 1, 2}, {0, 2, 3}, {0, 3, 4}};
    const levelfile::Polygon& source = level.entities[0].polygons[1];
    for (int t = 0; t < 5; ++t)
        EXPECT_EQ(e.polygons[t].triangleId, t);
    for (int t = 0; t < 3; ++t) {
        // The quad's two triangles come first, so the fan starts at index 2.
        const Polygon& tri = e.polygons[2 + t];
        EXPECT_EQ(tri.textureIndex, 1);
        EXPECT_EQ(tri.vertexCount, 3);
        EXPECT_EQ(tri.indexCount, 3);
        // All five source vertices have y = 0, which gives normal (0, 1, 0) and plane distance 0.
        EXPECT_FLOAT_EQ(tri.normal.y, 1.0f);
        EXPECT_FLOAT_EQ(tri.planeD, 0.0f);
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(tri.vertices[c].x, static_cast<float>(source.vertices[fan[t][c]].x));
            EXPECT_EQ(tri.vertices[c].z, static_cast<float>(source.vertices[fan[t][c]].z));
            EXPECT_EQ(tri.vertices[c].u, static_cast<float>(source.vertices[fan[t][c]].u));
        }
        // Each triangle has its own vertex block.
        EXPECT_NE(tri.vertices, e.polygons[1 + t].vertices);
    }
    EXPECT_TRUE(logHas("func_door's 1 Polygons split into 2 Triangles"));

    // The world polygon list copies the worldspawn's triangles, sharing vertices.
    int n = 0;
    // Walked through next from polygonListHead. It ends after the worldspawn's five triangles, so
    // the door's triangles are not on it.
    for (const Polygon* p = world.polygonListHead; p; p = p->next, ++n) {
        EXPECT_EQ(p->triangleId, n);
        EXPECT_EQ(p->vertices, e.polygons[n].vertices);
    }
    EXPECT_EQ(n, 5);
    EXPECT_EQ(world.polygonListTail->triangleId, 4);
}

TEST_F(WorldTest, LightsBakeIntoVerticesWithinTheirRadius)
{
    struct Case {
        const char* what;
        std::vector<levelfile::Entity> lights;
        float r[3], g[3];
        unsigned char pulseA[3], pulseB[3];
    };
    const float i0 = 0.5f; // d 10 straight above
    // Intensity is (radius - d) / radius, scaled by the cosine 10 / d between the up normal and a
    // light 10 above. For d = sqrt 200 that is about 0.293 x 0.707 = 0.207; for d = sqrt 300,
    // about 0.134 x 0.577 = 0.077.
    const float i1 = static_cast<float>((20 - std::sqrt(200.0)) * (10 / std::sqrt(200.0)) / 20);
    const float i2 = static_cast<float>((20 - std::sqrt(300.0)) * (10 / std::sqrt(300.0)) / 20);
    // Reading the cases: colours add with no clamp at 1, and a vertex at exactly the radius gets
    // nothing. Type 1 and 2 set pulseA and pulseB on vertices within reach, even on a face turned
    // away. A light on a vertex lights only that vertex, since for the others it lies in the
    // face's plane. A missing colour repeats the previous light's, which is black for the first
    // light.
    const Case cases[] = {
        {"one light",
         {light(0, 10, 0, 20, "1 0.5 0.25 1")},
         {i0, i1, i2},
         {i0 / 2, i1 / 2, i2 / 2},
         {0, 0, 0},
         {0, 0, 0}},
        {"exactly at the radius",
         {light(0, 20, 0, 20, "1 1 1 1", "1")},
         {0, 0, 0},
         {0, 0, 0},
         {0, 0, 0},
         {0, 0, 0}},
        {"face turned away",
         {light(0, -10, 0, 20, "1 1 1 1", "2")},
         {0, 0, 0},
         {0, 0, 0},
         {0, 0, 0},
         {1, 1, 1}},
        {"two lights add up past 1",
         {light(0, 10, 0, 20, "1.5 1 1 1", "1"), light(0, 10, 0, 20, "1.5 0 0 1")},
         {3 * i0, 3 * i1, 3 * i2},
         {i0, i1, i2},
         {1, 1, 1},
         {0, 0, 0}},
        {"radius 0",
         {light(0, 0, 0, 0, "1 1 1 1", "1")},
         {0, 0, 0},
         {0, 0, 0},
         {0, 0, 0},
         {0, 0, 0}},
        {"a light on a vertex",
         {light(0, 0, 0, 20, "1 1 1 1")},
         {1, 0, 0},
         {1, 0, 0},
         {0, 0, 0},
         {0, 0, 0}},
        {"the first light without colour is black",
         {light(0, 10, 0, 20, nullptr, "1")},
         {0, 0, 0},
         {0, 0, 0},
         {1, 1, 1},
         {0, 0, 0}},
        {"a light without colour takes the one before",
         {light(1000, 0, 0, 20, "0 1 0 1"), light(0, 10, 0, 20, nullptr)},
         {0, 0, 0},
         {i0, i1, i2},
         {0, 0, 0},
         {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        levelfile::Level level = levelWith({upTriangle()});
        for (const levelfile::Entity& l : c.lights)
            level.entities.push_back(l);
        ASSERT_EQ(loadLevel(level), kLoadOk);
        // upTriangle is the only worldspawn polygon and stays a single triangle, so polygon 0
        // holds the three vertices checked.
        const Vertex* v = world.entities[0].polygons[0].vertices;
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(v[k].r, c.r[k], 1e-5) << "vertex " << k;
            EXPECT_NEAR(v[k].g, c.g[k], 1e-5) << "vertex " << k;
            EXPECT_EQ(v[k].pulseA, c.pulseA[k]) << "vertex " << k;
            EXPECT_EQ(v[k].pulseB, c.pulseB[k]) << "vertex " << k;
        }
        // Every Light entity is counted, including ones that reach no vertex or have no colour.
        EXPECT_EQ(world.lightCount, static_cast<int>(c.lights.size()));
    }
}

TEST_F(WorldTest, NonNumbersCannotReachTheBakedColours)
{
    // A triangle with two equal vertices has no normal; a colour may be "nan".
    levelfile::Polygon flat =
        levelfile::polygonWithPlane(0, {vtx(0, 0, 0), vtx(0, 0, 0), vtx(10, 0, 10)});
    // The degenerate triangle becomes polygon 0, and upTriangle becomes polygon 1.
    levelfile::Level level = levelWith({flat, upTriangle()});
    level.entities.push_back(light(0, 10, 0, 20, "1 1 1 1"));
    level.entities.push_back(light(0, 10, 0, 20, "nan 0 inf 1"));
    ASSERT_EQ(loadLevel(level), kLoadOk);
    for (int t = 0; t < world.entities[0].polygonCount; ++t) {
        for (int k = 0; k < 3; ++k) {
            const Vertex& v = world.entities[0].polygons[t].vertices[k];
            EXPECT_TRUE(std::isfinite(v.r) && std::isfinite(v.g) && std::isfinite(v.b))
                << t << " " << k;
        }
    }
    // The triangle without a normal receives no light at all.
    EXPECT_EQ(world.entities[0].polygons[0].vertices[0].r, 0.0f);
    // 0.5 is what the first light alone gives at distance 10, so the light with nan and inf adds
    // nothing to red.
    EXPECT_NEAR(world.entities[0].polygons[1].vertices[0].r, 0.5f, 1e-6);
}

TEST_F(WorldTest, EveryLoadPutsTheFirstLightFirst)
{
    levelfile::Level level = levelWith({upTriangle()});
    level.entities.push_back(light(1, 2, 3, 5, "1 1 1 1"));
    level.entities.push_back(light(4, 5, 6, 5, "1 1 1 1"));
    ASSERT_EQ(loadLevel(level), kLoadOk);
    // A second load of the same level rebuilds the light list instead of appending, so the count
    // stays 2 and the first light stays first.
    ASSERT_EQ(loadLevel(level), kLoadOk);
    ASSERT_EQ(world.lightCount, 2);
    EXPECT_EQ(world.lights[0].position.x, 1.0f);
    EXPECT_EQ(world.lights[1].position.y, 5.0f);
}

TEST_F(WorldTest, PointsTakenFromEntities)
{
    levelfile::Level level = levelWith({floorQuad(0, 0, 64, 0)});
    level.entities.push_back(pointEntity("DeathmatchStart", 1, 2, 3));
    // A gem's Type becomes its colour; without a Type, the colour is 0.
    level.entities.push_back(pointEntity("Gems", 4, 5, 6).property("Type", "5"));
    level.entities.push_back(pointEntity("Gems", 7, 8, 9));
    level.entities.push_back(pointEntity("MenuOptions", 10, 11, 12).property("Type", "3"));
    level.entities.push_back(pointEntity("Corpse", 13, 14, 15).property("Type", "2"));
    level.entities.push_back(pointEntity("DeathmatchStart", 16, 17, 18));
    level.entities.push_back(pointEntity("gems", 0, 0, 0)); // class names are compared exactly
    ASSERT_EQ(loadLevel(level), kLoadOk);

    ASSERT_EQ(world.deathmatchStartCount, 2);
    EXPECT_EQ(world.deathmatchStarts[1].position.x, 16.0f);
    ASSERT_EQ(world.gemCount, 2);
    EXPECT_EQ(world.gems[0].colour, 5);
    EXPECT_EQ(world.gems[0].position.y, 5.0f);
    EXPECT_EQ(world.gems[1].colour, 0);
    ASSERT_EQ(world.menuOptionCount, 1);
    EXPECT_EQ(world.menuOptions[0].type, 3);
    // No radius property is given, yet every menu option gets radius 40.
    EXPECT_EQ(world.menuOptions[0].radius, 40.0f);
    EXPECT_EQ(world.menuOptions[0].position.z, 12.0f);
    ASSERT_EQ(world.corpseCount, 1);
    EXPECT_EQ(world.corpses[0].type, 2);
    EXPECT_EQ(world.corpses[0].position.x, 13.0f);
    EXPECT_TRUE(logHas("GEMCOUNT2"));
}

TEST_F(WorldTest, EnemiesTakeTypeAndHealthAndAtMost100AreKept)
{
    // Three node lines before the closing E give g_aiNodeCount 3.
    writeFile("levels/Level1.ai", "1 2 3\n4 5 6\n7 8 9\nE\n");
    levelfile::Level level = levelWith({floorQuad(0, 0, 64, 0)});
    level.entities.push_back(pointEntity("Enemy", 1, 2, 3).property("Type", "3"));
    level.entities.push_back(
        pointEntity("Enemy", 4, 5, 6).property("health", "250").property("Type", "2"));
    // 100 more enemies make 102, two beyond the 100-slot limit.
    for (int i = 0; i < 100; ++i)
        level.entities.push_back(pointEntity("Enemy", i, 0, 0));
    ASSERT_EQ(loadLevel(level), kLoadOk);

    EXPECT_TRUE(logHas("ENEMY COUNT 102"));
    EXPECT_TRUE(logHas("ERROR>> 102 enemies in the level; only the first 100 are kept"));
    EXPECT_TRUE(logHas("ERROR>> Enemy entity 101 skipped: a level holds at most 100 enemies"));
    EXPECT_TRUE(logHas("ERROR>> Enemy entity 102 skipped: a level holds at most 100 enemies"));
    ASSERT_EQ(g_enemyCount, 100);
    EXPECT_EQ(g_enemies[0].type, 3);
    // An enemy without a health property gets 100, and one without a Type gets type 0.
    EXPECT_EQ(g_enemies[0].health, 100.0f);
    EXPECT_EQ(g_enemies[0].position.y, 2.0f);
    EXPECT_EQ(g_enemies[1].type, 2);
    EXPECT_EQ(g_enemies[1].health, 250.0f);
    EXPECT_EQ(g_enemies[99].type, 0);
    // Slot 99 holds loop enemy 97, because the two typed enemies take slots 0 and 1 and enemy
    // entities 101 and 102 are dropped.
    EXPECT_EQ(g_enemies[99].position.x, 97.0f);
    ASSERT_EQ(g_aiNodeCount, 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(g_enemies[5].visitedNodes[i], 0);
}

// Sound nodes load through a recording sound device, so the distances and
// positions that reach each node can be read back.
class SoundNodeTest : public WorldTest {
protected:
    void SetUp() override
    {
        // The base setup runs first. The previous device is kept in saved so that TearDown can put
        // it back and later tests do not inherit the recorder.
        WorldTest::SetUp();
        saved = g_soundSystem.device;
        g_soundSystem.device = std::make_shared<platform::SoundRecordingDevice>();
        std::filesystem::create_directories("sounds");
        // Two short, silent, mono, 16-bit files at 22050 Hz give the sound nodes something real to
        // load.
        for (const char* name : {"sounds/a.wav", "sounds/b.wav"})
            ASSERT_TRUE(content::writeWav16(name, 1, 22050, std::vector<int16_t>(64, 0)));
    }
    void TearDown() override
    {
        // Restored before the base teardown, undoing SetUp in reverse order.
        g_soundSystem.device = saved;
        WorldTest::TearDown();
    }
    std::shared_ptr<platform::SoundDevice> saved;
};

TEST_F(SoundNodeTest, SoundNodesTakeTheirDistancesAndAWavPath)
{
    levelfile::Level level = levelWith({floorQuad(0, 0, 64, 0)});
    // Everything from the first '.' is replaced, so sounds/a.b.c becomes sounds/a.wav.
    level.entities.push_back(
        pointEntity("Sound_Node", 1, 2, 3).property("File_Path", "sounds/a.b.c"));
    level.entities.push_back(pointEntity("Sound_Node", 0, 0, 0)
                                 .property("Min_Distance", "20")
                                 .property("File_Path", "sounds/b.ogg"));
    level.entities.push_back(pointEntity("Sound_Node", 0, 0, 0)
                                 .property("Max_Distance", "300")
                                 .property("File_Path", "sounds/b.wav"));
    level.entities.push_back(
        pointEntity("Sound_Node", 0, 0, 0).property("File_Path", "sounds/nodot"));
    ASSERT_EQ(loadLevel(level), kLoadOk);
    ASSERT_EQ(g_soundNodeCount, 4);
    EXPECT_TRUE(logHas("File path : sounds/a.wav"));
    EXPECT_TRUE(logHas("File path : sounds/b.wav"));
    EXPECT_TRUE(
        logHas("ERROR>> Sound node file path without '.': sounds/nodot; the node has no sound"));
    EXPECT_TRUE(logHas("location  : 1 2 3"));
    EXPECT_TRUE(logHas("sound_node [3] has 3 properties"));

    struct Want {
        float min, max;
    } want[] = {{1, 1e9f}, {20, 1e9f}, {20, 300}};
    for (int i = 0; i < 3; ++i) {
        float minDistance = 0, maxDistance = 0, x = 0, y = 0, z = 0;
        ASSERT_TRUE(g_soundNodes[i].getMinDistance(minDistance)) << i;
        ASSERT_TRUE(g_soundNodes[i].getMaxDistance(maxDistance)) << i;
        EXPECT_EQ(minDistance, want[i].min) << i;
        EXPECT_EQ(maxDistance, want[i].max) << i;
        ASSERT_TRUE(g_soundNodes[i].getPosition(x, y, z));
        if (i == 0) {
            EXPECT_EQ(y, 2.0f);
            EXPECT_EQ(z, 3.0f);
        }
    }
    float unused;
    // The node whose path had no '.' holds no sound, so its getters return false.
    EXPECT_FALSE(g_soundNodes[3].getMinDistance(unused)); // no sound

    levelfile::Level next = levelWith({floorQuad(0, 0, 64, 0)});
    next.entities.push_back(pointEntity("Sound_Node", 1, 2, 3));
    ASSERT_EQ(loadLevel(next), kLoadOk);
    // The node count restarts with each load instead of accumulating.
    EXPECT_EQ(g_soundNodeCount, 1);
    const std::vector<std::string> lines = logLines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "# of sound_nodes = 1"), 1);
    // The log keeps both loads' lines, with one count line for each load.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "# of sound_nodes = 4"), 1);
}

TEST_F(SoundNodeTest, TheNextLoadReleasesTheLevelButKeepsTheFirstLevelsSoundNodes)
{
    levelfile::Level menu = levelWith({floorQuad(0, 0, 64, 0)});
    menu.entities.push_back(
        pointEntity("Sound_Node", 1, 2, 3).property("File_Path", "sounds/a.wav"));
    ASSERT_EQ(loadLevel(menu), kLoadOk);
    // Held to check that later loads neither reuse nor free this first level's node array.
    Sound3D* menuSounds = g_soundNodes;
    ASSERT_NE(menuSounds, nullptr);

    levelfile::Level level = levelWith({floorQuad(0, 0, 64, 0), floorQuad(0, 64, 64, 0)});
    level.entities.push_back(pointEntity("Sound_Node", 4, 5, 6));
    // Three loads of the same level each release the one before. The four polygons checked below
    // are the last load's two quads.
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(loadLevel(level), kLoadOk);
        EXPECT_NE(g_soundNodes, menuSounds);
    }
    // The option menu's sounds are still alive (the address sanitizer
    // reports a use after free otherwise); the leak checker reports any
    // level that was not released.
    float x = 0, y = 0, z = 0;
    // Reading the first level's node after three later loads must still find its position, with y
    // = 2.
    ASSERT_TRUE(menuSounds[0].getPosition(x, y, z));
    EXPECT_EQ(y, 2.0f);
    EXPECT_EQ(world.entities[0].polygonCount, 4);
}
