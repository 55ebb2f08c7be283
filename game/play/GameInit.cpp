// Game::init: the start-up once the window and its OpenGL context exist:
// the sound system on the window, the assets and the option-menu level, the
// particle system, every global sound, the menu's sound nodes and the enemy
// voices, the input devices, the player at the level's start and the HUD.
#include "play/Game.h"

#include <ostream>

#include "audio/SoundSystem.h"
#include "core/Camera.h"
#include "core/CameraTarget.h"
#include "core/DebugLog.h"
#include "core/GameWindow.h"
#include "effects/ParticleSystem.h"
#include "play/EnemyVoices.h"
#include "play/GameHooks.h"
#include "play/GameSounds.h"

namespace {

template <int N>
void loadSounds(Sound (&sounds)[N], const char* const (&files)[N])
{
    for (int i = 0; i < N; ++i)
        g_soundSystem.loadSound(files[i], sounds[i]);
}

// Every global sound, in the start-up's order; a missing file leaves its
// sound empty (and silent).
void loadGlobalSounds()
{
    SoundSystem& s = g_soundSystem;
    s.loadSound("sounds/ambient/ambient1.wav", g_ambient1);
    s.loadSound("sounds/ambient/ambient2.wav", g_ambient2);
    s.loadSound("sounds/songs/song1.wav", g_song1);
    s.loadSound("sounds/songs/Rap.wav", g_songRap);
    s.loadSound("sounds/HandgunFire.wav", g_handgunFire);
    s.loadSound("sounds/MachineGunFire.wav", g_machineGunFire);
    s.loadSound("sounds/AntiMatterLauncherFire.wav", g_antiMatterLauncherFire);
    s.loadSound("sounds/dartgun.wav", g_dartgunFire);
    s.loadSound("sounds/OutOfAmmo.wav", g_outOfAmmo);
    s.load3DSound("sounds/explosion.wav", g_explosion);
    g_explosion.setMinDistance(1000.0f);
    g_explosion.setMaxDistance(2000.0f);
    s.loadSound("sounds/Handgun/HandgunReload.wav", g_handgunReload);
    s.loadSound("sounds/machinegun/machinegunReload.wav", g_machinegunReload);
    s.loadSound("sounds/ASR/ASRReload.wav", g_asrReload);
    s.loadSound("sounds/AntiMatterLauncher/AntiMatterLauncherReload.wav",
                g_antiMatterLauncherReload);
    s.loadSound("sounds/Flamesleeve/FlamesleeveReload.wav", g_flamesleeveReload);
    s.loadSound("sounds/Handgun/HandgunEmpty.wav", g_handgunEmpty);
    s.loadSound("sounds/machinegun/machinegunEmpty.wav", g_machinegunEmpty);
    s.loadSound("sounds/ASR/ASREmpty.wav", g_asrEmpty);
    s.loadSound("sounds/AntiMatterLauncher/AntiMatterLauncherEmpty.wav", g_antiMatterLauncherEmpty);
    s.loadSound("sounds/Flamesleeve/FlamesleeveEmpty.wav", g_flamesleeveEmpty);
    loadSounds(g_puzzleTones, kPuzzleToneFiles);
    loadSounds(g_quipsHealth, kHealthQuipFiles);
    loadSounds(g_quipsIdle, kIdleQuipFiles);
    loadSounds(g_quipsKilling, kKillingQuipFiles);
    loadSounds(g_quipsPain, kPainQuipFiles);
    loadSounds(g_quipsWeapon, kWeaponQuipFiles);
    s.loadSound("sounds/puzzle/puzzlesolve.wav", g_puzzleSolve);
    s.loadSound("sounds/flamesleeve/flamesleeve.wav", g_flamesleeveFire);
    s.loadSound("sounds/misc/portalwarp.wav", g_portalWarp);
}

} // namespace

void Game::init()
{
    trailSeeded = false;
    // (The thread needs no COM-style initialisation on this platform.)
    g_soundSystem.init(g_hWnd);
    // The level loads of the stage hand their entities to the game's receivers.
    installGameHooks(this);
    stage.loadAssets();

    delete particles;
    particles = new ParticleSystem;
    particles->init();

    loadGlobalSounds();
    for (int i = 0; i < g_soundNodeCount; ++i)
        g_soundNodes[i].play(true);
    replaceEnemyVoices();
    g_soundSystem.commit();

    input.init(g_hWnd, true, InputSystem::KEYBOARD | InputSystem::MOUSE);
    input.acquireAll();

    Vector3 start = g_camera.getPosition();
    player.reset(start.x, start.y, start.z, 100.0f);
    g_debugLog << "PLAYER INIT AT: " << start.x << " " << start.y << " " << start.z << std::endl;
    player.spawnPosition = start;

    g_cameraTarget = &player;
    g_player = &player;
    g_particles = particles;

    weapons.init();
    stage.hud.init(&weapons);
}
