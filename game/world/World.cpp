// The World's life: construction, the release of a level's data at the next
// load (and when the World goes), the pass marks, and the process-wide level
// globals.
#include "world/World.h"

#include "audio/Sound3D.h"
#include "core/InitOrder.h"
#include "images/LevelTexture.h"
#include "render/TextureUpload.h"
#include "world/WorldCollision.h"

#include <algorithm>
#include <vector>

LevelArrays g_levelArrays;
WorldRunState g_worldRunState;
const Vector3 g_bodyRadius KV_INIT_ORDER(COLLISION_RADII)(30.0f, 30.0f, 30.0f);
const Vector3 g_smallBodyRadius KV_INIT_ORDER(COLLISION_RADII)(2.0f, 2.0f, 2.0f);
World* g_world = nullptr;

namespace {

// Frees one of the level's arrays and empties its count.
template <typename T>
void releaseArray(T*& array, int& count)
{
    delete[] array;
    array = nullptr;
    count = 0;
}

} // namespace

World::World()
    : corpseCount(0), corpses(nullptr), entityCount(0), entities(nullptr), textureCount(0),
      textures(nullptr), wadCount(0), wadNames(nullptr), levelName{}, polygonListHead(nullptr),
      polygonListTail(nullptr), octreeRoot(nullptr), octreeNodeCount(0), currentPacket(nullptr),
      playerPacket(nullptr), cameraPacket(nullptr), enemyPackets{}, menuOptionCount(0),
      menuOptions(nullptr), levelEnd(0.0f, 0.0f, 0.0f), lights(nullptr), lightCount(0),
      deathmatchStarts(nullptr), deathmatchStartCount(0), gemCount(0),
      gems(nullptr), forceField{Vector3(0.0f, 0.0f, 0.0f)}, puzzleChord{}, puzzleOthers{},
      levelEndSet(false), forceFieldSet(false), visitStamp(1), textureLoader(loadTextureBmp),
      ownEnemies(nullptr), ownAiNodes(nullptr), ownSoundNodes(nullptr),
      firstLevelSoundNodes(nullptr), loadedOnce(false)
{}

World::~World()
{
    releaseLevel();
    if (g_soundNodes == firstLevelSoundNodes && firstLevelSoundNodes) {
        g_soundNodes = nullptr;
        g_soundNodeCount = 0;
    }
    delete[] firstLevelSoundNodes;
    if (g_world == this)
        g_world = nullptr;
}

void World::releaseLevel()
{
    for (int i = 0; i < entityCount; ++i) {
        Entity& e = entities[i];
        // Polygons still as read (a load that stopped before its triangle
        // stage) own their vertices; triangles share the entity's block.
        if (!e.triangleVertices) {
            for (int j = 0; j < e.polygonCount; ++j)
                delete[] e.polygons[j].vertices;
        }
        delete[] e.properties;
        delete[] e.triangleVertices;
        delete[] e.polygons;
    }
    releaseArray(entities, entityCount);

    // Entries that name the same bitmap share its texture: each goes once.
    std::vector<unsigned> names(static_cast<size_t>(textureCount));
    for (int i = 0; i < textureCount; ++i)
        names[static_cast<size_t>(i)] = textures[i].glTexture;
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    for (unsigned name : names)
        render::deleteTexture(name);
    releaseArray(textures, textureCount);

    releaseArray(wadNames, wadCount);

    while (polygonListHead) {
        Polygon* next = polygonListHead->next;
        delete polygonListHead;
        polygonListHead = next;
    }
    polygonListTail = nullptr;

    delete octreeRoot;
    octreeRoot = nullptr;

    delete playerPacket;
    delete cameraPacket;
    for (CollisionPacket*& p : enemyPackets) {
        delete p;
        p = nullptr;
    }
    playerPacket = cameraPacket = currentPacket = nullptr;

    releaseArray(corpses, corpseCount);
    releaseArray(menuOptions, menuOptionCount);
    releaseArray(lights, lightCount);
    releaseArray(deathmatchStarts, deathmatchStartCount);
    releaseArray(gems, gemCount);

    // The global level arrays, when this World made them. The enemy being
    // moved, if any, belongs to the level that goes.
    if (ownEnemies)
        g_currentEnemy = nullptr;
    if (g_enemies == ownEnemies) {
        g_enemies = nullptr;
        g_enemyCount = 0;
    }
    delete[] ownEnemies;
    ownEnemies = nullptr;
    if (g_aiNodes == ownAiNodes) {
        g_aiNodes = nullptr;
        g_aiNodeCount = 0;
    }
    delete[] ownAiNodes;
    ownAiNodes = nullptr;
    if (g_soundNodes == ownSoundNodes) {
        g_soundNodes = nullptr;
        g_soundNodeCount = 0;
    }
    // The first level's sound nodes keep sounding; they go with the World.
    if (ownSoundNodes != firstLevelSoundNodes)
        delete[] ownSoundNodes;
    ownSoundNodes = nullptr;
}

void World::beginVisitPass()
{
    if (++visitStamp == 0) {
        // The stamp went round: clear the marks once, then start again at 1.
        Polygon* t = worldTriangles();
        for (int i = 0, n = worldTriangleCount(); i < n; ++i)
            t[i].visited = 0;
        visitStamp = 1;
    }
}
