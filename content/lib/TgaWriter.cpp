// TGA picture writer: uncompressed true colour (type 2) and grey (type 3).
#include "TgaWriter.h"

#include "BmpWriter.h"
#include "LittleEndian.h"

namespace content {
namespace {

std::vector<std::uint8_t> build(int width, int height, int type, int bits,
                                const std::vector<std::uint8_t>& pixels, const std::string& imageId)
{
    // Grey uses 8 bits and true colour 24 or 32, which gives 1, 3 or 4 bytes per pixel; a 2 x 2
    // RGBA picture must therefore have 16 bytes.
    const int bytesPerPixel = bits / 8;
    // Width and height go into 16-bit fields and the ID length into one byte, which is where these
    // limits come from.
    if (width <= 0 || height <= 0 || width > 65535 || height > 65535 || imageId.size() > 255 ||
        pixels.size() != static_cast<std::size_t>(width) * height * bytesPerPixel)
        return {};
    std::vector<std::uint8_t> out;
    out.push_back(static_cast<std::uint8_t>(imageId.size()));
    out.push_back(0); // no colour map
    out.push_back(static_cast<std::uint8_t>(type));
    putLe16(out, 0);  // colour-map first entry
    putLe16(out, 0);  // colour-map length
    out.push_back(0); // colour-map entry size
    putLe16(out, 0);  // x origin
    putLe16(out, 0);  // y origin
    putLe16(out, static_cast<std::uint32_t>(width));
    putLe16(out, static_cast<std::uint32_t>(height));
    out.push_back(static_cast<std::uint8_t>(bits));
    // In the descriptor byte, 32-bit pictures declare 8 alpha bits, and bit 5 stays clear so
    // stored rows run from the bottom up.
    out.push_back(bits == 32 ? 8 : 0); // alpha bits; origin lower left
    out.insert(out.end(), imageId.begin(), imageId.end());

    // Walks the source rows from last to first, so the bottom row is stored first.
    for (int y = height - 1; y >= 0; --y) {
        const std::uint8_t* src =
            pixels.data() + static_cast<std::size_t>(y) * width * bytesPerPixel;
        for (int x = 0; x < width; ++x) {
            const std::uint8_t* p = src + x * bytesPerPixel;
            if (bytesPerPixel == 1) {
                out.push_back(p[0]);
                continue;
            }
            // True colour is stored as blue, green, red, then alpha when there is one.
            out.push_back(p[2]);
            out.push_back(p[1]);
            out.push_back(p[0]);
            if (bytesPerPixel == 4)
                out.push_back(p[3]);
        }
    }
    return out;
}

} // namespace

std::vector<std::uint8_t> makeTgaTrueColour(int width, int height, int bits,
                                            const std::vector<std::uint8_t>& pixels,
                                            const std::string& imageId)
{
    // Any bit depth other than 24 or 32 gives an empty vector, as does data that build rejects.
    if (bits != 24 && bits != 32)
        return {};
    return build(width, height, 2, bits, pixels, imageId);
}

std::vector<std::uint8_t> makeTgaGrey(int width, int height, const std::vector<std::uint8_t>& grey,
                                      const std::string& imageId)
{
    return build(width, height, 3, 8, grey, imageId);
}

bool writeTga(const std::string& path, int width, int height, int bits,
              const std::vector<std::uint8_t>& pixels)
{
    // Writes only when building succeeded, so invalid input never creates or truncates the file.
    const std::vector<std::uint8_t> bytes = makeTgaTrueColour(width, height, bits, pixels);
    return !bytes.empty() && writeFileBytes(path, bytes);
}

} // namespace content
