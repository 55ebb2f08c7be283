// The player's side of the game object: the controller (keys, movement,
// camera modes, weapons, mouse look), the death, the respawn and the chase
// camera with its position trail will be built here with the player. Until
// then the frame and the level change call them at their steps and they
// leave the game as it is.
#include "play/Game.h"

void Game::handleInput() {}

void Game::killPlayer() {}

void Game::respawn(bool deathmatch)
{
    (void)deathmatch;
}

void Game::resetChaseCamera() {}

void Game::updateTrail() {}
