// MapEntity: one entity of the parsed map (its properties in map order and
// the polygons of its brushes after the union), in an intrusive list whose
// head owns its followers, with its level-file and dump records.
#pragma once

namespace trevisk {

class OutputFile;

class MapProperty;
class Poly;

class MapEntity {
public:
    MapEntity() = default;
    ~MapEntity();
    MapEntity(const MapEntity&) = delete;
    MapEntity& operator=(const MapEntity&) = delete;

    // Whether the level file can carry the entity: it needs a first property
    // whose value (the class name) can stand as an item line.
    bool writable() const;
    int writableCount() const;
    int count() const;

    // Writes this entity and its followers: the writable ones to the level
    // file and its binary twin (when both are given), every one to the
    // readable dump (when given). Each number is formatted once for both
    // text files.
    void write(OutputFile* binary, OutputFile* level, OutputFile* dump) const;
    // Writes this entity and its followers to the readable dump.
    void writeDump(OutputFile& dump) const;

    MapEntity* next = nullptr;
    MapProperty* properties = nullptr;
    Poly* polys = nullptr;
    // The polygons of polys that write() writes, once counted (-1 before).
    int writablePolys = -1;
};

} // namespace trevisk
