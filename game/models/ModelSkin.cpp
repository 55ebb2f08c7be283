// Skin loading (PCX and BMP) and upload.
#include "models/ModelSkin.h"

#include "images/ImageDecoders.h"
#include "images/PictureScale.h"
#include "images/Texture.h"
#include "platform/FileSystem.h"

#include "render/TextureUpload.h"

namespace {

std::unique_ptr<ModelSkin> loadBmpSkin(const std::vector<std::uint8_t>& file)
{
    BmpHeader header;
    std::vector<std::uint8_t> rgb = decodeBmpRgb(file.data(), file.size(), header);
    if (rgb.empty())
        return nullptr;
    auto skin = std::make_unique<ModelSkin>();
    skin->kind = ModelSkin::kBmp;
    skin->width = header.width;
    skin->height = header.height;
    skin->pixels = std::move(rgb);
    return skin;
}

std::unique_ptr<ModelSkin> loadPcxSkin(const std::vector<std::uint8_t>& file)
{
    PcxPicture picture;
    if (!decodePcx(file.data(), file.size(), picture))
        return nullptr;
    const int potW = largestPowerOfTwoAtMost(picture.width);
    const int potH = largestPowerOfTwoAtMost(picture.height);
    std::vector<std::uint8_t> scaled = scaleRgba(indicesToRgba(picture.indices, picture.palette),
                                                 picture.width, picture.height, potW, potH);
    if (scaled.empty())
        return nullptr;
    auto skin = std::make_unique<ModelSkin>();
    skin->kind = ModelSkin::kPcx;
    skin->width = picture.width;
    skin->height = picture.height;
    skin->potWidth = potW;
    skin->potHeight = potH;
    skin->pixels = std::move(scaled);
    skin->palette.assign(picture.palette.begin(), picture.palette.end());
    return skin;
}

} // namespace

std::unique_ptr<ModelSkin> loadSkin(const char* path)
{
    const bool bmp = hasExtension(path, "BMP");
    const bool pcx = hasExtension(path, "PCX");
    if (!bmp && !pcx)
        return nullptr;
    std::vector<std::uint8_t> file;
    if (!platform::readWholeFile(path, file))
        return nullptr;
    return bmp ? loadBmpSkin(file) : loadPcxSkin(file);
}

void uploadSkin(ModelSkin* skin)
{
    if (!skin || skin->pixels.empty())
        return;
    const bool pcx = skin->kind == ModelSkin::kPcx;
    const int w = pcx ? skin->potWidth : skin->width;
    const int h = pcx ? skin->potHeight : skin->height;
    const GLenum format = pcx ? GL_RGBA : GL_RGB;
    // Linear filters: the mipmaps are built but not sampled.
    skin->glName = render::createTexture({pcx ? 4 : 3, w, h, format, skin->pixels.data()},
                                         {GL_LINEAR, GL_LINEAR, GL_CLAMP});
}
