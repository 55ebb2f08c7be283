// The stage: the part of the game object that owns the fifteen character,
// gun, gem and corpse models, the loaded level, the wall decals and the HUD.
// It loads the assets once at start-up and draws each frame.
#pragma once

#include "effects/DecalSystem.h"
#include "hud/Hud.h"
#include "models/Model.h"
#include "world/World.h"

class ParticleSystem;
class Player;

// Gem slots, in the order of gemModels.
enum GemSlot {
    kGemBlue,
    kGemGreen,
    kGemOrange,
    kGemPurple,
    kGemRed,
    kGemWhite,
    kGemYellow,
    kGemSlots
};

class Stage {
public:
    Stage() = default;
    // The globals that point into the stage (the level, the wall decals)
    // point at nothing once it is gone.
    ~Stage();
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

    // Start-up: decals, pickup models, the option-menu level, the fifteen
    // models, the HUD layout, then smoothing and texturing. A menu level that
    // does not load ends the program with exit code 1 (after the models).
    void loadAssets();

    // Draws the frame in its three bands and swaps; the cut-scene director's
    // result (-1 when the script's last shot has just ended, else 0).
    int render(ParticleSystem* particles, Player* player);

    // The model an enemy of the type is drawn with; null for another type.
    Model* enemyModel(int type);
    // The gem model of a gem colour (0 white, 1 red, 2 orange, 3 yellow,
    // 4 green, 5 blue, 6 purple); null outside 0 to 6.
    Model* gemModel(int colour);

    Model duvovaModel;  // enemies of type 0
    Model playerModel;  // the player's body and first-person guns
    Model rarizorModel; // enemies of type 2
    Model zozidedModel; // enemies of type 1
    Model gunSetModel;  // six gun meshes, no body
    Model vozezeModel;  // enemies of type 4
    Model bossModel;    // enemies of type 3
    Model gemModels[kGemSlots];
    Model corpseModel;
    World world;
    DecalSystem decals;
    Hud hud;
};
