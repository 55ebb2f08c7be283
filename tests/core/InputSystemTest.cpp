// The input system over a scripted backend: missing devices, held keys by
// scan code, mouse motion and wheel since the previous read, the clearing
// acquire, and the last good state kept while the window has no focus.
#include "core/InputSystem.h"

#include "core/Keyboard.h"
#include "core/Mouse.h"
#include "platform/InputScanCodes.h"
#include "platform/doubles/InputScripted.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

namespace scan = platform::scan;

// Each test gets a fresh scripted backend and input system; script is declared first, so it is
// constructed before input and destroyed after it.
class InputSystemTest : public ::testing::Test {
protected:
    // Initialises the chosen devices, both by default, and then acquires them. An ASSERT inside a
    // void helper returns only from the helper, so a failed init still lets the calling test run
    // on.
    void start(int mask = InputSystem::KEYBOARD | InputSystem::MOUSE)
    {
        ASSERT_TRUE(input.init(nullptr, true, mask));
        input.acquireAll();
    }
    void expectNothingFromTheMouse()
    {
        // The sentinels 11 and 22 show that getMouseDelta left both outputs untouched rather than
        // writing zeros.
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

// The backend holds a key, a button and some motion, yet a poll before init reports none of it.
// script.calls stays empty, so no backend call was recorded at all.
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
    // Mask 3 asks for both devices and 0 for neither. Only a missing input interface makes init
    // fail; a device that cannot be made still lets init succeed.
    const Case cases[] = {
        {"no input interface", false, true, true, 3, false},
        {"keyboard cannot be made", true, false, true, 3, true},
        {"mouse cannot be made", true, true, false, 3, true},
        {"neither asked for", true, true, true, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case builds its own backend and system, so the fixture's pair is not used here.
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
        // Poll returns true in every case, even when no device works.
        EXPECT_TRUE(in.poll());
        // Bit 1 of the mask stands for the keyboard and bit 2 for the mouse. For example,
        // "keyboard cannot be made" gives keyboardWorks false and mouseWorks true. So Space reads
        // up, while the mouse reports (3, 4) and a wheel of 120.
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
    // Every one of the 256 codes is checked, so a held key must not also show up at any other
    // code.
    for (int code = 0; code < 256; ++code) {
        bool want = false;
        for (unsigned char k : held)
            want = want || k == code;
        ASSERT_EQ(input.isKeyDown(static_cast<unsigned char>(code)), want) << code;
    }
    // 0xC8 reads its own byte, not a negative index.
    ASSERT_NE(input.keyboard, nullptr);
    // A held key is stored with its top bit, 0x80, the same form the supplier frames use.
    EXPECT_EQ(input.keyboard->keys[0xC8], 0x80);
    script.releaseKey(scan::Up);
    // Releasing the key in the backend changes nothing until the next poll.
    EXPECT_TRUE(input.isKeyDown(scan::Up)) << "state changes only at a poll";
    input.poll();
    EXPECT_FALSE(input.isKeyDown(scan::Up));
}

TEST_F(InputSystemTest, MotionAndWheelCountSinceThePreviousRead)
{
    start();
    // The two moves add up within one poll: 7 + 1 = 8 and -3 + 1 = -2.
    script.moveMouse(7, -3);
    script.moveMouse(1, 1);
    script.turnWheel(-240);
    input.poll();
    int dx = 0, dy = 0;
    input.getMouseDelta(&dx, &dy);
    EXPECT_EQ(dx, 8);
    EXPECT_EQ(dy, -2);
    EXPECT_EQ(input.getMouseWheel(), -240);
    // A poll with no new motion reads zeros, so motion and wheel are not carried from one poll to
    // the next.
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
    // Indexes outside 0 to 3, here 4 and -1, read as up.
    EXPECT_FALSE(input.isMouseButtonDown(4));
    EXPECT_FALSE(input.isMouseButtonDown(-1));
}

TEST_F(InputSystemTest, AcquireAllClearsAHeldKeyUntilTheNextPoll)
{
    // Init alone, without acquireAll, is enough for a poll to see the held key.
    ASSERT_TRUE(input.init(nullptr, true, 3));
    script.pressKey(scan::A);
    input.poll();
    EXPECT_TRUE(input.isKeyDown(scan::A));
    // acquireAll clears the held state although the key is still down in the backend, and the next
    // poll reads it back. unacquireAll clears the held state as well.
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

    // With the focus gone, the releases are not seen. For three polls the system keeps the key,
    // the button and the motion of 4 from the last successful read.
    script.setFocus(false);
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

    script.setFocus(true);
    input.poll(); // the acquisition was kept: the read succeeds again
    EXPECT_FALSE(input.isKeyDown(scan::W));
    EXPECT_FALSE(input.isMouseButtonDown(0));
    // After the focus returns, both devices are still acquired.
    EXPECT_TRUE(script.state.keyboardAcquired);
    EXPECT_TRUE(script.state.mouseAcquired);
}

TEST_F(InputSystemTest, ASupplierGivesEachPollItsKeysMotionWheelAndButtons)
{
    start();
    // LeftShift is held through the backend's own call before any supplier exists.
    script.pressKey(scan::LeftShift); // held-state calls work beside it
    std::vector<int> pollsSeen;
    std::vector<bool> shiftSeen;
    // The supplier gets the poll count, starting at 0, and a frame that already holds the held
    // keys. What it writes into the frame stays held for later polls.
    script.setSupplier([&](int poll, platform::ScriptedInputFrame& in) {
        pollsSeen.push_back(poll);
        // Shift reads as held at polls 0 and 1. Poll 1 clears it, so the frame for poll 2 starts
        // without it.
        shiftSeen.push_back(in.keys[scan::LeftShift] & 0x80);
        switch (poll) {
        case 0:
            in.keys[scan::W] = 0x80;
            in.keys[scan::Up] = 0x80;
            in.dx = 12;
            in.dy = -4;
            in.buttons[0] = 0x80;
            break;
        case 1:
            in.keys[scan::W] = 0;
            in.keys[scan::LeftShift] = 0;
            in.dz = -120;
            break;
        default:
            break; // nothing changes: the keys and buttons stay held
        }
    });
    struct Expect {
        bool w, up, shift, left;
        int dx, dy, wheel;
    };
    // Motion is supplied only at poll 0 and the wheel only at poll 1, and each shows only at its
    // own poll. Up and the left button, set at poll 0, stay down through poll 2.
    const Expect expected[] = {
        {true, true, true, true, 12, -4, 0},
        {false, true, false, true, 0, 0, -120},
        {false, true, false, true, 0, 0, 0},
    };
    for (int poll = 0; poll < 3; ++poll) {
        SCOPED_TRACE(poll);
        input.poll();
        const Expect& e = expected[poll];
        EXPECT_EQ(input.isKeyDown(scan::W), e.w);
        EXPECT_EQ(input.isKeyDown(scan::Up), e.up);
        EXPECT_EQ(input.isKeyDown(scan::LeftShift), e.shift);
        EXPECT_EQ(input.isMouseButtonDown(0), e.left);
        int dx = 99, dy = 99;
        input.getMouseDelta(&dx, &dy);
        EXPECT_EQ(dx, e.dx);
        EXPECT_EQ(dy, e.dy);
        EXPECT_EQ(input.getMouseWheel(), e.wheel);
    }
    EXPECT_EQ(pollsSeen, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(shiftSeen, (std::vector<bool>{true, true, false}))
        << "the frame starts from the held keys";
    // The supplier was called exactly once per poll.
    EXPECT_EQ(script.polls(), 3);

    // Without a supplier the held state goes on.
    script.setSupplier(nullptr);
    script.releaseKey(scan::Up);
    input.poll();
    EXPECT_FALSE(input.isKeyDown(scan::Up));
}

TEST_F(InputSystemTest, NoSupplierIsAskedBeforeTheInputSystemStarts)
{
    int asked = 0;
    // A poll before start() does not call the supplier; after start(), each of the two polls calls
    // it once.
    script.setSupplier([&](int, platform::ScriptedInputFrame&) { ++asked; });
    input.poll();
    EXPECT_EQ(asked, 0);
    start();
    input.poll();
    input.poll();
    EXPECT_EQ(asked, 2);
}

TEST_F(InputSystemTest, FocusLossKeepsTheAcquisitionAndMotionElsewhereDoesNotCount)
{
    start();
    // The supplier takes the focus away during poll 1 and gives it back during poll 3. The motion
    // of 50 it reports at polls 1 and 2 must not show, and A is released from poll 2 on.
    script.setSupplier([&](int poll, platform::ScriptedInputFrame& in) {
        if (poll == 1)
            script.setFocus(false);
        if (poll == 1 || poll == 2)
            in.dx = 50; // moved while another window has the focus
        if (poll == 3)
            script.setFocus(true);
        if (poll == 3 || poll == 4)
            in.dx = 5;
        in.keys[scan::A] = poll >= 2 ? 0 : 0x80;
    });
    // Polls 1 and 2 fail and keep poll 0's state, so A stays down and dx stays 0 through poll 2.
    // The release and the motion of 5 show only from poll 3.
    const bool keyDown[] = {true, true, true, false, false};
    const int motion[] = {0, 0, 0, 5, 5};
    for (int poll = 0; poll < 5; ++poll) {
        SCOPED_TRACE(poll);
        // Clearing first means calls holds only this poll's backend calls; they are non-empty only
        // on the failed polls 1 and 2.
        script.calls.clear();
        input.poll();
        EXPECT_EQ(input.isKeyDown(scan::A), keyDown[poll]);
        int dx = -1, dy = -1;
        input.getMouseDelta(&dx, &dy);
        EXPECT_EQ(dx, motion[poll]);
        // Like the real device: the acquisition outlives the lost focus, so
        // the reads succeed again as soon as the focus is back.
        EXPECT_TRUE(script.state.keyboardAcquired);
        EXPECT_TRUE(script.state.mouseAcquired);
        const bool retried = !script.calls.empty();
        EXPECT_EQ(retried, poll == 1 || poll == 2) << "a failed read tries to acquire once more";
    }
}

TEST_F(InputSystemTest, InitMakesAnExclusiveMouseAndShutdownReleasesAll)
{
    ASSERT_TRUE(input.init(nullptr, true, 3));
    // Init makes the mouse exclusive.
    EXPECT_TRUE(script.state.mouseExclusive);
    ASSERT_NE(input.keyboard, nullptr);
    ASSERT_NE(input.mouse, nullptr);
    // Shutdown succeeds, nulls both device pointers and leaves neither the devices nor the
    // interface made. A key query afterwards reads up.
    EXPECT_TRUE(input.shutdown());
    EXPECT_EQ(input.keyboard, nullptr);
    EXPECT_EQ(input.mouse, nullptr);
    EXPECT_FALSE(script.state.keyboardMade);
    EXPECT_FALSE(script.state.mouseMade);
    EXPECT_FALSE(script.state.interfaceMade);
    EXPECT_FALSE(input.isKeyDown(scan::W));
}

} // namespace
