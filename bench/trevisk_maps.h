// Generated editor maps for the converter benchmark: a grid of box rooms,
// the shape of a real map (a world of rooms beside hundreds of small brush
// entities), a single cube, and one brush of many faces cut around a
// sphere; plus a WAD3 holding every texture a map's faces name.
#pragma once

#include "Wad3Writer.h"

#include <cmath>
#include <fstream>
#include <iomanip>
#include <ostream>
#include <set>
#include <string>

namespace trevisk_bench {

struct Box {
    double x0, y0, z0, x1, y1, z1;
};

// Face lines of a box brush whose planes point outwards (editor axes).
inline void writeBox(std::ostream& out, const Box& b, const char* texture)
{
    auto p = [&](double x, double y, double z) {
        out << "( " << x << ' ' << y << ' ' << z << " ) ";
    };
    auto tail = [&](const char* axes) { out << texture << ' ' << axes << " 0 1 1 \n"; };
    const char* side = "[ 0 1 0 0 ] [ 0 0 -1 0 ]";
    const char* front = "[ 1 0 0 0 ] [ 0 0 -1 0 ]";
    const char* flat = "[ 1 0 0 0 ] [ 0 -1 0 0 ]";
    out << "{\n";
    p(b.x0, b.y0, b.z1), p(b.x0, b.y0, b.z0), p(b.x0, b.y1, b.z0), tail(side);
    p(b.x1, b.y1, b.z0), p(b.x1, b.y0, b.z0), p(b.x1, b.y0, b.z1), tail(side);
    p(b.x1, b.y0, b.z0), p(b.x0, b.y0, b.z0), p(b.x0, b.y0, b.z1), tail(front);
    p(b.x0, b.y1, b.z1), p(b.x0, b.y1, b.z0), p(b.x1, b.y1, b.z0), tail(front);
    p(b.x0, b.y1, b.z0), p(b.x0, b.y0, b.z0), p(b.x1, b.y0, b.z0), tail(flat);
    p(b.x1, b.y0, b.z1), p(b.x0, b.y0, b.z1), p(b.x0, b.y1, b.z1), tail(flat);
    out << "}\n";
}

inline void writeWorldHead(std::ostream& out)
{
    out << "{\n\"classname\" \"worldspawn\"\n\"mapversion\" \"220\"\n\"wad\" \"bench.wad\"\n";
}

// Rooms of 256 x 256 x 128 inside 16-unit walls; each room has a floor, a
// ceiling slab that overlaps its walls, four walls touching the next
// room's walls back to back, and two pillars through floor and ceiling:
// eight brushes a room, written into the open entity.
inline int writeRooms(std::ostream& out, int rooms)
{
    int side = 1;
    while (side * side < rooms)
        ++side;
    int brushes = 0;
    for (int r = 0; r < rooms; ++r) {
        double ox = (r % side) * 288.0, oy = (r / side) * 288.0;
        const Box parts[8] = {
            {ox, oy, -16, ox + 288, oy + 288, 0},            // floor
            {ox, oy, 120, ox + 288, oy + 288, 144},          // ceiling, into the walls
            {ox, oy, 0, ox + 16, oy + 288, 128},             // -x wall
            {ox + 272, oy, 0, ox + 288, oy + 288, 128},      // +x wall
            {ox + 16, oy, 0, ox + 272, oy + 16, 128},        // -y wall
            {ox + 16, oy + 272, 0, ox + 272, oy + 288, 128}, // +y wall
            {ox + 80, oy + 80, -8, ox + 112, oy + 112, 136}, // pillars
            {ox + 176, oy + 176, -8, ox + 208, oy + 208, 136},
        };
        static const char* textures[8] = {"floor", "ceil",  "wall",   "wall",
                                          "brick", "brick", "pillar", "pillar"};
        for (int i = 0; i < 8; ++i)
            writeBox(out, parts[i], textures[i]);
        brushes += 8;
    }
    return brushes;
}

inline void writePlayerStart(std::ostream& out)
{
    out << "{\n\"classname\" \"PlayerStart\"\n\"origin\" \"128 128 32\"\n}\n";
}

// The world of box rooms and a player start.
inline int writeRoomsMap(const std::string& path, int rooms)
{
    std::ofstream out(path, std::ios::binary);
    writeWorldHead(out);
    int brushes = writeRooms(out, rooms);
    out << "}\n";
    writePlayerStart(out);
    return brushes;
}

// A real map's shape: a world of box rooms and, in its rooms, brush
// entities (doors, lifts, walls that move) of two to four overlapping
// brushes each, every one a union of its own.
inline int writeRealShapeMap(const std::string& path, int rooms, int entities)
{
    std::ofstream out(path, std::ios::binary);
    writeWorldHead(out);
    int brushes = writeRooms(out, rooms);
    out << "}\n";
    writePlayerStart(out);
    int side = 1;
    while (side * side < rooms)
        ++side;
    static const char* classes[3] = {"func_door", "func_plat", "func_wall"};
    for (int e = 0; e < entities; ++e) {
        int r = (e * 7) % rooms;
        double ox = (r % side) * 288.0 + 40 + (e % 3) * 60, oy = (r / side) * 288.0 + 140;
        out << "{\n\"classname\" \"" << classes[e % 3] << "\"\n\"targetname\" \"mover" << e
            << "\"\n\"speed\" \"100\"\n";
        const int parts = 2 + e % 3;
        for (int b = 0; b < parts; ++b) {
            const double lift = 8.0 * b;
            Box box{ox + b * 12, oy, lift, ox + 32 + b * 12, oy + 48, 64 + lift};
            writeBox(out, box, b % 2 ? "door" : "metal");
        }
        out << "}\n";
        brushes += parts;
    }
    return brushes;
}

// One cube: what the conversion costs before any real work.
inline int writeCubeMap(const std::string& path)
{
    std::ofstream out(path, std::ios::binary);
    writeWorldHead(out);
    writeBox(out, {0, 0, 0, 64, 64, 64}, "wall");
    out << "}\n";
    writePlayerStart(out);
    return 1;
}

// One brush of `faces` faces, each plane touching a sphere of radius 512 at
// a point of an even spiral over it (faces far more than any editor makes).
inline int writeSphereBrushMap(const std::string& path, int faces)
{
    std::ofstream out(path, std::ios::binary);
    out << std::setprecision(12);
    writeWorldHead(out);
    out << "{\n";
    const double golden = M_PI * (3.0 - std::sqrt(5.0));
    for (int f = 0; f < faces; ++f) {
        // Engine axes (y up): the unit normal and two tangents, t1 x t2 = n.
        double y = 1.0 - 2.0 * (f + 0.5) / faces, ring = std::sqrt(1.0 - y * y);
        double nx = std::cos(golden * f) * ring, nz = std::sin(golden * f) * ring;
        double ax = std::fabs(nx) < 0.9 ? 1.0 : 0.0, ay = 1.0 - ax;   // a helper axis
        double t1x = ay * nz, t1y = -ax * nz, t1z = ax * y - ay * nx; // (a x n)
        double l1 = std::sqrt(t1x * t1x + t1y * t1y + t1z * t1z);
        t1x /= l1, t1y /= l1, t1z /= l1;
        double t2x = y * t1z - nz * t1y, t2y = nz * t1x - nx * t1z, // n x t1
            t2z = nx * t1y - y * t1x;
        double px = 512 * nx, py = 512 * y + 512, pz = 512 * nz;
        // Points B = P, C = P + 64 t1, A = P + 64 t2, so (C - B) x (A - B)
        // points out; written in editor axes (x, z, y).
        auto point = [&](double x, double yy, double z) {
            out << "( " << x << ' ' << z << ' ' << yy << " ) ";
        };
        point(px + 64 * t2x, py + 64 * t2y, pz + 64 * t2z);
        point(px, py, pz);
        point(px + 64 * t1x, py + 64 * t1y, pz + 64 * t1z);
        out << "wall [ 1 0 0 0 ] [ 0 -1 0 0 ] 0 1 1 \n";
    }
    out << "}\n}\n";
    writePlayerStart(out);
    return 1;
}

// A WAD3 holding every texture the map's faces name, 64 x 64 each.
inline void writeWadFor(const std::string& mapPath, const std::string& wadPath)
{
    std::ifstream in(mapPath, std::ios::binary);
    std::set<std::string> names;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] != '(')
            continue;
        std::size_t close = line.find(") ", line.find(") ", line.find(") ") + 2) + 2);
        if (close == std::string::npos)
            continue;
        std::size_t start = close + 2, end = line.find(' ', start);
        names.insert(line.substr(start, end - start));
    }
    content::Wad3Writer wad;
    int i = 0;
    for (const std::string& name : names)
        wad.addSolidTexture(name, 64, 64, 40 * (i % 6), 200 - 30 * (i % 6), 90), ++i;
    wad.write(wadPath);
}

} // namespace trevisk_bench
