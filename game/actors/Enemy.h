// The enemy record as far as the world loader needs it.
//
// For now the minimal record (position, type, health, the visited-node
// flags, and the yaw and animation state the model drawer reads) that the
// world loader fills for every "Enemy" entity; the full record (facing,
// body spheres, brain, setup() and setAnimation()) grows here.
#pragma once

#include "core/Vector3.h"
#include "models/AnimationState.h"

class Player;
class World;

class Enemy : public AnimationState {
public:
    Enemy() : position(0.0f, 0.0f, 0.0f), health(100.0f), type(0), visitedNodes(nullptr) {}
    ~Enemy() { delete[] visitedNodes; }
    Enemy(const Enemy&) = delete;
    Enemy& operator=(const Enemy&) = delete;

    // One step of the enemy's AI (index: its place in g_enemies); it does
    // nothing until the AI is built here.
    void update(Player* player, World* world, int index)
    {
        (void)player;
        (void)world;
        (void)index;
    }

    Vector3 position;
    float health;
    float yaw = 270.0f; // degrees about the vertical axis; the model drawer turns the body by it
    int type;
    int* visitedNodes; // one flag per AI path node of the level
};
