// The vector steps of the player's motion that must stay finite: a
// direction scaled to a length (a zero direction gives no step rather than
// a not-a-number one), the walking directions in the horizontal plane, a
// turn about the vertical axis and the yaw of a facing.
#pragma once

#include "core/Vector3.h"

// v scaled to `length`; (0, 0, 0) when v is zero or not finite.
Vector3 scaledOrZero(Vector3 v, float length);
// The direction with its y set to 0 (forward and back).
Vector3 horizontalOf(const Vector3& direction);
// (0, 1, 0) x the direction, with its y set to 0 (to the left).
Vector3 leftOf(const Vector3& direction);
// The direction turned by `degrees` about (0, 1, 0), as glRotatef turns it.
Vector3 turnedAboutUp(const Vector3& direction, float degrees);
// acos(facing . (1, 0, 0)) in degrees (the dot held to -1 .. 1), negated
// when facing.z > 0; facing should be of unit length.
float yawOfFacing(const Vector3& facing);
// Normalises in place unless v is zero.
void normalizeUnlessZero(Vector3& v);
