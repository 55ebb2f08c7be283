// Fuzzes the level texture reader: any file gives either nothing or a buffer
// that holds at least 3 x width x height bytes for a picture of sane size.
#include "images/LevelTexture.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    char path[] = "/tmp/kelvaron_fuzz_bmp24_XXXXXX";
    int fd = mkstemp(path);
    if (fd < 0)
        return 0;
    bool written = write(fd, data, size) == static_cast<ssize_t>(size);
    close(fd);
    if (written) {
        int w = 0, h = 0;
        unsigned char* pixels = readBmp24(path, &w, &h);
        if (pixels) {
            if (w <= 0 || h <= 0 || w > 16384 || h > 16384)
                __builtin_trap();
            // Touch the last byte the upload would read, and swap as the
            // loader does; the sanitizers catch a short buffer.
            size_t bytes = size_t(w) * size_t(h) * 3;
            volatile unsigned char last = pixels[bytes - 1];
            (void)last;
            swapRedBlue(pixels, w, h);
            delete[] pixels;
        }
    }
    unlink(path);
    return 0;
}
