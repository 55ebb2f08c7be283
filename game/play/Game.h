// The one game object. This is its minimal form, which the application shell
// drives until the game-object issue fills it in: init creates the particle
// system, frame clears the window, swaps and holds the frame to at least
// 30 ms, and restoreDisplay gives the desktop its display mode back.
#pragma once

class ParticleSystem;

class Game {
public:
    Game() = default;

    // The start-up, once the window and its OpenGL context exist.
    void init();
    // One game frame.
    void frame();
    // Back to the desktop display mode; the display-settings result (0).
    long restoreDisplay();

    // Created by init, never deleted.
    ParticleSystem* particles = nullptr;
};

// The one game object (created during static construction, in the construction order of
// core/InitOrder.h).
extern Game* g_game;
