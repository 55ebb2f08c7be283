// The chase view on level 1 of the demo content in a real 800 x 600 window
// under Xvfb, driven backwards frame by frame: X and then S right after the
// level's load (the player backs into the start room's wall and the camera,
// stopped by the wall, ends right over the player's head), and after landing
// straight back, fast back through the open room (the camera passes over
// the player) and back into the room's corners. In every frame each look-at
// the frame is drawn with keeps the horizon level and is never upside down,
// and looking (within 3 degrees) straight down it has the player's facing at
// the top of the screen; and most of the 3D band is lit.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "core/Camera.h"
#include "core/Settings.h"
#include "platform/InputScanCodes.h"
#include "platform/doubles/InputScripted.h"
#include "render/Recorder.h"
#include "support/DemoGameFixture.h"

namespace {

namespace scan = platform::scan;

struct Axis {
    double x, y, z;
};

Axis cross(const Axis& a, const Axis& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

double dot(const Axis& a, const Axis& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// Unit length; false for a zero or non-finite vector.
bool unit(Axis& a)
{
    const double l = std::sqrt(dot(a, a));
    if (!std::isfinite(l) || l < 1e-9)
        return false;
    a = {a.x / l, a.y / l, a.z / l};
    return true;
}

// What is wrong with a look-at (eye, centre, up as its nine arguments), built
// the way GLU builds it, for a player facing `facing`; empty when nothing.
// The horizon is level and the picture upright, except within 3 degrees of
// straight down or up: there the top of the screen follows the facing
// (ahead looking down, behind looking up), which may tilt the picture by at
// most the view's own angle from the vertical.
std::string lookFault(const std::vector<double>& a, const Vector3& facing)
{
    Axis f{a[3] - a[0], a[4] - a[1], a[5] - a[2]};
    if (!unit(f))
        return "no view direction";
    Axis side = cross(f, Axis{a[6], a[7], a[8]});
    if (!unit(side))
        return "an up vector along the view or zero";
    const Axis up = cross(side, f);
    const double offVertical = std::sqrt(f.x * f.x + f.z * f.z);
    const bool steep = offVertical < std::sin(3.0 * 3.14159265358979 / 180.0);
    const double tilt = steep ? offVertical + 1e-3 : 1e-3;
    if (std::fabs(side.y) > tilt)
        return "the horizon tilts";
    if (up.y < -tilt)
        return "upside down";
    if (steep) {
        Axis ahead{facing.x, 0.0, facing.z};
        if (!unit(ahead))
            return "no facing";
        const double top = dot(up, ahead) * (f.y < 0 ? 1.0 : -1.0);
        if (top < 0.99)
            return "straight down or up, turned off the facing (" + std::to_string(top) + ")";
    }
    return {};
}

class ChaseViewDemo : public testsupport::DemoGameFixture {
protected:
    // Runs one frame, checks its look-ats and its 3D band; false (with the
    // fault added to `faults`) when one is wrong.
    bool checkedFrame(const std::string& where, int frame)
    {
        render::Recorder recorder(render::Recorder::forward);
        const render::CapturedFrame shot = capture();
        std::ostringstream fault;
        int looks = 0;
        for (const render::Call& c : recorder.calls()) {
            if (c.op != render::Op::lookAt)
                continue;
            ++looks;
            const std::string why = lookFault(c.args, game->player.facing);
            if (!why.empty()) {
                fault << why;
                break;
            }
        }
        const double litShare =
            count(shot, 0, 75, 799, 524, DemoGameFixture::lit) / (800.0 * 450.0);
        if (looks == 0)
            fault << "no look-at";
        if (litShare < 0.5)
            fault << " lit share " << litShare;
        if (fault.str().empty())
            return true;
        const Vector3 c = g_camera.getPosition(), p = game->player.position;
        faults << where << ", frame " << frame << ": " << fault.str() << " (camera " << c.x << " "
               << c.y << " " << c.z << ", player " << p.x << " " << p.y << " " << p.z << ")\n";
        return false;
    }
    // `frames` checked frames with `held` down (0: none); the checks stop at
    // the first fault.
    bool hold(const std::string& where, std::initializer_list<unsigned char> held, int frames)
    {
        for (unsigned char k : held)
            keys.pressKey(k);
        bool ok = true;
        for (int f = 0; f < frames && ok; ++f)
            ok = checkedFrame(where, f);
        for (unsigned char k : held)
            keys.releaseKey(k);
        return ok;
    }
    // Runs frames until the body has stood at one height on the ground for
    // five frames.
    void land()
    {
        float last = game->player.position.y;
        for (int i = 0, still = 0; i < 300 && still < 5; ++i) {
            game->frame();
            const float y = game->player.position.y;
            still = y == last ? still + 1 : 0;
            last = y;
        }
    }

    platform::ScriptedInputBackend keys;
    std::ostringstream faults;
};

TEST_F(ChaseViewDemo, XThenSRightAfterLevelOnesLoadKeepsTheViewUprightAndLit)
{
    enterLevelOne();
    const bool ok = hold("X", {scan::X}, 1) && hold("S held", {scan::S}, 60) &&
                    hold("S released", {}, 30) && hold("X again", {scan::X}, 1) &&
                    hold("after X", {}, 20) && hold("W held", {scan::W}, 20);
    EXPECT_TRUE(ok) << faults.str();
}

TEST_F(ChaseViewDemo, BackwardsIntoWallsAndCornersAndFastThroughTheOpenRoom)
{
    struct Drive {
        const char* name;
        Vector3 facing;
        bool run; // Left Shift: back faster than the trail follows
        int frames;
    };
    const float d = std::sqrt(0.5f);
    const Drive drives[] = {
        {"straight back into the wall", {0, 0, 1}, false, 60},
        {"back into the corner at -x", {d, 0, d}, false, 90},
        {"back into the corner at +x", {-d, 0, d}, false, 90},
        {"fast back through the open room", {0, 0, -1}, true, 40},
        {"fast back into the corner", {d, 0, d}, true, 60},
    };
    enterLevelOne();
    land();
    const Vector3 start = game->player.position;
    for (const Drive& drive : drives) {
        game->player.setPosition(start.x, start.y, start.z);
        game->player.facing = drive.facing;
        hold(drive.name, {scan::X}, 1);
        if (drive.run)
            hold(drive.name, {scan::S, scan::LeftShift}, drive.frames);
        else
            hold(drive.name, {scan::S}, drive.frames);
        hold(std::string(drive.name) + ", then still", {}, 10);
    }
    EXPECT_EQ(faults.str(), "");
}

} // namespace
