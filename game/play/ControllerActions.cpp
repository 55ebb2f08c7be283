// The controller's actions after the movement: the number keys through the
// weapon wheel, the chase offsets and the per-frame switches, the views
// (first person, chase reset, a random chase view, the fixed camera, the
// field of view back to 60), fire by the refire interval, the dart gun's
// zoom and mouse look.
#include "play/ControllerSteps.h"

#include <cstdlib>

#include "actors/GameNumbers.h"
#include "core/Camera.h"
#include "core/Frustum.h"
#include "core/Settings.h"
#include "effects/ParticleSystem.h"
#include "platform/Clock.h"
#include "platform/InputScanCodes.h"
#include "play/ControllerState.h"
#include "play/Game.h"
#include "play/GameSounds.h"
#include "play/PlayerMotion.h"
#include "play/StageGraphics.h"

namespace scan = platform::scan;

namespace controller {

namespace {

using WeaponId::kFlameSleeve;
// The dart gun is the weapon id kAsr; zoom checks against this.
constexpr int kDartGun = WeaponId::kAsr;

// Guards every per-weapon array lookup (ammo, refire interval), so a negative or out-of-range
// current weapon does nothing.
bool validWeapon(int w)
{
    return w >= 0 && w < kWeaponCount;
}

} // namespace

void selectWeapons(Game& game)
{
    // Keys 1 to 6: the weapons the player can own.
    for (int n = WeaponId::kHandgun; n <= WeaponId::kFifth; ++n) {
        // The key is Key1 plus the weapon number, which needs the digit scan codes to be
        // consecutive. Keys held together are each selected in turn, in key order.
        if (game.input.isKeyDown(static_cast<unsigned char>(scan::Key1 + n)) &&
            game.weapons.owned[n]) {
            game.stage.hud.selectWeapon(n);
            game.stage.hud.updateWeaponDialAngle();
        }
    }
}

void applySwitches(Game& game)
{
    const InputSystem& in = game.input;
    Settings& s = g_settings;
    auto down = [&](unsigned char code) { return in.isKeyDown(code); };

    // Each held key shifts the chase offset by 5 every frame; opposite keys held together cancel.
    if (down(scan::T))
        g_chaseSideOffset += 5.0f;
    if (down(scan::G))
        g_chaseSideOffset -= 5.0f;
    if (down(scan::F))
        g_chaseHeight -= 5.0f;
    if (down(scan::H))
        g_chaseHeight += 5.0f;

    // In each on/off pair the off key is checked second, so holding both leaves the setting off.
    if (down(scan::J))
        s.octreeRendering = true;
    if (down(scan::K))
        s.octreeRendering = false;
    if (down(scan::N))
        s.deathmatchMode = true;
    if (down(scan::M))
        s.deathmatchMode = false;
    if (down(scan::F1))
        s.flyMode = true;
    if (down(scan::F2))
        s.flyMode = false;
    if (down(scan::F12))
        s.levelChangeRequested = true;
    // F1 and F2 here also run the fly-mode checks above, so the cheats switch fly mode too, and
    // they repeat every frame the keys are held.
    if (down(scan::RightShift)) {
        if (down(scan::F1))
            game.player.health += 100.0f;
        if (down(scan::F2) && validWeapon(game.player.weapon))
            game.weapons.ammo[game.player.weapon] += 100;
    }
    if (down(scan::F3))
        s.collisionOn = true;
    if (down(scan::F4))
        s.collisionOn = false;
    if (down(scan::F7))
        s.vertexLighting = true;
    if (down(scan::F8))
        s.vertexLighting = false;
}

void changeViews(Game& game)
{
    const InputSystem& in = game.input;
    Settings& s = g_settings;
    Player& player = game.player;

    // Only from a chase or fixed view and outside the menu: the camera moves to the player and
    // looks along the player's facing.
    if (in.isKeyDown(scan::Z) && !s.firstPersonMode && !s.inMenu) {
        g_camera.resetOrientation();
        g_camera.setPosition(player.position.x, player.position.y, player.position.z);
        g_camera.setView(player.facing.x, player.facing.y, player.facing.z);
        s.firstPersonMode = true;
        s.fixedCameraMode = false;
    }
    if (in.isKeyDown(scan::X))
        game.resetChaseCamera();
    // A random chase view: side offset 0..99, height 50..199, distance -5..4. The trail is marked
    // unseeded before updateTrail so that it starts over from the new camera position.
    if (in.isKeyDown(scan::V)) {
        g_camera.resetOrientation();
        game.trailSeeded = false;
        g_camera.setPosition(player.position.x, player.position.y + 20.0f, player.position.z);
        s.firstPersonMode = false;
        s.fixedCameraMode = false;
        g_chaseSideOffset = static_cast<float>(std::rand() % 100);
        g_chaseHeight = static_cast<float>(std::rand() % 150 + 50);
        g_chaseDistance = static_cast<float>(std::rand() % 10 - 5);
        game.updateTrail();
        // The chase camera's packet stays current.
        game.placeChaseCamera();
    }
    if (in.isKeyDown(scan::C)) {
        s.firstPersonMode = false;
        s.fixedCameraMode = true;
    }
    // Undoes the dart gun's zoom, which releasing the button does not.
    if (in.isKeyDown(scan::R))
        g_fieldOfView = 60.0f;
}

void fire(Game& game)
{
    const InputSystem& in = game.input;
    Player& player = game.player;
    WeaponSystem& w = game.weapons;
    const uint64_t now = platform::tickMs();
    // Stamps the clock only on its first call, so the first shot can come only once a full
    // interval has passed after it.
    g_lastShotTime.startAt(now);
    const int weapon = player.weapon;
    if (!validWeapon(weapon))
        return;
    // Strictly greater: with a 200 ms interval and a stamp at 1000, a shot at 1200 is refused and
    // one at 1201 goes. The check comes before the buttons, so the stamp stays put until the
    // interval has passed.
    if (!(static_cast<double>(g_lastShotTime.since(now)) > w.refireInterval[weapon]))
        return;
    if (!in.isMouseButtonDown(0) && !in.isKeyDown(scan::E))
        return;

    struct WeaponSounds {
        Sound* fire;
        Sound* empty;
    };
    // Handgun to launcher; the flame sleeve sounds below.
    const WeaponSounds sounds[WeaponId::kLauncher + 1] = {
        {&g_handgunFire, &g_handgunEmpty},
        {&g_machineGunFire, &g_machinegunEmpty},
        {&g_dartgunFire, &g_asrEmpty},
        {&g_antiMatterLauncherFire, &g_antiMatterLauncherEmpty}};
    // The ammo is read before the shot, so the last round still plays the fire sound.
    if (weapon <= WeaponId::kLauncher)
        (w.ammo[weapon] > 0 ? sounds[weapon].fire : sounds[weapon].empty)->play(false);

    // The flame sleeve switches to the chase camera and emits 5..19 flame particles at the player
    // for 10 ammo.
    if (weapon == kFlameSleeve) {
        if (w.ammo[weapon] > 0) {
            if (g_settings.firstPersonMode || g_settings.fixedCameraMode)
                game.resetChaseCamera();
            const Vector3 p = player.position;
            const int count = std::rand() % 15 + 5;
            if (game.particles)
                game.particles->emit(p.x, p.y, p.z, count, kFlame, true);
            w.ammo[weapon] -= 10;
            g_flamesleeveFire.play(false);
        } else {
            g_flamesleeveEmpty.play(false);
        }
    } else {
        // Every other weapon calls firePlayer whether or not ammo remains; the empty sound has
        // already played above.
        w.firePlayer(player.position, player.facing, weapon);
    }
    // Also after a dry fire.
    g_lastShotTime.set(now);
}

void zoomAndLook(Game& game)
{
    const InputSystem& in = game.input;
    const Settings& s = g_settings;
    Player& player = game.player;

    // Zoom narrows the view 1 degree per frame held, down to 1, and rebuilds the projection. The
    // aspect divides by 0.75 of the height: 640x480 gives 640/360, about 1.78.
    if (in.isMouseButtonDown(1) && player.weapon == kDartGun && s.firstPersonMode) {
        g_fieldOfView -= 1.0f;
        if (g_fieldOfView <= 1.0f)
            g_fieldOfView = 1.0f;
        stagegl::projectionIdentity();
        const float aspect = static_cast<float>(s.screenWidth) / (0.75f * s.screenHeight);
        g_frustum.setPerspective(g_fieldOfView, aspect, static_cast<float>(s.nearPlane),
                                 static_cast<float>(s.farPlane));
    }

    int dx = 0;
    int dy = 0;
    in.getMouseDelta(&dx, &dy);
    // Mouse sensitivity follows the zoom: 0.5 per count at 60 degrees, 1/120 at full zoom.
    const float perUnit = g_fieldOfView / 120.0f;
    if (s.firstPersonMode) {
        g_camera.pitch(static_cast<float>(dy) * perUnit);
        g_camera.rotate(-static_cast<float>(dx) * perUnit, 0.0f, 1.0f, 0.0f);
    } else {
        // In third person only the horizontal motion turns the player; the camera stays where it
        // is and is aimed back at the player.
        player.facing = turnedAboutUp(player.facing, -static_cast<float>(dx) * perUnit);
        const Vector3 view = player.position - g_camera.getPosition();
        g_camera.setView(view.x, view.y, view.z);
    }
}

} // namespace controller
