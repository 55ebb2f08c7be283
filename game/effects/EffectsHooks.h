// Lifetime: set by Game::init, cleared by ~Game.
// The hooks through which the effects (and the weapons above them) reach the
// game: the kill quip that a flame kill and a shot kill play (each after a
// pause of its own). They live in g_effectsHooks; left empty, a kill plays
// nothing.
#pragma once

// One of the game's quips: picks one sound of its set and plays it once.
class Quip {
public:
    virtual ~Quip() = default;
    // True when a sound started.
    virtual bool play() = 0;
};

struct EffectsHooks {
    Quip* killQuip = nullptr;
};

extern EffectsHooks g_effectsHooks;
