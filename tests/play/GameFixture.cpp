// The game-object tests' fixture.
#include "GameFixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "WavWriter.h"
#include "audio/SoundSystem.h"
#include "core/Camera.h"
#include "core/DebugLog.h"
#include "effects/ParticleSystem.h"
#include "play/EnemyVoices.h"
#include "play/GameFrame.h"
#include "play/GameSounds.h"
#include "support/ThrowOnLevelFailure.h"
#include "world/LevelCounter.h"
#include "world/WorldHooks.h"

namespace {

// Installed as the world's texture loader in SetUp; it accepts every texture name and size and
// reads nothing, so a level loads with only its level file written.
bool texturesFromMemory(const char*, int, int)
{
    return true;
}

// Every global sound empty again, as at the program's start.
void emptyGlobalSounds()
{
    // Empties the buffer handle of each global sound. It runs in SetUp, after the old sound system
    // is released and before the new device is attached, and again in TearDown, so no sound loaded
    // in one test is still loaded when the next starts.
    for (Sound* s : {&g_ambient1,
                     &g_ambient2,
                     &g_song1,
                     &g_handgunFire,
                     &g_machineGunFire,
                     &g_antiMatterLauncherFire,
                     &g_dartgunFire,
                     &g_outOfAmmo,
                     &g_handgunReload,
                     &g_machinegunReload,
                     &g_asrReload,
                     &g_antiMatterLauncherReload,
                     &g_flamesleeveReload,
                     &g_handgunEmpty,
                     &g_machinegunEmpty,
                     &g_asrEmpty,
                     &g_antiMatterLauncherEmpty,
                     &g_flamesleeveEmpty,
                     &g_flamesleeveFire,
                     &g_portalWarp,
                     &g_songRap,
                     &g_puzzleSolve})
        s->buffer.reset();
    // The explosion holds two buffers, a plain one and a 3D one, and both are emptied.
    g_explosion.buffer.reset();
    g_explosion.buffer3D.reset();
    // The tone and quip arrays are walked in full, so every element is emptied whether or not the
    // game loaded it.
    for (Sound& s : g_puzzleTones)
        s.buffer.reset();
    for (Sound& s : g_quipsHealth)
        s.buffer.reset();
    for (Sound& s : g_quipsIdle)
        s.buffer.reset();
    for (Sound& s : g_quipsKilling)
        s.buffer.reset();
    for (Sound& s : g_quipsPain)
        s.buffer.reset();
    for (Sound& s : g_quipsWeapon)
        s.buffer.reset();
}
// Lives for the whole program so that the pointer SetUp stores in g_worldHooks stays valid in
// every test; a failed level load then throws LevelEnded, which EXPECT_THROW can catch.
testsupport::ThrowOnLevelFailure<LevelEnded> s_throwLevelEnded;

} // namespace

void GameTest::SetUp()
{
    // Each test gets a folder of its own; `folder` keeps its path as a string for the joins below.
    ownFolder = std::make_unique<testsupport::OwnTestFolder>();
    folder = ownFolder->path().string();
    // The log is opened by a relative name, while logLines reads `folder` + "/log.txt", so the two
    // agree only while the working directory is the test folder; the level tests also remove level
    // files by relative path.
    g_debugLog.open("log.txt");

    // The guard is emplaced before any global is changed below, and it is reset in TearDown only
    // after the game is gone.
    globals.emplace();
    // Every test starts from the same screen size, with all flags off and all four levels at 1.0;
    // a test changes them after SetUp.
    g_settings.screenWidth = 800;
    g_settings.screenHeight = 600;
    g_settings.inMenu = false;
    g_settings.levelChangeRequested = false;
    g_settings.bossKilled = false;
    g_settings.firstPersonMode = false;
    g_settings.cutSceneRunning = false;
    g_settings.crystalPuzzleSolved = false;
    g_settings.difficultyLevel = 1.0f;
    g_settings.goreLevel = 1.0f;
    g_settings.musicLevel = 1.0f;
    g_settings.sfxLevel = 1.0f;

    platform::setClockSource(&clock);
    device = std::make_shared<platform::SoundRecordingDevice>();
    // Releasing first and attaching the new device last means every sound loaded during the test
    // is created on, and recorded by, this test's device.
    g_soundSystem.release();
    emptyGlobalSounds();
    g_soundSystem.device = device;
    // LevelChangeTest clears this hook to see the exit with code 1 that happens without it.
    g_worldHooks.levelFailure = &s_throwLevelEnded;

    // The first changeLevel raises the counter to 1, which is level1.dvk in the counter's table.
    g_levelCounter = 0;
    g_frameState = GameFrameState{};
    g_idleFrames = 0;
    // A fixed seed, so any behaviour driven by rand repeats from run to run.
    std::srand(1);

    game = std::make_unique<Game>();
    // Set before startGame, because init loads the option menu and needs the loader during that
    // load.
    game->stage.world.textureLoader = texturesFromMemory;
}

void GameTest::TearDown()
{
    // Enemy voices are an array allocated with new[]; the count is zeroed together with the
    // pointer so that nothing walks the freed array.
    delete[] g_enemyVoices;
    g_enemyVoices = nullptr;
    g_enemyVoiceCount = 0;
    delete game->particles; // the game never frees it
    // The game goes before the sounds are emptied and the globals restored, and the folder is
    // removed last, after the log that lives in it is closed.
    game.reset();
    emptyGlobalSounds();
    globals.reset();
    g_debugLog.close();
    ownFolder.reset();
}

std::vector<std::string> GameTest::logLines() const
{
    // The file is reopened on every call and read whole; when it is missing the result is empty.
    std::ifstream in(folder + "/log.txt");
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

int GameTest::logCount(const std::string& wanted) const
{
    int n = 0;
    for (const std::string& line : logLines())
        n += line == wanted;
    return n;
}

// For lines {"a", "b", "a"}, logIndex("a", 1) returns 2, and any `from` at or past the end returns
// -1.
int GameTest::logIndex(const std::string& wanted, int from) const
{
    std::vector<std::string> lines = logLines();
    for (int i = from; i < static_cast<int>(lines.size()); ++i) {
        if (lines[i] == wanted)
            return i;
    }
    return -1;
}

void GameTest::writeFile(const std::string& path, const std::string& text) const
{
    // The path is relative to the test folder, and any missing directories are created first.
    std::filesystem::path p = std::filesystem::path(folder) / path;
    if (p.has_parent_path())
        std::filesystem::create_directories(p.parent_path());
    // Binary mode and trunc replace an existing file byte for byte, with no newline translation.
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << text;
}

void GameTest::writeLevel(const std::string& path, const levelfile::Level& level) const
{
    writeFile(path, levelfile::LevelFileWriter().text(level));
}

void GameTest::writeSound(const std::string& path) const
{
    std::filesystem::path p = std::filesystem::path(folder) / path;
    std::filesystem::create_directories(p.parent_path());
    // Each file holds 64 zero-valued 16-bit samples: it loads as a real WAV and plays silence.
    content::writeWav16(p.string(), 1, 22050, std::vector<int16_t>(64, 0));
}

// The global lists, the four enemy voice files and every tone and quip table are written here;
// each call writes a separate file, so the order does not matter.
void GameTest::writeAllSounds() const
{
    for (const char* path : gamefix::kSoundsBeforeQuips)
        writeSound(path);
    for (const char* path : gamefix::kSoundsAfterQuips)
        writeSound(path);
    for (const char* path : {"sounds/Duvova/DuvovaNormal.wav", "sounds/Rarizor/RarizorNormal.wav",
                             "sounds/Zozided/ZozidedNormal.wav", "sounds/Boss/Endboss.wav"})
        writeSound(path);
    for (const char* path : kPuzzleToneFiles)
        writeSound(path);
    for (const char* path : kHealthQuipFiles)
        writeSound(path);
    for (const char* path : kIdleQuipFiles)
        writeSound(path);
    for (const char* path : kKillingQuipFiles)
        writeSound(path);
    for (const char* path : kPainQuipFiles)
        writeSound(path);
    for (const char* path : kWeaponQuipFiles)
        writeSound(path);
}

void GameTest::writeLevels(std::vector<levelfile::Entity> menuExtras,
                           std::vector<levelfile::Entity> levelExtras) const
{
    writeLevel("levels/optionmenu.dvk", gamefix::level(std::move(menuExtras)));
    // Each level after the menu puts its start at its own x (100, 200, 300, 400 and 500), so a
    // test can tell from the spawn which file loaded; the menu keeps the default start (0, 40, 0).
    writeLevel("levels/level1.dvk", gamefix::level(std::move(levelExtras), true, 100, 40, 0));
    writeLevel("levels/Credits.dvk", gamefix::level({}, true, 200, 40, 0));
    writeLevel("levels/level2.dvk", gamefix::level({}, true, 300, 40, 0));
    writeLevel("levels/level3.dvk", gamefix::level({}, true, 400, 40, 0));
    writeLevel("levels/portal.dvk", gamefix::level({}, true, 500, 40, 0));
}

void GameTest::startGame()
{
    // Levels are written only when the option menu file is missing, so a test that wrote its own
    // levels beforehand keeps them.
    if (!std::filesystem::exists(std::filesystem::path(folder) / "levels/optionmenu.dvk"))
        writeLevels();
    game->init();
}

namespace gamefix {

levelfile::Entity point(const std::string& className, double x, double y, double z)
{
    levelfile::Entity e;
    e.className = className;
    e.origin(x, y, z);
    return e;
}

levelfile::Entity enemy(int type, double x, double y, double z)
{
    levelfile::Entity e = point("Enemy", x, y, z);
    // The type is stored as a decimal string: enemy(3, 20, 40, 0) has "Type" "3".
    e.property("Type", std::to_string(type));
    return e;
}

levelfile::Entity menuOption(int type, double x, double y, double z)
{
    levelfile::Entity e = point("MenuOptions", x, y, z);
    e.property("Type", std::to_string(type));
    return e;
}

levelfile::Level level(std::vector<levelfile::Entity> extras, bool withStart, double x, double y,
                       double z)
{
    levelfile::Level l;
    // Texture index 0 names "floor", and the worldspawn polygon below uses that index.
    l.textures = {"floor"};
    levelfile::Entity world;
    world.className = "worldspawn";
    // A 1000 by 1000 square at y = 0 from -500 to 500 on x and z; after x, y and z, each vertex
    // carries two values that run from 0 to 1 across the square.
    world.polygons.push_back(levelfile::polygonWithPlane(
        0,
        {{-500, 0, -500, 0, 0}, {-500, 0, 500, 0, 1}, {500, 0, 500, 1, 1}, {500, 0, -500, 1, 0}}));
    // The worldspawn stays entities[0], and HeldFire adds its wall to that entity.
    l.entities.push_back(world);
    if (withStart)
        l.entities.push_back(point("PlayerStart", x, y, z));
    for (levelfile::Entity& e : extras)
        l.entities.push_back(std::move(e));
    return l;
}

} // namespace gamefix
