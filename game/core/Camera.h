// Lifetime: g_camera: for the whole run.
// The one view of the game: eye position, view direction and up vector.
// The player controller moves and turns it, the level start and the
// cut-scene runner place it, and every drawing routine applies it with
// look() after loading the identity model-view matrix. Outside a cut-scene
// and first-person view, look() aims the camera at the player.
#pragma once

#include "core/Vector3.h"

class Camera {
public:
    Camera();

    // view (0, 0, 1), up (0, 1, 0); position unchanged.
    void resetOrientation();

    void setPosition(float x, float y, float z);
    float getX() const { return position.x; }
    float getY() const { return position.y; }
    float getZ() const { return position.z; }
    Vector3 getPosition() const { return position; }

    // Neither setter normalises.
    void setView(float x, float y, float z);
    void setUp(float x, float y, float z);
    Vector3 getView() const { return view; }
    Vector3 getUp() const { return up; }

    // position += d * view.
    void fly(float d);
    // The same in the horizontal plane only; the step is not rescaled.
    void walk(float d);
    // position -= d * (up x view): a positive d moves to the screen's right.
    void strafe(float d);
    // Turns view and up about (up x view); positive angles look down.
    void pitch(float degrees);
    // Turns view and up about the given axis.
    void rotate(float degrees, float x, float y, float z);
    void rotate(float degrees, const Vector3& axis);
    // view = (up x view) x up, not normalised.
    void orthogonalizeView();

    // Multiplies the look-at transform into the current model-view matrix;
    // in chase mode first aims view and up at the player.
    void look();

    // The forward and up axes the look-at transform is built from: the
    // stored view and up, unless they make no frame (a zero view, or an up
    // vector along the view or too short to give a side, as the chase aim
    // leaves them with the camera on the player or straight above or below
    // it). Then a zero view looks along the player's facing with the world's
    // up, and a view along the up vector takes the world's up when it is
    // not itself vertical, else the player's facing: at the top of the
    // screen looking down, at the bottom looking up. The frustum is built
    // from the same axes.
    void lookAxes(Vector3& forward, Vector3& upAxis) const;

private:
    Vector3 position;
    Vector3 view;
    Vector3 up;
    // Two further axes kept as the camera always had them; nothing reads them.
    Vector3 leftAxis;
    Vector3 rightAxis;
};

extern Camera g_camera;
