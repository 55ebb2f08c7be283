// The level texture loader: 24-bit BMP files read through the platform's file
// opening, turned from blue-green-red into red-green-blue and built into the
// bound 2D texture as a full mipmap chain.
//
// The reader refuses headers that would make it read or allocate outside the
// file: a pixel offset inside the headers or past the end of the file, a
// width or height that is 0, negative or above 16384, and an image size
// field too small for the pixels or larger than what the file holds.
#include "images/LevelTexture.h"

#include "platform/FileSystem.h"

#include "render/TextureUpload.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

constexpr int kFileHeaderBytes = 14;
constexpr uint32_t kMinPixelOffset = 54; // file header + 40-byte info header
constexpr int32_t kMaxSide = 16384;

uint32_t le32(const unsigned char* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint16_t le16(const unsigned char* p)
{
    return uint16_t(p[0] | p[1] << 8);
}

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Bytes in the file; -1 when it cannot be told.
long fileSize(std::FILE* f)
{
    if (std::fseek(f, 0, SEEK_END) != 0)
        return -1;
    long size = std::ftell(f);
    if (std::fseek(f, kFileHeaderBytes, SEEK_SET) != 0)
        return -1;
    return size;
}

} // namespace

unsigned char* readBmp24(const char* path, int* width, int* height)
{
    File file(platform::openFile(path, "rb"));
    if (!file)
        return nullptr;

    unsigned char fileHeader[kFileHeaderBytes];
    if (std::fread(fileHeader, 1, kFileHeaderBytes, file.get()) != kFileHeaderBytes)
        return nullptr;
    if (fileHeader[0] != 'B' || fileHeader[1] != 'M')
        return nullptr;

    long size = fileSize(file.get());
    uint32_t offset = le32(fileHeader + 10);
    if (size < 0 || offset < kMinPixelOffset || offset > uint64_t(size))
        return nullptr;

    // The info header and whatever lies between it and the pixels.
    size_t headerBytes = offset - kFileHeaderBytes;
    std::unique_ptr<unsigned char[]> header(new unsigned char[headerBytes]);
    if (std::fread(header.get(), 1, headerBytes, file.get()) != headerBytes)
        return nullptr;

    int32_t w = int32_t(le32(header.get() + 4));
    int32_t h = int32_t(le32(header.get() + 8));
    uint16_t bits = le16(header.get() + 14);
    uint32_t imageSize = le32(header.get() + 20);
    *width = w;
    *height = h;
    if (bits != 24)
        return nullptr;
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide)
        return nullptr;

    // Rows as the loader takes them: 3 x width bytes each.
    uint64_t tightRow = uint64_t(w) * 3;
    uint64_t tightBytes = tightRow * uint64_t(h);
    uint64_t available = uint64_t(size) - offset;
    // A standard BMP pads each row to a multiple of 4 bytes, which matters
    // only for widths that are not a multiple of 4. Without an image size,
    // such rows are read padded when the file holds them.
    uint64_t paddedRow = (tightRow + 3) & ~uint64_t(3);
    uint64_t count = imageSize;
    if (count == 0)
        count = paddedRow * uint64_t(h) <= available ? paddedRow * uint64_t(h) : tightBytes;
    if (count < tightBytes || count > available)
        return nullptr;
    header.reset();

    std::unique_ptr<unsigned char[]> pixels(new unsigned char[count]);
    if (std::fread(pixels.get(), 1, count, file.get()) != count)
        return nullptr;

    // When the pixel data holds padded rows, close the gaps so the rows are
    // 3 x width bytes as everything downstream takes them.
    if (paddedRow != tightRow && count >= paddedRow * uint64_t(h)) {
        for (int32_t row = 1; row < h; ++row)
            std::memmove(pixels.get() + row * tightRow, pixels.get() + row * paddedRow, tightRow);
    }
    return pixels.release();
}

void swapRedBlue(unsigned char* pixels, int width, int height)
{
    if (!pixels || width <= 0 || height <= 0)
        return;
    for (long i = long(width) * long(height) - 1; i >= 0; --i) {
        unsigned char* p = pixels + i * 3;
        unsigned char t = p[0];
        p[0] = p[2];
        p[2] = t;
    }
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
