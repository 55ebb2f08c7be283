// The skin of an MD2 mesh: a PCX picture (RGBA, scaled to power-of-two sides)
// or a 24-bit BMP picture (RGB at its own size), uploaded as one OpenGL
// texture with clamped edges and linear filtering.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct ModelSkin {
    enum Kind { kPcx = 0, kBmp = 1 };

    int kind = kPcx;
    int width = 0; // the picture's size in the file
    int height = 0;
    int potWidth = 0; // PCX: largest powers of two not above width and height; BMP: 0
    int potHeight = 0;
    unsigned int glName = 0;
    std::vector<std::uint8_t> pixels;  // PCX: potWidth x potHeight RGBA; BMP: width x height RGB
    std::vector<std::uint8_t> palette; // PCX: 768 bytes; BMP: empty
};

// By the text after the last '.': "BMP"/"bmp" a BMP skin, "PCX"/"pcx" a PCX
// skin; null for any other extension, a missing file or a refused picture,
// with the reason in `why` when it is given.
std::unique_ptr<ModelSkin> loadSkin(const char* path, std::string* why = nullptr);

// Creates the skin's texture (mipmaps built from its pixels); nothing for null.
void uploadSkin(ModelSkin* skin);
// Deletes the skin's texture and clears glName; nothing for null or no texture.
void deleteSkinTexture(ModelSkin* skin);
