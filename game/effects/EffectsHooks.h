// Lifetime: g_effectsHooks: set by Game::init, for the rest of the run.
// The hook through which the effects reach the game above them: the kill
// quip a flame kill plays. The game installs it at start-up; left empty, a
// flame kill plays nothing.
#pragma once

struct EffectsHooks {
    // Plays one of the game's kill quips.
    void (*playKillQuip)() = nullptr;
};

extern EffectsHooks g_effectsHooks;
