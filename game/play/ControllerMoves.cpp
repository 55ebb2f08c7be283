// The controller's movement: the four movement keys (each its own move
// through the world, carrying the jump's lift) in first person, fly mode and
// third person, with and without collision, the body's gravity step that
// decides whether it stands on the ground, and the enemies' gravity.
#include "play/ControllerSteps.h"

#include "actors/GameNumbers.h"
#include "core/Camera.h"
#include "core/Settings.h"
#include "platform/InputScanCodes.h"
#include "play/ControllerState.h"
#include "play/EnemyUpdate.h"
#include "play/Game.h"
#include "play/GameSounds.h"
#include "play/PlayerMotion.h"
#include "play/RunObjects.h"

namespace scan = platform::scan;

namespace controller {

namespace {

void moveCamera(World& world, const Vector3& step)
{
    const Vector3 r = world.moveBody(g_camera.getPosition(), step, 0);
    g_camera.setPosition(r.x, r.y, r.z);
}

void movePlayer(World& world, Player& player, const Vector3& step)
{
    const Vector3 r = world.moveBody(player.position, step, 0);
    player.setPosition(r.x, r.y, r.z);
}

} // namespace

void moveWithKeys(Game& game, const Motion& m)
{
    const Settings& s = g_settings;
    const InputSystem& in = game.input;
    World& world = game.stage.world;
    Player& player = game.player;
    const bool firstPerson = s.firstPersonMode;
    const int runKey = m.slow ? AnimKey::kSlowRun : AnimKey::kRun;

    // Along the view (first person) or the facing, in the horizontal plane;
    // a vertical view has no horizontal direction and gives no step.
    const Vector3 along = firstPerson ? g_camera.getView() : player.facing;
    const Vector3 forward = horizontalOf(along);
    const Vector3 left = leftOf(along);
    auto step = [&](const Vector3& direction, float length) {
        return scaledOrZero(direction, length) + m.lift;
    };

    if (in.isKeyDown(scan::W)) {
        if (firstPerson) {
            if (s.flyMode)
                g_camera.fly(m.speed);
            else if (s.collisionOn)
                moveCamera(world, step(forward, m.speed));
            else
                g_camera.walk(m.speed);
        } else if (s.collisionOn) {
            movePlayer(world, player, step(forward, m.speed));
            player.setAnimation(runKey);
        } else {
            // The full facing, y included, without collision.
            player.position += scaledOrZero(player.facing, m.speed);
        }
    }
    if (in.isKeyDown(scan::S)) {
        if (firstPerson) {
            if (s.flyMode)
                g_camera.fly(-m.speed);
            else if (s.collisionOn)
                moveCamera(world, step(forward, -m.speed));
            else
                g_camera.walk(-m.speed);
        } else {
            movePlayer(world, player, step(forward, -m.speed));
            player.setAnimation(runKey);
        }
    }
    if (in.isKeyDown(scan::A)) {
        player.setAnimation(runKey);
        if (!firstPerson)
            movePlayer(world, player, step(left, m.speed));
        else if (s.collisionOn)
            moveCamera(world, step(left, m.speed));
        else
            g_camera.strafe(-m.speed);
    }
    if (in.isKeyDown(scan::D)) {
        player.setAnimation(runKey);
        if (!firstPerson)
            movePlayer(world, player, step(left, -m.speed));
        else if (s.collisionOn)
            moveCamera(world, step(left, -m.speed));
        else
            g_camera.strafe(m.speed);
    }
}

void applyGravity(Game& game)
{
    World& world = game.stage.world;
    Player& player = game.player;
    float h;
    float y;
    if (g_settings.firstPersonMode) {
        h = g_camera.getY();
        moveCamera(world, g_gravity);
        y = g_camera.getY();
    } else {
        h = player.position.y;
        movePlayer(world, player, g_gravity);
        y = player.position.y;
    }
    if (y == h) {
        g_onGround = true;
        g_jumpTimer = 0.0f;
    } else {
        g_onGround = false;
        g_jumpTimer += 1.0f;
        player.setAnimation(AnimKey::kSlowRun);
    }
}

void applyEnemyGravity(Game& game)
{
    constexpr float kReach = 3000.0f;
    World& world = game.stage.world;
    const Vector3 eye = g_settings.firstPersonMode ? g_camera.getPosition() : game.player.position;
    for (int i = 0; i < g_enemyCount; ++i) {
        world.currentPacket = world.enemyPackets[i];
        Enemy& enemy = g_enemies[i];
        if (eye.distanceTo(enemy.position) < kReach)
            moveEnemy(world, enemy, i, g_gravity);
    }
}

} // namespace controller
