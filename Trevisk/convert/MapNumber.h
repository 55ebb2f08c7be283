// mapNumber: how the map parser reads a number from a token.
#pragma once

#include <string_view>

namespace trevisk {

// The longest leading number of the text, as the C library's text-to-real
// conversion reads it in the "C" locale, whatever locale the process runs
// in: leading white space, a sign, decimal or hexadecimal digits, "inf" and
// "nan"; text without a number gives 0, and a number beyond the range of a
// double gives an infinity (or 0 for a tiny one).
double mapNumber(std::string_view text);

} // namespace trevisk
