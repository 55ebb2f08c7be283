// Building a level's pickups from its entity table: every "Weapon", "Ammo"
// and "HealthPack" entity (class names and keys compared exactly, values
// read as their leading integer) becomes one pickup at the entity's origin.
#include <cstring>

#include "actors/GameNumbers.h"
#include "items/PowerupManager.h"
#include "world/LevelRecords.h"
#include "world/LevelText.h"

namespace {

enum class PickupClass { none, weapon, ammo, healthPack };

PickupClass classOf(const Entity& entity)
{
    if (std::strcmp(entity.className, "Weapon") == 0)
        return PickupClass::weapon;
    if (std::strcmp(entity.className, "Ammo") == 0)
        return PickupClass::ammo;
    if (std::strcmp(entity.className, "HealthPack") == 0)
        return PickupClass::healthPack;
    return PickupClass::none;
}

// The value's leading integer; 0 when it starts with no number.
int valueOf(const EntityProperty& property)
{
    int value = 0;
    leveltext::leadingInt(property.value, value);
    return value;
}

bool keyIs(const EntityProperty& property, const char* key)
{
    return std::strcmp(property.key, key) == 0;
}

// A health pack of fewer than three properties is a small one whatever its
// "Type" says.
void readHealthPack(const Entity& entity, Powerup& item)
{
    item.type = PickupType::kSmallHealth;
    for (int p = 0; p < entity.propertyCount; ++p) {
        const EntityProperty& property = entity.properties[p];
        if (keyIs(property, "Type")) {
            const int value = valueOf(property);
            if (value >= 0 && value <= 2)
                item.type = PickupType::kSmallHealth + value;
        } else if (keyIs(property, "heal")) {
            item.amount = valueOf(property);
        }
        if (entity.propertyCount < 3)
            item.type = PickupType::kSmallHealth;
    }
}

void readAmmo(const Entity& entity, Powerup& item)
{
    item.type = PickupType::kHandgunAmmo;
    for (int p = 0; p < entity.propertyCount; ++p) {
        const EntityProperty& property = entity.properties[p];
        if (keyIs(property, "Type")) {
            const int value = valueOf(property);
            if (value >= 0 && value <= 4)
                item.type = PickupType::kHandgunAmmo + value;
        } else if (keyIs(property, "ammo")) {
            item.amount = valueOf(property);
        }
    }
}

// The level file's weapon numbers 3 and 4 are swapped: "Type" 3 places the
// flame sleeve (weapon 4), "Type" 4 the launcher (weapon 3).
void readWeapon(const Entity& entity, Powerup& item)
{
    using namespace WeaponId;
    constexpr int kWeaponOfType[5] = {kHandgun, kMachineGun, kAsr, kFlameSleeve, kLauncher};
    item.type = kHandgun;
    for (int p = 0; p < entity.propertyCount; ++p) {
        const EntityProperty& property = entity.properties[p];
        if (keyIs(property, "Type")) {
            const int value = valueOf(property);
            if (value >= 0 && value <= 4)
                item.type = kWeaponOfType[value];
        }
    }
    item.amount = 0;
}

} // namespace

void PowerupManager::buildFromEntities()
{
    const int count = entities ? entityCount : 0;
    int pickups = 0;
    for (int e = 0; e < count; ++e) {
        if (classOf(entities[e]) != PickupClass::none)
            ++pickups;
    }
    delete[] items;
    items = new Powerup[pickups];
    itemCount = 0;
    for (int e = 0; e < count; ++e) {
        const Entity& entity = entities[e];
        const PickupClass kind = classOf(entity);
        if (kind == PickupClass::none)
            continue;
        Powerup& item = items[itemCount++];
        item.position = entity.origin;
        item.available = true;
        item.amount = 0;
        if (kind == PickupClass::healthPack)
            readHealthPack(entity, item);
        else if (kind == PickupClass::ammo)
            readAmmo(entity, item);
        else
            readWeapon(entity, item);
    }
}
