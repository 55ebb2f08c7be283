// The PNG writer over libpng. The captured rows run from the bottom up (as
// GL reads them); PNG rows run from the top down.
#include "PngFile.h"

#include <png.h>

#include <cstdio>
#include <vector>

namespace e2e {

bool writePng(const std::string& path, const render::CapturedFrame& frame)
{
    // A frame whose pixel buffer is shorter than width × height × 3 bytes is refused before any
    // file is created. For example, 800 × 450 needs at least 1,080,000 bytes.
    if (frame.width <= 0 || frame.height <= 0 ||
        frame.rgb.size() < static_cast<size_t>(frame.width) * frame.height * 3)
        return false;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool ok = false;
    // libpng reports errors by jumping back to this setjmp with a nonzero value. That skips the
    // block and leaves ok false, but the cleanup below still runs.
    if (png && info && !setjmp(png_jmpbuf(png))) {
        png_init_io(png, file);
        png_set_IHDR(png, info, static_cast<png_uint_32>(frame.width),
                     static_cast<png_uint_32>(frame.height), 8, PNG_COLOR_TYPE_RGB,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        std::vector<png_bytep> rows(static_cast<size_t>(frame.height));
        const size_t stride = static_cast<size_t>(frame.width) * 3;
        // PNG row y points at captured row height−1−y, so no pixels are copied. For a height of
        // 450, PNG row 0 is captured row 449.
        for (int y = 0; y < frame.height; ++y)
            rows[static_cast<size_t>(y)] = const_cast<png_bytep>(
                frame.rgb.data() + static_cast<size_t>(frame.height - 1 - y) * stride);
        png_set_rows(png, info, rows.data());
        png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
        ok = true;
    }
    // Null is passed for any struct that was never created.
    png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
    // The file is closed on every path, and a failed close also counts as a failed write.
    return std::fclose(file) == 0 && ok;
}

} // namespace e2e
