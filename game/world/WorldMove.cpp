// Moving a body through the level: the game's rules of the move, then
// collide-and-slide against the level with the body ellipsoid.
#include "world/World.h"
#include "world/WorldHooks.h"

namespace {

// The ellipsoid-space coordinate back in world space; one that the slide
// left exactly as it went in is the caller's own coordinate, since dividing
// by the radius and multiplying back changes most floats (a body resting on
// a floor would read as having moved, and so as being in the air).
float backToWorld(float moved, float started, float original, float radius)
{
    return moved == started ? original : moved * radius;
}

} // namespace

Vector3 World::moveBody(Vector3 position, Vector3 velocity, int mode)
{
    if (moveRulesRefuse(*this, position, velocity, mode))
        return position;
    // Every slide step starts a visited pass of its own (collideAndSlide).
    const Vector3 start = position.divComponents(g_bodyRadius);
    const Vector3 r = collideAndSlide(start, velocity.divComponents(g_bodyRadius), mode);
    return Vector3(backToWorld(r.x, start.x, position.x, g_bodyRadius.x),
                   backToWorld(r.y, start.y, position.y, g_bodyRadius.y),
                   backToWorld(r.z, start.z, position.z, g_bodyRadius.z));
}
