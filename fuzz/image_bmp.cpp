// Fuzzes the BMP picture decoder that Texture and the model skins share: any
// bytes give either a refusal or exactly width x height pixels.
#include "images/ImageDecoders.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    BmpHeader header;
    const std::vector<std::uint8_t> rgb = decodeBmpRgb(data, size, header);
    if (rgb.empty())
        return 0;
    const std::size_t pixels = static_cast<std::size_t>(header.width) * header.height;
    if (header.width <= 0 || header.height <= 0 || rgb.size() != pixels * 3)
        __builtin_trap();
    const std::vector<std::uint8_t> rgba = rgbToRgbaBlackTransparent(rgb);
    if (rgba.size() != pixels * 4)
        __builtin_trap();
    return 0;
}
