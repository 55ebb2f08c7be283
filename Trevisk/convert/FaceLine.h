// FaceLine: the record of a brush's face line that both of the parser's
// readers fill, and the reader that reads it in one pass over the map bytes
// already in memory, its tokens found and its numbers read as they are
// passed, to the same values the token-by-token reading gives.
#pragma once

#include <cstddef>
#include <string_view>

namespace trevisk {

struct FaceLine {
    double points[3][3];         // the three plane points as the map gives them: x, y, z
    double axes[2][4];           // the U then the V axis: x, y, z and the offset
    double scales[2];            // U then V
    std::string_view name, last; // the texture name and the line's last token
};

// Reads "( x y z )" three times, the name, "[ x y z offset ]" twice, the
// rotation, the two scales and the token that ends the line, each ended by
// one blank or line feed, from bytes[0, available); bytes[available] must be
// a line feed. Returns the bytes the line takes with the end of its last
// token, or 0 when it does not lie wholly among them or does not read
// plainly (a token longer than maxToken, a carriage return or NUL byte in
// any token but the last, a bracket out of place): the token-by-token
// reading then takes it, with the message for what is wrong.
// Measured: demo level 2 converts in 69.2 M instructions with this pass and
// in 97.5 M when every face line is read token by token (-29 %).
std::size_t scanFaceLine(const char* bytes, std::size_t available, std::size_t maxToken,
                         FaceLine& line);

} // namespace trevisk
