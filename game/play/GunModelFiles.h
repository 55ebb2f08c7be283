// The mesh and skin files of the six gun slots (slot 1 first) of the two
// gun models: the guns in the player's hand (Stage::playerModel) and the
// gun set drawn in first person and for the weapon pickups
// (Stage::gunSetModel). Slots 4 and 5 share the launcher's mesh with two
// skins.
#pragma once

#include "models/Model.h"

struct GunFiles {
    const char* mesh;
    const char* skin;
};

inline constexpr GunFiles kHeldGunFiles[6] = {
    {"models/marine/handgun.md2", "models/marine/weapon.pcx"},
    {"models/marine/machinegun.md2", "models/marine/weapon.pcx"},
    {"models/marine/asr2.md2", "models/marine/weapon.pcx"},
    {"models/marine/antimatterlauncher.md2", "models/marine/weapon.pcx"},
    {"models/marine/antimatterlauncher.md2", "models/marine/antimatterlauncher.pcx"},
    {"models/marine/flamesleeve.md2", "models/marine/flametex.pcx"},
};

inline constexpr GunFiles kGunSetFiles[6] = {
    {"models/marine/ac_handgun.md2", "models/marine/weapon.pcx"},
    {"models/marine/ac_machinegun.md2", "models/marine/weapon.pcx"},
    {"models/marine/ac_asr.md2", "models/marine/weapon.pcx"},
    {"models/marine/ac_antimatterlauncher.md2", "models/marine/weapon.pcx"},
    {"models/marine/ac_antimatterlauncher.md2", "models/marine/antimatterlauncher.pcx"},
    {"models/marine/ac_flamesleeve.md2", "models/marine/flametex.pcx"},
};

// Model::loadGuns with the six slots of `files`.
inline void loadGunFiles(Model& model, const GunFiles (&files)[6])
{
    model.loadGuns(files[0].mesh, files[0].skin, files[1].mesh, files[1].skin, files[2].mesh,
                   files[2].skin, files[3].mesh, files[3].skin, files[4].mesh, files[4].skin,
                   files[5].mesh, files[5].skin);
}
