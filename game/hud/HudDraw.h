// Drawing pieces the HUD's elements share: the cut of an f32 result toward
// zero into a whole number (clamped into int's range, so a distance or size
// too large for it never overflows) and the textured quad over a rectangle
// in band coordinates.
#pragma once

namespace hud {

// Cut toward zero; beyond int's range the nearest end of it, NaN gives 0.
int wholeNumber(double value);

// One textured quad from (left, top) to (right, bottom) at depth z, the
// picture upright in the downward band axis: texture (0, 1) at the top-left
// corner, (0, 0) bottom-left, (1, 0) bottom-right, (1, 1) top-right.
void drawPictureQuad(float left, float top, float right, float bottom, float z);
// The same over a rectangle (x, y, width, height).
void drawRectQuad(const int rect[4], float z);

// Blending on with (source alpha, one minus source alpha).
void blendOverTexture();

} // namespace hud
