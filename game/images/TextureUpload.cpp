// Texture upload with its real size and pixel format.
#include "images/TextureUpload.h"

#include "images/Texture.h"

#include <GL/gl.h>
#include <GL/glu.h>

namespace {

GLenum formatFor(int bytesPerPixel)
{
    switch (bytesPerPixel) {
    case 1: return GL_LUMINANCE;
    case 3: return GL_RGB;
    default: return GL_RGBA;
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
    const GLenum format = formatFor(bytes);
    const int w = texture.pixelWidth();
    const int h = texture.pixelHeight();

    // Each call generates a new name and binds it, so the parameters and images below apply to
    // this texture.
    glGenTextures(1, &texture.glName);
    glBindTexture(GL_TEXTURE_2D, texture.glName);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);

    // Rows of 3- or 1-byte pixels need not start on 4-byte boundaries.
    GLint alignment = 4;
    // The caller's unpack alignment is saved and restored afterwards; with alignment 1, a 3 x 3
    // RGB picture's 9-byte rows are read without the 3 padding bytes that alignment 4 would
    // expect.
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, bytes, w, h, 0, format, GL_UNSIGNED_BYTE, texture.pixels);
    // The minification filter samples mipmaps, so the chain is built from the same pixels after
    // level 0.
    gluBuild2DMipmaps(GL_TEXTURE_2D, bytes, w, h, format, GL_UNSIGNED_BYTE, texture.pixels);
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
}
