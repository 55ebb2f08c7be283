// The input system over a scripted backend: missing devices, held keys by
// scan code, mouse motion and wheel since the previous read, the clearing
// acquire, and the last good state kept while the window has no focus.
#include "core/InputSystem.h"

#include "platform/InputScanCodes.h"
#include "platform/doubles/InputScripted.h"
#include "core/Keyboard.h"
#include "core/Mouse.h"

#include <gtest/gtest.h>

namespace {

namespace scan = platform::scan;

class InputSystemTest : public ::testing::Test {
protected:
    void start(int mask = InputSystem::KEYBOARD | InputSystem::MOUSE)
    {
        ASSERT_TRUE(input.init(nullptr, true, mask));
        input.acquireAll();
    }
    void expectNothingFromTheMouse()
    {
        int dx = 11, dy = 22;
        input.getMouseDelta(&dx, &dy);
        EXPECT_EQ(dx, 11);
        EXPECT_EQ(dy, 22);
        EXPECT_EQ(input.getMouseWheel(), 0);
        for (int b = 0; b < 4; ++b)
            EXPECT_FALSE(input.isMouseButtonDown(b)) << b;
    }

    platform::ScriptedInputBackend script;
    InputSystem input;
};

TEST_F(InputSystemTest, WithoutInitNothingIsDownAndTheMouseIsStill)
{
    script.pressKey(scan::W);
    script.setButton(0, true);
    script.moveMouse(5, 5);
    input.poll();
    for (int code = 0; code < 256; ++code)
        ASSERT_FALSE(input.isKeyDown(static_cast<unsigned char>(code))) << code;
    expectNothingFromTheMouse();
    EXPECT_TRUE(script.calls.empty());
}

TEST_F(InputSystemTest, MissingOrBrokenDevicesAnswerLikeNone)
{
    struct Case {
        const char* name;
        bool interface, keyboard, mouse;
        int mask;
        bool initResult;
    };
    const Case cases[] = {
        {"no input interface", false, true, true, 3, false},
        {"keyboard cannot be made", true, false, true, 3, true},
        {"mouse cannot be made", true, true, false, 3, true},
        {"neither asked for", true, true, true, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::ScriptedInputBackend s;
        s.interfaceAvailable = c.interface;
        s.keyboardAvailable = c.keyboard;
        s.mouseAvailable = c.mouse;
        InputSystem in;
        EXPECT_EQ(in.init(nullptr, true, c.mask), c.initResult);
        in.acquireAll();
        s.pressKey(scan::Space);
        s.setButton(1, true);
        s.moveMouse(3, 4);
        s.turnWheel(120);
        EXPECT_TRUE(in.poll());
        bool keyboardWorks = c.interface && c.keyboard && (c.mask & 1);
        bool mouseWorks = c.interface && c.mouse && (c.mask & 2);
        EXPECT_EQ(in.isKeyDown(scan::Space), keyboardWorks);
        EXPECT_EQ(in.isMouseButtonDown(1), mouseWorks);
        int dx = -1, dy = -1;
        in.getMouseDelta(&dx, &dy);
        EXPECT_EQ(dx, mouseWorks ? 3 : -1);
        EXPECT_EQ(dy, mouseWorks ? 4 : -1);
        EXPECT_EQ(in.getMouseWheel(), mouseWorks ? 120 : 0);
    }
}

TEST_F(InputSystemTest, HeldKeysByScanCodeIncludingExtendedOnes)
{
    start();
    const unsigned char held[] = {scan::W, scan::LeftShift, scan::Up, scan::Right, scan::F12};
    for (unsigned char k : held)
        script.pressKey(k);
    input.poll();
    for (int code = 0; code < 256; ++code) {
        bool want = false;
        for (unsigned char k : held)
            want = want || k == code;
        ASSERT_EQ(input.isKeyDown(static_cast<unsigned char>(code)), want) << code;
    }
    // 0xC8 reads its own byte, not a negative index.
    ASSERT_NE(input.keyboard, nullptr);
    EXPECT_EQ(input.keyboard->keys[0xC8], 0x80);
    script.releaseKey(scan::Up);
    EXPECT_TRUE(input.isKeyDown(scan::Up)) << "state changes only at a poll";
    input.poll();
    EXPECT_FALSE(input.isKeyDown(scan::Up));
}

TEST_F(InputSystemTest, MotionAndWheelCountSinceThePreviousRead)
{
    start();
    script.moveMouse(7, -3);
    script.moveMouse(1, 1);
    script.turnWheel(-240);
    input.poll();
    int dx = 0, dy = 0;
    input.getMouseDelta(&dx, &dy);
    EXPECT_EQ(dx, 8);
    EXPECT_EQ(dy, -2);
    EXPECT_EQ(input.getMouseWheel(), -240);
    input.poll();
    input.getMouseDelta(&dx, &dy);
    EXPECT_EQ(dx, 0);
    EXPECT_EQ(dy, 0);
    EXPECT_EQ(input.getMouseWheel(), 0);
}

TEST_F(InputSystemTest, ButtonsZeroToThree)
{
    start();
    script.setButton(0, true);
    script.setButton(3, true);
    input.poll();
    EXPECT_TRUE(input.isMouseButtonDown(0));
    EXPECT_FALSE(input.isMouseButtonDown(1));
    EXPECT_FALSE(input.isMouseButtonDown(2));
    EXPECT_TRUE(input.isMouseButtonDown(3));
    EXPECT_FALSE(input.isMouseButtonDown(4));
    EXPECT_FALSE(input.isMouseButtonDown(-1));
}

TEST_F(InputSystemTest, AcquireAllClearsAHeldKeyUntilTheNextPoll)
{
    ASSERT_TRUE(input.init(nullptr, true, 3));
    script.pressKey(scan::A);
    input.poll();
    EXPECT_TRUE(input.isKeyDown(scan::A));
    input.acquireAll();
    EXPECT_FALSE(input.isKeyDown(scan::A));
    input.poll();
    EXPECT_TRUE(input.isKeyDown(scan::A));
    input.unacquireAll();
    EXPECT_FALSE(input.isKeyDown(scan::A));
}

TEST_F(InputSystemTest, FocusLossKeepsTheLastGoodState)
{
    start();
    script.pressKey(scan::W);
    script.setButton(0, true);
    script.moveMouse(4, 0);
    input.poll();
    ASSERT_TRUE(input.isKeyDown(scan::W));

    script.focused = false;
    script.releaseKey(scan::W);
    script.setButton(0, false);
    for (int frame = 0; frame < 3; ++frame) {
        input.poll();
        EXPECT_TRUE(input.isKeyDown(scan::W)) << frame;
        EXPECT_TRUE(input.isMouseButtonDown(0)) << frame;
        int dx = 0, dy = 0;
        input.getMouseDelta(&dx, &dy);
        EXPECT_EQ(dx, 4) << "the last read's motion stays";
    }

    script.focused = true;
    input.poll(); // the failed read acquires again and reads once more
    EXPECT_FALSE(input.isKeyDown(scan::W));
    EXPECT_FALSE(input.isMouseButtonDown(0));
    EXPECT_TRUE(script.keyboardAcquired);
    EXPECT_TRUE(script.mouseAcquired);
}

TEST_F(InputSystemTest, InitMakesAnExclusiveMouseAndShutdownReleasesAll)
{
    ASSERT_TRUE(input.init(nullptr, true, 3));
    EXPECT_TRUE(script.mouseExclusive);
    ASSERT_NE(input.keyboard, nullptr);
    ASSERT_NE(input.mouse, nullptr);
    EXPECT_TRUE(input.shutdown());
    EXPECT_EQ(input.keyboard, nullptr);
    EXPECT_EQ(input.mouse, nullptr);
    EXPECT_FALSE(script.keyboardMade);
    EXPECT_FALSE(script.mouseMade);
    EXPECT_FALSE(script.interfaceMade);
    EXPECT_FALSE(input.isKeyDown(scan::W));
}

} // namespace
