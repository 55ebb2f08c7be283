// The camera script of a level file: the world loader hands the level's
// entity table to the director, whose text fields then point into the values
// the level reader stored (cut at their line end, whatever line ends the file
// was written with).
#include "ScriptFixture.h"

#include "LevelFileWriter.h"
#include "play/GameHooks.h"
#include "world/World.h"
#include "world/WorldHooks.h"

#include <cstring>
#include <fstream>
#include <string>

using scripttest::ScriptTest;

namespace {

bool anyTexture(const char*, int, int)
{
    return true;
}

levelfile::Entity shot(const std::string& label, int scene, int number, double x)
{
    levelfile::Entity e;
    e.className = "Camera";
    e.origin(x, 0, 64);
    e.property("camera_label", label);
    e.property("camera_scene", std::to_string(scene));
    e.property("camera_number", std::to_string(number));
    e.property("camera_caption", "a caption for " + label);
    return e;
}

class ScriptLevelFile : public ScriptTest, public ::testing::WithParamInterface<const char*> {
protected:
    void TearDown() override
    {
        g_worldHooks = saved;
        g_world = nullptr;
        ScriptTest::TearDown();
    }
    WorldHooks saved = g_worldHooks;
};

TEST_P(ScriptLevelFile, ALoadedLevelsCamerasTriggerAndCaptionsReachTheDirector)
{
    levelfile::Level level;
    level.textures = {"floor"};
    levelfile::Entity world;
    world.className = "worldspawn";
    level.entities.push_back(world);
    level.entities.push_back(shot("second", 1, 2, 200));
    level.entities.push_back(shot("first", 1, 1, 100));
    levelfile::Entity trigger;
    trigger.className = "SceneTrigger";
    trigger.origin(0, 0, 0);
    trigger.property("scene_number", "1");
    trigger.property("scene_trigger_radius", "300");
    trigger.property("scene_level_load", "1");
    level.entities.push_back(trigger);
    {
        std::ofstream out("script.dvk", std::ios::binary);
        out << levelfile::LevelFileWriter(GetParam()).text(level);
    }

    installWorldHooks();
    World loaded;
    loaded.textureLoader = anyTexture;
    g_world = &loaded;
    ASSERT_EQ(loaded.load("script.dvk"), kLoadOk);

    ASSERT_EQ(director.shotCount, 2);
    EXPECT_TRUE(director.scriptPresent);
    EXPECT_STREQ(director.shots[0].label, "first\n");
    EXPECT_STREQ(director.shots[1].label, "second\n");
    EXPECT_STREQ(director.shots[0].caption, "a caption for first\n");
    EXPECT_FLOAT_EQ(director.shots[1].position.x, 200.0f);
    // The texts are the world's own property values, not copies.
    bool inTable = false;
    for (int i = 0; i < loaded.entityCount; ++i)
        for (int k = 0; k < loaded.entities[i].propertyCount; ++k)
            inTable |= director.shots[0].label == loaded.entities[i].properties[k].value;
    EXPECT_TRUE(inTable);
    ASSERT_EQ(director.triggerCount, 1);
    EXPECT_EQ(director.triggers[0].sceneNumber, 1);
    EXPECT_FLOAT_EQ(director.triggers[0].radius, 300.0f);
    EXPECT_EQ(director.triggers[0].levelLoad, 1);
    EXPECT_EQ(logCount("scenes  = 1"), 1);
}

INSTANTIATE_TEST_SUITE_P(LineEnds, ScriptLevelFile, ::testing::Values("\r\n", "\n"),
                         [](const auto& info) {
                             return std::string(info.param[0] == '\r' ? "CrLf" : "Lf");
                         });

} // namespace
