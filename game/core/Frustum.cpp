// Perspective set-up, world-space corners and planes of the view volume, and
// the sphere test used by world drawing and trace culling.
#include "core/Frustum.h"

#include "core/Camera.h"
#include "core/InitOrder.h"

#include "render/Render.h"

#include <cmath>

Frustum g_frustum KV_INIT_ORDER(FRUSTUM);

namespace {

// Corner table: x sign, y sign, far (1) or near (0).
const int kCornerSigns[8][3] = {
    {-1, 1, 0}, {-1, -1, 0}, {1, 1, 0}, {1, -1, 0}, {-1, 1, 1}, {-1, -1, 1}, {1, 1, 1}, {1, -1, 1},
};

// Corner triples of each plane, in building order, with the slot each fills.
struct PlaneTriple {
    int slot, p0, p1, p2;
};
const PlaneTriple kPlaneTriples[6] = {
    {Frustum::NEAR_PLANE, 0, 1, 3}, {Frustum::FAR_PLANE, 4, 6, 7},
    {Frustum::TOP_PLANE, 0, 2, 6},  {Frustum::BOTTOM_PLANE, 1, 5, 7},
    {Frustum::LEFT_PLANE, 1, 0, 4}, {Frustum::RIGHT_PLANE, 3, 7, 6},
};

// Order in which containsSphere tries the planes.
const int kTestOrder[6] = {
    Frustum::NEAR_PLANE,  Frustum::FAR_PLANE,    Frustum::LEFT_PLANE,
    Frustum::RIGHT_PLANE, Frustum::BOTTOM_PLANE, Frustum::TOP_PLANE,
};

void storeCorners(float corners[8][4], float t, float aspect, float nearDist, float farDist)
{
    for (int i = 0; i < 8; ++i) {
        float dist = kCornerSigns[i][2] ? farDist : nearDist;
        corners[i][0] = kCornerSigns[i][0] * t * dist * aspect;
        corners[i][1] = kCornerSigns[i][1] * t * dist;
        corners[i][2] = -dist;
        corners[i][3] = 1.0f;
    }
}

float halfAngleTangent(float fovYDegrees)
{
    return static_cast<float>(std::tan(fovYDegrees * 3.14159265358979323846 / 360.0));
}

} // namespace

Frustum::Frustum() : eyeCorners(), worldCorners(), planes()
{
    // Runs during static construction, before any GL context exists: only
    // the corners are needed here, the window's first size sets the
    // projection.
    storeCorners(eyeCorners, halfAngleTangent(30), 1, 1, 10);
}

void Frustum::setPerspective(float fovYDegrees, float aspect, float nearDist, float farDist)
{
    float t = halfAngleTangent(fovYDegrees);
    render::matrixMode(GL_PROJECTION);
    render::loadIdentity();
    render::frustum(-t * nearDist * aspect, t * nearDist * aspect, -t * nearDist, t * nearDist,
                    nearDist, farDist);
    render::matrixMode(GL_MODELVIEW);
    storeCorners(eyeCorners, t, aspect, nearDist, farDist);
}

void Frustum::update(const Camera& camera)
{
    // The axes of the look-at transform, built as it builds them from the
    // camera's look axes: the view and the side made unit length, the up
    // vector made unit length and perpendicular to both. The camera's own up need not be either (the
    // chase view's up is as long as the cosine of its pitch), and axes
    // shorter than 1 would shrink the volume inside the view.
    Vector3 forward;
    Vector3 u;
    camera.lookAxes(forward, u);
    Vector3 back = -forward;
    normalizeVector(&back.x);
    Vector3 pos = camera.getPosition();
    Vector3 right;
    crossProduct(&u.x, &back.x, &right.x);
    normalizeVector(&right.x);
    crossProduct(&back.x, &right.x, &u.x);

    const float m[16] = {
        right.x, right.y, right.z, 0, u.x,   u.y,   u.z,   0,
        back.x,  back.y,  back.z,  0, pos.x, pos.y, pos.z, 1,
    };
    for (int i = 0; i < 8; ++i)
        transformPoint(eyeCorners[i], m, worldCorners[i]);

    for (const PlaneTriple& p : kPlaneTriples)
        planeFromPoints(worldCorners[p.p0], worldCorners[p.p1], worldCorners[p.p2], planes[p.slot]);
}

bool Frustum::containsSphere(const Vector3& centre, float radius) const
{
    for (int slot : kTestOrder) {
        float dist = planeDistance(centre, planes[slot]);
        if (dist + radius <= 0)
            return false;
    }
    return true;
}

bool Frustum::containsSphere(float x, float y, float z, float radius) const
{
    return containsSphere(Vector3(x, y, z), radius);
}

void Frustum::transformPoint(const float p[4], const float m[16], float out[3])
{
    out[0] = m[0] * p[0] + m[4] * p[1] + m[8] * p[2] + m[12];
    out[1] = m[1] * p[0] + m[5] * p[1] + m[9] * p[2] + m[13];
    out[2] = m[2] * p[0] + m[6] * p[1] + m[10] * p[2] + m[14];
}

void Frustum::planeFromPoints(const float p0[4], const float p1[4], const float p2[4],
                              float plane[4])
{
    const float e1[3] = {p2[0] - p0[0], p2[1] - p0[1], p2[2] - p0[2]};
    const float e2[3] = {p1[0] - p0[0], p1[1] - p0[1], p1[2] - p0[2]};
    crossProduct(e1, e2, plane);
    normalizeVector(plane);
    plane[3] = -(plane[0] * p2[0] + plane[1] * p2[1] + plane[2] * p2[2]);
}

float Frustum::planeDistance(const Vector3& centre, const float plane[4])
{
    return plane[0] * centre.x + plane[1] * centre.y + plane[2] * centre.z + plane[3];
}
