// TextureEntry: one distinct texture of the map, found in a WAD3 archive on
// its first use. The entries form an intrusive list (deleting an entry
// deletes the entries after it); ids follow the order of first use.
#pragma once

#include <cstdint>

namespace trevisk {

class TextureEntry {
public:
    // Longest texture name a WAD3 lump can hold.
    static constexpr int kMaxName = 16;

    TextureEntry();
    ~TextureEntry();
    TextureEntry(const TextureEntry&) = delete;
    TextureEntry& operator=(const TextureEntry&) = delete;

    // Looks for `name` in this list, then in the archive at base.
    // status 0: already listed (returned); 1: made from this archive and
    // appended (returned, id not yet set); 2: found nowhere (null).
    // Throws CWADException when the archive is malformed (after unmapping it).
    TextureEntry* findOrLoad(const char* name, const std::uint8_t* base, std::uint32_t size,
                             int& status);

    // Entries in the list starting here.
    int count() const;

    TextureEntry* next = nullptr;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t id = 0;
    char name[kMaxName + 1];
};

} // namespace trevisk
