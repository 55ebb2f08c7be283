// MapBuilder: grid level to Worldcraft 220 map text and AI path text.
#include "MapBuilder.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <stdexcept>

namespace content {

namespace {

// Integer vectors in long, so the face-orientation test in brushText is exact.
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

namespace {

// The four zone-picture characters that mark ramp cells; each one gives the direction in which the
// floor rises.
bool isRamp(char c)
{
    return c == '>' || c == '<' || c == 'v' || c == '^';
}

} // namespace

// Checks that both pictures are non-empty and share one width and height, that every zone leaves
// at least two slabs plus 64 units between floor and ceiling, and records the lowest floor and
// highest ceiling; it then computes every open cell's floor, so a bad ramp throws here.
MapBuilder::MapBuilder(std::vector<std::string> art, std::vector<std::string> zones,
                       std::map<char, Zone> zoneTable, LevelTextures textures, std::string wadPath)
    : art_(std::move(art)), zones_(std::move(zones)), zoneTable_(std::move(zoneTable)),
      textures_(std::move(textures)), wadPath_(std::move(wadPath))
{
    if (art_.empty() || zones_.size() != art_.size())
        throw std::runtime_error("level pictures empty or of different heights");
    for (std::size_t r = 0; r < art_.size(); ++r)
        if (art_[r].size() != art_[0].size() || zones_[r].size() != art_[0].size())
            throw std::runtime_error("level picture rows differ in length: " + art_[r]);
    bool first = true;
    for (const auto& [key, zone] : zoneTable_) {
        if (zone.ceiling - zone.floor < 2 * kSlab + 64)
            throw std::runtime_error(std::string("ceiling too low in zone ") + key);
        // The first flag seeds the extremes from the first zone instead of from an assumed start
        // value.
        baseZ_ = first ? zone.floor : std::min(baseZ_, zone.floor);
        topZ_ = first ? zone.ceiling : std::max(topZ_, zone.ceiling);
        first = false;
    }
    // floors_ is row-major (r * columns() + c); rock cells keep a default CellFloor.
    floors_.resize(static_cast<std::size_t>(rows()) * columns());
    for (int r = 0; r < rows(); ++r)
        for (int c = 0; c < columns(); ++c)
            if (!solid(c, r))
                floors_[static_cast<std::size_t>(r) * columns() + c] = cellFloor(c, r);
}

// Throws for rock cells and for keys absent from zoneTable_, which includes ramp characters unless
// the table lists them.
const Zone& MapBuilder::zoneOf(int column, int row) const
{
    const char key = zones_[row][column];
    const auto found = zoneTable_.find(key);
    if (solid(column, row) || found == zoneTable_.end())
        throw std::runtime_error("cell " + std::to_string(column) + "," + std::to_string(row) +
                                 " has no zone ('" + key + "')");
    return found->second;
}

// A flat cell takes its zone's height at all four corners; the floor and wall textures fall back
// to the level's, and the riser falls back to the cell's wall texture.
MapBuilder::CellFloor MapBuilder::cellFloor(int column, int row) const
{
    const char key = zones_[row][column];
    if (!isRamp(key)) {
        const Zone& zone = zoneOf(column, row);
        const std::string& texture =
            zone.floorTexture.empty() ? textures_.floor : zone.floorTexture;
        const std::string& wall = zone.wallTexture.empty() ? textures_.wall : zone.wallTexture;
        return {zone.floor,   zone.floor,
                zone.floor,   zone.floor,
                zone.ceiling, texture,
                wall,         zone.riserTexture.empty() ? wall : zone.riserTexture};
    }
    // The run of ramp cells along the rising direction (dc, dr).
    const int dc = key == '>' ? 1 : key == '<' ? -1 : 0;
    const int dr = key == 'v' ? 1 : key == '^' ? -1 : 0;
    // Counts the cells with the same ramp character behind and ahead; the cells just beyond both
    // ends must be non-ramp zones, or zoneOf throws.
    int back = 0, ahead = 0;
    while (!solid(column - dc * (back + 1), row - dr * (back + 1)) &&
           zones_[row - dr * (back + 1)][column - dc * (back + 1)] == key)
        ++back;
    while (!solid(column + dc * (ahead + 1), row + dr * (ahead + 1)) &&
           zones_[row + dr * (ahead + 1)][column + dc * (ahead + 1)] == key)
        ++ahead;
    const int run = back + ahead + 1;
    const Zone& low = zoneOf(column - dc * (back + 1), row - dr * (back + 1));
    const Zone& high = zoneOf(column + dc * (ahead + 1), row + dr * (ahead + 1));
    const int rise = high.floor - low.floor;
    const std::string where = "ramp at " + std::to_string(column) + "," + std::to_string(row);
    if (rise <= 0 || rise % run != 0)
        throw std::runtime_error(where + ": must rise by a whole number of units a cell");
    if (rise > kSteepestRamp * run * kCellSize)
        throw std::runtime_error(where + ": too steep to walk up");
    // Example: three '>' cells from floor 0 up to floor 96 give rise 96 and run 3; the middle cell
    // has back 1, so its low edge is 32 and its high edge is 64.
    const int lowEdge = low.floor + rise * back / run;
    const int highEdge = lowEdge + rise / run;
    // The ramp's ceiling is the higher of its two ends, its floor texture is the low zone's, and
    // its walls and riser use the level's wall.
    CellFloor f{lowEdge,
                lowEdge,
                lowEdge,
                lowEdge,
                std::max(low.ceiling, high.ceiling),
                low.floorTexture.empty() ? textures_.floor : low.floorTexture,
                textures_.wall,
                textures_.wall};
    // Corners on the high side of the cell take the higher edge.
    if (dc == 1)
        f.z10 = f.z11 = highEdge;
    if (dc == -1)
        f.z00 = f.z01 = highEdge;
    if (dr == 1)
        f.z01 = f.z11 = highEdge;
    if (dr == -1)
        f.z00 = f.z10 = highEdge;
    return f;
}

// Anything outside the grid counts as rock, which stops ramp walks, neighbour tests and the flood
// fill at the edges.
bool MapBuilder::solid(int column, int row) const
{
    if (row < 0 || row >= rows() || column < 0 || column >= columns())
        return true;
    const char c = art_[row][column];
    return c == '#' || c == '%';
}

// Checks all eight neighbours; only rock cells that pass get wall brushes.
bool MapBuilder::touchesOpen(int column, int row) const
{
    for (int dr = -1; dr <= 1; ++dr)
        for (int dc = -1; dc <= 1; ++dc)
            if ((dr != 0 || dc != 0) && !solid(column + dc, row + dr))
                return true;
    return false;
}

// A ramp has no zone of its own, so a default-constructed Zone stands in for it.
const Zone& MapBuilder::zoneForTexture(int column, int row) const
{
    if (!isRamp(zones_[row][column]))
        return zoneOf(column, row);
    // A ramp: its wall is the level's (no zone of its own).
    static const Zone plain;
    return plain;
}

// A '%' cell is always the accent wall. Otherwise the first open neighbour whose zone is a frame
// with a wall texture wins; failing that, the first open side neighbour's wall texture is used, or
// the level's wall when that is empty.
const std::string& MapBuilder::wallTextureAt(int column, int row) const
{
    if (art_[row][column] == '%')
        return textures_.accentWall;
    const std::string* side = nullptr;
    // Side neighbours first, then the corners; a frame zone wins.
    const int steps[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {-1, 1}, {1, -1}, {-1, -1}};
    for (const auto& step : steps) {
        const int c = column + step[0], r = row + step[1];
        if (solid(c, r))
            continue;
        const Zone& zone = zoneForTexture(c, r);
        if (zone.frame && !zone.wallTexture.empty())
            return zone.wallTexture;
        // step[0] * step[1] == 0 picks only the four side steps, not the corners.
        if (!side && step[0] * step[1] == 0)
            side = &zone.wallTexture;
    }
    return side && !side->empty() ? *side : textures_.wall;
}

// Bilinear blend of the cell's four corner heights. Example: on a '>' cell with corners at 32 and
// 64, x a quarter of the way across gives 32 * 0.75 + 64 * 0.25 = 40.
double MapBuilder::floorAt(double x, double y) const
{
    const int c = static_cast<int>(std::floor(x / kCellSize));
    const int r = static_cast<int>(std::floor(y / kCellSize));
    if (solid(c, r))
        throw std::runtime_error("no floor in rock");
    const CellFloor& f = floors_[static_cast<std::size_t>(r) * columns() + c];
    const double u = x / kCellSize - c, v = y / kCellSize - r;
    return (f.z00 * (1 - u) + f.z10 * u) * (1 - v) + (f.z01 * (1 - u) + f.z11 * u) * v;
}

// The centre of the cell, standing height units above the floor height rounded there.
MapPoint MapBuilder::cell(int column, int row, int height) const
{
    const int x = column * kCellSize + kCellSize / 2, y = row * kCellSize + kCellSize / 2;
    return {x, y, static_cast<int>(std::lround(floorAt(x, y))) + height};
}

// Throws unless the mark appears exactly once in the art picture.
MapPoint MapBuilder::at(char mark, int height) const
{
    int found = 0;
    MapPoint p;
    for (int r = 0; r < rows(); ++r)
        for (int c = 0; c < columns(); ++c)
            if (art_[r][c] == mark) {
                p = cell(c, r, height);
                ++found;
            }
    if (found != 1)
        throw std::runtime_error(std::string("mark '") + mark + "' found " + std::to_string(found) +
                                 " times");
    return p;
}

// Negative coordinates are rejected first because integer division truncates toward zero and would
// map them to column or row 0; the point must lie strictly between floor and ceiling.
bool MapBuilder::isOpenAt(const MapPoint& p) const
{
    if (p.x < 0 || p.y < 0 || solid(p.x / kCellSize, p.y / kCellSize))
        return false;
    const CellFloor& f =
        floors_[static_cast<std::size_t>(p.y / kCellSize) * columns() + p.x / kCellSize];
    return p.z > floorAt(p.x, p.y) && p.z < f.ceiling;
}

// Depth-first flood over side-adjacent open cells from the from mark to the to mark, treating the
// closed mark's cell as rock ('\0' closes nothing); floor heights are not considered.
bool MapBuilder::connected(char from, char to, char closed) const
{
    const auto cellOf = [this](char mark) {
        const MapPoint p = at(mark, 0);
        return std::pair{p.x / kCellSize, p.y / kCellSize};
    };
    const auto target = cellOf(to);
    const auto shut = closed != '\0' ? cellOf(closed) : std::pair{-1, -1};
    std::vector<bool> seen(static_cast<std::size_t>(rows()) * columns(), false);
    std::vector<std::pair<int, int>> open = {cellOf(from)};
    while (!open.empty()) {
        const auto [c, r] = open.back();
        open.pop_back();
        // Cells are tested when popped, so pushing a cell twice is harmless, and the rock test
        // comes first so an out-of-grid cell never indexes seen.
        if (solid(c, r) || std::pair{c, r} == shut || seen[r * columns() + c])
            continue;
        if (std::pair{c, r} == target)
            return true;
        seen[r * columns() + c] = true;
        open.insert(open.end(), {{c + 1, r}, {c - 1, r}, {c, r + 1}, {c, r - 1}});
    }
    return false;
}

std::string MapBuilder::originText(const MapPoint& p)
{
    return std::to_string(p.x) + " " + std::to_string(p.y) + " " + std::to_string(p.z);
}

// The origin goes first, then the given properties; every key and value, the origin included, is
// checked against the limits below before the entity is kept.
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

// Places lights greedily in row order: a cell of the zone gets one only if no earlier light is
// within spacing cells. With spacing 2 along a row, lights land on every second cell, because a
// distance of exactly 2 cells is not counted as covered.
void MapBuilder::addZoneLights(char zone, double spacing, int radius, const std::string& color,
                               int belowCeiling)
{
    const Zone& z = zoneTable_.at(zone);
    std::vector<MapPoint> placed;
    for (int r = 0; r < rows(); ++r)
        for (int c = 0; c < columns(); ++c) {
            if (solid(c, r) || zones_[r][c] != zone)
                continue;
            MapPoint p = cell(c, r, 0);
            p.z = z.ceiling - belowCeiling;
            bool covered = false;
            for (const MapPoint& l : placed)
                if (std::hypot(double(l.x - p.x), double(l.y - p.y)) < spacing * kCellSize)
                    covered = true;
            if (covered)
                continue;
            placed.push_back(p);
            addPointEntity("Light", p, {{"radius", std::to_string(radius)}, {"color", color}});
        }
    // A zone with no open cells is an error rather than silently unlit.
    if (placed.empty())
        throw std::runtime_error(std::string("no cell of zone ") + zone + " for its lights");
}

// Marks a centred square of half-width halfSize on a flat open cell; a second call for the same
// cell replaces the first.
void MapBuilder::addFloorInset(int column, int row, int halfSize, const std::string& texture)
{
    if (solid(column, row) || isRamp(zones_[row][column]))
        throw std::runtime_error("a floor inset needs a flat open cell");
    if (halfSize <= 0 || 2 * halfSize >= kCellSize)
        throw std::runtime_error("a floor inset must lie inside its cell");
    insets_[row * columns() + column] = {halfSize, texture};
}

// Digits 0 to 9 in order, stopping at the first digit missing from the picture, so a '3' with no
// '2' is ignored; each digit used must appear exactly once.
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

// Writes x, then z, then y, so the map's height becomes the engine's Y; a line holding E ends the
// list.
std::string MapBuilder::aiPathText(int height) const
{
    std::ostringstream out;
    out << "// AI path: one waypoint a line, x y z in the engine's axes (Y up)\n";
    for (const MapPoint& p : waypoints(height))
        out << p.x << ' ' << p.z << ' ' << p.y << '\n';
    out << "E\n";
    return out.str();
}

// Each open cell yields a riser of rock, a floor slab (one sloped brush for a ramp), a ceiling
// slab and rock up to the top; each rock cell beside an open cell yields a stack of wall pieces.
std::vector<MapBuilder::Brush> MapBuilder::brushes() const
{
    std::vector<Brush> out;
    const auto block = [&out](int x0, int y0, int x1, int y1, int z0, int z1,
                              const std::string& texture) {
        out.push_back({x0, y0, x1, y1, z0, z1, z1, z1, z1, texture});
    };
    // Reaching one slab past the lowest floor and highest ceiling closes every column top and
    // bottom.
    const int bottom = baseZ_ - kSlab, top = topZ_ + kSlab;
    for (int r = 0; r < rows(); ++r)
        for (int c = 0; c < columns(); ++c) {
            const int x0 = c * kCellSize, x1 = x0 + kCellSize;
            const int y0 = r * kCellSize, y1 = y0 + kCellSize;
            if (!solid(c, r)) {
                const CellFloor& f = floors_[static_cast<std::size_t>(r) * columns() + c];
                const int lowest = std::min({f.z00, f.z10, f.z01, f.z11});
                const bool flat = f.z00 == f.z10 && f.z10 == f.z01 && f.z01 == f.z11;
                if (flat) {
                    // A slab of floor on a riser of rock.
                    if (lowest - kSlab > bottom)
                        block(x0, y0, x1, y1, bottom, lowest - kSlab, f.riser);
                    const auto inset = insets_.find(r * columns() + c);
                    if (inset == insets_.end()) {
                        block(x0, y0, x1, y1, lowest - kSlab, lowest, f.texture);
                    } else {
                        // The square in the middle, the cell's own floor round it.
                        const int h = inset->second.halfSize;
                        const int cx = x0 + kCellSize / 2, cy = y0 + kCellSize / 2;
                        const int z0 = lowest - kSlab;
                        // Two full-width strips on the smaller-y and larger-y sides, two side
                        // strips between them, then the inset square itself.
                        block(x0, y0, x1, cy - h, z0, lowest, f.texture);
                        block(x0, cy + h, x1, y1, z0, lowest, f.texture);
                        block(x0, cy - h, cx - h, cy + h, z0, lowest, f.texture);
                        block(cx + h, cy - h, x1, cy + h, z0, lowest, f.texture);
                        block(cx - h, cy - h, cx + h, cy + h, z0, lowest, inset->second.texture);
                    }
                } else {
                    out.push_back({x0, y0, x1, y1, bottom, f.z00, f.z10, f.z01, f.z11, f.texture});
                }
                block(x0, y0, x1, y1, f.ceiling, f.ceiling + kSlab, textures_.ceiling);
                if (f.ceiling + kSlab < top)
                    block(x0, y0, x1, y1, f.ceiling + kSlab, top, f.wall);
            } else if (touchesOpen(c, r)) {
                const std::string& wall = wallTextureAt(c, r);
                // Pieces break on the kWallPiece grid measured from baseZ_; if kSlab is smaller
                // than kWallPiece, the negative first quotient truncates to zero, so the first
                // piece runs from bottom to baseZ_ + kWallPiece.
                for (int z = bottom; z < top;) {
                    const int next =
                        std::min(top, baseZ_ + ((z - baseZ_) / kWallPiece + 1) * kWallPiece);
                    block(x0, y0, x1, y1, z, next, wall);
                    z = next;
                }
            }
        }
    return out;
}

std::string MapBuilder::brushText(const Brush& b)
{
    // Each face: three points on its plane, ordered so that
    // (p0 - p1) x (p2 - p1) points out of the brush, then the texture and its
    // axes in the editor's usual alignment. The top is a plane through three
    // of its corners (a ramp's corners lie in one plane).
    struct FaceDef {
        // Only the sign of this vector's dot product with the computed normal is used.
        Ivec outward;
        Ivec p[3];
        const char* axes;
    };
    const FaceDef faces[6] = {
        {{0, 0, 1},
         {{b.x0, b.y0, b.top00}, {b.x1, b.y0, b.top10}, {b.x0, b.y1, b.top01}},
         "[ 1 0 0 0 ] [ 0 -1 0 0 ]"},
        {{0, 0, -1},
         {{b.x0, b.y0, b.z0}, {b.x1, b.y0, b.z0}, {b.x0, b.y1, b.z0}},
         "[ 1 0 0 0 ] [ 0 -1 0 0 ]"},
        {{1, 0, 0},
         {{b.x1, b.y0, b.z0}, {b.x1, b.y1, b.z0}, {b.x1, b.y0, b.top10}},
         "[ 0 1 0 0 ] [ 0 0 -1 0 ]"},
        {{-1, 0, 0},
         {{b.x0, b.y0, b.z0}, {b.x0, b.y1, b.z0}, {b.x0, b.y0, b.top00}},
         "[ 0 1 0 0 ] [ 0 0 -1 0 ]"},
        {{0, 1, 0},
         {{b.x0, b.y1, b.z0}, {b.x1, b.y1, b.z0}, {b.x0, b.y1, b.top01}},
         "[ 1 0 0 0 ] [ 0 0 -1 0 ]"},
        {{0, -1, 0},
         {{b.x0, b.y0, b.z0}, {b.x1, b.y0, b.z0}, {b.x0, b.y0, b.top00}},
         "[ 1 0 0 0 ] [ 0 0 -1 0 ]"},
    };
    std::string text = "{\n";
    for (const FaceDef& f : faces) {
        Ivec p0 = f.p[0], p1 = f.p[1], p2 = f.p[2];
        // When the normal points inward, swapping p0 and p2 reverses it.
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
    // One worldspawn holds every brush; the brushes are rebuilt on each call, and point entities
    // follow as separate blocks in the order they were added.
    std::string text = "{\n\"classname\" \"worldspawn\"\n\"mapversion\" \"220\"\n";
    text += "\"wad\" \"" + wadPath_ + "\"\n";
    for (const Brush& box : brushes())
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
