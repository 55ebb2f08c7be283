// The crosshair's shots in the plain game through real keys (issue 41, item
// 1): the ammunition boxes taken, first person (Z), the crosshair's centre on
// a standing enemy 100, 300 and 600 units ahead, the handgun and the machine
// gun fired; every round whose line through the crosshair's centre meets the
// enemy's body must hit it.
//
// The run folder is a copy of the demo one (for its models, pictures and
// sounds) whose levels and AI path files are replaced by small levels of the
// test's own, written with the content library's level writer:
// - the option menu holds only its level end, right at the player's start,
//   so the game frame's level-exit rule leads on to level 1 in the first
//   frame: no L, which changes the level once for every frame it is down;
// - each later level is one lit box room: the player's start on a ledge 60
//   units high, facing +z (a level start resets the facing to (0, 0, 1)),
//   the two ammunition boxes just behind it (taken by the first gravity
//   steps, one pickup a move: kRounds rounds each of the handgun and of the
//   machine gun), and straight ahead on the floor below, at the level's
//   distance, the target pair: a shrike and, kPairGap units behind it, an end
//   boss.
// After Z the view is the player's facing, (0, 0, 1), and no mouse turns it,
// so the line through the crosshair's centre (the middle of the 3D view) runs
// level along +z at the eye, 61.5 units above the pair's centres: across the
// drawn shrike's chest, 21.5 and 18.5 units from the centres of its body
// spheres 2 and 3 (radius 26), and 1.5 units above the centre of the end
// boss's sphere 1 (30 units above its position, radius 40). The test checks
// that the view shows the crosshair before it fires, and keeps that view and
// the reddest one while firing as "shots/<weapon>-<distance>-aim.png" and
// "-blood.png".
//
// Keeping the enemies standing: an enemy's move is refused when it would end
// inside the first body sphere of another enemy. Every step of either of the
// pair (10 units a frame, gravity 30) ends within 8 + 30 units of the other,
// whose sphere 0 has a radius of 40 (end boss) or 50 (shrike). So neither
// walks nor falls, whatever its AI state (the shrike chases, the end boss
// roams; each may only turn on the spot): both stand where the level put
// them, on the floor.
//
// The observable: the end boss has kRounds x 10 health (each round of either
// weapon takes 10), so it dies exactly when every one of the kRounds rounds
// fired has hit it, and no other damage reaches it (no splash, no flames, no
// contact). A dead end boss sets bossKilled, and five seconds later the game
// frame changes the level, which writes "--- CHANGING LEVELS ---" to the
// log, a line the game writes anyway. One round that misses leaves it alive
// (below 200 health it keeps roaming and never shoots) and the level
// unchanged. Beside it the blood: the frames grabbed while firing show many
// pixels that the additive gore turned redder, the frames before the first
// round next to none.
//
// Each weapon gets a game of its own, so that every level gives the weapon
// fired in it exactly the kRounds rounds of its box: the handgun's game fires
// only the handgun, the machine gun's game only the machine gun.
#include <gtest/gtest.h>

#include "GameRun.h"
#include "PlainGame.h"
#include "PngFile.h"
#include "ScreenGrab.h"

#include "LevelFileWriter.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

using levelfile::Entity;
using levelfile::Level;
using levelfile::Vertex;

// Rounds in each ammunition box, and the end boss's health: one round that
// misses leaves it alive.
constexpr int kRounds = 4;
constexpr int kRoundDamage = 10;

// The distance of the target pair by level counter (1 level 1, 2 the
// credits, 3 level 2, 4 level 3, 5 the portal level, later ones the credits
// again): levels 1 to 3 hold the three distances, and so do
// levels 4 to 6, where a distance skipped after a miss comes round again.
int distanceOfLevel(int counter)
{
    switch (counter) {
    case 1:
    case 4:
        return 100;
    case 3:
    case 5:
        return 600;
    default:
        return 300;
    }
}

const std::vector<int> kDistances = {100, 300, 600};

const std::string kChange = "--- CHANGING LEVELS ---";
const std::string kInit = "PLAYER INIT AT: ";

// ---- the levels --------------------------------------------------------

struct Point {
    double x, y, z;
};

// A quad whose plane faces along `inward` (the room's inside), its texture
// repeating every 128 units.
levelfile::Polygon wall(unsigned texture, Point a, Point b, Point c, Point d, Point inward)
{
    auto vertex = [&](const Point& p) {
        // The two axes across the face: the ones `inward` does not point along.
        const double u = std::fabs(inward.x) > 0.5 ? p.z : p.x;
        const double v = std::fabs(inward.y) > 0.5 ? p.z : p.y;
        return Vertex{p.x, p.y, p.z, u / 128.0, v / 128.0};
    };
    const double e1[3] = {b.x - a.x, b.y - a.y, b.z - a.z};
    const double e2[3] = {c.x - a.x, c.y - a.y, c.z - a.z};
    const double n[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                         e1[0] * e2[1] - e1[1] * e2[0]};
    const bool facesIn = n[0] * inward.x + n[1] * inward.y + n[2] * inward.z > 0.0;
    std::vector<Vertex> corners =
        facesIn ? std::vector<Vertex>{vertex(a), vertex(b), vertex(c), vertex(d)}
                : std::vector<Vertex>{vertex(d), vertex(c), vertex(b), vertex(a)};
    return levelfile::polygonWithPlane(texture, std::move(corners));
}

Entity point(const std::string& className, double x, double y, double z,
             std::vector<std::pair<std::string, std::string>> properties = {})
{
    Entity e;
    e.className = className;
    e.origin(x, y, z);
    for (auto& [key, value] : properties)
        e.property(key, value);
    return e;
}

// Heights: the floor the enemies stand on is at 0, the player's ledge 60
// above it. The pair's centres stand 30 (the body ellipsoid's radius) above
// their floor, where the level puts them; the player's body falls onto the
// ledge and rests 0.05 ellipsoid units (1.5) short of it. So the eye, the
// body's centre in first person, is 91.5 above the enemies' floor: 61.5
// above their centres, at the shrike's chest.
constexpr double kLedge = 60;
constexpr double kBodyHeight = 30;
constexpr double kLedgeEnd = 50; // the ledge's front face, z

// The room: x from -400 to 400, z from -300 to 1000 (the far wall 400 units
// behind the farthest pair), the ceiling at 400; the player's ledge covers
// z below kLedgeEnd, the lower floor the rest.
Entity room()
{
    const double x0 = -400, x1 = 400, y0 = 0, y1 = 400, z0 = -300, z1 = 1000;
    const double yl = kLedge, zl = kLedgeEnd;
    enum { kFloor, kWall, kCeiling };
    Entity world;
    world.className = "worldspawn";
    world.polygons = {
        wall(kFloor, {x0, yl, z0}, {x0, yl, zl}, {x1, yl, zl}, {x1, yl, z0}, {0, 1, 0}),
        wall(kWall, {x0, y0, zl}, {x1, y0, zl}, {x1, yl, zl}, {x0, yl, zl}, {0, 0, 1}),
        wall(kFloor, {x0, y0, zl}, {x0, y0, z1}, {x1, y0, z1}, {x1, y0, zl}, {0, 1, 0}),
        wall(kCeiling, {x0, y1, z0}, {x0, y1, z1}, {x1, y1, z1}, {x1, y1, z0}, {0, -1, 0}),
        wall(kWall, {x0, y0, z0}, {x0, y1, z0}, {x0, y1, z1}, {x0, y0, z1}, {1, 0, 0}),
        wall(kWall, {x1, y0, z0}, {x1, y1, z0}, {x1, y1, z1}, {x1, y0, z1}, {-1, 0, 0}),
        wall(kWall, {x0, yl, z0}, {x1, yl, z0}, {x1, y1, z0}, {x0, y1, z0}, {0, 0, 1}),
        wall(kWall, {x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}, {0, 0, -1}),
    };
    return world;
}

Level levelWith(std::vector<Entity> entities)
{
    Level level;
    level.textures = {"floor_metal", "wall_plaster", "ceiling_grid"};
    level.entities.push_back(room());
    for (Entity& e : entities)
        level.entities.push_back(std::move(e));
    for (double z : {0.0, 450.0, 900.0})
        level.entities.push_back(
            point("Light", 0, 330, z, {{"radius", "900"}, {"color", "0.9 0.9 0.9 1"}}));
    return level;
}

// The player's start, 10 units above its body's place on the ledge.
const Point kStart = {0, kLedge + kBodyHeight + 10, 0};

// The option menu: the player's start with the level end on it.
Level menuLevel()
{
    return levelWith({point("PlayerStart", kStart.x, kStart.y, kStart.z),
                      point("LevelEnd", kStart.x, kLedge + kBodyHeight, kStart.z)});
}

// How far behind the shrike the end boss stands (the pair's gap).
constexpr double kPairGap = 8;

// A shooting level: the start, the boxes just behind it, the pair `distance`
// ahead (the shrike in front, the end boss kPairGap behind it) and the level
// end far outside the room, out of reach.
Level shootingLevel(int distance)
{
    const double d = distance;
    const double body = kLedge + kBodyHeight;
    const std::string rounds = std::to_string(kRounds);
    return levelWith({
        point("PlayerStart", kStart.x, kStart.y, kStart.z),
        point("LevelEnd", 0, body, -3000),
        point("Ammo", 0, body, -30, {{"Type", "0"}, {"ammo", rounds}}),
        point("Ammo", 0, body, -34, {{"Type", "1"}, {"ammo", rounds}}),
        point("Enemy", 0, kBodyHeight, d, {{"Type", "0"}, {"health", "1000"}}),
        point("Enemy", 0, kBodyHeight, d + kPairGap,
              {{"Type", "3"}, {"health", std::to_string(kRounds * kRoundDamage)}}),
    });
}

bool writeLevels(const std::string& folder, std::string& why)
{
    const levelfile::LevelFileWriter writer;
    const std::map<std::string, Level> files = {
        {"levels/optionmenu.dvk", menuLevel()},
        {"levels/level1.dvk", shootingLevel(distanceOfLevel(1))},
        {"levels/Credits.dvk", shootingLevel(distanceOfLevel(2))},
        {"levels/level2.dvk", shootingLevel(distanceOfLevel(3))},
        {"levels/level3.dvk", shootingLevel(distanceOfLevel(4))},
        {"levels/portal.dvk", shootingLevel(distanceOfLevel(5))},
    };
    for (const auto& [file, level] : files) {
        if (!writer.write(folder + "/" + file, level)) {
            why = "cannot write " + file;
            return false;
        }
    }
    // One AI path node, outside the room: the end boss roams towards it
    // (state 9) but cannot take a step.
    for (const char* file : {"levels/Level1.ai", "levels/Level2.ai", "levels/Level4.ai"}) {
        std::ofstream ai(folder + "/" + file, std::ios::trunc);
        ai << "// AI path: one waypoint\n0 40 2000\nE\n";
        if (!ai) {
            why = std::string("cannot write ") + file;
            return false;
        }
    }
    return true;
}

// ---- the game's picture --------------------------------------------------

// Pixels of the view's middle 400 x 300 that `now` shows redder than
// `before` and nothing else: what the additive gore and blood particles add
// (blood red and gore, drawn with additive blending).
int reddened(const render::CapturedFrame& before, const render::CapturedFrame& now)
{
    if (before.rgb.size() != now.rgb.size() || now.rgb.empty())
        return 0;
    int n = 0;
    for (int row = now.height / 2 - 150; row < now.height / 2 + 150; ++row) {
        for (int col = now.width / 2 - 200; col < now.width / 2 + 200; ++col) {
            const size_t i = (static_cast<size_t>(row) * now.width + col) * 3;
            const int dr = now.rgb[i] - before.rgb[i];
            const int dg = now.rgb[i + 1] - before.rgb[i + 1];
            const int db = now.rgb[i + 2] - before.rgb[i + 2];
            n += dr > 25 && std::abs(dg) < 12 && std::abs(db) < 12;
        }
    }
    return n;
}

// ---- one game ------------------------------------------------------------

struct Verdict {
    bool tried = false;
    bool killed = false;    // every round hit
    int blood = 0;          // most reddened pixels in a frame while firing
    int stillRed = 0;       // the same before the first round
    bool crosshair = false; // the view before firing shows the crosshair
};

// Whether the view shows the first-person crosshair: its white strokes
// around the middle of the 3D view.
bool showsCrosshair(const render::CapturedFrame& view)
{
    int white = 0;
    for (int row = view.height / 2 - 15; row <= view.height / 2 + 15; ++row) {
        for (int col = view.width / 2 - 15; col <= view.width / 2 + 15; ++col) {
            const unsigned char* p = &view.rgb[(static_cast<size_t>(row) * view.width + col) * 3];
            white += p[0] > 200 && p[1] > 200 && p[2] > 200;
        }
    }
    return white >= 20;
}

// The most pixels that a view grabbed within the next `ms` milliseconds
// shows reddened against `reference`; that view in `reddest` when given.
int mostReddened(const render::CapturedFrame& reference, int ms, render::CapturedFrame* reddest)
{
    int most = 0;
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(ms)) {
        const render::CapturedFrame now = e2e::grabGameView();
        const int red = reddened(reference, now);
        if (red > most) {
            most = red;
            if (reddest)
                *reddest = now;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
    }
    return most;
}

const char* weaponName(int weapon)
{
    return weapon == 0 ? "handgun" : "machine gun";
}

class CrosshairShots : public ::testing::Test {
protected:
    // Plays one game that fires only `weapon` (0 the handgun, 1 the machine
    // gun) at the pair of each level until every distance has its verdict.
    void playWith(int weapon, std::map<int, Verdict>& verdicts)
    {
        std::string why;
        const std::string name =
            std::string("CrosshairShots-") + (weapon == 0 ? "handgun" : "machinegun");
        const std::string folder = e2e::copyRunFolder(name, 2, why);
        ASSERT_FALSE(folder.empty()) << why;
        ASSERT_TRUE(writeLevels(folder, why)) << why;
        const std::string log = folder + "/kry_debug.txt";
        e2e::Process game;
        ASSERT_TRUE(game.start({e2e::plainGameBinary()}, folder));
        // The menu's start and level 1's.
        ASSERT_TRUE(e2e::waitForLines(log, kInit, 2, 120.0))
            << "the game did not come up and lead on to level 1";

        while (true) {
            const int changes = e2e::countLines(log, kChange);
            ASSERT_TRUE(e2e::waitForLines(log, kInit, changes + 1, 60.0))
                << "level change " << changes << " did not finish";
            const int distance = distanceOfLevel(changes);
            bool missing = false;
            for (int d : kDistances)
                missing = missing || !verdicts[d].tried;
            if (!missing || changes > 5)
                break;
            if (verdicts[distance].tried) {
                nextLevel(log, changes);
                continue;
            }
            Verdict& verdict = verdicts[distance];
            verdict.tried = true;

            // The body lands and takes both boxes; first person; the weapon.
            std::this_thread::sleep_for(std::chrono::milliseconds(1000));
            e2e::holdKey("z", 400);
            e2e::holdKey(weapon == 0 ? "1" : "2", 400);
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            const render::CapturedFrame aim = e2e::grabGameView();
            const std::string shot = folder + "/shots/" +
                                     std::string(weapon == 0 ? "handgun" : "machinegun") + "-" +
                                     std::to_string(distance);
            e2e::writePng(shot + "-aim.png", aim);
            verdict.crosshair = !aim.rgb.empty() && showsCrosshair(aim);

            // What the view changes by itself (the pair's animation) before
            // the first round, and then while firing every round: the handgun
            // one each 1200 ms, the machine gun one a frame (every 40 ms at
            // most).
            verdict.stillRed = mostReddened(aim, 1000, nullptr);
            const int holdMs = weapon == 0 ? kRounds * 1500 + 1000 : 2500;
            render::CapturedFrame reddest;
            e2e::shell("xdotool keydown e");
            verdict.blood = mostReddened(aim, holdMs, &reddest);
            e2e::shell("xdotool keyup e");
            if (!reddest.rgb.empty())
                e2e::writePng(shot + "-blood.png", reddest);

            // A dead end boss: the level changes five seconds later.
            verdict.killed = e2e::waitForLines(log, kChange, changes + 1, 12.0);
            std::printf("%s at %d units: %s; reddened pixels %d while firing, %d before\n",
                        weaponName(weapon), distance,
                        verdict.killed ? "every round hit, the end boss died" : "a round missed",
                        verdict.blood, verdict.stillRed);
            if (!verdict.killed)
                nextLevel(log, changes);
        }

        // Escape ends the game.
        int code = -1;
        EXPECT_TRUE(e2e::endByEscape(game, code)) << "Escape did not end the game";
        EXPECT_EQ(code, 0);
    }

    // L until the level changes (each frame it is down changes it once).
    static void nextLevel(const std::string& log, int changes)
    {
        for (int press = 0; press < 20; ++press) {
            e2e::holdKey("l", 60);
            if (e2e::waitForLines(log, kChange, changes + 1, 3.0))
                return;
        }
        ADD_FAILURE() << "L did not change the level";
    }

    e2e::Process server;
};

TEST_F(CrosshairShots, EveryRoundThroughTheCrosshairHitsAStandingEnemyAt100300And600Units)
{
    ASSERT_NO_FATAL_FAILURE(e2e::preparePlainGame(server));
    for (int weapon : {0, 1}) {
        std::map<int, Verdict> verdicts;
        ASSERT_NO_FATAL_FAILURE(playWith(weapon, verdicts));
        for (int d : kDistances) {
            const Verdict& v = verdicts[d];
            EXPECT_TRUE(v.tried) << weaponName(weapon) << " at " << d << " units: not tried";
            EXPECT_TRUE(v.crosshair) << weaponName(weapon) << " at " << d
                                     << " units: the view showed no crosshair before firing";
            EXPECT_TRUE(v.killed) << weaponName(weapon) << " at " << d << " units: the end boss of "
                                  << kRounds * kRoundDamage << " health outlived the " << kRounds
                                  << " rounds fired along the crosshair's line";
            // The blood of the hits: far more reddened pixels than the
            // pair's own motion gives.
            EXPECT_GT(v.blood, 2 * v.stillRed + 200)
                << weaponName(weapon) << " at " << d << " units: no blood while firing";
        }
    }
}

} // namespace
