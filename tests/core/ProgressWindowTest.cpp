// The progress window's life over the recording backend: each load opens and
// closes one window, updates reach only an open window, and the static
// destructor path finds nothing left to do.
#include "core/ProgressWindow.h"

#include "platform/doubles/ProgressRecording.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Calls = std::vector<std::string>;

// The static setters and close do nothing before any create. After a create and close, calls is
// cleared, so only what the later setters and a second close would add is checked.
TEST(ProgressWindow, CallsBeforeCreateOrAfterCloseDoNothing)
{
    platform::RecordingProgressBackend rec;
    ProgressWindow window;
    ProgressWindow::setProgress(40);
    ProgressWindow::setTask("Loading textures");
    window.close();
    EXPECT_TRUE(rec.calls.empty());

    ASSERT_TRUE(window.create("Loading"));
    window.close();
    rec.calls.clear();
    ProgressWindow::setProgress(70);
    ProgressWindow::setTask("after");
    window.close();
    EXPECT_TRUE(rec.calls.empty());
    EXPECT_FALSE(window.isOpen());
}

TEST(ProgressWindow, TwoLoadsInARowLeaveNoWindowBehind)
{
    platform::RecordingProgressBackend rec;
    for (const char* title : {"Loading level", "Loading next level"}) {
        // The shared g_progressWindow is reused for both loads, and each load must close its
        // window before the next one opens.
        ASSERT_TRUE(g_progressWindow.create(title));
        EXPECT_TRUE(rec.isOpen);
        ProgressWindow::setTask("Reading level file");
        ProgressWindow::setProgress(0);
        ProgressWindow::setProgress(100);
        g_progressWindow.close();
        EXPECT_FALSE(rec.isOpen);
    }
    EXPECT_EQ(rec.opens, 2);
    EXPECT_EQ(rec.closes, 2);
    // Each load records its open, its text and two bar updates, and then its close, in that order.
    const Calls want = {
        "open Loading level",      "text Reading level file", "bar 0", "bar 100", "close",
        "open Loading next level", "text Reading level file", "bar 0", "bar 100", "close"};
    EXPECT_EQ(rec.calls, want);
}

TEST(ProgressWindow, CreateOverAnOpenWindowClosesItFirst)
{
    platform::RecordingProgressBackend rec;
    ProgressWindow window;
    ASSERT_TRUE(window.create("first"));
    ASSERT_TRUE(window.create("second"));
    // The second create records a close before its own open.
    EXPECT_EQ(rec.calls, (Calls{"open first", "close", "open second"}));
    window.close();
    EXPECT_FALSE(rec.isOpen);
}

TEST(ProgressWindow, FailedCreateLeavesUpdatesWithoutEffect)
{
    platform::RecordingProgressBackend rec;
    // With failOpen set, the open attempt is recorded but nothing after it: no text, no bar and no
    // close.
    rec.failOpen = true;
    ProgressWindow window;
    EXPECT_FALSE(window.create("Loading"));
    EXPECT_FALSE(window.isOpen());
    ProgressWindow::setProgress(50);
    ProgressWindow::setTask("Building octree");
    window.close();
    EXPECT_EQ(rec.calls, (Calls{"open Loading"}));
}

TEST(ProgressWindow, DestructionClosesAWindowStillOpen)
{
    platform::RecordingProgressBackend rec;
    {
        ProgressWindow window;
        // The window is left open at the end of the scope, so the destructor records the single
        // close.
        ASSERT_TRUE(window.create("Loading"));
    }
    EXPECT_FALSE(rec.isOpen);
    EXPECT_EQ(rec.closes, 1);
}

#ifndef NDEBUG
// This runs only in builds without NDEBUG: a null task ends the process with a message containing
// "needs a text".
TEST(ProgressWindowDeathTest, NullTaskIsAProgrammingError)
{
    EXPECT_DEATH(ProgressWindow::setTask(nullptr), "needs a text");
}
#endif

} // namespace
