// MapBuilder: turns a level drawn as a grid of cells into an editor map in the
// Worldcraft 220 text form that the converter reads, and into the AI path
// file text of its numbered waypoints.
//
// The level is a picture of text rows: '#' (or '%', the accent wall) is solid
// rock, every other character is open floor. Letters are anchors that the
// level design looks up to place entities; the digits 0-9 and the letters of
// `kWaypointMarks` after them are AI waypoints in that order. Each open cell
// becomes a floor slab and a ceiling slab; each solid cell that touches open
// floor becomes a wall block in two halves, so the walls carry vertices at
// mid height for the baked lighting. Lights are spread over the open floor
// so that every cell lies near one.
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
    std::map<char, std::string> floorByMark; // open cells whose floor differs
};

class MapBuilder {
public:
    static constexpr int kCellSize = 128;
    static constexpr int kSlab = 16; // thickness of floor and ceiling slabs

    // art: equal-length rows; floorZ and ceilingZ in editor units.
    MapBuilder(std::vector<std::string> art, int floorZ, int ceilingZ, LevelTextures textures,
               std::string wadPath);

    // Centre of the cell marked with `mark` at `height` above the floor.
    // Throws std::runtime_error when the mark is missing or not unique.
    MapPoint at(char mark, int height) const;
    // Centre of cell (column, row) at `height` above the floor.
    MapPoint cell(int column, int row, int height) const;
    bool isOpenAt(const MapPoint& p) const;

    // Appends a point entity placed at p ("origin" first after the class).
    void addPointEntity(const std::string& className, const MapPoint& p,
                        std::vector<std::pair<std::string, std::string>> properties = {});

    // Spreads ordinary lights over the open floor (see the file comment).
    void addCoverageLights(int radius, const std::string& color, int height);

    // The AI waypoints (the digits in order), in engine axes
    // (Y up) at `height` above the floor, one line each, ended by "E".
    std::string aiPathText(int height) const;
    std::vector<MapPoint> waypoints(int height) const;

    // The whole map file.
    std::string mapText() const;

    const std::vector<MapEntityDef>& entities() const { return entities_; }
    int floorZ() const { return floorZ_; }
    static std::string originText(const MapPoint& p);

private:
    struct Box {
        int x0, y0, z0, x1, y1, z1;
        std::string texture;
    };
    bool solid(int column, int row) const;
    bool touchesOpen(int column, int row) const;
    std::vector<Box> brushes() const;
    static std::string brushText(const Box& box);

    std::vector<std::string> art_;
    int floorZ_;
    int ceilingZ_;
    LevelTextures textures_;
    std::string wadPath_;
    std::vector<MapEntityDef> entities_;
    std::vector<MapPoint> lights_;
};

} // namespace content
