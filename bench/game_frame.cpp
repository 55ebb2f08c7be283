// The game frame's speed on the demo levels: the real game object in an
// 800 x 600 window (Mesa's software OpenGL under Xvfb), the frame wait
// returning at once, 300 frames on each demo level from its player start,
// each timed with its buffer swap and a glFinish. Prints the median and 95th
// percentile per level, the share of rendering, particles and enemy AI, and
// the resident size.
#include <benchmark/benchmark.h>

#include <GL/gl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "app/Application.h"
#include "core/Settings.h"
#include "effects/ParticleSystem.h"
#include "platform/Clock.h"
#include "platform/Window.h"
#include "play/Game.h"
#include "support/RunFolder.h"
#include "support/SilentProgress.h"
#include "world/LevelCounter.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kFrames = 300;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double percentile(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    return v[static_cast<size_t>(p * (v.size() - 1))];
}

double total(const std::vector<double>& v)
{
    double t = 0;
    for (double x : v)
        t += x;
    return t;
}

long residentKb()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

struct DemoGame {
    testsupport::InRunFolder inRun;
    testsupport::SilentProgress progress;
    platform::FakeClock clock; // the frame wait returns at once on it
    Game* game = nullptr;
    bool ok = false;

    DemoGame()
    {
        if (!inRun.ok())
            return;
        platform::setProgressBackend(&progress);
        g_settings.screenWidth = 800;
        g_settings.screenHeight = 600;
        g_settings.fullscreen = false;
        if (!openGameWindow())
            return;
        platform::setClockSource(&clock);
        game = new Game;
        game->init();
        ok = true;
    }
};

DemoGame& demo()
{
    static DemoGame d;
    return d;
}

// Loads the level of the counter's value through the level change.
void goToLevel(Game& game, int counter)
{
    if (counter == g_levelCounter)
        return;
    g_levelCounter = counter - 1;
    g_settings.levelChangeRequested = true;
    game.frame();
}

void gameFrame(benchmark::State& state, int counter, const char* name)
{
    DemoGame& d = demo();
    if (!d.ok) {
        state.SkipWithError(
            "no window or no run folder (build the run_folder target, run under Xvfb)");
        return;
    }
    Game& game = *d.game;
    goToLevel(game, counter);
    std::vector<double> frames, renders, particles, ai;
    for (auto _ : state) {
        frames.clear();
        renders.clear();
        particles.clear();
        ai.clear();
        for (int i = 0; i < kFrames; ++i) {
            Clock::time_point start = Clock::now();
            game.frame();
            glFinish();
            frames.push_back(msSince(start));
        }
        // The parts, each on its own for as many frames.
        for (int i = 0; i < kFrames; ++i) {
            Clock::time_point start = Clock::now();
            game.stage.render(game.particles, &game.player);
            glFinish();
            renders.push_back(msSince(start));
            start = Clock::now();
            game.particles->update(static_cast<float>(i) * 0.03f);
            particles.push_back(msSince(start));
            start = Clock::now();
            for (int e = 0; e < g_enemyCount; ++e)
                g_enemies[e].update(&game.player, &game.stage.world, e);
            ai.push_back(msSince(start));
        }
    }
    double all = total(frames);
    state.counters["median_ms"] = percentile(frames, 0.5);
    state.counters["p95_ms"] = percentile(frames, 0.95);
    state.counters["render_share"] = total(renders) / all;
    state.counters["particles_share"] = total(particles) / all;
    state.counters["ai_share"] = total(ai) / all;
    state.counters["resident_MB"] = residentKb() / 1024.0;
    std::printf("%-10s median %.2f ms, p95 %.2f ms; render %.0f%%, particles %.1f%%, AI %.1f%%; "
                "resident %.1f MB\n",
                name, percentile(frames, 0.5), percentile(frames, 0.95), 100 * total(renders) / all,
                100 * total(particles) / all, 100 * total(ai) / all, residentKb() / 1024.0);
}

BENCHMARK_CAPTURE(gameFrame, optionmenu, 0, "optionmenu")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(gameFrame, level1, 1, "level1")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(gameFrame, credits, 2, "Credits")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(gameFrame, level2, 3, "level2")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(gameFrame, level3, 4, "level3")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(gameFrame, portal, 5, "portal")->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
