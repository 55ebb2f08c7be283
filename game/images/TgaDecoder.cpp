// TGA decoding of the uncompressed types 2 (true colour) and 3 (grey): the
// 18-byte header field by field and the pixels in file order.
#include "images/TgaDecoder.h"

#include "core/LittleEndian.h"

#include <utility>

namespace {

constexpr std::size_t kTgaHeader = 18;

} // namespace

std::vector<std::uint8_t> decodeTga(const std::uint8_t* data, std::size_t size, TgaHeader& header)
{
    header = TgaHeader{};
    if (!data || size < kTgaHeader)
        return {};
    TgaHeader h;
    h.idLength = data[0];
    h.colourMapType = data[1];
    h.imageType = data[2];
    h.colourMapFirst = readLe16(data + 3);
    h.colourMapLength = readLe16(data + 5);
    h.colourMapEntrySize = data[7];
    h.xOrigin = readLe16(data + 8);
    h.yOrigin = readLe16(data + 10);
    h.width = readLe16(data + 12);
    h.height = readLe16(data + 14);
    h.bitsPerPixel = data[16];
    h.descriptor = data[17];

    if (h.imageType != 2 && h.imageType != 3)
        return {};
    if (h.imageType == 2 && h.bitsPerPixel != 24 && h.bitsPerPixel != 32)
        return {};
    if (h.imageType == 3 && h.bitsPerPixel != 8)
        return {};
    if (h.width == 0 || h.height == 0)
        return {};
    const std::size_t bytesPerPixel = h.bitsPerPixel / 8;
    // The colour map, when the file stores one, lies between the ID field
    // and the pixels even in a picture that does not use it.
    const std::size_t mapBytes =
        h.colourMapType == 1 ? std::size_t{h.colourMapLength} * ((h.colourMapEntrySize + 7) / 8)
                             : 0;
    const std::size_t start = kTgaHeader + h.idLength + mapBytes;
    const std::uint64_t count = static_cast<std::uint64_t>(h.width) * h.height * bytesPerPixel;
    if (start > size || count > size - start)
        return {};

    header = h;
    std::vector<std::uint8_t> pixels(data + start, data + start + count);
    if (bytesPerPixel >= 3)
        for (std::size_t i = 0; i < pixels.size(); i += bytesPerPixel)
            std::swap(pixels[i], pixels[i + 2]);
    return pixels;
}
