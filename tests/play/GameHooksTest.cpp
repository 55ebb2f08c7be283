// The hooks of the lower folders over a game object's life: Game::init
// installs every one before the option menu loads, each reaches the game
// (the level's table the pickups, the quips and the explosion sound the
// game's sounds), and ~Game takes each out again unless a later game has
// installed its own. The world's view test and a test's level-failure
// handler are not the game's and stay as they were.
#include "GameFixture.h"

#include "effects/EffectsHooks.h"
#include "effects/ParticleSystem.h"
#include "items/PowerupManager.h"
#include "items/WeaponHooks.h"
#include "play/GameSounds.h"
#include "world/WorldHooks.h"

namespace {

using GameHooks = GameTest;

// Whether every hook the game installs is set (`set`) or empty (not `set`).
void expectGameHooks(bool set)
{
    EXPECT_EQ(g_worldHooks.pickups != nullptr, set);
    EXPECT_EQ(g_worldHooks.cutscenes != nullptr, set);
    EXPECT_EQ(g_worldHooks.moveRules != nullptr, set);
    EXPECT_EQ(g_worldHooks.particles != nullptr, set);
    EXPECT_EQ(g_weaponHooks.explosion, set ? &g_explosion : nullptr);
    EXPECT_EQ(g_weaponHooks.painQuip != nullptr, set);
    EXPECT_EQ(g_effectsHooks.killQuip != nullptr, set);
}

TEST_F(GameHooks, InitInstallsThemAllAndTheGamesEndTakesThemOut)
{
    expectGameHooks(false);
    LevelFailureHandler* const testHandler = g_worldHooks.levelFailure;
    writeAllSounds();
    writeLevels();
    startGame();
    expectGameHooks(true);
    // The menu's table reached the pickup manager during the start-up's load.
    EXPECT_EQ(g_powerups.entities, game->stage.world.entities);
    EXPECT_EQ(g_powerups.entityCount, game->stage.world.entityCount);
    // The quips play the game's sounds.
    ASSERT_TRUE(g_effectsHooks.killQuip && g_weaponHooks.painQuip);
    EXPECT_TRUE(g_effectsHooks.killQuip->play());
    EXPECT_TRUE(g_weaponHooks.painQuip->play());
    EXPECT_EQ(g_worldHooks.view, nullptr) << "the real frustum";
    EXPECT_EQ(g_worldHooks.levelFailure, testHandler);

    // A second game installs its own; the first one's end leaves them.
    const auto textures = game->stage.world.textureLoader;
    std::unique_ptr<Game> first = std::move(game);
    game = std::make_unique<Game>();
    game->stage.world.textureLoader = textures;
    game->init();
    delete first->particles;
    first.reset();
    expectGameHooks(true);

    delete game->particles;
    game.reset();
    expectGameHooks(false);
    EXPECT_EQ(g_worldHooks.levelFailure, testHandler) << "a test's handler is not the game's";
    game = std::make_unique<Game>(); // for the fixture's end
}

} // namespace
