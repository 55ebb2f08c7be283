// Camera moves, turns and the look-at transform, with the chase-mode aim at
// the player.
#include "core/Camera.h"

#include "core/CameraTarget.h"
#include "core/InitOrder.h"
#include "core/Settings.h"

#include "render/Render.h"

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
    render::lookAt(position.x, position.y, position.z, position.x + view.x, position.y + view.y,
                   position.z + view.z, up.x, up.y, up.z);
}
