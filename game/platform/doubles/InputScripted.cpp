// The scripted input backend.
#include "platform/doubles/InputScripted.h"

#include <cstring>

namespace platform {
namespace {

const char* name(InputDevice d)
{
    return d == InputDevice::Keyboard ? "keyboard" : "mouse";
}

} // namespace

// Starts with focus and installs itself as the input backend.
ScriptedInputBackend::ScriptedInputBackend()
{
    state.focused = true;
    setInputBackend(this);
}

ScriptedInputBackend::~ScriptedInputBackend()
{
    // Uninstalls only if still installed, so a backend installed later is not removed.
    if (&inputBackend() == this)
        setInputBackend(nullptr);
}

bool ScriptedInputBackend::createInterface(Window*)
{
    // Logged before the availability check, so failed attempts appear in `calls` too.
    calls.push_back("interface");
    if (!interfaceAvailable)
        return false;
    // Focus set by the script before the interface was made stays.
    state.makeInterface(state.focused);
    return true;
}

bool ScriptedInputBackend::releaseInterface()
{
    calls.push_back("release interface");
    return state.releaseInterface();
}

bool ScriptedInputBackend::createDevice(InputDevice d, bool exclusive)
{
    // Logged as, for example, "create keyboard exclusive".
    calls.push_back(std::string("create ") + name(d) + (exclusive ? " exclusive" : ""));
    const bool available = d == InputDevice::Keyboard ? keyboardAvailable : mouseAvailable;
    // An unavailable device fails without touching the state.
    return available && state.makeDevice(d, exclusive);
}

void ScriptedInputBackend::releaseDevice(InputDevice d)
{
    calls.push_back(std::string("release ") + name(d));
    state.releaseDevice(d);
}

bool ScriptedInputBackend::acquire(InputDevice d)
{
    calls.push_back(std::string("acquire ") + name(d));
    return state.acquire(d);
}

bool ScriptedInputBackend::unacquire(InputDevice d)
{
    calls.push_back(std::string("unacquire ") + name(d));
    return state.unacquire(d);
}

bool ScriptedInputBackend::readKeyboard(unsigned char out[256])
{
    return state.readKeyboard(out);
}

bool ScriptedInputBackend::readMouse(MouseState& out)
{
    return state.readMouse(out);
}

void ScriptedInputBackend::beginPoll()
{
    // Counted even without a supplier, so polls() reports every poll.
    const int poll = pollCount++;
    if (!inputSupplier)
        return;
    ScriptedInputFrame frame;
    // The frame starts from the held keys and buttons, so a supplier changes only what differs;
    // motion and wheel start at 0.
    std::memcpy(frame.keys, state.keys, sizeof frame.keys);
    std::memcpy(frame.buttons, state.buttons, sizeof frame.buttons);
    inputSupplier(poll, frame);
    // Written back so the holds persist into later polls.
    std::memcpy(state.keys, frame.keys, sizeof state.keys);
    std::memcpy(state.buttons, frame.buttons, sizeof state.buttons);
    // Motion and wheel take the same path as moveMouse and turnWheel, so the state's focus rules
    // apply to them.
    state.addMotion(frame.dx, frame.dy);
    state.addWheel(frame.dz);
}

} // namespace platform
