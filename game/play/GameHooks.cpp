// The game's receivers of the world's hooks.
#include "play/GameHooks.h"

#include "cutscene/CutsceneDirector.h"
#include "effects/EffectsHooks.h"
#include "effects/ParticleSystem.h"
#include "items/PowerupManager.h"
#include "items/ShotEffects.h"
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

PickupReceiver s_pickups;
CutsceneReceiver s_cutscenes;
ParticleSystemSink s_particles;

} // namespace

void installWorldHooks()
{
    g_worldHooks.pickups = &s_pickups;
    g_worldHooks.cutscenes = &s_cutscenes;
    g_worldHooks.particles = &s_particles;
    // The weapons' explosion sound and pain quip (the enemies' shots reach
    // the weapons through g_enemyShot), and the kill quip of shots and flames.
    g_weaponHooks.explosion = &g_explosion;
    g_weaponHooks.playPainQuip = [] { return g_game && g_game->playPainQuip(); };
    g_effectsHooks.playKillQuip = [] { return g_game && g_game->playKillQuip(); };
}

void installMoveRules(Game* game)
{
    g_worldHooks.moveRules = bindMoveRules(game);
}

void uninstallMoveRules(Game* game)
{
    MoveRules* rules = unbindMoveRules(game);
    if (rules && g_worldHooks.moveRules == rules)
        g_worldHooks.moveRules = nullptr;
}

void emitParticles(ParticleSystem* particles, float x, float y, float z, int count, int kind,
                   bool fromPlayer)
{
    if (g_worldHooks.particles)
        g_worldHooks.particles->emit(particles, x, y, z, count, kind, fromPlayer);
}
