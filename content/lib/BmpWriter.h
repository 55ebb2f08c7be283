// BmpWriter: builds Windows BMP pictures (BITMAPFILEHEADER + 40-byte
// BITMAPINFOHEADER). 24-bit pictures are what the game reads; 8-bit (with a
// palette) and 32-bit pictures exist so tests can show they are handled.
// Pictures are given with rows top to bottom; the file stores them bottom row
// first, each row padded to a multiple of 4 bytes, as the format asks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace content {

// Byte offsets of the header fields that tests like to alter.
struct BmpLayout {
    static constexpr std::size_t kPixelOffset = 10; // file header: offset of the pixels
    static constexpr std::size_t kWidth = 18;       // info header byte 4
    static constexpr std::size_t kHeight = 22;      // info header byte 8
    static constexpr std::size_t kBitCount = 28;    // info header byte 14
    static constexpr std::size_t kImageSize = 34;   // info header byte 20
    static constexpr std::size_t kHeaderSize = 54;  // both headers
};

// A 24-bit picture from RGB bytes (3 a pixel, rows top to bottom). Returns an
// empty vector when the data does not hold width * height * 3 bytes.
std::vector<std::uint8_t> makeBmp24(int width, int height, const std::vector<std::uint8_t>& rgb);

// A 24-bit picture of one colour.
std::vector<std::uint8_t> makeSolidBmp24(int width, int height, std::uint8_t r, std::uint8_t g,
                                         std::uint8_t b);

// An 8-bit picture: one palette index a pixel (rows top to bottom) and a
// palette of up to 256 RGB triples (768 bytes at most).
std::vector<std::uint8_t> makeBmp8(int width, int height, const std::vector<std::uint8_t>& indices,
                                   const std::vector<std::uint8_t>& paletteRgb);

// A 32-bit picture from RGBA bytes (rows top to bottom), stored as BGRA.
std::vector<std::uint8_t> makeBmp32(int width, int height, const std::vector<std::uint8_t>& rgba);

// Little-endian 32-bit store into a built file, for tests that damage headers.
void patchLe32(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint32_t value);

// Writes bytes to a file; false when it cannot be written.
bool writeFileBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);

// makeBmp24 written to a file; false when the data or the file is bad.
bool writeBmp24(const std::string& path, int width, int height,
                const std::vector<std::uint8_t>& rgb);

} // namespace content
