// Where the mesh drawing sends its immediate-mode stream: the texture bind,
// the triangle batch and, per triangle, one normal and three texture
// coordinate / vertex pairs. Normally this is OpenGL; a test can install a
// sink of its own to record the stream.
#pragma once

class MeshDrawSink {
public:
    virtual ~MeshDrawSink() = default;
    virtual void bindTexture(unsigned int name) = 0;
    virtual void beginTriangles() = 0;
    virtual void normal(float x, float y, float z) = 0;
    virtual void texCoord(float s, float t) = 0;
    virtual void vertex(float x, float y, float z) = 0;
    virtual void endTriangles() = 0;
};

// The sink the mesh drawing uses now.
MeshDrawSink& meshDrawSink();

// Installs a sink; nullptr puts the OpenGL sink back. The caller keeps
// ownership and must restore the default before the sink goes away.
void setMeshDrawSink(MeshDrawSink* sink);
