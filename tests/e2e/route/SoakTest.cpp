// The soak: the real game on the demo content at 320 x 240 with the null
// sound output, fed seeded random input in every frame (any control but
// Escape, with L and F12 rare and L held once for 20 frames in a row, mouse
// motion of -50 to 50, the wheel, the buttons, and the window's debug keys),
// ended by Escape. It runs once with the tick as the system gives it and once
// with the tick starting just below 2^32 ms. The frames keep their pace (34
// a second at most) and the game ends with exit code 0. A third run checks
// that every level load's live heap stays within 1 MB of the first load of
// the same level (the credits level is loaded twenty times in a row and then
// again whenever its scene has played through); its drawing calls stop at
// the render seam, since the software GL driver's own working memory (scene
// bins, shader variants) swings by megabytes from frame to frame and would
// hide the game's. In every frame the player's position and the camera's
// position and view are finite numbers, and while collision has stayed on
// since the last load (F4 turns it off, and the body may then walk out) the
// player stays inside the level's box. It prints the frames, the median milliseconds a frame,
// the peak heap of each level and the live heap at each load.
// `scripts/soak FRAMES` runs them longer (KELVARON_SOAK_FRAMES).
#include <gtest/gtest.h>

#include "GameRun.h"
#include "Keys.h"

#include "core/Camera.h"
#include "core/Settings.h"
#include "platform/VirtualKeys.h"
#include "play/Game.h"
#include "render/Recorder.h"
#include "support/LiveHeap.h"
#include "world/OctreeNode.h"
#include "world/World.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

int soakFrames()
{
    const char* text = std::getenv("KELVARON_SOAK_FRAMES");
    const int frames = text ? std::atoi(text) : 0;
    return frames > 0 ? frames : 3000;
}

// The controls the random input may hold (all but Escape, L and F12).
const std::vector<int> kControls = {
    e2e::key::W,        e2e::key::S,           e2e::key::A,          e2e::key::D,
    e2e::key::Space,    e2e::key::LeftControl, e2e::key::LeftShift,  e2e::key::E,
    e2e::key::Key1,     e2e::key::Key1 + 1,    e2e::key::Key1 + 2,   e2e::key::Key1 + 3,
    e2e::key::Key1 + 4, e2e::key::Key6,        e2e::key::Z,          e2e::key::X,
    e2e::key::V,        e2e::key::C,           e2e::key::R,          e2e::key::T,
    e2e::key::G,        e2e::key::F,           e2e::key::H,          e2e::key::P,
    e2e::key::J,        e2e::key::K,           e2e::key::N,          e2e::key::M,
    e2e::key::F1,       e2e::key::F2,          e2e::key::RightShift, e2e::key::F3,
    e2e::key::F4,       e2e::key::F7,          e2e::key::F8,         e2e::key::B};

// The window's debug keys, other than Escape.
const std::vector<int> kWindowKeys = {
    platform::vk::Up,    platform::vk::Down, platform::vk::Left, platform::vk::Right, 'O', 'K', '0',
    platform::vk::Return};

// One level load as the soak saw it.
struct Load {
    std::string file;
    size_t heap = 0; // live bytes in the first frame after it
    int frame = 0;
};

class SoakDriver : public e2e::Driver {
public:
    SoakDriver(unsigned seed, int frames) : random_(seed), frames_(frames) {}

    void next(const e2e::GameView& view, platform::ScriptedInputFrame& in) override
    {
        const Clock::time_point now = Clock::now();
        if (view.frame > 0)
            frameMs.push_back(std::chrono::duration<double, std::milli>(now - last_).count());
        last_ = now;
        polledAt.push_back(now);
        if (recorder) {
            // The calls of the frame before; and the window system's events,
            // which the scripted message source leaves unread.
            recorder->clear();
            SDL_PumpEvents();
            SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        }
        measure(view);
        if (view.frame >= frames_) {
            in.keys[e2e::key::Escape] = 0x80;
            if (!stopped_)
                run->stop();
            stopped_ = true;
            return;
        }
        for (int code : kControls)
            in.keys[code] = chance(0.08) ? 0x80 : 0;
        if (chance(1.0 / 400))
            in.keys[e2e::key::L] = 0x80;
        if (chance(1.0 / 400))
            in.keys[e2e::key::F12] = 0x80;
        // Once in the run: L held for 20 frames.
        if (view.frame >= frames_ / 2 && view.frame < frames_ / 2 + 20)
            in.keys[e2e::key::L] = 0x80;
        in.dx = uniform(-50, 50);
        in.dy = uniform(-50, 50);
        in.dz = chance(0.1) ? (chance(0.5) ? 120 : -120) : 0;
        for (unsigned char& b : in.buttons)
            b = chance(0.15) ? 0x80 : 0;
        if (chance(0.02))
            run->post(platform::keyDown(kWindowKeys[uniform(0, int(kWindowKeys.size()) - 1)]));
    }

    // Set when the drawing calls stop at the render seam.
    render::Recorder* recorder = nullptr;
    std::vector<double> frameMs;
    std::vector<Clock::time_point> polledAt;
    std::vector<Load> loads;
    std::map<std::string, size_t> peakHeap; // by level file
    int polls = 0;
    std::string notFinite; // empty while every number was finite
    std::string outside;   // empty while the player stayed inside with collision on

private:
    void measure(const e2e::GameView& view)
    {
        polls = view.frame + 1;
        bool loaded = view.frame == 0;
        for (const std::string& line : view.newLines) {
            if (line.rfind("Opening levels/", 0) == 0)
                file_ = line.substr(8);
            loaded = loaded || line.rfind("PLAYER INIT AT: ", 0) == 0;
        }
        // Less the recorder's call array, which keeps the size of the
        // busiest frame so far.
        const size_t heap = testsupport::liveHeapBytes() -
                            (recorder ? recorder->calls().capacity() * sizeof(render::Call) : 0);
        if (loaded)
            loads.push_back({file_, heap, view.frame});
        size_t& peak = peakHeap[file_];
        peak = std::max(peak, heap);
        checkPlace(view, loaded);
    }

    // The first frame whose player or camera held a non-finite number, and
    // the first that found the player outside the level with collision on.
    void checkPlace(const e2e::GameView& view, bool loaded)
    {
        const Vector3 at = view.game.player.position;
        const Vector3 eye = view.camera.getPosition();
        const Vector3 look = view.camera.getView();
        const bool finite = std::isfinite(at.x) && std::isfinite(at.y) && std::isfinite(at.z) &&
                            std::isfinite(eye.x) && std::isfinite(eye.y) && std::isfinite(eye.z) &&
                            std::isfinite(look.x) && std::isfinite(look.y) && std::isfinite(look.z);
        if (!finite && notFinite.empty())
            notFinite = "frame " + std::to_string(view.frame) + " on " + file_;
        if (loaded)
            collidedSinceLoad_ = true;
        if (!view.settings.collisionOn)
            collidedSinceLoad_ = false;
        const OctreeNode* box = view.world.octreeRoot;
        if (!collidedSinceLoad_ || !box || !outside.empty())
            return;
        if (at.x < box->minX || at.x > box->maxX || at.y < box->minY || at.y > box->maxY ||
            at.z < box->minZ || at.z > box->maxZ) {
            outside = "frame " + std::to_string(view.frame) + " on " + file_ + " at (" +
                      std::to_string(at.x) + ", " + std::to_string(at.y) + ", " +
                      std::to_string(at.z) + ")";
        }
    }

    bool chance(double p) { return std::uniform_real_distribution<double>(0.0, 1.0)(random_) < p; }
    int uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random_); }

    std::mt19937 random_;
    int frames_;
    bool stopped_ = false;
    std::string file_;
    Clock::time_point last_;
    bool collidedSinceLoad_ = true;
};

double median(std::vector<double> v)
{
    if (v.empty())
        return 0.0;
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
}

void soak(const char* name, bool nearTheWrap, bool checkLevelMemory)
{
    e2e::RunSetup setup;
    setup.name = name;
    setup.resolution = 0; // 320 x 240
    setup.seed = 2501;
    // 20 seconds before the 32-bit wrap: it comes about 650 frames in.
    setup.startTick = nearTheWrap;
    setup.startTickMs = (uint64_t{1} << 32) - 20000;
    e2e::Run run(setup);
    std::string why;
    ASSERT_TRUE(run.prepare(why)) << why;
    SoakDriver driver(setup.seed, soakFrames());
    std::optional<render::Recorder> noDriver;
    if (checkLevelMemory) {
        noDriver.emplace(render::Recorder::instead);
        driver.recorder = &*noDriver;
    }
    const int code = run.play(driver);
    EXPECT_EQ(code, 0);
    EXPECT_GT(driver.polls, soakFrames()) << "the run ended before its last frame";
    EXPECT_EQ(driver.notFinite, "") << "the player or the camera held a non-finite number";
    EXPECT_EQ(driver.outside, "") << "the player left the level with collision on";

    std::printf("%s: %d frames, median %.1f ms a frame, %zu level loads\n", name, driver.polls,
                median(driver.frameMs), driver.loads.size());
    for (const auto& [file, peak] : driver.peakHeap)
        std::printf("  peak heap on %s: %.1f MB\n", file.c_str(), peak / 1048576.0);

    // The busy wait holds each frame to 30 ms: no second of the run holds
    // more than 34 frames.
    int mostInASecond = 0;
    for (size_t i = 0, j = 0; i < driver.polledAt.size(); ++i) {
        while (j < driver.polledAt.size() &&
               driver.polledAt[j] - driver.polledAt[i] < std::chrono::seconds(1))
            ++j;
        // Polls i to j - 1 lie within one second: j - i - 1 whole frames.
        mostInASecond = std::max(mostInASecond, static_cast<int>(j - i) - 1);
    }
    std::printf("  most frames in one second: %d\n", mostInASecond);
    EXPECT_LE(mostInASecond, 34) << "the frame wait let frames run faster";

    // A level's memory comes back when it is left.
    std::map<std::string, size_t> first;
    for (const Load& load : driver.loads)
        std::printf("  load at frame %d: %s, %.2f MB live\n", load.frame, load.file.c_str(),
                    load.heap / 1048576.0);
    for (const Load& load : driver.loads) {
        if (!checkLevelMemory)
            break;
        auto [at, isFirst] = first.emplace(load.file, load.heap);
        if (isFirst)
            continue;
        const long long growth =
            static_cast<long long>(load.heap) - static_cast<long long>(at->second);
        EXPECT_LT(std::llabs(growth), 1 << 20)
            << load.file << " holds " << growth << " bytes more than at its first load";
    }
}

TEST(Soak, RandomInputOnTheDemoContent)
{
    soak("soak", false, false);
}

TEST(Soak, RandomInputAcrossTheTickWrap)
{
    soak("soak_wrap", true, false);
}

// The same soak with the check that each level's memory comes back at its
// reload.
TEST(Soak, EachLevelsMemoryComesBackAtItsReload)
{
    soak("soak_memory", false, true);
}

} // namespace
