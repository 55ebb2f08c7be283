// The play-through's leg on the portal. The player walks from the arrival
// room through the corridor and up the ramp to the landing, jumps up the
// ledge onto the balcony and drops into the boss hall, takes the launcher
// ammunition there and kills the end boss in first person with the
// launcher, aiming with the mouse and firing while dodging sideways, with no
// debug key: only what the player carries in and what the level gives.
// Checks: the portal warp loops and
// the song and ambience 2 are stopped while the level is up; the change to
// the credits comes more than 5000 ms after the first frame that saw
// `bossKilled`, in the first frame after that.
//
// Weapons and ammunition carry over a level change, so in the whole run the
// launcher comes from level 3; a player who arrives without it (level 3
// passed with L, or lost) takes the one that lies on the landing.
#include "RouteLegs.h"

#include "Aiming.h"
#include "Keys.h"
#include "Waypoints.h"

#include "actors/Enemy.h"
#include "actors/GameNumbers.h"
#include "core/Camera.h"
#include "core/Settings.h"
#include "items/PowerupManager.h"
#include "platform/Clock.h"
#include "play/Game.h"
#include "play/GameSounds.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

namespace route {

namespace {

constexpr int kPortal = 5; // the counter while the portal is up
const std::string kSong1 = "sounds/songs/song1.wav";
const std::string kAmbient2 = "sounds/ambient/ambient2.wav";
const std::string kPortalWarp = "sounds/misc/portalwarp.wav";

struct LegState {
    e2e::Waypoints points;
    int startFrame = -1, endFrame = -1;
    uint64_t startMs = 0, endMs = 0;
    float floorBefore = 0.0f;
    int killFrame = -1;           // the first frame that saw bossKilled
    uint64_t killMs = 0;          // its tick at the poll
    uint64_t lastCountdownMs = 0; // the tick of the last poll that saw it still set
    bool requested = false;       // the countdown asked for the change
};

int bossIndex()
{
    for (int i = 0; i < g_enemyCount; ++i)
        if (g_enemies[i].type == EnemyType::kEndBoss)
            return i;
    return -1;
}

// The available launcher ammunition nearest the player (-1 for none).
int nearestAmmo(const e2e::GameView& v)
{
    int best = -1;
    for (int i = 0; i < g_powerups.itemCount; ++i) {
        const Powerup& p = g_powerups.items[i];
        if (p.type == PickupType::kEnergyCube && p.available &&
            (best < 0 || (p.position - v.game.player.position).length() <
                             (g_powerups.items[best].position - v.game.player.position).length()))
            best = i;
    }
    return best;
}

void walkVia(Context& route, std::shared_ptr<LegState> leg, const std::vector<std::string>& names,
             bool jump = false)
{
    for (const std::string& name : names)
        route.driver.add(e2e::walkTo(
            "portal: to " + name,
            [leg, name](const e2e::GameView&) { return leg->points.at(name); }, 40.0f, 500, {},
            jump));
}

// The tap's last play or stop of `file` at or before `frame` ("" for none).
std::string lastAction(const e2e::Run& run, const std::string& file, int frame)
{
    std::string action;
    for (const platform::SoundTapEvent& e : run.sounds()->on(file))
        if (e.frame <= frame)
            action = e.action;
    return action;
}

// While level 2's puzzle is unsolved (level 2 passed with L), its force
// field's point carries over and its lethal curtain hangs in this level too:
// 400 units along x through the point. True within 120 units of it.
bool nearCurtain(const e2e::GameView& v, const Vector3& at)
{
    if (v.settings.crystalPuzzleSolved || !v.world.forceFieldSet)
        return false;
    const Vector3 field = v.world.forceField.position;
    const float dx = std::max(0.0f, std::abs(at.x - field.x) - 200.0f);
    const float dz = at.z - field.z;
    return std::sqrt(dx * dx + dz * dz) < 120.0f;
}

} // namespace

void portal(Context& route)
{
    auto leg = std::make_shared<LegState>();
    std::string why;
    if (!leg->points.read("portal", why))
        ADD_FAILURE() << why;
    e2e::StepDriver& driver = route.driver;

    // The boss countdown as the polls see it.
    route.watchers.push_back([leg](const e2e::GameView& v) {
        if (v.levelCounter != kPortal)
            return;
        if (v.settings.bossKilled) {
            if (leg->killFrame < 0) {
                leg->killFrame = v.frame;
                leg->killMs = platform::tickMs();
                EXPECT_TRUE(g_portalWarp.isPlaying()) << "the portal warp at the kill";
                EXPECT_FALSE(g_song1.isPlaying()) << "the song at the kill";
                EXPECT_FALSE(g_ambient2.isPlaying()) << "ambience 2 at the kill";
            }
            leg->lastCountdownMs = platform::tickMs();
        } else if (leg->killFrame >= 0 && v.settings.levelChangeRequested) {
            leg->requested = true;
        }
    });

    driver.add(e2e::waitUntil("the portal is up", 200, [leg](const e2e::GameView& v) {
        leg->startFrame = v.frame;
        leg->startMs = platform::tickMs();
        return v.levelCounter == kPortal;
    }));

    // Up the ramp to the landing, a jump up the ledge onto the balcony.
    walkVia(route, leg, {"corridor", "ramp_foot"});
    driver.add(e2e::waitUntil("portal: at the ramp's foot", 1, [leg](const e2e::GameView& v) {
        leg->floorBefore = v.game.player.position.y;
        return true;
    }));
    walkVia(route, leg, {"landing"});
    driver.add(e2e::waitUntil("portal: up the ramp", 1, [leg](const e2e::GameView& v) {
        EXPECT_GT(v.game.player.position.y, leg->floorBefore + 80.0f) << "climbed the ramp";
        leg->floorBefore = v.game.player.position.y;
        return true;
    }));
    walkVia(route, leg, {"balcony"}, true);
    driver.add(e2e::waitUntil("portal: up the ledge", 1, [leg](const e2e::GameView& v) {
        EXPECT_GT(v.game.player.position.y, leg->floorBefore + 50.0f) << "jumped up the ledge";
        return true;
    }));
    walkVia(route, leg, {"hall"});
    driver.add(e2e::capture(route.run, "portal_hall"));

    // The weapon: the launcher, carried over or taken on the landing, with
    // the hall's ammunition.
    driver.add(e2e::walkTo(
        "portal: onto the launcher ammunition",
        [](const e2e::GameView& v) {
            const int i = nearestAmmo(v);
            return i >= 0 ? g_powerups.items[i].position : v.game.player.position;
        },
        0.0f, 400,
        [](const e2e::GameView& v) { return v.game.weapons.ammo[WeaponId::kLauncher] >= 8; }));
    driver.add({"portal: the launcher in hand", 20,
                [](const e2e::GameView& v, platform::ScriptedInputFrame& in) {
                    if (v.game.player.weapon == WeaponId::kLauncher)
                        return true;
                    in.keys[e2e::key::Key1 + WeaponId::kLauncher] = 0x80; // owned ones only
                    return false;
                }});

    // The kill, closed-loop: the boss moves and draws its turns from rand().
    // Out of launcher ammunition, the next box is fetched. The dodging keeps
    // clear of the force field's curtain.
    auto killed = [](const e2e::GameView& v) {
        const int boss = bossIndex();
        return v.settings.bossKilled || boss < 0 || !g_enemies[boss].alive;
    };
    for (int round = 0; round < 3; ++round) {
        driver.add(e2e::fireAt(
            "portal: kill the boss", [](const e2e::GameView&) { return bossIndex(); }, 1200,
            [killed](const e2e::GameView& v) {
                return killed(v) || v.game.weapons.ammo[v.game.player.weapon] <= 0;
            },
            15.0f, nearCurtain));
        driver.add(e2e::walkTo(
            "portal: onto more launcher ammunition",
            [](const e2e::GameView& v) {
                const int i = nearestAmmo(v);
                return i >= 0 ? g_powerups.items[i].position : v.game.player.position;
            },
            0.0f, 400,
            [killed](const e2e::GameView& v) {
                return killed(v) || nearestAmmo(v) < 0 ||
                       v.game.weapons.ammo[v.game.player.weapon] > 0;
            }));
    }
    driver.add(e2e::waitUntil("portal: the boss is dead", 2,
                              [](const e2e::GameView& v) { return v.settings.bossKilled; }));
    driver.add(e2e::capture(route.run, "portal_boss_killed"));
    driver.add(
        e2e::waitUntil("portal: the change to the credits", 400, [leg](const e2e::GameView& v) {
            leg->endFrame = v.frame;
            leg->endMs = platform::tickMs();
            return v.levelCounter == kPortal + 1;
        }));

    route.afterRun.push_back([leg](const e2e::Run& run) {
        ASSERT_GE(leg->killFrame, 0) << "no frame saw bossKilled";
        // In the first frame more than 5000 ms after the countdown began.
        EXPECT_TRUE(leg->requested) << "the countdown asked for the change";
        EXPECT_GT(leg->endMs - leg->killMs, 5000u) << "the change after the boss's death";
        EXPECT_LT(leg->lastCountdownMs - leg->killMs, 5250u) << "the countdown ran on past 5000 ms";
        // Over the whole level: the portal warp looping, song and ambience 2
        // stopped, from the arrival to the change.
        const int last = leg->endFrame - 2;
        EXPECT_EQ(lastAction(run, kPortalWarp, last), "play loop");
        EXPECT_EQ(lastAction(run, kSong1, last), "stop");
        EXPECT_EQ(lastAction(run, kAmbient2, last), "stop");
        for (const std::string& file : {kPortalWarp, kSong1, kAmbient2})
            for (const platform::SoundTapEvent& e : run.sounds()->on(file))
                EXPECT_FALSE(e.frame >= leg->startFrame && e.frame <= last)
                    << e.action << " " << file << " in frame " << e.frame << " on the portal";
        std::printf("portal leg: %d frames, %.1f s\n", leg->endFrame - leg->startFrame,
                    (leg->endMs - leg->startMs) / 1000.0);
    });
}

} // namespace route
