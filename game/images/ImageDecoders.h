// Picture decoding from bytes in memory: 24-bit BMP, 8-bit PCX and TGA types
// 2 and 3. The texture and skin loaders read a file whole and decode it here;
// the fuzz targets call these directly. Every decoder checks its header and
// table sizes against the bytes it was given and refuses (an empty result)
// rather than read outside them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// Largest side a BMP or PCX picture may have.
constexpr int kMaxPictureSide = 16384;

struct BmpHeader {
    int width = 0;
    int height = 0;
    std::uint32_t imageSize = 0;   // bytes of pixel data taken from the file
    std::uint32_t pixelOffset = 0;
    int bitsPerPixel = 0;
};

// The pixel bytes of a 24-bit BMP, red first (blue and red of every 3-byte
// group exchanged), rows as stored (bottom row first). The image size bytes
// are taken as one continuous run of pixels, except that rows padded to a
// multiple of 4 bytes (an image size of at least the padded rows) lose their
// padding, so the result holds width x height pixels. Refused (empty): no
// "BM", a header cut short, a width or height of 0, negative or above
// kMaxPictureSide, other than 24 bits a pixel, an image size below
// 3 x width x height or past the end of the file, or a pixel offset beyond
// the file. An image size of 0 means the padded rows times the height.
std::vector<std::uint8_t> decodeBmpRgb(const std::uint8_t* data, std::size_t size, BmpHeader& header);

// RGB to RGBA: alpha 0 for pure black (0, 0, 0), 255 for every other colour.
std::vector<std::uint8_t> rgbToRgbaBlackTransparent(const std::vector<std::uint8_t>& rgb);

struct PcxBounds {
    int xmin = 0;
    int ymin = 0;
    int xmax = 0;
    int ymax = 0;
};

struct PcxPicture {
    PcxBounds bounds;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> indices; // width x height palette indices, top row first
    std::array<std::uint8_t, 768> palette{};
};

// An 8-bit run-length encoded PCX: signature bytes 10 and 5, window bounds,
// rows of bytes-per-line bytes (header byte 66) decoded from byte 128 up to
// the palette trailer, each row's bytes beyond the width dropped as padding
// (a run passing the end of the picture is cut; indices the data does not
// reach stay 0), and the palette after the marker 12 at 769 bytes from the
// end. Refused (false): a file shorter than 128 + 769 bytes, a wrong
// signature, a width or height below 1 or above kMaxPictureSide, other than
// 8 bits (byte 3) in 1 plane (byte 65), bytes per line fewer than the width,
// more row bytes than the data could encode (63 per byte), or no palette
// marker.
bool decodePcx(const std::uint8_t* data, std::size_t size, PcxPicture& out);

// Palette indices to RGBA with alpha 255.
std::vector<std::uint8_t> indicesToRgba(const std::vector<std::uint8_t>& indices,
                                        const std::array<std::uint8_t, 768>& palette);

// The largest power of two not above n (halving until 0); 0 for n below 1.
int largestPowerOfTwoAtMost(int n);

struct TgaHeader {
    std::uint8_t idLength = 0;
    std::uint8_t colourMapType = 0;
    std::uint8_t imageType = 0;
    std::uint16_t colourMapFirst = 0;
    std::uint16_t colourMapLength = 0;
    std::uint8_t colourMapEntrySize = 0;
    std::uint16_t xOrigin = 0;
    std::uint16_t yOrigin = 0;
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    std::uint8_t bitsPerPixel = 0;
    std::uint8_t descriptor = 0;
};

// The pixels of an uncompressed TGA as stored (rows in file order), with blue
// and red exchanged for 3- and 4-byte pixels; grey pixels stay as they are.
// Refused (empty): an image type other than 2 or 3, type 2 with other than 24
// or 32 bits, type 3 with other than 8 bits, a width or height of 0, or
// pixels past the end of the file.
std::vector<std::uint8_t> decodeTga(const std::uint8_t* data, std::size_t size, TgaHeader& header);
