// formatG6: the %g form with 6 significant digits. Numbers that are exact
// decimals of at most six digits, from 0.0001 up to 999999 (nearly every
// coordinate of a map), are written directly; all others by the standard
// library's conversion, which is exact but slower. The texts of recent
// numbers are kept and copied when the same number comes again.
#include "Streams.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace trevisk {
namespace {

constexpr double kPowers[7] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6};
// Longest text kept in the cache of texts.
constexpr std::size_t kCachedText = 15;
constexpr std::uint32_t kWholePowers[7] = {1, 10, 100, 1000, 10000, 100000, 1000000};

// "00" to "99".
constexpr struct DigitPairs {
    char text[200];
    constexpr DigitPairs() : text()
    {
        for (int i = 0; i < 100; ++i) {
            text[2 * i] = char('0' + i / 10);
            text[2 * i + 1] = char('0' + i % 10);
        }
    }
} kPairs;

int digitCount(std::uint32_t m)
{
    int count = 1;
    while (count < 7 && m >= kWholePowers[count])
        ++count;
    return count;
}

// Writes the last `count` decimal digits of m, with leading zeros.
void writeDigits(std::uint32_t m, int count, char* text)
{
    char* p = text + count;
    for (; count >= 2; count -= 2, m /= 100) {
        p -= 2;
        p[0] = kPairs.text[2 * (m % 100)];
        p[1] = kPairs.text[2 * (m % 100) + 1];
    }
    if (count)
        *--p = char('0' + m % 10);
}

// The %g text of a number, as written directly or by the library.
std::size_t formatNew(double value, char* text)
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
            const int count = digitCount(m);
            // %g turns to the exponent form below 1e-4.
            if (m != 0 && count - 1 - places < -4)
                break;
            std::size_t at = 0;
            if (std::signbit(value))
                text[at++] = '-';
            const int whole = count - places;
            if (places == 0) {
                writeDigits(m, count, text + at);
                return at + static_cast<std::size_t>(count);
            }
            if (whole <= 0) {
                text[at++] = '0';
                text[at++] = '.';
                for (int i = whole; i < 0; ++i)
                    text[at++] = '0';
                writeDigits(m, count, text + at);
                return at + static_cast<std::size_t>(count);
            }
            writeDigits(m / kWholePowers[places], whole, text + at);
            at += static_cast<std::size_t>(whole);
            text[at++] = '.';
            writeDigits(m % kWholePowers[places], places, text + at);
            return at + static_cast<std::size_t>(places);
        }
    }
    auto result = std::to_chars(text, text + 32, value, std::chars_format::general, 6);
    return static_cast<std::size_t>(result.ptr - text);
}

// The texts of the numbers written last, by a hash of their bits: a map
// repeats its coordinates and texture coordinates many times over. Without
// them 20,000 and 200,000 brushes convert 8 to 10 % slower at best.
struct CachedText {
    std::uint64_t bits;
    std::uint8_t length; // 0: empty
    char text[kCachedText];
};
constexpr std::size_t kCacheBits = 12;
struct FreeTable {
    void operator()(CachedText* table) const { std::free(table); }
};
// A table for each thread that formats, made at its first number: the
// threads that never do (those that join brushes and write files) start
// without zeroing one. Without memory for it, numbers are formatted anew.
thread_local std::unique_ptr<CachedText[], FreeTable> cache;

} // namespace

std::size_t formatG6(double value, char* text)
{
    if (!cache) {
        cache.reset(static_cast<CachedText*>(
            std::calloc(std::size_t(1) << kCacheBits, sizeof(CachedText))));
        if (!cache)
            return formatNew(value, text);
    }
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    CachedText& slot = cache[(bits * 0x9E3779B97F4A7C15ull) >> (64 - kCacheBits)];
    if (slot.bits == bits && slot.length != 0) {
        std::memcpy(text, slot.text, kCachedText);
        return slot.length;
    }
    const std::size_t length = formatNew(value, text);
    if (length <= kCachedText) {
        slot.bits = bits;
        slot.length = static_cast<std::uint8_t>(length);
        std::memcpy(slot.text, text, length);
    }
    return length;
}

} // namespace trevisk
