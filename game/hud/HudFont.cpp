// The HUD's bitmap font: 16 x 16 glyph cells of the font picture, one
// display list each that draws the glyph's quad and moves on 14 units, and
// the text drawing through them (formatted by print, taken as it stands by
// drawText).
#include "hud/Hud.h"

#include "hud/HudFont.h"
#include "render/Render.h"

#include <cstdarg>
#include <cstdio>

namespace hud {

int glyphFor(unsigned char code, int set)
{
    if (set > 1)
        set = 1;
    const int glyph = static_cast<int>(code) + 128 * set - 32;
    return glyph >= 0 && glyph < kFontGlyphs ? glyph : -1;
}

} // namespace hud

void Hud::buildFont()
{
    fontBase = render::genLists(kFontGlyphs);
    render::bindTexture(GL_TEXTURE_2D, fontTexture.glName);
    constexpr float cell = 0.0625f;
    for (int i = 0; i < kFontGlyphs; ++i) {
        const float u = static_cast<float>(i % 16) / 16.0f;
        const float v = static_cast<float>(i / 16) / 16.0f;
        render::newList(fontBase + static_cast<unsigned>(i), GL_COMPILE);
        render::begin(GL_QUADS);
        // Vertex y 0 is the cell's top edge (inset by 0.001), y 16 its bottom.
        render::texCoord2f(u, 1.0f - v - cell);
        render::vertex2f(0.0f, 16.0f);
        render::texCoord2f(u + cell, 1.0f - v - cell);
        render::vertex2f(16.0f, 16.0f);
        render::texCoord2f(u + cell, 1.0f - v - 0.001f);
        render::vertex2f(16.0f, 0.0f);
        render::texCoord2f(u, 1.0f - v - 0.001f);
        render::vertex2f(0.0f, 0.0f);
        render::end();
        render::translate(static_cast<float>(hud::kGlyphAdvance), 0.0f, 0.0f);
        render::endList();
    }
}

void Hud::print(int x, int y, float scaleX, float scaleY, int set, const char* format, ...) const
{
    if (!format)
        return;
    char text[hud::kPrintBufferSize];
    va_list args;
    va_start(args, format);
    // Bounded: a longer text is cut at the buffer's end.
    const int written = std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (written < 0)
        return;
    drawText(x, y, scaleX, scaleY, set, text);
}

void Hud::drawText(int x, int y, float scaleX, float scaleY, int set, const char* text) const
{
    if (!text)
        return;
    // Glyph numbers from the unsigned byte; codes without a glyph are left
    // out, so only the font's own 256 lists are ever called.
    unsigned char glyphs[hud::kPrintBufferSize];
    int count = 0;
    for (const char* c = text; *c && count < hud::kPrintBufferSize; ++c) {
        const int glyph = hud::glyphFor(static_cast<unsigned char>(*c), set);
        if (glyph >= 0)
            glyphs[count++] = static_cast<unsigned char>(glyph);
    }
    render::enable(GL_TEXTURE_2D);
    render::bindTexture(GL_TEXTURE_2D, fontTexture.glName);
    render::loadIdentity();
    render::translate(static_cast<float>(x), static_cast<float>(y), 0.0f);
    render::listBase(fontBase);
    render::scale(scaleX, scaleY, 1.0f);
    if (count > 0)
        render::callLists(count, GL_UNSIGNED_BYTE, glyphs);
}
