// mapNumber: how the map parser reads a number from a token; plain whole
// numbers inline, others in MapNumber.cpp.
#pragma once

#include <cstdint>
#include <string_view>

namespace trevisk {

// The longest leading number of the text, as the C library's text-to-real
// conversion reads it in the "C" locale, whatever locale the process runs
// in: leading white space, a sign, decimal or hexadecimal digits, "inf" and
// "nan"; text without a number gives 0, and a number beyond the range of a
// double gives an infinity (or 0 for a tiny one).
inline double mapNumber(std::string_view text);

// mapNumber for all but plain whole numbers.
double otherNumber(std::string_view text);

inline double mapNumber(std::string_view text)
{
    // Whole numbers of up to 15 digits, nearly every number of a map, are
    // exact as doubles and read here directly.
    const char* const end = text.data() + text.size();
    const char* q = text.data() + (!text.empty() && text[0] == '-');
    std::int64_t whole = 0;
    int digits = 0;
    while (q != end && *q >= '0' && *q <= '9' && digits < 16)
        whole = whole * 10 + (*q++ - '0'), ++digits;
    if (q == end && digits > 0 && digits < 16) {
        double value = static_cast<double>(whole);
        return text[0] == '-' ? -value : value;
    }
    return otherNumber(text);
}

} // namespace trevisk
