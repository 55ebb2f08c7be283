// The world tests' fixture: a folder per test, a texture loader answering
// from memory and a recording progress window.
#include "WorldTestSupport.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/DebugLog.h"

// These are shared across tests, so SetUp clears them before each one.
std::vector<std::string> WorldTest::texturesAsked;
std::set<std::string> WorldTest::texturesMissing;

namespace {

// Records every path asked for and refuses only those listed in texturesMissing. The two int
// arguments are ignored.
bool fakeTextureLoader(const char* path, int, int)
{
    WorldTest::texturesAsked.push_back(path);
    return WorldTest::texturesMissing.count(path) == 0;
}

} // namespace

// Each test gets a fresh folder and a log capture writing to log.txt inside it. The in-memory
// loader is installed and g_world points at this fixture's world.
void WorldTest::SetUp()
{
    ownFolder = std::make_unique<testsupport::OwnTestFolder>();
    folder = ownFolder->path().string();
    log = std::make_unique<testsupport::LogCapture>(folder + "/log.txt");
    texturesAsked.clear();
    texturesMissing.clear();
    world.textureLoader = fakeTextureLoader;
    g_world = &world;
}

void WorldTest::TearDown()
{
    // The log capture is released before the folder that holds its file is removed.
    log.reset();
    ownFolder.reset();
}

std::vector<std::string> WorldTest::logLines() const
{
    return log->lines();
}

bool WorldTest::logHas(const std::string& wanted) const
{
    return log->has(wanted);
}

void WorldTest::writeFile(const std::string& path, const std::string& text) const
{
    // The path is taken relative to the test's folder. Binary mode writes the chosen line ends
    // byte for byte, and trunc replaces any earlier content.
    std::filesystem::path p = std::filesystem::path(folder) / path;
    if (p.has_parent_path())
        std::filesystem::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << text;
}

void WorldTest::writeLevel(const std::string& path, const levelfile::Level& level,
                           const char* lineEnd) const
{
    writeFile(path, levelfile::LevelFileWriter(lineEnd).text(level));
}

int WorldTest::loadLevel(const levelfile::Level& level, const char* lineEnd)
{
    // Every call overwrites the same file, so a second loadLevel in one test replaces the first
    // level on disk before loading.
    writeLevel("levels/test.dvk", level, lineEnd);
    return world.load("levels/test.dvk");
}

namespace fixtures {

levelfile::Vertex vtx(double x, double y, double z, double u, double v)
{
    return levelfile::Vertex{x, y, z, u, v};
}

levelfile::Polygon floorQuad(double x0, double z0, double size, double height, unsigned texture)
{
    // Counter-clockwise seen from above, so (v1 - v0) x (v2 - v0) points up.
    return levelfile::polygonWithPlane(
        texture, {vtx(x0, height, z0, 0, 0), vtx(x0, height, z0 + size, 0, 1),
                  vtx(x0 + size, height, z0 + size, 1, 1), vtx(x0 + size, height, z0, 1, 0)});
}

// Texture ids 0 and 1 in the polygons refer to "wall" and "floor". The polygons are moved into the
// worldspawn entity.
levelfile::Level levelWith(std::vector<levelfile::Polygon> polygons)
{
    levelfile::Level level;
    level.wads = {"textures.wad"};
    level.textures = {"wall", "floor"};
    levelfile::Entity world;
    world.className = "worldspawn";
    world.property("wad", "textures.wad");
    world.polygons = std::move(polygons);
    level.entities.push_back(world);
    return level;
}

levelfile::Entity pointEntity(const std::string& className, double x, double y, double z)
{
    levelfile::Entity e;
    e.className = className;
    e.origin(x, y, z);
    return e;
}

} // namespace fixtures
