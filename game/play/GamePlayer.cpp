// The chase camera and the player's death and respawn: the five-entry
// position trail the camera aims from, the placement of the camera behind
// the trail's oldest point, the reset of the chase view, the death with its
// random high viewpoint and blood, and the respawn at the level's start or a
// deathmatch start.
#include "play/Game.h"

#include <cstdlib>

#include "actors/GameNumbers.h"
#include "core/Camera.h"
#include "core/Settings.h"
#include "effects/ParticleSystem.h"
#include "play/ControllerState.h"
#include "play/PlayerMotion.h"

namespace {

constexpr int kTrailLength = 5;

Vector3* trailEntries()
{
    // Built at the first update, kept for the run.
    static Vector3 entries[kTrailLength];
    return entries;
}

// Puts the camera 20 units above the player with the standard orientation
// and empties the trail.
void cameraOverPlayer(Game& game)
{
    g_camera.resetOrientation();
    game.trailSeeded = false;
    const Vector3 p = game.player.position;
    g_camera.setPosition(p.x, p.y + 20.0f, p.z);
}

} // namespace

void Game::updateTrail()
{
    Vector3* t = trailEntries();
    if (!trailSeeded) {
        for (int i = 0; i < kTrailLength; ++i)
            t[i] = player.position;
        trailSeeded = true;
    }
    for (int i = kTrailLength - 1; i > 0; --i)
        t[i] = t[i - 1];
    t[0] = player.position;
    player.trail = t;
}

void Game::placeChaseCamera()
{
    World& world = stage.world;
    world.currentPacket = world.cameraPacket;
    Vector3 offset = scaledOrZero(player.facing, g_chaseDistance);
    offset.y += g_chaseHeight;
    offset.x += g_chaseSideOffset;
    const Vector3 target = trailEntries()[kTrailLength - 1] + offset;
    const Vector3 eye = g_camera.getPosition();
    const Vector3 r = world.moveBody(eye, target - eye, 0);
    g_camera.setPosition(r.x, r.y, r.z);
}

void Game::resetChaseCamera()
{
    cameraOverPlayer(*this);
    g_settings.firstPersonMode = false;
    g_settings.fixedCameraMode = false;
    updateTrail();
    placeChaseCamera();
}

void Game::killPlayer()
{
    cameraOverPlayer(*this);
    g_settings.firstPersonMode = false;

    g_chaseSideOffset = static_cast<float>(std::rand() % 100);
    g_chaseHeight = static_cast<float>(std::rand() % 150 + 50);
    g_chaseDistance = static_cast<float>(std::rand() % 10 - 5);

    player.loop = 0;
    player.interpolation = 0.0f;
    static constexpr int kDeathKeys[4] = {AnimKey::kDeath, AnimKey::kHeadDeath, AnimKey::kLastDeath,
                                          AnimKey::kSlowDeath};
    player.setAnimation(kDeathKeys[std::rand() % 4]);
    player.dead = true;
    player.animationSpeed = 0.1f;

    const Vector3 p = player.position;
    const int drops = std::rand() % 10 + 5;
    if (g_particles)
        g_particles->emit(p.x, p.y, p.z, drops, kBlood, false);
    const int gore = std::rand() % 60 + 35;
    if (g_particles)
        g_particles->emit(p.x, p.y, p.z, gore, kGore, false);

    updateTrail();
    placeChaseCamera();
}

void Game::respawn(bool deathmatch)
{
    if (deathmatch) {
        const Vector3 start = stage.world.randomDeathmatchStart();
        g_camera.setPosition(start.x, start.y, start.z);
        g_settings.firstPersonMode = true;
    } else {
        const Vector3 start = player.spawnPosition;
        g_camera.setPosition(start.x, start.y, start.z);
        g_settings.firstPersonMode = false;
    }
    const Vector3 at = g_camera.getPosition();
    player.reset(at.x, at.y, at.z, 100.0f);
    player.setPosition(at.x, at.y, at.z);
    g_camera.setView(player.facing.x, player.facing.y, player.facing.z);
    g_camera.setUp(0.0f, 1.0f, 0.0f);
    g_camera.orthogonalizeView();
    player.dead = false;

    g_chaseSideOffset = 0.0f;
    g_chaseHeight = 80.0f;
    g_chaseDistance = -120.0f;

    player.loop = 1;
    player.animationSpeed = 0.25f;
    player.setAnimation(AnimKey::kStand);

    cameraOverPlayer(*this);
    g_settings.fixedCameraMode = false;
}
