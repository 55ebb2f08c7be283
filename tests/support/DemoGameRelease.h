// Ends a test's game object on the demo content: the game keeps its enemy
// voices, particle system and stage models for the whole run, so a test
// that makes one releases them itself (meshes and skin textures, while the
// window's context is still current) before the game goes.
#pragma once

#include <memory>

#include "effects/ParticleSystem.h"
#include "models/Model.h"
#include "play/EnemyVoices.h"
#include "play/GameSounds.h"
#include "play/Game.h"

namespace testsupport {

inline void releaseDemoGame(std::unique_ptr<Game>& game)
{
    delete[] g_enemyVoices;
    g_enemyVoices = nullptr;
    g_enemyVoiceCount = 0;
    if (game) {
        delete game->particles;
        game->particles = nullptr;
        Stage& st = game->stage;
        for (Model* m : {&st.duvovaModel, &st.playerModel, &st.rarizorModel, &st.zozidedModel,
                         &st.gunSetModel, &st.vozezeModel, &st.bossModel, &st.corpseModel})
            m->release();
        for (Model& m : st.gemModels)
            m.release();
    }
    game.reset();
}

} // namespace testsupport
