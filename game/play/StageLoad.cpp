// Stage::loadAssets: the start-up's loading of everything the stage owns or
// hands to others (decal textures, pickup models, the option-menu level, the
// fifteen models, the HUD layout), then the smoothing and texturing state.
#include "play/Stage.h"

#include "actors/GameNumbers.h"
#include "core/Settings.h"
#include "cutscene/CutsceneDirector.h"
#include "items/PowerupManager.h"
#include "play/GunModelFiles.h"
#include "play/StageGraphics.h"
#include "world/LevelFailure.h"

#include <string>

namespace {

// Every body model is reset with init before its mesh and skin are read.
void loadBodyModel(Model& model, const char* mesh, const char* skin)
{
    model.init();
    model.load(mesh, skin);
}

} // namespace

// Each global is cleared only while it still points at this stage's member, so a pointer that now
// points at something else is left alone.
Stage::~Stage()
{
    if (g_decals == &decals)
        g_decals = nullptr;
    if (g_world == &world)
        g_world = nullptr;
}

void Stage::loadAssets()
{
    // The wall decals are published and initialised first, before any model or level is loaded.
    g_decals = &decals;
    decals.init();
    g_powerups.loadModels();

    g_cutsceneDirector.useStageModels(&duvovaModel, &playerModel, &rarizorModel, &zozidedModel,
                                      &gunSetModel);
    g_world = &world;
    const char* const menuLevel = "levels/optionmenu.dvk";
    // The load status is kept and checked only after every model and the HUD layout are loaded;
    // the menu flag is set whatever the result.
    int status = world.load(menuLevel);
    g_settings.inMenu = true;

    // The player model combines the marine body and skin with the held-gun files.
    playerModel.init();
    playerModel.load("models/marine/tris.md2", "models/marine/Kivo.bmp");
    loadGunFiles(playerModel, kHeldGunFiles);

    loadBodyModel(duvovaModel, "models/duvova/duvova.md2", "models/duvova/shriketex.pcx");
    loadBodyModel(zozidedModel, "models/zozided/zozided.md2", "models/zozided/stridertex.pcx");
    loadBodyModel(rarizorModel, "models/rarizor/rarizor.md2", "models/rarizor/optikaltex.pcx");
    loadBodyModel(bossModel, "models/marine/endboss.md2", "models/marine/tavin.pcx");
    loadBodyModel(vozezeModel, "models/vozeze/vozeze.md2", "models/vozeze/vozeze.pcx");

    // This model holds only the six gun meshes, with no body; the weapon pickups use it below and
    // the weapon wheel uses it when drawing.
    gunSetModel.init();
    loadGunFiles(gunSetModel, kGunSetFiles);

    // The names follow GemSlot order so that gemModels[i] matches its slot; e.g. i 4 loads
    // models/gems/redgem.md2 with redgem.pcx.
    static const char* const gemNames[kGemSlots] = {"blue", "green", "orange", "purple",
                                                    "red",  "white", "yellow"};
    for (int i = 0; i < kGemSlots; ++i) {
        std::string base = std::string("models/gems/") + gemNames[i] + "gem";
        loadBodyModel(gemModels[i], (base + ".md2").c_str(), (base + ".pcx").c_str());
    }
    // The corpse reuses the marine mesh with a different skin.
    corpseModel.load("models/marine/tris.md2", "models/marine/corpse2.pcx");

    hud.enemies = g_enemies;
    hud.setScreenSize(static_cast<float>(g_settings.screenWidth),
                      static_cast<float>(g_settings.screenHeight));
    hud.layoutRadar();
    hud.layoutHealthIcon();
    g_powerups.weaponPickupModels = &gunSetModel;

    // A failed menu level ends the program here, with the level path, its status and the world's
    // recorded fault.
    if (status != kLoadOk)
        endOnFailedLevel(menuLevel, status, world.loadFault);

    if (g_settings.smoothing)
        stagegl::enableSmoothing();
    if (g_settings.texturing)
        stagegl::enableTexturing();
}

// Any type not listed returns null, and render then skips that enemy.
Model* Stage::enemyModel(int type)
{
    switch (type) {
    case EnemyType::kShrike:
        return &duvovaModel;
    case EnemyType::kStrider:
        return &zozidedModel;
    case EnemyType::kOptikal:
        return &rarizorModel;
    case EnemyType::kEndBoss:
        return &bossModel;
    case EnemyType::kRekkar:
        return &vozezeModel;
    default:
        return nullptr;
    }
}

// Maps a gem colour to its slot; e.g. colour 1 (red) maps to kGemRed, which is index 4. The range
// check runs before the 7-entry table is indexed.
Model* Stage::gemModel(int colour)
{
    static const GemSlot byColour[7] = {kGemWhite, kGemRed,  kGemOrange, kGemYellow,
                                        kGemGreen, kGemBlue, kGemPurple};
    if (colour < 0 || colour > 6)
        return nullptr;
    return &gemModels[byColour[colour]];
}
