// PcxWriter: builds 8-bit, one-plane PCX pictures (ZSoft version 5): the
// 128-byte header, run-length encoded scanlines and the 769-byte palette
// trailer (the marker 12 and 256 RGB triples). Rows are given top to bottom,
// as PCX stores them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace content {

// Run-length encodes one scanline: runs of up to 63 equal bytes become
// (0xC0 | count, value); a single byte below 0xC0 is stored as itself.
std::vector<std::uint8_t> encodePcxRle(const std::vector<std::uint8_t>& line);

// A picture from palette indices (width * height bytes, rows top to bottom)
// and a palette of 256 RGB triples (768 bytes; shorter palettes are padded with
// black). Each scanline holds `width` bytes, rounded up to an even count as the
// format asks (so odd widths carry one pad byte a line). Returns an empty
// vector when the indices do not match the size or the size is not 1..65536.
std::vector<std::uint8_t> makePcx(int width, int height, const std::vector<std::uint8_t>& indices,
                                  const std::vector<std::uint8_t>& paletteRgb);

// A picture of one colour: every index 0, palette entry 0 = (r, g, b).
std::vector<std::uint8_t> makeSolidPcx(int width, int height, std::uint8_t r, std::uint8_t g,
                                       std::uint8_t b);

// makePcx written to a file; false when the data or the file is bad.
bool writePcx(const std::string& path, int width, int height,
              const std::vector<std::uint8_t>& indices,
              const std::vector<std::uint8_t>& paletteRgb);

} // namespace content
