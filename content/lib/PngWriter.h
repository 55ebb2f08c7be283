// PngWriter: writes 8-bit RGB PNG pictures, rows top to bottom, their image
// data in uncompressed deflate blocks (a valid zlib stream that any viewer
// reads; the pictures are for looking at, not for shipping).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace content {

// The PNG file of width x height RGB pixels; empty when the data does not
// match the size or the size is not positive.
std::vector<std::uint8_t> makePngRgb(int width, int height, const std::vector<std::uint8_t>& rgb);

// makePngRgb written to a file; false when the data or the file is bad.
bool writePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgb);

} // namespace content
