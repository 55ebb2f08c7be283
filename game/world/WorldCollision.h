// Lifetime: g_currentEnemy: set by each enemy move, cleared as its level goes.
// Process-wide state of body collision that lives outside the World: the
// enemy whose move (mode 1) is running, which the octree gate reads.
#pragma once

class Enemy;

// The enemy being moved by a mode-1 move; the mover sets it right before the
// move. Null until the first enemy move: a mode-1 move then finds no contact.
extern Enemy* g_currentEnemy;

// What a world's body collision counts, for tests and benchmarks to read
// (the game never does): World::collisionStats.
struct CollisionStats {
    // The number of collide-and-slide steps the last body move took (at most
    // kMaxSlideSteps); lets tests see that a move ends at the cap.
    int lastSlideSteps = 0;
    // Triangles examined by the sweep (not skipped by their visited mark,
    // nor, in a node with triangle boxes, by a box outside the motion's
    // reach), over the world's life; lets tests see that a triangle is swept
    // once per pass.
    long long sweptTriangles = 0;
};

// A move ends where it stands after this many slide steps.
constexpr int kMaxSlideSteps = 32;
