// The camera-script tests' fixture (see ScriptFixture.h).
#include "ScriptFixture.h"

#include "core/Camera.h"
#include "core/DebugLog.h"
#include "core/Settings.h"

#include "WavWriter.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace scripttest {

// Each property array was allocated by add with new[]. The copy operations are deleted, so no two
// tables can free the same arrays.
EntityTable::~EntityTable()
{
    for (Entity& e : entities)
        delete[] e.properties;
}

EntityTable& EntityTable::add(const std::string& className, Vector3 origin,
                              const Properties& properties)
{
    Entity e;
    std::strncpy(e.className, className.c_str(), kNameSize - 1);
    e.origin = origin;
    e.propertyCount = static_cast<int>(properties.size());
    e.properties = new EntityProperty[properties.size()];
    for (std::size_t i = 0; i < properties.size(); ++i) {
        EntityProperty& p = e.properties[i];
        // Zeroing the record first means a key or value cut at kPropertySize - 1 characters still
        // ends in a terminator.
        std::memset(&p, 0, sizeof p);
        std::strncpy(p.key, properties[i].first.c_str(), kPropertySize - 1);
        std::strncpy(p.value, properties[i].second.c_str(), kPropertySize - 1);
    }
    // The vector may reallocate here, which makes any pointer taken from data() before a later add
    // stale, so build the whole table before calling load.
    entities.push_back(e);
    return *this;
}

void ScriptTest::SetUp()
{
    ownFolder = std::make_unique<testsupport::OwnTestFolder>();
    folder = ownFolder->path().string();
    g_debugLog.open("log.txt");

    platform::setClockSource(&clock);
    device = std::make_shared<platform::SoundRecordingDevice>();
    sound = std::make_unique<SoundSystem>(device);
    ASSERT_TRUE(sound->init(&window));

    // The settings, camera target and camera are globals that outlive each test, so every test
    // starts from these values.
    g_settings.cutSceneRunning = false;
    g_settings.currentScene = 0;
    g_settings.firstPersonMode = false;
    g_settings.levelChangeRequested = false;
    // Far from the origin, so a scene trigger placed near it is not entered unless a test moves
    // the player there.
    player.position = Vector3(100000.0f, 0.0f, 0.0f);
    g_cameraTarget = &player;
    g_camera.setPosition(0.0f, 0.0f, 0.0f);
    g_camera.resetOrientation();
}

void ScriptTest::TearDown()
{
    // The director is a global. Resetting it to no table and no sound system leaves it with no
    // pointers into this test's table or sound objects before they are destroyed.
    director.releaseScript();
    director.reset(nullptr, 0, nullptr);
    g_cameraTarget = nullptr;
    platform::setClockSource(nullptr);
    g_debugLog.close();
    ownFolder.reset();
}

void ScriptTest::load(EntityTable& table)
{
    director.reset(table.data(), table.count(), sound.get());
    director.loadScript();
}

std::string ScriptTest::logText() const
{
    std::ifstream in(folder + "/log.txt");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> ScriptTest::logLines() const
{
    std::istringstream in(logText());
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

int ScriptTest::logCount(const std::string& wanted) const
{
    int n = 0;
    // Each exact match adds 1 through the bool-to-int conversion. A log that cannot be read comes
    // back empty and gives 0.
    for (const std::string& line : logLines())
        n += line == wanted;
    return n;
}

void ScriptTest::writeSound(const std::string& path) const
{
    // 2205 samples at 22050 Hz make a tenth of a second at a constant level of 1000.
    ASSERT_TRUE(content::writeWav16(path, 1, 22050, std::vector<int16_t>(2205, 1000)));
}

} // namespace scripttest
