// The enemy AI tests' fixture: the room, the recorded shots and moves.
#include "EnemyAiFixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "play/EnemyUpdate.h"
#include "world/WorldCollision.h"

std::vector<enemytest::Shot> EnemyAiTest::shots;

namespace enemytest {
namespace {

levelfile::Vertex at(Vector3 p)
{
    return levelfile::Vertex{p.x, p.y, p.z, 0, 0};
}

// A quad wound so that its normal (v1 - v0) x (v2 - v0) points along facing.
levelfile::Polygon quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 facing)
{
    // Swapping b and d reverses the winding (a, d, c, b), which flips the normal's sign. For the
    // lo = -1000, hi = 1000 floor (c0, c1, c5, c4), the normal is (2000, 0, 0) x (2000, 0, 2000) =
    // (0, -4e6, 0): it is kept for an outer box (facing y = -1) and swapped for an inner one
    // (facing y = +1).
    if ((b - a).cross(c - a).dot(facing) < 0.0f)
        std::swap(b, d);
    return levelfile::polygonWithPlane(0, {at(a), at(b), at(c), at(d)});
}

// The six faces of the box lo..hi, facing outwards (inwards when inside).
void addBox(std::vector<levelfile::Polygon>& out, Vector3 lo, Vector3 hi, bool inside)
{
    // A negative s turns every facing below inwards, so the room's walls face the space the
    // enemies stand in.
    const float s = inside ? -1.0f : 1.0f;
    const Vector3 c[8] = {Vector3(lo.x, lo.y, lo.z), Vector3(hi.x, lo.y, lo.z),
                          Vector3(lo.x, hi.y, lo.z), Vector3(hi.x, hi.y, lo.z),
                          Vector3(lo.x, lo.y, hi.z), Vector3(hi.x, lo.y, hi.z),
                          Vector3(lo.x, hi.y, hi.z), Vector3(hi.x, hi.y, hi.z)};
    out.push_back(quad(c[0], c[1], c[5], c[4], Vector3(0, -s, 0)));
    out.push_back(quad(c[2], c[3], c[7], c[6], Vector3(0, s, 0)));
    out.push_back(quad(c[0], c[2], c[6], c[4], Vector3(-s, 0, 0)));
    out.push_back(quad(c[1], c[3], c[7], c[5], Vector3(s, 0, 0)));
    out.push_back(quad(c[0], c[1], c[3], c[2], Vector3(0, 0, -s)));
    out.push_back(quad(c[4], c[5], c[7], c[6], Vector3(0, 0, s)));
}

void recordShot(const Vector3& origin, const Vector3& direction, int weapon)
{
    // The tick comes from the fixture's fake clock, so tests can check the spacing of shots in
    // game milliseconds.
    EnemyAiTest::shots.push_back({origin, direction, weapon, platform::tickMs()});
}

bool texturesFromMemory(const char*, int, int)
{
    // Reports every texture as loaded without reading any file.
    return true;
}

} // namespace

bool MoveRecorder::enemyDistance(const Vector3& position, const Vector3& velocity)
{
    // Keeps the current enemy and the world's packet as they were at this move. With no world set,
    // the packet is recorded as null. Returning false never blocks the move.
    moves.push_back({g_currentEnemy, world ? world->currentPacket : nullptr, position, velocity});
    return false;
}

levelfile::Entity enemy(int type, float x, float y, float z, int health)
{
    levelfile::Entity e;
    e.className = "Enemy";
    e.origin(x, y, z);
    e.property("Type", std::to_string(type));
    // The default of -1 leaves the entity without a health property.
    if (health >= 0)
        e.property("health", std::to_string(health));
    return e;
}

} // namespace enemytest

void EnemyAiTest::SetUp()
{
    globals.emplace();
    platform::setClockSource(&clock);
    // A fixed seed makes the enemies' rand()-driven choices repeat from run to run.
    std::srand(1);
    shots.clear();
    // TearDown puts fireThroughGame back, so the recorder only receives shots from this fixture's
    // tests.
    g_enemyShot = enemytest::recordShot;
    g_strafeFireClock = EnemyFireClock{};
    g_advanceFireClock = EnemyFireClock{};
    world.textureLoader = enemytest::texturesFromMemory;
    g_world = &world;
    moves.world = &world;
    g_worldHooks.moveRules = &moves;
    // This matches the PlayerStart that loadRoom writes.
    player.position = Vector3(0, enemytest::kStand, -900);
}

void EnemyAiTest::TearDown()
{
    g_currentEnemy = nullptr;
    g_enemyShot = fireThroughGame;
    g_strafeFireClock = EnemyFireClock{};
    g_advanceFireClock = EnemyFireClock{};
    globals.reset();
}

void EnemyAiTest::loadRoom(const std::vector<levelfile::Entity>& entities,
                           const std::string& aiFile, bool divided)
{
    using enemytest::kRoomHalf;
    using enemytest::kRoomHeight;
    std::vector<levelfile::Polygon> faces;
    const Vector3 lo(-kRoomHalf, 0, -kRoomHalf), hi(kRoomHalf, kRoomHeight, kRoomHalf);
    enemytest::addBox(faces, lo, hi, true);
    // A shell 16 units larger on every side, facing outwards, wraps the inner room.
    enemytest::addBox(faces, lo - Vector3(16, 16, 16), hi + Vector3(16, 16, 16), false);
    // The divider is a box 16 units thick (z from -8 to 8) spanning the room's full width and
    // height.
    if (divided)
        enemytest::addBox(faces, Vector3(-kRoomHalf, 0, -8), Vector3(kRoomHalf, kRoomHeight, 8),
                          false);
    levelfile::Level level;
    level.wads = {"textures.wad"};
    level.textures = {"wall"};
    levelfile::Entity worldspawn;
    worldspawn.className = "worldspawn";
    worldspawn.property("wad", "textures.wad");
    worldspawn.polygons = std::move(faces);
    level.entities.push_back(worldspawn);
    levelfile::Entity start;
    start.className = "PlayerStart";
    start.origin(0, enemytest::kStand, -900);
    level.entities.push_back(start);
    for (const levelfile::Entity& e : entities)
        level.entities.push_back(e);

    std::filesystem::create_directories("levels");
    std::ofstream("levels/Level1.ai", std::ios::binary | std::ios::trunc) << aiFile;
    std::ofstream("levels/room.dvk", std::ios::binary | std::ios::trunc)
        << levelfile::LevelFileWriter("\r\n").text(level);
    // A failed ASSERT here returns only from loadRoom. Callers wrap it in ASSERT_NO_FATAL_FAILURE
    // to stop the test.
    ASSERT_EQ(world.load("levels/room.dvk"), kLoadOk);
    // Moves and shots recorded during the load are dropped, so a test sees only those from its own
    // updates.
    moves.moves.clear();
    shots.clear();
}
