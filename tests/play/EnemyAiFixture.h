// Fixture for the enemy AI tests: a closed room written as a level file and
// loaded by the level loader (optionally split by a wall across z = 0), AI
// path nodes from the test's own AI file, a fake clock, a seeded rand(), the
// enemies' shots recorded in place of the weapons and a recording of every
// enemy move the world's move rules see.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "LevelFileWriter.h"
#include "actors/Player.h"
#include "platform/Clock.h"
#include "platform/doubles/ProgressRecording.h"
#include "support/GlobalsGuard.h"
#include "support/LogCapture.h"
#include "support/OwnTestFolder.h"
#include "world/World.h"
#include "world/WorldHooks.h"

namespace enemytest {

// The room's inside; the floor is at y = 0.
constexpr float kRoomHalf = 1000.0f;
constexpr float kRoomHeight = 500.0f;
// Standing height of a body centre above the floor.
constexpr float kStand = 40.0f;

struct Shot {
    Vector3 origin;
    Vector3 direction;
    int weapon;
    uint64_t tick;
};

// One mode-1 move as the move rules saw it.
struct Move {
    Enemy* current;          // g_currentEnemy
    CollisionPacket* packet; // the world's current packet
    Vector3 position;
    Vector3 velocity;
};

class MoveRecorder : public MoveRules {
public:
    bool enemyContact(const Vector3&, const Vector3&) override { return false; }
    void pickups(const Vector3&, const Vector3&) override {}
    void crystalPuzzle(World&, const Vector3&, const Vector3&) override {}
    bool enemyDistance(const Vector3& position, const Vector3& velocity) override;

    World* world = nullptr;
    std::vector<Move> moves;
};

levelfile::Entity enemy(int type, float x, float y, float z, int health = -1);

} // namespace enemytest

class EnemyAiTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes and loads the room with the entities and the AI path file text
    // ("levels/Level1.ai"); `divided` adds the wall across z = 0.
    void loadRoom(const std::vector<levelfile::Entity>& entities, const std::string& aiFile = "E\n",
                  bool divided = false);
    // One AI step of enemy i.
    void update(int i) { g_enemies[i].update(&player, &world, i); }

public:
    // The shots the enemies fired, in order (the recording receiver's).
    static std::vector<enemytest::Shot> shots;

protected:
    testsupport::OwnTestFolder folder;
    std::optional<testsupport::GlobalsGuard> globals;
    testsupport::LogCapture log;
    platform::RecordingProgressBackend progress;
    platform::FakeClock clock;
    World world;
    Player player;
    enemytest::MoveRecorder moves;
};
