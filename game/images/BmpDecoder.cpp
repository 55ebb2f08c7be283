// 24-bit BMP decoding: the header check shared by every BMP loader, the row
// packing and the colour order, and the whole-file decoder of the pictures
// and skins.
#include "images/BmpDecoder.h"

#include "core/LittleEndian.h"

#include <cstring>
#include <string>
#include <utility>

namespace {

// Stores the reason only when one is asked for, and returns false so that a check can return its
// result directly.
bool refuse(std::string* why, const std::string& text)
{
    if (why)
        *why = text;
    return false;
}

} // namespace

bool readBmpHeaders(const std::uint8_t* fileHeader, const std::uint8_t* info, std::size_t infoSize,
                    std::uint64_t fileSize, BmpHeader& header, std::string* why)
{
    header = BmpHeader{};
    if (!fileHeader || fileHeader[0] != 'B' || fileHeader[1] != 'M')
        return refuse(why, "not a BMP picture");
    if (!info || infoSize < kBmpInfoHeaderSize)
        return refuse(why, "a BMP info header shorter than 40 bytes");
    const std::int32_t width = readLeInt32(info + 4);
    const std::int32_t height = readLeInt32(info + 8);
    header.width = width;
    header.height = height;
    header.bitsPerPixel = readLe16(info + 14);
    if (header.bitsPerPixel != 24)
        return refuse(why, "a BMP of " + std::to_string(header.bitsPerPixel) +
                               " bits a pixel (only 24-bit BMPs are read)");
    if (width <= 0 || height <= 0 || width > kMaxPictureSide || height > kMaxPictureSide)
        return refuse(why, "a BMP of " + std::to_string(width) + " x " + std::to_string(height) +
                               " pixels (sides of 1 to " + std::to_string(kMaxPictureSide) +
                               " are read)");

    const std::uint64_t offset = readLe32(fileHeader + 10);
    // Checked before the subtraction below, so the count of bytes after the offset can never wrap
    // around.
    if (offset > fileSize)
        return refuse(why,
                      "pixel offset " + std::to_string(offset) + " beyond the end of the file");
    const std::uint64_t available = fileSize - offset;
    // With width 5 and height 2, rows of 15 bytes pad to 16, giving 30 bytes tight and 32 padded.
    const std::uint64_t rowBytes = 3ull * static_cast<std::uint64_t>(width);
    const std::uint64_t paddedRowBytes = (rowBytes + 3) & ~3ull;
    const std::uint64_t tightBytes = rowBytes * static_cast<std::uint64_t>(height);
    const std::uint64_t paddedBytes = paddedRowBytes * static_cast<std::uint64_t>(height);
    std::uint64_t count = readLe32(info + 20);
    // With 30 bytes after the offset, the padded 32 do not fit, so the tight 30 are taken.
    if (count == 0)
        count = paddedBytes <= available ? paddedBytes : tightBytes;
    if (count < tightBytes)
        return refuse(why, "image size " + std::to_string(count) + " below the " +
                               std::to_string(tightBytes) + " bytes of its pixels");
    if (count > available)
        return refuse(why, "pixel data of " + std::to_string(count) +
                               " bytes runs past the end of the file");

    header.imageSize = static_cast<std::uint32_t>(count);
    header.pixelOffset = static_cast<std::uint32_t>(offset);
    // Width 4 gives rows of 12 bytes, already a multiple of 4, so rows never count as padded
    // whatever the count.
    header.paddedRows = paddedRowBytes != rowBytes && count >= paddedBytes;
    return true;
}

void packBmpRows(std::uint8_t* pixels, const BmpHeader& header)
{
    if (!pixels || !header.paddedRows)
        return;
    const std::size_t rowBytes = 3 * static_cast<std::size_t>(header.width);
    const std::size_t paddedRowBytes = (rowBytes + 3) & ~std::size_t(3);
    // Row 0 is already in place and each later row moves toward the start, with memmove handling
    // the overlap; with width 5, row 1 moves from byte 16 to byte 15.
    for (int row = 1; row < header.height; ++row)
        std::memmove(pixels + row * rowBytes, pixels + row * paddedRowBytes, rowBytes);
}

void swapRedBlue(unsigned char* pixels, int width, int height)
{
    if (!pixels || width <= 0 || height <= 0)
        return;
    // The pixel count is computed in long, so width times height is not multiplied in int.
    for (long i = long(width) * long(height) - 1; i >= 0; --i) {
        unsigned char* p = pixels + i * 3;
        std::swap(p[0], p[2]);
    }
}

std::vector<std::uint8_t> decodeBmpRgb(const std::uint8_t* data, std::size_t size,
                                       BmpHeader& header)
{
    header = BmpHeader{};
    if (!data || size < kBmpFileHeaderSize + kBmpInfoHeaderSize)
        return {};
    BmpHeader h;
    // The whole buffer is passed as the file and everything after the file header as the info
    // header, so the offset and size checks run against the bytes in memory.
    if (!readBmpHeaders(data, data + kBmpFileHeaderSize, size - kBmpFileHeaderSize, size, h))
        return {};
    const std::uint8_t* stored = data + h.pixelOffset;
    std::vector<std::uint8_t> rgb(stored, stored + h.imageSize);
    // Packing works inside the copy; the resize then drops whatever lies past the tight rows, such
    // as the padding bytes at the end.
    packBmpRows(rgb.data(), h);
    rgb.resize(3 * static_cast<std::size_t>(h.width) * static_cast<std::size_t>(h.height));
    swapRedBlue(rgb.data(), h.width, h.height);
    // The header is filled only once the pixels are decoded, so any refusal leaves it cleared.
    header = h;
    return rgb;
}

std::vector<std::uint8_t> rgbToRgbaBlackTransparent(const std::vector<std::uint8_t>& rgb)
{
    // Bytes after the last whole triple are left out.
    const std::size_t count = rgb.size() / 3;
    std::vector<std::uint8_t> rgba(count * 4);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t r = rgb[i * 3], g = rgb[i * 3 + 1], b = rgb[i * 3 + 2];
        rgba[i * 4] = r;
        rgba[i * 4 + 1] = g;
        rgba[i * 4 + 2] = b;
        // Only exact black turns transparent; (1, 0, 0) stays opaque.
        rgba[i * 4 + 3] = (r == 0 && g == 0 && b == 0) ? 0 : 255;
    }
    return rgba;
}
