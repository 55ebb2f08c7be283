// Test fixtures for the converter: box brushes written as editor map text,
// WAD3 archives made with the content library's writer, a per-test scratch
// folder, and a reader that walks a level file line by line by its grammar.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "support/OwnTestFolder.h"

namespace trevisk_test {

// Editor coordinates (Z up), as written in map files.
struct EditorPoint {
    double x, y, z;
};

// The six face lines of an axis-aligned box brush, each ended by a blank and
// a line feed; the face planes point out of the box. `textures` names the
// texture of the faces in the order -x, +x, -y, +y, -z, +z (editor axes);
// one name is used for all six.
std::string boxFaces(EditorPoint min, EditorPoint max,
                     const std::vector<std::string>& textures = {"WALL"});
// A brush: "{", the face lines, "}".
std::string boxBrush(EditorPoint min, EditorPoint max,
                     const std::vector<std::string>& textures = {"WALL"});
// A cone brush: `sides` faces through the apex (0 0 256) and two points of
// the circle of radius 256 about the origin at z = 0, facing out, and the
// base face under them when `base` is set (without it the brush is open
// below, a funnel).
std::string coneBrush(int sides, bool base);
// One face line through three editor points.
std::string faceLine(EditorPoint a, EditorPoint b, EditorPoint c, const std::string& texture,
                     const std::string& uAxis = "[ 1 0 0 0 ]",
                     const std::string& vAxis = "[ 0 -1 0 0 ]", const std::string& scales = "1 1");

void writeFile(const std::string& path, const std::string& bytes);
std::string readFile(const std::string& path);
bool fileExists(const std::string& path);

// A WAD3 archive holding solid textures of the given names and sizes.
struct TextureSpec {
    std::string name;
    std::uint32_t width, height;
};
void writeWad(const std::string& path, const std::vector<TextureSpec>& textures);

// Runs every test in a fresh folder of its own under the build folder,
// removed after a passing test (the converter writes "test.cmf" and
// "Debug.txt" into the current folder).
class ScratchFolderTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    std::string folder;

private:
    std::unique_ptr<testsupport::OwnTestFolder> own_;
};

// A scratch folder with a map converted by convertMap: its result and what
// it wrote to standard output.
class ConvertingTest : public ScratchFolderTest {
protected:
    int convert(const std::string& map, const std::string& level = "out.dvk");
    std::string out;
};

// The head of a worldspawn with "wad" and "mapversion" lines.
std::string worldHead(const std::string& wad);

// A level file as read back by its grammar.
struct LevelPolygon {
    std::uint32_t textureId = 0;
    double plane[4] = {0, 0, 0, 0};
    std::vector<std::vector<double>> vertices; // x y z u v
};
struct LevelEntity {
    std::string className;
    std::vector<std::pair<std::string, std::string>> properties;
    std::vector<LevelPolygon> polygons;
};
struct LevelFile {
    std::vector<std::string> wads;
    std::vector<std::string> textures;
    std::vector<LevelEntity> entities;
};

// Walks the level file line by line: every line must end with CR LF, the
// comment lines must be exactly the grammar's, the counts must agree with
// the lines that follow and the file must end after the last item. Reports
// each difference as a test failure.
LevelFile readLevelFile(const std::string& path);

// Polygon area (corners in order) from a level polygon.
double polygonArea(const LevelPolygon& polygon);

} // namespace trevisk_test
