// formatG6: the %g form with 6 significant digits. Numbers that are exact
// decimals of at most six digits, from 0.0001 up to 999999 (nearly every
// coordinate of a map), are written directly; all others by the standard
// library's conversion, which is exact but slower.
#include "Streams.h"

#include <cmath>

namespace trevisk {
namespace {

constexpr double kPowers[7] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6};

std::size_t writeDigits(std::uint32_t m, char* text)
{
    char reversed[8];
    std::size_t n = 0;
    do {
        reversed[n++] = char('0' + m % 10);
        m /= 10;
    } while (m);
    for (std::size_t i = 0; i < n; ++i)
        text[i] = reversed[n - 1 - i];
    return n;
}

} // namespace

std::size_t formatG6(double value, char* text)
{
    const double magnitude = std::fabs(value);
    if (magnitude < 1e6) {
        for (int decimals = 0; decimals <= 6; ++decimals) {
            const double scaled = magnitude * kPowers[decimals];
            if (scaled >= 1e6)
                break;
            // scaled lies in [0, 1e6): truncating it is its floor.
            auto m = static_cast<std::uint32_t>(scaled);
            if (scaled != static_cast<double>(m))
                continue;
            // magnitude is scaled / 10^decimals, to within a rounding of
            // the product: an exact decimal of at most six digits.
            int places = decimals;
            // The product may come out whole only a place later than the
            // decimal itself ends: %g writes no trailing zeros.
            while (places > 0 && m % 10 == 0) {
                m /= 10;
                --places;
            }
            char digits[8];
            const std::size_t count = writeDigits(m, digits);
            // %g turns to the exponent form below 1e-4.
            if (m != 0 && static_cast<int>(count) - 1 - places < -4)
                break;
            std::size_t at = 0;
            if (std::signbit(value))
                text[at++] = '-';
            if (places == 0) {
                for (std::size_t i = 0; i < count; ++i)
                    text[at++] = digits[i];
                return at;
            }
            const int whole = static_cast<int>(count) - places;
            if (whole <= 0) {
                text[at++] = '0';
                text[at++] = '.';
                for (int i = whole; i < 0; ++i)
                    text[at++] = '0';
                for (std::size_t i = 0; i < count; ++i)
                    text[at++] = digits[i];
            } else {
                for (int i = 0; i < whole; ++i)
                    text[at++] = digits[i];
                text[at++] = '.';
                for (std::size_t i = static_cast<std::size_t>(whole); i < count; ++i)
                    text[at++] = digits[i];
            }
            return at;
        }
    }
    auto result = std::to_chars(text, text + 32, value, std::chars_format::general, 6);
    return static_cast<std::size_t>(result.ptr - text);
}

} // namespace trevisk
