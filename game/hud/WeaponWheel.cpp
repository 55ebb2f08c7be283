// The weapon wheel: a ring of the owned guns that each mouse wheel movement
// turns by one slot with a short animation. It runs every frame, shown or
// not, because the slot it ends on is the player's current weapon; the
// number keys and weapon pickups only move the slot (selectWeapon).
#include "hud/Hud.h"

#include "actors/GameNumbers.h"
#include "actors/Player.h"
#include "items/WeaponSystem.h"
#include "models/Model.h"
#include "render/Render.h"

#include <climits>

namespace {

// Weapons 0 to 5 can be owned; the owned list has seven entries.
constexpr int kOwnableWeapons = WeaponId::kFifth + 1;
constexpr int kOwnedListSize = 7;
constexpr int kHiddenAfterIdleFrames = 50;
constexpr int kSpeedUpPerMovement = 4;
constexpr int kSpeedAfterStep = 2;

// The ring's gun of each weapon from the handgun to the flame sleeve: a slot
// of the gun set.
constexpr int kRingGunSlots[WeaponId::kFlameSleeve + 1] = {1, 2, 3, 4, 6};

// The owned weapon ids among 0 to 5 in ascending order, then -1; returns
// how many are owned.
int ownedList(const WeaponSystem* weapons, int (&list)[kOwnedListSize])
{
    int n = 0;
    for (int& entry : list)
        entry = -1;
    if (!weapons)
        return 0;
    for (int id = 0; id < kOwnableWeapons; ++id)
        if (weapons->owned[id])
            list[n++] = id;
    return n;
}

// The ring's extra turn by the owned count, in degrees.
float extraRotation(int n)
{
    switch (n) {
    case 2:
        return 325.0f;
    case 3:
        return 25.0f;
    case 4:
        return 54.0f;
    case 5:
        return 72.0f;
    default:
        return 0.0f;
    }
}

} // namespace

void Hud::selectWeapon(int weaponId)
{
    int list[kOwnedListSize];
    const int n = ownedList(weapons, list);
    if (n == 0)
        return;
    // Only owned entries: the -1 that fills the rest is no weapon.
    for (int i = 0; i < n; ++i)
        if (list[i] == weaponId)
            wheelSlot = i + 1;
    wheelAngle = static_cast<float>((360 / n) * wheelSlot);
}

void Hud::updateWeaponDialAngle()
{
    int list[kOwnedListSize];
    const int n = ownedList(weapons, list);
    if (n > 0)
        wheelAngle = static_cast<float>((360 / n) * wheelSlot);
}

void Hud::drawWeaponWheel(Player* player, Model* gunSet)
{
    int list[kOwnedListSize];
    const int n = ownedList(weapons, list);
    // Nothing to turn to without an owned weapon.
    if (n == 0)
        return;
    const int step = 360 / n;

    if (wheelRequest > 0 && turnDirection != -1.0f) {
        wheelTurnSpeed += kSpeedUpPerMovement;
        turnDirection = 1.0f;
        wheelVisible = true;
        wheelIdleFrames = 0;
    }
    if (wheelRequest < 0 && turnDirection != 1.0f) {
        wheelTurnSpeed += kSpeedUpPerMovement;
        turnDirection = -1.0f;
        wheelIdleFrames = 0;
        wheelVisible = true;
    }
    if (wheelIdleFrames > kHiddenAfterIdleFrames)
        wheelVisible = false;

    if (wheelVisible) {
        const float speed = static_cast<float>(wheelTurnSpeed);
        if (turnDirection == -1.0f) {
            // Towards the next slot.
            if (static_cast<float>(step - 1) < turnProgress) {
                turnProgress = 0.0f;
                turnDirection = 0.0f;
                wheelTurnSpeed = kSpeedAfterStep;
                wheelSlot = wheelSlot + 1 > n ? 1 : wheelSlot + 1;
            } else {
                turnProgress += speed;
                wheelAngle = wheelAngle == 359.0f ? 0.0f : wheelAngle + speed;
            }
            if (turnProgress == 0.0f)
                wheelAngle = static_cast<float>(step * wheelSlot);
        } else if (turnDirection == 1.0f) {
            // Towards the previous slot.
            if (static_cast<float>(step - 1) < turnProgress) {
                turnProgress = 0.0f;
                turnDirection = 0.0f;
                wheelSlot = wheelSlot - 1 < 1 ? n : wheelSlot - 1;
                wheelTurnSpeed = kSpeedAfterStep;
            } else {
                turnProgress += speed;
                wheelAngle = wheelAngle == 0.0f ? 360.0f : wheelAngle - speed;
            }
            if (turnProgress == 0.0f)
                wheelAngle = static_cast<float>(step * wheelSlot);
        }

        // The ring, in the middle band's perspective, drawn over the view.
        render::disable(GL_DEPTH_TEST);
        render::enable(GL_BLEND);
        render::blendFunc(GL_SRC_ALPHA, GL_ONE);
        render::pushMatrix();
        render::pushMatrix();
        render::loadIdentity();
        render::scale(width / 250.0f, height / 200.0f, 1.0f);
        render::translate(0.0f, 0.0f, -120.0f);
        render::rotate(90.0f, -1.0f, 0.0f, 0.0f);
        render::rotate(36.0f, 0.0f, 0.0f, 1.0f);
        render::rotate(wheelAngle, 0.0f, 0.0f, 1.0f);
        if (const float extra = extraRotation(n); extra != 0.0f)
            render::rotate(extra, 0.0f, 0.0f, 1.0f);
        for (int weapon = WeaponId::kHandgun; weapon <= WeaponId::kFlameSleeve; ++weapon) {
            if (!weapons->owned[weapon])
                continue;
            render::pushMatrix();
            render::translate(0.0f, 30.0f, 0.0f);
            render::rotate(90.0f, 0.0f, 0.0f, 1.0f);
            if (gunSet)
                gunSet->drawStatic(gunSet->gun(kRingGunSlots[weapon]));
            render::popMatrix();
            render::rotate(-static_cast<float>(step), 0.0f, 0.0f, 1.0f);
        }
        render::enable(GL_DEPTH_TEST);
        render::popMatrix();
        render::popMatrix();
        render::disable(GL_BLEND);

        if (wheelAngle > 360.0f)
            wheelAngle = 0.0f;
    }
    if (wheelIdleFrames < INT_MAX)
        ++wheelIdleFrames;

    // The slot's weapon is the player's, every frame.
    if (player && wheelSlot >= 1 && wheelSlot <= n)
        player->weapon = list[wheelSlot - 1];
}
