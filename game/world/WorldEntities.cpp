// Stages 6 to 10 and 14 of a level load: the entity table handed to the
// pickups and the cut-scenes, the census of the level's points, the puzzle
// chord, the enemies, deathmatch starts and gems, the sound nodes, and the
// option triggers and corpses.
#include "world/World.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <ostream>
#include <string_view>

#include "actors/GameNumbers.h"
#include "audio/Sound3D.h"
#include "audio/SoundSystem.h"
#include "core/Camera.h"
#include "core/DebugLog.h"
#include "world/LevelText.h"
#include "world/WorldHooks.h"

using leveltext::leadingInt;

namespace {

// Exact, case-sensitive match of the entity's class name.
bool isClass(const Entity& e, const char* name)
{
    return std::strcmp(e.className, name) == 0;
}
// Exact, case-sensitive match of a property key.
bool isKey(const EntityProperty& p, const char* key)
{
    return std::strcmp(p.key, key) == 0;
}

// The value's leading integer into out, for every property with the key
// (the last one wins); out is untouched when there is none.
void readIntProperty(const Entity& e, const char* key, int& out)
{
    // Every property is scanned rather than stopping at the first match, so a later duplicate key
    // overwrites an earlier value.
    for (int k = 0; k < e.propertyCount; ++k) {
        if (isKey(e.properties[k], key))
            leadingInt(e.properties[k].value, out);
    }
}

} // namespace

// The loop order is what puts the pickups before the cut-scene director; an empty hook is skipped
// and the other receiver still gets the table.
void World::handOverEntities()
{
    // The pickups are built before the cut-scene director reads the table.
    for (LevelEntityReceiver* receiver : {g_worldHooks.pickups, g_worldHooks.cutscenes}) {
        if (receiver)
            receiver->receiveEntities(entities, entityCount);
    }
}

// The first pass over the entity table: it counts each kind and sizes the arrays that
// placeEnemiesStartsAndGems and placeOptionsAndCorpses fill in a second pass, so both passes must
// match classes the same way. A PlayerStart, LevelEnd or ForceField seen more than once leaves the
// last one in place.
void World::takeCensus(int& pulsingLights)
{
    // Zeroed first so that a reload counts only the new level's entities.
    lightCount = menuOptionCount = g_enemyCount = deathmatchStartCount = gemCount = corpseCount = 0;
    g_soundNodeCount = 0;
    pulsingLights = 0;
    for (int i = 0; i < entityCount; ++i) {
        const Entity& e = entities[i];
        if (isClass(e, "PlayerStart")) {
            g_camera.setPosition(e.origin.x, e.origin.y, e.origin.z);
            g_camera.setView(1.0f, 0.0f, 0.0f);
            g_debugLog << "Initialized Camera Origin to " << e.origin.x << "," << e.origin.y << ","
                       << e.origin.z << std::endl;
        } else if (isClass(e, "DeathmatchStart")) {
            ++deathmatchStartCount;
        } else if (isClass(e, "MenuOptions")) {
            ++menuOptionCount;
        } else if (isClass(e, "Gems")) {
            ++gemCount;
        } else if (isClass(e, "Corpse")) {
            ++corpseCount;
        } else if (isClass(e, "Enemy")) {
            ++g_enemyCount;
        } else if (isClass(e, "LevelEnd")) {
            levelEnd = e.origin;
            levelEndSet = true;
        } else if (isClass(e, "ForceField")) {
            forceField.position = e.origin;
            forceFieldSet = true;
        } else if (isClass(e, "Light")) {
            ++lightCount;
            for (int k = 0; k < e.propertyCount; ++k) {
                // Each "Type" property counts as one pulsing light, whatever its value.
                if (isKey(e.properties[k], "Type"))
                    ++pulsingLights;
            }
        }
    }
    g_debugLog << "ENEMY COUNT " << g_enemyCount << std::endl;
    // The cap bounds the enemy array; placeEnemiesStartsAndGems reads the capped count as its
    // capacity and skips the rest.
    if (g_enemyCount > kMaxEnemies) {
        g_debugLog << "ERROR>> " << g_enemyCount << " enemies in the level; only the first "
                   << kMaxEnemies << " are kept" << std::endl;
        g_enemyCount = kMaxEnemies;
    }
    // A count of zero still allocates a valid empty array.
    g_enemies = ownEnemies = new Enemy[g_enemyCount];
    menuOptions = new MenuOption[menuOptionCount];
    deathmatchStarts = new DeathmatchStart[deathmatchStartCount];
    gems = new Gem[gemCount];
    g_debugLog << "GEMCOUNT" << gemCount << std::endl;
    corpses = new Corpse[corpseCount];
}

// Draws three different tones out of six for the chord and puts the other three, in ascending
// order, in puzzleOthers.
void World::drawPuzzle()
{
    int* c = puzzleChord;
    // Starting all three at zero makes the loop draw at least once; it redraws until no two tones
    // are equal. For example, 4, 1, 4 is rejected and 2, 5, 0 is kept.
    c[0] = c[1] = c[2] = 0;
    while (c[0] == c[1] || c[1] == c[2] || c[0] == c[2]) {
        c[0] = std::rand() % 6;
        c[1] = std::rand() % 6;
        c[2] = std::rand() % 6;
    }
    // Exactly three tones are left over, so puzzleOthers gets exactly three entries.
    int n = 0;
    for (int tone = 0; tone < 6; ++tone) {
        if (tone != c[0] && tone != c[1] && tone != c[2])
            puzzleOthers[n++] = tone;
    }
}

// The second pass: it relies on takeCensus having sized g_enemies, deathmatchStarts and gems for
// the same table.
void World::placeEnemiesStartsAndGems()
{
    // The capacity from the census is kept here while g_enemyCount is rebuilt as the number
    // actually placed.
    int enemies = g_enemyCount;
    g_enemyCount = 0;
    int starts = 0;
    int gemIndex = 0;
    for (int i = 0; i < entityCount; ++i) {
        const Entity& e = entities[i];
        if (isClass(e, "Enemy")) {
            if (g_enemyCount == enemies) {
                g_debugLog << "ERROR>> Enemy entity " << i << " skipped: a level holds at most "
                           << kMaxEnemies << " enemies" << std::endl;
                continue;
            }
            Enemy& enemy = g_enemies[g_enemyCount];
            enemy.position = e.origin;
            // An enemy takes this type when it has no "Type" property, or when none of its "Type"
            // values parse.
            enemy.type = EnemyType::kShrike; // without a "Type"
            for (int k = 0; k < e.propertyCount; ++k) {
                int value;
                if (isKey(e.properties[k], "Type")) {
                    leadingInt(e.properties[k].value, enemy.type);
                } else if (isKey(e.properties[k], "health")) {
                    // Health is set only when the value starts with an integer; otherwise whatever
                    // setup leaves stands.
                    if (leadingInt(e.properties[k].value, value))
                        enemy.health = static_cast<float>(value);
                }
            }
            // setup runs after the properties are read, so it sees the type and health.
            enemy.setup();
            enemy.setAnimation(AnimKey::kStand);
            // The trailing () zero-initialises one mark per AI node.
            enemy.visitedNodes = new int[g_aiNodeCount]();
            ++g_enemyCount;
        } else if (isClass(e, "DeathmatchStart")) {
            deathmatchStarts[starts++].position = e.origin;
        } else if (isClass(e, "Gems")) {
            Gem& gem = gems[gemIndex++];
            gem.colour = 0;
            readIntProperty(e, "Type", gem.colour);
            gem.position = e.origin;
        }
    }
}

// Counts the Sound_Node entities, allocates that many Sound3D, and then configures each node in
// table order.
void World::loadSoundNodes()
{
    g_debugLog << "SSSSSSSSSS Sound Stuff SSSSSSSSSSS" << std::endl;
    int count = 0;
    for (int i = 0; i < entityCount; ++i) {
        if (isClass(entities[i], "Sound_Node"))
            ++count;
    }
    g_debugLog << std::endl;
    g_debugLog << "# of sound_nodes = " << count << std::endl;
    g_soundNodes = ownSoundNodes = new Sound3D[count];
    // Only the first load ever stores its array here; later loads leave it pointing at the first
    // level's nodes.
    if (!loadedOnce)
        firstLevelSoundNodes = g_soundNodes;
    loadedOnce = true;
    g_soundNodeCount = 0;

    // Distances a node without its own take from the node before it; the
    // first node of a load starts from 1 and 1e9.
    int minDistance = 1;
    int maxDistance = 1000000000;
    for (int i = 0; i < entityCount; ++i) {
        const Entity& e = entities[i];
        if (!isClass(e, "Sound_Node"))
            continue;
        Sound3D& node = g_soundNodes[g_soundNodeCount];
        g_debugLog << std::endl;
        g_debugLog << "sound_node [" << i << "] has " << e.propertyCount << " properties"
                   << std::endl;
        for (int k = 0; k < e.propertyCount; ++k) {
            const EntityProperty& p = e.properties[k];
            if (isKey(p, "Min_Distance")) {
                // The distance is left as it was if the value does not parse, so it also carries
                // over within the node.
                leadingInt(p.value, minDistance);
                g_debugLog << "Min dist  : " << minDistance << std::endl;
            } else if (isKey(p, "Max_Distance")) {
                leadingInt(p.value, maxDistance);
                g_debugLog << "Max dist  : " << maxDistance << std::endl;
            } else if (isKey(p, "File_Path")) {
                // The sound file: the value up to and including its first
                // '.', then "wav", built in a buffer of its own.
                const char* dot = std::strchr(p.value, '.');
                if (!dot) {
                    std::string_view text(p.value);
                    if (!text.empty() && text.back() == '\n')
                        text.remove_suffix(1);
                    g_debugLog << "ERROR>> Sound node file path without '.': " << text
                               << "; the node has no sound" << std::endl;
                    // This skips only this property: the node still gets its distances and
                    // position and is still counted.
                    continue;
                }
                char soundPath[260];
                // The stem keeps the dot itself. For example, "sfx/door.mp3" gives a stem of 9
                // bytes, and the result is "sfx/door.wav".
                size_t stem = static_cast<size_t>(dot - p.value) + 1;
                std::memcpy(soundPath, p.value, stem);
                // Four bytes, so the terminating null of "wav" is copied too.
                std::memcpy(soundPath + stem, "wav", 4);
                g_debugLog << "File path : " << soundPath << std::endl;
                g_soundSystem.load3DSound(soundPath, node);
            }
        }
        node.setMinDistance(static_cast<float>(minDistance));
        node.setMaxDistance(static_cast<float>(maxDistance));
        g_debugLog << "location  : " << e.origin.x << " " << e.origin.y << " " << e.origin.z
                   << std::endl;
        node.setPosition(e.origin.x, e.origin.y, e.origin.z);
        ++g_soundNodeCount;
    }
    g_debugLog << std::endl;
    g_debugLog << "SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS" << std::endl;
}

// The third pass: it fills the arrays that takeCensus sized, in table order.
void World::placeOptionsAndCorpses()
{
    int options = 0;
    int corpseIndex = 0;
    for (int i = 0; i < entityCount; ++i) {
        const Entity& e = entities[i];
        if (isClass(e, "MenuOptions")) {
            MenuOption& option = menuOptions[options++];
            // Zero is the type for an option without a readable "Type".
            option.type = 0;
            readIntProperty(e, "Type", option.type);
            option.position = e.origin;
            // Every option gets the same fixed radius; the entity cannot set it.
            option.radius = 40.0f;
        } else if (isClass(e, "Corpse")) {
            Corpse& corpse = corpses[corpseIndex++];
            corpse.position = e.origin;
            // Zero is the type for a corpse without a readable "Type".
            corpse.type = 0;
            readIntProperty(e, "Type", corpse.type);
        }
    }
}
