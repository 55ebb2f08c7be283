// 8-bit PCX decoding: the signature, the window bounds, the run-length
// encoded palette indices and the palette trailer, every size checked
// against the bytes given.
#include "images/PcxDecoder.h"

#include "core/LittleEndian.h"

#include <string>

namespace {

constexpr std::size_t kPcxHeader = 128;
constexpr std::size_t kPcxPaletteTrailer = 769;
constexpr const char* kDamaged = "a damaged PCX";
constexpr const char* kShortData = "PCX data that ends before the picture is filled";

bool refuse(std::string* why, const std::string& text)
{
    if (why)
        *why = text;
    return false;
}

} // namespace

bool decodePcx(const std::uint8_t* data, std::size_t size, PcxPicture& out, std::string* why)
{
    out = PcxPicture{};
    if (why)
        why->clear();
    if (!data || size < 2 || data[0] != 10 || data[1] != 5)
        return refuse(why, "not a PCX picture");
    // Palette indices are 8 bits in one plane; any other layout is not.
    if (size >= kPcxHeader && (data[3] != 8 || data[65] != 1))
        return refuse(why, "a PCX of " + std::to_string(data[3]) + " bits in " +
                               std::to_string(data[65]) +
                               " planes (only 8 bits in 1 plane are read)");
    if (size < kPcxHeader + kPcxPaletteTrailer)
        return refuse(why, kDamaged);
    PcxBounds b;
    b.xmin = static_cast<int>(readLe16(data + 4));
    b.ymin = static_cast<int>(readLe16(data + 6));
    b.xmax = static_cast<int>(readLe16(data + 8));
    b.ymax = static_cast<int>(readLe16(data + 10));
    const int width = b.xmax - b.xmin + 1;
    const int height = b.ymax - b.ymin + 1;
    if (width < 1 || height < 1 || width > kMaxPictureSide || height > kMaxPictureSide)
        return refuse(why, kDamaged);
    const std::size_t pixelCount =
        static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    if (pixelCount > kMaxPicturePixels)
        return refuse(why, "a PCX of " + std::to_string(width) + " x " + std::to_string(height) +
                               " pixels (at most " + std::to_string(kMaxPictureSquare) + " x " +
                               std::to_string(kMaxPictureSquare) + " pixels are read)");
    // Each row is stored as bytes-per-line bytes (the width padded to an
    // even length), which cannot be fewer than the width.
    const std::size_t bytesPerLine = readLe16(data + 66);
    if (bytesPerLine < static_cast<std::size_t>(width))
        return refuse(why, kDamaged);

    const std::size_t dataEnd = size - kPcxPaletteTrailer;
    const std::size_t storedCount = bytesPerLine * static_cast<std::size_t>(height);
    // The picture is filled once the last row's last pixel is decoded; that
    // row's padding may be left out.
    const std::size_t filledCount = storedCount - (bytesPerLine - static_cast<std::size_t>(width));
    // Each encoded byte yields at most 63 bytes: data too short to fill the
    // picture even so is refused before any pixel memory is taken.
    if (filledCount > (dataEnd - kPcxHeader) * 63)
        return refuse(why, kShortData);
    if (data[dataEnd] != 12)
        return refuse(why, kDamaged);

    out.bounds = b;
    out.width = width;
    out.height = height;
    out.indices.assign(pixelCount, 0);
    // The stored rows, decoded as one run-length stream (a run may pass from
    // one row into the next); a byte of a row beyond the width is padding.
    std::size_t at = kPcxHeader;
    std::size_t stored = 0;
    auto put = [&](std::uint8_t value) {
        const std::size_t column = stored % bytesPerLine;
        if (column < static_cast<std::size_t>(width))
            out.indices[stored / bytesPerLine * static_cast<std::size_t>(width) + column] = value;
        ++stored;
    };
    while (stored < storedCount && at < dataEnd) {
        const std::uint8_t byte = data[at++];
        if (byte >= 0xC0) {
            if (at >= dataEnd)
                break;
            const std::uint8_t value = data[at++];
            std::size_t run = byte & 63;
            if (run > storedCount - stored)
                run = storedCount - stored;
            for (std::size_t i = 0; i < run; ++i)
                put(value);
        } else {
            put(byte);
        }
    }
    if (stored < filledCount) {
        out = PcxPicture{};
        return refuse(why, kShortData);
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
        const std::size_t p = static_cast<std::size_t>(indices[i]) * 3;
        rgba[i * 4] = palette[p];
        rgba[i * 4 + 1] = palette[p + 1];
        rgba[i * 4 + 2] = palette[p + 2];
        rgba[i * 4 + 3] = 255;
    }
    return rgba;
}

int largestPowerOfTwoAtMost(int n)
{
    int power = 1;
    while (n > 1) {
        n /= 2;
        power *= 2;
    }
    return n < 1 ? 0 : power;
}
