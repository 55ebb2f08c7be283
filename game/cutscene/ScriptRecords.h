// Lifetime: g_scriptNoneText: for the whole run, never written.
// The records a level's camera script is made of: camera shots, focus
// points, script entities, named points (labels) and scene triggers, one per
// "Camera", "Focus", "Entity", "Label" and "SceneTrigger" entity. Text fields
// point into the entity table's property values (each with its line end);
// a key the entity does not carry leaves the text "NONE" without one.
#pragma once

#include "core/Vector3.h"

#include <memory>

class Model;
class Sound3D;

// The default of every text key (no line end, so it matches only itself).
extern char g_scriptNoneText[];

struct CameraShot {
    Vector3 position{0.0f, 0.0f, 0.0f};
    char* label = g_scriptNoneText;
    float number = 0.0f;
    float scene = 0.0f; // whole number, stored as a real
    float timer = 0.0f; // seconds the shot lasts
    char* lookAt = g_scriptNoneText;
    char* interpTo = g_scriptNoneText;
    float rate = 100.0f; // glide progress per frame
    char* soundFile = g_scriptNoneText;
    float soundDelay = 0.0f;
    char* soundPosition = g_scriptNoneText;
    float soundMinDist = 0.0f;
    float soundMaxDist = 0.0f; // becomes the sound's minimum distance
    float progress = 0.0f;
    // Made when the shot's sound is loaded; a pointer, so that the sorts move
    // records without touching a sound.
    std::unique_ptr<Sound3D> sound;
    char* caption = nullptr;
    bool soundLoaded = false;
    bool soundPlayed = false;
};

struct FocusPoint {
    Vector3 position{0.0f, 0.0f, 0.0f};
    char* label = g_scriptNoneText;
    char* interpTo = g_scriptNoneText;
    float delay = 0.0f;
    float rate = 0.0f;
    float progress = 0.0f;
};

struct ScriptEntity {
    Vector3 position{0.0f, 0.0f, 0.0f};
    char* label = g_scriptNoneText;
    char* modelName = g_scriptNoneText;
    char* interpTo = g_scriptNoneText;
    float delay = 0.0f;
    float rate = 0.0f;
    int startFrame = 0;
    int endFrame = 0;
    float progress = 0.0f;
    Model* model = nullptr;
    char* modelTexture = nullptr;
    bool ownsModel = false;
    char* lookAt = g_scriptNoneText;
    int frame = 0;
    int nextFrame = 0;
    float frameBlend = 0.0f;
};

struct ScriptLabel {
    Vector3 position{0.0f, 0.0f, 0.0f};
    char* label = g_scriptNoneText;
};

struct SceneTrigger {
    Vector3 position{0.0f, 0.0f, 0.0f};
    int sceneNumber = 0;
    float radius = 0.0f; // whole number, stored as a real
    bool triggered = false;
    bool finished = false;
    int levelLoad = 0; // 1: the next level once the scene has ended
};

// Whether a text names nothing: "NONE\n" or "NONE \n".
bool isNoneText(const char* text);
