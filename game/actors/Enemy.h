// One hostile creature of the loaded level: where it is, its health and
// facing, the body spheres it is hit with, the AI path nodes it has visited,
// its animation state, whether it is alive and its AI state. The world
// loader makes one array of them per level (g_enemies, g_enemyCount) and
// runs setup() on each.
#pragma once

#include "core/Vector3.h"
#include "models/AnimationState.h"

class Player;
class World;

// The AI state of one enemy (0..9).
class EnemyBrain {
public:
    void reset() { state = 0; }
    // Adjusts the state by the enemy's type and health.
    void chooseState(float health, int type);

    int state = 0;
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
    // the body spheres of the type (a type outside 0..4 gets none).
    void setup();
    void setPosition(float x, float y, float z) { position = Vector3(x, y, z); }
    // The enemies' animation-key table; sets firstFrame and lastFrame only.
    void setAnimation(int key);
    // Turns facing by `degrees` about the vertical axis.
    void turn(float degrees);
    // The index of the body sphere a shot at `origin` along `direction`
    // hits, or -1.
    int hitTest(const Vector3& origin, const Vector3& direction, int weapon);
    // One AI step of enemy `index` of g_enemies.
    void update(Player* player, World* world, int index);
    // The next AI path node to walk to, never `excluded`.
    int pickNextWaypoint(int excluded);
    // The direction to walk.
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
