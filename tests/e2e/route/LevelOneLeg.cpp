// The play-through's leg on level 1, played from its start to its level end
// through the input layer only:
// - the handgun's and the machine gun's ammunition boxes in the start room
//   (each raises that ammunition by its amount, with its reload sound);
// - first person (Z): the crosshair shows; a handgun round at the start
//   room's wall leaves a dark mark where the shot met it;
// - key 2 selects the machine gun; walking into the small type-4 enemy costs
//   health; then the type-4 enemy, the type-0 enemy in the hall and, from
//   the gallery, the type-1 enemy are shot dead, aimed at with the mouse's x
//   and y motion and fired on only in frames whose shot hits;
// - the health pack raises the health by its amount;
// - up the ramp to the gallery (the floor rises without a jump), one step of
//   the weapon wheel (the weapon number drawn changes), the chase view back
//   (X), a running jump up onto the ledge and the walk into the level end.
// The HUD is checked in captured frames: the clock (running), the health
// icon, the radar and the weapon number.
#include "RouteLegs.h"

#include "Aiming.h"
#include "Keys.h"
#include "LevelOneFrames.h"
#include "Waypoints.h"

#include "actors/Enemy.h"
#include "actors/GameNumbers.h"
#include "core/Camera.h"
#include "core/Settings.h"
#include "effects/DecalSystem.h"
#include "items/PowerupManager.h"
#include "play/ControllerState.h"
#include "play/Game.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>

namespace route {

namespace {

using namespace levelone;
using e2e::GameView;
using e2e::Step;
using platform::ScriptedInputFrame;

constexpr int kLevelCounter = 1;
constexpr int kAside = 12; // mouse units, 6 degrees
const std::string kHandgunReload = "sounds/Handgun/HandgunReload.wav";
const std::string kMachineGunReload = "sounds/machinegun/machinegunReload.wav";

int activeDecals()
{
    int n = 0;
    for (int i = 0; i < kDecalSlots; ++i)
        n += g_decals->slot(i).active;
    return n;
}

// The level's first pickup of `type` (-1 when none).
int pickupOfType(int type)
{
    for (int i = 0; i < g_powerups.itemCount; ++i) {
        if (g_powerups.items[i].type == type)
            return i;
    }
    return -1;
}

Eye eyeOf(const GameView& v)
{
    return {v.camera.getPosition(), v.camera.getView(), v.camera.getUp(), g_fieldOfView};
}

// What the leg keeps between its steps and checks.
struct Leg {
    e2e::Waypoints points;
    int firstFrame = -1;
    std::chrono::steady_clock::time_point started;
    // The frame each pickup was taken in (the one before the poll that saw
    // it gone), by its type.
    std::map<int, int> takenFrames;
    // The state the pickup watcher compares with.
    bool watching = false;
    std::vector<bool> available;
    int ammo[kWeaponCount] = {};
    float health = 0.0f;
    // Frames kept for later comparisons.
    render::CapturedFrame start, wallBefore, numberBefore;
    Eye wallEye;
    int decalsBefore = 0;
    Vector3 markAt;
    float rampFootY = 0.0f;
    float ledgeFootY = 0.0f;
    bool jumped = false;
    bool sceneSeen = false;
};

// Mouse x motion for one frame.
Step turn(int dx)
{
    return {"level 1: turn by " + std::to_string(dx), 1,
            [dx](const GameView&, ScriptedInputFrame& in) {
                in.dx = dx;
                return true;
            }};
}

// A step that runs `f` once and is done.
Step note(const std::string& name, std::function<void(const GameView&)> f)
{
    return {name, 1, [f = std::move(f)](const GameView& v, ScriptedInputFrame&) {
                f(v);
                return true;
            }};
}

Step walkVia(std::shared_ptr<Leg> leg, const std::string& name, float reach = 40.0f,
             int budget = 400)
{
    return e2e::walkTo(
        "level 1: to " + name, [leg, name](const GameView&) { return leg->points.at(name); }, reach,
        budget);
}

// Walks onto the first pickup of `type` until it is taken.
Step walkOnto(const std::string& name, int type, int budget)
{
    return e2e::walkTo(
        name,
        [type](const GameView& v) {
            const int i = pickupOfType(type);
            return i < 0 ? v.game.player.position : g_powerups.items[i].position;
        },
        0.0f, budget,
        [type](const GameView&) {
            const int i = pickupOfType(type);
            return i >= 0 && !g_powerups.items[i].available;
        });
}

// Every frame: a pickup that has gone raised the ammunition or the health
// by its amount in that frame; the player never dies on the way.
void watchPickups(Leg& leg, const GameView& v)
{
    if (v.levelCounter != kLevelCounter || v.settings.cutSceneRunning) {
        leg.watching = false;
        return;
    }
    const Game& game = v.game;
    EXPECT_GT(game.player.health, 0.0f) << "the player died on level 1 at frame " << v.frame;
    if (leg.watching && static_cast<int>(leg.available.size()) == g_powerups.itemCount) {
        for (int i = 0; i < g_powerups.itemCount; ++i) {
            const Powerup& p = g_powerups.items[i];
            if (!leg.available[i] || p.available)
                continue;
            leg.takenFrames[p.type] = v.frame - 1;
            if (p.type >= PickupType::kHandgunAmmo && p.type <= PickupType::kMachineGunAmmo) {
                const int w = p.type - PickupType::kHandgunAmmo;
                EXPECT_EQ(game.weapons.ammo[w] - leg.ammo[w], p.amount)
                    << "ammunition of weapon " << w << " at its pickup";
                EXPECT_GT(p.amount, 0);
            } else if (p.type >= PickupType::kSmallHealth && p.type <= PickupType::kLargeHealth) {
                EXPECT_FLOAT_EQ(game.player.health - leg.health, static_cast<float>(p.amount))
                    << "health at the health pack";
                EXPECT_GT(p.amount, 0);
            }
        }
    }
    leg.watching = true;
    leg.available.assign(g_powerups.itemCount, false);
    for (int i = 0; i < g_powerups.itemCount; ++i)
        leg.available[i] = g_powerups.items[i].available;
    for (int w = 0; w < kWeaponCount; ++w)
        leg.ammo[w] = game.weapons.ammo[w];
    leg.health = game.player.health;
}

// The HUD of a level frame: the clock in the top band, the health icon and
// the radar in the bottom one, and a weapon number.
void checkHud(const render::CapturedFrame& f, const std::string& when)
{
    ASSERT_EQ(f.width, 800) << when;
    EXPECT_GT(countIn(f, kClock, clockColour), 100) << "the clock " << when;
    EXPECT_GT(countIn(f, kHealthIcon, red), 300) << "the health icon " << when;
    EXPECT_GT(countIn(f, kRadar, lit), 300) << "the radar " << when;
    EXPECT_GT(countIn(f, kWeaponNumber, lit), 20) << "the weapon number " << when;
}

// The way into the level, the boxes, the first-person view and the wall mark.
void startRoom(Context& route, std::shared_ptr<Leg> leg)
{
    e2e::StepDriver& d = route.driver;
    e2e::Run& run = route.run;
    d.add(e2e::waitUntil("level 1: the level is up", 200, [leg](const GameView& v) {
        if (v.levelCounter != kLevelCounter)
            return false;
        leg->firstFrame = v.frame;
        leg->started = std::chrono::steady_clock::now();
        return true;
    }));
    d.add(e2e::waitUntil("level 1: on the floor", 30, [](const GameView&) { return g_onGround; }));
    d.add(e2e::waitUntil("level 1: the handgun in hand", 1, [](const GameView& v) {
        return v.game.player.weapon == WeaponId::kHandgun;
    }));
    d.add(e2e::capture(run, "level1_start", [leg](const render::CapturedFrame& f) {
        checkHud(f, "at the start");
        EXPECT_EQ(countIn(f, kCrosshair, white), 0) << "no crosshair in the chase view";
        leg->start = f;
    }));

    d.add(walkOnto("level 1: onto the handgun's ammunition", PickupType::kHandgunAmmo, 300));
    d.add(walkOnto("level 1: onto the machine gun's ammunition", PickupType::kMachineGunAmmo, 300));

    d.add(e2e::tap(e2e::key::Z));
    d.add(e2e::waitUntil("level 1: first person", 2,
                         [](const GameView& v) { return v.settings.firstPersonMode; }));
    d.add(e2e::aimAt(
        "level 1: aim at the start room's west wall",
        [leg](const GameView&) { return leg->points.at("wall_mark"); }, 0.3f, 120));
    // The mark comes where the view points, under the crosshair: the frames
    // before and after the shot are taken with the view turned aside.
    d.add(turn(kAside));
    d.add(e2e::idle(2));
    d.add({"level 1: the wall before the shot", 1,
           [leg, &run](const GameView& v, ScriptedInputFrame&) {
               leg->wallEye = eyeOf(v);
               leg->decalsBefore = activeDecals();
               run.capture("level1_wall_before", [leg](const render::CapturedFrame& f) {
                   leg->wallBefore = f;
                   EXPECT_GT(countIn(f, kCrosshair, white), 20) << "the crosshair in first person";
               });
               return true;
           }});
    d.add(turn(-kAside));
    d.add(e2e::fireOnce("level 1: a handgun round at the wall", 60));
    d.add(e2e::waitUntil("level 1: the shot marks the wall", 60, [leg](const GameView&) {
        if (activeDecals() <= leg->decalsBefore)
            return false;
        const Decal& mark = g_decals->slot(0); // the newest
        EXPECT_EQ(mark.type, 0) << "a dark mark, not blood or scorch";
        Vector3 centre(0.0f, 0.0f, 0.0f);
        for (const Vector3& c : mark.corners)
            centre += c * 0.25f;
        leg->markAt = centre;
        return true;
    }));
    d.add(turn(kAside));
    // The sparks of the hit die down; the mark stays.
    d.add(e2e::idle(45));
    d.add({"level 1: the wall after the shot", 1,
           [leg, &run](const GameView& v, ScriptedInputFrame&) {
               const Eye eye = eyeOf(v);
               EXPECT_GT(eye.view.dot(leg->wallEye.view), 0.9999f) << "the same view as before";
               int x = 0, y = 0;
               const bool shows = project(eye, leg->markAt, x, y);
               EXPECT_TRUE(shows) << "the mark lies in the view";
               EXPECT_EQ(activeDecals(), leg->decalsBefore + 1) << "one mark for one round";
               run.capture("level1_wall_after", [leg, x, y, shows](const render::CapturedFrame& f) {
                   if (!shows)
                       return;
                   // The mark is about 8 pixels across at this distance.
                   const Box at{x - 2, y - 2, x + 2, y + 2};
                   EXPECT_LT(brightness(f, at), 0.5 * brightness(leg->wallBefore, at))
                       << "the wall darker where the shot met it, at (" << x << ", " << y << ")";
                   EXPECT_GT(countIn(f, kCrosshair, white), 20) << "the crosshair";
               });
               return true;
           }});
}

// Key 2, the contact damage and the three kills, with the health pack
// between the hall and the ramp.
void fights(Context& route, std::shared_ptr<Leg> leg)
{
    e2e::StepDriver& d = route.driver;
    // Out of the start room, a shelter over the level: round its corner
    // and down the drop into the corridor.
    for (const char* point : {"start_exit", "passage", "drop_foot"})
        d.add(walkVia(leg, point));
    d.add(e2e::tap(e2e::key::Key1 + 1));
    d.add(e2e::waitUntil("level 1: key 2 selects the machine gun", 2, [](const GameView& v) {
        return v.game.player.weapon == WeaponId::kMachineGun;
    }));
    d.add(e2e::walkTo(
        "level 1: into the type-4 enemy until it hurts",
        [](const GameView& v) {
            const int i = e2e::livingEnemyOfType(EnemyType::kRekkar);
            return i < 0 ? v.game.player.position : g_enemies[i].position;
        },
        0.0f, 500, [](const GameView& v) { return v.game.player.health < 100.0f; }));
    d.add(e2e::shootDead("level 1: the type-4 enemy shot dead", EnemyType::kRekkar, 400, 110.0f));
    d.add(walkVia(leg, "corridor_east"));
    d.add(e2e::shootDead("level 1: the type-0 enemy shot dead", EnemyType::kShrike, 400, 130.0f));
    d.add(walkOnto("level 1: onto the health pack", PickupType::kSmallHealth, 400));
    d.add(walkVia(leg, "ramp_foot"));
    d.add(note("level 1: at the ramp's foot",
               [leg](const GameView& v) { leg->rampFootY = v.game.player.position.y; }));
    d.add(walkVia(leg, "ramp_top", 40.0f, 300));
    d.add(e2e::waitUntil("level 1: up the ramp", 20, [leg](const GameView& v) {
        return g_onGround && v.game.player.position.y > leg->rampFootY + 80.0f;
    }));
    d.add(e2e::shootDead("level 1: the type-1 enemy shot dead", EnemyType::kStrider, 500, 110.0f));
}

// Runs at the ledge with Shift and jumps (Space) until the body stands on
// the ledge's floor.
Step runningJump(std::shared_ptr<Leg> leg, int budget)
{
    return {"level 1: a running jump onto the ledge", budget,
            [leg](const GameView& v, ScriptedInputFrame& in) {
                const Vector3 at = v.game.player.position;
                if (g_jumpTimer > 0.0f)
                    leg->jumped = true;
                if (leg->jumped && g_onGround && at.y > leg->ledgeFootY + 50.0f)
                    return true;
                Vector3 to = leg->points.at("ledge_top") - at;
                to.y = 0.0f;
                in.dx = e2e::turnTowards(e2e::heading(v), to, g_fieldOfView, 60);
                in.keys[e2e::key::W] = 0x80;
                in.keys[e2e::key::LeftShift] = 0x80;
                in.keys[e2e::key::Space] = 0x80;
                return false;
            }};
}

// The wheel step, the chase view back, the ledge and the level end.
void toTheEnd(Context& route, std::shared_ptr<Leg> leg)
{
    e2e::StepDriver& d = route.driver;
    e2e::Run& run = route.run;
    d.add(e2e::aimAt(
        "level 1: the view level again",
        [leg](const GameView& v) {
            Vector3 p = leg->points.at("gallery_east");
            p.y = v.game.player.position.y;
            return p;
        },
        1.0f, 60));
    d.add(e2e::capture(run, "level1_machine_gun",
                       [leg](const render::CapturedFrame& f) { leg->numberBefore = f; }));
    d.add({"level 1: one step of the weapon wheel", 1, [](const GameView&, ScriptedInputFrame& in) {
               in.dz = 1;
               return true;
           }});
    d.add(e2e::waitUntil("level 1: the wheel turns to the handgun", 90, [](const GameView& v) {
        return v.game.player.weapon == WeaponId::kHandgun;
    }));
    d.add(e2e::capture(run, "level1_wheel", [leg](const render::CapturedFrame& f) {
        checkHud(f, "after the wheel step");
        const std::vector<unsigned char> now = pixelsIn(f, kWeaponNumber);
        EXPECT_NE(now, pixelsIn(leg->numberBefore, kWeaponNumber))
            << "the weapon number drawn changed with the wheel";
        EXPECT_EQ(now, pixelsIn(leg->start, kWeaponNumber))
            << "the handgun's number as at the start";
        EXPECT_NE(pixelsIn(f, kClock), pixelsIn(leg->start, kClock)) << "the clock runs";
    }));
    d.add(e2e::tap(e2e::key::X));
    d.add(e2e::waitUntil("level 1: the chase view back", 2, [](const GameView& v) {
        return !v.settings.firstPersonMode && !v.settings.fixedCameraMode;
    }));
    d.add(walkVia(leg, "gallery_east"));
    d.add(walkVia(leg, "room_west"));
    d.add(walkVia(leg, "ledge_foot", 30.0f));
    d.add(note("level 1: below the ledge",
               [leg](const GameView& v) { leg->ledgeFootY = v.game.player.position.y; }));
    d.add(runningJump(leg, 120));
    d.add(e2e::walkTo(
        "level 1: into the level end", [](const GameView& v) { return v.world.levelEnd; }, 0.0f,
        400, [](const GameView& v) { return v.levelCounter == kLevelCounter + 1; }));
    d.add(note("level 1: the leg's length", [leg](const GameView& v) {
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - leg->started).count();
        std::printf("level 1 leg: %d frames, %.1f s\n", v.frame - leg->firstFrame, seconds);
    }));
}

} // namespace

void levelOne(Context& route)
{
    auto leg = std::make_shared<Leg>();
    std::string why;
    if (!leg->points.read("level1", why))
        ADD_FAILURE() << why;
    route.watchers.push_back([leg](const GameView& v) { watchPickups(*leg, v); });
    // The credits' scene begins with the wheel at rest: a stale wheel
    // request would keep turning it while the controller does not run.
    route.watchers.push_back([leg](const GameView& v) {
        if (v.levelCounter == kLevelCounter + 1 && v.settings.cutSceneRunning && !leg->sceneSeen) {
            leg->sceneSeen = true;
            EXPECT_EQ(v.game.stage.hud.wheelRequest, 0) << "the wheel request as the scene begins";
        }
    });
    startRoom(route, leg);
    fights(route, leg);
    toTheEnd(route, leg);
    // The reload sounds of the two boxes, in the frames they were taken.
    route.afterRun.push_back([leg](const e2e::Run& run) {
        ASSERT_TRUE(run.sounds());
        const std::pair<int, const std::string*> boxes[] = {
            {PickupType::kHandgunAmmo, &kHandgunReload},
            {PickupType::kMachineGunAmmo, &kMachineGunReload}};
        for (const auto& [type, file] : boxes) {
            ASSERT_TRUE(leg->takenFrames.count(type)) << "pickup " << type << " taken";
            bool played = false;
            for (const platform::SoundTapEvent& e : run.sounds()->on(*file))
                played |= e.action == "play once" && e.frame == leg->takenFrames[type];
            EXPECT_TRUE(played) << *file << " in frame " << leg->takenFrames[type];
        }
        EXPECT_TRUE(leg->takenFrames.count(PickupType::kSmallHealth)) << "the health pack taken";
        EXPECT_TRUE(leg->sceneSeen) << "the credits' scene after level 1";
    });
}

} // namespace route
