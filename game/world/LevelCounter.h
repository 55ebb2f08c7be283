// Lifetime: for the whole run: stepped by the level sequence.
// The level counter of the level sequence: 0 at start-up (the option menu),
// advanced by one at every level change (Game::changeLevel, the only
// writer), never reset. It chooses the level file, its music and the AI
// path file; the world loader reads it without depending on the game.
#pragma once

extern int g_levelCounter;
