// The death an enemy dies, by a shot or in the flames: the same record
// changes for both, and the end boss of deathmatch comes straight back.
#pragma once

class Enemy;

// Makes `enemy` dead: its animation stops on `deathKey` (the end boss always
// on its own death), its state is dead. The end boss in deathmatch comes back
// at once instead: running, roaming, alive at a random deathmatch start, its
// health as it was.
void setEnemyDead(Enemy& enemy, int deathKey);
