// The play-through's leg on level 2: in first person it takes the ASR (which
// the wheel selects at once) and its ammunition, kills the type-2 enemy at
// the foot of the ramp, looks down the force field's corridor and walks
// into the field (the player dies); Space respawns it at the level's start
// with health 100. Then the hint gem in its alcove ("PUZZLE " and the three
// chord numbers; its tones are waited out), up the ramp into the gem room,
// and the chord gems, each passed through once on a walk that keeps clear
// of every other gem, which solves the puzzle (the solve sound once). From
// the same place and heading as before the field is gone; the player walks
// through the corridor alive and up onto the ledge of the level end with a
// running jump. Each gem tone that starts and the solve are recorded with
// the sound device's clock for the check of the written output.
#include "RouteLegs.h"

#include "Aiming.h"
#include "Bands.h"
#include "Keys.h"
#include "LevelTwoGems.h"
#include "LevelTwoSound.h"
#include "Waypoints.h"

#include "actors/Enemy.h"
#include "actors/GameNumbers.h"
#include "audio/Sound.h"
#include "core/Camera.h"
#include "core/Settings.h"
#include "effects/ParticleSystem.h"
#include "items/PowerupManager.h"
#include "items/WeaponSystem.h"
#include "platform/Clock.h"
#include "play/ControllerState.h"
#include "play/Game.h"
#include "play/GameSounds.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <sstream>

namespace route {

namespace {

using e2e::GameView;
using e2e::press;
using e2e::Step;
using Input = platform::ScriptedInputFrame;

constexpr int kCounter = 3; // level 2 is up; its change sets 4
constexpr int kRoomGems = 6;
constexpr int kGemCount = 7; // the six of the room and the hint gem
constexpr int kForceFieldKind = 13;
// Of the field's particles emitted in the last second, for its picture.
constexpr int kFieldShown = 300;
// More than the 500 ms a gem touch waits after the one before.
constexpr uint64_t kGemPauseMs = 600;
const std::string kSolveSound = "sounds/puzzle/puzzlesolve.wav";
const double kPi = 3.14159265358979323846;

// Pixels of the force field's red squares (red, with green and blue well
// below it; the corridor's light is green-white).
bool fieldRed(int r, int g, int b)
{
    return r > 150 && r > g + 70 && r > b + 70;
}

struct Leg {
    e2e::Waypoints points;
    Vector3 start;
    int firstFrame = -1;
    uint64_t firstTick = 0;
    int enemy = -1;
    std::vector<std::string> puzzleLines;
    std::vector<int> chord;
    // The hint's tones are over: a tone that starts now was started by a
    // touch.
    bool byHand = false;
    bool playing[kRoomGems] = {};
    std::vector<int> touched;
    uint64_t lastTouchMs = 0;
    bool solved = false;
    int solvedFrame = -1;
    bool diedAfterSolve = false;
    int fieldBefore = -1, fieldAfter = -1;
    float lastHeight = 0.0f;
    Vector3 lastEye;
};

Vector3 eyeOf(const GameView& v)
{
    return v.settings.firstPersonMode ? v.camera.getPosition() : v.game.player.position;
}

float flat(const Vector3& a, const Vector3& b)
{
    Vector3 d = a - b;
    d.y = 0.0f;
    return d.length();
}

int pickupOf(int type)
{
    for (int i = 0; i < g_powerups.itemCount; ++i)
        if (g_powerups.items[i].type == type)
            return i;
    return -1;
}

// The live particles of `kind` no older than `maxAge` seconds.
int liveOfKind(const GameView& v, int kind, float maxAge = 1e9f)
{
    const ParticleSystem* p = v.game.particles;
    if (!p)
        return 0;
    int n = 0;
    for (const Particle& particle : p->particles)
        n += particle.isLive() && particle.kind == kind && particle.age <= maxAge;
    return n;
}

// Runs the steps `make` gives when it first runs (from what the game shows
// then), one a frame after another, each within its own budget.
Step sequence(e2e::StepDriver& driver, const std::string& name, int budget,
              std::function<std::vector<Step>(const GameView&)> make)
{
    struct Inner {
        std::vector<Step> steps;
        size_t at = 0;
        int start = -1;
        bool made = false;
    };
    auto s = std::make_shared<Inner>();
    return {name, budget, [&driver, s, make, name](const GameView& v, Input& in) {
                if (!s->made) {
                    s->made = true;
                    s->steps = make(v);
                }
                if (s->at >= s->steps.size())
                    return true;
                Step& step = s->steps[s->at];
                if (s->start < 0)
                    s->start = v.frame;
                if (v.frame - s->start >= step.budget) {
                    driver.fail(v, name + ": step \"" + step.name + "\" ran past its budget of " +
                                       std::to_string(step.budget) + " frames");
                    return false;
                }
                if (!step.act(v, in))
                    return false;
                ++s->at;
                s->start = -1;
                return s->at >= s->steps.size();
            }};
}

// Walks at full speed straight to `to` (no slowing down at the end): the
// pass through a gem's reach, which takes a few frames.
Step passThrough(const std::string& name, Vector3 to, int budget)
{
    auto along = std::make_shared<Vector3>();
    auto started = std::make_shared<bool>(false);
    return {name, budget, [=](const GameView& v, Input& in) {
                Vector3 d = to - eyeOf(v);
                d.y = 0.0f;
                if (!*started) {
                    *started = true;
                    *along = d;
                }
                if (d.length() < 20.0f || d.x * along->x + d.z * along->z <= 0.0f)
                    return true;
                const Vector3 h = e2e::heading(v);
                in.dx = e2e::turnTowards(h, d, g_fieldOfView, 60);
                const double cosine = (h.x * d.x + h.z * d.z) / (h.length() * d.length());
                if (h.length() > 0.0f && cosine > std::cos(4.0 * kPi / 180.0))
                    press(in, e2e::key::W);
                return false;
            }};
}

// Turns on the spot until the view looks along `direction` (in first
// person also levelling its pitch).
Step face(const std::string& name, Vector3 direction)
{
    return {name, 40, [direction](const GameView& v, Input& in) {
                in.dx = e2e::turnTowards(e2e::heading(v), direction, g_fieldOfView, 60);
                if (v.settings.firstPersonMode)
                    in.dy = e2e::pitchTowards(v.camera.getView(), direction, g_fieldOfView, 30);
                return in.dx == 0 && in.dy == 0;
            }};
}

Step walkToPoint(const std::shared_ptr<Leg>& leg, const std::string& point, float reach = 30.0f,
                 int budget = 400)
{
    return e2e::walkTo(
        "level 2: to " + point, [leg, point](const GameView&) { return leg->points.at(point); },
        reach, budget);
}

Step check(const std::string& name, std::function<bool(const GameView&)> holds)
{
    return e2e::waitUntil(name, 1, std::move(holds));
}

// Every frame of the leg: the log's "PUZZLE " lines, the gem tones that
// start, the solve, and where the player is.
void watch(const std::shared_ptr<Leg>& leg, const GameView& v)
{
    if (v.levelCounter != kCounter)
        return;
    if (leg->firstFrame < 0) {
        leg->firstFrame = v.frame;
        leg->firstTick = platform::tickMs();
    }
    for (const std::string& line : v.newLines)
        if (line.rfind("PUZZLE ", 0) == 0)
            leg->puzzleLines.push_back(line);
    for (int i = 0; i < kRoomGems; ++i) {
        const bool now = g_puzzleTones[i].isPlaying();
        if (now && !leg->playing[i] && leg->byHand) {
            leg->touched.push_back(i);
            leg->lastTouchMs = platform::tickMs();
            std::ostringstream e;
            e << "level2 tone " << i << " " << wavetest::deviceClockMs();
            wavetest::recordEvent(e.str());
        }
        leg->playing[i] = now;
    }
    if (!leg->solved && v.settings.crystalPuzzleSolved) {
        leg->solved = true;
        leg->solvedFrame = v.frame;
        leg->lastTouchMs = platform::tickMs();
        std::ostringstream e;
        e << "level2 solve " << wavetest::deviceClockMs();
        wavetest::recordEvent(e.str());
    }
    if (leg->solved && v.game.player.dead)
        leg->diedAfterSolve = true;
    leg->lastEye = eyeOf(v);
}

// The chord from the one "PUZZLE " line: three different gem indices 0 to 5.
bool readChord(const std::shared_ptr<Leg>& leg, const GameView& v)
{
    EXPECT_EQ(leg->puzzleLines.size(), 1u) << "one \"PUZZLE \" line for one touch of the hint";
    if (leg->puzzleLines.empty())
        return false;
    std::istringstream in(leg->puzzleLines[0].substr(7));
    std::vector<int> chord;
    for (int n; in >> n;)
        chord.push_back(n);
    EXPECT_EQ(chord.size(), 3u) << leg->puzzleLines[0];
    std::vector<int> sorted = chord;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_TRUE(std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end())
        << "three different numbers: " << leg->puzzleLines[0];
    for (int n : chord)
        EXPECT_TRUE(n >= 0 && n < kRoomGems) << leg->puzzleLines[0];
    for (size_t k = 0; k < chord.size() && k < 3; ++k)
        EXPECT_EQ(chord[k], v.world.puzzleChord[k]) << "the line names the level's chord";
    if (chord.size() != 3 || sorted[0] < 0 || sorted[2] >= kRoomGems ||
        std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end())
        return false;
    leg->chord = chord;
    std::ostringstream e;
    e << "level2 chord " << chord[0] << " " << chord[1] << " " << chord[2];
    wavetest::recordEvent(e.str());
    return true;
}

// The steps through the gem room for the chord: the order of the three
// gems whose walk is shortest among those whose first two tones can be told
// apart in the output.
std::vector<Step> chordWalk(e2e::StepDriver& driver, const std::shared_ptr<Leg>& leg,
                            const GameView& v)
{
    std::vector<Step> steps;
    if (leg->chord.size() != 3 || v.world.gemCount != kGemCount) {
        driver.fail(v, "no chord to play");
        return steps;
    }
    std::vector<Vector3> gems;
    for (int i = 0; i < kRoomGems; ++i)
        gems.push_back(v.world.gems[i].position);
    const Vector3 from = leg->points.at("gem_doorway");
    std::vector<int> order = leg->chord;
    std::sort(order.begin(), order.end());
    std::vector<leveltwo::Stretch> best;
    float bestLength = 1e9f;
    std::string why = "no order of the chord can be heard";
    do {
        std::vector<leveltwo::Stretch> walk;
        if (!leveltwo::audibleOrder(order) || !leveltwo::planGemWalk(gems, from, order, walk, why))
            continue;
        const float length = leveltwo::walkLength(from, walk);
        if (length < bestLength) {
            bestLength = length;
            best = walk;
        }
    } while (std::next_permutation(order.begin(), order.end()));
    if (best.empty()) {
        driver.fail(v, "no walk through the gem room: " + why);
        return steps;
    }
    int passes = 0;
    for (const leveltwo::Stretch& s : best) {
        if (s.gem < 0) {
            steps.push_back(e2e::walkTo(
                "level 2: between the gems", [to = s.to](const GameView&) { return to; }, 10.0f,
                300));
            continue;
        }
        const int gem = s.gem;
        const bool last = ++passes == 3;
        steps.push_back(
            e2e::waitUntil("level 2: a pause after the last gem touch", 40, [leg](const GameView&) {
                return platform::tickMs() - leg->lastTouchMs > kGemPauseMs;
            }));
        steps.push_back(passThrough("level 2: through gem " + std::to_string(gem), s.to, 60));
        steps.push_back(e2e::waitUntil(last ? "level 2: the third chord gem solves the puzzle"
                                            : "level 2: gem " + std::to_string(gem) + " sounds",
                                       5, [leg, gem, last](const GameView& view) {
                                           return last ? view.settings.crystalPuzzleSolved
                                                       : leg->playing[gem] &&
                                                             !view.settings.crystalPuzzleSolved;
                                       }));
    }
    return steps;
}

} // namespace

void levelTwo(Context& route)
{
    e2e::StepDriver& driver = route.driver;
    auto leg = std::make_shared<Leg>();
    std::string why;
    if (!leg->points.read("level2", why))
        ADD_FAILURE() << why;
    if (!e2e::playerStartOf("level2", leg->start))
        ADD_FAILURE() << "level2.map has no player start";
    route.watchers.push_back([leg](const GameView& v) { watch(leg, v); });

    driver.add(e2e::waitUntil("level 2: the level is up", 200, [leg](const GameView& v) {
        if (v.levelCounter != kCounter)
            return false;
        for (int i = 0; i < g_enemyCount && leg->enemy < 0; ++i)
            if (g_enemies[i].type == EnemyType::kOptikal && g_enemies[i].alive)
                leg->enemy = i;
        return true;
    }));
    driver.add(e2e::idle(15, "level 2: landing at the start"));
    driver.add(e2e::tap(e2e::key::Z));
    driver.add(check("level 2: first person",
                     [](const GameView& v) { return v.settings.firstPersonMode; }));

    // The ASR and its ammunition on the way into the hall.
    for (const char* point : {"start_exit", "passage", "corridor_north", "corridor_bend"})
        driver.add(walkToPoint(leg, point));
    for (int type : {WeaponId::kAsr, PickupType::kAsrAmmo}) {
        auto taken = [type](const GameView&) {
            const int i = pickupOf(type);
            return i < 0 || !g_powerups.items[i].available;
        };
        driver.add(e2e::walkTo(
            type == WeaponId::kAsr ? "level 2: onto the ASR" : "level 2: onto the ASR ammunition",
            [type](const GameView& v) {
                const int i = pickupOf(type);
                return i < 0 ? eyeOf(v) : g_powerups.items[i].position;
            },
            0.0f, 300, taken));
        if (type == WeaponId::kAsr)
            driver.add(
                e2e::waitUntil("level 2: the ASR selected on its pickup", 3, [](const GameView& v) {
                    return v.game.weapons.owned[WeaponId::kAsr] &&
                           v.game.player.weapon == WeaponId::kAsr;
                }));
        else
            driver.add(e2e::waitUntil("level 2: 20 rounds for the ASR", 3, [](const GameView& v) {
                return v.game.weapons.ammo[WeaponId::kAsr] >= 20;
            }));
    }

    // The enemy that guards the ramp.
    driver.add(check("level 2: the type-2 enemy is there",
                     [leg](const GameView&) { return leg->enemy >= 0; }));
    driver.add(e2e::fireAt(
        "level 2: kill the type-2 enemy", [leg](const GameView&) { return leg->enemy; }, 300,
        [leg](const GameView&) { return !g_enemies[leg->enemy].alive; }));

    // The force field seen down its corridor, then walked into.
    driver.add(walkToPoint(leg, "field_view", 12.0f));
    driver.add(face("level 2: looking down the field's corridor", Vector3(1.0f, 0.0f, 0.0f)));
    // The field's particles share the pool with the kill's blood and the
    // enemy's shots: the picture waits until the field emits again.
    driver.add(e2e::waitUntil("level 2: the force field up", 300, [](const GameView& v) {
        return liveOfKind(v, kForceFieldKind, 1.0f) >= kFieldShown;
    }));
    driver.add(
        e2e::capture(route.run, "level2_field_before", [leg](const render::CapturedFrame& f) {
            leg->fieldBefore = e2e::countPixels(f, e2e::Band::Middle, fieldRed);
        }));
    driver.add(e2e::walkTo(
        "level 2: into the force field",
        [](const GameView& v) { return v.world.forceField.position; }, 0.0f, 200,
        [](const GameView& v) { return v.game.player.dead; }));
    driver.add(e2e::idle(20, "level 2: the death view"));
    driver.add(e2e::tap(e2e::key::Space));
    driver.add(e2e::waitUntil("level 2: respawned by Space", 2, [leg](const GameView& v) {
        if (v.game.player.dead)
            return false;
        EXPECT_EQ(v.game.player.health, 100.0f) << "health after the respawn";
        EXPECT_LT(flat(v.game.player.position, leg->start), 1.0f) << "respawned at the start";
        return true;
    }));
    driver.add(e2e::tap(e2e::key::Z));

    // The hint gem: one pass through it, then its tones are waited out.
    for (const char* point : {"start_exit", "passage", "corridor_north", "corridor_bend"})
        driver.add(walkToPoint(leg, point));
    driver.add(walkToPoint(leg, "hall_west"));
    driver.add(walkToPoint(leg, "alcove_mouth"));
    driver.add(walkToPoint(leg, "hint_north", 10.0f));
    driver.add(check("level 2: first person for the puzzle",
                     [](const GameView& v) { return v.settings.firstPersonMode; }));
    driver.add(passThrough("level 2: through the hint gem", leg->points.at("hint_south"), 60));
    driver.add(e2e::waitUntil("level 2: the hint's \"PUZZLE \" line", 30,
                              [leg](const GameView&) { return !leg->puzzleLines.empty(); }));
    driver.add(e2e::waitUntil("level 2: the hint's tones end", 150, [leg](const GameView& v) {
        for (int i = 0; i < kRoomGems; ++i)
            if (leg->playing[i])
                return false;
        leg->byHand = readChord(leg, v);
        return true;
    }));
    driver.add(walkToPoint(leg, "alcove_southeast", 10.0f));
    driver.add(walkToPoint(leg, "alcove_northeast", 20.0f));

    // Up the ramp into the gem room, and the chord.
    driver.add(walkToPoint(leg, "ramp_foot", 10.0f));
    driver.add(walkToPoint(leg, "gem_doorway", 8.0f));
    driver.add(check("level 2: up the ramp on the gem room's floor",
                     [](const GameView& v) { return eyeOf(v).y > 96.0f + 20.0f; }));
    driver.add(sequence(driver, "level 2: the chord gems", 1500,
                        [&driver, leg](const GameView& v) { return chordWalk(driver, leg, v); }));

    // Back to the same place and heading: the field is gone.
    driver.add(walkToPoint(leg, "gem_doorway", 20.0f));
    driver.add(walkToPoint(leg, "ramp_foot"));
    driver.add(walkToPoint(leg, "field_view", 12.0f));
    driver.add(face("level 2: looking down the field's corridor again", Vector3(1.0f, 0.0f, 0.0f)));
    driver.add(
        e2e::waitUntil("level 2: the field's particles have died", 300,
                       [](const GameView& v) { return liveOfKind(v, kForceFieldKind) == 0; }));
    driver.add(e2e::capture(route.run, "level2_field_after", [leg](const render::CapturedFrame& f) {
        leg->fieldAfter = e2e::countPixels(f, e2e::Band::Middle, fieldRed);
    }));
    driver.add(e2e::waitUntil("level 2: the field gone from the view", 3, [leg](const GameView&) {
        if (leg->fieldAfter < 0)
            return false;
        std::printf("level 2: the field's red pixels: %d before the solve, %d after\n",
                    leg->fieldBefore, leg->fieldAfter);
        EXPECT_GT(leg->fieldBefore, 150) << "the field seen down its corridor before the solve";
        EXPECT_LT(leg->fieldAfter * 20, leg->fieldBefore) << "the field gone after the solve";
        return true;
    }));

    // Through the field alive and up onto the ledge of the level end.
    driver.add(walkToPoint(leg, "field_east"));
    driver.add(check("level 2: through the field alive", [leg](const GameView& v) {
        return !v.game.player.dead && v.game.player.health > 0.0f && !leg->diedAfterSolve &&
               eyeOf(v).x > v.world.forceField.position.x + 250.0f;
    }));
    driver.add(walkToPoint(leg, "ledge_foot", 20.0f));
    driver.add(e2e::walkTo(
        "level 2: a running jump onto the ledge into the level end",
        [](const GameView& v) { return v.world.levelEnd; }, 0.0f, 300,
        [](const GameView& v) { return v.levelCounter == kCounter + 1; }, true));
    driver.add(check("level 2: left from the ledge", [leg](const GameView& v) {
        const int frames = v.frame - leg->firstFrame;
        const double seconds = (platform::tickMs() - leg->firstTick) / 1000.0;
        std::printf("level 2 leg: %d frames, %.1f s\n", frames, seconds);
        EXPECT_GT(leg->lastEye.y, 64.0f + 20.0f) << "the level end reached from the floor";
        return true;
    }));

    route.afterRun.push_back([leg](const e2e::Run& run) {
        ASSERT_TRUE(run.sounds());
        int plays = 0;
        for (const platform::SoundTapEvent& e : run.sounds()->on(kSolveSound)) {
            if (e.action == "play once") {
                ++plays;
                EXPECT_EQ(e.frame, leg->solvedFrame - 1) << "the solve sound in the solving frame";
            }
        }
        EXPECT_EQ(plays, 1) << "the solve sound played once";
    });
}

} // namespace route
