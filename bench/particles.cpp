// Particle speed. Update: 2,000 live blood particles (traced) in a demo
// level from a fixed camera and frustum, refilled outside the timing; prints
// the median and 90th percentile per update and the traces and wall marks
// per update. Render: 2,000 particles and 300 decals drawn through Mesa's
// software renderer in a hidden window; prints milliseconds per frame.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "actors/Player.h"
#include "bench_gl_window.h"
#include "core/Camera.h"
#include "core/Frustum.h"
#include "core/Settings.h"
#include "effects/DecalSystem.h"
#include "effects/ParticleSystem.h"
#include "render/Render.h"
#include "support/RunFolder.h"
#include "support/SilentProgress.h"
#include "world/World.h"

namespace {

// Used for the render viewport and projection and for the update frustum's aspect ratio.
constexpr int kWidth = 640, kHeight = 480;

// The demo level the particles fly in, its textures answered without GL.
World* demoWorld()
{
    // Loading is tried only once: later calls return the same world, or nullptr if the first
    // attempt found no level or failed.
    static World* world = nullptr;
    static bool tried = false;
    if (tried)
        return world;
    tried = true;
    const std::string run = testsupport::runFolder();
    if (run.empty() || !std::filesystem::exists(std::filesystem::path(run) / "levels/level1.dvk"))
        return nullptr;
    static testsupport::SilentProgress progress;
    platform::setProgressBackend(&progress);
    // The level path is relative, so the working folder is the run folder during the load and is
    // put back afterwards.
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(run);
    world = new World;
    // Accepts every texture without touching GL, so the level loads without a window.
    world->textureLoader = [](const char*, int, int) { return true; };
    if (world->load("levels/level1.dvk") != kLoadOk) {
        delete world;
        world = nullptr;
    }
    std::filesystem::current_path(before);
    return world;
}

// A blood burst from the player start in every direction, filling the pool.
void refill(ParticleSystem& ps, const Vector3& at)
{
    // Stops once the pool is full. Each call emits one particle, with each direction component in
    // -20..20 (rand() % 41 gives 0..40). The slot bound keeps the loop finite even if an emit adds
    // nothing.
    for (int i = 0; i < kParticleSlots && ps.liveCount < kParticleSlots; ++i) {
        ps.emitDirected(at,
                        Vector3(static_cast<float>(std::rand() % 41 - 20),
                                static_cast<float>(std::rand() % 41 - 20),
                                static_cast<float>(std::rand() % 41 - 20)),
                        1, kBlood, false);
    }
}

void BM_ParticleUpdate(benchmark::State& state)
{
    World* world = demoWorld();
    if (!world) {
        state.SkipWithError("no run folder with the demo levels");
        return;
    }
    // The decals and player are static so the globals still point at live objects while the
    // benchmark runs. All three globals are cleared at the end.
    g_world = world;
    static DecalSystem decals;
    g_decals = &decals;
    static Player player;
    g_player = &player;
    g_settings.goreLevel = 1.0f;
    // The camera's current position is both the burst origin and the frustum's eye.
    const Vector3 eye = g_camera.getPosition();
    g_camera.setView(1, 0, 0);
    g_camera.setUp(0, 1, 0);
    // Aspect is 640 / (480 * 3 / 4) = 640 / 360, about 1.78.
    g_frustum.setPerspective(60.0f, static_cast<float>(kWidth) / (kHeight * 3 / 4), 1.0f, 8000.0f);
    g_frustum.update(g_camera);
    // A fixed seed gives the same burst directions on every run.
    std::srand(7);

    auto ps = std::make_unique<ParticleSystem>();
    std::vector<double> ms;
    long traces = 0, marks = 0;
    float now = 0.0f;
    for (auto _ : state) {
        // Refilling and counting are kept out of the timing. Only live particles that collide or
        // come from the player are counted as traced.
        state.PauseTiming();
        refill(*ps, eye);
        int traced = 0;
        for (const Particle& p : ps->particles)
            traced += p.isLive() && (p.collides || p.fromPlayer) ? 1 : 0;
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        // Time advances 0.001 per update, reaching 0.3 after the 300 iterations.
        now += 0.001f;
        ps->update(now);
        const auto t1 = std::chrono::steady_clock::now();
        state.PauseTiming();
        ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        traces += traced;
        // Counts live particles whose age has passed their life after this update; averaged into
        // marks_per_update.
        for (const Particle& p : ps->particles)
            marks += p.isLive() && p.age > p.life ? 1 : 0;
        state.ResumeTiming();
    }
    std::sort(ms.begin(), ms.end());
    if (!ms.empty()) {
        // With 300 samples these are indices 150 and 270 of the sorted times.
        state.counters["median_ms"] = ms[ms.size() / 2];
        state.counters["p90_ms"] = ms[ms.size() * 9 / 10];
        state.counters["traces_per_update"] = static_cast<double>(traces) / ms.size();
        state.counters["marks_per_update"] = static_cast<double>(marks) / ms.size();
    }
    g_world = nullptr;
    g_decals = nullptr;
    g_player = nullptr;
}
BENCHMARK(BM_ParticleUpdate)->Iterations(300)->Unit(benchmark::kMillisecond);

void BM_ParticleAndDecalRender(benchmark::State& state)
{
    // Created once and reused by later runs of this benchmark.
    static benchgl::GlWindow gl("particles", kWidth, kHeight);
    if (!gl.context) {
        state.SkipWithError("no GL context");
        return;
    }
    const std::string run = testsupport::runFolder();
    const std::filesystem::path before = std::filesystem::current_path();
    // Changes into the run folder only if it exists, so both init calls can find their files. The
    // previous folder is restored after them.
    if (!run.empty() && std::filesystem::exists(run))
        std::filesystem::current_path(run);
    auto ps = std::make_unique<ParticleSystem>();
    ps->init();
    static DecalSystem decals;
    decals.init();
    std::filesystem::current_path(before);
    std::srand(11);
    g_settings.goreLevel = 1.0f;
    g_player = nullptr;
    // A grid 50 particles wide at 8-unit spacing: x from -200 to 192, rows rising in y, all at z
    // 600. Kinds cycle through kParticleKinds.
    for (int k = 0; k < kParticleSlots; ++k)
        ps->emit(static_cast<float>(k % 50) * 8.0f - 200.0f, static_cast<float>(k / 50) * 8.0f,
                 600.0f, 1, k % kParticleKinds, false);
    // 15 x 15 quads, 20 per row at 20-unit spacing, at z 700. The last argument cycles 2, 9, 0
    // with k % 3.
    for (int k = 0; k < kDecalSlots; ++k) {
        const Vector3 c(static_cast<float>(k % 20) * 20.0f - 200.0f,
                        static_cast<float>(k / 20) * 20.0f, 700.0f);
        decals.add(c, c + Vector3(15, 0, 0), c + Vector3(15, 15, 0), c + Vector3(0, 15, 0),
                   k % 3 == 0   ? 2
                   : k % 3 == 1 ? 9
                                : 0);
    }
    // Camera at (0, 150, 0) looking along +z, toward both grids.
    g_camera.setPosition(0, 150, 0);
    g_camera.setView(0, 0, 1);
    g_camera.setUp(0, 1, 0);
    render::viewport(0, 0, kWidth, kHeight);
    render::matrixMode(GL_PROJECTION);
    render::loadIdentity();
    render::perspective(60.0, static_cast<double>(kWidth) / kHeight, 1.0, 8000.0);
    render::matrixMode(GL_MODELVIEW);
    render::enable(GL_DEPTH_TEST);
    render::enable(GL_TEXTURE_2D);
    for (auto _ : state) {
        render::clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // Decals are drawn with an identity modelview. Particles get the camera's view inside the
        // push/pop.
        render::loadIdentity();
        decals.render();
        render::pushMatrix();
        render::loadIdentity();
        g_camera.look();
        ps->render();
        render::popMatrix();
        // Waits for the software renderer so each iteration's time includes the drawing itself.
        glFinish();
    }
    // Live count after all frames have been drawn.
    state.counters["particles"] = ps->liveCount;
    state.counters["decals"] = kDecalSlots;
}
BENCHMARK(BM_ParticleAndDecalRender)->Unit(benchmark::kMillisecond);

} // namespace
