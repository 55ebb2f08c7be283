// Lifetime: g_game: for the whole run (made during static construction).
// The one game object: the stage (models, level, decals, HUD), the particle
// system, the input devices, the player and the weapons. The application
// shell calls init once the window exists, frame once per pass of the main
// loop and restoreDisplay after the loop.
#pragma once

#include "actors/Player.h"
#include "core/InputSystem.h"
#include "items/WeaponSystem.h"
#include "play/Stage.h"

class ParticleSystem;

class Game {
public:
    Game() = default;
    ~Game();

    // The start-up, once the window and its OpenGL context exist.
    void init();
    // One game frame.
    void frame();
    // Back to the desktop display mode; the display-settings result (0).
    long restoreDisplay();

    // Sets levelChangeRequested when the player stands less than 150 units
    // from the level end (no exit before a level has set one).
    void checkLevelExit();
    // Advances the level counter and loads its level, music and voices.
    void changeLevel();

    // One quip of the array, picked at random, played once; Sound::play's result.
    bool playHealthQuip();
    bool playIdleQuip();
    bool playKillQuip();
    bool playPainQuip();
    bool playWeaponQuip();

    // The player controller, death, respawn and the chase camera.
    void handleInput();
    void killPlayer();
    void respawn(bool deathmatch);
    void resetChaseCamera();
    // Entry 0 of the five-entry trail becomes the player's position, the
    // older entries move back (all five are the position once emptied).
    void updateTrail();
    // The chase camera's packet current, the camera moved through the world
    // towards the trail's oldest entry plus the chase offsets.
    void placeChaseCamera();

    Stage stage;
    ParticleSystem* particles = nullptr; // created by init, never deleted
    InputSystem input;
    Player player;
    WeaponSystem weapons;
    bool trailSeeded = false; // clear: the next trail update refills all five entries
};

// The one game object (created during static construction, in the
// construction order of core/InitOrder.h).
extern Game* g_game;
