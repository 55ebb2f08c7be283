// The enemy record as far as the world loader needs it.
//
// For now the minimal record (position, type, health and the visited-node
// flags) that the world loader fills for every "Enemy" entity; the full
// record (facing, body spheres, animation state, brain, setup() and
// setAnimation()) grows here.
#pragma once

#include "core/Vector3.h"

class Enemy {
public:
    Enemy() : position(0.0f, 0.0f, 0.0f), health(100.0f), type(0), visitedNodes(nullptr) {}
    ~Enemy() { delete[] visitedNodes; }
    Enemy(const Enemy&) = delete;
    Enemy& operator=(const Enemy&) = delete;

    Vector3 position;
    float health;
    int type;
    int* visitedNodes; // one flag per AI path node of the level
};
