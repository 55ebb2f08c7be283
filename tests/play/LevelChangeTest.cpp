// The level sequence: the counter's table of level files, AI path files and
// music, the option menu left at the first change, the log of a change, a
// level that does not load, and what a change renews and what it keeps.
#include "GameFixture.h"

#include <filesystem>
#include <set>

#include "effects/ParticleSystem.h"
#include "play/EnemyVoices.h"
#include "play/GameSounds.h"
#include "world/LevelCounter.h"
#include "world/WorldCollision.h"
#include "world/WorldHooks.h"

namespace {

using LevelChange = GameTest;

// The music and ambience calls made since call `from`: "stop song1.wav" and so on.
std::vector<std::string> musicCalls(const platform::SoundRecording& r, size_t from)
{
    // Only these five files count; an operation is kept only when both its name and its file
    // match, and calls and callFiles are read as parallel arrays.
    static const std::set<std::string> music = {
        "sounds/ambient/ambient1.wav", "sounds/ambient/ambient2.wav", "sounds/songs/song1.wav",
        "sounds/songs/Rap.wav", "sounds/misc/portalwarp.wav"};
    std::vector<std::string> out;
    for (size_t i = from; i < r.calls.size(); ++i) {
        const std::string& op = r.calls[i];
        if ((op == "stop" || op == "play loop" || op == "play once") && music.count(r.callFiles[i]))
            out.push_back(op + " " + std::filesystem::path(r.callFiles[i]).filename().string());
    }
    return out;
}

// Remembers whether the option menu was still on when each load began.
class MenuFlagAtLoad : public platform::RecordingProgressBackend {
public:
    // Notes the menu flag at the moment each load opens its progress window, then opens it as
    // usual; the test expects one open for each level change.
    bool open(const char* title) override
    {
        inMenu.push_back(g_settings.inMenu);
        return RecordingProgressBackend::open(title);
    }
    std::vector<bool> inMenu;
};

TEST_F(LevelChange, TheCounterWalksItsTableOfLevelsAiPathsAndMusic)
{
    struct Row {
        const char* level;
        const char* ai;
        std::vector<std::string> music;
    };
    const std::vector<std::string> credits = {"stop portalwarp.wav", "play once Rap.wav"};
    // Rows follow counters 1 to 8; from counter 6 on the table stays at Credits with Level1.ai and
    // replays the credits music.
    const std::vector<Row> rows = {
        {"levels/level1.dvk",
         "levels/Level1.ai",
         {"stop portalwarp.wav", "play loop song1.wav", "play loop ambient1.wav"}},
        {"levels/Credits.dvk", "levels/Level1.ai", credits},
        {"levels/level2.dvk",
         "levels/Level1.ai",
         {"stop song1.wav", "stop ambient1.wav", "play loop ambient2.wav"}},
        {"levels/level3.dvk", "levels/Level2.ai", {"play loop song1.wav"}},
        {"levels/portal.dvk",
         "levels/Level4.ai",
         {"stop ambient2.wav", "stop song1.wav", "play loop portalwarp.wav"}},
        {"levels/Credits.dvk", "levels/Level1.ai", credits},
        {"levels/Credits.dvk", "levels/Level1.ai", credits},
        {"levels/Credits.dvk", "levels/Level1.ai", credits},
    };
    writeAllSounds();
    startGame();
    MenuFlagAtLoad loads;
    for (size_t i = 0; i < rows.size(); ++i) {
        int counter = static_cast<int>(i) + 1;
        // Positions are taken before each change, so only the lines and calls of that change are
        // checked.
        int logFrom = static_cast<int>(logLines().size());
        size_t soundFrom = sound().calls.size();
        game->changeLevel();
        EXPECT_EQ(g_levelCounter, counter);
        EXPECT_GE(logIndex(std::string("Opening ") + rows[i].level, logFrom), 0) << counter;
        EXPECT_GE(logIndex(std::string("ERROR>> AI path file ") + rows[i].ai +
                               " not found: the level has no AI path nodes",
                           logFrom),
                  0)
            << counter;
        EXPECT_EQ(musicCalls(sound(), soundFrom), rows[i].music) << counter;
        EXPECT_FALSE(g_settings.inMenu) << counter;
    }
    // The menu was left before the first change's load.
    ASSERT_EQ(loads.inMenu.size(), rows.size());
    for (bool inMenu : loads.inMenu)
        EXPECT_FALSE(inMenu);
}

TEST_F(LevelChange, OneChangeLogsItsLinesInOrder)
{
    startGame();
    int from = static_cast<int>(logLines().size());
    game->changeLevel();
    // Each index is searched from the same start, so the chain of greater-than checks proves the
    // four lines appear in this order.
    int changing = logIndex("--- CHANGING LEVELS ---", from);
    int opening = logIndex("Opening levels/level1.dvk", from);
    int player = logIndex("PLAYER INIT AT: 100 40 0", from);
    int decals = logIndex("Decals Reset for new level", from);
    EXPECT_GE(changing, 0);
    EXPECT_GT(opening, changing);
    EXPECT_GT(player, opening);
    EXPECT_GT(decals, player);
    EXPECT_EQ(game->player.spawnPosition.x, 100.0f);
}

TEST_F(LevelChange, ALevelThatDoesNotLoadEndsTheGame)
{
    startGame();
    // The changes go to level1, then Credits, then level2; the counter is already 3 when the
    // missing file throws, so it rises before the load.
    std::filesystem::remove("levels/level2.dvk");
    game->changeLevel();
    game->changeLevel();
    EXPECT_THROW(game->changeLevel(), LevelEnded);
    EXPECT_EQ(g_levelCounter, 3);
    EXPECT_TRUE(logHas("ERROR:  >> FILE NOT FOUND levels/level2.dvk"));

    g_worldHooks.levelFailure = nullptr;
    std::filesystem::remove("levels/level3.dvk");
    // With no hook the failure ends the process; EXPECT_EXIT runs it in a child process and
    // matches exit code 1 and the message.
    EXPECT_EXIT(game->changeLevel(), ::testing::ExitedWithCode(1),
                "The Kelvaron: could not load \"levels/level3\\.dvk\" \\(file not found\\)");
}

TEST_F(LevelChange, TheNewLevelsEnemiesGetVoicesAndNothingPointsIntoTheLevelLeft)
{
    writeAllSounds();
    writeLevels(
        {gamefix::enemy(0, 10, 40, 0), gamefix::enemy(3, 20, 40, 0)},
        {gamefix::enemy(2, 10, 40, 0), gamefix::enemy(4, 20, 40, 0), gamefix::enemy(1, 30, 40, 0)});
    startGame();
    // Points into the menu level's enemy array, which the change must not leave reachable.
    g_currentEnemy = &g_enemies[1]; // an enemy move of the menu level
    ASSERT_EQ(game->stage.hud.enemies, g_enemies);
    size_t from = sound().calls.size();
    game->changeLevel();

    EXPECT_EQ(g_currentEnemy, nullptr);
    EXPECT_EQ(game->stage.hud.enemies, g_enemies);
    // The three enemies of level1 get voices, and the menu's enemies were types 0 and 3.
    ASSERT_EQ(g_enemyVoiceCount, 3);
    std::vector<std::string> stopped, made;
    for (size_t i = from; i < sound().calls.size(); ++i) {
        if (sound().calls[i] == "stop")
            stopped.push_back(sound().callFiles[i]);
        if (sound().calls[i] == "createBuffer 3D")
            made.push_back(sound().callFiles[i]);
    }
    // The old voices stop before the change; the new ones load last enemy first.
    EXPECT_EQ(stopped.front(), "sounds/Duvova/DuvovaNormal.wav");
    EXPECT_EQ(stopped[1], "sounds/Boss/Endboss.wav");
    EXPECT_EQ(made, (std::vector<std::string>{"sounds/Rarizor/RarizorNormal.wav",
                                              "sounds/Zozided/ZozidedNormal.wav"}));
    // The replaced voices have let go of their buffers: only the new ones,
    // the explosion and the plain sounds are left.
    int live3D = 0;
    for (const auto& b : device->liveBuffers())
        live3D += b->description.file.find("Normal.wav") != std::string::npos ||
                  b->description.file.find("Endboss") != std::string::npos;
    EXPECT_EQ(live3D, 2);
}

// Difficulty and music levels and the particle system survive the change; first person, fixed
// camera and the change request are cleared; g_world points at the new stage's world.
TEST_F(LevelChange, OptionLevelsParticlesAndSwitchesCarryOverAndTheViewIsTheChaseView)
{
    startGame();
    ParticleSystem* particles = game->particles;
    g_settings.difficultyLevel = 7.5f;
    g_settings.musicLevel = 12.0f;
    g_settings.firstPersonMode = true;
    g_settings.fixedCameraMode = true;
    g_settings.levelChangeRequested = true;
    game->changeLevel();
    EXPECT_EQ(game->particles, particles);
    EXPECT_EQ(g_particles, particles);
    EXPECT_FLOAT_EQ(g_settings.difficultyLevel, 7.5f);
    EXPECT_FLOAT_EQ(g_settings.musicLevel, 12.0f);
    EXPECT_FALSE(g_settings.firstPersonMode);
    EXPECT_FALSE(g_settings.fixedCameraMode);
    EXPECT_FALSE(g_settings.levelChangeRequested);
    EXPECT_EQ(g_world, &game->stage.world);
}

} // namespace
