// Lifetime: g_effectsHooks: set by Stage::loadAssets, for the rest of the run.
// The hook through which the effects and the weapons above them reach the
// game: the kill quip that a flame kill and a shot kill play (each after a
// pause of its own). The game installs it at start-up; left empty, a kill
// plays nothing.
#pragma once

struct EffectsHooks {
    // Plays one of the game's kill quips; true when one started.
    bool (*playKillQuip)() = nullptr;
};

extern EffectsHooks g_effectsHooks;
