// The one pickup manager, built at its place in the construction order
// (after the collision radii, before the cut-scene director): its models
// and their drawing.
#include "items/PowerupManager.h"

#include "actors/GameNumbers.h"
#include "core/InitOrder.h"

PowerupManager g_powerups KV_INIT_ORDER(POWERUP_MANAGER);

namespace {

struct PickupModelFiles {
    const char* mesh;
    const char* skin;
};

constexpr PickupModelFiles kModelFiles[kPickupModels] = {
    {"models/Powerups/SmallHealth.md2", "models/Powerups/HealthTex.pcx"},
    {"models/Powerups/MediumHealth.md2", "models/Powerups/HealthTex.pcx"},
    {"models/Powerups/LargeHealth.md2", "models/Powerups/HealthTex.pcx"},
    {"models/Powerups/9mmAmmo.md2", "models/Powerups/9mmAmmoTex.pcx"},
    {"models/Powerups/asrAmmo.md2", "models/Powerups/asrAmmoTex.pcx"},
    {"models/Powerups/FlameSleeveAmmo.md2", "models/Powerups/FlameSleeveAmmoTex.pcx"},
    {"models/Powerups/EnergyCube.md2", "models/Powerups/EnergyCubeTex.pcx"},
    {"models/Powerups/MachineGunAmmo.md2", "models/Powerups/MachineGunAmmoTex.pcx"},
};

constexpr int kLoadOrder[kPickupModels] = {0, 1, 2, 3, 4, 6, 5, 7};

// The model slot of each ammunition or health type, from kHandgunAmmo on.
constexpr int kSlotOfType[kPickupModels] = {3, 7, 4, 5, 6, 0, 1, 2};

// The gun-set mesh (gun slot 1..6) of weapon pickups 0..5.
constexpr int kGunOfWeapon[6] = {1, 2, 3, 5, 6, 5};

constexpr float kItemScale = 4.0f;
constexpr float kWeaponScale = 1.0f;

} // namespace

PowerupManager::~PowerupManager()
{
    delete[] items;
}

void PowerupManager::loadModels()
{
    itemCount = 0;
    for (int slot : kLoadOrder) {
        models[slot].init();
        models[slot].load(kModelFiles[slot].mesh, kModelFiles[slot].skin);
    }
}

void PowerupManager::render()
{
    for (int i = 0; i < itemCount; ++i) {
        const Powerup& item = items[i];
        if (!item.available)
            continue;
        const int type = item.type;
        if (type >= PickupType::kHandgunAmmo && type <= PickupType::kLargeHealth) {
            const int slot = kSlotOfType[type - PickupType::kHandgunAmmo];
            models[slot].drawAt(item.position, nullptr, kItemScale);
        } else if (type >= WeaponId::kHandgun && type <= WeaponId::kFifth && weaponPickupModels) {
            weaponPickupModels->drawAt(item.position, weaponPickupModels->gun(kGunOfWeapon[type]),
                                       kWeaponScale);
        }
    }
}
