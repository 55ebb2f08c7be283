// The step driver: running the steps with their budgets, the failure report,
// and the steps that need no aim.
#include "StepDriver.h"

#include "Keys.h"

#include "core/Camera.h"
#include "play/Game.h"

#include <algorithm>
#include <memory>
#include <sstream>

namespace e2e {

void press(platform::ScriptedInputFrame& input, int code)
{
    // Masking with 0xFF keeps any code within the 256 slots from 0 to 255.
    input.keys[code & 0xFF] = 0x80;
}

namespace {

std::string describe(const Vector3& v)
{
    std::ostringstream s;
    s << "(" << v.x << ", " << v.y << ", " << v.z << ")";
    return s.str();
}

} // namespace

std::string StepDriver::stepName() const
{
    return current_ < steps_.size() ? steps_[current_].name : std::string();
}

void StepDriver::fail(const GameView& view, const std::string& why)
{
    // Only the first failure is kept, so a check that fails after a budget overrun cannot
    // overwrite the report.
    if (failed_)
        return;
    failed_ = true;
    std::ostringstream r;
    r << why << "\n  step: " << stepName() << "\n  frame: " << view.frame << "\n  player at "
      << describe(view.game.player.position) << ", health " << view.game.player.health
      << ", camera at " << describe(view.camera.getPosition()) << ", level counter "
      << view.levelCounter << "\n  last log lines:\n";
    const std::vector<std::string>& lines = view.allLines;
    // With 120 lines the report starts at index 70. With 50 or fewer lines it starts at index 0.
    for (size_t i = lines.size() > 50 ? lines.size() - 50 : 0; i < lines.size(); ++i)
        r << "    " << lines[i] << "\n";
    if (run) {
        r << "  capture: " << run->folder() << "/shots/failure.png\n";
        r << "  input log: " << run->inputLogPath() << "\n";
        run->capture("failure");
    }
    report_ = r.str();
}

void StepDriver::next(const GameView& view, platform::ScriptedInputFrame& input)
{
    // The watch check runs before the step so that it sees the frame as the step does. It stops
    // once the run has failed.
    if (watch && !failed_)
        watch(view);
    if (!failed_ && current_ < steps_.size()) {
        // A step's budget is counted from the frame it first runs in, not from the frame the
        // previous step ended.
        if (!started_) {
            started_ = true;
            stepStart_ = view.frame;
        }
        Step& step = steps_[current_];
        // A budget of n gives the step frame offsets 0 to n−1. At offset n the run fails before
        // the step acts again.
        if (view.frame - stepStart_ >= step.budget) {
            std::ostringstream why;
            why << "step \"" << step.name << "\" ran past its budget of " << step.budget
                << " frames";
            fail(view, why.str());
        } else if (step.act(view, input)) {
            ++current_;
            started_ = false;
        }
    }
    // After the last step, or after a failure, Escape is pressed in every remaining frame, while
    // run->stop() is called only once because of stopping_.
    if (failed_ || current_ >= steps_.size()) {
        // Escape as a real key press gives it: the held key and the window's
        // key message.
        press(input, key::Escape);
        if (!stopping_ && run)
            run->stop();
        stopping_ = true;
    }
}

Step tap(int code)
{
    std::ostringstream name;
    name << "tap 0x" << std::hex << code;
    // The step finishes in its first frame, and with a budget of 1 that is also its only allowed
    // frame.
    return {name.str(), 1, [code](const GameView&, platform::ScriptedInputFrame& in) {
                press(in, code);
                return true;
            }};
}

Step hold(int code, int frames, const std::string& name)
{
    // The counter is shared rather than reset, so a Step object runs through its frames only once,
    // and any copy of it shares the same count.
    auto left = std::make_shared<int>(frames);
    std::ostringstream n;
    n << "hold 0x" << std::hex << code << std::dec << " for " << frames << " frames";
    return {name.empty() ? n.str() : name, frames,
            [code, left](const GameView&, platform::ScriptedInputFrame& in) {
                press(in, code);
                // hold(k, 3) leaves 2, 1 and then 0, so it is done on the third poll at frame
                // offset 2, inside its budget of 3.
                return --*left <= 0;
            }};
}

Step idle(int frames, const std::string& name)
{
    auto left = std::make_shared<int>(frames);
    // idle(2) leaves 1, 0 and then −1, so it is done on the third call at offset 2. That is why
    // the budget is frames + 1.
    return {name.empty() ? "idle " + std::to_string(frames) + " frames" : name, frames + 1,
            [left](const GameView&, platform::ScriptedInputFrame&) { return --*left < 0; }};
}

Step waitLog(const std::string& text, int budget)
{
    return {"wait for the log line \"" + text + "\"", budget,
            [text](const GameView& view, platform::ScriptedInputFrame&) {
                // Only lines that are new in this frame are checked, so a line logged before the
                // step started never matches. The match is a prefix match.
                return std::any_of(view.newLines.begin(), view.newLines.end(),
                                   [&](const std::string& l) { return l.rfind(text, 0) == 0; });
            }};
}

Step waitUntil(const std::string& name, int budget, std::function<bool(const GameView&)> done)
{
    return {name, budget,
            [done = std::move(done)](const GameView& view, platform::ScriptedInputFrame&) {
                return done(view);
            }};
}

Step capture(Run& run, const std::string& name, render::FrameCaptureHook check)
{
    // `run` is captured by reference, so it must outlive the step.
    return {"capture " + name, 1,
            [&run, name, check](const GameView&, platform::ScriptedInputFrame&) {
                // The frame's swap comes after the poll: this frame is captured.
                run.capture(name, check);
                return true;
            }};
}

} // namespace e2e
