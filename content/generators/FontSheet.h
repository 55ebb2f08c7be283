// FontSheet: renders the HUD's bitmap font picture from a TrueType font:
// 16 x 16 cells in a 256 x 256 picture, white glyphs on black. Cell i holds
// character i + 32 (the first set, rows 0-5 used) and cell i + 128 holds the
// same character in bold (the second set, codes 32-127 at cells 128-223).
#pragma once

#include <string>

#include "Picture.h"

namespace content {

inline constexpr int kFontCell = 16;

// Returns false (with a message on stderr) when the font cannot be opened.
bool renderFontSheet(const std::string& fontPath, Picture& sheet);

} // namespace content
