// The play-through's steps that turn the view at something: walking to a
// point, and aiming at and firing on the level legs' enemies; with the turn,
// pitch, lead and hit sums they share. Each is a Step for the StepDriver.
#pragma once

#include "StepDriver.h"

#include "core/Vector3.h"

#include <functional>
#include <string>

class Enemy;

namespace e2e {

// ---- turning the view ---------------------------------------------------

// Where the view looks across the floor: the camera's view in first person,
// else the player's facing.
Vector3 heading(const GameView& view);
// The mouse x motion that turns `from` towards `to` (both across the floor),
// at most `limit` units.
int turnTowards(const Vector3& from, const Vector3& to, float fieldOfView, int limit);
// The mouse y motion that pitches the first-person view `view` towards `to`
// (a positive dy pitches down), at most `limit` units.
int pitchTowards(const Vector3& view, const Vector3& to, float fieldOfView, int limit);
// The mouse motion that turns the view towards `point`: dx across the floor,
// dy (pitchTowards) in first person only; each at most `limit` units.
void aimMotion(const GameView& view, const Vector3& point, int limit, int& dx, int& dy);

// ---- walking ------------------------------------------------------------

// Turns with the mouse (g_fieldOfView / 120 degrees a unit) and holds W
// until the player stands within `reach` units of `target` (across the
// floor); the target is asked for in every frame, so it may come from the
// loaded world.
// The last stretch is walked slowly (Left Ctrl) to stop on the spot. With
// `until`, the step ends when that holds instead (walking into a level end);
// `jump` holds Space on the way (up onto a ledge).
Step walkTo(const std::string& name, std::function<Vector3(const GameView&)> target, float reach,
            int budget, std::function<bool(const GameView&)> until = {}, bool jump = false);

// ---- aiming and firing on the level legs ---------------------------------

// Where a shot of `weapon` fired now from `from` meets enemy `index`'s hit
// sphere 1 when the enemy keeps moving by `motion` a frame: the hit test of
// each projectile step uses the sphere as the enemy's previous update left
// it, so a launcher projectile (a proximity test at every step) is aimed
// ahead of a moving enemy, a ray weapon at the sphere itself.
Vector3 leadPoint(const GameView& view, const Vector3& from, int index, const Vector3& motion,
                  int weapon);

// In first person, keeps the view on the enemy whose index `enemy` gives
// (asked for in every frame; -1 for none yet) (led for the current
// weapon) with mouse dx and dy and holds E whenever the shot's line passes
// within `tolerance` units of the aim point; meanwhile it strafes sideways
// (A or D, turning round every 30 frames or when blocked) to dodge the
// enemy's shots, and closes in (W) or backs off (S) to stay between 200 and
// 700 units off; with `keepOut`, no key moves it towards a place 40 units
// ahead for which keepOut holds. Z is tapped first when the view is not first
// person. The step ends when `done` holds.
Step fireAt(const std::string& name, std::function<int(const GameView&)> enemy, int budget,
            std::function<bool(const GameView&)> done, float tolerance = 15.0f,
            std::function<bool(const GameView&, const Vector3&)> keepOut = {});

// Steps that fire only shots that hit, and the pieces they use.

// The enemy part a shot is aimed at: sphere 1 (the only part of every type
// but 0, and type 0's lowest).
Vector3 aimPoint(const Enemy& enemy);
// Whether a shot of the current weapon fired in this frame would hit
// `enemy`: the shot starts where the previous frame left the player (in
// first person the camera's position and view, the pitch included; in third
// person the body and its level facing), and after its first step the game
// tests the line ahead for the enemy's parts.
bool shotWouldHit(const GameView& view, const Enemy& enemy);
// The index in the level's enemy array of the first living enemy of `type`
// (-1 when none).
int livingEnemyOfType(int type);

// Turns the view towards `point` until it points within `degrees` of it.
Step aimAt(const std::string& name, std::function<Vector3(const GameView&)> point, float degrees,
           int budget);
// Holds the left button until the current weapon has fired one round.
Step fireOnce(const std::string& name, int budget);
// Fights the first living enemy of `type` from where the player stands:
// aims at it every frame and holds the left button only in frames whose
// shot would hit, so no round is lost, until it is dead. Closer than
// `keepAway` across the floor (where the shot's first step would pass the
// part) it backs off (S and Left Shift) instead of firing.
Step shootDead(const std::string& name, int type, int budget, float keepAway = 100.0f);

} // namespace e2e
