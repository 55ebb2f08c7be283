// The steps of the player controller that Game::handleInput runs in order:
// the movement keys, the body's gravity, the weapon keys, the switches, the
// views, fire, zoom and mouse look.
#pragma once

#include "core/Vector3.h"

class Game;

namespace controller {

// The frame's movement: speed (20, 6 walking slowly, doubled running), the
// walk-slowly flag and the jump's lift.
struct Motion {
    float speed = 20.0f;
    bool slow = false;
    Vector3 lift = Vector3(0.0f, 0.0f, 0.0f);
};

// W, S, A and D, each a move of its own, in that order.
void moveWithKeys(Game& game, const Motion& m);
// The body (the camera in first person, else the player) falls by g_gravity;
// sets the ground state and the in-air animation.
void applyGravity(Game& game);
// Every enemy within 3000 of the eye (the camera in first person, else the
// player), dead ones too, falls by g_gravity in a mode-1 move of its own.
void applyEnemyGravity(Game& game);
// The number keys select owned weapons 0..5.
void selectWeapons(Game& game);
// The chase offsets and the per-frame switches.
void applySwitches(Game& game);
// Z, X, V, C and R.
void changeViews(Game& game);
// The fire step, by the current weapon's refire interval.
void fire(Game& game);
// The zoom of the dart gun in first person, then mouse look.
void zoomAndLook(Game& game);

} // namespace controller
