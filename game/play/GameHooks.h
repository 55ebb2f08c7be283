// The one place that writes the hooks through which the lower folders reach
// the game (tests/layout checks it): the world's receivers (each level's
// entity table goes to the pickup manager, then to the cut-scene director;
// the fountains' bursts go to the particle system) and the game's move
// rules, the weapons' explosion sound and pain quip, and the kill quip of
// shots and flames. Game::init installs them before anything loads; ~Game
// removes them. (The world's view test and level-failure handler are not the
// game's: left empty, the world uses the real frustum and ends the program.)
#pragma once

class Game;

// Installs every hook for `game` (Game::init, before the option-menu level loads).
void installGameHooks(Game* game);
// Removes every hook that is still the one installed for `game` (~Game).
void removeGameHooks(Game* game);
