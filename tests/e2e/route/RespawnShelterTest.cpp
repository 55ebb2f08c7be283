// A respawn on the demo levels is no death loop: the respawn puts only the
// player back at the level's start, the enemies stay where they are, awake,
// so each start must be a shelter that no enemy reaches or sees into. The
// whole game on the demo content, driven through the input layer only: on
// levels 1, 2 and 3 (L passes the others), three times, from the start
// along the play-through's route (the level's waypoints) to a point near
// the start, one half-way and one before the level end, then straight at
// the nearest living enemy (jumping, so ledges do not stop it) until it
// hurts, back to the point and standing there until the enemies have
// killed the player (or, after 20 s, at the nearest enemy again until they
// have); a death on the way counts as well. On the portal, whose end boss
// kills only with its rounds and only in its hall, three times the whole
// way in and on to a place in the hall (near the drop, half-way, before the
// far wall), there with the health lowered in the game's record so that one
// round kills (the one reach past the input layer), into the boss's sight
// until a round of its kills the player. Then Space and no key: for
// 15 s (500 frames of the game's 30 ms) the player's health stays 100 and
// no living enemy is in sight, that is, the line from the camera or from
// the player's body to each of the enemy's body spheres crosses a triangle
// of the level. The frames of each arrival and each respawn are kept as
// "shots/<level>_start" and "shots/<level>_respawn<n>".
#include <gtest/gtest.h>

#include "Aiming.h"
#include "GameRun.h"
#include "Keys.h"
#include "RouteLegs.h"
#include "StepDriver.h"
#include "Waypoints.h"

#include "actors/Enemy.h"
#include "actors/GameNumbers.h"
#include "actors/Player.h"
#include "core/Camera.h"
#include "items/WeaponSystem.h"
#include "play/Game.h"
#include "world/World.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using e2e::GameView;
using e2e::Step;
using platform::ScriptedInputFrame;

constexpr int kQuietFrames = 500;   // 15 s of the game's 30 ms frames
constexpr int kKillBudget = 3000;   // frames for the enemies to kill the player
constexpr int kStandForDeath = 600; // frames standing where the enemies come

struct LevelCase {
    const char* map;
    int counter; // the level counter that plays it
    // The route walked from the start before each death.
    std::vector<std::vector<std::string>> deaths;
};

const std::vector<LevelCase> kLevels = {
    {"level1",
     1,
     {{"room_east", "start_exit", "passage", "drop_foot"},
      {"room_east", "start_exit", "passage", "drop_foot", "hall_west", "ramp_foot", "ramp_top"},
      {"room_east", "start_exit", "passage", "drop_foot", "hall_west", "ramp_foot", "ramp_top",
       "gallery_east", "room_west", "ledge_foot"}}},
    {"level2",
     3,
     {{"start_exit", "passage", "corridor_north", "corridor_bend", "hall_west"},
      {"start_exit", "passage", "corridor_north", "corridor_bend", "hall_west", "ramp_foot"},
      {"start_exit", "passage", "corridor_north", "corridor_bend", "hall_west", "field_view"}}},
    {"level3",
     4,
     {{"cave_exit", "passage", "tunnel_west", "tunnel_east", "cavern_south"},
      {"cave_exit", "passage", "tunnel_west", "tunnel_east", "cavern_south", "ramp_foot",
       "ramp_top"},
      {"cave_exit", "passage", "tunnel_west", "tunnel_east", "cavern_south", "ramp_foot",
       "ramp_top", "corridor_west"}}},
};

bool dead(const GameView& v)
{
    return v.game.player.dead;
}

bool hurt(const GameView& v)
{
    return v.game.player.dead || v.game.player.health < 100.0f;
}

// Whether the segment from a to b crosses the triangle (p, q, r).
bool crosses(const Vector3& a, const Vector3& b, const Vector3& p, const Vector3& q,
             const Vector3& r)
{
    const Vector3 d = b - a;
    const Vector3 e1 = q - p, e2 = r - p;
    const Vector3 h = d.cross(e2);
    const float det = e1.dot(h);
    if (std::fabs(det) < 1e-6f)
        return false;
    const Vector3 s = a - p;
    const float u = s.dot(h) / det;
    if (u < 0.0f || u > 1.0f)
        return false;
    const Vector3 k = s.cross(e1);
    const float w = d.dot(k) / det;
    if (w < 0.0f || u + w > 1.0f)
        return false;
    const float t = e2.dot(k) / det;
    return t > 0.0f && t < 1.0f;
}

// Whether a triangle of the level lies between a and b.
bool blocked(const World& world, const Vector3& a, const Vector3& b)
{
    const Polygon* triangles = world.worldTriangles();
    for (int i = 0; i < world.worldTriangleCount(); ++i) {
        const Polygon& t = triangles[i];
        for (int j = 1; j + 1 < t.vertexCount; ++j) {
            const Vertex* v = t.vertices;
            if (crosses(a, b, {v[0].x, v[0].y, v[0].z}, {v[j].x, v[j].y, v[j].z},
                        {v[j + 1].x, v[j + 1].y, v[j + 1].z}))
                return true;
        }
    }
    return false;
}

int bodySpheres(const Enemy& enemy)
{
    return enemy.type == EnemyType::kShrike ? kEnemySpheres : 2;
}

// The first living enemy in sight of the camera or the player's body, as
// text ("" when none).
std::string enemyInSight(const GameView& v)
{
    for (const Vector3& eye : {v.camera.getPosition(), v.game.player.position})
        for (int e = 0; e < g_enemyCount; ++e) {
            const Enemy& enemy = g_enemies[e];
            if (!enemy.alive)
                continue;
            for (int s = 0; s < bodySpheres(enemy); ++s)
                if (!blocked(v.world, eye, enemy.sphereCentre[s])) {
                    char text[160];
                    std::snprintf(text, sizeof text,
                                  "the type-%d enemy at (%.0f %.0f %.0f) is in sight of (%.0f "
                                  "%.0f %.0f)",
                                  enemy.type, enemy.position.x, enemy.position.y, enemy.position.z,
                                  eye.x, eye.y, eye.z);
                    return text;
                }
        }
    return "";
}

// The position of the nearest living enemy (the player's own when none).
Vector3 nearestEnemy(const GameView& v)
{
    const Vector3 at = v.game.player.position;
    Vector3 best = at;
    float nearest = 1e30f;
    for (int e = 0; e < g_enemyCount; ++e) {
        const Enemy& enemy = g_enemies[e];
        if (!enemy.alive || enemy.position.distanceTo(at) >= nearest)
            continue;
        nearest = enemy.position.distanceTo(at);
        best = enemy.position;
    }
    return best;
}

// What the checks found, by level and death.
struct Findings {
    std::vector<std::string> problems;
    int respawns = 0;
};

// Walks to a waypoint, or stops when the player dies on the way.
Step walkUnlessDead(const std::string& name, Vector3 point, bool jump = false)
{
    Step walk = e2e::walkTo(
        name, [point](const GameView&) { return point; }, 40.0f, 600, {}, jump);
    e2e::StepAction act = walk.act;
    walk.act = [act](const GameView& v, ScriptedInputFrame& in) { return dead(v) || act(v, in); };
    return walk;
}

// The step, ended after `frames` frames even when not done (a player the
// enemies hold where it stands).
Step atMost(Step step, int frames)
{
    auto count = std::make_shared<int>(0);
    e2e::StepAction act = step.act;
    step.budget = frames + 1;
    step.act = [act, count, frames](const GameView& v, ScriptedInputFrame& in) {
        return act(v, in) || ++*count >= frames;
    };
    return step;
}

// After a death: Space and no key for 15 s, in which the player's health
// stays 100 and no living enemy comes in sight.
void respawnAndStandStill(e2e::StepDriver& driver, e2e::Run& run, const std::string& name,
                          size_t death, std::shared_ptr<Findings> found)
{
    const std::string which = name + " death " + std::to_string(death + 1);
    driver.add(e2e::idle(20, which + ": the death view"));
    driver.add(e2e::tap(e2e::key::Space));
    driver.add(
        e2e::waitUntil(which + ": respawned", 3, [](const GameView& v) { return !dead(v); }));
    driver.add(e2e::idle(15, which + ": landing"));
    driver.add(e2e::capture(run, name + "_respawn" + std::to_string(death + 1)));
    auto quiet = std::make_shared<int>(0);
    driver.add({which + ": 15 s standing at the start", kQuietFrames + 1,
                [which, quiet, found](const GameView& v, ScriptedInputFrame&) {
                    if (*quiet == 0)
                        ++found->respawns;
                    if (v.game.player.health < 100.0f || dead(v)) {
                        found->problems.push_back(which + ": the player took damage " +
                                                  std::to_string(*quiet) +
                                                  " frames after the respawn (health " +
                                                  std::to_string(v.game.player.health) + ")");
                        return true;
                    }
                    if (*quiet % 5 == 0) {
                        const std::string seen = enemyInSight(v);
                        if (!seen.empty()) {
                            found->problems.push_back(which + ": " + std::to_string(*quiet) +
                                                      " frames after the respawn " + seen);
                            return true;
                        }
                    }
                    return ++*quiet >= kQuietFrames;
                }});
}

// L on each level from counter `at` until `counter` is up.
void skipTo(route::Context& context, int& at, int counter)
{
    while (at < counter) {
        route::skipLevel(context, "L to counter " + std::to_string(at + 1), at + 1);
        at = at + 1;
        // The credits' scene leads on to level 2 by itself.
        if (at == 2) {
            context.driver.add(
                e2e::waitUntil("the credits' scene to level 2", 1500,
                               [](const GameView& v) { return v.levelCounter == 3; }));
            at = 3;
        }
    }
}

void playLevel(e2e::StepDriver& driver, e2e::Run& run, const LevelCase& level,
               std::shared_ptr<e2e::Waypoints> points, std::shared_ptr<Findings> found)
{
    const std::string name = level.map;
    driver.add(e2e::waitUntil(name + ": up", 1500, [level](const GameView& v) {
        return v.levelCounter == level.counter;
    }));
    driver.add(e2e::idle(30, name + ": landing at the start"));
    driver.add(e2e::capture(run, name + "_start"));
    for (size_t death = 0; death < level.deaths.size(); ++death) {
        const std::string which = name + " death " + std::to_string(death + 1);
        for (const std::string& point : level.deaths[death])
            driver.add(walkUnlessDead(which + ": to " + point, points->at(point)));
        // The nearest enemy roused by a touch (or a shot), then back to the
        // point to be killed there; whoever has not come by then is met.
        const std::string& there = level.deaths[death].back();
        driver.add(e2e::walkTo(which + ": at the nearest enemy until it hurts", nearestEnemy, 0.0f,
                               kKillBudget, hurt, true));
        driver.add(atMost(walkUnlessDead(which + ": back to " + there, points->at(there)), 600));
        auto waited = std::make_shared<int>(0);
        driver.add({which + ": standing at " + there, kStandForDeath + 1,
                    [waited](const GameView& v, ScriptedInputFrame&) {
                        return dead(v) || ++*waited >= kStandForDeath;
                    }});
        driver.add(e2e::walkTo(which + ": at the nearest enemy until killed", nearestEnemy, 0.0f,
                               kKillBudget, dead, true));
        respawnAndStandStill(driver, run, name, death, found);
    }
}

// ---- the portal ----------------------------------------------------------
// Its one enemy, the end boss, roams the hall below the balcony and does not
// hurt by touch; it shoots (one launcher round in 1200 ms, 20 health a
// round near the player) only once it has seen the player, and its ground is
// the hall, which the balcony's 160-unit step seals from the way in. So the
// player is killed where its rounds reach, at three places along the way:
// at the foot of the drop from the balcony (the route's last point, the
// boss's ground nearest the start), half-way down the hall and before the
// far wall that frames the level end; the route walked before each is the
// whole way in. The boss left awake, advancing on the player, after each
// death is what the respawn must be sheltered from.

constexpr int kPortal = 5;            // the counter while the portal is up
constexpr float kOneRound = 20.0f;    // the health that one round takes
constexpr int kMeetings = 6;          // times the player goes to meet the boss
constexpr int kInItsFire = 200;       // frames standing in its fire each time
constexpr float kCloseRange = 250.0f; // nearer, its rounds may pass below
constexpr float kAhead = 400.0f;      // where the player goes to be seen

const std::vector<std::string> kPortalRoute = {"corridor", "ramp_foot", "landing", "balcony",
                                               "hall"};

// Where each death is met, across the hall's floor, in the game's axes.
const std::vector<Vector3> kPortalDeaths = {
    {1600.0f, 48.0f, 2368.0f}, // the drop's foot ("hall")
    {1344.0f, 48.0f, 3136.0f}, // half-way down the hall
    {1344.0f, 48.0f, 3904.0f}, // before the far wall
};

const Enemy* theBoss()
{
    for (int e = 0; e < g_enemyCount; ++e)
        if (g_enemies[e].type == EnemyType::kEndBoss)
            return &g_enemies[e];
    return nullptr;
}

// The boss has seen the player: it advances on it and shoots.
bool bossShoots(const GameView&)
{
    const Enemy* boss = theBoss();
    return boss && boss->alive && boss->brain.state == BrainState::kAdvance;
}

Vector3 bossPosition(const GameView& v)
{
    const Enemy* boss = theBoss();
    return boss ? boss->position : v.game.player.position;
}

// A point on the boss's way ahead of it, where its look along its facing
// finds the player.
Vector3 aheadOfTheBoss(const GameView& v)
{
    const Enemy* boss = theBoss();
    if (!boss)
        return v.game.player.position;
    Vector3 ahead = boss->facing;
    ahead.y = 0.0f;
    ahead.setLength(kAhead);
    return boss->position + ahead;
}

// Whether a launcher round lies where it hurts the player (within 30 units,
// where the projectile update takes its 20 health); the player does not
// fire here, so such a round is the boss's.
bool roundAtThePlayer(const GameView& v)
{
    for (const Projectile& p : v.game.weapons.projectiles)
        if (p.active && p.weapon == WeaponId::kLauncher &&
            p.position.distanceTo(v.game.player.position) <= 31.0f)
            return true;
    return false;
}

// The player's health as the last poll saw it, and whether its last drop
// came with a round of the boss's at the player.
struct Wounds {
    float health = 100.0f;
    bool lastByRound = false;
};

// The step, noting each drop of the player's health in `wounds`.
Step noting(Step step, std::shared_ptr<Wounds> wounds)
{
    e2e::StepAction act = step.act;
    step.act = [act, wounds](const GameView& v, ScriptedInputFrame& in) {
        if (v.game.player.health < wounds->health)
            wounds->lastByRound = roundAtThePlayer(v);
        wounds->health = v.game.player.health;
        return act(v, in);
    };
    return step;
}

void playPortal(e2e::StepDriver& driver, e2e::Run& run, std::shared_ptr<e2e::Waypoints> points,
                std::shared_ptr<Findings> found)
{
    const std::string name = "portal";
    driver.add(e2e::waitUntil(name + ": up", 1500,
                              [](const GameView& v) { return v.levelCounter == kPortal; }));
    driver.add(e2e::idle(30, name + ": landing at the start"));
    driver.add(e2e::capture(run, name + "_start"));
    for (size_t death = 0; death < kPortalDeaths.size(); ++death) {
        const std::string which = name + " death " + std::to_string(death + 1);
        auto wounds = std::make_shared<Wounds>();
        for (const std::string& point : kPortalRoute)
            driver.add(noting(
                walkUnlessDead(which + ": to " + point, points->at(point), point == "balcony"),
                wounds));
        driver.add(noting(
            walkUnlessDead(which + ": to the place of the death", kPortalDeaths[death]), wounds));
        // One round kills: the boss fires one round in 1200 ms, only while
        // it faces the player, and those that go into the floor near it (as
        // they do when it stands at the player) take 50 of its own health
        // in their splash; below 200 it shoots no more. At full health the
        // five rounds of the first death came, but for the second the boss
        // never shot within the budget.
        driver.add(
            {which + ": health for one round", 1, [wounds](const GameView&, ScriptedInputFrame&) {
                 g_player->health = std::min(g_player->health, kOneRound);
                 wounds->health = g_player->health;
                 return true;
             }});
        for (int meeting = 0; meeting < kMeetings; ++meeting) {
            driver.add(noting(
                atMost(e2e::walkTo(
                           which + ": ahead of the boss until it shoots", aheadOfTheBoss, 0.0f, 600,
                           [](const GameView& v) { return dead(v) || bossShoots(v); }, true),
                       600),
                wounds));
            auto waited = std::make_shared<int>(0);
            driver.add(noting({which + ": standing in its fire", kInItsFire + 1,
                               [waited](const GameView& v, ScriptedInputFrame& in) {
                                   if (dead(v))
                                       return true;
                                   // Backs off (S, against the view the walk to
                                   // the boss left) to where its rounds meet the
                                   // body.
                                   if (bossPosition(v).distanceTo(v.game.player.position) <
                                       kCloseRange)
                                       e2e::press(in, e2e::key::S);
                                   return ++*waited >= kInItsFire;
                               }},
                              wounds));
        }
        driver.add(e2e::waitUntil(
            which + ": killed by a round of the boss's", 1, [which, wounds](const GameView& v) {
                if (!dead(v) || !wounds->lastByRound)
                    return false;
                const Vector3 at = v.game.player.position, boss = bossPosition(v);
                std::printf("%s: killed at (%.0f %.0f %.0f), the boss at (%.0f %.0f %.0f) with "
                            "%.0f health\n",
                            which.c_str(), at.x, at.y, at.z, boss.x, boss.y, boss.z,
                            theBoss() ? theBoss()->health : 0.0f);
                return true;
            }));
        respawnAndStandStill(driver, run, name, death, found);
    }
}

TEST(RespawnShelter, AfterADeathOnEachLevelNoEnemyHurtsOrSeesThePlayerAtTheStart)
{
    e2e::RunSetup setup;
    setup.name = "respawn_shelter";
    setup.resolution = 0;
    setup.seed = 11;
    setup.fakeClock = true;
    e2e::Run run(setup);
    std::string why;
    ASSERT_TRUE(run.prepare(why)) << why;

    e2e::StepDriver driver;
    route::Context context{driver, run, {}, {}};
    auto found = std::make_shared<Findings>();
    int at = 0; // the level counter the game stands at
    for (const LevelCase& level : kLevels) {
        auto points = std::make_shared<e2e::Waypoints>();
        ASSERT_TRUE(points->read(level.map, why)) << why;
        skipTo(context, at, level.counter);
        playLevel(driver, run, level, points, found);
    }
    auto portal = std::make_shared<e2e::Waypoints>();
    ASSERT_TRUE(portal->read("portal", why)) << why;
    skipTo(context, at, kPortal);
    playPortal(driver, run, portal, found);
    driver.add(e2e::tap(e2e::key::Escape));

    EXPECT_EQ(run.play(driver), 0);
    for (const std::string& problem : found->problems)
        ADD_FAILURE() << problem;
    ASSERT_FALSE(driver.failed()) << driver.report();
    EXPECT_TRUE(driver.finished());
    EXPECT_EQ(found->respawns, 12) << "three respawns on each of the four levels";
    std::printf("respawn shelter: %d respawns, %zu problems, %d frames\n", found->respawns,
                found->problems.size(), run.frame() + 1);
}

} // namespace
