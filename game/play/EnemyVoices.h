// Lifetime: reset at each level load.
// The enemies' looping 3D voices, one per enemy of the loaded level, chosen by the enemy's type
// (type 4 and unknown types have none), made at the start-up and at every level change. The array
// of the level left is released with its buffers, since nothing plays it again.
#pragma once

class Sound3D;

// The voice file of an enemy type; null for a type without voice.
const char* voiceFileForType(int type);

// Releases the current voices (null stays null), then makes g_enemyVoices
// for the g_enemyCount enemies of g_enemies: from the last enemy down, each
// loads its type's voice, gets the minimum distance 50 and plays looping
// (an empty voice ignores both).
void replaceEnemyVoices();

// Stops every current voice.
void stopEnemyVoices();

// One looping voice per enemy of the current level (null until the start-up).
extern Sound3D* g_enemyVoices;
// Voices in g_enemyVoices.
extern int g_enemyVoiceCount;
