// otherNumber: the numbers of a map's text that are not plain whole
// numbers, read as the C library reads them.
#include "MapNumber.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <system_error>

namespace trevisk {
namespace {

bool isSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

} // namespace

double otherNumber(std::string_view text)
{
    const char* const end = text.data() + text.size();
    const char* p = text.data();
    while (p != end && isSpace(*p))
        ++p;
    bool negative = false;
    if (p != end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    if (p != end && (*p == '+' || *p == '-'))
        return 0.0; // a second sign starts no number
    // The text as a C string reads it: NUL after its end.
    auto at = [&](std::size_t i) { return i < static_cast<std::size_t>(end - p) ? p[i] : '\0'; };
    std::chars_format format = std::chars_format::general;
    if (at(0) == '0' && (at(1) == 'x' || at(1) == 'X') &&
        (std::isxdigit(static_cast<unsigned char>(at(2))) ||
         (at(2) == '.' && std::isxdigit(static_cast<unsigned char>(at(3)))))) {
        p += 2;
        format = std::chars_format::hex;
    }
    double value = 0.0;
    auto [stop, error] = std::from_chars(p, end, value, format);
    if (error == std::errc::result_out_of_range) {
        // Too large or too small for a double: the exponent's sign tells.
        const char* mark = format == std::chars_format::hex ? "pP" : "eE";
        const char* exponent = std::find_first_of(p, stop, mark, mark + 2);
        bool tiny = exponent != stop && exponent[1] == '-';
        value = tiny ? 0.0 : HUGE_VAL;
    } else if (error != std::errc()) {
        value = 0.0;
    }
    return negative ? -value : value;
}

} // namespace trevisk
