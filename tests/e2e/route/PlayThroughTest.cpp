// The scripted play-through: the real main loop on the demo content from the
// option menu on, in a real window under Xvfb with OpenAL Soft writing its
// output to a file, driven only through the input layer by the closed-loop
// driver. It runs in a child process (OpenAL Soft reads its configuration
// once per process); the parent reads the written sound back.
//
// The route by level, and what each leg checks:
// - option menu: stands in the difficulty-up trigger (+0.5 a frame up to 10,
//   the value in green in the top band, the bottom band black), walks into
//   the level end (the change's log lines in order);
// - level 1, level 2, level 3, the portal: their legs (RouteLegs.h);
// - credits: holds W; the scene plays ("WE SHOULD BE PLAYING"), the player
//   stays put, the top band stays black, the credits song starts beside the
//   song and ambience of level 1, and level 2 loads with no key;
// - the credits twice: the scene asks for the change again; Escape after the
//   second load (exit code 0).
// Over the whole run: the level files opened, one "PLAYER INIT AT: " a load
// at the start its map gives, no "ERROR", "not found" or "NULL" in the log,
// the music and ambience of each change as the level table has them.
//
// KELVARON_ROUTE_ONLY=<level1|level2|level3|portal> plays only that leg and
// passes the other playing levels with L, for working on one leg.
#include <gtest/gtest.h>

#include "Aiming.h"
#include "Bands.h"
#include "GameRun.h"
#include "Keys.h"
#include "RouteLegs.h"
#include "Waypoints.h"

#include "core/Settings.h"
#include "play/Game.h"
#include "support/WaveOutput.h"
#include "world/World.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr float kOptionRadius = 40.0f;

// The level files in the order the run opens them.
const std::vector<std::string> kLevelsOpened = {"optionmenu", "level1", "Credits", "level2",
                                                "level3",     "portal", "Credits", "Credits"};

// The music and ambience files.
const std::string kSong1 = "sounds/songs/song1.wav";
const std::string kRap = "sounds/songs/Rap.wav";
const std::string kAmbient1 = "sounds/ambient/ambient1.wav";
const std::string kAmbient2 = "sounds/ambient/ambient2.wav";
const std::string kPortalWarp = "sounds/misc/portalwarp.wav";

// What each change does to the music and ambience, by the counter it sets.
std::vector<std::string> musicOfChange(int counter)
{
    switch (counter) {
    case 1:
        return {"stop " + kPortalWarp, "play loop " + kSong1, "play loop " + kAmbient1};
    case 3:
        return {"stop " + kSong1, "stop " + kAmbient1, "play loop " + kAmbient2};
    case 4:
        return {"play loop " + kSong1};
    case 5:
        return {"stop " + kAmbient2, "stop " + kSong1, "play loop " + kPortalWarp};
    default:
        return {"stop " + kPortalWarp, "play once " + kRap};
    }
}

bool isMusic(const std::string& file)
{
    return file == kSong1 || file == kRap || file == kAmbient1 || file == kAmbient2 ||
           file == kPortalWarp;
}

float flatDistance(Vector3 a, Vector3 b)
{
    Vector3 d = a - b;
    d.y = 0.0f;
    return d.length();
}

bool startsWith(const std::string& line, const std::string& text)
{
    return line.rfind(text, 0) == 0;
}

// The route's driver with the checks that watch every frame.
class Route {
public:
    explicit Route(e2e::Run& run) : legs{driver, run, {}, {}}, run_(run) {}

    // The frame of every level change (the frame before the one whose poll
    // sees its "Opening " line), by the counter it set.
    std::map<int, int> changeFrames;

    void build()
    {
        std::string why;
        if (!menuPoints_.read("optionmenu", why))
            ADD_FAILURE() << why;
        driver.watch = [this](const e2e::GameView& view) {
            watch(view);
            for (const auto& w : legs.watchers)
                w(view);
        };
        optionMenu();
        leg("level1", route::levelOne, "level 1 to the credits", 2);
        credits();
        leg("level2", route::levelTwo, "level 2 to level 3", 4);
        leg("level3", route::levelThree, "level 3 to the portal", 5);
        leg("portal", route::portal, "the portal to the credits", 6);
        // The credits scene plays again and asks for the change itself.
        driver.add(e2e::waitUntil("the credits scene asks for the credits again", 2000,
                                  [](const e2e::GameView& v) { return v.levelCounter == 7; }));
        driver.add(e2e::idle(3, "the credits once more"));
    }

    e2e::StepDriver driver;
    route::Context legs;

private:
    // Plays the leg, or passes its level with L when another leg was asked for.
    void leg(const std::string& level, void (*play)(route::Context&), const std::string& name,
             int counter)
    {
        const char* only = std::getenv("KELVARON_ROUTE_ONLY");
        if (only && *only && level != only)
            route::skipLevel(legs, name, counter);
        else
            play(legs);
    }

    void watch(const e2e::GameView& view)
    {
        for (const std::string& line : view.newLines) {
            if (startsWith(line, "Opening levels/"))
                changeFrames[view.levelCounter] = view.frame - 1;
        }
        // Inside an option trigger the value moves by its step every frame.
        const Vector3 at = view.game.player.position;
        if (view.settings.inMenu && view.frame > 0) {
            for (int i = 0; i < view.world.menuOptionCount; ++i) {
                const MenuOption& o = view.world.menuOptions[i];
                if (o.type == 10 && (at - o.position).length() < kOptionRadius) {
                    EXPECT_FLOAT_EQ(view.settings.difficultyLevel,
                                    std::min(lastDifficulty_ + 0.5f, 10.0f))
                        << "frame " << view.frame << " inside the difficulty-up trigger";
                }
            }
        }
        lastDifficulty_ = view.settings.difficultyLevel;
    }

    Vector3 optionOfType(const e2e::GameView& view, int type) const
    {
        for (int i = 0; i < view.world.menuOptionCount; ++i) {
            if (view.world.menuOptions[i].type == type)
                return view.world.menuOptions[i].position;
        }
        ADD_FAILURE() << "the option menu has no option of type " << type;
        return view.game.player.position;
    }

    void optionMenu()
    {
        driver.add(e2e::waitUntil("the option menu is up", 5, [](const e2e::GameView& v) {
            return v.settings.inMenu && v.levelCounter == 0;
        }));
        driver.add(e2e::capture(run_, "optionmenu", [](const render::CapturedFrame& f) {
            EXPECT_TRUE(e2e::isBlack(f, e2e::Band::Bottom)) << "the menu's bottom band";
            EXPECT_GT(e2e::colourCount(f, e2e::Band::Middle), 100) << "the lit, textured level";
        }));
        walkVia({"corridor_west", "corridor_east"});
        driver.add(e2e::walkTo(
            "into the difficulty-up trigger",
            [this](const e2e::GameView& v) { return optionOfType(v, 10); }, 15.0f, 600));
        driver.add(e2e::waitUntil("difficulty 10", 40, [](const e2e::GameView& v) {
            return v.settings.difficultyLevel == 10.0f;
        }));
        driver.add(e2e::capture(run_, "optionmenu_difficulty", [](const render::CapturedFrame& f) {
            EXPECT_GT(e2e::greenTextPixels(f, e2e::Band::Top), 50)
                << "the difficulty in green in the top band";
            EXPECT_TRUE(e2e::isBlack(f, e2e::Band::Bottom)) << "the menu's bottom band";
        }));
        walkVia({"corridor_east", "corridor_west", "ramp_foot", "landing", "ledge_foot"});
        driver.add(e2e::walkTo(
            "up onto the ledge into the level end",
            [](const e2e::GameView& v) { return v.world.levelEnd; }, 0.0f, 600,
            [](const e2e::GameView& v) { return v.levelCounter == 1; }, true));
    }

    // Walks from waypoint to waypoint of the option menu.
    void walkVia(const std::vector<std::string>& names)
    {
        for (const std::string& name : names)
            driver.add(e2e::walkTo(
                "to " + name, [this, name](const e2e::GameView&) { return menuPoints_.at(name); },
                40.0f, 600));
    }

    void credits()
    {
        auto stand = std::make_shared<Vector3>();
        auto captured = std::make_shared<bool>(false);
        driver.add(e2e::waitUntil("the credits scene starts", 30, [stand](const e2e::GameView& v) {
            *stand = v.game.player.position;
            return v.settings.cutSceneRunning;
        }));
        // W held all through the scene; the change to level 2 comes from the
        // scene's trigger.
        driver.add(
            {"W held through the credits scene", 2000,
             [this, stand, captured](const e2e::GameView& v, platform::ScriptedInputFrame& in) {
                 in.keys[e2e::key::W] = 0x80;
                 if (v.levelCounter == 2) {
                     EXPECT_LT(flatDistance(v.game.player.position, *stand), 1.0f)
                         << "the player moved during the scene at frame " << v.frame;
                 }
                 if (v.settings.cutSceneRunning && !*captured) {
                     *captured = true;
                     run_.capture("credits_caption", [](const render::CapturedFrame& f) {
                         EXPECT_TRUE(e2e::isBlack(f, e2e::Band::Top))
                             << "the top band during the scene";
                     });
                 }
                 return v.levelCounter == 3;
             }});
        driver.add(e2e::waitUntil("the scene's sound was started", 1, [](const e2e::GameView& v) {
            return std::find(v.allLines.begin(), v.allLines.end(), "WE SHOULD BE PLAYING") !=
                   v.allLines.end();
        }));
    }

    e2e::Run& run_;
    e2e::Waypoints menuPoints_;
    float lastDifficulty_ = 0.0f;
};

// ---- the run itself, in the child ------------------------------------------

TEST(WaveOutputScenario, DISABLED_PlayThrough)
{
    e2e::RunSetup setup;
    setup.name = "play_through";
    setup.resolution = 2;
    setup.seed = 25;
    // The game's clock moves 30 ms a frame, held to real time for the sound
    // output: the route's frame budgets and the game's own milliseconds (a
    // gem toggles at most once in 500 ms) stay in step however slowly the
    // machine draws, so a pass through a gem's reach touches it once.
    setup.fakeClock = true;
    setup.realPace = true;
    e2e::Run run(setup);
    std::string why;
    ASSERT_TRUE(run.prepare(why)) << why;
    Route route(run);
    route.build();
    const int code = run.play(route.driver);
    ASSERT_FALSE(route.driver.failed()) << route.driver.report();
    EXPECT_TRUE(route.driver.finished());
    for (const auto& check : route.legs.afterRun)
        check(run);
    EXPECT_EQ(code, 0);
    std::printf("play-through: %d frames\n", run.frame() + 1);

    // The level files opened, in order, each with its player start.
    std::vector<std::string> opened;
    std::vector<std::string> starts;
    for (const std::string& line : run.logLines()) {
        if (startsWith(line, "Opening levels/") && line.size() > 19)
            opened.push_back(line.substr(15, line.size() - 19));
        if (startsWith(line, "PLAYER INIT AT: "))
            starts.push_back(line.substr(16));
        for (const char* bad : {"ERROR", "not found", "NULL"})
            EXPECT_EQ(line.find(bad), std::string::npos) << "log line: " << line;
    }
    EXPECT_EQ(opened, kLevelsOpened);
    ASSERT_EQ(starts.size(), opened.size()) << "one \"PLAYER INIT AT: \" a load";
    for (size_t i = 0; i < opened.size(); ++i) {
        Vector3 want;
        ASSERT_TRUE(e2e::playerStartOf(opened[i], want)) << opened[i];
        float x = 0, y = 0, z = 0;
        ASSERT_EQ(std::sscanf(starts[i].c_str(), "%f %f %f", &x, &y, &z), 3) << starts[i];
        EXPECT_NEAR(x, want.x, 0.01) << opened[i];
        EXPECT_NEAR(y, want.y, 0.01) << opened[i];
        EXPECT_NEAR(z, want.z, 0.01) << opened[i];
    }

    // The option menu's change writes its lines in order.
    const std::vector<std::string>& lines = run.logLines();
    auto find = [&](size_t from, const std::string& text) {
        for (size_t i = from; i < lines.size(); ++i)
            if (startsWith(lines[i], text))
                return i;
        return lines.size();
    };
    size_t at = find(0, "--- CHANGING LEVELS ---");
    for (const char* next :
         {"Opening levels/level1.dvk", "PLAYER INIT AT: ", "Decals Reset for new level"}) {
        const size_t found = find(at, next);
        EXPECT_LT(found, lines.size()) << "\"" << next << "\" after line " << at;
        at = found;
    }

    // The music and ambience of every change, as the tap saw them.
    ASSERT_TRUE(run.sounds());
    for (const auto& [counter, frame] : route.changeFrames) {
        if (counter == 0)
            continue;
        std::vector<std::string> seen;
        for (const platform::SoundTapEvent& e : run.sounds()->events) {
            if (e.frame == frame && isMusic(e.file))
                seen.push_back(e.action + " " + e.file);
        }
        EXPECT_EQ(seen, musicOfChange(counter)) << "the change to counter " << counter;
    }
    // Level 1's song and ambience are not stopped before level 2.
    for (const std::string& file : {kSong1, kAmbient1}) {
        for (const platform::SoundTapEvent& e : run.sounds()->on(file)) {
            if (e.action == "stop") {
                EXPECT_GE(e.frame, route.changeFrames[3]) << file << " stopped early";
            }
        }
    }
    wavetest::recordEvent("finished");
}

// The whole route in a child process writing OpenAL Soft's wave output.
TEST(PlayThrough, FromTheOptionMenuToTheLastCredits)
{
    std::vector<std::string> events;
    const std::string out = std::filesystem::absolute("play_through_out.wav").string();
    ASSERT_EQ(wavetest::runScenario("PlayThrough", out, events), 0);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back(), "finished");
    wavetest::Output output;
    ASSERT_TRUE(wavetest::readOutput(out, output));
    EXPECT_EQ(output.sampleRate, 22050u);
    EXPECT_EQ(output.channels, 2);
    EXPECT_EQ(output.bitsPerSample, 16);
    std::printf("wave output: %u Hz, %.0f ms\n", output.sampleRate, wavetest::durationMs(output));
    EXPECT_GT(wavetest::durationMs(output), 10000.0);
    route::checkOutput(output, events);
}

} // namespace
