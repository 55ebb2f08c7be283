// Fuzzes the level texture reader: any file gives either nothing or a buffer
// that holds at least 3 x width x height bytes for a picture of sane size,
// and the reader agrees with the picture decoder on every file whose pixel
// data starts after the headers (the same verdict and the same pixels).
// The reader is given the file by name: the input is written into a memory
// file (support/MemoryInput.h).
#include "core/LittleEndian.h"
#include "images/BmpDecoder.h"
#include "images/LevelTexture.h"
#include "support/MemoryInput.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static fuzzsupport::MemoryInput input("bmp24");
    if (input.hold(data, size)) {
        int w = 0, h = 0;
        unsigned char* pixels = readBmp24(input.path(), &w, &h);
        BmpHeader header;
        const std::vector<std::uint8_t> rgb = decodeBmpRgb(data, size, header);
        const bool headersFirst = size >= kBmpFileHeaderSize &&
                                  readLe32(data + 10) >= kBmpFileHeaderSize + kBmpInfoHeaderSize;
        if (pixels) {
            if (w <= 0 || h <= 0 || w > 16384 || h > 16384 || !headersFirst)
                __builtin_trap();
            // Touch the last byte the upload would read, and swap as the
            // loader does; the sanitizers catch a short buffer.
            size_t bytes = size_t(w) * size_t(h) * 3;
            volatile unsigned char last = pixels[bytes - 1];
            (void)last;
            swapRedBlue(pixels, w, h);
            if (rgb.size() != bytes || header.width != w || header.height != h ||
                std::memcmp(rgb.data(), pixels, bytes) != 0)
                __builtin_trap();
            delete[] pixels;
        } else if (headersFirst && !rgb.empty()) {
            __builtin_trap();
        }
    }
    return 0;
}
