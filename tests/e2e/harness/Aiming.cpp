// The steps that turn the view at something: the turn and pitch sums,
// walking to a point, leading a moving enemy, and the steps that aim and
// fire.
#include "Aiming.h"

#include "Keys.h"

#include "actors/Enemy.h"
#include "actors/GameNumbers.h"
#include "core/Camera.h"
#include "core/CollisionMath.h"
#include "core/Settings.h"
#include "play/ControllerState.h"
#include "play/Game.h"
#include "world/World.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace e2e {

namespace {

constexpr double kPi = 3.14159265358979323846;

} // namespace

Vector3 heading(const GameView& view)
{
    Vector3 h = view.settings.firstPersonMode ? view.camera.getView() : view.game.player.facing;
    h.y = 0.0f;
    return h;
}

// Measures both headings as angles in the floor plane with atan2(z, x) and turns their difference
// into whole mouse units at fieldOfView / 120 degrees a unit, clamped to plus or minus limit. For
// example, at a field of view of 60 a unit is 0.5 degrees, so a turn from +x to +z (90 degrees)
// gives 180 units, which a limit of 60 cuts to 60. A field of view of zero or less falls back to
// 0.5 degrees a unit.
int turnTowards(const Vector3& from, const Vector3& to, float fieldOfView, int limit)
{
    // A positive x motion turns the heading from +x towards +z, by
    // fieldOfView / 120 degrees a unit.
    double have = std::atan2(from.z, from.x);
    double want = std::atan2(to.z, to.x);
    double delta = (want - have) * 180.0 / kPi;
    // Wrapping keeps the shortest way round: a heading at 170 degrees and a target at -170 give
    // -340, which becomes +20.
    while (delta > 180.0)
        delta -= 360.0;
    while (delta < -180.0)
        delta += 360.0;
    const double perUnit = fieldOfView / 120.0;
    const long units = std::lround(delta / (perUnit > 0.0 ? perUnit : 0.5));
    return static_cast<int>(std::clamp<long>(units, -limit, limit));
}

// Compares elevations, each measured against the length of the vector's floor part, and returns
// have minus want, so the units are positive when the view points above the target. A level view
// and a target 45 degrees up at a field of view of 60 give -90 units, clamped to -40 at a limit of
// 40.
int pitchTowards(const Vector3& view, const Vector3& to, float fieldOfView, int limit)
{
    const double have = std::atan2(view.y, std::hypot(view.x, view.z));
    const double want = std::atan2(to.y, std::hypot(to.x, to.z));
    const double perUnit = fieldOfView / 120.0;
    const long units = std::lround((have - want) * 180.0 / kPi / (perUnit > 0.0 ? perUnit : 0.5));
    return static_cast<int>(std::clamp<long>(units, -limit, limit));
}

// The direction is taken from the player's position, not the camera's. Pitch is only asked for in
// first person; otherwise dy is 0.
void aimMotion(const GameView& view, const Vector3& point, int limit, int& dx, int& dy)
{
    const Vector3 to = point - view.game.player.position;
    Vector3 across = to;
    across.y = 0.0f;
    dx = turnTowards(heading(view), across, g_fieldOfView, limit);
    dy = view.settings.firstPersonMode
             ? pitchTowards(view.camera.getView(), to, g_fieldOfView, limit)
             : 0;
}

Step walkTo(const std::string& name, std::function<Vector3(const GameView&)> target, float reach,
            int budget, std::function<bool(const GameView&)> until, bool jump)
{
    // The returned callback reports true when the step is finished. If until is given, only until
    // ends the step and reach only decides when LeftControl is held. Distances are measured in the
    // floor plane from the camera in first person and from the player otherwise.
    return {name, budget,
            [target = std::move(target), reach, until = std::move(until),
             jump](const GameView& view, platform::ScriptedInputFrame& in) {
                if (until && until(view))
                    return true;
                const Vector3 at = view.settings.firstPersonMode ? view.camera.getPosition()
                                                                 : view.game.player.position;
                Vector3 to = target(view) - at;
                to.y = 0.0f;
                if (!until && to.length() < reach)
                    return true;
                if (jump)
                    press(in, key::Space);
                // LeftControl is held from 60 units beyond reach inwards.
                if (to.length() < reach + 60.0f)
                    press(in, key::LeftControl);
                const Vector3 h = heading(view);
                in.dx = turnTowards(h, to, g_fieldOfView, 60);
                // Walk once the heading is near the target's direction.
                const double cosine = (h.x * to.x + h.z * to.z) / (h.length() * to.length());
                // W is pressed only when the heading lies within 30 degrees of the target, a
                // cosine above about 0.866, so the player turns before walking.
                if (h.length() > 0.0f && cosine > std::cos(30.0 * kPi / 180.0))
                    press(in, key::W);
                return false;
            }};
}

// Returns the centre of sphere 1 unchanged for every weapon except the launcher. For the launcher,
// four rounds refine the guess: the number of projectile steps to the aim is the rounded distance
// over speed, at least 1, and the aim is the centre moved by that many steps minus one of motion.
// At a distance of 500 and a speed of 50 that is 10 steps, so the aim becomes centre + motion * 9.
// A launcher speed of zero or less is taken as 50.
Vector3 leadPoint(const GameView& view, const Vector3& from, int index, const Vector3& motion,
                  int weapon)
{
    const Vector3 centre = g_enemies[index].sphereCentre[1];
    if (weapon != WeaponId::kLauncher)
        return centre;
    // The projectile's k-th step (k from 1, in the frame it is fired) meets
    // the sphere of the enemy's update k - 1 frames on.
    const float speed = view.game.weapons.speed[WeaponId::kLauncher] > 0.0f
                            ? view.game.weapons.speed[WeaponId::kLauncher]
                            : 50.0f;
    Vector3 aim = centre;
    for (int i = 0; i < 4; ++i) {
        const float steps = std::max(1.0f, std::round((aim - from).length() / speed));
        aim = centre + motion * (steps - 1.0f);
    }
    return aim;
}

Step fireAt(const std::string& name, std::function<int(const GameView&)> enemy, int budget,
            std::function<bool(const GameView&)> done, float tolerance,
            std::function<bool(const GameView&, const Vector3&)> keepOut)
{
    // Per-step memory. The callback's calls share it through the captured shared_ptr, so it
    // carries from frame to frame.
    struct Aim {
        bool seen = false;
        Vector3 lastCentre{0.0f, 0.0f, 0.0f};
        Vector3 lastAt{0.0f, 0.0f, 0.0f};
        int strafe = 1; // 1: A (left), -1: D
        int strafeFrames = 0;
    };
    auto aim = std::make_shared<Aim>();
    return {name, budget,
            [enemy = std::move(enemy), done = std::move(done), tolerance,
             keepOut = std::move(keepOut),
             aim](const GameView& view, platform::ScriptedInputFrame& in) {
                // Only done ends the step. An enemy index out of range just waits for the budget.
                if (done(view))
                    return true;
                const int index = enemy(view);
                if (index < 0 || index >= g_enemyCount)
                    return false;
                // Z is pressed each frame until first person is on. seen is cleared so the next
                // motion is not measured against a stale centre.
                if (!view.settings.firstPersonMode) {
                    press(in, key::Z);
                    aim->seen = false;
                    return false;
                }
                const Enemy& enemy = g_enemies[index];
                const Vector3 centre = enemy.sphereCentre[1];
                // The enemy's motion is its centre's change since the last frame, or zero on the
                // first frame.
                Vector3 motion = aim->seen ? centre - aim->lastCentre : Vector3(0.0f, 0.0f, 0.0f);
                if (motion.length() > 20.0f) // a jump to a new place, no walk
                    motion = Vector3(0.0f, 0.0f, 0.0f);
                const Vector3 from = view.camera.getPosition();
                const Vector3 point = leadPoint(view, from, index, motion, view.game.player.weapon);
                const Vector3 to = point - from;
                Vector3 look = view.camera.getView();
                look.normalize();
                Vector3 flatLook = look, flatTo = to;
                flatLook.y = flatTo.y = 0.0f;
                in.dx = turnTowards(flatLook, flatTo, g_fieldOfView, 40);
                in.dy = pitchTowards(look, to, g_fieldOfView, 40);
                // The shot leaves along this frame's view: fire when its line
                // passes close to the aim point.
                const float along = to.dot(look);
                // E is pressed when the aim point is in front of the view and lies closer than
                // tolerance to the view line.
                if (along > 0.0f && (to - look * along).length() < tolerance)
                    press(in, key::E);

                // Dodge sideways; keep a middle distance. W and A move along
                // the view and (0, 1, 0) x view across the floor, S and D
                // the other way.
                Vector3 forward = flatLook, left(flatLook.z, 0.0f, -flatLook.x);
                forward.normalize();
                left.normalize();
                // A direction is allowed unless keepOut rejects the point 40 units from the camera
                // along it.
                auto allowed = [&](const Vector3& along) {
                    return !keepOut || !keepOut(view, from + along * 40.0f);
                };
                const float distance = flatTo.length();
                // The step backs off inside 200 units and closes in beyond 700.
                if (distance < 200.0f && allowed(-forward))
                    press(in, key::S);
                else if (distance > 700.0f && allowed(forward))
                    press(in, key::W);
                Vector3 moved = from - aim->lastAt;
                moved.y = 0.0f;
                // The strafe side flips after 30 frames, when the camera moved less than 1 unit
                // since the last frame, or when the current side is kept out.
                if (++aim->strafeFrames >= 30 || (aim->seen && moved.length() < 1.0f) ||
                    !allowed(left * static_cast<float>(aim->strafe))) {
                    aim->strafe = -aim->strafe;
                    aim->strafeFrames = 0;
                }
                if (allowed(left * static_cast<float>(aim->strafe)))
                    press(in, aim->strafe > 0 ? key::A : key::D);
                aim->seen = true;
                aim->lastCentre = centre;
                aim->lastAt = from;
                return false;
            }};
}

// Steps that fire only shots that hit.

Vector3 aimPoint(const Enemy& enemy)
{
    return enemy.sphereCentre[1];
}

// Returns false for a weapon index out of range, the flame sleeve, a dead enemy, an empty magazine
// or a facing of zero length; the negated test also catches NaN. The test starts one speed-step
// along the facing. Shrikes are tested against spheres 1 to 5 and other types against sphere 1
// only. A launcher counts as a hit when its start point lies inside a sphere; other weapons count
// when the truncated ray-sphere result is above zero.
bool shotWouldHit(const GameView& view, const Enemy& enemy)
{
    const Game& game = view.game;
    const int weapon = game.player.weapon;
    if (weapon < 0 || weapon >= kWeaponCount || weapon == WeaponId::kFlameSleeve || !enemy.alive ||
        game.weapons.ammo[weapon] <= 0)
        return false;
    Vector3 d = game.player.facing;
    const float length = d.length();
    if (!(length > 0.0f))
        return false;
    d = d * (1.0f / length);
    // The projectile's first step comes before its first hit test.
    const Vector3 from = game.player.position + d * game.weapons.speed[weapon];
    const int lastPart = enemy.type == EnemyType::kShrike ? 5 : 1;
    for (int i = 1; i <= lastPart; ++i) {
        const Vector3 centre = enemy.sphereCentre[i];
        const double radius = enemy.sphereRadius[i];
        if (weapon == WeaponId::kLauncher
                ? std::trunc(std::fabs(from.distanceTo(centre))) <= radius
                : std::trunc(intersectRaySphere(from, d, centre, radius)) > 0.0)
            return true;
    }
    return false;
}

// Returns the lowest index of a living enemy of the type, or -1 if there is none.
int livingEnemyOfType(int type)
{
    for (int i = 0; i < g_enemyCount; ++i) {
        if (g_enemies[i].alive && g_enemies[i].type == type)
            return i;
    }
    return -1;
}

// Finishes once the angle between the look and the direction from the player to the point is under
// degrees. In third person both are flattened to the floor.
Step aimAt(const std::string& name, std::function<Vector3(const GameView&)> point, float degrees,
           int budget)
{
    return {name, budget,
            [point = std::move(point), degrees](const GameView& view,
                                                platform::ScriptedInputFrame& in) {
                const Vector3 target = point(view);
                Vector3 to = target - view.game.player.position;
                Vector3 look =
                    view.settings.firstPersonMode ? view.camera.getView() : view.game.player.facing;
                if (!view.settings.firstPersonMode) {
                    to.y = 0.0f;
                    look.y = 0.0f;
                }
                const double cosine = to.dot(look) / (double(to.length()) * look.length());
                if (cosine > std::cos(degrees * kPi / 180.0))
                    return true;
                aimMotion(view, target, 40, in.dx, in.dy);
                return false;
            }};
}

Step fireOnce(const std::string& name, int budget)
{
    // -1 marks that the ammunition has not been read yet. The first call stores the count, and the
    // step ends when the count falls below it.
    auto before = std::make_shared<int>(-1);
    return {name, budget, [before](const GameView& view, platform::ScriptedInputFrame& in) {
                const int weapon = view.game.player.weapon;
                // An out-of-range weapon never finishes, so the step runs until its budget is
                // spent.
                if (weapon < 0 || weapon >= kWeaponCount)
                    return false;
                const int ammo = view.game.weapons.ammo[weapon];
                if (*before < 0)
                    *before = ammo;
                // Done once the round has gone; the button is up in this
                // frame, so no second round follows.
                if (ammo < *before)
                    return true;
                // Mouse button 0 is held down each frame until the ammunition drops.
                in.buttons[0] = 0x80;
                return false;
            }};
}

Step shootDead(const std::string& name, int type, int budget, float keepAway)
{
    // -2 marks that no enemy has been chosen. The enemy is picked once, on the first call, and
    // kept after that. If none was found (-1), the step only ends at its budget.
    auto index = std::make_shared<int>(-2);
    return {name, budget,
            [index, type, keepAway](const GameView& view, platform::ScriptedInputFrame& in) {
                if (*index == -2)
                    *index = livingEnemyOfType(type);
                if (*index < 0 || *index >= g_enemyCount)
                    return false;
                const Enemy& enemy = g_enemies[*index];
                if (!enemy.alive)
                    return true;
                aimMotion(view, aimPoint(enemy), 40, in.dx, in.dy);
                Vector3 gap = enemy.position - view.game.player.position;
                gap.y = 0.0f;
                // Inside keepAway, measured in the floor plane, the step backs off with S and
                // LeftShift instead of firing. Otherwise it fires only when shotWouldHit holds.
                if (gap.length() < keepAway) {
                    press(in, key::S);
                    press(in, key::LeftShift);
                } else if (shotWouldHit(view, enemy)) {
                    in.buttons[0] = 0x80;
                }
                return false;
            }};
}

} // namespace e2e
