// Lifetime: g_frustum: for the whole run.
// The perspective set-up and the culling volume of the one view.
// setPerspective loads the projection and keeps the eight corners of the view
// volume in eye space; update carries them into world space with the camera
// and builds the six inward-facing planes; containsSphere culls against them.
#pragma once

#include "core/Vector3.h"

class Camera;

class Frustum {
public:
    // Plane slots, in storage order.
    enum { NEAR_PLANE = 0, FAR_PLANE, LEFT_PLANE, RIGHT_PLANE, TOP_PLANE, BOTTOM_PLANE };

    Frustum();

    // Loads the projection matrix (when a GL context is current) and stores
    // the eye-space corners.
    void setPerspective(float fovYDegrees, float aspect, float nearDist, float farDist);
    // World corners and planes from the camera's position, view and up.
    void update(const Camera& camera);
    // False as soon as one plane has the sphere wholly outside (touching
    // from outside counts as outside).
    bool containsSphere(const Vector3& centre, float radius) const;
    bool containsSphere(float x, float y, float z, float radius) const;

    // Corners (x, y, z, w): 0-3 near (left-top, left-bottom, right-top,
    // right-bottom), 4-7 the same on the far plane.
    float eyeCorners[8][4];
    float worldCorners[8][4];
    // (a, b, c, d) with the unit normal pointing into the volume.
    float planes[6][4];

    // out = upper three rows of the column-major m times (p.x, p.y, p.z, 1).
    static void transformPoint(const float p[4], const float m[16], float out[3]);
    // normal = (p2 - p0) x (p1 - p0), normalised; d = -(normal . p2).
    static void planeFromPoints(const float p0[4], const float p1[4], const float p2[4],
                                float plane[4]);
    static float planeDistance(const Vector3& centre, const float plane[4]);
};

extern Frustum g_frustum;
