// Building a level's camera script from its entity table: counting, filling
// and logging the records, sorting the shots into scenes, loading the script
// entities' own models and the shots' 3D sounds, checking the triggers.
#include "cutscene/CutsceneDirector.h"

#include "audio/Sound3D.h"
#include "audio/SoundSystem.h"
#include "core/DebugLog.h"
#include "models/Model.h"
#include "world/LevelRecords.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <utility>
#include <vector>

namespace {

bool isClass(const Entity& e, const char* name)
{
    // Exact, case-sensitive match of the whole class name; className must be a valid string.
    return std::strcmp(e.className, name) == 0;
}

bool isScriptClass(const Entity& e)
{
    // These five names must match kClasses in countAndAllocate: fillRecords skips any other class,
    // and its last branch assumes SceneTrigger.
    return isClass(e, "Camera") || isClass(e, "Focus") || isClass(e, "Entity") ||
           isClass(e, "Label") || isClass(e, "SceneTrigger");
}

// The text's leading real number; 0 without one.
float realOf(const char* text)
{
    // strtod skips leading white space and stops at the line end: "2.5\n" gives 2.5, "abc" gives
    // 0.
    return static_cast<float>(std::strtod(text, nullptr));
}

// The text's leading whole number (clamped to the int range); 0 without one.
int wholeOf(const char* text)
{
    // strtol returns a long, which can be wider than int; "9999999999" gives INT_MAX instead of a
    // wrapped value.
    const long v = std::strtol(text, nullptr, 10);
    if (v > INT_MAX)
        return INT_MAX;
    if (v < INT_MIN)
        return INT_MIN;
    return static_cast<int>(v);
}

// A text value as the log shows it: its own line end ends the line; a value
// that is missing shows as an empty line (a null text would stop the stream).
const char* shown(const char* text)
{
    // Text values keep their own line feed, so the callers add no std::endl after shown(); the
    // substitute "\n" keeps each log line separate.
    return text ? text : "\n";
}

// A label in an error line: its own line end ends the line, and one is
// added to a label without it (the default "NONE").
void logLabelLine(const char* label)
{
    const char* text = shown(label);
    const std::size_t length = std::strlen(text);
    g_debugLog << text;
    // E.g. "cam1\n" is written as it stands, while "NONE" gets a '\n' added; the flush sends the
    // error line out at once.
    if (length == 0 || text[length - 1] != '\n')
        g_debugLog << '\n';
    g_debugLog << std::flush;
}

// The runner compares a shot's timer against the time the shot has run: a
// timer that is not a number or infinite would never expire, so it is taken
// as 0 (as is a negative one) with a line naming the shot. A large finite
// timer is what the level asked for and is kept.
void checkTimer(CameraShot& s)
{
    // isfinite rejects NaN and both infinities; e.g. -2 and NaN become 0 with a log line, while
    // 1e30 stays.
    if (std::isfinite(s.timer) && s.timer >= 0.0f)
        return;
    g_debugLog << "**ERROR** invalid camera timer " << s.timer << ", taken as 0, for ";
    logLabelLine(s.label);
    s.timer = 0.0f;
}

void cutAtLineFeed(char* text)
{
    if (!text)
        return;
    // Writes a terminator into the property text itself, since record fields point at the entity's
    // own values; "gun.wav\n" becomes "gun.wav", and "a\nb" keeps only "a".
    if (char* lf = std::strchr(text, '\n'))
        *lf = '\0';
}

void logPosition(const Vector3& p)
{
    g_debugLog << "X,Y,Z : \t\t\t\t: " << p.x << " " << p.y << " " << p.z << std::endl;
}

void logRecord(const CameraShot& s)
{
    // Each record is logged right after filling, so its texts show with line ends still in place;
    // loadOwnModels and loadShotSounds cut them only later.
    g_debugLog << "-----> Label\t\t\t: " << shown(s.label);
    g_debugLog << "Camera Number\t\t\t: " << s.number << std::endl;
    g_debugLog << "Camera Timer\t\t\t: " << s.timer << std::endl;
    g_debugLog << "Camera Scene\t\t\t: " << s.scene << std::endl;
    g_debugLog << "Camera Look at\t\t\t: " << shown(s.lookAt);
    g_debugLog << "Camera Interp to\t\t: " << shown(s.interpTo);
    g_debugLog << "Camera Rate\t\t\t\t: " << s.rate << std::endl;
    g_debugLog << "Camera Sound File\t\t: " << shown(s.soundFile);
    g_debugLog << "Camera Caption\t\t\t: " << shown(s.caption);
    g_debugLog << "Camera Sound Delay\t\t: " << s.soundDelay << std::endl;
    g_debugLog << "Camera Sound Position\t: " << shown(s.soundPosition);
    g_debugLog << "Camera Max Dist\t\t\t: " << s.soundMaxDist << std::endl;
    g_debugLog << "Camera Min Dist\t\t\t: " << s.soundMinDist << std::endl;
    logPosition(s.position);
}

void logRecord(const FocusPoint& f)
{
    g_debugLog << "-----> Label\t\t\t: " << shown(f.label);
    g_debugLog << "Focus Interp to\t\t\t: " << shown(f.interpTo);
    g_debugLog << "Focus Delay\t\t\t\t: " << f.delay << std::endl;
    g_debugLog << "Focus Rate\t\t\t\t: " << f.rate << std::endl;
    logPosition(f.position);
}

void logRecord(const SceneTrigger& t)
{
    // Trigger records have no label line; the log shows only their scene, radius, level-load value
    // and position.
    g_debugLog << "Scene\t\t\t\t\t: " << t.sceneNumber << std::endl;
    g_debugLog << "SceneTrigger Radius\t: " << t.radius << std::endl;
    g_debugLog << "Load Scene\t\t\t\t: " << t.levelLoad << std::endl;
    logPosition(t.position);
}

void logRecord(const ScriptEntity& e)
{
    g_debugLog << "-----> Label\t\t\t: " << shown(e.label);
    g_debugLog << "Entity Interp to\t\t: " << shown(e.interpTo);
    g_debugLog << "Entity Delay\t\t\t: " << e.delay << std::endl;
    g_debugLog << "Entity Rate\t\t\t\t: " << e.rate << std::endl;
    g_debugLog << "Entity Model Texture\t: " << shown(e.modelTexture);
    g_debugLog << "Entity Model\t\t\t: " << shown(e.modelName) << std::endl;
    g_debugLog << "Entity Look At\t\t\t: " << shown(e.lookAt);
    g_debugLog << "Entity SF\t\t\t\t: " << e.startFrame << std::endl;
    g_debugLog << "Entity EF\t\t\t\t: " << e.endFrame << std::endl;
    logPosition(e.position);
}

void logRecord(const ScriptLabel& l)
{
    g_debugLog << "-----> Label\t\t\t\t: " << shown(l.label);
    logPosition(l.position);
}

// Stores each property whose key is in the table, in file order (a repeated
// key overwrites the earlier value).
struct TextKey {
    // A null key matches nothing: a class with no keys of one kind passes a single {nullptr,
    // nullptr} entry, since C++ has no zero-length arrays.
    const char* key;
    // Text fields are set to point into the entity's own property storage; no copy is made, so the
    // records depend on the entity table outliving them.
    char** field;
};
struct RealKey {
    const char* key;
    float* field;
};
struct WholeKey {
    const char* key;
    int* field;
};

template <std::size_t T, std::size_t R, std::size_t W>
void storeProperties(Entity& e, const TextKey (&texts)[T], const RealKey (&reals)[R],
                     const WholeKey (&wholes)[W])
{
    // Every property is checked against all three tables, one strcmp per key, so a key listed in
    // two tables would set both fields.
    for (int p = 0; p < e.propertyCount; ++p) {
        EntityProperty& prop = e.properties[p];
        for (const TextKey& k : texts)
            if (k.key && std::strcmp(prop.key, k.key) == 0)
                *k.field = prop.value;
        for (const RealKey& k : reals)
            if (k.key && std::strcmp(prop.key, k.key) == 0)
                *k.field = realOf(prop.value);
        for (const WholeKey& k : wholes)
            if (k.key && std::strcmp(prop.key, k.key) == 0)
                *k.field = wholeOf(prop.value);
    }
}

// The character model an "entity_model" value names (index into the stage's
// models), or -1 for a mesh path of the entity's own.
int characterIndex(const char* name)
{
    // Each name appears with and without a space before the line feed; e.g. "KIVO \n" gives 1, the
    // player slot in stage order. A name without its line feed, such as "KIVO", gives -1, and
    // index 4, the gun set, is never returned.
    static const char* const kTokens[4][2] = {{"DUVOVA\n", "DUVOVA \n"},
                                              {"KIVO\n", "KIVO \n"},
                                              {"RARIZOR\n", "RARIZOR \n"},
                                              {"ZOZIDED\n", "ZOZIDED \n"}};
    for (int i = 0; i < 4; ++i)
        if (std::strcmp(name, kTokens[i][0]) == 0 || std::strcmp(name, kTokens[i][1]) == 0)
            return i;
    return -1;
}

// The exchange sort on whole records over [begin, end): for every i and j,
// records i and j change places when key(i) < key(j).
template <class Key>
void exchangeSort(CameraShot* shots, int begin, int end, Key key)
{
    // Every ordered pair is compared, n x n comparisons, which leaves the range ascending: keys
    // [3, 1, 2] become [1, 3, 2] at i = 1, then [1, 2, 3] at i = 2. Records move whole, texts and
    // sound included.
    for (int i = begin; i < end; ++i)
        for (int j = begin; j < end; ++j)
            if (key(shots[i]) < key(shots[j]))
                std::swap(shots[i], shots[j]);
}

} // namespace

void CutsceneDirector::loadScript()
{
    // Frees the previous arrays before countAndAllocate overwrites their pointers.
    releaseScript();
    countAndAllocate();
    fillRecords();
    // Without cameras sortShots does not run: sceneStart stays null and sceneCount stays 0, so
    // checkTriggers reports every trigger.
    if (shotCount >= 1)
        sortShots();
    // Models and sounds load only after every record is filled: findLabelPosition needs the whole
    // label array.
    loadOwnModels();
    loadShotSounds();
    // Runs after sortShots, since isPlayableScene reads sceneCount.
    checkTriggers();
    scriptPresent = shotCount >= 1;
}

void CutsceneDirector::countAndAllocate()
{
    int counts[5] = {0, 0, 0, 0, 0};
    const char* const kClasses[5] = {"Camera", "Focus", "Entity", "Label", "SceneTrigger"};
    for (int i = 0; i < entityCount; ++i) {
        // Logs each entity's class name and index before counting.
        g_debugLog << entities[i].className << " " << i << std::endl;
        for (int k = 0; k < 5; ++k)
            if (isClass(entities[i], kClasses[k]))
                ++counts[k];
    }
    // A class with no entities still gets a zero-length array, which is valid and is freed by
    // delete[] like the others.
    shots = new CameraShot[counts[0]];
    focusPoints = new FocusPoint[counts[1]];
    scriptEntities = new ScriptEntity[counts[2]];
    labels = new ScriptLabel[counts[3]];
    triggers = new SceneTrigger[counts[4]];
    // Only these two sizes are kept: releaseScript walks shots and script entities element by
    // element, while the other arrays are just deleted.
    allocatedShots = counts[0];
    allocatedEntities = counts[2];

    g_debugLog << "Num entities\t\t: " << entityCount << std::endl;
    g_debugLog << "Camera count\t\t: " << counts[0] << std::endl;
    g_debugLog << "Focus count\t\t: " << counts[1] << std::endl;
    g_debugLog << "Entity count\t\t: " << counts[2] << std::endl;
    g_debugLog << "Label count\t\t: " << counts[3] << std::endl;
    g_debugLog << "SceneTrgger count\t: " << counts[4] << std::endl;
    // The counts climb again in fillRecords, which tests the same class names, so none grows past
    // the size allocated here.
    shotCount = focusCount = scriptEntityCount = labelCount = triggerCount = 0;
}

void CutsceneDirector::fillRecords()
{
    for (int i = 0; i < entityCount; ++i) {
        Entity& e = entities[i];
        if (!isScriptClass(e))
            continue;
        if (isClass(e, "Camera")) {
            // shotCount indexes the next free record.
            CameraShot& s = shots[shotCount];
            s.position = e.origin;
            // camera_scene is read as a whole number while the record stores a float: the local
            // starts from the record's value, so a camera without the key keeps it, and "2.7\n"
            // becomes 2.
            int scene = static_cast<int>(s.scene);
            const TextKey texts[] = {{"camera_label", &s.label},
                                     {"camera_look_at", &s.lookAt},
                                     {"camera_interp_to", &s.interpTo},
                                     {"camera_sound_file", &s.soundFile},
                                     {"camera_sound_position", &s.soundPosition},
                                     {"camera_caption", &s.caption}};
            const RealKey reals[] = {{"camera_number", &s.number},
                                     {"camera_timer", &s.timer},
                                     {"camera_rate", &s.rate},
                                     {"camera_sound_delay", &s.soundDelay},
                                     {"camera_sound_min_dist", &s.soundMinDist},
                                     {"camera_sound_max_dist", &s.soundMaxDist}};
            const WholeKey wholes[] = {{"camera_scene", &scene}};
            storeProperties(e, texts, reals, wholes);
            s.scene = static_cast<float>(scene);
            // Checked before logging, so the log shows the corrected timer.
            checkTimer(s);
            logRecord(s);
            ++shotCount;
        } else if (isClass(e, "Focus")) {
            FocusPoint& f = focusPoints[focusCount];
            f.position = e.origin;
            const TextKey texts[] = {{"focus_label", &f.label}, {"focus_interp_to", &f.interpTo}};
            const RealKey reals[] = {{"focus_delay", &f.delay}, {"focus_rate", &f.rate}};
            const WholeKey wholes[] = {{nullptr, nullptr}};
            storeProperties(e, texts, reals, wholes);
            logRecord(f);
            ++focusCount;
        } else if (isClass(e, "Entity")) {
            ScriptEntity& se = scriptEntities[scriptEntityCount];
            se.position = e.origin;
            // Read into a local, so se.modelName and se.model stay as they were for an entity that
            // names no model.
            char* model = nullptr;
            const TextKey texts[] = {{"entity_label", &se.label},
                                     {"entity_model", &model},
                                     {"entity_interp_to", &se.interpTo},
                                     {"entity_model_text", &se.modelTexture},
                                     {"entity_look_at", &se.lookAt}};
            const RealKey reals[] = {{"entity_delay", &se.delay}, {"entity_rate", &se.rate}};
            const WholeKey wholes[] = {{"entity_state_sf", &se.startFrame},
                                       {"entity_state_ef", &se.endFrame}};
            storeProperties(e, texts, reals, wholes);
            // The last "entity_model" value picks the model; without one the
            // entity has none and is not drawn.
            if (model) {
                se.modelName = model;
                const int character = characterIndex(model);
                if (character >= 0) {
                    // A character entity shares the stage's model pointer, which may not be loaded
                    // yet; ownsModel stays false, so releaseScript leaves it alone.
                    se.model = characterModels[character];
                } else {
                    // Any other name is taken as a mesh path: an empty Model is made here and
                    // loaded by loadOwnModels once every record is filled.
                    se.model = new Model;
                    se.ownsModel = true;
                }
            }
            logRecord(se);
            ++scriptEntityCount;
        } else if (isClass(e, "Label")) {
            ScriptLabel& l = labels[labelCount];
            l.position = e.origin;
            const TextKey texts[] = {{"label_label", &l.label}};
            const RealKey reals[] = {{nullptr, nullptr}};
            const WholeKey wholes[] = {{nullptr, nullptr}};
            storeProperties(e, texts, reals, wholes);
            logRecord(l);
            ++labelCount;
        } else {
            // Only SceneTrigger entities get this far, since isScriptClass let just the five
            // classes through.
            SceneTrigger& t = triggers[triggerCount];
            t.position = e.origin;
            int radius = 0;
            const TextKey texts[] = {{nullptr, nullptr}};
            const RealKey reals[] = {{nullptr, nullptr}};
            const WholeKey wholes[] = {{"scene_number", &t.sceneNumber},
                                       {"scene_trigger_radius", &radius},
                                       {"scene_level_load", &t.levelLoad}};
            storeProperties(e, texts, reals, wholes);
            // The radius is read as a whole number and stored as a float: "12.5\n" gives 12.0.
            t.radius = static_cast<float>(radius);
            logRecord(t);
            ++triggerCount;
        }
    }
}

void CutsceneDirector::sortShots()
{
    // The first pass orders all shots by scene, ascending: scenes [2, 1, 2, 1] become [1, 1, 2,
    // 2].
    exchangeSort(shots, 0, shotCount, [](const CameraShot& s) { return s.scene; });

    std::vector<int> starts{0};
    // starts collects 0, each index where the scene changes, and shotCount: scenes [1, 1, 2, 2, 2]
    // give {0, 2, 5} and sceneCount 2. Group s holds the s-th distinct scene value, whatever its
    // number.
    for (int i = 0; i + 1 < shotCount; ++i)
        if (shots[i].scene != shots[i + 1].scene)
            starts.push_back(i + 1);
    starts.push_back(shotCount);
    sceneCount = static_cast<int>(starts.size()) - 1;
    // sceneStart keeps sceneCount + 1 entries, the last being shotCount, so group s spans
    // sceneStart[s] up to sceneStart[s + 1].
    sceneStart = new int[starts.size()];
    std::copy(starts.begin(), starts.end(), sceneStart);
    g_debugLog << "scenes  = " << sceneCount << std::endl;
    g_debugLog << "shots_in_scene[scenes]  = " << sceneStart[sceneCount] << std::endl;

    // The second pass sorts each group by camera number, so shots run in number order within their
    // scene; numbers [3, 1] in [2, 4) become [1, 3].
    for (int s = 0; s < sceneCount; ++s)
        exchangeSort(shots, sceneStart[s], sceneStart[s + 1],
                     [](const CameraShot& c) { return c.number; });

    for (int i = 0; i < shotCount; ++i)
        g_debugLog << "Camera [" << i << "] has scene " << shots[i].scene
                   << " and number : " << shots[i].number << std::endl;
}

void CutsceneDirector::loadOwnModels()
{
    for (int i = 0; i < scriptEntityCount; ++i) {
        ScriptEntity& e = scriptEntities[i];
        if (!e.ownsModel)
            continue;
        // Line ends are cut only now, after the records were logged with them; the cut changes the
        // entity's own texts.
        cutAtLineFeed(e.modelName);
        cutAtLineFeed(e.modelTexture);
        e.model->load(e.modelName, e.modelTexture);
    }
}

void CutsceneDirector::loadShotSounds()
{
    for (int i = 0; i < shotCount; ++i) {
        CameraShot& s = shots[i];
        // No "camera_sound_file" key (the default "NONE") loads no sound either.
        if (isNoneText(s.soundFile) || s.soundFile == g_scriptNoneText)
            continue;
        // The line feed is cut after the NONE test, since isNoneText matches only texts that still
        // end in one.
        cutAtLineFeed(s.soundFile);
        // The Sound3D is made before loading and kept whatever the result; soundLoaded holds the
        // result of the load and of the label lookup.
        s.sound = std::make_unique<Sound3D>();
        // Without a sound system, the load counts as failed.
        s.soundLoaded = soundSystem && soundSystem->load3DSound(s.soundFile, *s.sound);
        if (!s.soundLoaded)
            g_debugLog << "**ERROR** loading sound " << s.soundFile << std::endl;
        s.sound->setMinDistance(s.soundMaxDist);
        const Vector3 at = findLabelPosition(s.soundPosition);
        // The origin is the lookup's not-found answer, so a label at (0, 0, 0) is also treated as
        // not found.
        if (at.isZero()) {
            g_debugLog << "**ERROR** didn't find sound label : " << s.soundPosition << std::flush;
            s.soundLoaded = false;
        }
        s.sound->setPosition(at.x, at.y, at.z);
    }
}

void CutsceneDirector::checkTriggers()
{
    for (int i = 0; i < triggerCount; ++i) {
        const int scene = triggers[i].sceneNumber;
        // Only logs: the trigger stays in the array. E.g. with 3 scenes, a trigger naming scene 4
        // is reported.
        if (!isPlayableScene(scene))
            g_debugLog << "**ERROR** scene trigger " << i << " names scene " << scene
                       << ", which is not one of the " << sceneCount << " scenes and "
                       << triggerCount << " triggers; it will not start" << std::endl;
    }
}
