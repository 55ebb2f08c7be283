// The one place that writes the hooks through which the lower folders reach
// the game (tests/layout checks it): the world's receivers (each level's
// entity table goes to the pickup manager, then to the cut-scene director;
// particle bursts, the fountains' and the force field's of frame rendering,
// go to the particle system), the weapons' sound and pain quip, the kill
// quip of shots and flames, and the game's move rules.
#pragma once

class Game;
class ParticleSystem;

// Installs the receivers in g_worldHooks, the weapons' sound and pain quip
// and the kill quip (from Stage::loadAssets).
void installWorldHooks();
// Installs the move rules of `game` in g_worldHooks.moveRules (Game::init).
void installMoveRules(Game* game);
// Removes them when they are those of `game` (~Game).
void uninstallMoveRules(Game* game);

// A burst through the installed particle sink (nothing without one).
void emitParticles(ParticleSystem* particles, float x, float y, float z, int count, int kind,
                   bool fromPlayer);
