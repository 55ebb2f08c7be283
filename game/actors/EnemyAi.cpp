// The parts of the enemy AI that need nothing but the enemy: the state choice
// by type and health, the enemies' animation keys, turning about the
// vertical axis and the hit test of a projectile against the body parts.
#include "actors/Enemy.h"

#include <cmath>
#include <cstdlib>

#include "actors/GameNumbers.h"
#include "core/CollisionMath.h"

namespace {

struct AnimationRange {
    int key;
    int first;
    int last;
};

// Each range starts at its key; from key 170 on the ranges differ from the
// player's, and key 184 is the enemies' own.
constexpr AnimationRange kAnimationKeys[] = {
    {0, 0, 39},      {40, 40, 46},    {47, 47, 60},    {61, 61, 66},    {67, 67, 73},
    {74, 74, 95},    {96, 96, 112},   {113, 113, 122}, {123, 123, 135}, {136, 136, 154},
    {155, 155, 161}, {162, 162, 169}, {170, 170, 177}, {178, 178, 185}, {184, 184, 190},
    {186, 186, 190}, {191, 191, 198},
};

} // namespace

void EnemyBrain::chooseState(float health, int type)
{
    using namespace BrainState;
    switch (type) {
    case EnemyType::kShrike:
    case EnemyType::kStrider:
        if (state == kChase && health < 30.0f)
            state = kPatrol;
        break;
    case EnemyType::kOptikal:
        if (state == kChase)
            state = kStrafe;
        if (state == kIdle)
            break;
        if (health < 75.0f)
            state = kAdvance;
        if (health < 40.0f)
            state = kStrafe;
        if (health < 20.0f)
            state = kPatrol;
        break;
    case EnemyType::kEndBoss:
        if (state == kChase)
            state = kAdvance;
        // The rule below 200 always replaces this choice; the draw stays so
        // the shared random sequence moves on as it always has.
        if (health < 100.0f)
            state = std::rand() % 1000 < 500 ? kStrafe : kAdvance;
        if (health < 200.0f)
            state = kRoam;
        break;
    default:
        break;
    }
}

void Enemy::setAnimation(int key)
{
    firstFrame = 0;
    lastFrame = 39;
    for (const AnimationRange& r : kAnimationKeys) {
        if (r.key == key) {
            firstFrame = r.first;
            lastFrame = r.last;
            return;
        }
    }
}

void Enemy::turn(float degrees)
{
    float m[16];
    makeRotationMatrix(degrees, 0.0f, 1.0f, 0.0f, m);
    const Vector3 f = facing;
    facing = Vector3(m[0] * f.x + m[4] * f.y + m[8] * f.z, m[1] * f.x + m[5] * f.y + m[9] * f.z,
                     m[2] * f.x + m[6] * f.y + m[10] * f.z);
}

int Enemy::hitTest(const Vector3& origin, const Vector3& direction, int weapon)
{
    if (!alive)
        return -1;
    // Type 0's parts are spheres 1 to 5 (5 the head); every other type has
    // one part, sphere 1. Sphere 0, the whole body, is never a part.
    const int lastPart = type == EnemyType::kShrike ? 5 : 1;
    // The launcher's projectile explodes: it hits what it comes near.
    if (weapon == WeaponId::kLauncher) {
        for (int i = 1; i <= lastPart; ++i) {
            // The whole distance at or below the radius (no integer
            // conversion, so a far origin can't overflow).
            if (std::trunc(std::fabs(origin.distanceTo(sphereCentre[i]))) <= sphereRadius[i])
                return i;
        }
        return -1;
    }
    Vector3 d = direction;
    const float length = d.length();
    if (length > 0.0f)
        d = d * (1.0f / length);
    for (int i = 1; i <= lastPart; ++i) {
        // Ahead on the line, however far: the whole distance above 0.
        if (std::trunc(intersectRaySphere(origin, d, sphereCentre[i], sphereRadius[i])) > 0.0)
            return i;
    }
    return -1;
}
