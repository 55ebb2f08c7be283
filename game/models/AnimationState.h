// The key-frame animation state that a drawn character carries: the player,
// every enemy and (through drawAnimatedLoop) a cut-scene entity. The model
// drawer reads and advances it; the shared Model never holds any.
//
// `lastFrame` is one past the last frame shown: a looping range cycles
// firstFrame .. lastFrame - 1 and blends the last one back into firstFrame;
// a range that does not loop stops on lastFrame - 1.
#pragma once

struct AnimationState {
    int firstFrame = 0;
    int lastFrame = 0;
    int frame = 0;              // key frame being shown
    int nextFrame = 1;          // key frame being blended towards
    float interpolation = 0.0f; // 0..1 between frame and nextFrame
    int loop = 1;               // 1: the range repeats; 0: stops on its last frame
};
