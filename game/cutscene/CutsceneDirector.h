// Lifetime: for the whole run; the scripts reset at each level load.
// The camera-script director, g_cutsceneDirector: at each level load it turns
// the level's script entities into sorted shots, a scene table, script
// models and shot sounds (ScriptLoad.cpp); each frame `update` plays the
// scene the player has walked into (ScriptRunner.cpp); the label lookups and
// the glide are in ScriptLookups.cpp.
#pragma once

#include "core/Timer.h"
#include "cutscene/ScriptRecords.h"

#include <memory>
#include <vector>

struct Entity;
class Model;
class SoundSystem;
class Sound3D;

class CutsceneDirector {
public:
    static constexpr int kCharacterModels = 5;

    CutsceneDirector() = default;
    CutsceneDirector(const CutsceneDirector&) = delete;
    CutsceneDirector& operator=(const CutsceneDirector&) = delete;

    // Stops any scene and takes the level's entity table and the sound system;
    // the records stay until loadScript replaces them.
    void reset(Entity* entities, int entityCount, SoundSystem* sound);
    // Releases the previous level's records and builds the new ones.
    void loadScript();
    // Runs the script for one frame: 0, or -1 in the frame in which a shot
    // ends whose number is not below that of the last shot of the array.
    int update();

    // Label lookups: (0, 0, 0) and 0 mean "not found".
    Vector3 findLabelPosition(const char* name);
    Vector3 findInterpTarget(const char* name);
    float rateOf(const char* name);
    float progressOf(const char* name);
    float setProgressOf(const char* name, float progress);
    // start + (dest - start) x progress, then progress += rate; the origin
    // (with a log line per failed check) for a start or dest at the origin,
    // a rate of 0 or no progress.
    Vector3 interpolate(Vector3 start, Vector3 dest, float rate, float* progress);

    // The stage's duvova, player, rarizor, zozided and gun-set models, which
    // reset hands to characterModels. The game gives them once at start-up;
    // they may still be empty then (asset loading fills them in place).
    void useStageModels(Model* duvova, Model* player, Model* rarizor, Model* zozided,
                        Model* gunSet);

    // Frees every record of the last script (arrays, own models, shot sounds;
    // a sound still playing is kept until it has ended) without reading their
    // texts, whose entity table may be gone. loadScript starts with it.
    void releaseScript();
    // Releases the kept shot sounds that have stopped playing.
    void releaseEndedSounds();

    // Whether a scene number can be played: 1 to the number of scenes and to
    // the number of triggers.
    bool isPlayableScene(int scene) const;

    Entity* entities = nullptr;
    int entityCount = 0;
    Timer shotTimer;
    int* sceneStart = nullptr;
    CameraShot* shots = nullptr;
    FocusPoint* focusPoints = nullptr;
    ScriptEntity* scriptEntities = nullptr;
    ScriptLabel* labels = nullptr;
    SceneTrigger* triggers = nullptr;
    const char* caption = nullptr;
    int shotCount = 0;
    int focusCount = 0;
    int scriptEntityCount = 0;
    int labelCount = 0;
    int triggerCount = 0;
    Model* characterModels[kCharacterModels] = {nullptr, nullptr, nullptr, nullptr, nullptr};
    SoundSystem* soundSystem = nullptr;
    bool scriptPresent = false;

    // Number of scenes in sceneStart (its entries less one).
    int sceneCount = 0;

private:
    void countAndAllocate();
    void fillRecords();
    void sortShots();
    void loadOwnModels();
    void loadShotSounds();
    void checkTriggers();

    Model* stageModels[kCharacterModels] = {nullptr, nullptr, nullptr, nullptr, nullptr};
    // Sizes of the arrays as allocated (the counts run from 0 while filling).
    int allocatedShots = 0;
    int allocatedEntities = 0;
    // Shot sounds of earlier levels still playing when their level went.
    std::vector<std::unique_ptr<Sound3D>> endingSounds;
};

// The index of the current shot within the current scene.
extern int shotIndex;

extern CutsceneDirector g_cutsceneDirector;

// The level load's hand-over: reset with the level's entity table and the
// game's sound system, then loadScript.
void receiveLevelScript(Entity* entities, int entityCount);
