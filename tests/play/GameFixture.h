// Fixture for the game-object tests: each test runs in a folder of its own
// under the build folder (removed after a passing test)
// with small level files and sound files written there, a game object of its
// own, the recording sound device, scripted input, a fake clock, a recording
// progress window, level textures answered from memory and a failed level
// load that throws instead of ending the test program.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "LevelFileWriter.h"
#include "core/Settings.h"
#include "platform/Clock.h"
#include "platform/doubles/InputScripted.h"
#include "platform/doubles/ProgressRecording.h"
#include "platform/doubles/SoundRecordingDevice.h"
#include "play/Game.h"
#include "support/GlobalsGuard.h"
#include "support/OwnTestFolder.h"

// What the failed-level handler throws.
struct LevelEnded {};

class GameTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The debug log so far, as lines.
    std::vector<std::string> logLines() const;
    int logCount(const std::string& line) const;
    bool logHas(const std::string& line) const { return logCount(line) > 0; }
    // Index of the first line equal to `line` at or after `from`; -1 when none.
    int logIndex(const std::string& line, int from = 0) const;

    void writeFile(const std::string& path, const std::string& text) const;
    void writeLevel(const std::string& path, const levelfile::Level& level) const;
    // A one-frame silent WAV at path.
    void writeSound(const std::string& path) const;
    // Every sound file the game loads: the global sounds and the four voices.
    void writeAllSounds() const;
    // The six level files of the sequence, each an empty floor with a player
    // start; the menu holds `menuExtras`, level 1 `levelExtras`.
    void writeLevels(std::vector<levelfile::Entity> menuExtras = {},
                     std::vector<levelfile::Entity> levelExtras = {}) const;

    // Writes the levels (when none are written yet) and runs Game::init.
    void startGame();

    platform::SoundRecording& sound() { return *device->recording; }

    std::unique_ptr<Game> game;
    std::shared_ptr<platform::SoundRecordingDevice> device;
    platform::ScriptedInputBackend input;
    platform::RecordingProgressBackend progress;
    platform::FakeClock clock;
    std::optional<testsupport::GlobalsGuard> globals;
    std::string folder;

private:
    std::unique_ptr<testsupport::OwnTestFolder> ownFolder;
};

namespace gamefix {

// The global sounds the game loads by name at its start, in their order:
// the weapon, music and explosion sounds come before the puzzle tones and
// the quips, the puzzle, flame-sleeve and portal sounds after them.
inline const char* const kSoundsBeforeQuips[] = {
    "sounds/ambient/ambient1.wav",
    "sounds/ambient/ambient2.wav",
    "sounds/songs/song1.wav",
    "sounds/songs/Rap.wav",
    "sounds/HandgunFire.wav",
    "sounds/MachineGunFire.wav",
    "sounds/AntiMatterLauncherFire.wav",
    "sounds/dartgun.wav",
    "sounds/OutOfAmmo.wav",
    "sounds/explosion.wav",
    "sounds/Handgun/HandgunReload.wav",
    "sounds/machinegun/machinegunReload.wav",
    "sounds/ASR/ASRReload.wav",
    "sounds/AntiMatterLauncher/AntiMatterLauncherReload.wav",
    "sounds/Flamesleeve/FlamesleeveReload.wav",
    "sounds/Handgun/HandgunEmpty.wav",
    "sounds/machinegun/machinegunEmpty.wav",
    "sounds/ASR/ASREmpty.wav",
    "sounds/AntiMatterLauncher/AntiMatterLauncherEmpty.wav",
    "sounds/Flamesleeve/FlamesleeveEmpty.wav",
};
inline const char* const kSoundsAfterQuips[] = {"sounds/puzzle/puzzlesolve.wav",
                                                "sounds/flamesleeve/flamesleeve.wav",
                                                "sounds/misc/portalwarp.wav"};

// A point entity with its origin in the engine's axes (x, y up, z).
levelfile::Entity point(const std::string& className, double x, double y, double z);
levelfile::Entity enemy(int type, double x, double y, double z);
levelfile::Entity menuOption(int type, double x, double y, double z);
// A level of one floor square with a "PlayerStart" at (x, y, z) (none when
// `withStart` is false) and the extra entities.
levelfile::Level level(std::vector<levelfile::Entity> extras, bool withStart = true, double x = 0,
                       double y = 40, double z = 0);

} // namespace gamefix
