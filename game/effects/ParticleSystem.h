// The particle system, for now in the minimal form the application shell
// needs: only the kind that the debug burst emits, which the window's digit
// key 0 steps through the 14 particle kinds.
#pragma once

class ParticleSystem {
public:
    // Sets debugKind to 0.
    void init();

    int debugKind = 0;
};
