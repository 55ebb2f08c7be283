// The world's drawing calls on the real OpenGL 1.1 context, the camera and
// the frustum.
#include "world/WorldGraphics.h"

#include <GL/gl.h>

#include "core/Camera.h"
#include "core/Frustum.h"

namespace {

void genTexture(unsigned int* name) { glGenTextures(1, name); }
void bindTexture(unsigned int name) { glBindTexture(GL_TEXTURE_2D, name); }
void deleteTexture(unsigned int name)
{
    if (name != 0)
        glDeleteTextures(1, &name);
}
void pushMatrix() { glPushMatrix(); }
void popMatrix() { glPopMatrix(); }
void applyCamera()
{
    glLoadIdentity();
    g_camera.orthogonalizeView();
    g_camera.look();
    g_frustum.update(g_camera);
}
bool sphereInView(float x, float y, float z, float radius) { return g_frustum.containsSphere(x, y, z, radius); }
void colour3ub(unsigned char r, unsigned char g, unsigned char b) { glColor3ub(r, g, b); }
void colour3f(float r, float g, float b) { glColor3f(r, g, b); }
void beginTriangles() { glBegin(GL_TRIANGLES); }
void beginTriangleFan() { glBegin(GL_TRIANGLE_FAN); }
void end() { glEnd(); }
void texCoord(float u, float v) { glTexCoord2f(u, v); }
void vertex(float x, float y, float z) { glVertex3f(x, y, z); }

void emitParticles(ParticleSystem* particles, float x, float y, float z, int count, int kind, bool fromPlayer)
{
    // PARTICLE ISSUE: particles->emit(x, y, z, count, kind, fromPlayer) once
    // the particle system can emit; until then the fountains' bursts go nowhere.
    (void)particles;
    (void)x;
    (void)y;
    (void)z;
    (void)count;
    (void)kind;
    (void)fromPlayer;
}

} // namespace

WorldGraphics openGlWorldGraphics()
{
    return WorldGraphics{genTexture, bindTexture, deleteTexture, pushMatrix, popMatrix, applyCamera,
                         sphereInView, colour3ub, colour3f, beginTriangles, beginTriangleFan, end,
                         texCoord, vertex, emitParticles};
}

WorldGraphics g_worldGraphics = {genTexture, bindTexture, deleteTexture, pushMatrix, popMatrix, applyCamera,
                                 sphereInView, colour3ub, colour3f, beginTriangles, beginTriangleFan, end,
                                 texCoord, vertex, emitParticles};
