// The OpenGL mesh sink and the installed-sink pointer.
#include "models/MeshDrawSink.h"

#include <GL/gl.h>

namespace {

// Each override forwards to one immediate-mode OpenGL call, so a current GL context is needed
// while it draws.
class GlMeshDrawSink final : public MeshDrawSink {
public:
    void bindTexture(unsigned int name) override { glBindTexture(GL_TEXTURE_2D, name); }
    void beginTriangles() override { glBegin(GL_TRIANGLES); }
    void normal(float x, float y, float z) override { glNormal3f(x, y, z); }
    void texCoord(float s, float t) override { glTexCoord2f(s, t); }
    void vertex(float x, float y, float z) override { glVertex3f(x, y, z); }
    void endTriangles() override { glEnd(); }
};

GlMeshDrawSink g_glMeshDrawSink;
MeshDrawSink* g_installedSink = nullptr;

} // namespace

MeshDrawSink& meshDrawSink()
{
    // Whenever nothing is installed, the static OpenGL sink is used, so callers always get a
    // usable reference.
    return g_installedSink ? *g_installedSink : g_glMeshDrawSink;
}

void setMeshDrawSink(MeshDrawSink* sink)
{
    g_installedSink = sink;
}
