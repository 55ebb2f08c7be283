// Lifetime: for the whole run.
// What the game frame keeps from one frame to the next (the whole run long,
// across level changes): the idle count and the position it compares with,
// the boss countdown and the particle clock's base.
#pragma once

#include <cstdint>

#include "core/Vector3.h"

struct GameFrameState {
    bool started = false; // the first frame has run
    Vector3 lastPlayerPosition{0.0f, 0.0f, 0.0f};
    bool countdownRunning = false;  // a boss countdown is under way
    uint64_t countdownStart = 0;    // its start, millisecond tick
    double firstFrameSeconds = 0.0; // g_frameTimer at the first frame
};

extern GameFrameState g_frameState;
// Consecutive frames in which the player did not move.
extern int g_idleFrames;

// The option trigger's effect on the option levels, for one frame inside it.
void applyOptionEffect(int type);
