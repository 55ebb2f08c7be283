// TgaWriter: builds uncompressed Truevision TGA pictures: image type 2 (true
// colour, 24 or 32 bits, stored BGR(A)) and type 3 (8-bit grey). Pictures are
// given with rows top to bottom and stored bottom row first (origin at the
// lower left, descriptor bit 5 clear), the format's usual layout.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace content {

struct TgaLayout {
    static constexpr std::size_t kImageType = 2; // header byte of the image type
    static constexpr std::size_t kHeaderSize = 18;
};

// Type 2 from RGB (bits 24) or RGBA (bits 32) bytes; `imageId` is stored in
// the ID field after the header (up to 255 bytes). Empty when the data does
// not match width * height * bits / 8 or the size is not 1..65535.
std::vector<std::uint8_t> makeTgaTrueColour(int width, int height, int bits,
                                            const std::vector<std::uint8_t>& pixels,
                                            const std::string& imageId = "");

// Type 3 from one grey byte a pixel.
std::vector<std::uint8_t> makeTgaGrey(int width, int height, const std::vector<std::uint8_t>& grey,
                                      const std::string& imageId = "");

// makeTgaTrueColour written to a file; false when the data or the file is bad.
bool writeTga(const std::string& path, int width, int height, int bits,
              const std::vector<std::uint8_t>& pixels);

} // namespace content
