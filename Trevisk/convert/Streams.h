// Output helpers of the level writer: text items with CR LF line ends for
// the text files, numbers in the stream's default forms, and little-endian
// records for the binary twin "test.cmf", all into an OutputFile.
#pragma once

#include "OutputFile.h"

#include <charconv>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <string_view>
#include <type_traits>

namespace trevisk {

// A double in the general (%g) form with 6 significant digits, exactly as a
// stream with default settings writes it, without the stream's formatting
// cost.
struct G6 {
    double value;
};

inline OutputFile& operator<<(OutputFile& out, std::string_view text)
{
    out.write(text.data(), text.size());
    return out;
}
inline OutputFile& operator<<(OutputFile& out, const char* text)
{
    return out << std::string_view(text);
}
inline OutputFile& operator<<(OutputFile& out, const std::string& text)
{
    return out << std::string_view(text);
}
inline OutputFile& operator<<(OutputFile& out, char c)
{
    out.put(c);
    return out;
}

// Whole numbers in decimal, as a stream writes them.
template <typename T,
          typename = std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, char>>>
inline OutputFile& operator<<(OutputFile& out, T value)
{
    char text[24];
    auto result = std::to_chars(text, text + sizeof text, value);
    out.write(text, static_cast<std::size_t>(result.ptr - text));
    return out;
}

// Writes the number's %g form into text, which has room for 32 bytes (some
// past the form's end may be written over); its length.
std::size_t formatG6(double value, char* text);

inline OutputFile& operator<<(OutputFile& out, G6 number)
{
    char text[32];
    out.write(text, formatG6(number.value, text));
    return out;
}

inline std::ostream& operator<<(std::ostream& out, G6 number)
{
    char text[32];
    return out.write(text, static_cast<std::streamsize>(formatG6(number.value, text)));
}

inline OutputFile& crlf(OutputFile& out)
{
    out.write("\r\n", 2);
    return out;
}
inline OutputFile& operator<<(OutputFile& out, OutputFile& (*manipulator)(OutputFile&))
{
    return manipulator(out);
}

inline void putU32(OutputFile& out, std::uint32_t v)
{
    char bytes[4] = {char(v & 255), char(v >> 8 & 255), char(v >> 16 & 255), char(v >> 24 & 255)};
    out.write(bytes, 4);
}

inline void putF64(OutputFile& out, double v)
{
    std::uint64_t bits;
    std::memcpy(&bits, &v, 8);
    char bytes[8];
    for (int i = 0; i < 8; ++i)
        bytes[i] = char(bits >> (8 * i) & 255);
    out.write(bytes, 8);
}

// The text's bytes and one NUL.
inline void putText(OutputFile& out, std::string_view text)
{
    out.write(text.data(), text.size());
    out.put('\0');
}

} // namespace trevisk
