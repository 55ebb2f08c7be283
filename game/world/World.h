// Lifetime: per group at the end (level arrays per load, g_world by the stage, the rest the run).
// The loaded level: the entity table, the level textures, the entities'
// triangles with their baked vertex colours, the points taken from entities,
// the crystal puzzle's solution, the octree over the first entity's
// triangles and the collision packets. There is one World (a member of the
// game's stage), reached by other subsystems through g_world. World::load
// rebuilds everything from a level file and releases the previous level.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "actors/Enemy.h"
#include "core/Vector3.h"
#include "world/CollisionPacket.h"
#include "world/LevelPoints.h"
#include "world/LevelRecords.h"
#include "world/OctreeNode.h"
#include "world/WorldCollision.h"

class LineReader;
class ParticleSystem;
class Sound3D;

// Enemy packets, and so enemies, per level.
constexpr int kMaxEnemies = 100;

// Load results.
constexpr int kLoadOk = 0;
constexpr int kLoadFileNotFound = 1;
constexpr int kLoadWrongVersion = 2;
constexpr int kLoadMissingTexture = 3;

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // ---- level loading ----
    // Reads the level file at path and builds the level: 0 loaded, 1 the file
    // can't be opened, 2 the header is not "DRAVEK 1", 3 a texture bitmap
    // can't be loaded. A file that ends before its grammar is complete (or
    // holds an absurd count) ends the program with exit code 1.
    int load(const char* path);
    // Hands over the next item line (comment and empty lines passed over),
    // without its line end; false at the end of the file.
    static bool readLine(std::string_view& line, LineReader& file);
    // Stage 5 of a load on its own: the AI path file of the level counter
    // read into new g_aiNodes (kMaxAiNodes entries, g_aiNodeCount of them
    // used), which this World owns. Public for the AI path fuzz target, which
    // reads the file alone, without a level around it.
    void readAiPath();

    // ---- level points ----
    // The light nearest to the player; the camera's position when the level
    // has no light with a finite origin (other lights are skipped).
    Vector3 nearestLight() const;
    // The light nearest to the point (whole distances; the earlier light wins a tie).
    Vector3 nearestLightTo(const Vector3& from) const;
    // A random deathmatch start; (1, 1, 1) and a log line when there is none.
    Vector3 randomDeathmatchStart() const;

    // ---- octree ----
    void createOctreeRoot(OctreeNode* root);
    void assembleOctreeNode(OctreeNode* node);
    static int boxOutcode(const Vector3& min, const Vector3& max, const Vector3& p);
    static bool segmentHitsBox(const Vector3& min, const Vector3& max, const Vector3& a,
                               const Vector3& b);
    static Polygon* appendPolygon(Polygon* tail, const Polygon* source);

    // ---- rendering ----
    void render(ParticleSystem* particles);
    void renderNode(OctreeNode* node);
    bool isNodeVisible(const OctreeNode* node) const;
    void drawNode(const OctreeNode* node);
    void drawMarker(int x, int y, int z, int size);

    // ---- moving a body (mode 0: the player's body or the chase camera, 1: an
    // enemy, g_currentEnemy) with the caller's packet current ----
    // The game's move rules first (g_worldHooks.moveRules: a refused move
    // returns `position`), then collide-and-slide in ellipsoid space.
    Vector3 moveBody(Vector3 position, Vector3 velocity, int mode);

    // ---- collision and small-body traces (defined with the collision code) ----
    Vector3 collideAndSlide(Vector3 position, Vector3 velocity, int mode);
    void collideNode(CollisionPacket* packet, OctreeNode* node, int mode);
    bool moveTouchesNode(const OctreeNode* node, const CollisionPacket* packet, int mode) const;
    void collideTriangles(CollisionPacket* packet, const OctreeNode* node);
    Vector3 traceSmall(Vector3 start, Vector3 velocity, bool* hit, Vector3* hitNormal);
    Vector3 traceOnce(Vector3 position, Vector3 velocity, bool* hit);
    void traceNode(CollisionPacket* packet, OctreeNode* node);
    bool traceStartsInNode(const OctreeNode* node, const CollisionPacket* packet) const;

    // ---- pass marks ----
    // Starts a new drawing, move or trace pass: afterwards no triangle counts
    // as visited. Costs nothing per triangle (a stamp), except once every
    // 2^32 passes.
    void beginVisitPass();
    bool isVisited(const Polygon* triangle) const { return triangle->visited == visitStamp; }
    void markVisited(Polygon* triangle) const { triangle->visited = visitStamp; }

    // The first entity's triangles (the level geometry); none without entities.
    Polygon* worldTriangles() const { return entityCount > 0 ? entities[0].polygons : nullptr; }
    int worldTriangleCount() const { return entityCount > 0 ? entities[0].polygonCount : 0; }

    // ---- the level ----
    int corpseCount;
    Corpse* corpses;
    int entityCount;
    Entity* entities;
    int textureCount;
    TextureRef* textures;
    int wadCount;
    char (*wadNames)[kNameSize];
    char levelName[kNameSize];
    Polygon* polygonListHead;
    Polygon* polygonListTail;
    OctreeNode* octreeRoot;
    int octreeNodeCount;
    CollisionPacket* currentPacket;
    CollisionPacket* playerPacket;
    CollisionPacket* cameraPacket;
    CollisionPacket* enemyPackets[kMaxEnemies];
    CollisionStats collisionStats;
    int menuOptionCount;
    MenuOption* menuOptions;
    Vector3 levelEnd;
    Light* lights;
    int lightCount;
    DeathmatchStart* deathmatchStarts;
    int deathmatchStartCount;
    int gemCount;
    Gem* gems;
    ForceField forceField;
    int puzzleChord[3];
    int puzzleOthers[3];

    // Whether any load so far has set levelEnd / forceField (a level
    // without such an entity keeps the previous level's value).
    bool levelEndSet;
    bool forceFieldSet;

    // The current pass's mark (see beginVisitPass).
    unsigned int visitStamp;

    // Loads a level texture into the bound 2D texture. The game uses
    // loadTextureBmp; tests and the fuzzer answer from memory.
    bool (*textureLoader)(const char* path, int minFilter, int wrap);
    // Why the last load stopped, for the error output, when more can be said
    // than its status: a level path that is there but is not a file it can
    // read ("a FIFO, not a regular file"), or a texture ("texture gfx/x.bmp
    // is missing", or "... is refused: " and the reason); empty otherwise.
    std::string loadFault;

private:
    // Stages of load, in order.
    int readHeaderAndTextures(LineReader& file);
    void readEntities(LineReader& file);
    void readEntity(LineReader& file, Entity& entity);
    void readPolygon(LineReader& file, Polygon& polygon);
    void handOverEntities();
    void takeCensus(int& pulsingLights);
    void drawPuzzle();
    void placeEnemiesStartsAndGems();
    void loadSoundNodes();
    void makeTriangles(Entity& entity);
    void clearPulseFlags();
    void placeOptionsAndCorpses();
    void bakeLights();
    void buildPolygonList();
    void buildOctree();
    void createCollisionPackets();

    // Octree assembly of a node whose members are known, with the limits on
    // the split; and the candidates that touch a node.
    void assembleOctreeNode(OctreeNode* node, std::vector<Polygon*> members, int depth);
    static std::vector<Polygon*> membersOf(const OctreeNode* node,
                                           const std::vector<Polygon*>& candidates);

    // Frees every array of the loaded level (also the global level arrays).
    void releaseLevel();

    // The global level arrays this World's last load made (the globals may
    // since point elsewhere when another World has loaded).
    Enemy* ownEnemies;
    AiNode* ownAiNodes;
    Sound3D* ownSoundNodes;
    // The sound nodes of this World's first level: the game start-up starts
    // them looping and they sound through every later level, so they live
    // until the World goes.
    Sound3D* firstLevelSoundNodes;
    bool loadedOnce;
};

// ---- The world's globals, grouped by how long they live ----

// Lifetime: reset at each level load: World::load makes them anew (the previous level's arrays
// released), ~World releases those of its own last load.
// The level's arrays beside the World: the enemies (with g_enemyCount), the
// AI path nodes (always kMaxAiNodes entries, g_aiNodeCount of them read) and
// the level's looping 3D sounds (loaded, not started; the start-up starts the
// first level's).
struct LevelArrays {
    Enemy* enemies = nullptr;
    int enemyCount = 0;
    AiNode* aiNodes = nullptr;
    int aiNodeCount = 0;
    Sound3D* soundNodes = nullptr;
    int soundNodeCount = 0;
};
extern LevelArrays g_levelArrays;

// The names the game's code uses for them.
inline Enemy*& g_enemies = g_levelArrays.enemies;
inline int& g_enemyCount = g_levelArrays.enemyCount;
inline AiNode*& g_aiNodes = g_levelArrays.aiNodes;
inline int& g_aiNodeCount = g_levelArrays.aiNodeCount;
inline Sound3D*& g_soundNodes = g_levelArrays.soundNodes;
inline int& g_soundNodeCount = g_levelArrays.soundNodeCount;

// Lifetime: set by Stage::loadAssets and Game::changeLevel, cleared by ~Stage or ~World.
// The live world.
extern World* g_world;

// Lifetime: for the whole run, never reset (a level load carries them over).
// The octree build's counters (the node number of the progress text and the
// progress bar's 500-step cycle) and the pulse state of the pulsing lights:
// direction and step counter of the slow (A) and fast (B) pulse.
struct WorldRunState {
    int octreeNodeNumber = 0;
    int octreeProgressCycle = 0;
    bool pulseUpA = true;
    int pulseCounterA = 0;
    bool pulseUpB = true;
    int pulseCounterB = 0;
};
extern WorldRunState g_worldRunState;

// The names the game's code uses for them.
inline int& g_octreeNodeNumber = g_worldRunState.octreeNodeNumber;
inline int& g_octreeProgressCycle = g_worldRunState.octreeProgressCycle;
inline bool& g_pulseUpA = g_worldRunState.pulseUpA;
inline int& g_pulseCounterA = g_worldRunState.pulseCounterA;
inline bool& g_pulseUpB = g_worldRunState.pulseUpB;
inline int& g_pulseCounterB = g_worldRunState.pulseCounterB;

// Lifetime: for the whole run, constants built during static construction.
// Ellipsoid radii of the bodies (player, chase camera, enemies) and of small-body traces.
extern const Vector3 g_bodyRadius;
extern const Vector3 g_smallBodyRadius;
