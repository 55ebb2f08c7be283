// MapBuilder: grid level to Worldcraft 220 map text and AI path text.
#include "MapBuilder.h"

#include <cmath>
#include <sstream>
#include <stdexcept>

namespace content {

namespace {

struct Ivec {
    long x, y, z;
};

Ivec sub(const Ivec& a, const Ivec& b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
Ivec cross(const Ivec& a, const Ivec& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
long dot(const Ivec& a, const Ivec& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

std::string pointText(const Ivec& p)
{
    std::ostringstream out;
    out << "( " << p.x << ' ' << p.y << ' ' << p.z << " )";
    return out.str();
}

} // namespace

MapBuilder::MapBuilder(std::vector<std::string> art, int floorZ, int ceilingZ,
                       LevelTextures textures, std::string wadPath)
    : art_(std::move(art)), floorZ_(floorZ), ceilingZ_(ceilingZ), textures_(std::move(textures)),
      wadPath_(std::move(wadPath))
{
    if (art_.empty())
        throw std::runtime_error("empty level picture");
    for (const std::string& row : art_)
        if (row.size() != art_[0].size())
            throw std::runtime_error("level picture rows differ in length: " + row);
    if (ceilingZ_ - floorZ_ < 2 * kSlab)
        throw std::runtime_error("ceiling too low");
}

bool MapBuilder::solid(int column, int row) const
{
    if (row < 0 || row >= static_cast<int>(art_.size()) || column < 0 ||
        column >= static_cast<int>(art_[0].size()))
        return true;
    const char c = art_[row][column];
    return c == '#' || c == '%';
}

bool MapBuilder::touchesOpen(int column, int row) const
{
    for (int dr = -1; dr <= 1; ++dr)
        for (int dc = -1; dc <= 1; ++dc)
            if ((dr != 0 || dc != 0) && !solid(column + dc, row + dr))
                return true;
    return false;
}

MapPoint MapBuilder::cell(int column, int row, int height) const
{
    return {column * kCellSize + kCellSize / 2, row * kCellSize + kCellSize / 2, floorZ_ + height};
}

MapPoint MapBuilder::at(char mark, int height) const
{
    int found = 0;
    MapPoint p;
    for (int r = 0; r < static_cast<int>(art_.size()); ++r)
        for (int c = 0; c < static_cast<int>(art_[r].size()); ++c)
            if (art_[r][c] == mark) {
                p = cell(c, r, height);
                ++found;
            }
    if (found != 1)
        throw std::runtime_error(std::string("mark '") + mark + "' found " + std::to_string(found) +
                                 " times");
    return p;
}

bool MapBuilder::isOpenAt(const MapPoint& p) const
{
    if (p.x < 0 || p.y < 0)
        return false;
    return !solid(p.x / kCellSize, p.y / kCellSize) && p.z > floorZ_ && p.z < ceilingZ_;
}

std::string MapBuilder::originText(const MapPoint& p)
{
    return std::to_string(p.x) + " " + std::to_string(p.y) + " " + std::to_string(p.z);
}

void MapBuilder::addPointEntity(const std::string& className, const MapPoint& p,
                                std::vector<std::pair<std::string, std::string>> properties)
{
    if (!isOpenAt(p))
        throw std::runtime_error(className + " placed inside rock at " + originText(p));
    MapEntityDef entity;
    entity.className = className;
    entity.properties.emplace_back("origin", originText(p));
    for (auto& property : properties)
        entity.properties.push_back(std::move(property));
    for (const auto& [key, value] : entity.properties)
        if (value.empty() || value[0] == '/' || value.size() > 48 || key.size() > 48)
            throw std::runtime_error(className + ": value the level file cannot carry: " + value);
    entities_.push_back(std::move(entity));
}

void MapBuilder::addCoverageLights(int radius, const std::string& color, int height)
{
    const double reach = 2.5 * kCellSize;
    for (int r = 0; r < static_cast<int>(art_.size()); ++r)
        for (int c = 0; c < static_cast<int>(art_[r].size()); ++c) {
            if (solid(c, r))
                continue;
            const MapPoint p = cell(c, r, height);
            bool covered = false;
            for (const MapPoint& l : lights_)
                if (std::hypot(double(l.x - p.x), double(l.y - p.y)) < reach)
                    covered = true;
            if (covered)
                continue;
            lights_.push_back(p);
            addPointEntity("Light", p, {{"radius", std::to_string(radius)}, {"color", color}});
        }
}

std::vector<MapPoint> MapBuilder::waypoints(int height) const
{
    std::vector<MapPoint> points;
    for (char digit = '0'; digit <= '9'; ++digit) {
        bool present = false;
        for (const std::string& row : art_)
            if (row.find(digit) != std::string::npos)
                present = true;
        if (!present)
            break;
        points.push_back(at(digit, height));
    }
    return points;
}

std::string MapBuilder::aiPathText(int height) const
{
    std::ostringstream out;
    out << "// AI path: one waypoint a line, x y z in the engine's axes (Y up)\n";
    for (const MapPoint& p : waypoints(height))
        out << p.x << ' ' << p.z << ' ' << p.y << '\n';
    out << "E\n";
    return out.str();
}

std::vector<MapBuilder::Box> MapBuilder::brushes() const
{
    std::vector<Box> boxes;
    const int mid = (floorZ_ + ceilingZ_) / 2;
    for (int r = 0; r < static_cast<int>(art_.size()); ++r)
        for (int c = 0; c < static_cast<int>(art_[r].size()); ++c) {
            const int x0 = c * kCellSize, x1 = x0 + kCellSize;
            const int y0 = r * kCellSize, y1 = y0 + kCellSize;
            if (!solid(c, r)) {
                std::string floor = textures_.floor;
                const auto special = textures_.floorByMark.find(art_[r][c]);
                if (special != textures_.floorByMark.end())
                    floor = special->second;
                boxes.push_back({x0, y0, floorZ_ - kSlab, x1, y1, floorZ_, floor});
                boxes.push_back({x0, y0, ceilingZ_, x1, y1, ceilingZ_ + kSlab, textures_.ceiling});
            } else if (touchesOpen(c, r)) {
                const std::string& wall = art_[r][c] == '%' ? textures_.accentWall : textures_.wall;
                boxes.push_back({x0, y0, floorZ_ - kSlab, x1, y1, mid, wall});
                boxes.push_back({x0, y0, mid, x1, y1, ceilingZ_ + kSlab, wall});
            }
        }
    return boxes;
}

std::string MapBuilder::brushText(const Box& b)
{
    // Each face: three points whose (p0 - p1) x (p2 - p1) points out of the
    // brush, then the texture and its axes in the editor's usual alignment.
    struct FaceDef {
        Ivec outward;
        Ivec p[3];
        const char* axes;
    };
    const FaceDef faces[6] = {
        {{0, 0, 1},
         {{b.x0, b.y0, b.z1}, {b.x1, b.y0, b.z1}, {b.x0, b.y1, b.z1}},
         "[ 1 0 0 0 ] [ 0 -1 0 0 ]"},
        {{0, 0, -1},
         {{b.x0, b.y0, b.z0}, {b.x1, b.y0, b.z0}, {b.x0, b.y1, b.z0}},
         "[ 1 0 0 0 ] [ 0 -1 0 0 ]"},
        {{1, 0, 0},
         {{b.x1, b.y0, b.z0}, {b.x1, b.y1, b.z0}, {b.x1, b.y0, b.z1}},
         "[ 0 1 0 0 ] [ 0 0 -1 0 ]"},
        {{-1, 0, 0},
         {{b.x0, b.y0, b.z0}, {b.x0, b.y1, b.z0}, {b.x0, b.y0, b.z1}},
         "[ 0 1 0 0 ] [ 0 0 -1 0 ]"},
        {{0, 1, 0},
         {{b.x0, b.y1, b.z0}, {b.x1, b.y1, b.z0}, {b.x0, b.y1, b.z1}},
         "[ 1 0 0 0 ] [ 0 0 -1 0 ]"},
        {{0, -1, 0},
         {{b.x0, b.y0, b.z0}, {b.x1, b.y0, b.z0}, {b.x0, b.y0, b.z1}},
         "[ 1 0 0 0 ] [ 0 0 -1 0 ]"},
    };
    std::string text = "{\n";
    for (const FaceDef& f : faces) {
        Ivec p0 = f.p[0], p1 = f.p[1], p2 = f.p[2];
        if (dot(cross(sub(p0, p1), sub(p2, p1)), f.outward) < 0)
            std::swap(p0, p2);
        text += pointText(p0) + ' ' + pointText(p1) + ' ' + pointText(p2) + ' ' + b.texture + ' ' +
                f.axes + " 0 1 1 \n";
    }
    text += "}\n";
    return text;
}

std::string MapBuilder::mapText() const
{
    std::string text = "{\n\"classname\" \"worldspawn\"\n\"mapversion\" \"220\"\n";
    text += "\"wad\" \"" + wadPath_ + "\"\n";
    for (const Box& box : brushes())
        text += brushText(box);
    text += "}\n";
    for (const MapEntityDef& entity : entities_) {
        text += "{\n\"classname\" \"" + entity.className + "\"\n";
        for (const auto& [key, value] : entity.properties)
            text += "\"" + key + "\" \"" + value + "\"\n";
        text += "}\n";
    }
    return text;
}

} // namespace content
