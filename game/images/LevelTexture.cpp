// The level texture loader: 24-bit BMP files read through the platform's file
// opening in three reads (file header, info header, pixels), turned from
// blue-green-red into red-green-blue and built into the bound 2D texture as a
// full mipmap chain.
//
// The headers are checked by the shared BMP decoder, so level textures accept
// the same files as the pictures and skins, with one exception: the info
// header is read as the bytes between the file header and the pixel data, so
// a pixel offset below 54 (pixels inside the headers) is refused here.
#include "images/LevelTexture.h"

#include "core/LittleEndian.h"
#include "images/BmpDecoder.h"
#include "platform/FileSystem.h"

#include "render/TextureUpload.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace {

using File = platform::FileHandle;

// Bytes in the file; -1 when it cannot be told. Leaves the file just after
// the file header.
long fileSize(std::FILE* f)
{
    if (std::fseek(f, 0, SEEK_END) != 0)
        return -1;
    long size = std::ftell(f);
    if (std::fseek(f, long(kBmpFileHeaderSize), SEEK_SET) != 0)
        return -1;
    return size;
}

} // namespace

unsigned char* readBmp24(const char* path, int* width, int* height, std::string* why)
{
    File file(platform::openFile(path, "rb"));
    if (!file)
        return nullptr;
    auto refuse = [why](const std::string& text) -> unsigned char* {
        if (why)
            *why = text;
        return nullptr;
    };

    unsigned char fileHeader[kBmpFileHeaderSize];
    if (std::fread(fileHeader, 1, kBmpFileHeaderSize, file.get()) != kBmpFileHeaderSize)
        return refuse("shorter than a BMP file header");
    if (fileHeader[0] != 'B' || fileHeader[1] != 'M')
        return refuse("not a BMP picture");

    long size = fileSize(file.get());
    uint32_t offset = readLe32(fileHeader + 10);
    if (size < 0)
        return refuse("the file cannot be read");
    if (offset < kBmpFileHeaderSize + kBmpInfoHeaderSize)
        return refuse("pixel offset " + std::to_string(offset) + " inside the headers");
    if (offset > uint64_t(size))
        return refuse("pixel offset " + std::to_string(offset) + " beyond the end of the file");

    // The info header and whatever lies between it and the pixels.
    size_t headerBytes = offset - kBmpFileHeaderSize;
    std::unique_ptr<unsigned char[]> header(new unsigned char[headerBytes]);
    if (std::fread(header.get(), 1, headerBytes, file.get()) != headerBytes)
        return refuse("the file cannot be read");
    BmpHeader bmp;
    bool readable = readBmpHeaders(fileHeader, header.get(), headerBytes, uint64_t(size), bmp, why);
    *width = bmp.width;
    *height = bmp.height;
    header.reset();
    if (!readable)
        return nullptr;

    std::unique_ptr<unsigned char[]> pixels(new unsigned char[bmp.imageSize]);
    if (std::fread(pixels.get(), 1, bmp.imageSize, file.get()) != bmp.imageSize)
        return refuse("the file cannot be read");
    // Padded rows are closed up to 3 x width bytes, as the upload takes them.
    packBmpRows(pixels.get(), bmp);
    return pixels.release();
}

std::string levelTextureRefusal(const char* path)
{
    std::string why;
    int w = 0, h = 0;
    std::unique_ptr<unsigned char[]> pixels(readBmp24(path, &w, &h, &why));
    return pixels ? std::string() : why;
}

bool loadTextureBmp(const char* path, int minFilter, int wrap)
{
    int w = 0, h = 0;
    std::unique_ptr<unsigned char[]> pixels(readBmp24(path, &w, &h));
    if (!pixels)
        return false;
    swapRedBlue(pixels.get(), w, h);

    int magFilter = minFilter;
    if (minFilter == GL_LINEAR_MIPMAP_LINEAR)
        magFilter = GL_LINEAR;
    else if (minFilter == GL_NEAREST_MIPMAP_NEAREST)
        magFilter = GL_NEAREST;
    // The rows are tightly packed (3 x width bytes); the upload reads them
    // with byte alignment.
    render::loadBoundTexture({3, w, h, GL_RGB, pixels.get()}, {minFilter, magFilter, wrap});
    return true;
}
