// A decoded picture (BMP, PCX or TGA) and the OpenGL texture name its owner
// creates for it. load() picks the reader by the file's extension and fills
// the size and pixels; uploading is the owner's job (see PictureUpload.h).
// BMP pixels become RGBA with pure black made transparent; PCX pictures are
// scaled to power-of-two sides; TGA pixels stay in the file's own layout.
#pragma once

#include "images/ImageDecoders.h"

#include <cstdint>
#include <vector>

class Texture {
public:
    enum Kind { kPcx = 0, kBmp = 1, kTga = 2 };

    Texture() = default;
    ~Texture() { release(); }
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // By the text after the last '.': "BMP"/"bmp", "PCX"/"pcx", "TGA"/"tga";
    // any other extension, or none, does nothing. Success shows as non-null
    // pixels. A picture loaded before is released first.
    void load(const char* path);

    // Deletes the GL texture (when there is one) and frees pixels and palette.
    void release();

    // Readers: the decoded bytes, empty when the file is missing or refused.
    std::vector<std::uint8_t> readBmp(const char* path, BmpHeader& header);
    std::vector<std::uint8_t> readBmpRgba(const char* path, BmpHeader& header);
    void loadBmp(const char* path);
    std::vector<std::uint8_t> readPcx(const char* path, PcxBounds& bounds,
                                      std::array<std::uint8_t, 768>& paletteOut);
    void loadPcx(const char* path);
    std::vector<std::uint8_t> readTga(const char* path, TgaHeader& header);
    void loadTga(const char* path);

    // Bytes per pixel of `pixels`: 4 for BMP and PCX, 3, 4 or 1 for TGA.
    int bytesPerPixel() const;
    // The size `pixels` holds: potWidth x potHeight for PCX, else width x height.
    int pixelWidth() const { return kind == kPcx ? potWidth : width; }
    int pixelHeight() const { return kind == kPcx ? potHeight : height; }

    int potWidth = 0;
    int potHeight = 0;
    std::uint8_t* palette = nullptr; // PCX only: 768 bytes, owned
    int kind = 0;
    std::uint8_t tgaType = 0;
    int width = 0;
    int height = 0;
    int tgaBits = 0;
    unsigned int glName = 0;
    std::uint8_t* pixels = nullptr; // owned; null when nothing was loaded

private:
    void clearFields();
    void takePixels(const std::vector<std::uint8_t>& bytes);
};

// True when `path` ends in "." followed by `upper` or by its lower-case form
// (exactly those two spellings).
bool hasExtension(const char* path, const char* upper);
