// The director's life across level loads: the global itself, reset, the
// stage's character models, and the release of a level's records.
#include "cutscene/CutsceneDirector.h"

#include "audio/Sound3D.h"
#include "audio/SoundSystem.h"
#include "core/InitOrder.h"
#include "core/Settings.h"
#include "models/Model.h"

#include <cstring>

CutsceneDirector g_cutsceneDirector KV_INIT_ORDER(CUTSCENE_DIRECTOR);
int shotIndex = 0;
// loadShotSounds compares a sound file pointer with this array's address, so a field left pointing
// here loads no sound.
char g_scriptNoneText[] = "NONE";

bool isNoneText(const char* text)
{
    // Matches NONE followed by a line feed, with or without one space before it, as values arrive
    // before their line ends are cut; a null text is not NONE.
    return text && (std::strcmp(text, "NONE \n") == 0 || std::strcmp(text, "NONE\n") == 0);
}

void CutsceneDirector::reset(Entity* levelEntities, int levelEntityCount, SoundSystem* sound)
{
    g_settings.cutSceneRunning = false;
    g_settings.currentScene = 0;
    entities = levelEntities;
    entityCount = levelEntityCount;
    soundSystem = sound;
    shotTimer.reset();
    // characterModels is refreshed from stageModels at every reset, so pointers given once at
    // start-up serve each level.
    for (int i = 0; i < kCharacterModels; ++i)
        characterModels[i] = stageModels[i];
    scriptPresent = false;
    // Counts go to zero while the arrays stay; releaseScript frees them using allocatedShots and
    // allocatedEntities, which reset leaves alone.
    shotCount = focusCount = scriptEntityCount = labelCount = triggerCount = 0;
    shotIndex = 0;
    caption = nullptr;
}

void CutsceneDirector::useStageModels(Model* duvova, Model* player, Model* rarizor, Model* zozided,
                                      Model* gunSet)
{
    stageModels[0] = duvova;
    stageModels[1] = player;
    stageModels[2] = rarizor;
    stageModels[3] = zozided;
    stageModels[4] = gunSet;
}

void CutsceneDirector::releaseScript()
{
    for (int i = 0; i < allocatedShots; ++i) {
        std::unique_ptr<Sound3D>& sound = shots[i].sound;
        // A sound still playing moves to endingSounds so it can finish; the others are destroyed
        // with the array.
        if (sound && sound->isPlaying())
            endingSounds.push_back(std::move(sound));
    }
    delete[] shots;
    shots = nullptr;
    allocatedShots = 0;

    for (int i = 0; i < allocatedEntities; ++i) {
        ScriptEntity& e = scriptEntities[i];
        // Only models made for a mesh path are released and deleted; character models belong to
        // the stage.
        if (e.ownsModel && e.model) {
            e.model->release();
            delete e.model;
        }
    }
    delete[] scriptEntities;
    scriptEntities = nullptr;
    allocatedEntities = 0;

    delete[] sceneStart;
    sceneStart = nullptr;
    sceneCount = 0;
    delete[] focusPoints;
    focusPoints = nullptr;
    delete[] labels;
    labels = nullptr;
    delete[] triggers;
    triggers = nullptr;
    shotCount = focusCount = scriptEntityCount = labelCount = triggerCount = 0;
    caption = nullptr;
    releaseEndedSounds();
}

void CutsceneDirector::releaseEndedSounds()
{
    for (std::size_t i = 0; i < endingSounds.size();) {
        // Removal moves the last element into slot i without advancing, so the moved sound is
        // checked next; order is not kept.
        if (endingSounds[i]->isPlaying()) {
            ++i;
        } else {
            endingSounds[i] = std::move(endingSounds.back());
            endingSounds.pop_back();
        }
    }
}

bool CutsceneDirector::isPlayableScene(int scene) const
{
    // E.g. 3 scenes and 2 triggers: scenes 1 and 2 can play, 3 cannot; 0 and below never can.
    return scene >= 1 && scene <= sceneCount && scene <= triggerCount;
}

void receiveLevelScript(Entity* levelEntities, int levelEntityCount)
{
    g_cutsceneDirector.reset(levelEntities, levelEntityCount, &g_soundSystem);
    g_cutsceneDirector.loadScript();
}
