// Writes level files (".dvk") by the level file grammar: the header, WAD and
// texture lists and every entity with its properties and polygons, with the
// fixed comment lines, reals in the %g form. The tests' fixtures and the
// benchmarks build levels with it; the demo levels come from the converter.
#pragma once

#include <string>
#include <vector>

namespace levelfile {

struct Vertex {
    double x, y, z; // engine axes, Y up
    double u, v;    // texture repeats
};

struct Polygon {
    unsigned textureId = 0;
    double plane[4] = {0, 0, 0, 0}; // a x + b y + c z + d = 0
    std::vector<Vertex> vertices;
};

struct Property {
    std::string key;
    std::string value; // the value line's text
};

struct Entity {
    std::string className;
    std::vector<Property> properties;
    std::vector<Polygon> polygons;

    Entity& property(const std::string& key, const std::string& value);
    // "origin" in the editor's axes (Z up): x, then the engine's z, then its y.
    Entity& origin(double x, double y, double z);
};

struct Level {
    std::string name = "Level1";
    std::vector<std::string> wads;
    std::vector<std::string> textures;
    std::vector<Entity> entities;
};

// The polygon with its plane computed from its first three vertices:
// normal (v1 - v0) x (v2 - v0) normalised, d = -normal . v0.
Polygon polygonWithPlane(unsigned textureId, std::vector<Vertex> vertices);

// Reals as the converter writes them: %g with 6 significant digits.
std::string formatReal(double value);

class LevelFileWriter {
public:
    // lineEnd: "\r\n" as the converter writes, or "\n".
    explicit LevelFileWriter(std::string lineEnd = "\r\n") : lineEnd(std::move(lineEnd)) {}

    std::string text(const Level& level) const;
    // Writes the file (truncating); false when it cannot be written.
    bool write(const std::string& path, const Level& level) const;

private:
    std::string lineEnd;
};

} // namespace levelfile
