// The enemy record's construction and set-up: the body spheres by type.
#include "actors/Enemy.h"

#include "actors/GameNumbers.h"
#include "core/DebugLog.h"

namespace {

struct Sphere {
    float height;
    float radius;
};

struct TypeSpheres {
    int count;
    Sphere spheres[kEnemySpheres];
};

// Height above the position and radius of each body sphere, by type: the
// shrike's six (sphere 5 its head), two for every other type.
constexpr TypeSpheres kSpheres[] = {
    {6, {{0, 50}, {0, 26}, {40, 26}, {80, 26}, {120, 26}, {150, 20}}}, // shrike
    {2, {{0, 40}, {30, 20}}},                                          // strider
    {2, {{0, 40}, {0, 20}}},                                           // optikal
    {2, {{0, 40}, {30, 40}}},                                          // end boss
    {2, {{0, 5}, {0, 5}}},                                             // rekkar
};

constexpr int kTypeCount = static_cast<int>(sizeof kSpheres / sizeof kSpheres[0]);

bool knownType(int type)
{
    return type >= 0 && type < kTypeCount;
}

} // namespace

Enemy::Enemy()
    : position(0.0f, 0.0f, 0.0f), health(100.0f), facing(0.0f, 0.0f, -1.0f), yaw(270.0f),
      type(EnemyType::kShrike)
{
    for (int i = 0; i < kEnemySpheres; ++i) {
        sphereRadius[i] = 0.0f;
        sphereCentre[i] = position;
    }
}

void Enemy::setup()
{
    alive = true;
    interpolation = 0.0f;
    firstFrame = 0;
    lastFrame = 0;
    nextFrame = 1;
    facing = Vector3(0.0f, 0.0f, -1.0f);
    yaw = 270.0f;
    waypoint = -1;
    patrolStarted = false;
    brain.reset();
    // An unknown type is kept (its AI runs, it is not drawn) with spheres
    // that can't be hit or bumped into, so nothing reads unset values.
    for (int i = 0; i < kEnemySpheres; ++i)
        sphereRadius[i] = 0.0f;
    if (knownType(type)) {
        const TypeSpheres& t = kSpheres[type];
        for (int i = 0; i < t.count; ++i)
            sphereRadius[i] = t.spheres[i].radius;
    } else {
        g_debugLog << "Enemy Type " << type << " unknown: no body spheres" << std::endl;
    }
    placeSpheres();
    if (type == EnemyType::kEndBoss)
        brain.state = BrainState::kRoam;
    if (type == EnemyType::kRekkar)
        setAnimation(AnimKey::kStand);
}

void Enemy::placeSpheres()
{
    if (!knownType(type)) {
        for (Vector3& c : sphereCentre)
            c = position;
        return;
    }
    const TypeSpheres& t = kSpheres[type];
    for (int i = 0; i < t.count; ++i)
        sphereCentre[i] = Vector3(position.x, position.y + t.spheres[i].height, position.z);
}
