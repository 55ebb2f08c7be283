// Lifetime: set by Game::init, cleared by ~Game; view and levelFailure: none in the game (tests').
// The hooks through which the world reaches what lives outside it without
// including it: the receivers of a loaded level's entity table, the game's
// rules of a move through the world, the sink of the fountains' particle
// bursts, the view test of the octree culling and what the end on a broken
// or failed level calls before the exit. They live in g_worldHooks; each
// member says what an empty hook does.
#pragma once

class ParticleSystem;
class Vector3;
class World;
struct Entity;

// Receives the entity table of each level load (stage 6, after the AI path
// file). The table stays valid until the next load.
class LevelEntityReceiver {
public:
    virtual ~LevelEntityReceiver() = default;
    virtual void receiveEntities(Entity* entities, int entityCount) = 0;
};

// The rules that World::moveBody runs before it moves a body: mode 0 (the
// player's body or the chase camera) runs enemy contact, then the pickups,
// then the crystal puzzle; any other mode (an enemy, g_currentEnemy) runs the
// enemies' distance rule. `position` is the body's start and `velocity` its
// motion this move.
class MoveRules {
public:
    virtual ~MoveRules() = default;
    // Contact damage from an enemy within reach of the player's position
    // plus the motion; true refuses the move.
    virtual bool enemyContact(const Vector3& position, const Vector3& velocity) = 0;
    // Takes at most one pickup within reach of the player's position plus the motion.
    virtual void pickups(const Vector3& position, const Vector3& velocity) = 0;
    // The gem touches and the puzzle check on the world's gems and chord.
    virtual void crystalPuzzle(World& world, const Vector3& position, const Vector3& velocity) = 0;
    // An enemy too near the player, or stepping into another enemy; true
    // refuses the move.
    virtual bool enemyDistance(const Vector3& position, const Vector3& velocity) = 0;
};

// Where the fountains' bursts go: ParticleSystem::emit(x, y, z, count, kind,
// fromPlayer) on the particle system World::render was given.
class ParticleSink {
public:
    virtual ~ParticleSink() = default;
    virtual void emit(ParticleSystem* particles, float x, float y, float z, int count, int kind,
                      bool fromPlayer) = 0;
};

// The octree culling's test of a sphere against the view.
class ViewCulling {
public:
    virtual ~ViewCulling() = default;
    virtual bool sphereInView(float x, float y, float z, float radius) = 0;
};

// Called by the end on a level the program cannot go on with
// (world/LevelFailure.h) after its line is written, just before the exit: a
// handler that does not return (a test's or the fuzz target's throws) keeps
// the process alive.
class LevelFailureHandler {
public:
    virtual ~LevelFailureHandler() = default;
    virtual void levelFailed() = 0;
};

struct WorldHooks {
    // The level hand-over, in this order: the pickup manager (item count 0,
    // the table, then PowerupManager::buildFromEntities), then the cut-scene
    // director (CutsceneDirector::reset with the table and g_soundSystem,
    // then CutsceneDirector::loadScript). Empty: nobody receives the table.
    LevelEntityReceiver* pickups = nullptr;
    LevelEntityReceiver* cutscenes = nullptr;
    // Empty: no move is refused.
    MoveRules* moveRules = nullptr;
    // Empty: the fountains emit nothing (and draw no random numbers).
    ParticleSink* particles = nullptr;
    // Empty: Frustum::containsSphere on g_frustum.
    ViewCulling* view = nullptr;
    // Empty: the program ends at once.
    LevelFailureHandler* levelFailure = nullptr;
};

extern WorldHooks g_worldHooks;

// The rules of a move, in moveBody's order; true when they refuse it (the
// body then stays where it is). Without rules installed nothing is refused.
bool moveRulesRefuse(World& world, const Vector3& position, const Vector3& velocity, int mode);
