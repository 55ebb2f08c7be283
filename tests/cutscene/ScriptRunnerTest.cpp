// The camera script frame by frame on entity tables made here, with the fake
// clock (one second per frame unless said otherwise) and the recording sound
// device: triggers, the idle frame, shot time, glides, the -1 rule, scene
// switches, the shot sound, the level-change request, the error lines, and
// the guards for triggers, empty scripts and zero vectors.
#include "ScriptFixture.h"

#include "audio/Sound3D.h"
#include "core/Camera.h"
#include "core/Settings.h"

#include <cmath>

using scripttest::EntityTable;
using scripttest::Properties;
using scripttest::ScriptTest;

namespace {

// A shot of scene `scene` numbered `number`, captioned with its name, looking
// at "target" unless told otherwise.
Properties shot(const std::string& name, int scene, int number, const std::string& timer = "3.0",
                Properties more = {})
{
    Properties p = {{"camera_label", name + "\n"},
                    {"camera_scene", std::to_string(scene) + "\n"},
                    {"camera_number", std::to_string(number) + "\n"},
                    {"camera_timer", timer + "\n"},
                    {"camera_look_at", "target\n"},
                    {"camera_caption", name + " says\n"},
                    {"camera_interp_to", "NONE\n"}};
    for (auto& kv : more)
        p.push_back(kv);
    return p;
}

Properties trigger(int scene, int radius = 50, int levelLoad = 0)
{
    return {{"scene_number", std::to_string(scene) + "\n"},
            {"scene_trigger_radius", std::to_string(radius) + "\n"},
            {"scene_level_load", std::to_string(levelLoad) + "\n"}};
}

class Runner : public ScriptTest {
protected:
    void SetUp() override
    {
        ScriptTest::SetUp();
        table.add("Label", Vector3(0, 0, 100), {{"label_label", "target\n"}});
    }

    // One frame: the clock moves on by `ms`, then the runner runs.
    int frame(int ms = 1000)
    {
        clock.advanceMs(ms);
        return director.update();
    }
    std::string shownCaption() const { return director.caption ? director.caption : "(null)"; }
    void enterTrigger() { player.position = Vector3(0, 0, 0); }
    void leaveTriggers() { player.position = Vector3(100000, 0, 0); }

    EntityTable table;
};

TEST_F(Runner, IdleFramesRestartTheShotTimer_AndAShotLastsPastItsTimer)
{
    table.add("Camera", Vector3(10, 0, 0), shot("one", 1, 1));
    table.add("Camera", Vector3(20, 0, 0), shot("two", 1, 2));
    table.add("SceneTrigger", Vector3(0, 0, 0), trigger(1));
    load(table);

    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(frame(), 0);
    EXPECT_FALSE(g_settings.cutSceneRunning);
    EXPECT_EQ(director.caption, nullptr);

    enterTrigger();
    // The scene starts in frame 1, so shot one has run 0 s there; frames 1
    // to 4 show it (3.0 s is not past 3.0); frame 5 ends it.
    for (int f = 1; f <= 4; ++f) {
        EXPECT_EQ(frame(), 0);
        EXPECT_EQ(shownCaption(), "one says\n") << f;
        EXPECT_EQ(shotIndex, 0) << f;
    }
    EXPECT_TRUE(g_settings.cutSceneRunning);
    EXPECT_EQ(g_settings.currentScene, 1);
    EXPECT_EQ(frame(), 0);
    EXPECT_EQ(shotIndex, 1);
    EXPECT_EQ(frame(), 0);
    EXPECT_EQ(shownCaption(), "two says\n");
}

TEST_F(Runner, ShotNotBelowTheLastShotsNumberEndsTheSceneWithMinusOne)
{
    for (int n : {1, 2, 3})
        table.add("Camera", Vector3(10.0f * n, 0, 0), shot("s" + std::to_string(n), 1, n, "0.5"));
    table.add("Camera", Vector3(50, 0, 0), shot("last", 2, 2, "0.5")); // the array's last: number 2
    table.add("SceneTrigger", Vector3(0, 0, 0), trigger(1));
    table.add("SceneTrigger", Vector3(900, 0, 0), trigger(2));
    load(table);

    enterTrigger();
    EXPECT_EQ(frame(), 0); // the scene starts: s1 at 0 s
    EXPECT_EQ(shotIndex, 0);
    EXPECT_EQ(frame(), 0); // s1 ends by time (1 < 2)
    EXPECT_EQ(shotIndex, 1);
    EXPECT_EQ(frame(), -1); // s2: 2 is not below 2
    EXPECT_EQ(shownCaption(), "s2 says\n");
    EXPECT_FALSE(g_settings.cutSceneRunning);
    EXPECT_EQ(frame(), 0); // idle: the scene is finished
    EXPECT_TRUE(director.triggers[0].finished);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(frame(), 0);
    EXPECT_NE(shownCaption(), "s3 says\n");
    EXPECT_FALSE(g_settings.cutSceneRunning); // a finished scene never plays again
}

struct GlideCase {
    const char* name;
    float distance;
    const char* rate; // null: the default
    int endsInFrame;
};

class Glide : public Runner, public ::testing::WithParamInterface<GlideCase> {};

TEST_P(Glide, ArrivalEndsTheShotAndTheTimerDoesNot)
{
    const GlideCase& c = GetParam();
    Properties more = {{"camera_interp_to", "goal\n"}};
    if (c.rate)
        more.push_back({"camera_rate", std::string(c.rate) + "\n"});
    table.add("Label", Vector3(0, 10, 5), {{"label_label", "goal\n"}});
    table.add("Camera", Vector3(c.distance, 10, 5), shot("glide", 1, 1, "0", more));
    table.add("Camera", Vector3(5, 5, 5), shot("after", 1, 2));
    table.add("SceneTrigger", Vector3(0, 0, 0), trigger(1));
    load(table);

    enterTrigger();
    int ended = 0;
    for (int f = 1; f <= 200 && !ended; ++f) {
        frame();
        if (shotIndex == 1)
            ended = f;
        else
            EXPECT_TRUE(std::isfinite(g_camera.getX()));
    }
    EXPECT_EQ(ended, c.endsInFrame);
    EXPECT_EQ(director.shots[0].progress, 0.0f); // reset when the shot ended
}

INSTANTIATE_TEST_SUITE_P(Cases, Glide,
                         ::testing::Values(GlideCase{"Slow", 1000, "0.01", 101},
                                           GlideCase{"DefaultRateNear", 200, nullptr, 1},
                                           GlideCase{"DefaultRateFar", 300, nullptr, 2},
                                           // A rate that is not finite does not hold the
                                           // scene: the glide arrives or runs off at once.
                                           GlideCase{"NanRate", 1000, "nan", 2},
                                           GlideCase{"InfiniteRate", 1000, "inf", 1},
                                           GlideCase{"MinusInfiniteRate", 1000, "-inf", 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Runner, CameraStandsAtTheShotAimedAtItsLabel_AndTheListenerFollows)
{
    table.add("Camera", Vector3(0, 0, 40), shot("one", 1, 1, "10"));
    table.add("Camera", Vector3(0, 0, 40), shot("two", 1, 2, "10"));
    table.add("SceneTrigger", Vector3(0, 0, 0), trigger(1));
    load(table);
    g_settings.firstPersonMode = true;

    enterTrigger();
    frame();
    EXPECT_FALSE(g_settings.firstPersonMode);
    const Vector3 eye = g_camera.getPosition(), view = g_camera.getView(), up = g_camera.getUp();
    EXPECT_EQ(eye.z, 40.0f);
    EXPECT_FLOAT_EQ(view.z, 1.0f); // towards "target" at (0, 0, 100)
    EXPECT_FLOAT_EQ(up.y, 1.0f);
    float x = 0, y = 0, z = 0;
    ASSERT_TRUE(sound->getListenerPosition(x, y, z));
    EXPECT_EQ(z, 40.0f);
}

TEST_F(Runner, SecondTriggerSwitchesTheSceneAtOnce)
{
    table.add("Camera", Vector3(10, 0, 0), shot("a1", 1, 1, "0.5"));
    table.add("Camera", Vector3(10, 0, 0), shot("a2", 1, 2, "10"));
    table.add("Camera", Vector3(10, 0, 0), shot("b1", 2, 1, "10"));
    table.add("Camera", Vector3(10, 0, 0), shot("b2", 2, 2, "10"));
    table.add("Camera", Vector3(10, 0, 0), shot("b3", 2, 3, "10"));
    table.add("SceneTrigger", Vector3(0, 0, 0), trigger(1));
    table.add("SceneTrigger", Vector3(500, 0, 0), trigger(2));
    load(table);

    enterTrigger();
    frame(); // the scene starts: a1 at 0 s
    frame();
    EXPECT_EQ(shotIndex, 1);
    player.position = Vector3(500, 0, 0);
    frame();
    EXPECT_EQ(g_settings.currentScene, 2);
    EXPECT_EQ(shownCaption(), "b2 says\n"); // the new scene at the current shot index
}

// Two triggers naming one scene: whichever the player stands in starts the
// scene once; it plays through, ends once and never starts again.
TEST_F(Runner, EachTriggerStartsItsSceneAtMostOnce)
{
    for (const Vector3& standing : {Vector3(500, 0, 0), Vector3(0, 0, 0)}) {
        EntityTable t;
        t.add("Label", Vector3(0, 0, 100), {{"label_label", "target\n"}});
        t.add("Camera", Vector3(10, 0, 0), shot("one", 1, 1, "0.5"));
        t.add("Camera", Vector3(10, 0, 0), shot("two", 1, 2, "0.5"));
        t.add("SceneTrigger", Vector3(0, 0, 0), trigger(1));
        t.add("SceneTrigger", Vector3(500, 0, 0), trigger(1));
        load(t);
        player.position = standing;
        int ends = 0, lastPlaying = 0;
        for (int f = 1; f <= 100; ++f) {
            g_settings.firstPersonMode = true; // a shot playing clears it
            ends += frame() == -1;
            if (!g_settings.firstPersonMode)
                lastPlaying = f;
        }
        const std::string at = "standing at x = " + std::to_string(standing.x);
        EXPECT_EQ(ends, 1) << at;
        EXPECT_LE(lastPlaying, 4) << at;
        EXPECT_FALSE(g_settings.cutSceneRunning) << at;
        EXPECT_TRUE(director.triggers[0].finished) << at;
    }
}

struct TimerCase {
    const char* text;
    float taken;
    bool refused;
};

// A camera timer that is not a number, infinite (also by overflowing the
// float range) or negative is logged with the shot's label and taken as 0,
// so the shot ends at once; a large finite one is what the level asked for.
TEST_F(Runner, HostileCameraTimersAreTakenAsZero_LargeFiniteOnesAreKept)
{
    for (const TimerCase& c :
         {TimerCase{"nan", 0.0f, true}, TimerCase{"inf", 0.0f, true}, TimerCase{"-inf", 0.0f, true},
          TimerCase{"1e39", 0.0f, true}, TimerCase{"-2", 0.0f, true},
          TimerCase{"1e30", 1e30f, false}, TimerCase{"2.5", 2.5f, false}}) {
        EntityTable t;
        t.add("Label", Vector3(0, 0, 100), {{"label_label", "target\n"}});
        t.add("Camera", Vector3(10, 0, 0), shot("hostile", 1, 1, c.text));
        t.add("Camera", Vector3(10, 0, 0), shot("after", 1, 2, "0.5"));
        t.add("SceneTrigger", Vector3(0, 0, 0), trigger(1));
        const int before = static_cast<int>(logLines().size());
        load(t);
        EXPECT_EQ(director.shots[0].timer, c.taken) << c.text;
        int errors = 0;
        const std::vector<std::string> lines = logLines();
        for (std::size_t i = before; i < lines.size(); ++i) {
            const std::string& l = lines[i];
            errors += l.rfind("**ERROR** ", 0) == 0 && l.find("timer") != std::string::npos &&
                      l.size() >= 8 && l.compare(l.size() - 8, 8, " hostile") == 0;
        }
        EXPECT_EQ(errors, c.refused ? 1 : 0) << c.text;

        // Frames of 1 s: a shot taken as 0 s has ended by the second one.
        enterTrigger();
        frame();
        frame();
        EXPECT_EQ(shotIndex, c.refused ? 1 : 0) << c.text;
        leaveTriggers();
    }
}

TEST_F(Runner, ShotSoundStartsOncePerLoad)
{
    ASSERT_NO_FATAL_FAILURE(writeSound("voice.wav"));
    table.add("Camera", Vector3(10, 0, 0),
              shot("one", 1, 1, "0.5",
                   {{"camera_sound_file", "voice.wav\n"}, {"camera_sound_position", "target\n"}}));
    table.add("Camera", Vector3(10, 0, 0), shot("two", 1, 2, "0.5"));
    table.add("SceneTrigger", Vector3(0, 0, 0), trigger(1));
    load(table);
    ASSERT_TRUE(director.shots[0].soundLoaded);

    enterTrigger();
    frame(100);
    EXPECT_EQ(logCount("WE SHOULD BE PLAYING"), 1);
    EXPECT_TRUE(director.shots[0].sound->isPlaying());
    while (shotIndex == 0)
        frame(100);
    // The same shot again in this level: no second start.
    EXPECT_EQ(frame(), -1); // shot two ends the scene
    frame();                // the idle frame finishes it
    director.triggers[0].triggered = director.triggers[0].finished = false;
    frame();
    EXPECT_EQ(shownCaption(), "one says\n");
    EXPECT_EQ(logCount("WE SHOULD BE PLAYING"), 1);
    EXPECT_EQ(device->liveBuffers()[0]->starts, 1);
}

TEST_F(Runner, FinishedLevelLoadSceneRequestsTheNextLevelInEveryIdleFrame)
{
    table.add("Camera", Vector3(10, 0, 0), shot("only", 1, 1, "0.5"));
    table.add("SceneTrigger", Vector3(0, 0, 0), trigger(1, 50, 1));
    load(table);

    enterTrigger();
    EXPECT_EQ(frame(), 0); // the scene starts: its shot at 0 s
    EXPECT_EQ(frame(), -1);
    EXPECT_FALSE(g_settings.levelChangeRequested);
    frame();
    EXPECT_TRUE(g_settings.levelChangeRequested);
    g_settings.levelChangeRequested = false;
    leaveTriggers();
    frame();
    EXPECT_TRUE(g_settings.levelChangeRequested);
}

TEST_F(Runner, MissingLookAtLabelStopsTheSceneWithoutPlacingTheCamera)
{
    table.add("Camera", Vector3(10, 0, 0),
              shot("lost", 1, 1, "10", {{"camera_look_at", "nowhere\n"}}));
    table.add("Camera", Vector3(10, 0, 0), shot("two", 1, 2, "10"));
    table.add("SceneTrigger", Vector3(0, 0, 0), trigger(1));
    load(table);

    enterTrigger();
    EXPECT_EQ(frame(), 0);
    EXPECT_EQ(logCount("**ERROR** invalid look at label for lost"), 1);
    EXPECT_EQ(g_camera.getX(), 0.0f);
    EXPECT_FALSE(g_settings.cutSceneRunning);
    frame();
    EXPECT_TRUE(director.triggers[0].finished);
}

TEST_F(Runner, BadGlideIsLoggedEveryFrameAndTheTimerEndsTheShot)
{
    table.add(
        "Camera", Vector3(10, 0, 0),
        shot("bad", 1, 1, "1.5", {{"camera_interp_to", "nowhere\n"}, {"camera_rate", "0\n"}}));
    table.add("Camera", Vector3(10, 0, 0), shot("two", 1, 2, "0.5"));
    // At the origin: interpolate refuses the glide, so it counts as none.
    table.add("Label", Vector3(0, 10, 5), {{"label_label", "goal\n"}});
    table.add("Camera", Vector3(0, 0, 0),
              shot("origin", 2, 1, "1.5", {{"camera_interp_to", "goal\n"}}));
    table.add("Camera", Vector3(0, 0, 0), shot("origin2", 2, 2));
    table.add("SceneTrigger", Vector3(0, 0, 0), trigger(1));
    table.add("SceneTrigger", Vector3(900, 0, 0), trigger(2));
    load(table);

    enterTrigger();
    for (int f = 1; f <= 3; ++f)
        frame();
    EXPECT_EQ(shotIndex, 1);
    EXPECT_EQ(logCount("**ERROR** invalid interplation label"), 3);
    EXPECT_EQ(logCount("**ERROR** invalid interplation rate"), 3);

    leaveTriggers();
    EXPECT_EQ(frame(), -1); // scene 1's last shot
    frame();                // idle
    player.position = Vector3(900, 0, 0);
    for (int f = 1; f <= 2; ++f)
        frame();
    EXPECT_EQ(g_settings.currentScene, 2);
    EXPECT_EQ(shotIndex, 0);
    frame(); // past 1.5 s since the scene started
    EXPECT_EQ(shotIndex, 1);
    EXPECT_GE(logCount("**ERROR** Invalid Start Point"), 1);
}

TEST_F(Runner, TriggersThatCannotStartAScene)
{
    struct Case {
        const char* name;
        bool withShot;
        int scene;
    };
    for (const Case& c : {Case{"scene beyond the scenes", true, 2}, Case{"scene 0", true, 0},
                          Case{"no shots at all", false, 1}}) {
        EntityTable t;
        t.add("Label", Vector3(0, 0, 100), {{"label_label", "target\n"}});
        if (c.withShot)
            t.add("Camera", Vector3(10, 0, 0), shot("one", 1, 1));
        t.add("SceneTrigger", Vector3(0, 0, 0), trigger(c.scene));
        t.add("SceneTrigger", Vector3(0, 0, 0), trigger(c.scene));
        load(t);
        enterTrigger();
        for (int f = 0; f < 3; ++f)
            EXPECT_EQ(frame(), 0) << c.name;
        EXPECT_FALSE(g_settings.cutSceneRunning) << c.name;
        EXPECT_EQ(g_settings.currentScene, 0) << c.name;
        EXPECT_FALSE(director.triggers[0].triggered) << c.name;
    }
}

TEST_F(Runner, ZeroViewKeepsThePreviousView_AndAVerticalViewThePreviousUp)
{
    table.add("Camera", Vector3(0, 0, 100),
              shot("onTarget", 1, 1, "0.5")); // stands on its look-at point
    table.add("Camera", Vector3(0, -50, 100), shot("below", 1, 2, "0.5")); // looks straight up
    table.add("Camera", Vector3(0, -50, 100), shot("end", 1, 3, "10"));
    table.add("SceneTrigger", Vector3(0, 0, 0), trigger(1));
    load(table);
    g_camera.setView(1, 0, 0);
    g_camera.setUp(0, 0, 1);

    enterTrigger();
    frame();
    EXPECT_EQ(g_camera.getZ(), 100.0f);
    EXPECT_EQ(g_camera.getView().x, 1.0f);
    EXPECT_EQ(g_camera.getUp().z, 1.0f);
    frame(); // onTarget's 0.5 s have run out
    frame();
    EXPECT_FLOAT_EQ(g_camera.getView().y, 1.0f);
    EXPECT_EQ(g_camera.getUp().z, 1.0f);
    for (const Vector3& v : {g_camera.getPosition(), g_camera.getView(), g_camera.getUp()})
        EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
}

} // namespace
