// One hostile creature of the loaded level: where it is, its health and
// facing, the body spheres it is hit with, the AI path nodes it has visited,
// its animation state, whether it is alive and its AI state. The world
// loader makes one array of them per level (g_enemies, g_enemyCount) and
// runs setup() on each.
//
// The record, its set-up, the animation keys, turning, the state choice and
// the hit test are defined here in actors; update, pickNextWaypoint and
// steer walk the level's AI path, read the pickups, move through the world
// and fire through the weapons, so they are defined in play/EnemyUpdate.cpp
// and play/EnemyPath.cpp (see play/EnemyUpdate.h).
#pragma once

#include "actors/GameNumbers.h"
#include "core/Vector3.h"
#include "models/AnimationState.h"

class Player;
class World;

// The AI state of one enemy (a BrainState).
class EnemyBrain {
public:
    void reset() { state = BrainState::kIdle; }
    // Adjusts the state by the enemy's type and health (the end boss below
    // 100 health draws one rand() % 1000).
    void chooseState(float health, int type);

    int state = BrainState::kIdle;
};

constexpr int kEnemySpheres = 6;

// position, health, facing, yaw, the spheres, type, waypoint, visitedNodes
// and patrolStarted, then (from AnimationState) the frame range, frames,
// interpolation and loop flag, then alive and brain.
class Enemy : public AnimationState {
public:
    Enemy();
    ~Enemy() { delete[] visitedNodes; }
    Enemy(const Enemy&) = delete;
    Enemy& operator=(const Enemy&) = delete;

    // Alive, standing, facing (0, 0, -1), no waypoint, the brain reset and
    // the body spheres of the type. A type outside 0..4 gets six spheres of
    // radius 0 at its position and a log line.
    void setup();
    // The sphere centres at position plus the type's heights (a type outside
    // 0..4: all at position).
    void placeSpheres();
    void setPosition(float x, float y, float z) { position = Vector3(x, y, z); }
    // The enemies' animation-key table; sets firstFrame and lastFrame only.
    void setAnimation(int key);
    // Turns facing by `degrees` about the vertical axis.
    void turn(float degrees);
    // The index of the body part a shot at `origin` along `direction` hits,
    // or -1: weapon 3 by nearness, every other weapon by the ray.
    int hitTest(const Vector3& origin, const Vector3& direction, int weapon);
    // One AI step of this enemy, entry `index` (below kMaxEnemies) of
    // g_enemies. Defined in play/EnemyUpdate.cpp.
    void update(Player* player, World* world, int index);
    // The nearest unvisited AI path node at the enemy's height, never
    // `excluded`, marked visited; -1 on a level without nodes. Defined in
    // play/EnemyPath.cpp.
    int pickNextWaypoint(int excluded);
    // The direction to walk (not normalised): to the waypoint, or to a
    // nearer health pack below 40 health; (0, 0, 0) without a waypoint.
    // Defined in play/EnemyPath.cpp.
    Vector3 steer();

    Vector3 position;
    float health;
    Vector3 facing;
    float yaw;                         // degrees about the vertical axis
    float sphereRadius[kEnemySpheres]; // 0: the whole body, the others its hit parts
    Vector3 sphereCentre[kEnemySpheres];
    int type;                    // 0..4
    int waypoint = -1;           // AI path node it walks to; -1 for none
    int* visitedNodes = nullptr; // one flag per AI path node of the level
    bool patrolStarted = false;
    bool alive = false;
    EnemyBrain brain;
};
