// RGBA scaling through gluScaleImage.
#include "images/PictureScale.h"

#include "render/Render.h"

std::vector<std::uint8_t> scaleRgba(const std::vector<std::uint8_t>& rgba, int width, int height,
                                    int potWidth, int potHeight)
{
    // Sides below 1, or an rgba shorter than width x height x 4 bytes, give an empty result, which
    // callers read as failure.
    if (width < 1 || height < 1 || potWidth < 1 || potHeight < 1 ||
        rgba.size() < static_cast<std::size_t>(width) * height * 4)
        return {};
    std::vector<std::uint8_t> out(static_cast<std::size_t>(potWidth) * potHeight * 4);
    // When the sides already match, the scaler is skipped and the first width x height x 4 bytes
    // are copied unchanged.
    if (potWidth == width && potHeight == height) {
        out.assign(rgba.begin(), rgba.begin() + static_cast<std::ptrdiff_t>(out.size()));
        return out;
    }
    // A nonzero return from the scaler is an error code, and the partly written output is dropped.
    if (render::scaleImage(GL_RGBA, width, height, GL_UNSIGNED_BYTE, rgba.data(), potWidth,
                           potHeight, GL_UNSIGNED_BYTE, out.data()) != 0)
        return {};
    return out;
}
