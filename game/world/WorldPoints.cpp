// Lookups over the level's points (the light nearest to the player, a random
// deathmatch start) and the collision packets of a load (stage 18).
#include "world/World.h"

#include <cstdlib>
#include <ostream>

#include "core/Camera.h"
#include "core/DebugLog.h"

Vector3 World::nearestLight() const
{
    // PLAYER ISSUE: the distances are taken from g_player's position once the
    // player record exists; until then from the camera, which stands at the
    // player outside the fixed-camera view.
    return nearestLightTo(g_camera.getPosition());
}

Vector3 World::nearestLightTo(const Vector3& from) const
{
    // Without lights the fixed camera stays where it is.
    if (lightCount <= 0 || !lights)
        return g_camera.getPosition();
    // The distance cut to a whole number; one that is not a number or out of
    // the int range counts as the largest.
    auto wholeDistance = [&](const Vector3& p) {
        const float d = from.distanceTo(p);
        return d < 2.0e9f ? static_cast<int>(d) : 2000000000;
    };
    Vector3 candidate = lights[0].position;
    for (int i = 0; i < lightCount; ++i) {
        if (wholeDistance(lights[i].position) < wholeDistance(candidate))
            candidate = lights[i].position;
    }
    return candidate;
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
