// Level file writing by the grammar, one pass in file order.
#include "LevelFileWriter.h"

#include <cmath>
#include <cstdio>
#include <fstream>

namespace levelfile {

Entity& Entity::property(const std::string& key, const std::string& value)
{
    // Appends without checking for an existing key, so repeated keys are all kept in call order;
    // returning *this allows chained calls.
    properties.push_back(Property{key, value});
    return *this;
}

Entity& Entity::origin(double x, double y, double z)
{
    // Swaps the last two axes: origin(1, 2, 3) writes "1 3 2".
    return property("origin", formatReal(x) + " " + formatReal(z) + " " + formatReal(y));
}

Polygon polygonWithPlane(unsigned textureId, std::vector<Vertex> vertices)
{
    Polygon p;
    p.textureId = textureId;
    // With fewer than three vertices the plane stays all zeros.
    if (vertices.size() >= 3) {
        const Vertex& a = vertices[0];
        const Vertex& b = vertices[1];
        const Vertex& c = vertices[2];
        double e1[3] = {b.x - a.x, b.y - a.y, b.z - a.z};
        double e2[3] = {c.x - a.x, c.y - a.y, c.z - a.z};
        // Cross product of the two edges from vertex 0; its direction follows the vertex winding.
        double n[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                       e1[0] * e2[1] - e1[1] * e2[0]};
        double len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        // Collinear first vertices give a zero-length normal, which is left unscaled, so the plane
        // comes out all zeros.
        if (len > 0) {
            for (double& k : n)
                k /= len;
        }
        p.plane[0] = n[0];
        p.plane[1] = n[1];
        p.plane[2] = n[2];
        // For normal (0, 1, 0) and vertex 0 at y = 5, d is -5, so points on the plane satisfy y -
        // 5 = 0.
        p.plane[3] = -(n[0] * a.x + n[1] * a.y + n[2] * a.z);
    }
    p.vertices = std::move(vertices);
    return p;
}

std::string formatReal(double value)
{
    char buffer[64];
    // %g keeps 6 significant digits and drops trailing zeros: 0.5 gives "0.5", 1234567 gives
    // "1.23457e+06".
    std::snprintf(buffer, sizeof buffer, "%g", value);
    return buffer;
}

std::string LevelFileWriter::text(const Level& level) const
{
    std::string out;
    // Every line, the last included, ends with lineEnd.
    auto line = [&](const std::string& s) {
        out += s;
        out += lineEnd;
    };
    line("//Dravek System Level File");
    line("//Version Info");
    line("DRAVEK 1");
    line("NAME " + level.name);
    line("//Number of Wad files");
    // Each count is taken from the size of the vector written just after it, so a count always
    // matches the lines that follow.
    line("NUMWADS " + std::to_string(level.wads.size()));
    line("//Wad Filenames");
    for (const std::string& w : level.wads)
        line("WAD " + w);
    line("//Number of Textures");
    line("NUMTEXTURES " + std::to_string(level.textures.size()));
    line("//Texture IDs");
    for (const std::string& t : level.textures)
        line("TEXTURE " + t);
    line("//Number of Entities");
    line("NUMENTITIES " + std::to_string(level.entities.size()));
    for (const Entity& e : level.entities) {
        line("//Entities:----------------------");
        line("//Entity Class Name");
        // The class name and property keys and values are written as they are, one line each.
        line(e.className);
        line("//Number of Properties");
        line(std::to_string(e.properties.size()));
        for (const Property& p : e.properties) {
            line("//Property name");
            line(p.key);
            line("//Property value");
            line(p.value);
        }
        line("//Number of Polygons");
        line(std::to_string(e.polygons.size()));
        for (const Polygon& p : e.polygons) {
            line("//TextureID");
            line(std::to_string(p.textureId));
            line("//Polygon Plane");
            // The four plane values a, b, c, d share one line.
            line(formatReal(p.plane[0]) + " " + formatReal(p.plane[1]) + " " +
                 formatReal(p.plane[2]) + " " + formatReal(p.plane[3]));
            line("//Number of Vertices");
            line(std::to_string(p.vertices.size()));
            line("//Vertices");
            for (const Vertex& v : p.vertices)
                line(formatReal(v.x) + " " + formatReal(v.y) + " " + formatReal(v.z) + " " +
                     formatReal(v.u) + " " + formatReal(v.v));
        }
    }
    return out;
}

bool LevelFileWriter::write(const std::string& path, const Level& level) const
{
    // Binary mode keeps "\r\n" endings from being changed; trunc replaces any earlier file.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file)
        return false;
    // The whole text is built in memory before anything is written.
    const std::string t = text(level);
    file.write(t.data(), static_cast<std::streamsize>(t.size()));
    // The stream's state after the write is the result, so a short or failed write gives false.
    return static_cast<bool>(file);
}

} // namespace levelfile
