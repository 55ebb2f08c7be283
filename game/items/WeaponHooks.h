// Lifetime: set by Game::init, cleared by ~Game.
// The hooks through which the weapons reach the game object above them: the
// explosion sound (placed and played once at each explosion) and the pain
// quip of a shot that hits the player. The kill quip of a shot goes through
// the effects' hook, the flames' route too (effects/EffectsHooks.h). They
// live in g_weaponHooks; left empty, each does nothing.
#pragma once

class Quip;
class Sound3D;

struct WeaponHooks {
    Sound3D* explosion = nullptr;
    Quip* painQuip = nullptr;
};

extern WeaponHooks g_weaponHooks;
