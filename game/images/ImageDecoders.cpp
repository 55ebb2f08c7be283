// BMP, PCX and TGA decoding with every size checked against the input.
#include "images/ImageDecoders.h"

#include <utility>

namespace {

// Little-endian reads; le32 joins two 16-bit halves, low half first.
std::uint32_t le16(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8);
}

std::uint32_t le32(const std::uint8_t* p)
{
    return le16(p) | (le16(p + 2) << 16);
}

constexpr std::size_t kBmpFileHeader = 14;
constexpr std::size_t kBmpInfoHeader = 40;
constexpr std::size_t kPcxHeader = 128;
// The trailer at the file's end: one marker byte, then 768 palette bytes.
constexpr std::size_t kPcxPaletteTrailer = 769;
constexpr std::size_t kTgaHeader = 18;

} // namespace

// The header stays cleared on any refusal; it is filled only after every check passes.
std::vector<std::uint8_t> decodeBmpRgb(const std::uint8_t* data, std::size_t size, BmpHeader& header)
{
    header = BmpHeader{};
    if (!data || size < kBmpFileHeader + kBmpInfoHeader || data[0] != 'B' || data[1] != 'M')
        return {};
    const std::uint8_t* info = data + kBmpFileHeader;
    const auto width = static_cast<std::int32_t>(le32(info + 4));
    const auto height = static_cast<std::int32_t>(le32(info + 8));
    const int bits = static_cast<int>(le16(info + 14));
    std::uint64_t imageSize = le32(info + 20);
    const std::uint64_t pixelOffset = le32(data + 10);

    if (width <= 0 || height <= 0 || width > kMaxPictureSide || height > kMaxPictureSide)
        return {};
    if (bits != 24)
        return {};
    const std::uint64_t rowBytes = 3ull * static_cast<std::uint64_t>(width);
    const std::uint64_t paddedRowBytes = (rowBytes + 3) & ~3ull;
    const std::uint64_t needed = rowBytes * static_cast<std::uint64_t>(height);
    // An image size of 0 is always taken as padded rows; for example, width 5 and height 2 give
    // 32.
    if (imageSize == 0)
        imageSize = paddedRowBytes * static_cast<std::uint64_t>(height);
    // The offset and the size each come from 32 bits, so their sum in 64 bits cannot overflow.
    if (imageSize < needed || pixelOffset > size || pixelOffset + imageSize > size)
        return {};
    // The RGBA copy of the picture must stay addressable with 32-bit sizes.
    if (imageSize / 3 * 4 > 0xFFFFFFFFull)
        return {};

    header.width = width;
    header.height = height;
    header.imageSize = static_cast<std::uint32_t>(imageSize);
    header.pixelOffset = static_cast<std::uint32_t>(pixelOffset);
    header.bitsPerPixel = bits;

    std::vector<std::uint8_t> rgb;
    const std::uint8_t* pixels = data + pixelOffset;
    // Padding is dropped only when rows need it and the image size covers it; otherwise all
    // imageSize bytes are copied as they stand.
    if (paddedRowBytes != rowBytes && imageSize >= paddedRowBytes * static_cast<std::uint64_t>(height)) {
        // Rows padded to 4 bytes, as the format stores them: drop the padding.
        rgb.reserve(needed);
        for (std::int32_t y = 0; y < height; ++y, pixels += paddedRowBytes)
            rgb.insert(rgb.end(), pixels, pixels + rowBytes);
    } else {
        rgb.assign(pixels, pixels + imageSize);
    }
    // The i + 2 bound leaves a trailing partial pixel untouched.
    for (std::size_t i = 0; i + 2 < rgb.size(); i += 3)
        std::swap(rgb[i], rgb[i + 2]);
    return rgb;
}

std::vector<std::uint8_t> rgbToRgbaBlackTransparent(const std::vector<std::uint8_t>& rgb)
{
    const std::size_t count = rgb.size() / 3;
    std::vector<std::uint8_t> rgba(count * 4);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t r = rgb[i * 3], g = rgb[i * 3 + 1], b = rgb[i * 3 + 2];
        rgba[i * 4] = r;
        rgba[i * 4 + 1] = g;
        rgba[i * 4 + 2] = b;
        rgba[i * 4 + 3] = (r == 0 && g == 0 && b == 0) ? 0 : 255;
    }
    return rgba;
}

bool decodePcx(const std::uint8_t* data, std::size_t size, PcxPicture& out)
{
    out = PcxPicture{};
    // Refused when the data cannot hold the 128-byte header plus the palette trailer, or when the
    // first two bytes are not 10 and 5.
    if (!data || size < kPcxHeader + kPcxPaletteTrailer || data[0] != 10 || data[1] != 5)
        return false;
    PcxBounds b;
    b.xmin = static_cast<int>(le16(data + 4));
    b.ymin = static_cast<int>(le16(data + 6));
    b.xmax = static_cast<int>(le16(data + 8));
    b.ymax = static_cast<int>(le16(data + 10));
    // The bounds are inclusive: xmin 0 and xmax 319 give a width of 320.
    const int width = b.xmax - b.xmin + 1;
    const int height = b.ymax - b.ymin + 1;
    if (width < 1 || height < 1 || width > kMaxPictureSide || height > kMaxPictureSide)
        return false;
    // Palette indices are 8 bits in one plane; any other layout is not.
    if (data[3] != 8 || data[65] != 1)
        return false;
    // Each row is stored as bytes-per-line bytes (the width padded to an
    // even length), which cannot be fewer than the width.
    const std::size_t bytesPerLine = le16(data + 66);
    if (bytesPerLine < static_cast<std::size_t>(width))
        return false;

    // Start of the trailer; the size check above keeps it at or past the header's end.
    const std::size_t dataEnd = size - kPcxPaletteTrailer;
    const std::size_t pixelCount = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    // Stored bytes include each row's padding, so width 5 at 6 bytes a line over 2 rows gives 12;
    // in the limit below, 1000 encoded bytes can hold at most 63000.
    const std::size_t storedCount = bytesPerLine * static_cast<std::size_t>(height);
    // Each encoded byte yields at most 63 bytes; a picture larger than that
    // cannot be in the file and would only cost memory.
    if (storedCount > (dataEnd - kPcxHeader) * 63)
        return false;
    if (data[dataEnd] != 12)
        return false;

    out.bounds = b;
    out.width = width;
    out.height = height;
    out.indices.assign(pixelCount, 0);
    // The stored rows, decoded as one run-length stream (a run may pass from
    // one row into the next); a byte of a row beyond the width is padding.
    std::size_t at = kPcxHeader;
    std::size_t stored = 0;
    auto put = [&](std::uint8_t value) {
        // With width 5 and 6 bytes a line, stored byte 5 is padding, and byte 6 lands on index 5,
        // which is row 1, column 0.
        const std::size_t column = stored % bytesPerLine;
        if (column < static_cast<std::size_t>(width))
            out.indices[stored / bytesPerLine * static_cast<std::size_t>(width) + column] = value;
        ++stored;
    };
    // Stops when every stored byte is filled or the encoded data ends; pixels never reached stay
    // at index 0.
    while (stored < storedCount && at < dataEnd) {
        const std::uint8_t byte = data[at++];
        // A byte with both top bits set starts a run: its low six bits count copies of the next
        // byte, so 0xC3 then 7 gives three 7s, and 0xC0 gives none.
        if (byte >= 0xC0) {
            // A run byte with no value byte left after it ends decoding.
            if (at >= dataEnd)
                break;
            const std::uint8_t value = data[at++];
            std::size_t run = byte & 63;
            // A run longer than the stored bytes left is cut to fit.
            if (run > storedCount - stored)
                run = storedCount - stored;
            for (std::size_t i = 0; i < run; ++i)
                put(value);
        } else {
            put(byte);
        }
    }
    for (std::size_t i = 0; i < 768; ++i)
        out.palette[i] = data[dataEnd + 1 + i];
    return true;
}

std::vector<std::uint8_t> indicesToRgba(const std::vector<std::uint8_t>& indices,
                                        const std::array<std::uint8_t, 768>& palette)
{
    std::vector<std::uint8_t> rgba(indices.size() * 4);
    for (std::size_t i = 0; i < indices.size(); ++i) {
        // An index is at most 255, so p + 2 is at most 767 and stays inside the palette.
        const std::size_t p = static_cast<std::size_t>(indices[i]) * 3;
        rgba[i * 4] = palette[p];
        rgba[i * 4 + 1] = palette[p + 1];
        rgba[i * 4 + 2] = palette[p + 2];
        rgba[i * 4 + 3] = 255;
    }
    return rgba;
}

// Halves n until it reaches 1, doubling the power each time: 100 goes to 50, 25, 12, 6, 3, 1,
// giving 64. An input of 1 gives 1, and 0 or less gives 0.
int largestPowerOfTwoAtMost(int n)
{
    int power = 1;
    while (n > 1) {
        n /= 2;
        power *= 2;
    }
    return n < 1 ? 0 : power;
}

std::vector<std::uint8_t> decodeTga(const std::uint8_t* data, std::size_t size, TgaHeader& header)
{
    header = TgaHeader{};
    if (!data || size < kTgaHeader)
        return {};
    TgaHeader h;
    h.idLength = data[0];
    h.colourMapType = data[1];
    h.imageType = data[2];
    h.colourMapFirst = static_cast<std::uint16_t>(le16(data + 3));
    h.colourMapLength = static_cast<std::uint16_t>(le16(data + 5));
    h.colourMapEntrySize = data[7];
    h.xOrigin = static_cast<std::uint16_t>(le16(data + 8));
    h.yOrigin = static_cast<std::uint16_t>(le16(data + 10));
    h.width = static_cast<std::uint16_t>(le16(data + 12));
    h.height = static_cast<std::uint16_t>(le16(data + 14));
    h.bitsPerPixel = data[16];
    h.descriptor = data[17];

    // Only uncompressed true-colour pictures (type 2, 24 or 32 bits) and grey pictures (type 3, 8
    // bits) are read.
    if (h.imageType != 2 && h.imageType != 3)
        return {};
    if (h.imageType == 2 && h.bitsPerPixel != 24 && h.bitsPerPixel != 32)
        return {};
    if (h.imageType == 3 && h.bitsPerPixel != 8)
        return {};
    if (h.width == 0 || h.height == 0)
        return {};
    const std::size_t bytesPerPixel = h.bitsPerPixel / 8;
    // The pixels start after the header and the image ID field of idLength bytes.
    const std::size_t start = kTgaHeader + h.idLength;
    // Computed in 64 bits, where even 65535 x 65535 x 4 fits.
    const std::uint64_t count = static_cast<std::uint64_t>(h.width) * h.height * bytesPerPixel;
    // start is checked first, so size - start cannot wrap.
    if (start > size || count > size - start)
        return {};

    header = h;
    std::vector<std::uint8_t> pixels(data + start, data + start + count);
    // Blue-first pixels of 3 or 4 bytes become red-first, while alpha and 8-bit grey are left as
    // they are; rows stay in their stored order.
    if (bytesPerPixel >= 3)
        for (std::size_t i = 0; i < pixels.size(); i += bytesPerPixel)
            std::swap(pixels[i], pixels[i + 2]);
    return pixels;
}
