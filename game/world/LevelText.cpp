// Item forms of the level file's text lines.
#include "world/LevelText.h"

#include <charconv>
#include <climits>
#include <cstring>
#include <limits>

namespace leveltext {

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

static size_t skipBlanks(std::string_view text, size_t i)
{
    while (i < text.size() && isBlank(text[i]))
        ++i;
    return i;
}

std::string_view firstWord(std::string_view line)
{
    size_t start = skipBlanks(line, 0);
    size_t end = start;
    while (end < line.size() && !isBlank(line[end]))
        ++end;
    return line.substr(start, end - start);
}

std::string_view afterFirstWord(std::string_view line)
{
    size_t i = skipBlanks(line, 0);
    while (i < line.size() && !isBlank(line[i]))
        ++i;
    return line.substr(i);
}

bool leadingInt(std::string_view text, int& out)
{
    size_t i = skipBlanks(text, 0);
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i >= text.size() || text[i] < '0' || text[i] > '9')
        return false;
    long long value = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        if (value < 100000000000LL)
            value = value * 10 + (text[i] - '0');
        ++i;
    }
    if (negative)
        value = -value;
    if (value > INT_MAX)
        value = INT_MAX;
    if (value < INT_MIN)
        value = INT_MIN;
    out = static_cast<int>(value);
    return true;
}

// For a real that is out of the float range: true when it is too large
// (its decimal exponent is positive), false when it is too small. The text
// is a valid real, [first, last) its characters.
static bool realOverflows(const char* first, const char* last)
{
    const char* p = first;
    if (p < last && (*p == '+' || *p == '-'))
        ++p;
    // The position of the first non-zero digit relative to the point, and
    // the exponent, each saturated far beyond any float's range.
    long long magnitude = 0;
    bool seenDigit = false;
    bool afterPoint = false;
    for (; p < last && *p != 'e' && *p != 'E'; ++p) {
        if (*p == '.') {
            afterPoint = true;
        } else if (*p != '0' || seenDigit) {
            seenDigit = true;
            if (!afterPoint && magnitude < 100000)
                ++magnitude;
        } else if (afterPoint && magnitude > -100000) {
            --magnitude;
        }
    }
    if (p < last) {
        ++p;
        bool negative = false;
        if (p < last && (*p == '+' || *p == '-'))
            negative = *p++ == '-';
        long long exponent = 0;
        for (; p < last && *p >= '0' && *p <= '9'; ++p) {
            if (exponent < 100000)
                exponent = exponent * 10 + (*p - '0');
        }
        magnitude += negative ? -exponent : exponent;
    }
    return magnitude > 0;
}

int scanReals(std::string_view text, float* out, int count, size_t* stop)
{
    const char* p = text.data();
    const char* end = p + text.size();
    int read = 0;
    while (read < count) {
        while (p < end && isBlank(*p))
            ++p;
        if (p >= end)
            break;
        const char* start = p;
        if (*start == '+' && start + 1 < end && *(start + 1) != '-' && *(start + 1) != '+')
            ++start;
        float value;
        auto result = std::from_chars(start, end, value, std::chars_format::general);
        if (result.ec == std::errc::result_out_of_range) {
            // Too large or too small for a float: the C library's reading
            // gives the signed infinity or zero; do the same.
            const bool negative = *start == '-';
            const float inf = std::numeric_limits<float>::infinity();
            value = realOverflows(start, result.ptr) ? (negative ? -inf : inf)
                                                     : (negative ? -0.0f : 0.0f);
        } else if (result.ec != std::errc()) {
            break;
        }
        out[read++] = value;
        p = result.ptr;
        // A real ends at a blank; anything else ends the line's numbers.
        if (p < end && !isBlank(*p))
            break;
    }
    if (stop)
        *stop = static_cast<size_t>(p - text.data());
    return read;
}

bool isAllBlank(std::string_view line)
{
    return skipBlanks(line, 0) == line.size();
}

bool copyCut(char* buffer, int size, std::string_view word)
{
    size_t keep = word.size();
    bool cut = false;
    if (keep > static_cast<size_t>(size - 1)) {
        keep = static_cast<size_t>(size - 1);
        cut = true;
    }
    std::memcpy(buffer, word.data(), keep);
    buffer[keep] = '\0';
    return cut;
}

void storeValue(char* buffer, int size, std::string_view line)
{
    size_t limit = static_cast<size_t>(size - 1);
    size_t keep = line.size() < limit ? line.size() : limit;
    std::memcpy(buffer, line.data(), keep);
    if (keep < limit)
        buffer[keep++] = '\n';
    buffer[keep] = '\0';
}

} // namespace leveltext
