// Skin loading (PCX and BMP) and upload.
#include "models/ModelSkin.h"

#include "core/LittleEndian.h"
#include "images/BmpDecoder.h"
#include "images/PcxDecoder.h"
#include "images/PictureScale.h"
#include "images/Texture.h"
#include "platform/FileSystem.h"

#include "render/TextureUpload.h"

#include <string>

namespace {

// A null `why` means the caller wants no reason.
void tell(std::string* why, const std::string& text)
{
    if (why)
        *why = text;
}

// Why the BMP decoder refused the file, as far as its header tells.
std::string bmpRefusal(const std::vector<std::uint8_t>& file)
{
    if (file.size() < 2 || file[0] != 'B' || file[1] != 'M')
        return "not a BMP picture";
    // The bits-a-pixel field sits at byte 28, so it is only read when the file has at least 30
    // bytes. For example, 8 gives "a BMP of 8 bits a pixel…".
    if (file.size() >= 30) {
        const int bits = readLe16(file.data() + 28);
        if (bits != 24)
            return "a BMP of " + std::to_string(bits) +
                   " bits a pixel (only 24-bit BMP skins are read)";
    }
    return "a damaged BMP";
}

std::unique_ptr<ModelSkin> loadBmpSkin(const std::vector<std::uint8_t>& file, std::string* why)
{
    BmpHeader header;
    // An empty result is the decoder's refusal; the reason is rebuilt from the header afterwards.
    std::vector<std::uint8_t> rgb = decodeBmpRgb(file.data(), file.size(), header);
    if (rgb.empty()) {
        tell(why, bmpRefusal(file));
        return nullptr;
    }
    auto skin = std::make_unique<ModelSkin>();
    skin->kind = ModelSkin::kBmp;
    skin->width = header.width;
    skin->height = header.height;
    skin->pixels = std::move(rgb);
    return skin;
}

std::unique_ptr<ModelSkin> loadPcxSkin(const std::vector<std::uint8_t>& file, std::string* why)
{
    PcxPicture picture;
    if (!decodePcx(file.data(), file.size(), picture, why))
        return nullptr;
    // For example, a 300 x 200 picture is scaled to 256 x 128.
    const int potW = largestPowerOfTwoAtMost(picture.width);
    const int potH = largestPowerOfTwoAtMost(picture.height);
    std::vector<std::uint8_t> scaled = scaleRgba(indicesToRgba(picture.indices, picture.palette),
                                                 picture.width, picture.height, potW, potH);
    if (scaled.empty()) {
        tell(why, "a PCX that cannot be scaled");
        return nullptr;
    }
    auto skin = std::make_unique<ModelSkin>();
    skin->kind = ModelSkin::kPcx;
    // width and height stay the file's size because decodeMd2 divides texture coordinates by them,
    // not by the power-of-two sides.
    skin->width = picture.width;
    skin->height = picture.height;
    skin->potWidth = potW;
    skin->potHeight = potH;
    skin->pixels = std::move(scaled);
    skin->palette.assign(picture.palette.begin(), picture.palette.end());
    return skin;
}

} // namespace

std::unique_ptr<ModelSkin> loadSkin(const char* path, std::string* why)
{
    // Only the extension picks the decoder; the bytes are not sniffed.
    const bool bmp = hasExtension(path, "BMP");
    const bool pcx = hasExtension(path, "PCX");
    if (!bmp && !pcx) {
        tell(why, "not a BMP or PCX picture");
        return nullptr;
    }
    std::vector<std::uint8_t> file;
    if (!platform::readWholeFile(path, file)) {
        tell(why, "the file is not found");
        return nullptr;
    }
    return bmp ? loadBmpSkin(file, why) : loadPcxSkin(file, why);
}

void uploadSkin(ModelSkin* skin)
{
    if (!skin || skin->pixels.empty())
        return;
    const bool pcx = skin->kind == ModelSkin::kPcx;
    // PCX uploads its power-of-two RGBA pixels; BMP uploads RGB at its own size. These must match
    // what the loaders stored in pixels.
    const int w = pcx ? skin->potWidth : skin->width;
    const int h = pcx ? skin->potHeight : skin->height;
    const GLenum format = pcx ? GL_RGBA : GL_RGB;
    // Linear filters: the mipmaps are built but not sampled.
    skin->glName = render::createTexture({pcx ? 4 : 3, w, h, format, skin->pixels.data()},
                                         {GL_LINEAR, GL_LINEAR, GL_CLAMP});
}

void deleteSkinTexture(ModelSkin* skin)
{
    // glName 0 marks "no texture", so clearing it makes a second call do nothing.
    if (!skin || skin->glName == 0)
        return;
    render::deleteTexture(skin->glName);
    skin->glName = 0;
}
