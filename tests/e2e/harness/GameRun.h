// The harness of the whole-game tests: it copies the demo run folder into a
// folder of the test's own, writes its "kelvaron.ini", makes it the working
// folder, sets the random seed and the tick offset, puts the scripted input,
// the scripted window messages and the sound tap in place of the devices,
// and calls the game's own entry. At every poll of the input system it hands
// a driver a const view of the game and takes back the next input state; it
// keeps every state fed in an input log (for replay) and follows the debug
// log line by line.
#pragma once

#include "FrameClock.h"

#include "platform/Clock.h"
#include "platform/doubles/InputScripted.h"
#include "platform/doubles/ScriptedMessageSource.h"
#include "platform/doubles/SoundTap.h"
#include "render/FrameCapture.h"

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

class Camera;
class Game;
class Settings;
class World;

namespace e2e {

struct RunSetup {
    std::string name;   // the run's folder, under the current folder
    int resolution = 2; // the settings file's first number (0: 320 x 240, 2: 800 x 600)
    unsigned seed = 1;  // the random generator's start seed
    // When set, the millisecond tick starts at this value (for instance just
    // below 2^32, to cross the 32-bit wrap during the run).
    bool startTick = false;
    uint64_t startTickMs = 0;
    // When set, the game runs on a clock that only the frame wait moves:
    // 30 ms a frame however slowly the machine draws, so what happens at a
    // moment of the game's clock (a caption's 5 s) falls on the same frames
    // on a loaded machine (FrameClock.h). Frames then run as fast as the
    // machine draws them.
    bool fakeClock = false;
    // With fakeClock: the frames are also held to real time (no frame of the
    // game's 30 ms ends before 30 ms of real time), for runs that listen to
    // the sound output, which plays in real time.
    bool realPace = false;
};

// What a driver may look at in a frame; nothing in it can change the game.
struct GameView {
    int frame = 0; // the poll's number, 0 the first
    const Game& game;
    const Settings& settings;
    const Camera& camera;
    const World& world;
    int levelCounter = 0;
    const std::vector<std::string>& newLines; // log lines written since the last poll
    const std::vector<std::string>& allLines; // the whole log so far
};

class Run;

// Copies the demo run folder to `name` under <build>/tests/work/e2e_run (emptied
// first) and writes its "kelvaron.ini" ("<resolution> 1 1 0 0": windowed);
// the copy's absolute path, or "" with the reason in `why`.
std::string copyRunFolder(const std::string& name, int resolution, std::string& why);

// Decides the next poll's input from what it sees.
class Driver {
public:
    virtual ~Driver() = default;
    // Fills `input` (all keys up, no motion on entry) for this poll.
    virtual void next(const GameView& view, platform::ScriptedInputFrame& input) = 0;
    // The run, for captures and for ending it.
    Run* run = nullptr;
};

class Run {
public:
    explicit Run(RunSetup setup);
    ~Run();
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

    // Copies the run folder, writes the settings file and enters the copy;
    // false (with the reason) when that fails.
    bool prepare(std::string& why);
    // Runs the game's entry with `driver` at every poll; its exit code.
    int play(Driver& driver);

    // The copy's folder (absolute).
    const std::string& folder() const { return folder_; }
    // Every log line of the run, in order.
    const std::vector<std::string>& logLines() const { return lines_; }
    const std::string& inputLogPath() const { return inputLogPath_; }
    // The frame counter as the tap sees it.
    int frame() const { return frame_; }

    // Asks for the picture of the current frame; `onFrame` gets it at the
    // buffer swap. A name writes it as "<folder>/shots/<name>.png" too.
    void capture(const std::string& name, render::FrameCaptureHook onFrame = {});
    // A window message delivered before the next frame.
    void post(const platform::Message& message);
    // Ends the run: Escape reaches the window at the next pass.
    void stop();

    std::shared_ptr<platform::SoundTapLog> sounds() const { return tap_ ? tap_->log : nullptr; }

    platform::ScriptedInputBackend input;
    platform::ScriptedMessageSource messages;

private:
    void readNewLines();
    void logInput(const platform::ScriptedInputFrame& in);

    RunSetup setup_;
    std::string folder_;
    std::string previousFolder_;
    std::string inputLogPath_;
    std::ofstream inputLog_;
    std::shared_ptr<platform::SoundTapDevice> tap_;
    std::vector<std::string> lines_;
    std::vector<std::string> newLines_;
    std::streamoff logOffset_ = 0;
    std::string partialLine_;
    int frame_ = 0;
    FrameClock clock_;
};

} // namespace e2e
