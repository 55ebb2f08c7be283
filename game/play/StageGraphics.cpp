// The stage's OpenGL state calls, through the drawing seam.
#include "play/StageGraphics.h"

#include "core/GameWindow.h"
#include "render/Render.h"

namespace stagegl {

// Turns on point, line and polygon antialiasing together; loadAssets calls this only when the
// smoothing setting is on.
void enableSmoothing()
{
    render::enable(GL_POINT_SMOOTH);
    render::enable(GL_LINE_SMOOTH);
    render::enable(GL_POLYGON_SMOOTH);
}

void enableTexturing()
{
    render::enable(GL_TEXTURE_2D);
}

// The scissor test goes on before the clear because glClear honours the scissor box, so only this
// band is cleared; without it, clearing the middle or bottom band would also wipe the bands
// already drawn this frame.
void beginBand(int y, int w, int h)
{
    render::enable(GL_SCISSOR_TEST);
    render::viewport(0, y, w, h);
    render::scissor(0, y, w, h);
    render::clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void clearColourBlack()
{
    render::clearColour(0.0f, 0.0f, 0.0f, 1.0f);
}

// ortho2D gets bottom bandHeight and top 0, so y grows downward from the band's top; e.g. with h
// 600 the band is 75 pixels high.
void push2DBand(int w, int bandHeight)
{
    render::matrixMode(GL_PROJECTION);
    render::pushMatrix();
    render::loadIdentity();
    render::ortho2D(0.0, w, bandHeight, 0.0);
    render::matrixMode(GL_MODELVIEW);
}

// Must pair with push2DBand, whose pushed projection it restores.
void pop2DBand()
{
    render::matrixMode(GL_PROJECTION);
    render::popMatrix();
    render::matrixMode(GL_MODELVIEW);
}

void projectionIdentity()
{
    render::matrixMode(GL_PROJECTION);
    render::loadIdentity();
}

void modelViewIdentity()
{
    render::matrixMode(GL_MODELVIEW);
    render::loadIdentity();
}

void pushModelView()
{
    render::pushMatrix();
}
void popModelView()
{
    render::popMatrix();
}
void colour3ub(unsigned char r, unsigned char g, unsigned char b)
{
    render::colour3ub(r, g, b);
}

// The scissor test goes off before the swap so that a clear outside the bands reaches the whole
// window; the swap goes through render::swapBuffers, which reads the back buffer first when a
// capture is waiting.
void endFrame()
{
    render::disable(GL_SCISSOR_TEST);
    render::swapBuffers(g_hDC);
}

} // namespace stagegl
