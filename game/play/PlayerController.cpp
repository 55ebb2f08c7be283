// Game::handleInput: one frame of the player controller in its fixed order.
// Held keys (by scan code) and the mouse become movement with jumping and
// gravity, the chase camera's follow step, weapon choice, the debug and
// option switches, the three views, fire, zoom and mouse look. While the
// player is dead only Escape and Space act, during a cut-scene only Escape.
#include "play/Game.h"

#include <cstdlib>
#include <ostream>

#include "actors/GameNumbers.h"
#include "core/Camera.h"
#include "core/Settings.h"
#include "effects/ParticleSystem.h"
#include "platform/Clock.h"
#include "platform/InputScanCodes.h"
#include "play/ControllerState.h"
#include "play/ControllerSteps.h"
#include "play/GameSounds.h"
#include "play/PlayerMotion.h"
#include "play/RunObjects.h"

namespace scan = platform::scan;

namespace {

constexpr uint64_t kPathDumpMs = 50;

// While B is held, the camera position at most every 50 ms as an AI path
// entry ("//" and its number, then "x y z") to the camera-path log.
void dumpCameraPath(const InputSystem& in)
{
    const uint64_t now = platform::tickMs();
    g_pathDumpTime.startAt(now);
    if (!(g_pathDumpTime.since(now) > kPathDumpMs))
        return;
    g_pathDumpTime.set(now);
    if (!in.isKeyDown(scan::B))
        return;
    const Vector3 p = g_camera.getPosition();
    g_cameraPathLog << "//" << g_cameraPathIndex << std::endl;
    g_cameraPathLog << p.x << " " << p.y << " " << p.z << std::endl;
    ++g_cameraPathIndex;
}

} // namespace

void Game::handleInput()
{
    Settings& s = g_settings;
    const InputSystem& in = input;
    World& world = stage.world;

    // 1. to 3. Quit; respawn; nothing more while dead or during a cut-scene.
    if (in.isKeyDown(scan::Escape))
        s.quitRequested = true;
    if (in.isKeyDown(scan::Space) && player.dead)
        respawn(s.deathmatchMode);
    if (player.dead || s.cutSceneRunning)
        return;

    // 4. to 8. Speed, the body's packet, the wheel, walking slowly, the
    // level key, the camera-path dump, running.
    controller::Motion m;
    world.currentPacket = world.playerPacket;
    stage.hud.wheelRequest = in.getMouseWheel();
    if (in.isKeyDown(scan::LeftControl)) {
        m.slow = true;
        m.speed = 6.0f;
    }
    if (in.isKeyDown(scan::L)) {
        s.levelChangeRequested = true;
        return;
    }
    dumpCameraPath(in);
    if (in.isKeyDown(scan::LeftShift))
        m.speed *= 2.0f;

    // 9. Jump, and the lift for the first frames in the air.
    if (in.isKeyDown(scan::Space) && g_onGround) {
        m.lift = Vector3(0.0f, 50.0f, 0.0f);
        g_jumpTimer = 1.0f;
    }
    if (!g_onGround && g_jumpTimer > 0.0f && g_jumpTimer < 6.0f)
        m.lift = Vector3(0.0f, 50.0f, 0.0f);

    // 10. and 11. The default animation, then the movement keys.
    player.setAnimation(m.slow ? AnimKey::kSlowStand : AnimKey::kStand);
    controller::moveWithKeys(*this, m);

    // 12. Debug burst.
    if (in.isKeyDown(scan::P) && particles) {
        const Vector3 p = player.position;
        particles->emit(p.x, p.y + 20.0f, p.z, std::rand() % 80 + 1, particles->debugKind, false);
    }

    // 13. The chase camera follows the player.
    if (!s.firstPersonMode) {
        updateTrail();
        normalizeUnlessZero(player.facing);
        player.yaw = yawOfFacing(player.facing);
        placeChaseCamera();
        world.currentPacket = world.playerPacket;
    }

    // 14. Gravity for the body.
    if (!s.flyMode)
        controller::applyGravity(*this);

    // 15. Gravity for the enemies within 3000 of the eye (also in fly mode,
    // dead ones too).
    controller::applyEnemyGravity(*this);

    // 16. to 23.
    controller::selectWeapons(*this);
    controller::applySwitches(*this);
    controller::changeViews(*this);
    controller::fire(*this);
    controller::zoomAndLook(*this);
    if (s.fixedCameraMode) {
        const Vector3 light = world.nearestLight();
        g_camera.setPosition(light.x, light.y, light.z);
    }
}
