// The bitmap font's character sets: which of the 256 glyph cells a byte of
// text draws. Set 0 maps code c to glyph c - 32 (the space is glyph 0), set
// 1 to c + 96; a code whose glyph falls outside the 256 cells draws nothing.
#pragma once

namespace hud {

constexpr int kPrintBufferSize = 1024;
constexpr int kGlyphAdvance = 14;

// The glyph of `code` in `set` (above 1 counts as 1), or -1 for none.
int glyphFor(unsigned char code, int set);

} // namespace hud
