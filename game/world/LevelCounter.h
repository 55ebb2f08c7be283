// The level counter of the level sequence: it chooses the level file, its AI
// path file and its music.
// Defined with the world, which reads it to pick the AI path file; the
// game's level change advances it.
#pragma once

extern int g_levelCounter;
