// The installed hooks of the world, and the move rules in the order a move
// runs them.
#include "world/WorldHooks.h"

WorldHooks g_worldHooks;

bool moveRulesRefuse(World& world, const Vector3& position, const Vector3& velocity, int mode)
{
    MoveRules* rules = g_worldHooks.moveRules;
    if (!rules)
        return false;
    if (mode != 0)
        return rules->enemyDistance(position, velocity);
    // Contact refuses the move before any pickup or gem is looked at.
    if (rules->enemyContact(position, velocity))
        return true;
    rules->pickups(position, velocity);
    rules->crystalPuzzle(world, position, velocity);
    return false;
}
