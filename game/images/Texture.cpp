// Texture loading: extension dispatch and the BMP, PCX and TGA readers over
// files opened through the platform layer.
#include "images/Texture.h"

#include "images/PictureScale.h"
#include "platform/FileSystem.h"

#include "render/TextureUpload.h"

#include <cctype>
#include <cstring>
#include <string>

// Only the exact text after the last dot counts: with upper "PCX", "a.pcx" and "a.PCX" match but
// "a.Pcx" does not, and a path with no dot never matches.
bool hasExtension(const char* path, const char* upper)
{
    if (!path)
        return false;
    const char* dot = std::strrchr(path, '.');
    if (!dot)
        return false;
    const std::string ext = dot + 1;
    std::string lower = upper;
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == upper || ext == lower;
}

namespace {

bool readFile(const char* path, std::vector<std::uint8_t>& bytes)
{
    // Clearing first means a null path or a failed read leaves the caller an empty vector, which
    // every reader treats as a refusal.
    bytes.clear();
    return path && platform::readWholeFile(path, bytes);
}

} // namespace

void Texture::load(const char* path)
{
    if (hasExtension(path, "BMP"))
        loadBmp(path);
    else if (hasExtension(path, "PCX"))
        loadPcx(path);
    else if (hasExtension(path, "TGA"))
        loadTga(path);
}

void Texture::release()
{
    // Zeroing the name and nulling both arrays lets a later release, from clearFields or the
    // destructor, free nothing twice.
    render::deleteTexture(glName);
    glName = 0;
    delete[] pixels;
    pixels = nullptr;
    delete[] palette;
    palette = nullptr;
}

void Texture::clearFields()
{
    // Every loader starts here, so an earlier picture is freed and a refused file leaves every
    // size at zero; kind 0 reads as kPcx, but potWidth and potHeight are zero too, so pixelWidth
    // and pixelHeight stay 0.
    release();
    potWidth = potHeight = 0;
    kind = 0;
    tgaType = 0;
    width = height = 0;
    tgaBits = 0;
}

void Texture::takePixels(const std::vector<std::uint8_t>& bytes)
{
    // The loaders free any old buffer through clearFields before this; the new[] copy is owned
    // until release.
    pixels = new std::uint8_t[bytes.size()];
    std::memcpy(pixels, bytes.data(), bytes.size());
}

int Texture::bytesPerPixel() const
{
    // A decoded TGA has 8, 24 or 32 bits, giving 1, 3 or 4 bytes; BMP and PCX pixels are held as
    // RGBA.
    if (kind == kTga)
        return tgaBits / 8;
    return 4;
}

std::vector<std::uint8_t> Texture::readBmp(const char* path, BmpHeader& header)
{
    header = BmpHeader{};
    std::vector<std::uint8_t> file;
    if (!readFile(path, file))
        return {};
    return decodeBmpRgb(file.data(), file.size(), header);
}

std::vector<std::uint8_t> Texture::readBmpRgba(const char* path, BmpHeader& header)
{
    const std::vector<std::uint8_t> rgb = readBmp(path, header);
    if (rgb.empty())
        return {};
    return rgbToRgbaBlackTransparent(rgb);
}

void Texture::loadBmp(const char* path)
{
    clearFields();
    BmpHeader header;
    const std::vector<std::uint8_t> rgba = readBmpRgba(path, header);
    if (rgba.empty())
        return;
    takePixels(rgba);
    width = header.width;
    height = header.height;
    kind = kBmp;
}

std::vector<std::uint8_t> Texture::readPcx(const char* path, PcxBounds& bounds,
                                           std::array<std::uint8_t, 768>& paletteOut)
{
    bounds = PcxBounds{};
    std::vector<std::uint8_t> file;
    if (!readFile(path, file))
        return {};
    PcxPicture picture;
    if (!decodePcx(file.data(), file.size(), picture))
        return {};
    bounds = picture.bounds;
    paletteOut = picture.palette;
    return std::move(picture.indices);
}

void Texture::loadPcx(const char* path)
{
    clearFields();
    PcxBounds bounds;
    std::array<std::uint8_t, 768> pal{};
    const std::vector<std::uint8_t> indices = readPcx(path, bounds, pal);
    if (indices.empty())
        return;
    // The window bounds are inclusive: xmin 0 and xmax 299 give 300 columns, and
    // largestPowerOfTwoAtMost turns 300 into 256, so the picture is shrunk, never enlarged.
    const int w = bounds.xmax - bounds.xmin + 1;
    const int h = bounds.ymax - bounds.ymin + 1;
    const int potW = largestPowerOfTwoAtMost(w);
    const int potH = largestPowerOfTwoAtMost(h);
    const std::vector<std::uint8_t> scaled =
        scaleRgba(indicesToRgba(indices, pal), w, h, potW, potH);
    // A scaler failure drops the decoded picture and leaves the texture empty after clearFields.
    if (scaled.empty())
        return;
    takePixels(scaled);
    // The palette is kept as its own 768-byte copy beside the scaled RGBA pixels and is freed in
    // release.
    palette = new std::uint8_t[768];
    std::memcpy(palette, pal.data(), 768);
    width = w;
    height = h;
    potWidth = potW;
    potHeight = potH;
    kind = kPcx;
}

std::vector<std::uint8_t> Texture::readTga(const char* path, TgaHeader& header)
{
    header = TgaHeader{};
    std::vector<std::uint8_t> file;
    if (!readFile(path, file))
        return {};
    return decodeTga(file.data(), file.size(), header);
}

void Texture::loadTga(const char* path)
{
    clearFields();
    TgaHeader header;
    const std::vector<std::uint8_t> bytes = readTga(path, header);
    if (bytes.empty())
        return;
    // decodeTga has already put red before blue, so the bytes are kept as they are, and tgaBits
    // records how many bytes each pixel has.
    takePixels(bytes);
    width = header.width;
    height = header.height;
    tgaBits = header.bitsPerPixel;
    tgaType = header.imageType;
    kind = kTga;
}
