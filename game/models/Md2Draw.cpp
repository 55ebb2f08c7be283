// Key-frame and blended MD2 drawing and the animation stepping.
#include "models/Md2Draw.h"

#include "models/Md2Model.h"
#include "render/Render.h"

namespace {

// A frame index is valid from 0 to numFrames - 1; the caller must pass a non-null mesh.
bool frameInMesh(const Md2Model* mesh, int frame)
{
    return frame >= 0 && frame < mesh->numFrames;
}

bool rangeInMesh(const Md2Model* mesh, int firstFrame, int lastFrame)
{
    // lastFrame itself must be a frame of the mesh, even though it is one past the last frame
    // shown.
    return mesh && frameInMesh(mesh, firstFrame) && frameInMesh(mesh, lastFrame);
}

Vector3 vertexAt(const float* frame, int index)
{
    const float* p = frame + index * 3;
    return Vector3(p[0], p[1], p[2]);
}

// Draws the triangles with each vertex at a + (b - a) x t; `b` may equal `a`.
void drawBlend(const Md2Model* mesh, const float* a, const float* b, float t)
{
    render::bindTexture(GL_TEXTURE_2D, mesh->skin ? mesh->skin->glName : 0);
    render::begin(GL_TRIANGLES);
    const bool blend = a != b;
    for (int tri = 0; tri < mesh->numTriangles; ++tri) {
        // Each triangle takes six indices: three vertex indices, then three texture-coordinate
        // indices at idx[3..5].
        const std::uint16_t* idx = mesh->triangles.data() + tri * 6;
        // Drawn order: corner 0, corner 2, corner 1.
        const int order[3] = {0, 2, 1};
        Vector3 p[3];
        for (int k = 0; k < 3; ++k) {
            const int v = idx[order[k]];
            p[k] = vertexAt(a, v);
            if (blend)
                p[k] += (vertexAt(b, v) - p[k]) * t;
        }
        faceNormal(p[0], p[1], p[2]);
        for (int k = 0; k < 3; ++k) {
            const float* st = mesh->texCoords.data() + idx[3 + order[k]] * 2;
            render::texCoord2f(st[0], st[1]);
            render::vertex3f(p[k].x, p[k].y, p[k].z);
        }
    }
    render::end();
}

// Draws `frame` blended towards `nextFrame`, or alone when `hold`; frames
// outside the mesh are skipped.
void drawStep(const Md2Model* mesh, int frame, int nextFrame, float interpolation, bool hold)
{
    if (!frameInMesh(mesh, frame))
        return;
    const float* a = mesh->frameVertices(frame);
    if (hold) {
        drawBlend(mesh, a, a, 0.0f);
        return;
    }
    if (!frameInMesh(mesh, nextFrame))
        return;
    drawBlend(mesh, a, mesh->frameVertices(nextFrame), interpolation);
}

} // namespace

void faceNormal(const Vector3& a, const Vector3& b, const Vector3& c)
{
    // The normal is (a - b) x (a - c), normalised in place before it is sent.
    const Vector3 n = (a - b).cross(a - c);
    float v[3] = {n.x, n.y, n.z};
    normalizeVector(v);
    render::normal3f(v[0], v[1], v[2]);
}

void drawFrame(const Md2Model* mesh, int frame)
{
    if (!mesh || !frameInMesh(mesh, frame))
        return;
    const float* v = mesh->frameVertices(frame);
    drawBlend(mesh, v, v, 0.0f);
}

void drawAnimated(const Md2Model* mesh, AnimationState& s, float rate)
{
    if (!rangeInMesh(mesh, s.firstFrame, s.lastFrame))
        return;
    if (s.frame < s.firstFrame)
        s.frame = s.firstFrame;
    // Example: first 0, last 4, loop 1, frame 3: frame becomes 4, wraps to 0, and nextFrame
    // becomes 1. Earlier, at frame 3, nextFrame 4 was sent back to 0, which blends the last frame
    // into the first.
    if (s.interpolation >= 1.0f) {
        s.interpolation = 0.0f;
        if (s.frame < s.lastFrame)
            s.frame += 1;
        if (s.frame >= s.lastFrame && s.loop)
            s.frame = s.firstFrame;
        if (s.frame < s.lastFrame)
            s.nextFrame = s.frame + 1;
        if (s.nextFrame >= s.lastFrame)
            s.nextFrame = s.firstFrame;
    }
    // Example with no loop: stepping from frame 2 gives frame 3 with nextFrame 0. Since 3 >=
    // lastFrame - 1, frame 3 is drawn alone.
    const bool hold = s.frame >= s.lastFrame - 1 && !s.loop;
    drawStep(mesh, s.frame, s.nextFrame, s.interpolation, hold);
    if (!hold)
        s.interpolation += rate;
}

void drawAnimatedLoop(const Md2Model* mesh, int firstFrame, int lastFrame, int& frame,
                      int& nextFrame, float rate, float& interpolation)
{
    if (!rangeInMesh(mesh, firstFrame, lastFrame))
        return;
    if (frame < firstFrame)
        frame = firstFrame;
    if (interpolation >= 1.0f) {
        interpolation = 0.0f;
        if (frame < lastFrame)
            frame += 1;
        if (frame >= lastFrame)
            frame = firstFrame;
        nextFrame = frame + 1;
        if (nextFrame >= lastFrame)
            nextFrame = firstFrame;
    }
    // This holds only when frame arrived already at or past lastFrame without a step this call.
    drawStep(mesh, frame, nextFrame, interpolation, frame >= lastFrame);
    // Interpolation advances even while holding, so the next step wraps the frame back to
    // firstFrame.
    interpolation += rate;
}
