// 8-bit PCX decoding from bytes in memory: the palette indices and the
// palette of a run-length encoded picture, their expansion to RGBA and the
// power-of-two sides the PCX pictures and skins are scaled to.
#pragma once

#include "images/PictureLimits.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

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
// (a run passing the end of the picture is cut), and the palette after the
// marker 12 at 769 bytes from the end. Refused (false): a file shorter than
// 128 + 769 bytes, a wrong signature, a width or height below 1 or above
// kMaxPictureSide, more than kMaxPicturePixels pixels, other than 8 bits
// (byte 3) in 1 plane (byte 65), bytes per line fewer than the width, no
// palette marker, or data that ends before the last row's last pixel (the
// padding of the last row may be left out). When refused and asked for,
// `why` says what failed first (empty when the picture is decoded).
bool decodePcx(const std::uint8_t* data, std::size_t size, PcxPicture& out,
               std::string* why = nullptr);

// Palette indices to RGBA with alpha 255.
std::vector<std::uint8_t> indicesToRgba(const std::vector<std::uint8_t>& indices,
                                        const std::array<std::uint8_t, 768>& palette);

// The largest power of two not above n (halving until 0); 0 for n below 1.
int largestPowerOfTwoAtMost(int n);
