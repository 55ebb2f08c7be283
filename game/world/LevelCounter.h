// The level counter of the level sequence: it chooses the level file, its AI
// path file and its music.
//
// LEVEL-SEQUENCE ISSUE: defined with the world until the level sequence
// (the game's level change) takes it over.
#pragma once

extern int g_levelCounter;
