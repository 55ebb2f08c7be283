// What the level-1 leg reads from its captured frames at 800 x 600: boxes of
// window pixels where the HUD draws its clock, health icon, radar and weapon
// number, pixel counts and copies of a box, and where a point of the world
// shows in the 3D view (for the wall mark a shot leaves).
#pragma once

#include "core/Vector3.h"
#include "render/FrameCapture.h"

#include <functional>
#include <vector>

namespace route::levelone {

// Window pixels [x0, x1] x [y0, y1], rows counted from the bottom as GL
// reads them.
struct Box {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// The HUD at 800 x 600: the clock printed from (275, 42) of the top band,
// the health icon at (1, 1) and the radar at (360, 12) of the bottom band,
// each 80 x 75, and the weapon number from (650, 20) of the bottom band.
constexpr Box kClock{275, 525, 500, 557};
constexpr Box kHealthIcon{0, 0, 90, 74};
constexpr Box kRadar{360, 0, 439, 63};
constexpr Box kWeaponNumber{640, 7, 700, 55};
// The crosshair, 15 units at 100 in front of the eye with a 60-degree view:
// about 60 pixels square around the middle of the 3D view.
constexpr Box kCrosshair{370, 270, 430, 330};

int countIn(const render::CapturedFrame& frame, const Box& box,
            const std::function<bool(int r, int g, int b)>& test);
// The box's pixels, row by row, three bytes each.
std::vector<unsigned char> pixelsIn(const render::CapturedFrame& frame, const Box& box);
// The mean of r + g + b over the box.
double brightness(const render::CapturedFrame& frame, const Box& box);

// Any channel above a dark background.
bool lit(int r, int g, int b);
// The health icon's red (its picture drawn in red only).
bool red(int r, int g, int b);
// The clock's brown-gold (123, 95, 40) on its font.
bool clockColour(int r, int g, int b);
// Near white: the crosshair's colour.
bool white(int r, int g, int b);

// The eye as the frame was drawn: its position, view and up, and the
// vertical field of view.
struct Eye {
    Vector3 position;
    Vector3 view;
    Vector3 up;
    float fieldOfView = 60.0f;
};

// The window pixel at which `point` shows in the 3D view of an 800 x 600
// window (the middle three quarters, aspect 800 / 450); false when it lies
// behind the eye or outside the view.
bool project(const Eye& eye, const Vector3& point, int& x, int& y);

} // namespace route::levelone
