// The game frame's own rules: the idle quip, the level exit, the boss
// countdown, the listener and the enemy voices, the option triggers, the
// frame's length on the fake clock and the level change after the wait.
#include "GameFixture.h"

#include <algorithm>

#include "audio/SoundSystem.h"
#include "core/Camera.h"
#include "play/EnemyVoices.h"
#include "play/GameFrame.h"
#include "play/GameSounds.h"
#include "world/LevelCounter.h"

namespace {

using Frame = GameTest;

int idleQuipsPlayed(const platform::SoundRecording& r)
{
    int n = 0;
    for (const std::string& f : r.filesOf("play once"))
        n += f.find("/kivoisms/idle/") != std::string::npos;
    return n;
}

TEST_F(Frame, IdleQuipOnThe401stStillFrameExceptAfterThePortalLevel)
{
    struct Case {
        int counter;
        bool quip;
    };
    for (Case c : {Case{0, true}, Case{5, true}, Case{6, false}, Case{8, false}}) {
        TearDown();
        SetUp();
        writeAllSounds();
        startGame();
        // The player falls from the start onto the floor in the first frame
        // (counted as moving in the second); the still frames start after it.
        game->frame();
        game->frame();
        g_levelCounter = c.counter;
        for (int i = 0; i < 400; ++i)
            game->frame();
        EXPECT_EQ(idleQuipsPlayed(sound()), 0) << "counter " << c.counter;
        game->frame();
        EXPECT_EQ(idleQuipsPlayed(sound()), c.quip ? 1 : 0) << "counter " << c.counter;
        // The count starts again after a quip.
        EXPECT_EQ(g_idleFrames, c.quip ? 0 : 401);
    }
}

TEST_F(Frame, MovingLessThanOneUnitAlongEveryAxisCountsAsStandingStill)
{
    startGame();
    game->frame(); // the player lands from its start
    game->frame();
    int before = g_idleFrames;
    game->player.position = game->player.position + Vector3(0.9f, 0.9f, 0.9f);
    game->frame();
    EXPECT_EQ(g_idleFrames, before + 1);
    game->player.position = game->player.position + Vector3(0.0f, 0.0f, 1.0f);
    game->frame();
    EXPECT_EQ(g_idleFrames, 0);
}

TEST_F(Frame, LevelEndIsReachedBelow150UnitsAndNotBeforeALevelHasOne)
{
    writeLevels({gamefix::point("LevelEnd", 1000, 40, 0)});
    writeLevel("levels/level1.dvk", gamefix::level({}));
    startGame();
    struct Case {
        float distance;
        bool exit;
    };
    for (Case c :
         {Case{149.9f, true}, Case{150.0f, false}, Case{0.0f, true}, Case{3000.0f, false}}) {
        g_settings.levelChangeRequested = false;
        game->player.position = Vector3(1000.0f, 40.0f + c.distance, 0.0f);
        game->checkLevelExit();
        EXPECT_EQ(g_settings.levelChangeRequested, c.exit) << c.distance;
    }

    // A fresh world has no level end: the player at its zero point stays.
    TearDown();
    SetUp();
    startGame(); // the menu level has no "LevelEnd"
    game->player.position = Vector3(0.0f, 0.0f, 0.0f);
    game->checkLevelExit();
    EXPECT_FALSE(g_settings.levelChangeRequested);
}

TEST_F(Frame, EachBossKillGetsAFiveSecondCountdownOfItsOwn)
{
    startGame();
    for (int kill = 0; kill < 2; ++kill) {
        int counter = g_levelCounter;
        for (int i = 0; i < 20; ++i)
            game->frame();
        g_settings.bossKilled = true;
        // Frames last 30 ms: the 167th frame after the first that saw the
        // kill is the first more than 5000 ms after it.
        int frames = 0;
        while (g_levelCounter == counter && frames < 400) {
            game->frame();
            ++frames;
        }
        EXPECT_EQ(frames, 168) << "kill " << kill;
        EXPECT_FALSE(g_settings.bossKilled);
    }
}

TEST_F(Frame, VoicesFollowTheirEnemiesExceptOnThePortalLevelAndTheListenerFollowsTheCamera)
{
    writeAllSounds();
    writeLevels({gamefix::enemy(0, 500, 40, 0)});
    startGame();
    for (int counter : {0, 5}) {
        g_levelCounter = counter;
        float before[3] = {0, 0, 0};
        ASSERT_TRUE(g_enemyVoices[0].getPosition(before[0], before[1], before[2]));
        g_enemies[0].position = Vector3(before[0] + 10.0f, 7.0f, -3.0f);
        g_camera.setPosition(1.0f + counter, 2.0f, 3.0f);
        game->frame();
        float after[3] = {0, 0, 0};
        g_enemyVoices[0].getPosition(after[0], after[1], after[2]);
        if (counter == 5) {
            EXPECT_EQ(after[0], before[0]);
        } else {
            EXPECT_EQ(after[0], before[0] + 10.0f);
            EXPECT_EQ(after[1], 7.0f);
        }
        float lx = 0, ly = 0, lz = 0;
        ASSERT_TRUE(g_soundSystem.getListenerPosition(lx, ly, lz));
        EXPECT_EQ(lx, 1.0f + counter);
        EXPECT_EQ(ly, 2.0f);
    }
}

TEST_F(Frame, OptionTriggersChangeTheirLevelInEveryFrameInside)
{
    struct Case {
        std::vector<int> types; // triggers at the player's feet
        int frames;
        bool cutScene;
        float difficulty, gore, music, sfx;
    };
    for (const Case& c :
         {Case{{10}, 17, false, 9.5f, 1, 1, 1}, Case{{10}, 18, false, 10, 1, 1, 1},
          Case{{10}, 30, false, 10, 1, 1, 1}, Case{{9}, 3, false, 0, 1, 1, 1},
          Case{{12, 11}, 1, false, 1, 1, 1, 1}, Case{{13}, 100, false, 1, 1, 11, 1},
          Case{{14, 16, 15}, 10, false, 1, 1, 0, 1}, Case{{11, 7}, 4, true, 1, 3, 1, 1}}) {
        TearDown();
        SetUp();
        std::vector<levelfile::Entity> options;
        for (int t : c.types)
            options.push_back(gamefix::menuOption(t, 0, 0, 0));
        writeLevels(options);
        startGame();
        g_settings.cutSceneRunning = c.cutScene;
        game->player.position = Vector3(0.0f, 0.0f, 10.0f);
        int idleBefore = g_idleFrames;
        for (int i = 0; i < c.frames; ++i)
            game->frame();
        EXPECT_FLOAT_EQ(g_settings.difficultyLevel, c.difficulty)
            << c.types[0] << " x " << c.frames;
        EXPECT_FLOAT_EQ(g_settings.goreLevel, c.gore) << c.types[0];
        EXPECT_NEAR(g_settings.musicLevel, c.music, 1e-4) << c.types[0];
        EXPECT_NEAR(g_settings.sfxLevel, c.sfx, 1e-4) << c.types[0];
        EXPECT_EQ(g_idleFrames, idleBefore + c.frames);
    }
}

TEST_F(Frame, OptionsOutsideTheirRadiusDoNothing)
{
    writeLevels({gamefix::menuOption(10, 0, 0, 0)});
    startGame();
    game->player.position = Vector3(0.0f, 0.0f, 40.0f); // the radius itself
    game->frame();
    EXPECT_FLOAT_EQ(g_settings.difficultyLevel, 1.0f);
}

// Records the tick at which a level load opens its progress window.
class TickAtLoad : public platform::RecordingProgressBackend {
public:
    bool open(const char* title) override
    {
        ticks.push_back(platform::tickMs());
        return RecordingProgressBackend::open(title);
    }
    std::vector<uint64_t> ticks;
};

TEST_F(Frame, AFrameLastsThirtyMsAndARequestedChangeComesAfterTheWait)
{
    startGame();
    TickAtLoad loads;
    for (int i = 0; i < 3; ++i) {
        uint64_t start = platform::tickMs();
        game->frame();
        EXPECT_EQ(platform::tickMs() - start, 30u);
    }
    g_settings.levelChangeRequested = true;
    uint64_t start = platform::tickMs();
    game->frame();
    ASSERT_EQ(loads.ticks.size(), 1u);
    EXPECT_EQ(loads.ticks[0], start + 30);
    EXPECT_EQ(g_levelCounter, 1);
    EXPECT_FALSE(g_settings.levelChangeRequested);
}

} // namespace
