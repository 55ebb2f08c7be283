// Wad3Writer: builds WAD3 texture archives (the editor's texture format) from
// RGB pictures. Each picture becomes a full miptex lump: its name, its size,
// four mip levels of 8-bit palette indices and a 256-colour palette. Raw
// lumps of any type can be added too, so tests can make odd archives.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace content {

class Wad3Writer {
public:
    // Lump type of a miptex texture in a WAD3 directory.
    static constexpr std::uint8_t kMiptexType = 0x43;

    // Adds a texture lump made from an RGB picture (3 bytes a texel, rows top
    // to bottom). The name keeps at most 16 characters; a name of exactly 16
    // characters is stored without a terminating NUL, as the format allows.
    // Returns false (and adds nothing) when the picture data does not match
    // width * height * 3 bytes.
    bool addTexture(const std::string& name, std::uint32_t width, std::uint32_t height,
                    const std::vector<std::uint8_t>& rgb);

    // Adds a texture lump with a solid colour.
    bool addSolidTexture(const std::string& name, std::uint32_t width, std::uint32_t height,
                         std::uint8_t r, std::uint8_t g, std::uint8_t b);

    // Adds a lump with the given directory type and contents, stored as is.
    void addRawLump(const std::string& name, std::uint8_t type,
                    const std::vector<std::uint8_t>& data);

    // The whole archive: header, lumps, directory.
    std::vector<std::uint8_t> build() const;

    // Writes the archive to a file; false when the file cannot be written.
    bool write(const std::string& path) const;

    // The miptex lump for an RGB picture, as addTexture stores it.
    static std::vector<std::uint8_t> makeMiptex(const std::string& name, std::uint32_t width,
                                                std::uint32_t height,
                                                const std::vector<std::uint8_t>& rgb);

private:
    struct Lump {
        std::string name;
        std::uint8_t type;
        std::vector<std::uint8_t> data;
    };
    std::vector<Lump> lumps_;
};

} // namespace content
