// The drawing calls of the world (level textures, immediate-mode triangles,
// the camera and frustum of the frame, the fountains' particle bursts) behind
// one table of functions. g_worldGraphics starts with the real OpenGL calls;
// tests put recording functions in its place.
#pragma once

class ParticleSystem;

struct WorldGraphics {
    void (*genTexture)(unsigned int* name);
    void (*bindTexture)(unsigned int name);
    void (*deleteTexture)(unsigned int name);
    void (*pushMatrix)();
    void (*popMatrix)();
    // The identity model-view matrix, Camera::orthogonalizeView and
    // Camera::look on g_camera, then Frustum::update on g_frustum.
    void (*applyCamera)();
    // Frustum::containsSphere on g_frustum.
    bool (*sphereInView)(float x, float y, float z, float radius);
    void (*colour3ub)(unsigned char r, unsigned char g, unsigned char b);
    void (*colour3f)(float r, float g, float b);
    void (*beginTriangles)();
    void (*beginTriangleFan)();
    void (*end)();
    void (*texCoord)(float u, float v);
    void (*vertex)(float x, float y, float z);
    // ParticleSystem::emit(x, y, z, count, kind, fromPlayer).
    void (*emitParticles)(ParticleSystem* particles, float x, float y, float z, int count, int kind,
                          bool fromPlayer);
};

// The real OpenGL calls.
WorldGraphics openGlWorldGraphics();

extern WorldGraphics g_worldGraphics;
