// The closed-loop driver of the play-through: a list of steps, each with a
// frame budget, run one after another. In every frame the current step looks
// at the game through the const view and fills in the next input state;
// nothing else reaches the game. Past a step's budget the run fails with the
// step, the frame, the player's position, the last 50 log lines, a capture
// of that frame and the input log, and the game is told to end. Here are the
// runner and the steps that need no aim (keys, waits, captures); the steps
// that turn the view at something (walking to a point, aiming and firing)
// are in Aiming.h.
#pragma once

#include "GameRun.h"

#include <functional>
#include <string>
#include <vector>

namespace e2e {

// A step's work in one frame: true when the step is done (the input it set
// is still fed in this frame).
using StepAction = std::function<bool(const GameView& view, platform::ScriptedInputFrame& input)>;

struct Step {
    std::string name;
    int budget = 0; // frames
    StepAction act;
};

class StepDriver : public Driver {
public:
    void add(Step step) { steps_.push_back(std::move(step)); }
    // Called in every frame before the step, for checks that watch the
    // whole run.
    std::function<void(const GameView& view)> watch;

    void next(const GameView& view, platform::ScriptedInputFrame& input) override;

    // Every step was done.
    bool finished() const { return !failed_ && current_ >= steps_.size(); }
    bool failed() const { return failed_; }
    // The failure's report (empty while none).
    const std::string& report() const { return report_; }
    // The step running now ("" when none).
    std::string stepName() const;
    // Ends the run as failed with `why` (also from a check).
    void fail(const GameView& view, const std::string& why);

private:
    std::vector<Step> steps_;
    size_t current_ = 0;
    int stepStart_ = 0;
    bool started_ = false;
    bool failed_ = false;
    bool stopping_ = false;
    std::string report_;
};

// Holds key `code` in this frame's input.
void press(platform::ScriptedInputFrame& input, int code);

// ---- steps that need no aim ---------------------------------------------

// Holds `code` for exactly one poll.
Step tap(int code);
// Holds `code` for `frames` polls.
Step hold(int code, int frames, const std::string& name = {});
// Feeds nothing for `frames` polls.
Step idle(int frames, const std::string& name = {});
// Waits for a log line that begins with `text`.
Step waitLog(const std::string& text, int budget);
// Waits until `done` holds, feeding nothing.
Step waitUntil(const std::string& name, int budget, std::function<bool(const GameView&)> done);
// Asks for the frame's picture ("<run>/shots/<name>.png") and hands it to `check`.
Step capture(Run& run, const std::string& name, render::FrameCaptureHook check = {});

} // namespace e2e
