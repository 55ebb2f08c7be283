// Fuzzes the PCX picture decoder that Texture and the model skins share: any
// bytes give either a refusal or width x height indices (no more than one
// picture may hold) and a full palette.
#include "images/ImageDecoders.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    PcxPicture picture;
    if (!decodePcx(data, size, picture))
        return 0;
    if (picture.width < 1 || picture.height < 1 ||
        picture.indices.size() != static_cast<std::size_t>(picture.width) * picture.height ||
        picture.indices.size() > kMaxPicturePixels)
        __builtin_trap();
    const std::vector<std::uint8_t> rgba = indicesToRgba(picture.indices, picture.palette);
    if (rgba.size() != picture.indices.size() * 4)
        __builtin_trap();
    const int potW = largestPowerOfTwoAtMost(picture.width);
    if (potW < 1 || potW > picture.width || potW * 2 <= picture.width)
        __builtin_trap();
    return 0;
}
