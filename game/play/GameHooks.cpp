// The game's receivers of the lower folders' hooks, and their installation.
#include "play/GameHooks.h"

#include "cutscene/CutsceneDirector.h"
#include "effects/EffectsHooks.h"
#include "effects/ParticleSystem.h"
#include "items/PowerupManager.h"
#include "items/WeaponHooks.h"
#include "play/Game.h"
#include "play/GameSounds.h"
#include "play/MoveRules.h"
#include "world/WorldHooks.h"

namespace {

class PickupReceiver : public LevelEntityReceiver {
public:
    void receiveEntities(Entity* entities, int entityCount) override
    {
        g_powerups.itemCount = 0;
        g_powerups.entityCount = entityCount;
        g_powerups.entities = entities;
        g_powerups.buildFromEntities();
        moveRulesNewLevel();
    }
};

class CutsceneReceiver : public LevelEntityReceiver {
public:
    void receiveEntities(Entity* entities, int entityCount) override
    {
        receiveLevelScript(entities, entityCount);
    }
};

class ParticleSystemSink : public ParticleSink {
public:
    void emit(ParticleSystem* particles, float x, float y, float z, int count, int kind,
              bool fromPlayer) override
    {
        if (particles)
            particles->emit(x, y, z, count, kind, fromPlayer);
    }
};

// One of the game object's quip operations.
class GameQuip : public Quip {
public:
    explicit GameQuip(bool (Game::*operation)()) : operation(operation) {}
    bool play() override { return g_game && (g_game->*operation)(); }

private:
    bool (Game::*operation)();
};

PickupReceiver s_pickups;
CutsceneReceiver s_cutscenes;
ParticleSystemSink s_particles;
GameQuip s_painQuip(&Game::playPainQuip);
GameQuip s_killQuip(&Game::playKillQuip);

// Empties `hook` when it holds `ours`.
template <class T, class U>
void removeIfOurs(T*& hook, U* ours)
{
    if (hook == ours)
        hook = nullptr;
}

} // namespace

void installGameHooks(Game* game)
{
    g_worldHooks.pickups = &s_pickups;
    g_worldHooks.cutscenes = &s_cutscenes;
    g_worldHooks.particles = &s_particles;
    g_worldHooks.moveRules = bindMoveRules(game);
    // The weapons' explosion sound and pain quip (the enemies' shots reach
    // the weapons through g_enemyShot), and the kill quip of shots and flames.
    g_weaponHooks.explosion = &g_explosion;
    g_weaponHooks.painQuip = &s_painQuip;
    g_effectsHooks.killQuip = &s_killQuip;
}

void removeGameHooks(Game* game)
{
    // The rules are those of `game` only while no later game has bound them;
    // the other hooks are the same for every game and go with the rules.
    MoveRules* rules = unbindMoveRules(game);
    if (!rules)
        return;
    removeIfOurs(g_worldHooks.moveRules, rules);
    removeIfOurs(g_worldHooks.pickups, &s_pickups);
    removeIfOurs(g_worldHooks.cutscenes, &s_cutscenes);
    removeIfOurs(g_worldHooks.particles, &s_particles);
    removeIfOurs(g_weaponHooks.explosion, &g_explosion);
    removeIfOurs(g_weaponHooks.painQuip, &s_painQuip);
    removeIfOurs(g_effectsHooks.killQuip, &s_killQuip);
}
