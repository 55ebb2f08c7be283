// Shared fixture of the camera-script tests: entity tables built in memory
// (values stored as the level reader stores them: with their line end, cut
// to 49 characters), a folder and debug log per test, the fake clock, the
// recording sound device and a player position for the triggers.
#pragma once

#include "audio/SoundSystem.h"
#include "core/CameraTarget.h"
#include "cutscene/CutsceneDirector.h"
#include "platform/Clock.h"
#include "platform/doubles/SoundRecordingDevice.h"
#include "support/OwnTestFolder.h"
#include "world/LevelRecords.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace scripttest {

using Properties = std::vector<std::pair<std::string, std::string>>;

// An entity table owning its entities and their properties.
class EntityTable {
public:
    EntityTable() = default;
    EntityTable(const EntityTable&) = delete;
    EntityTable& operator=(const EntityTable&) = delete;
    ~EntityTable();

    // Adds an entity; each value is stored exactly as given (give the "\n").
    EntityTable& add(const std::string& className, Vector3 origin,
                     const Properties& properties = {});

    Entity* data() { return entities.empty() ? nullptr : entities.data(); }
    int count() const { return static_cast<int>(entities.size()); }

private:
    std::vector<Entity> entities;
};

class ScriptTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // reset with the table and the test's sound system, then loadScript.
    void load(EntityTable& table);
    // The debug log so far, whole and as lines.
    std::string logText() const;
    std::vector<std::string> logLines() const;
    // How many lines of the log are exactly this one.
    int logCount(const std::string& line) const;
    // A mono WAV file in the test's folder.
    void writeSound(const std::string& path) const;

    CutsceneDirector& director = g_cutsceneDirector;
    platform::FakeClock clock;
    std::shared_ptr<platform::SoundRecordingDevice> device;
    std::unique_ptr<SoundSystem> sound;
    CameraTarget player;

private:
    std::unique_ptr<testsupport::OwnTestFolder> ownFolder;
    std::string folder;
    int window = 0;
};

} // namespace scripttest
