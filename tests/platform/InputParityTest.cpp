// The scripted input backend answers as the SDL one does: one script of key,
// button, motion, wheel and focus steps, with reads and acquires between
// them, gives the same results and states on both.
#include "platform/InputScanCodes.h"
#include "platform/InputSdl.h"
#include "platform/doubles/InputScripted.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

namespace scan = platform::scan;
using platform::InputDevice;

// Steps of two kinds: key, button, move, wheel and focus steps are input that each driver turns
// into its own backend's events through apply, while Read and the acquire steps are handled by run
// itself, the same way for both backends.
enum class Step {
    KeyDown,
    KeyUp,
    ButtonDown,
    Move,
    Wheel,
    FocusLost,
    FocusGained,
    Read,
    AcquireKeyboard,
    AcquireMouse,
    UnacquireMouse
};

// Drives one backend by the steps and writes down what every read and
// acquire answered.
class Driver {
public:
    virtual ~Driver() = default;
    // Each driver hands out the backend it owns and drives; run uses only this reference, so both
    // backends go through identical calls.
    virtual platform::InputBackend& backend() = 0;
    virtual void apply(Step step) = 0;

    // The result starts with the answers of createInterface and the two createDevice calls (the
    // "111" that opens the expected string), then adds one token per read or acquire step, and
    // ends with the interface's release answer, so equal strings mean equal answers in equal
    // order.
    std::string run(const std::vector<Step>& steps)
    {
        platform::InputBackend& in = backend();
        std::ostringstream out;
        out << in.createInterface(nullptr) << in.createDevice(InputDevice::Keyboard, false)
            << in.createDevice(InputDevice::Mouse, true);
        for (Step s : steps) {
            switch (s) {
            case Step::Read: {
                // The keys start zeroed and x at -1, so a failed read that leaves them alone shows
                // up, as in "read 00:0,-1,0,0,0" after focus is lost.
                unsigned char keys[256] = {};
                platform::MouseState m;
                m.x = -1;
                const bool k = in.readKeyboard(keys);
                const bool mo = in.readMouse(m);
                // Two digits for the keyboard and mouse reads, then key A's byte, x, y, wheel and
                // the first button; in "read 11:128,7,-2,120,128" the next read gives
                // 128,0,0,0,128, so motion and wheel reset on a read while key and button stay.
                out << " read " << k << mo << ":" << int(keys[scan::A]) << "," << m.x << "," << m.y
                    << "," << m.z << "," << int(m.buttons[0]);
                break;
            }
            case Step::AcquireKeyboard:
                out << " ak" << in.acquire(InputDevice::Keyboard);
                break;
            case Step::AcquireMouse:
                out << " am" << in.acquire(InputDevice::Mouse);
                break;
            case Step::UnacquireMouse:
                out << " um" << in.unacquire(InputDevice::Mouse);
                break;
            default:
                // Only the event steps get here; each driver's apply does nothing for the rest.
                apply(s);
                break;
            }
        }
        // Only the interface's release answer is written down; the device releases are not.
        in.releaseDevice(InputDevice::Keyboard);
        in.releaseDevice(InputDevice::Mouse);
        out << " released " << in.releaseInterface();
        return out.str();
    }
};

class SdlDriver : public Driver {
public:
    platform::InputBackend& backend() override { return in; }
    void apply(Step step) override
    {
        // Value-initialised, so every field a case leaves unset is zero.
        SDL_Event e{};
        switch (step) {
        case Step::KeyDown:
        case Step::KeyUp:
            e.type = step == Step::KeyDown ? SDL_KEYDOWN : SDL_KEYUP;
            e.key.keysym.scancode = SDL_SCANCODE_A;
            break;
        case Step::ButtonDown:
            e.type = SDL_MOUSEBUTTONDOWN;
            e.button.button = SDL_BUTTON_LEFT;
            break;
        case Step::Move:
            e.type = SDL_MOUSEMOTION;
            e.motion.xrel = 7;
            e.motion.yrel = -2;
            break;
        case Step::Wheel:
            e.type = SDL_MOUSEWHEEL;
            e.wheel.y = 1;
            // One notch; the expected string reads it as wheel 120, the same as the scripted
            // turnWheel(120).
            e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
            break;
        case Step::FocusLost:
        case Step::FocusGained:
            e.type = SDL_WINDOWEVENT;
            e.window.event = step == Step::FocusGained ? SDL_WINDOWEVENT_FOCUS_GAINED
                                                       : SDL_WINDOWEVENT_FOCUS_LOST;
            break;
        default:
            // Read and acquire steps never come through apply from run, and returning here keeps
            // an empty event away from the backend.
            return;
        }
        in.handleEvent(e);
    }
    platform::InputSdl in;
};

class ScriptedDriver : public Driver {
public:
    platform::InputBackend& backend() override { return in; }
    void apply(Step step) override
    {
        switch (step) {
        case Step::KeyDown:
            in.pressKey(scan::A);
            break;
        case Step::KeyUp:
            in.releaseKey(scan::A);
            break;
        case Step::ButtonDown:
            in.setButton(0, true);
            break;
        case Step::Move:
            in.moveMouse(7, -2);
            break;
        case Step::Wheel:
            // 120 matches what the SDL backend reports for one notch.
            in.turnWheel(120);
            break;
        case Step::FocusLost:
            in.setFocus(false);
            break;
        case Step::FocusGained:
            in.setFocus(true);
            break;
        default:
            break;
        }
    }
    platform::ScriptedInputBackend in;
};

TEST(InputParity, TheScriptedBackendFollowsTheSdlOneThroughFocusChanges)
{
    // Video is started before either backend is built; without it the test skips instead of
    // failing.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        GTEST_SKIP() << "no video: " << SDL_GetError();
    using S = Step;
    // The SDL backend made without a game window starts without focus.
    const std::vector<Step> steps = {
        S::AcquireKeyboard, S::FocusGained, S::AcquireKeyboard, S::AcquireMouse, S::KeyDown,
        S::Move, S::Wheel, S::ButtonDown, S::Read, S::Read,
        // Focus lost: reads and acquires fail, motion does not count, the
        // acquisitions stay.
        S::FocusLost, S::KeyUp, S::Move, S::Read, S::AcquireKeyboard, S::AcquireMouse,
        // Back: the reads succeed without a new acquire.
        S::FocusGained, S::Read, S::Move, S::UnacquireMouse, S::Read, S::UnacquireMouse,
        S::AcquireMouse, S::Move, S::Read};
    SdlDriver sdl;
    ScriptedDriver scripted;
    // Scripted focus starts as the SDL backend's without a window: off.
    scripted.in.setFocus(false);
    const std::string fromSdl = sdl.run(steps);
    const std::string fromScript = scripted.run(steps);
    // The scripted string must match the SDL one exactly, token for token.
    EXPECT_EQ(fromScript, fromSdl);
    // The script itself says what both must do.
    EXPECT_EQ(
        fromSdl,
        "111 ak0 ak1 am1 read 11:128,7,-2,120,128 read 11:128,0,0,0,128 read 00:0,-1,0,0,0 ak0 am0"
        " read 11:0,0,0,0,128 um1 read 10:0,-1,0,0,0 um0 am1 read 11:0,7,-2,0,128 released 1");
    // Reached only after a successful init, since the skip returns from the test.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

} // namespace
