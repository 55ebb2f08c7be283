// Lookups over the level's points (the light nearest to the player, a random
// deathmatch start) and the collision packets of a load (stage 18).
#include "world/World.h"

#include <cmath>
#include <cstdlib>
#include <ostream>

#include "actors/Player.h"
#include "core/Camera.h"
#include "core/DebugLog.h"

Vector3 World::nearestLight() const
{
    // Measured from the player (from the camera before a player exists).
    return nearestLightTo(g_player ? g_player->position : g_camera.getPosition());
}

Vector3 World::nearestLightTo(const Vector3& from) const
{
    // The distance cut to a whole number; one that is not a number or out of
    // the int range counts as the largest.
    auto wholeDistance = [&](const Vector3& p) {
        const float d = from.distanceTo(p);
        return d < 2.0e9f ? static_cast<int>(d) : 2000000000;
    };
    // A light whose origin is not a finite point (not a number, or an
    // infinity in the level file) is no place to put a camera: skipped.
    auto usable = [](const Vector3& p) {
        return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
    };
    const Light* candidate = nullptr;
    for (int i = 0; i < lightCount && lights; ++i) {
        if (!usable(lights[i].position))
            continue;
        if (!candidate || wholeDistance(lights[i].position) < wholeDistance(candidate->position))
            candidate = &lights[i];
    }
    // Without a usable light the fixed camera stays where it is.
    return candidate ? candidate->position : g_camera.getPosition();
}

Vector3 World::randomDeathmatchStart() const
{
    if (deathmatchStartCount > 0)
        return deathmatchStarts[std::rand() % deathmatchStartCount].position;
    g_debugLog << "ERROR://  NO DEATHMATCH STARTS IN THIS LEVEL" << std::endl;
    return Vector3(1.0f, 1.0f, 1.0f);
}

void World::createCollisionPackets()
{
    playerPacket = new CollisionPacket;
    cameraPacket = new CollisionPacket;
    for (CollisionPacket*& packet : enemyPackets)
        packet = new CollisionPacket;
    currentPacket = playerPacket;
    g_debugLog << "Collision System Initialized" << std::endl;
}
