// The stage's OpenGL state calls.
#include "play/StageGraphics.h"

#include <GL/gl.h>

#include "core/GameWindow.h"
#include "platform/Window.h"

namespace stagegl {

void enableSmoothing()
{
    glEnable(GL_POINT_SMOOTH);
    glEnable(GL_LINE_SMOOTH);
    glEnable(GL_POLYGON_SMOOTH);
}

void enableTexturing() { glEnable(GL_TEXTURE_2D); }

void beginBand(int y, int w, int h)
{
    glEnable(GL_SCISSOR_TEST);
    glViewport(0, y, w, h);
    glScissor(0, y, w, h);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void clearColourBlack() { glClearColor(0.0f, 0.0f, 0.0f, 1.0f); }

void push2DBand(int w, int bandHeight)
{
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0.0, w, bandHeight, 0.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
}

void pop2DBand()
{
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}

void projectionIdentity()
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
}

void modelViewIdentity()
{
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void pushModelView() { glPushMatrix(); }
void popModelView() { glPopMatrix(); }
void colour3ub(unsigned char r, unsigned char g, unsigned char b) { glColor3ub(r, g, b); }

void endFrame()
{
    glDisable(GL_SCISSOR_TEST);
    platform::swapBuffers(g_hDC);
}

} // namespace stagegl
