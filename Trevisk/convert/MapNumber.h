// mapNumber: how the map parser reads a number from a token; plain whole
// numbers inline, others in MapNumber.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace trevisk {

// The longest leading number of the text, as the C library's text-to-real
// conversion reads it in the "C" locale, whatever locale the process runs
// in: leading white space, a sign, decimal or hexadecimal digits, "inf" and
// "nan"; text without a number gives 0, and a number beyond the range of a
// double gives an infinity (or 0 for a tiny one). The byte after the text
// must not be a digit (a NUL or the blank that ends a token).
inline double mapNumber(std::string_view text);

// mapNumber for all but plain whole numbers.
double otherNumber(std::string_view text);

// A whole number of 1 to 15 digits after an optional '-', nearly every
// number of a map, exact as a double: its value and the byte after its
// digits, or null when the text at `text` does not start one. Reads while
// the bytes are digits.
inline const char* wholeNumber(const char* text, double& value)
{
    const bool negative = *text == '-';
    const char* const digits = text + negative;
    const char* q = digits;
    std::uint64_t whole = 0; // wraps harmlessly for a long run of digits
    while (static_cast<unsigned>(*q - '0') < 10)
        whole = whole * 10 + static_cast<unsigned>(*q++ - '0');
    const std::size_t count = static_cast<std::size_t>(q - digits);
    if (count == 0 || count > 15)
        return nullptr;
    const double magnitude = static_cast<double>(static_cast<std::int64_t>(whole));
    value = negative ? -magnitude : magnitude;
    return q;
}

inline double mapNumber(std::string_view text)
{
    double value = 0.0;
    if (wholeNumber(text.data(), value) == text.data() + text.size())
        return value;
    return otherNumber(text);
}

} // namespace trevisk
