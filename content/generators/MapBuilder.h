// MapBuilder: turns a level drawn as a grid of cells into an editor map in the
// Worldcraft 220 text form that the converter reads, and into the AI path
// file text of its numbered waypoints.
//
// The level is two pictures of text rows of one size. The first, the art:
// '#' (or '%', the accent wall) is solid rock, every other character is open
// floor. Letters are anchors that the level layout looks up to place
// entities; the digits 0-9 are AI waypoints in that order. The second, the
// zones: each open cell names its zone (a floor height, a ceiling height and
// a floor texture), or is a ramp cell: '>' rises towards higher columns,
// '<' towards lower ones, 'v' towards higher rows and '^' towards lower ones.
// A run of ramp cells climbs evenly from the zone before it to the zone after
// it. Each open cell becomes a floor block (a slab on a wall-textured riser,
// or a sloped block for a ramp) and a ceiling slab with rock above it; each
// solid cell that touches open floor becomes a wall column cut every
// `kWallPiece` units, so the walls carry vertices for the baked lighting.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace content {

// A point in the editor's axes (Z up), whole units.
struct MapPoint {
    int x = 0;
    int y = 0;
    int z = 0;
};

// One entity: its class name and further properties, in map order.
struct MapEntityDef {
    std::string className;
    std::vector<std::pair<std::string, std::string>> properties;
};

// Textures of a level's surfaces.
struct LevelTextures {
    std::string floor;
    std::string wall;
    std::string accentWall; // '%' cells
    std::string ceiling;
};

// One zone of floor: its height, its ceiling and its floor texture ("" for
// the level's floor texture). `wallTexture` ("" for the level's wall) dresses
// the zone's own faces of rock: the rock above its ceiling (a lintel where it
// is lower than its neighbour's), the wall columns beside it and, unless
// `riserTexture` names another, the riser under its floor slab (the face of a
// ledge). A `frame` zone's wall texture
// wins over its neighbours' on the columns it touches, so a level end can
// stand in a frame of its own.
struct Zone {
    Zone() = default;
    Zone(int floor, int ceiling, std::string floorTexture = "", std::string wallTexture = "",
         std::string riserTexture = "", bool frame = false)
        : floor(floor), ceiling(ceiling), floorTexture(std::move(floorTexture)),
          wallTexture(std::move(wallTexture)), riserTexture(std::move(riserTexture)), frame(frame)
    {}
    int floor = 0;
    int ceiling = 256;
    std::string floorTexture;
    std::string wallTexture;
    std::string riserTexture;
    bool frame = false;
};

class MapBuilder {
public:
    static constexpr int kCellSize = 128;
    static constexpr int kSlab = 16;       // thickness of floor and ceiling slabs
    static constexpr int kWallPiece = 128; // height of one wall block
    // Steepest ramp, rise over run: the body walks up slopes well below
    // 2/3 (its walking speed against gravity's pull along the slope).
    static constexpr double kSteepestRamp = 0.4;

    // art and zones: equal-length rows of the same count; zoneTable gives
    // every zone letter that an open cell of `zones` names.
    MapBuilder(std::vector<std::string> art, std::vector<std::string> zones,
               std::map<char, Zone> zoneTable, LevelTextures textures, std::string wadPath);

    // Centre of the cell marked with `mark` at `height` above its floor.
    // Throws std::runtime_error when the mark is missing or not unique.
    MapPoint at(char mark, int height) const;
    // Centre of cell (column, row) at `height` above its floor.
    MapPoint cell(int column, int row, int height) const;
    // The point lies in an open cell above its floor and below its ceiling.
    bool isOpenAt(const MapPoint& p) const;
    // Whether open cells (side by side, not corner to corner) lead from the
    // cell of mark `from` to the cell of mark `to` without passing the cell
    // of mark `closed` ('\0' for none).
    bool connected(char from, char to, char closed) const;
    // Floor height of an open cell at a point (ramps interpolate).
    double floorAt(double x, double y) const;

    // Appends a point entity placed at p ("origin" first after the class).
    void addPointEntity(const std::string& className, const MapPoint& p,
                        std::vector<std::pair<std::string, std::string>> properties = {});

    // Lights over every cell of a zone, no two closer than `spacing` cells
    // and every cell of the zone within `spacing` cells of one, each
    // `belowCeiling` units under the zone's ceiling.
    void addZoneLights(char zone, double spacing, int radius, const std::string& color,
                       int belowCeiling);

    // Draws the floor of the flat cell (column, row) in `texture` over the
    // square of half-size `halfSize` around the cell's centre, and the rest
    // of the cell in its zone's floor: a mark the size of what it marks. The
    // texture keeps its alignment, so the square shows the middle of a
    // picture a cell wide.
    void addFloorInset(int column, int row, int halfSize, const std::string& texture);

    // The AI waypoints (the digits in order), in engine axes
    // (Y up) at `height` above the floor, one line each, ended by "E".
    std::string aiPathText(int height) const;
    std::vector<MapPoint> waypoints(int height) const;

    // The whole map file.
    std::string mapText() const;

    const std::vector<MapEntityDef>& entities() const { return entities_; }
    int columns() const { return static_cast<int>(art_[0].size()); }
    int rows() const { return static_cast<int>(art_.size()); }
    bool solid(int column, int row) const;
    static std::string originText(const MapPoint& p);

private:
    // A brush: an upright block over [x0, x1] x [y0, y1] from z0 up to a
    // plane top given by its heights at the four corners.
    struct Brush {
        int x0, y0, x1, y1, z0;
        int top00, top10, top01, top11; // (x0,y0) (x1,y0) (x0,y1) (x1,y1)
        std::string texture;
    };
    // Floor heights of an open cell at its corners, as in Brush.
    struct CellFloor {
        int z00, z10, z01, z11;
        int ceiling;
        std::string texture;
        std::string wall;  // rock above the ceiling
        std::string riser; // under the floor slab
    };
    CellFloor cellFloor(int column, int row) const;
    const Zone& zoneOf(int column, int row) const;
    bool touchesOpen(int column, int row) const;
    // The texture of the wall column at a solid cell that touches open floor.
    const std::string& wallTextureAt(int column, int row) const;
    // The zone of an open cell, ramps taking the zone at their low end.
    const Zone& zoneForTexture(int column, int row) const;
    std::vector<Brush> brushes() const;
    static std::string brushText(const Brush& brush);

    std::vector<std::string> art_;
    std::vector<std::string> zones_;
    std::map<char, Zone> zoneTable_;
    int baseZ_ = 0; // lowest floor
    int topZ_ = 0;  // highest ceiling
    LevelTextures textures_;
    std::string wadPath_;
    std::vector<MapEntityDef> entities_;
    std::vector<CellFloor> floors_; // by row * columns + column
    struct Inset {
        int halfSize;
        std::string texture;
    };
    std::map<int, Inset> insets_; // by row * columns + column
};

} // namespace content
