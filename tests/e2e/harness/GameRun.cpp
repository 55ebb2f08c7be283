// The whole-game harness: the run folder's copy, the seams the game offers
// for a scripted run, the game's own entry, and the per-poll hand-over to
// the driver with the input log and the debug log's new lines.
#include "GameRun.h"

#include "PngFile.h"

#include "app/Application.h"
#include "audio/SoundSystem.h"
#include "core/Camera.h"
#include "core/RandomSeed.h"
#include "core/Settings.h"
#include "platform/Clock.h"
#include "platform/MessageQueue.h"
#include "platform/VirtualKeys.h"
#include "play/Game.h"
#include "support/RunFolder.h"
#include "world/LevelCounter.h"

#include <filesystem>
#include <sstream>

namespace e2e {

namespace fs = std::filesystem;

Run::Run(RunSetup setup) : setup_(std::move(setup)) {}

Run::~Run()
{
    platform::setMessageSource(nullptr);
    if (!previousFolder_.empty()) {
        std::error_code error;
        fs::current_path(previousFolder_, error);
    }
}

std::string copyRunFolder(const std::string& name, int resolution, std::string& why)
{
    std::error_code error;
    const fs::path source = testsupport::runFolder();
    if (!fs::exists(source / "levels" / "optionmenu.dvk")) {
        why = "no demo run folder at " + source.string() + " (build the run_folder target)";
        return {};
    }
    // Under the build folder whatever folder the test program started in;
    // kept after the run for its log, input log and pictures.
    const fs::path target =
        fs::path(testsupport::buildFolder()) / "tests" / "work" / "e2e_run" / name;
    fs::remove_all(target, error);
    fs::create_directories(target / "shots", error);
    fs::copy(source, target, fs::copy_options::recursive | fs::copy_options::overwrite_existing,
             error);
    if (error) {
        why = "cannot copy the run folder to " + target.string() + ": " + error.message();
        return {};
    }
    fs::remove(target / "kry_debug.txt", error);
    std::ofstream ini(target / "kelvaron.ini");
    ini << resolution << " 1 1 0 0\n";
    if (!ini) {
        why = "cannot write " + (target / "kelvaron.ini").string();
        return {};
    }
    return target.string();
}

bool Run::prepare(std::string& why)
{
    std::error_code error;
    previousFolder_ = fs::current_path(error).string();
    folder_ = copyRunFolder(setup_.name, setup_.resolution, why);
    if (folder_.empty())
        return false;
    fs::current_path(folder_, error);
    if (error) {
        why = "cannot enter " + folder_;
        return false;
    }
    // The settings were read at start-up, in the folder the test began in.
    g_settings.readFile("kelvaron.ini");
    inputLogPath_ = folder_ + "/input.log";
    inputLog_.open(inputLogPath_);
    return true;
}

int Run::play(Driver& driver)
{
    driver.run = this;
    setStartSeed(setup_.seed);
    platform::setTickOffsetMs(0);
    clock_.realPace = setup_.realPace;
    if (setup_.fakeClock) {
        platform::setClockSource(&clock_);
        if (setup_.startTick)
            clock_.nanoseconds = static_cast<int64_t>(setup_.startTickMs) * 1000000;
    } else if (setup_.startTick) {
        platform::setTickOffsetMs(setup_.startTickMs - platform::tickMs());
    }
    platform::setMessageSource(&messages);
    // The tap goes in front of the device before the game attaches it.
    if (g_soundSystem.device) {
        tap_ = std::make_shared<platform::SoundTapDevice>(g_soundSystem.device);
        tap_->log->frame = [this] { return static_cast<long>(frame_); };
        g_soundSystem.device = tap_;
    }
    input.setSupplier([this, &driver](int poll, platform::ScriptedInputFrame& in) {
        frame_ = poll;
        readNewLines();
        platform::ScriptedInputFrame next;
        GameView view{poll,           *g_game,   g_settings, g_camera, g_game->stage.world,
                      g_levelCounter, newLines_, lines_};
        driver.next(view, next);
        in = next;
        logInput(in);
    });
    int code = WinMain(0, nullptr);
    if (setup_.fakeClock)
        platform::setClockSource(nullptr);
    input.setSupplier({});
    readNewLines();
    inputLog_.flush();
    return code;
}

void Run::readNewLines()
{
    newLines_.clear();
    std::ifstream in(folder_ + "/kry_debug.txt", std::ios::binary);
    if (!in)
        return;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size < logOffset_) {
        // The log was opened afresh: read it from its start.
        logOffset_ = 0;
        partialLine_.clear();
    }
    if (size == logOffset_)
        return;
    in.seekg(logOffset_);
    std::string chunk(static_cast<size_t>(size - logOffset_), '\0');
    in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
    logOffset_ = size;
    partialLine_ += chunk;
    size_t start = 0;
    for (size_t end; (end = partialLine_.find('\n', start)) != std::string::npos; start = end + 1) {
        std::string line = partialLine_.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        newLines_.push_back(line);
        lines_.push_back(line);
    }
    partialLine_.erase(0, start);
}

void Run::logInput(const platform::ScriptedInputFrame& in)
{
    // One line a poll: the frame, the keys down by scan code (hex), the
    // motion, the wheel and the buttons down.
    inputLog_ << frame_ << " keys";
    for (int k = 0; k < 256; ++k) {
        if (in.keys[k] & 0x80)
            inputLog_ << ' ' << std::hex << k << std::dec;
    }
    inputLog_ << " dx " << in.dx << " dy " << in.dy << " wheel " << in.dz << " buttons";
    for (int b = 0; b < 4; ++b) {
        if (in.buttons[b] & 0x80)
            inputLog_ << ' ' << b;
    }
    inputLog_ << '\n';
}

void Run::capture(const std::string& name, render::FrameCaptureHook onFrame)
{
    const std::string path = name.empty() ? std::string() : folder_ + "/shots/" + name + ".png";
    render::captureNextFrame([path, onFrame](const render::CapturedFrame& frame) {
        if (!path.empty())
            writePng(path, frame);
        if (onFrame)
            onFrame(frame);
    });
}

void Run::post(const platform::Message& message)
{
    messages.at(messages.passes(), message);
}

void Run::stop()
{
    post(platform::keyDown(platform::vk::Escape));
}

} // namespace e2e
