// The SDL input backend fed with events as the window's pump hands them on:
// the scan code table, held keys, motion and wheel since the previous read,
// the four buttons, and reads that fail while the game window has no focus.
#include "platform/InputSdl.h"
#include "platform/InputEvents.h"
#include "platform/InputScanCodes.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>

namespace {

namespace scan = platform::scan;

// Checks the SDL scancode to one-byte code mapping in three ways: each listed key against its
// expected code, SDL_SCANCODE_UNKNOWN and the two out-of-range arguments against 0, and every SDL
// scancode for codes that repeat.
TEST(InputScanCodes, TableMatchesTheSetOneCodes)
{
    struct Case {
        SDL_Scancode sdl;
        unsigned char code;
    };
    const Case cases[] = {
        {SDL_SCANCODE_ESCAPE, 0x01}, {SDL_SCANCODE_1, 0x02},        {SDL_SCANCODE_9, 0x0A},
        {SDL_SCANCODE_0, 0x0B},      {SDL_SCANCODE_Q, 0x10},        {SDL_SCANCODE_W, 0x11},
        {SDL_SCANCODE_A, 0x1E},      {SDL_SCANCODE_S, 0x1F},        {SDL_SCANCODE_D, 0x20},
        {SDL_SCANCODE_Z, 0x2C},      {SDL_SCANCODE_M, 0x32},        {SDL_SCANCODE_LCTRL, 0x1D},
        {SDL_SCANCODE_LSHIFT, 0x2A}, {SDL_SCANCODE_RSHIFT, 0x36},   {SDL_SCANCODE_SPACE, 0x39},
        {SDL_SCANCODE_RETURN, 0x1C}, {SDL_SCANCODE_F1, 0x3B},       {SDL_SCANCODE_F10, 0x44},
        {SDL_SCANCODE_F11, 0x57},    {SDL_SCANCODE_F12, 0x58},      {SDL_SCANCODE_UP, 0xC8},
        {SDL_SCANCODE_DOWN, 0xD0},   {SDL_SCANCODE_LEFT, 0xCB},     {SDL_SCANCODE_RIGHT, 0xCD},
        {SDL_SCANCODE_RCTRL, 0x9D},  {SDL_SCANCODE_KP_ENTER, 0x9C}, {SDL_SCANCODE_UNKNOWN, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::scanCodeFromSdl(c.sdl), c.code) << SDL_GetScancodeName(c.sdl);
    // scanCodeFromSdl takes a plain int, so values just below and just above the SDL scancode
    // range can reach it, and both must give 0.
    EXPECT_EQ(platform::scanCodeFromSdl(-1), 0);
    EXPECT_EQ(platform::scanCodeFromSdl(SDL_NUM_SCANCODES), 0);
    // No two keys share a code.
    int seen[256] = {};
    // A result of 0 means unmapped and is skipped by the if, so only real codes are counted in
    // seen.
    for (int s = 0; s < SDL_NUM_SCANCODES; ++s) {
        if (unsigned char code = platform::scanCodeFromSdl(s)) {
            // seen[code]++ yields the old count, so the first scancode with a code compares 0 and
            // any later one with the same code fails, printing that code.
            EXPECT_EQ(seen[code]++, 0) << "code " << int(code) << " twice";
        }
    }
}

// Each test gets its own InputSdl that receives events only through handleEvent, so nothing
// depends on SDL's real event queue or on the game's shared backend.
class InputSdlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Where no video driver starts, the test is skipped rather than failed.
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            GTEST_SKIP() << "no video: " << SDL_GetError();
        // No game window: every window's focus events count.
        ASSERT_TRUE(in.createInterface(nullptr));
        // Focus is gained before the devices are acquired, because the focus test shows acquire
        // returning false while focus is lost.
        focus(true);
        ASSERT_TRUE(in.createDevice(platform::InputDevice::Keyboard, false));
        ASSERT_TRUE(in.createDevice(platform::InputDevice::Mouse, false));
        ASSERT_TRUE(in.acquire(platform::InputDevice::Keyboard));
        ASSERT_TRUE(in.acquire(platform::InputDevice::Mouse));
    }
    void TearDown() override
    {
        in.releaseDevice(platform::InputDevice::Keyboard);
        in.releaseDevice(platform::InputDevice::Mouse);
        in.releaseInterface();
    }
    void send(const SDL_Event& e)
    {
        // The backend under test gets what the pump would give the game's one.
        in.handleEvent(e);
    }
    void key(SDL_Scancode s, bool down)
    {
        // Value-initialising zeroes every field not set here, such as the window id and repeat
        // flag, so the backend never reads leftover bytes.
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.scancode = s;
        send(e);
    }
    void focus(bool gained)
    {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
        send(e);
    }
    void motion(int x, int y)
    {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.xrel = x;
        e.motion.yrel = y;
        send(e);
    }
    void wheel(int y)
    {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.y = y;
        // Set explicitly so that y is taken with its sign as given, not as flipped.
        e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
        send(e);
    }
    void button(Uint8 b, bool down)
    {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = b;
        send(e);
    }

    platform::InputSdl in;
};

// A key reads 0x80 from its down event until its up event, across reads, and a key never pressed
// reads 0. The buffer is pre-filled with 0x55, so an entry the read did not write would show up as
// that value.
TEST_F(InputSdlTest, KeysAreHeldUntilReleased)
{
    key(SDL_SCANCODE_W, true);
    key(SDL_SCANCODE_UP, true);
    unsigned char keys[256];
    std::memset(keys, 0x55, sizeof keys);
    ASSERT_TRUE(in.readKeyboard(keys));
    EXPECT_EQ(keys[scan::W], 0x80);
    EXPECT_EQ(keys[scan::Up], 0x80);
    EXPECT_EQ(keys[scan::S], 0);
    key(SDL_SCANCODE_W, false);
    ASSERT_TRUE(in.readKeyboard(keys));
    EXPECT_EQ(keys[scan::W], 0);
    EXPECT_EQ(keys[scan::Up], 0x80);
}

// Motion and wheel add up between reads and go back to zero after each read, while buttons stay
// held. Worked: x = 3 + 2 = 5, y = -1 + 2 = 1, z = two notches × 120 = 240.
TEST_F(InputSdlTest, MotionWheelAndButtons)
{
    motion(3, -1);
    motion(2, 2);
    wheel(1);
    wheel(1);
    button(SDL_BUTTON_LEFT, true);
    button(SDL_BUTTON_RIGHT, true);
    button(SDL_BUTTON_X1, true);
    platform::MouseState s;
    ASSERT_TRUE(in.readMouse(s));
    EXPECT_EQ(s.x, 5);
    EXPECT_EQ(s.y, 1);
    EXPECT_EQ(s.z, 240); // 120 a notch
    EXPECT_EQ(s.buttons[0], 0x80);
    EXPECT_EQ(s.buttons[1], 0x80);
    // The middle button was never pressed, and X1 lands in slot 3, so the four slots follow left,
    // right, middle, X1.
    EXPECT_EQ(s.buttons[2], 0);
    EXPECT_EQ(s.buttons[3], 0x80);
    ASSERT_TRUE(in.readMouse(s));
    EXPECT_EQ(s.x, 0);
    EXPECT_EQ(s.y, 0);
    EXPECT_EQ(s.z, 0);
    EXPECT_EQ(s.buttons[0], 0x80) << "buttons are held state";
    button(SDL_BUTTON_LEFT, false);
    wheel(-1);
    ASSERT_TRUE(in.readMouse(s));
    EXPECT_EQ(s.buttons[0], 0);
    // A single notch down after the reset gives -120, not 240 - 120, because the wheel total was
    // cleared by the previous read.
    EXPECT_EQ(s.z, -120);
}

// While focus is lost, reads and acquire return false and leave the caller's buffers untouched.
// Events sent during that time do not carry over: once focus returns, A reads released and the
// 50-pixel motion is not reported.
TEST_F(InputSdlTest, ReadsFailWithoutFocusAndMotionElsewhereDoesNotCount)
{
    key(SDL_SCANCODE_A, true);
    focus(false);
    key(SDL_SCANCODE_A, false);
    motion(50, 50);
    unsigned char keys[256];
    std::memset(keys, 0x80, sizeof keys);
    EXPECT_FALSE(in.readKeyboard(keys));
    EXPECT_EQ(keys[0], 0x80) << "a failed read leaves the caller's state";
    platform::MouseState s;
    s.x = 9;
    EXPECT_FALSE(in.readMouse(s));
    EXPECT_EQ(s.x, 9);
    EXPECT_FALSE(in.acquire(platform::InputDevice::Keyboard));

    // Reads succeed again once focus returns, even though the acquire attempted without focus
    // failed and no new acquire is made.
    focus(true);
    ASSERT_TRUE(in.readKeyboard(keys));
    EXPECT_EQ(keys[scan::A], 0);
    ASSERT_TRUE(in.readMouse(s));
    EXPECT_EQ(s.x, 0);
}

// Uses the program-wide backend from sdlInput() and the free handleInputEvent, so this checks the
// path events take from the pump to the game, not a private instance.
TEST_F(InputSdlTest, ThePumpSeamFeedsTheGameBackend)
{
    // handleInputEvent goes to the backend the game reads by default.
    platform::InputSdl& game = platform::sdlInput();
    ASSERT_TRUE(game.createInterface(nullptr));
    ASSERT_TRUE(game.createDevice(platform::InputDevice::Keyboard, false));
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    // The focus event goes through the same path, and the acquire on the next line depends on it.
    platform::handleInputEvent(e);
    ASSERT_TRUE(game.acquire(platform::InputDevice::Keyboard));
    e = SDL_Event{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = SDL_SCANCODE_SPACE;
    platform::handleInputEvent(e);
    unsigned char keys[256] = {};
    ASSERT_TRUE(game.readKeyboard(keys));
    EXPECT_EQ(keys[scan::Space], 0x80);
    // Space is let go before the device is released, so the shared backend is not left holding it.
    e.type = SDL_KEYUP;
    platform::handleInputEvent(e);
    game.releaseDevice(platform::InputDevice::Keyboard);
    game.releaseInterface();
}

} // namespace
