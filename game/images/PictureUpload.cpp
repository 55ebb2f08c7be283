// Texture upload with its real size and pixel format.
#include "images/PictureUpload.h"

#include "images/Texture.h"
#include "render/TextureUpload.h"

namespace {

// A 1-byte pixel is grey luminance, 3 bytes are RGB and anything else is RGBA; uploadTexture lets
// only 1, 3 or 4 through.
GLenum formatFor(int bytesPerPixel)
{
    switch (bytesPerPixel) {
    case 1:
        return GL_LUMINANCE;
    case 3:
        return GL_RGB;
    default:
        return GL_RGBA;
    }
}

} // namespace

void uploadTexture(Texture& texture)
{
    if (!texture.pixels)
        return;
    const int bytes = texture.bytesPerPixel();
    if (bytes != 1 && bytes != 3 && bytes != 4)
        return;
    // The size is the size of the pixels held (the power-of-two size for PCX), so the upload reads
    // no more than takePixels stored.
    const render::TextureImage image{bytes, texture.pixelWidth(), texture.pixelHeight(),
                                     formatFor(bytes), texture.pixels};
    texture.glName =
        render::createTexture(image, {GL_LINEAR_MIPMAP_NEAREST, GL_LINEAR, GL_REPEAT}, true);
}
