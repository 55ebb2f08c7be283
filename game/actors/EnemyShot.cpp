// The enemies' shots, handed to the installed receiver.
#include "actors/EnemyShot.h"

EnemyShotReceiver g_enemyShotReceiver = nullptr;

void fireEnemyShot(const Vector3& origin, const Vector3& direction, int weapon)
{
    if (g_enemyShotReceiver)
        g_enemyShotReceiver(origin, direction, weapon);
}
