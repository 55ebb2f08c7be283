// The play-through's leg on level 3. In the start cave the player takes the
// flame sleeve and its ammunition and fires the sleeve once in first person
// (the shot forces the chase view); the tunnel leads into the fountain
// cavern (the fountain's spray is in the air), the ramp up to the upper
// cavern with the launcher and its ammunition, the corridor into the side
// room. There one launcher shot at the south wall explodes without a wall
// mark, C puts the camera at the light nearest the player (checked in every
// frame from then on), and a running jump up the ledge leads into the level
// end.
#include "RouteLegs.h"

#include "Aiming.h"
#include "Keys.h"
#include "Waypoints.h"

#include "actors/GameNumbers.h"
#include "core/Camera.h"
#include "core/Settings.h"
#include "effects/DecalSystem.h"
#include "effects/ParticleSystem.h"
#include "items/PowerupManager.h"
#include "platform/Clock.h"
#include "play/ControllerState.h"
#include "play/Game.h"
#include "play/GameSounds.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

namespace route {

namespace {

constexpr int kLevelThree = 4; // the counter while level 3 is up
const std::string kExplosionSound = "sounds/explosion.wav";
const std::string kSleeveSound = "sounds/flamesleeve/flamesleeve.wav";

// What the leg's steps hand to its checks.
struct LegState {
    e2e::Waypoints points;
    int startFrame = -1, endFrame = -1;
    uint64_t startMs = 0, endMs = 0;
    int sleeveAmmo = 0;
    int sleeveFrame = -1; // the frame the sleeve was fired in
    int shotSlot = -1;    // the launcher projectile's slot
    int explosionFrame = -1;
    int poolBeforeShot = 0;   // live particles when the launcher was fired
    bool fixedCamera = false; // C was pressed: the checks of the fixed camera run
    int fixedFrames = 0;
    float floorBeforeRamp = 0.0f;
};

int countParticles(int kind, const Vector3& near, float within)
{
    int n = 0;
    for (const Particle& p : g_particles->particles)
        n += p.isLive() && p.kind == kind && (p.position - near).length() < within;
    return n;
}

// The first pickup of `type` in the level (taken or not); -1 for none.
int pickupOf(int type)
{
    for (int i = 0; i < g_powerups.itemCount; ++i)
        if (g_powerups.items[i].type == type)
            return i;
    return -1;
}

// Walks onto the pickup of `type` until it is taken (a weapon's pickup has
// the weapon's number).
e2e::Step take(const std::string& name, int type)
{
    return e2e::walkTo(
        name,
        [type](const e2e::GameView& v) {
            const int i = pickupOf(type);
            return i >= 0 ? g_powerups.items[i].position : v.game.player.position;
        },
        0.0f, 400,
        [type](const e2e::GameView&) {
            const int i = pickupOf(type);
            return i < 0 || !g_powerups.items[i].available;
        });
}

void walkVia(Context& route, std::shared_ptr<LegState> leg, const std::vector<std::string>& names)
{
    for (const std::string& name : names)
        route.driver.add(e2e::walkTo(
            "level 3: to " + name,
            [leg, name](const e2e::GameView&) { return leg->points.at(name); }, 40.0f, 500));
}

// Turns (third person) until the player faces along `direction`.
e2e::Step face(const std::string& name, Vector3 direction)
{
    return {name, 60, [direction](const e2e::GameView& v, platform::ScriptedInputFrame& in) {
                const Vector3 h = e2e::heading(v);
                in.dx = e2e::turnTowards(h, direction, g_fieldOfView, 40);
                const double cosine = h.dot(direction) / (h.length() * direction.length());
                return in.dx == 0 && cosine > std::cos(2.0 * 3.14159265 / 180.0);
            }};
}

// The light nearest `at` is within a unit of the camera, and no light is
// nearer to `at` than the camera's by more than a unit.
bool cameraAtNearestLight(const e2e::GameView& v, const Vector3& at, std::string& why)
{
    const Vector3 camera = v.camera.getPosition();
    float nearest = 1.0e30f;
    float cameraLight = 1.0e30f;
    for (int i = 0; i < v.world.lightCount; ++i) {
        const Vector3& light = v.world.lights[i].position;
        nearest = std::min(nearest, (light - at).length());
        if ((light - camera).length() < 1.0f)
            cameraLight = (light - at).length();
    }
    if (cameraLight > nearest + 1.0f) {
        char text[200];
        std::snprintf(text, sizeof text,
                      "camera at (%.1f %.1f %.1f), %.1f from the player; nearest light %.1f",
                      camera.x, camera.y, camera.z, (camera - at).length(), nearest);
        why = text;
        return false;
    }
    return true;
}

} // namespace

void levelThree(Context& route)
{
    auto leg = std::make_shared<LegState>();
    std::string why;
    if (!leg->points.read("level3", why))
        ADD_FAILURE() << why;
    e2e::StepDriver& driver = route.driver;

    // From C on, in every frame of the level: the camera at the nearest light.
    route.watchers.push_back([leg](const e2e::GameView& v) {
        if (!leg->fixedCamera || v.levelCounter != kLevelThree)
            return;
        ++leg->fixedFrames;
        EXPECT_TRUE(v.settings.fixedCameraMode) << "frame " << v.frame;
        std::string why;
        EXPECT_TRUE(cameraAtNearestLight(v, v.game.player.position, why))
            << "frame " << v.frame << ": " << why;
    });

    driver.add(e2e::waitUntil("level 3 is up", 200, [leg](const e2e::GameView& v) {
        leg->startFrame = v.frame;
        leg->startMs = platform::tickMs();
        return v.levelCounter == kLevelThree;
    }));

    // The flame sleeve and its ammunition; the pickup makes it the weapon.
    driver.add(take("level 3: onto the flame sleeve", WeaponId::kFlameSleeve));
    driver.add(e2e::waitUntil("level 3: the flame sleeve in hand", 5, [](const e2e::GameView& v) {
        return v.game.weapons.owned[WeaponId::kFlameSleeve] &&
               v.game.player.weapon == WeaponId::kFlameSleeve;
    }));
    driver.add(take("level 3: onto the sleeve's ammunition", PickupType::kFlameSleeveAmmo));
    driver.add(e2e::waitUntil("level 3: the sleeve's ammunition", 1, [](const e2e::GameView& v) {
        EXPECT_GE(v.game.weapons.ammo[WeaponId::kFlameSleeve], 60) << "the sleeve's ammunition";
        return true;
    }));

    // The sleeve fired in first person forces the chase view.
    driver.add(e2e::tap(e2e::key::Z));
    driver.add(e2e::waitUntil("level 3: first person", 3,
                              [](const e2e::GameView& v) { return v.settings.firstPersonMode; }));
    driver.add({"level 3: fire the sleeve in first person", 1,
                [leg](const e2e::GameView& v, platform::ScriptedInputFrame& in) {
                    in.keys[e2e::key::E] = 0x80;
                    leg->sleeveAmmo = v.game.weapons.ammo[WeaponId::kFlameSleeve];
                    leg->sleeveFrame = v.frame;
                    return true;
                }});
    driver.add(e2e::waitUntil(
        "level 3: the sleeve forced the chase view", 1, [leg](const e2e::GameView& v) {
            EXPECT_FALSE(v.settings.firstPersonMode);
            EXPECT_FALSE(v.settings.fixedCameraMode);
            EXPECT_EQ(v.game.weapons.ammo[WeaponId::kFlameSleeve], leg->sleeveAmmo - 10);
            EXPECT_GT(countParticles(9, v.game.player.position, 200.0f), 0) << "the sleeve's flame";
            return true;
        }));

    // Through the tunnel into the fountain cavern: the fountain sprays.
    // Out of the start cave, a shelter over the level: round its corner and
    // down the drop into the tunnel.
    walkVia(route, leg, {"cave_exit", "passage", "tunnel_west", "tunnel_east", "cavern_south"});
    driver.add({"level 3: the fountain sprays", 1,
                [](const e2e::GameView& v, platform::ScriptedInputFrame&) {
                    int fountains = 0;
                    for (int i = 0; i < v.world.entityCount; ++i) {
                        const Entity& e = v.world.entities[i];
                        if (std::strcmp(e.className, "Fountain") != 0)
                            continue;
                        ++fountains;
                        EXPECT_GT(countParticles(5, e.origin, 300.0f), 0)
                            << "no spray over the fountain at frame " << v.frame;
                    }
                    EXPECT_EQ(fountains, 1);
                    return true;
                }});
    driver.add(e2e::capture(route.run, "level3_fountain"));

    // Up the ramp to the upper cavern.
    walkVia(route, leg, {"ramp_foot"});
    driver.add(e2e::waitUntil("level 3: at the ramp's foot", 1, [leg](const e2e::GameView& v) {
        leg->floorBeforeRamp = v.game.player.position.y;
        return true;
    }));
    walkVia(route, leg, {"ramp_top"});
    driver.add(e2e::waitUntil("level 3: up the ramp", 1, [leg](const e2e::GameView& v) {
        EXPECT_GT(v.game.player.position.y, leg->floorBeforeRamp + 80.0f) << "climbed the ramp";
        return true;
    }));

    // The launcher and its ammunition.
    driver.add(take("level 3: onto the launcher", WeaponId::kLauncher));
    driver.add(take("level 3: onto the launcher's ammunition", PickupType::kEnergyCube));
    driver.add(e2e::waitUntil("level 3: the launcher in hand", 5, [](const e2e::GameView& v) {
        return v.game.weapons.owned[WeaponId::kLauncher] &&
               v.game.player.weapon == WeaponId::kLauncher &&
               v.game.weapons.ammo[WeaponId::kLauncher] > 0;
    }));

    // Into the side room; one launcher shot at its east wall.
    walkVia(route, leg, {"corridor_west", "corridor_east", "ledge_foot"});
    driver.add(face("level 3: face the east wall", Vector3(1.0f, 0.0f, 0.0f)));
    driver.add({"level 3: fire the launcher", 1,
                [leg](const e2e::GameView&, platform::ScriptedInputFrame& in) {
                    in.keys[e2e::key::E] = 0x80;
                    leg->poolBeforeShot = g_particles->liveCount;
                    return true;
                }});
    driver.add(e2e::waitUntil("level 3: the launcher shot flies", 2, [leg](const e2e::GameView& v) {
        for (int i = 0; i < kProjectileSlots; ++i) {
            const Projectile& p = v.game.weapons.projectiles[i];
            if (p.active && p.weapon == WeaponId::kLauncher &&
                (p.position - v.game.player.position).length() < 120.0f)
                leg->shotSlot = i;
        }
        return leg->shotSlot >= 0;
    }));
    driver.add(e2e::waitUntil(
        "level 3: the launcher shot meets the wall", 40, [leg, &route](const e2e::GameView& v) {
            const Projectile& p = v.game.weapons.projectiles[leg->shotSlot];
            if (p.active)
                return false;
            // It stopped where it touched the wall: an explosion there, no mark.
            leg->explosionFrame = v.frame - 1;
            float x = 0, y = 0, z = 0;
            EXPECT_TRUE(g_explosion.getPosition(x, y, z));
            EXPECT_LT((Vector3(x, y, z) - p.position).length(), 1.0f) << "the explosion's sound";
            // The force field's curtain keeps the particle pool full while
            // level 2's puzzle is unsolved (its point carries over and lies
            // within reach here): then the fireball finds no free slot.
            if (leg->poolBeforeShot + 600 <= kParticleSlots)
                EXPECT_GT(countParticles(12, p.position, 100.0f), 100) << "the fireball";
            else
                std::printf("level 3: the particle pool was full, no fireball to see\n");
            for (int i = 0; i < kDecalSlots; ++i) {
                const Decal& d = g_decals->slot(i);
                const Vector3 centre = (d.corners[0] + d.corners[2]) * 0.5f;
                EXPECT_FALSE(d.active && (centre - p.position).length() < 20.0f)
                    << "a wall mark where the launcher shot exploded";
            }
            route.run.capture("level3_explosion");
            return true;
        }));

    // The fixed camera, then the running jump up the ledge into the level end.
    driver.add(e2e::tap(e2e::key::C));
    driver.add(e2e::waitUntil("level 3: the fixed camera", 2, [leg](const e2e::GameView& v) {
        leg->fixedCamera = v.settings.fixedCameraMode;
        return leg->fixedCamera;
    }));
    driver.add(e2e::capture(route.run, "level3_fixed_camera"));
    driver.add(e2e::walkTo(
        "level 3: a running jump up the ledge",
        [leg](const e2e::GameView&) { return leg->points.at("ledge"); }, 0.0f, 200,
        [](const e2e::GameView& v) { return g_onGround && v.game.player.position.y > 175.0f; },
        true));
    driver.add(e2e::walkTo(
        "level 3: into the level end", [](const e2e::GameView& v) { return v.world.levelEnd; },
        0.0f, 300,
        [leg](const e2e::GameView& v) {
            leg->endFrame = v.frame;
            leg->endMs = platform::tickMs();
            return v.levelCounter == kLevelThree + 1;
        }));

    route.afterRun.push_back([leg](const e2e::Run& run) {
        EXPECT_GT(leg->fixedFrames, 5) << "frames checked with the fixed camera";
        // The tap: the sleeve's fire sound, and the explosion in the frame
        // the launcher shot met the wall.
        bool sleeve = false, explosion = false;
        for (const platform::SoundTapEvent& e : run.sounds()->events) {
            sleeve = sleeve || (e.frame == leg->sleeveFrame && e.action == "play once" &&
                                e.file == kSleeveSound);
            explosion = explosion || (e.frame == leg->explosionFrame && e.action == "play once" &&
                                      e.file == kExplosionSound);
        }
        EXPECT_TRUE(sleeve) << "the sleeve's sound in frame " << leg->sleeveFrame;
        EXPECT_TRUE(explosion) << "the explosion's sound in frame " << leg->explosionFrame;
        std::printf("level 3 leg: %d frames, %.1f s\n", leg->endFrame - leg->startFrame,
                    (leg->endMs - leg->startMs) / 1000.0);
    });
}

} // namespace route
