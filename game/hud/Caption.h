// A cut-scene caption split into rows: the text up to three separators (a
// backslash followed by the letter n, typed as two characters), each row
// kept to 99 characters and holding everything else, a trailing line feed
// included.
#pragma once

#include <string>

namespace hud {

constexpr int kCaptionRowLength = 99;
constexpr int kCaptionRows = 3;

struct CaptionRows {
    // The separators found (0 to 3); rows[0 .. separators] are the rows.
    int separators = 0;
    std::string rows[kCaptionRows];
};

CaptionRows splitCaption(const char* text);

} // namespace hud
