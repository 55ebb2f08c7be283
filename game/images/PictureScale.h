// Scaling a decoded RGBA picture to power-of-two sides with GLU's image
// scaler, as the PCX pictures and skins need. The scaler reads the current GL
// context's pixel-store state, so a context must be current.
#pragma once

#include <cstdint>
#include <vector>

// `rgba` (width x height) scaled to potWidth x potHeight; empty when the
// scaler fails or a size is below 1.
std::vector<std::uint8_t> scaleRgba(const std::vector<std::uint8_t>& rgba, int width, int height,
                                    int potWidth, int potHeight);
