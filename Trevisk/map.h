// MapParser: reads an editor map (Worldcraft text format, "mapversion" "220")
// into the converter's entities, mapping the WAD3 archives the map names and
// building each brush's polygons as soon as the brush is read. Every error
// is one line on standard output and fails the whole parse.
#pragma once

#include "MapFileReader.h"

#include <cstdint>
#include <string>
#include <vector>

namespace trevisk {

class Brush;
class Face;
class MapEntity;
class MapProperty;
struct Plane;
class TextureEntry;
struct Vec3;

class MapParser {
public:
    // Parse statuses.
    static constexpr int kOk = 0, kError = 1, kEnd = 2;
    // Longest token or quoted string kept; a longer run is cut there and the
    // rest starts the next token.
    static constexpr int kMaxToken = 512;

    MapParser() = default;
    ~MapParser();
    MapParser(const MapParser&) = delete;
    MapParser& operator=(const MapParser&) = delete;

    // Parses the map at path. On success hands out the entity list and the
    // texture list (the caller owns both). May throw CWADException, or
    // DegeneratePolygon, after releasing everything it holds.
    bool parseMap(const char* path, MapEntity** entities, TextureEntry** textures);

    int parseEntity(MapEntity** entity);
    int parseProperty(MapProperty** property);
    int parseBrush(Brush** brush);
    int parseFace(Face** face);
    int readPlanePoint(Vec3& point);
    int readTextureAxis(Plane& axis);
    int getToken();
    int getQuotedString();

    const char* currentToken() const { return token; }
    int entities() const { return entityCount; }
    int polygons() const { return polygonCount; }
    int textureTotal() const { return textureCount; }

private:
    // Reads one byte and steps back; 1 on a read failure, NUL at the end.
    int peek(std::uint8_t& byte);
    // The face's texture lookup through the mapped archives.
    TextureEntry* findTexture(const char* name);
    // Unmaps every archive and frees the WAD tables.
    void releaseWads();
    void releaseAll();
    static double number(const char* text);

    char token[kMaxToken + 1] = {};
    MapFileReader mapFile;
    int wadCount = 0;
    std::vector<const std::uint8_t*> wadBases;
    std::vector<std::uint32_t> wadSizes;
    TextureEntry* textures = nullptr;
    int entityCount = 0, polygonCount = 0, textureCount = 0;
};

} // namespace trevisk
