// BMP picture writer: 8, 24 and 32 bits per pixel, uncompressed, bottom-up.
#include "BmpWriter.h"
#include "LittleEndian.h"

#include <cstdio>

namespace content {
namespace {

// Both headers; `paletteEntries` 4-byte entries follow them before the pixels.
std::vector<std::uint8_t> headers(int width, int height, int bits, std::uint32_t imageSize,
                                  std::uint32_t paletteEntries)
{
    // Builds the 14-byte file header and the 40-byte info header, 54 bytes in all, the pixel
    // offset counting the palette that the caller appends after them.
    std::vector<std::uint8_t> out;
    // For an 8-bit picture with 256 palette entries this is 54 + 256 * 4 = 1078.
    const std::uint32_t pixelOffset = BmpLayout::kHeaderSize + paletteEntries * 4;
    out.push_back('B');
    out.push_back('M');
    putLe32(out, pixelOffset + imageSize); // file size
    putLe32(out, 0);                       // reserved
    putLe32(out, pixelOffset);
    // Size of the info header.
    putLe32(out, 40);
    putLe32(out, static_cast<std::uint32_t>(width));
    // A positive height tells readers the rows are stored bottom row first, which is how the row
    // loops below write them.
    putLe32(out, static_cast<std::uint32_t>(height));
    putLe16(out, 1); // planes
    putLe16(out, static_cast<std::uint32_t>(bits));
    putLe32(out, 0); // no compression
    putLe32(out, imageSize);
    putLe32(out, 2835); // 72 dpi
    putLe32(out, 2835);
    // Number of palette colours used; the following zero means all of them are important.
    putLe32(out, paletteEntries);
    putLe32(out, 0);
    return out;
}

std::uint32_t rowBytes(int width, int bytesPerPixel)
{
    // Rounds each row up to a multiple of 4 bytes: width 5 at 3 bytes a pixel gives 15, plus 3 is
    // 18, masked down to 16.
    return (static_cast<std::uint32_t>(width) * bytesPerPixel + 3u) & ~3u;
}

} // namespace

std::vector<std::uint8_t> makeBmp24(int width, int height, const std::vector<std::uint8_t>& rgb)
{
    // A size mismatch or non-positive side gives an empty vector, the failure signal that
    // writeBmp24 checks.
    if (width <= 0 || height <= 0 || rgb.size() != static_cast<std::size_t>(width) * height * 3)
        return {};
    const std::uint32_t row = rowBytes(width, 3);
    std::vector<std::uint8_t> out = headers(width, height, 24, row * height, 0);
    // Walks the source from its last row up, so the file's first stored row is the picture's
    // bottom.
    for (int y = height - 1; y >= 0; --y) {
        const std::uint8_t* src = rgb.data() + static_cast<std::size_t>(y) * width * 3;
        for (int x = 0; x < width; ++x) {
            // Stores each pixel as blue, green, red, the byte order the format uses.
            out.push_back(src[x * 3 + 2]);
            out.push_back(src[x * 3 + 1]);
            out.push_back(src[x * 3 + 0]);
        }
        // Pads the row to rowBytes with zeros; width 5 writes 15 pixel bytes and 1 pad byte.
        for (std::uint32_t pad = width * 3u; pad < row; ++pad)
            out.push_back(0);
    }
    return out;
}

std::vector<std::uint8_t> makeSolidBmp24(int width, int height, std::uint8_t r, std::uint8_t g,
                                         std::uint8_t b)
{
    if (width <= 0 || height <= 0)
        return {};
    std::vector<std::uint8_t> rgb;
    rgb.reserve(static_cast<std::size_t>(width) * height * 3);
    for (int i = 0; i < width * height; ++i) {
        rgb.push_back(r);
        rgb.push_back(g);
        rgb.push_back(b);
    }
    return makeBmp24(width, height, rgb);
}

std::vector<std::uint8_t> makeBmp8(int width, int height, const std::vector<std::uint8_t>& indices,
                                   const std::vector<std::uint8_t>& paletteRgb)
{
    // The palette must be whole RGB triples and at most 256 of them.
    if (width <= 0 || height <= 0 || indices.size() != static_cast<std::size_t>(width) * height ||
        paletteRgb.size() % 3 != 0 || paletteRgb.size() > 768)
        return {};
    const std::uint32_t entries = static_cast<std::uint32_t>(paletteRgb.size() / 3);
    const std::uint32_t row = rowBytes(width, 1);
    std::vector<std::uint8_t> out = headers(width, height, 8, row * height, entries);
    // Each palette entry becomes four bytes, blue, green, red and a zero reserved byte, which is
    // why headers adds entries * 4 to the pixel offset.
    for (std::uint32_t i = 0; i < entries; ++i) {
        out.push_back(paletteRgb[i * 3 + 2]);
        out.push_back(paletteRgb[i * 3 + 1]);
        out.push_back(paletteRgb[i * 3 + 0]);
        out.push_back(0);
    }
    for (int y = height - 1; y >= 0; --y) {
        const std::uint8_t* src = indices.data() + static_cast<std::size_t>(y) * width;
        out.insert(out.end(), src, src + width);
        // Pads index rows the same way; width 5 gets 3 zero bytes to reach 8.
        for (std::uint32_t pad = width; pad < row; ++pad)
            out.push_back(0);
    }
    return out;
}

std::vector<std::uint8_t> makeBmp32(int width, int height, const std::vector<std::uint8_t>& rgba)
{
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<std::size_t>(width) * height * 4)
        return {};
    // Rows of 4-byte pixels are already a multiple of 4, so no padding loop is needed.
    std::vector<std::uint8_t> out = headers(width, height, 32, rowBytes(width, 4) * height, 0);
    for (int y = height - 1; y >= 0; --y) {
        const std::uint8_t* src = rgba.data() + static_cast<std::size_t>(y) * width * 4;
        for (int x = 0; x < width; ++x) {
            out.push_back(src[x * 4 + 2]);
            out.push_back(src[x * 4 + 1]);
            out.push_back(src[x * 4 + 0]);
            // Alpha stays last, giving BGRA.
            out.push_back(src[x * 4 + 3]);
        }
    }
    return out;
}

void patchLe32(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint32_t value)
{
    // An offset past the end grows the vector with zeros first, so a patch never writes out of
    // range.
    if (offset + 4 > bytes.size())
        bytes.resize(offset + 4, 0);
    // Lowest byte first, matching the header's little-endian fields.
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

bool writeFileBytes(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    // An empty vector writes nothing and still counts as success; the fclose result is checked
    // too, so a failure while flushing is reported.
    const bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

bool writeBmp24(const std::string& path, int width, int height,
                const std::vector<std::uint8_t>& rgb)
{
    const std::vector<std::uint8_t> bytes = makeBmp24(width, height, rgb);
    // Bad data returns false before any file is opened, so no file is created for it.
    return !bytes.empty() && writeFileBytes(path, bytes);
}

} // namespace content
