// The HUD's shared drawing pieces: the whole-number cut and the picture quad.
#include "hud/HudDraw.h"

#include "render/Render.h"

#include <climits>
#include <cmath>

namespace hud {

int wholeNumber(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (value <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(value);
}

void drawPictureQuad(float left, float top, float right, float bottom, float z)
{
    // Each texCoord2f call sets the texture corner of the vertex that follows it, so every pair
    // below must keep its order.
    render::begin(GL_QUADS);
    render::texCoord2f(0.0f, 1.0f);
    render::vertex3f(left, top, z);
    render::texCoord2f(0.0f, 0.0f);
    render::vertex3f(left, bottom, z);
    render::texCoord2f(1.0f, 0.0f);
    render::vertex3f(right, bottom, z);
    render::texCoord2f(1.0f, 1.0f);
    render::vertex3f(right, top, z);
    render::end();
}

void drawRectQuad(const int rect[4], float z)
{
    const float x = static_cast<float>(rect[0]);
    const float y = static_cast<float>(rect[1]);
    // Right and bottom are x plus width and y plus height, so {10, 20, 30, 40} gives (10, 20) to
    // (40, 60).
    drawPictureQuad(x, y, x + static_cast<float>(rect[2]), y + static_cast<float>(rect[3]), z);
}

void blendOverTexture()
{
    render::enable(GL_BLEND);
    render::blendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

} // namespace hud
