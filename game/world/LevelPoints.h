// The point records a level load takes from its entities (option triggers,
// gems, corpses, lights, deathmatch starts, the force field) and the AI path
// nodes. Each begins with its position.
#pragma once

#include "core/Vector3.h"

struct MenuOption {
    Vector3 position;
    int type;
    float radius; // 40
};

struct Gem {
    Vector3 position;
    int colour; // tone 0 to 6
};

struct Corpse {
    Vector3 position;
    int type; // stored, not used
};

struct Light {
    Vector3 position;
};

struct DeathmatchStart {
    Vector3 position;
};

struct ForceField {
    Vector3 position;
};

// A waypoint of the level's AI path.
struct AiNode {
    AiNode() : used(false), position(0.0f, 0.0f, 0.0f) {}
    bool used;        // read from the AI path file
    Vector3 position; // engine axes
};

// Nodes per level.
constexpr int kMaxAiNodes = 200;
