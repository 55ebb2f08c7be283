// PCX picture writer: 8 bits, one plane, run-length encoded, palette trailer.
#include "PcxWriter.h"

#include "BmpWriter.h"

#include <algorithm>

namespace content {
namespace {

// Patches a little-endian 16-bit value into the already sized 128-byte header at a fixed byte
// offset.
void putLe16(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v)
{
    out[at] = static_cast<std::uint8_t>(v);
    out[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

} // namespace

std::vector<std::uint8_t> encodePcxRle(const std::vector<std::uint8_t>& line)
{
    std::vector<std::uint8_t> out;
    std::size_t i = 0;
    while (i < line.size()) {
        const std::uint8_t value = line[i];
        std::size_t run = 1;
        // A run stops at 63 bytes, the most that the 6-bit count in a 0xC0 byte can hold.
        while (i + run < line.size() && line[i + run] == value && run < 63)
            ++run;
        // A count byte comes before every run and before any single value of 0xC0 or more, since
        // such a value would otherwise read as a count. For example, {5, 5, 5, 0xC7} becomes C3 05
        // C1 C7, and 100 equal bytes v become FF v E5 v.
        if (run > 1 || value >= 0xC0)
            out.push_back(static_cast<std::uint8_t>(0xC0 | run));
        out.push_back(value);
        i += run;
    }
    return out;
}

std::vector<std::uint8_t> makePcx(int width, int height, const std::vector<std::uint8_t>& indices,
                                  const std::vector<std::uint8_t>& paletteRgb)
{
    if (width <= 0 || height <= 0 || width > 65536 || height > 65536 ||
        indices.size() != static_cast<std::size_t>(width) * height || paletteRgb.size() > 768)
        return {};
    // Rounds the width up to an even byte count, so width 5 stores 6 bytes per line.
    const int bytesPerLine = (width + 1) & ~1;

    std::vector<std::uint8_t> out(128, 0);
    out[0] = 10; // ZSoft
    out[1] = 5;  // version 3.0 and later
    out[2] = 1;  // run-length encoding
    out[3] = 8;  // bits per pixel and plane
    putLe16(out, 4, 0);
    putLe16(out, 6, 0);
    // The picture window runs from (0, 0) to (width - 1, height - 1), with 72 dots per inch on
    // both axes.
    putLe16(out, 8, static_cast<std::uint32_t>(width - 1));
    putLe16(out, 10, static_cast<std::uint32_t>(height - 1));
    putLe16(out, 12, 72);
    putLe16(out, 14, 72);
    out[65] = 1; // planes
    putLe16(out, 66, static_cast<std::uint32_t>(bytesPerLine));
    putLe16(out, 68, 1); // colour palette

    // The buffer is zeroed once and only the first width bytes are copied into it for each row, so
    // an odd width's pad byte stays 0 on every line; the pad byte is encoded along with the row.
    std::vector<std::uint8_t> line(bytesPerLine, 0);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* src = indices.data() + static_cast<std::size_t>(y) * width;
        std::copy(src, src + width, line.begin());
        const std::vector<std::uint8_t> packed = encodePcxRle(line);
        out.insert(out.end(), packed.begin(), packed.end());
    }

    // Writes the marker 12, then the palette padded with black to 768 bytes, so a 3-byte palette
    // gets 765 zeros.
    out.push_back(12);
    out.insert(out.end(), paletteRgb.begin(), paletteRgb.end());
    out.resize(out.size() + (768 - paletteRgb.size()), 0);
    return out;
}

std::vector<std::uint8_t> makeSolidPcx(int width, int height, std::uint8_t r, std::uint8_t g,
                                       std::uint8_t b)
{
    if (width <= 0 || height <= 0)
        return {};
    std::vector<std::uint8_t> indices(static_cast<std::size_t>(width) * height, 0);
    // Every index is 0 and the palette has one entry; makePcx pads the other 255 entries.
    return makePcx(width, height, indices, {r, g, b});
}

bool writePcx(const std::string& path, int width, int height,
              const std::vector<std::uint8_t>& indices, const std::vector<std::uint8_t>& paletteRgb)
{
    const std::vector<std::uint8_t> bytes = makePcx(width, height, indices, paletteRgb);
    return !bytes.empty() && writeFileBytes(path, bytes);
}

} // namespace content
