// Lifetime: set by Stage::loadAssets and Game::init; the move rules cleared by ~Game.
// The hooks through which the world reaches the game above it without
// including it: the receivers of a loaded level's entity table, the game's
// rules of a move through the world, and the sink of the fountains' particle
// bursts. The game installs them in g_worldHooks; a hook left empty does
// nothing.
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

struct WorldHooks {
    // The level hand-over, in this order: the pickup manager (item count 0,
    // the table, then PowerupManager::buildFromEntities), then the cut-scene
    // director (CutsceneDirector::reset with the table and g_soundSystem,
    // then CutsceneDirector::loadScript).
    LevelEntityReceiver* pickups = nullptr;
    LevelEntityReceiver* cutscenes = nullptr;
    MoveRules* moveRules = nullptr;
    ParticleSink* particles = nullptr;
};

extern WorldHooks g_worldHooks;

// The rules of a move, in moveBody's order; true when they refuse it (the
// body then stays where it is). Without rules installed nothing is refused.
bool moveRulesRefuse(World& world, const Vector3& position, const Vector3& velocity, int mode);
