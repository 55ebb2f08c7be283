// The game's start-up: the order in which the global sounds load, the enemy
// voices by type, the player placed at the level's start, the models' log
// lines, the option-menu level that must load, a missing quip file and the
// sounds released before the sound device at exit.
#include "GameFixture.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>

#include "audio/SoundSystem.h"
#include "core/Camera.h"
#include "images/LevelTexture.h"
#include "platform/Window.h"
#include "platform/doubles/HeadlessWindowBackend.h"
#include "play/EnemyVoices.h"
#include "play/GameSounds.h"
#include "support/NotAFile.h"
#include "world/World.h"
#include "world/WorldHooks.h"

namespace {

using StartUp = GameTest;

// The files of the buffers made, plain and 3D together, in order.
std::vector<std::string> buffersMade(const platform::SoundRecording& r)
{
    std::vector<std::string> files;
    for (size_t i = 0; i < r.calls.size(); ++i) {
        if (r.calls[i] == "createBuffer" || r.calls[i] == "createBuffer 3D")
            files.push_back(r.callFiles[i]);
    }
    return files;
}

TEST_F(StartUp, GlobalSoundsLoadInTheirOrderByFile)
{
    writeAllSounds();
    startGame();

    std::vector<std::string> expected(std::begin(gamefix::kSoundsBeforeQuips),
                                      std::end(gamefix::kSoundsBeforeQuips));
    expected.insert(expected.end(), {"sounds/puzzle/crystal6.wav", "sounds/puzzle/crystal3.wav",
                                     "sounds/puzzle/crystal2.wav", "sounds/puzzle/crystal5.wav",
                                     "sounds/puzzle/crystal4.wav", "sounds/puzzle/crystal1.wav",
                                     "sounds/puzzle/chord.wav"});
    for (const char* f : {"ah", "drkivo", "feelallwarm", "sigh", "squareboxes", "thatsbetter"})
        expected.push_back(std::string("sounds/kivoisms/health/") + f + ".wav");
    for (const char* f : {"arewewaiting", "dumdeedum", "lakerssuck", "natureschild",
                          "professionalbowling", "whyamistandinghere", "maimingaliens"})
        expected.push_back(std::string("sounds/kivoisms/idle/") + f + ".wav");
    for (const char* f : {"couldntfeltgood", "ewww", "feelallwarm", "greetingsfromearth",
                          "guywithgun", "lovetowork", "neverhadsomuchfun", "pansy", "scumball",
                          "sofulloflead", "somethingyoudontsee", "ugly"})
        expected.push_back(std::string("sounds/kivoisms/killing/") + f + ".wav");
    for (const char* f : {"bullseyeonme", "milkcowtuesday", "nowimangry", "ouchie", "punchingbag",
                          "reallyhatethat", "uh"})
        expected.push_back(std::string("sounds/kivoisms/pain/") + f + ".wav");
    for (const char* f :
         {"alwayswantedoneofthese", "bighastriggercool", "idontknowwhatitisbutilikeit"})
        expected.push_back(std::string("sounds/kivoisms/weapon/") + f + ".wav");
    expected.insert(expected.end(), std::begin(gamefix::kSoundsAfterQuips),
                    std::end(gamefix::kSoundsAfterQuips));

    EXPECT_EQ(buffersMade(sound()), expected);
    // Only the explosion is a 3D sound, and it carries its distances.
    EXPECT_EQ(sound().filesOf("createBuffer 3D"), std::vector<std::string>{"sounds/explosion.wav"});
    float minimum = 0, maximum = 0;
    ASSERT_TRUE(g_explosion.getMinDistance(minimum));
    ASSERT_TRUE(g_explosion.getMaxDistance(maximum));
    EXPECT_EQ(minimum, 1000.0f);
    EXPECT_EQ(maximum, 2000.0f);
    // Nothing but the level's nodes and voices is started at start-up.
    EXPECT_TRUE(sound().filesOf("play loop").empty());
    EXPECT_TRUE(sound().filesOf("play once").empty());
}

TEST_F(StartUp, EachEnemyGetsTheVoiceOfItsTypeFromTheLastDown)
{
    struct Case {
        std::vector<int> types;
        std::vector<std::string> voices; // in load order
    };
    const std::string duvova = "sounds/Duvova/DuvovaNormal.wav",
                      rarizor = "sounds/Rarizor/RarizorNormal.wav",
                      zozided = "sounds/Zozided/ZozidedNormal.wav",
                      boss = "sounds/Boss/Endboss.wav";
    for (const Case& c : {Case{{0, 1, 2, 3, 4}, {boss, zozided, rarizor, duvova}}, Case{{}, {}},
                          Case{{4, 4}, {}}, Case{{2, 7, 1}, {rarizor, zozided}}}) {
        TearDown();
        SetUp();
        writeAllSounds();
        std::vector<levelfile::Entity> enemies;
        for (size_t i = 0; i < c.types.size(); ++i)
            enemies.push_back(gamefix::enemy(c.types[i], 100.0 * i, 40, 0));
        writeLevels(enemies);
        startGame();

        std::vector<std::string> made = sound().filesOf("createBuffer 3D");
        made.erase(made.begin()); // the explosion
        EXPECT_EQ(made, c.voices) << c.types.size() << " enemies";
        EXPECT_EQ(sound().filesOf("play loop"), c.voices);
        ASSERT_EQ(g_enemyVoiceCount, static_cast<int>(c.types.size()));
        for (int i = 0; i < g_enemyVoiceCount; ++i) {
            float minimum = 0;
            bool voiced = g_enemyVoices[i].getMinDistance(minimum);
            EXPECT_EQ(voiced, voiceFileForType(c.types[i]) != nullptr);
            if (voiced) {
                EXPECT_EQ(minimum, 50.0f);
            }
        }
    }
}

TEST_F(StartUp, PlayerStandsWhereTheLevelPutTheCamera)
{
    struct Case {
        bool withStart;
        std::string line;
        Vector3 at;
    };
    for (const Case& c : {Case{false, "PLAYER INIT AT: 0 0.5 -50", Vector3(0, 0.5f, -50)},
                          Case{true, "PLAYER INIT AT: 10 40.5 -20", Vector3(10, 40.5f, -20)}}) {
        TearDown();
        SetUp();
        g_camera.setPosition(0.0f, 0.5f, -50.0f); // where the window's creation puts it
        writeLevel("levels/optionmenu.dvk", gamefix::level({}, c.withStart, 10, 40.5, -20));
        startGame();
        EXPECT_TRUE(logHas(c.line)) << c.line;
        EXPECT_EQ(game->player.spawnPosition.x, c.at.x);
        EXPECT_EQ(game->player.spawnPosition.y, c.at.y);
        EXPECT_EQ(game->player.spawnPosition.z, c.at.z);
        EXPECT_EQ(g_player, &game->player);
        EXPECT_EQ(g_cameraTarget, &game->player);
        EXPECT_EQ(g_world, &game->stage.world);
        EXPECT_TRUE(g_settings.inMenu);
    }
}

TEST_F(StartUp, EveryModelSlotButTheCorpseIsPreparedAndAMissingMeshOnlyLosesItsSlot)
{
    // No model files at all: each slot logs its missing mesh and the next
    // slot still loads.
    startGame();
    // The stage's fourteen prepared slots and the eight pickup models.
    EXPECT_EQ(logCount("Model Initialized"), 14 + 8);
    int duvova =
        logIndex("-- models/duvova/duvova.md2 Model file not found. Model is not loaded --");
    ASSERT_GE(duvova, 0);
    int next = logIndex("Model Initialized", duvova);
    int zozided = logIndex(
        "-- models/zozided/zozided.md2 Model file not found. Model is not loaded --", duvova);
    EXPECT_GT(next, duvova);
    EXPECT_GT(zozided, next);
    // The corpse loads last, without being prepared.
    int corpse = logIndex(
        "-- models/marine/tris.md2 Model file not found. Model is not loaded --",
        logIndex("-- models/gems/yellowgem.md2 Model file not found. Model is not loaded --"));
    EXPECT_GT(corpse, 0);
    EXPECT_EQ(logIndex("Model Initialized", corpse), -1);
    EXPECT_EQ(game->stage.duvovaModel.body, nullptr);
}

TEST_F(StartUp, WithoutTheMenuLevelTheModelsAreLoggedAndTheGameEndsInTheDesktopMode)
{
    // The game runs full screen on a headless display.
    platform::HeadlessWindowBackend backend;
    platform::setWindowBackend(&backend);
    ASSERT_TRUE(platform::startWindowing());
    ASSERT_TRUE(platform::changeDisplayMode(800, 600, 32));
    platform::WindowSpec spec;
    spec.clientWidth = 800;
    spec.clientHeight = 600;
    spec.fullscreen = true;
    platform::Window* window = platform::createWindow(
        spec, [](platform::Window*, const platform::Message&) -> long { return 0; });
    ASSERT_NE(window, nullptr);
    platform::showWindow(window);
    ASSERT_TRUE(platform::isFullscreen(window));
    writeLevel("levels/level1.dvk", gamefix::level({}));

    EXPECT_THROW(game->init(), LevelEnded);
    EXPECT_FALSE(platform::isFullscreen(window));
    platform::destroyWindow(window);
    platform::setWindowBackend(nullptr);

    EXPECT_TRUE(logHas("ERROR:  >> FILE NOT FOUND levels/optionmenu.dvk"));
    EXPECT_EQ(logCount("Model Initialized"), 14 + 8); // the stage's and the pickups'
    EXPECT_GE(backend.desktopRestores, 1);
}

TEST_F(StartUp, WithoutTheMenuLevelTheProgramEndsWithCodeOne)
{
    g_worldHooks.levelFailure = nullptr;
    // One line on the error output names the level, the reason and the log.
    EXPECT_EXIT(game->init(), ::testing::ExitedWithCode(1),
                "The Kelvaron: could not load \"levels/optionmenu\\.dvk\" \\(file not found\\); "
                "see kry_debug\\.txt\n");
}

// A menu level path that is there but is not a regular file (a folder, a
// FIFO, a link to a device or to itself) is said to be what it is.
TEST_F(StartUp, AMenuLevelThatIsNotARegularFileIsSaidWhatItIsOnTheErrorOutput)
{
    g_worldHooks.levelFailure = nullptr;
    for (const testsupport::NotAFile& c : testsupport::kNotAFiles) {
        SCOPED_TRACE(c.kind);
        std::filesystem::create_directories("levels");
        testsupport::makeNotAFile("levels/optionmenu.dvk", c.kind);
        EXPECT_EXIT(game->init(), ::testing::ExitedWithCode(1),
                    "The Kelvaron: could not load \"levels/optionmenu\\.dvk\" \\(" + c.why +
                        "\\); see kry_debug\\.txt\n");
    }
}

// A menu level whose texture bitmap is missing, or there but refused, is
// ended with the texture named on the error output.
TEST_F(StartUp, AMenuLevelTextureThatCannotBeReadIsNamedOnTheErrorOutput)
{
    g_worldHooks.levelFailure = nullptr;
    game->stage.world.textureLoader = loadTextureBmp;
    writeLevels();
    EXPECT_EXIT(game->init(), ::testing::ExitedWithCode(1),
                "The Kelvaron: could not load \"levels/optionmenu\\.dvk\" \\(texture "
                "gfx/floor\\.bmp is missing\\); see kry_debug\\.txt\n");
    // A file header whose pixel offset is 0.
    writeFile("gfx/floor.bmp", "BM" + std::string(12, '\0'));
    EXPECT_EXIT(game->init(), ::testing::ExitedWithCode(1),
                "The Kelvaron: could not load \"levels/optionmenu\\.dvk\" \\(texture "
                "gfx/floor\\.bmp is refused: pixel offset 0 inside the headers\\); see "
                "kry_debug\\.txt\n");
}

TEST_F(StartUp, AMissingQuipFileSilencesOnlyThatQuip)
{
    writeAllSounds();
    std::filesystem::remove("sounds/kivoisms/idle/natureschild.wav"); // entry 3
    startGame();

    // The picks of the same generator, made here first.
    std::srand(5);
    std::vector<int> picks;
    for (int i = 0; i < 200; ++i)
        picks.push_back(std::rand() % kIdleQuips);
    std::srand(5);
    int silent = 0, expectedSilent = 0;
    for (int i = 0; i < 200; ++i) {
        bool played = game->playIdleQuip();
        EXPECT_EQ(played, picks[i] != 3) << "pick " << i;
        silent += !played;
        expectedSilent += picks[i] == 3;
        device->advanceAll(1 << 20); // every quip has ended before the next
    }
    EXPECT_EQ(silent, expectedSilent);
    EXPECT_GT(silent, 10);
    std::vector<std::string> played = sound().filesOf("play once");
    for (int k = 0; k < kIdleQuips; ++k) {
        long n = std::count(played.begin(), played.end(), kIdleQuipFiles[k]);
        if (k == 3) {
            EXPECT_EQ(n, 0);
        } else {
            EXPECT_GT(n, 10) << kIdleQuipFiles[k];
        }
    }
}

// A device that, when the sound system lets it go, says how many of its
// buffers still live.
class DeviceTellingItsBuffers : public platform::SoundRecordingDevice {
public:
    ~DeviceTellingItsBuffers() override
    {
        std::fprintf(stderr, "buffers alive when the device closes: %zu\n", liveBuffers().size());
    }
};

TEST_F(StartUp, AtExitEverySoundLetsGoOfItsBufferBeforeTheDeviceCloses)
{
    auto telling = std::make_shared<DeviceTellingItsBuffers>();
    device = telling;
    g_soundSystem.device = telling;
    writeAllSounds();
    EXPECT_EXIT(
        {
            startGame();
            if (g_explosion.buffer == nullptr || g_quipsWeapon[2].buffer == nullptr)
                std::_Exit(3);
            device.reset();
            telling.reset();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "buffers alive when the device closes: 0\n");
}

} // namespace
