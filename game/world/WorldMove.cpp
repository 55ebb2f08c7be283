// Moving a body through the level: the game's rules of the move, then
// collide-and-slide against the level with the body ellipsoid.
#include "world/World.h"
#include "world/WorldHooks.h"

Vector3 World::moveBody(Vector3 position, Vector3 velocity, int mode)
{
    if (moveRulesRefuse(*this, position, velocity, mode))
        return position;
    // Every slide step starts a visited pass of its own (collideAndSlide).
    const Vector3 r = collideAndSlide(position.divComponents(g_bodyRadius),
                                      velocity.divComponents(g_bodyRadius), mode);
    return r.mulComponents(g_bodyRadius);
}
