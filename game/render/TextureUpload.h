// The one texture upload of the game: filters and wrapping of the bound 2D
// texture, then the pixels (level 0 when asked, then the whole mipmap chain
// built by GLU) unpacked with byte row alignment, the caller's alignment put
// back afterwards. Level textures, model skins and pictures all use it.
#pragma once

#include "render/Render.h"

namespace render {

struct TextureImage {
    int components = 4; // 1, 3 or 4
    int width = 0;
    int height = 0;
    GLenum format = GL_RGBA;      // GL_LUMINANCE, GL_RGB or GL_RGBA, unsigned bytes
    const void* pixels = nullptr; // tightly packed rows
};

struct TextureSampling {
    int minFilter = GL_LINEAR_MIPMAP_NEAREST;
    int magFilter = GL_LINEAR;
    int wrap = GL_REPEAT; // in s and in t
};

// Into the bound 2D texture. levelZero loads level 0 at the image's own size
// before the mipmap builder (which scales sizes that are not powers of two).
void loadBoundTexture(const TextureImage& image, const TextureSampling& sampling,
                      bool levelZero = false);

// A new texture name, bound as the 2D texture and loaded as above.
unsigned createTexture(const TextureImage& image, const TextureSampling& sampling,
                       bool levelZero = false);

// Deletes one texture; nothing for name 0.
void deleteTexture(unsigned name);

} // namespace render
