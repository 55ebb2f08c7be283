// Fixture for the world tests: each test runs in a folder of its own under
// the build folder (level files, AI path files and the debug log are written
// there; removed after a passing test), level textures
// are answered from memory, and the progress window is a recording one.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "LevelFileWriter.h"
#include "platform/doubles/ProgressRecording.h"
#include "support/LogCapture.h"
#include "support/OwnTestFolder.h"
#include "world/OctreeNode.h"
#include "world/World.h"
#include "world/WorldHooks.h"

class WorldTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The debug log written so far, as lines.
    std::vector<std::string> logLines() const;
    // True when the log holds this line exactly.
    bool logHas(const std::string& line) const;
    // Writes text to a file of the test's folder (folders are made).
    void writeFile(const std::string& path, const std::string& text) const;
    void writeLevel(const std::string& path, const levelfile::Level& level,
                    const char* lineEnd = "\r\n") const;
    // Writes and loads the level; returns the load's result.
    int loadLevel(const levelfile::Level& level, const char* lineEnd = "\r\n");

    World world;
    platform::RecordingProgressBackend progress;

public:
    // Texture bitmaps the loader was asked for, and those it must refuse.
    static std::vector<std::string> texturesAsked;
    static std::set<std::string> texturesMissing;

private:
    std::unique_ptr<testsupport::OwnTestFolder> ownFolder;
    std::string folder;
    std::unique_ptr<testsupport::LogCapture> log;
};

// A world test with no game hooks installed (restored afterwards), so a
// test installs exactly the receivers and rules it records.
class WorldWithoutHooks : public WorldTest {
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        saved = g_worldHooks;
        g_worldHooks = WorldHooks{};
    }
    void TearDown() override
    {
        g_worldHooks = saved;
        WorldTest::TearDown();
    }

private:
    WorldHooks saved;
};

namespace fixtures {

levelfile::Vertex vtx(double x, double y, double z, double u = 0, double v = 0);
// A square of the given size in the plane y = height, facing up (+y).
levelfile::Polygon floorQuad(double x0, double z0, double size, double height,
                             unsigned texture = 0);
// A level with textures "wall" and "floor" and a "worldspawn" holding the polygons.
levelfile::Level levelWith(std::vector<levelfile::Polygon> polygons);
levelfile::Entity pointEntity(const std::string& className, double x, double y, double z);

// The number of levels below the node (0 for a leaf).
inline int octreeDepth(const OctreeNode* node)
{
    if (!node->hasChildren)
        return 0;
    int d = 0;
    for (const OctreeNode* c : node->children)
        d = std::max(d, octreeDepth(c));
    return d + 1;
}

} // namespace fixtures
