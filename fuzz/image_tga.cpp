// Fuzzes the TGA picture decoder: any bytes give either a refusal or exactly
// width x height pixels of 1, 3 or 4 bytes.
#include "images/ImageDecoders.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TgaHeader header;
    const std::vector<std::uint8_t> pixels = decodeTga(data, size, header);
    if (pixels.empty())
        return 0;
    const int bytes = header.bitsPerPixel / 8;
    if ((bytes != 1 && bytes != 3 && bytes != 4) ||
        pixels.size() != static_cast<std::size_t>(header.width) * header.height * bytes)
        __builtin_trap();
    return 0;
}
