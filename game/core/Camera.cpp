// Camera moves, turns and the look-at transform, with the chase-mode aim at
// the player.
#include "core/Camera.h"

#include "core/CameraTarget.h"
#include "core/InitOrder.h"
#include "core/Settings.h"

#include "render/Render.h"

#include <cmath>

Camera g_camera KV_INIT_ORDER(CAMERA);

namespace {

// v = M v with the upper 3 x 3 part of the column-major matrix.
void rotateByMatrix(const float m[16], Vector3& v)
{
    Vector3 r;
    r.x = m[0] * v.x + m[4] * v.y + m[8] * v.z;
    r.y = m[1] * v.x + m[5] * v.y + m[9] * v.z;
    r.z = m[2] * v.x + m[6] * v.y + m[10] * v.z;
    v = r;
}

Vector3 crossOf(const Vector3& a, const Vector3& b)
{
    Vector3 out;
    crossProduct(&a.x, &b.x, &out.x);
    return out;
}

// Below this the cross product of the unit view with the up vector gives no
// side the look-at can trust: the chase aim's up is as long as the sine of
// the view's angle from the vertical, so this is a view within 3 degrees of
// straight down or up. The camera then stands over (or under) the player,
// often pressed there by a wall, and the few units collide-and-slide leaves
// between them would turn the picture about the view from frame to frame.
constexpr float kShortestSide = 0.05f;

bool finite(const Vector3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The player's facing in the horizontal plane, unit length; +z without a
// player or with a vertical facing.
Vector3 horizontalFacing()
{
    if (g_cameraTarget) {
        Vector3 f = g_cameraTarget->facing;
        f.y = 0.0f;
        const float l = f.length();
        if (finite(f) && l > 1e-6f)
            return f * (1.0f / l);
    }
    return Vector3(0.0f, 0.0f, 1.0f);
}

} // namespace

Camera::Camera()
    : position(0, 0, 0), view(0, 0, 1), up(0, 1, 0), leftAxis(-1, 0, 0), rightAxis(1, 0, 0)
{}

void Camera::resetOrientation()
{
    view = Vector3(0, 0, 1);
    up = Vector3(0, 1, 0);
    leftAxis = Vector3(-1, 0, 0);
    rightAxis = Vector3(1, 0, 0);
}

void Camera::setPosition(float x, float y, float z)
{
    position = Vector3(x, y, z);
}

void Camera::setView(float x, float y, float z)
{
    view = Vector3(x, y, z);
}

void Camera::setUp(float x, float y, float z)
{
    up = Vector3(x, y, z);
}

void Camera::fly(float d)
{
    position.x += d * view.x;
    position.y += d * view.y;
    position.z += d * view.z;
}

void Camera::walk(float d)
{
    position.x += d * view.x;
    position.z += d * view.z;
}

void Camera::strafe(float d)
{
    Vector3 side = crossOf(up, view);
    position.x -= d * side.x;
    position.y -= d * side.y;
    position.z -= d * side.z;
}

void Camera::pitch(float degrees)
{
    Vector3 axis = crossOf(up, view);
    float m[16];
    makeRotationMatrix(degrees, axis.x, axis.y, axis.z, m);
    rotateByMatrix(m, view);
    rotateByMatrix(m, up);
}

void Camera::rotate(float degrees, float x, float y, float z)
{
    float m[16];
    makeRotationMatrix(degrees, x, y, z, m);
    rotateByMatrix(m, up);
    rotateByMatrix(m, view);
}

void Camera::rotate(float degrees, const Vector3& axis)
{
    rotate(degrees, axis.x, axis.y, axis.z);
}

void Camera::orthogonalizeView()
{
    view = crossOf(crossOf(up, view), up);
}

void Camera::look()
{
    // Chase mode aims at the player. Without a player to aim at (before the
    // game start-up has set the target) the stored axes are used as they are.
    bool chase = !g_settings.cutSceneRunning && !g_settings.firstPersonMode && g_cameraTarget;
    if (chase) {
        view = g_cameraTarget->position - position;
        normalizeVector(&view.x);
        Vector3 worldUp(0, 1, 0);
        Vector3 side = crossOf(worldUp, view);
        up = crossOf(view, side);
    }
    Vector3 f;
    Vector3 u;
    lookAxes(f, u);
    render::lookAt(position.x, position.y, position.z, position.x + f.x, position.y + f.y,
                   position.z + f.z, u.x, u.y, u.z);
}

void Camera::lookAxes(Vector3& forward, Vector3& upAxis) const
{
    const Vector3 worldUp(0.0f, 1.0f, 0.0f);
    const float length = view.length();
    if (!finite(view) || !(length > 1e-6f)) {
        forward = horizontalFacing();
        upAxis = worldUp;
        return;
    }
    forward = view;
    const Vector3 unit = view * (1.0f / length);
    const Vector3 side = crossOf(unit, up);
    if (finite(up) && side.length() >= kShortestSide) {
        upAxis = up;
        return;
    }
    if (crossOf(unit, worldUp).length() >= kShortestSide)
        upAxis = worldUp;
    else
        upAxis = unit.y < 0.0f ? horizontalFacing() : -horizontalFacing();
}
