// FaceLine: the one-pass face line scan. Whole numbers are read as their
// digits are passed, any other number from its token's text, both as
// mapNumber reads them.
#include "FaceLine.h"

#include "MapNumber.h"

#include <cstdint>

namespace trevisk {
namespace {

// How the scan treats each byte.
enum ByteKind : std::uint8_t { kPlainByte, kTokenEnd, kOddByte };
constexpr struct ByteKinds {
    ByteKind kind[256];
    constexpr ByteKinds() : kind()
    {
        kind[' '] = kind['\n'] = kTokenEnd;
        kind['\r'] = kind[0] = kOddByte;
    }
} kKinds;

ByteKind kindOf(char c)
{
    return kKinds.kind[static_cast<std::uint8_t>(c)];
}

class Scan {
public:
    Scan(const char* bytes, std::size_t available, std::size_t longestToken)
        : cursor(bytes), limit(bytes + available), maxToken(longestToken)
    {}

    const char* at() const { return cursor; }

    // A one-byte token.
    bool bracket(char c)
    {
        if (cursor[0] != c || kindOf(cursor[1]) != kTokenEnd)
            return false;
        ++cursor;
        return endToken();
    }

    // Any token: its text; with oddAllowed false, none holding a carriage
    // return or a NUL byte.
    bool token(std::string_view& text, bool oddAllowed)
    {
        const char* start = cursor;
        bool odd = false;
        for (;; ++cursor) {
            const ByteKind kind = kindOf(*cursor);
            if (kind == kPlainByte)
                continue;
            if (kind == kTokenEnd)
                break;
            odd = true;
        }
        if ((odd && !oddAllowed) || static_cast<std::size_t>(cursor - start) > maxToken)
            return false;
        text = {start, static_cast<std::size_t>(cursor - start)};
        return endToken();
    }

    // A number token, read as mapNumber reads its text.
    bool number(double& value)
    {
        // The bytes in memory end with a line feed, so the digits end.
        if (const char* q = wholeNumber(cursor, value); q && kindOf(*q) == kTokenEnd) {
            cursor = q;
            return endToken();
        }
        std::string_view text;
        if (!token(text, false))
            return false;
        value = otherNumber(text);
        return true;
    }

private:
    // Takes the blank or line feed at cursor, unless it is the one after the
    // bytes in memory.
    bool endToken()
    {
        if (cursor >= limit)
            return false;
        ++cursor;
        return true;
    }

    const char* cursor;
    const char* const limit;
    const std::size_t maxToken;
};

} // namespace

std::size_t scanFaceLine(const char* bytes, std::size_t available, std::size_t maxToken,
                         FaceLine& line)
{
    Scan scan(bytes, available, maxToken);
    for (double(&point)[3] : line.points)
        if (!scan.bracket('(') || !scan.number(point[0]) || !scan.number(point[1]) ||
            !scan.number(point[2]) || !scan.bracket(')'))
            return 0;
    if (!scan.token(line.name, false))
        return 0;
    for (double(&axis)[4] : line.axes)
        if (!scan.bracket('[') || !scan.number(axis[0]) || !scan.number(axis[1]) ||
            !scan.number(axis[2]) || !scan.number(axis[3]) || !scan.bracket(']'))
            return 0;
    std::string_view rotation; // read and dropped
    if (!scan.token(rotation, false) || !scan.number(line.scales[0]) ||
        !scan.number(line.scales[1]) || !scan.token(line.last, true))
        return 0;
    return static_cast<std::size_t>(scan.at() - bytes);
}

} // namespace trevisk
