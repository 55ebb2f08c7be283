// TGA decoding from bytes in memory: the uncompressed types 2 and 3, pixels
// as the file stores them with red first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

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
// They follow the ID field and, when the colour-map type is 1, the colour map
// (length x entry bits rounded up to bytes), which is skipped.
// Refused (empty): an image type other than 2 or 3, type 2 with other than 24
// or 32 bits, type 3 with other than 8 bits, a width or height of 0, or
// pixels past the end of the file.
std::vector<std::uint8_t> decodeTga(const std::uint8_t* data, std::size_t size, TgaHeader& header);
