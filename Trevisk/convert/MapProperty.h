// MapProperty: one key and value of a map entity, in an intrusive list whose
// head owns its followers, with its records for the level file and its twin.
#pragma once

#include <string>

namespace trevisk {

class OutputFile;

class MapProperty {
public:
    MapProperty() = default;
    ~MapProperty();
    MapProperty(const MapProperty&) = delete;
    MapProperty& operator=(const MapProperty&) = delete;

    void setName(const std::string& text) { name = text; }
    void setValue(const std::string& text) { value = text; }

    // Whether the level file can carry this property: a key or value that
    // is empty, begins with '/' or holds a line break would read in the game
    // as an empty or comment line, or as the next item.
    bool writable() const;
    // Writable properties of the list starting here.
    int writableCount() const;
    int count() const;

    // Writes this property and its writable followers (name and value to
    // both streams).
    void write(OutputFile& binary, OutputFile& level) const;

    std::string name;
    std::string value;
    MapProperty* next = nullptr;
};

// Whether a text can stand as an item line of the level file.
bool isItemLine(const std::string& text);

} // namespace trevisk
