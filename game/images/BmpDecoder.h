// 24-bit BMP decoding, the one reader of the format behind the level
// textures, the pictures and the model skins: the header check says which
// pixel bytes a file holds, and the rows come out bottom row first, 3 x width
// bytes each, whether or not the file pads them to a multiple of 4.
#pragma once

#include "images/PictureLimits.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr std::size_t kBmpFileHeaderSize = 14;
constexpr std::size_t kBmpInfoHeaderSize = 40;

struct BmpHeader {
    int width = 0;
    int height = 0;
    std::uint32_t imageSize = 0; // bytes of pixel data taken from the file
    std::uint32_t pixelOffset = 0;
    int bitsPerPixel = 0;
    bool paddedRows = false; // rows stored padded to a multiple of 4 bytes
};

// Checks the 14-byte file header and the info header (`infoSize` bytes at
// `info`) of a file of `fileSize` bytes. Width, height and bits are stored
// as soon as the info header is there. True when the file holds pixels to
// read: "BM", an info header of 40 bytes or more, 24 bits a pixel, width and
// height from 1 to kMaxPictureSide (a top-down picture, with its negative
// height, is refused), and imageSize bytes at the pixel offset inside the
// file. An image size of 0 is computed: rows padded to a multiple of 4 bytes
// when the file holds them, else rows of 3 x width. An image size below
// 3 x width x height is refused. Rows count as padded when the image size
// covers the padded rows. When refused and asked for, `why` says what
// failed first.
bool readBmpHeaders(const std::uint8_t* fileHeader, const std::uint8_t* info, std::size_t infoSize,
                    std::uint64_t fileSize, BmpHeader& header, std::string* why = nullptr);

// Closes the row padding of imageSize pixel bytes in place: the first
// 3 x width x height bytes become the rows, bottom row first.
void packBmpRows(std::uint8_t* pixels, const BmpHeader& header);

// Exchanges the first and third byte of every 3-byte pixel, from the last
// pixel to the first (blue-green-red to red-green-blue and back).
void swapRedBlue(unsigned char* pixels, int width, int height);

// A whole BMP file in memory to width x height red-first pixels, bottom row
// first. The info header is the 40 bytes after the file header, and the
// pixels are read at the pixel offset wherever it points inside the file.
// Empty (and header cleared) when readBmpHeaders refuses the file or it is
// shorter than both headers.
std::vector<std::uint8_t> decodeBmpRgb(const std::uint8_t* data, std::size_t size,
                                       BmpHeader& header);

// RGB to RGBA: alpha 0 for pure black (0, 0, 0), 255 for every other colour.
std::vector<std::uint8_t> rgbToRgbaBlackTransparent(const std::vector<std::uint8_t>& rgb);
