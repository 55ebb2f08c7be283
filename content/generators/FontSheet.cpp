// FontSheet: the 16 x 16 glyph grid of the HUD font, drawn with SDL2_ttf.
#include "FontSheet.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>

namespace content {

namespace {

// Renders one character white, converts it to 32-bit ARGB and copies its alpha into the sheet as
// grey, centred in its 16 x 16 cell; the cell index runs row by row across 16 columns, so cell 33
// (character 'A', 65 - 32) starts at pixel (16, 32).
void drawGlyph(TTF_Font* font, char c, int cell, Picture& sheet)
{
    SDL_Surface* glyph =
        TTF_RenderGlyph32_Blended(font, static_cast<Uint32>(c), SDL_Color{255, 255, 255, 255});
    if (!glyph)
        return;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(glyph, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(glyph);
    if (!argb)
        return;
    const int cellX = (cell % 16) * kFontCell, cellY = (cell / 16) * kFontCell;
    // A glyph larger than the cell gives a negative offset; the check inside the loop then clips
    // the pixels that fall outside the cell.
    const int ox = (kFontCell - argb->w) / 2, oy = (kFontCell - argb->h) / 2;
    SDL_LockSurface(argb);
    for (int y = 0; y < argb->h; ++y)
        for (int x = 0; x < argb->w; ++x) {
            const int px = ox + x, py = oy + y;
            if (px < 0 || py < 0 || px >= kFontCell || py >= kFontCell)
                continue;
            const Uint32 value =
                static_cast<const Uint32*>(argb->pixels)[y * (argb->pitch / 4) + x];
            // The blended glyph's alpha carries the anti-aliased coverage, so edge pixels become
            // mid greys.
            const std::uint8_t alpha = static_cast<std::uint8_t>(value >> 24);
            sheet.set(cellX + px, cellY + py, {alpha, alpha, alpha});
        }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
}

} // namespace

bool renderFontSheet(const std::string& fontPath, Picture& sheet)
{
    if (TTF_Init() != 0) {
        std::fprintf(stderr, "font: %s\n", TTF_GetError());
        return false;
    }
    TTF_Font* font = TTF_OpenFont(fontPath.c_str(), 13);
    if (!font) {
        std::fprintf(stderr, "font: cannot open %s: %s\n", fontPath.c_str(), TTF_GetError());
        TTF_Quit();
        return false;
    }
    // Regular printable characters 32 to 126 fill cells 0 to 94.
    for (int c = 32; c < 127; ++c)
        drawGlyph(font, static_cast<char>(c), c - 32, sheet);
    // The bold style must be set after the regular pass; the second loop puts characters 32 to 126
    // in cells 128 to 222 (c + 96).
    TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    for (int c = 32; c < 127; ++c)
        drawGlyph(font, static_cast<char>(c), c + 96, sheet);
    TTF_CloseFont(font);
    TTF_Quit();
    return true;
}

} // namespace content
