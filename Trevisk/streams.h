// Output helpers of the level writer: CR LF line ends for the text files and
// little-endian records for the binary twin "test.cmf".
#pragma once

#include <charconv>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>

namespace trevisk {

// A double in the general (%g) form with 6 significant digits, exactly as a
// stream with default settings writes it, without the stream's formatting
// cost.
struct G6 {
    double value;
};

inline std::ostream& operator<<(std::ostream& out, G6 number) {
    char text[32];
    auto [end, error] = std::to_chars(text, text + sizeof text, number.value, std::chars_format::general, 6);
    if (error != std::errc()) return out << number.value;
    return out.write(text, end - text);
}

inline std::ostream& crlf(std::ostream& out) { return out << "\r\n"; }

inline void putU32(std::ostream& out, std::uint32_t v) {
    char bytes[4] = {char(v & 255), char(v >> 8 & 255), char(v >> 16 & 255), char(v >> 24 & 255)};
    out.write(bytes, 4);
}

inline void putF64(std::ostream& out, double v) {
    std::uint64_t bits;
    std::memcpy(&bits, &v, 8);
    char bytes[8];
    for (int i = 0; i < 8; ++i) bytes[i] = char(bits >> (8 * i) & 255);
    out.write(bytes, 8);
}

// The text's bytes and one NUL.
inline void putText(std::ostream& out, const std::string& text) {
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.put('\0');
}

} // namespace trevisk
