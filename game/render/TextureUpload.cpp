// Texture creation and upload with byte-aligned rows.
#include "render/TextureUpload.h"

namespace render {

void loadBoundTexture(const TextureImage& image, const TextureSampling& sampling, bool levelZero)
{
    // These apply to whatever texture is bound to GL_TEXTURE_2D, so the caller binds first, as
    // createTexture does.
    texParameter(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, sampling.wrap);
    texParameter(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, sampling.wrap);
    texParameter(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, sampling.magFilter);
    texParameter(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, sampling.minFilter);

    // Rows of 3- or 1-byte pixels need not start on 4-byte boundaries.
    int alignment = 4;
    // 4 is GL's default; the value read here is restored at the end so later uploads see the
    // caller's alignment.
    getIntegers(GL_UNPACK_ALIGNMENT, &alignment);
    pixelStore(GL_UNPACK_ALIGNMENT, 1);
    if (levelZero)
        texImage2D(GL_TEXTURE_2D, 0, image.components, image.width, image.height, 0, image.format,
                   GL_UNSIGNED_BYTE, image.pixels);
    build2DMipmaps(GL_TEXTURE_2D, image.components, image.width, image.height, image.format,
                   GL_UNSIGNED_BYTE, image.pixels);
    pixelStore(GL_UNPACK_ALIGNMENT, alignment);
}

unsigned createTexture(const TextureImage& image, const TextureSampling& sampling, bool levelZero)
{
    // Stays 0 if genTextures writes nothing, and deleteTexture ignores 0.
    unsigned name = 0;
    genTextures(1, &name);
    bindTexture(GL_TEXTURE_2D, name);
    loadBoundTexture(image, sampling, levelZero);
    return name;
}

void deleteTexture(unsigned name)
{
    if (name != 0)
        deleteTextures(1, &name);
}

} // namespace render
