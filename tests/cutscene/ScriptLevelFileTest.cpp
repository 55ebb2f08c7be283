// The camera script of a level file: the world loader hands the level's
// entity table to the director, whose text fields then point into the values
// the level reader stored (cut at their line end, whatever line ends the file
// was written with); a scene that starts at once after a slow load still
// shows its first shot for the shot's whole time.
#include "ScriptFixture.h"

#include "LevelFileWriter.h"
#include "platform/doubles/ProgressRecording.h"
#include "play/GameHooks.h"
#include "support/GlobalsGuard.h"
#include "world/World.h"
#include "world/WorldHooks.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <string_view>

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

levelfile::Entity sceneTrigger(int radius, int levelLoad)
{
    levelfile::Entity e;
    e.className = "SceneTrigger";
    e.origin(0, 0, 0);
    e.property("scene_number", "1");
    e.property("scene_trigger_radius", std::to_string(radius));
    e.property("scene_level_load", std::to_string(levelLoad));
    return e;
}

// The game's receivers without a game object: the loaded level's table
// reaches the director as in the game. The guard puts the hooks and g_world back.
class ScriptLevelFile : public ScriptTest, public ::testing::WithParamInterface<const char*> {
protected:
    testsupport::GlobalsGuard globals;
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
    level.entities.push_back(sceneTrigger(300, 1));
    {
        std::ofstream out("script.dvk", std::ios::binary);
        out << levelfile::LevelFileWriter(GetParam()).text(level);
    }

    installGameHooks(nullptr);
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

// A progress window during whose triangle stage (after the script has been
// handed over) the fake clock moves on, as a slow machine's load does.
class SlowTriangleStage : public platform::RecordingProgressBackend {
public:
    SlowTriangleStage(platform::FakeClock& clock, int ms) : clock(clock), ms(ms) {}
    void setText(const char* text) override
    {
        RecordingProgressBackend::setText(text);
        if (std::string_view(text) == "Create Indexed Triangles")
            clock.advanceMs(ms);
    }

private:
    platform::FakeClock& clock;
    int ms;
};

class SlowLoad : public ScriptLevelFile {};

// The credits' shape: the player starts inside the trigger of a scene whose
// first shot is a 5 s title.
TEST_P(SlowLoad, ASceneStartedRightAfterTheLoadShowsItsFirstShotItsWholeTime)
{
    const int loadMs = std::atoi(GetParam());
    levelfile::Level level;
    level.textures = {"floor"};
    levelfile::Entity world;
    world.className = "worldspawn";
    level.entities.push_back(world);
    levelfile::Entity target;
    target.className = "Label";
    target.origin(0, 500, 0);
    target.property("label_label", "target");
    level.entities.push_back(target);
    for (int n : {1, 2}) {
        levelfile::Entity e = shot(n == 1 ? "title" : "next", 1, n, 100.0 * n);
        e.property("camera_timer", "5");
        e.property("camera_look_at", "target");
        level.entities.push_back(e);
    }
    level.entities.push_back(sceneTrigger(300, 0));
    {
        std::ofstream out("slow.dvk", std::ios::binary);
        out << levelfile::LevelFileWriter("\n").text(level);
    }

    installGameHooks(nullptr);
    World loaded;
    loaded.textureLoader = anyTexture;
    g_world = &loaded;
    player.position = Vector3(0, 0, 0);
    {
        SlowTriangleStage progress(clock, loadMs);
        ASSERT_EQ(loaded.load("slow.dvk"), kLoadOk);
        ASSERT_TRUE(std::find(progress.calls.begin(), progress.calls.end(),
                              "text Create Indexed Triangles") != progress.calls.end());
    }

    // Frames of 100 ms from the first one after the load.
    double titleFrom = -1, titleTo = -1;
    for (int f = 0; f < 200 && titleTo < 0; ++f) {
        clock.advanceMs(100);
        const double now = clock.nanoseconds / 1e9;
        director.update();
        const std::string caption = director.caption ? director.caption : "";
        if (caption == "a caption for title\n" && titleFrom < 0)
            titleFrom = now;
        else if (caption != "a caption for title\n" && titleFrom >= 0)
            titleTo = now;
    }
    ASSERT_GE(titleFrom, 0) << "the title was never shown";
    ASSERT_GE(titleTo, 0) << "the title never ended";
    EXPECT_GE(titleTo - titleFrom, 5.0) << "load after the hand-over: " << loadMs << " ms";
    EXPECT_LE(titleTo - titleFrom, 5.25);
}

INSTANTIATE_TEST_SUITE_P(LoadAfterHandOver, SlowLoad, ::testing::Values("0", "2000", "6000"),
                         [](const auto& info) { return std::string("Ms") + info.param; });

} // namespace
