// World rendering speed through Mesa's software OpenGL in a hidden window:
// the generated 100,000-triangle level and the demo levels (when the run
// folder holds them, found as the tests find it), each
// from fixed viewpoints, with octree culling. Prints milliseconds per frame
// and the triangles drawn per frame (counted on one extra frame through the
// drawing seam's recorder, outside the timed frames).
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "BmpWriter.h"
#include "bench_gl_window.h"
#include "core/Camera.h"
#include "core/Frustum.h"
#include "core/Settings.h"
#include "images/LevelTexture.h"
#include "render/Recorder.h"
#include "render/Render.h"
#include "support/RunFolder.h"
#include "support/SilentProgress.h"
#include "world/World.h"
#include "world/WorldHooks.h"
#include "world_bench_level.h"

namespace {

constexpr int kWidth = 640, kHeight = 480;

benchgl::GlWindow& glWindow()
{
    static benchgl::GlWindow w("world render", kWidth, kHeight);
    return w;
}

using testsupport::runFolder;

void setUpView()
{
    const int bandY = kHeight / 8, bandHeight = kHeight * 3 / 4;
    render::viewport(0, bandY, kWidth, bandHeight);
    g_frustum.setPerspective(60.0f, static_cast<float>(kWidth) / bandHeight, 1.0f, 8000.0f);
    render::matrixMode(GL_MODELVIEW);
    render::enable(GL_DEPTH_TEST);
    render::enable(GL_CULL_FACE);
    render::enable(GL_TEXTURE_2D); // the texture environment stays GL's default, modulate
    g_worldHooks.view = nullptr;   // the real frustum
    g_settings.vertexLighting = true;
    g_settings.octreeRendering = true;
    g_settings.firstPersonMode = true;
}

// Loads the level at path (relative to folder) into a World kept for the run.
World* loadedWorld(const std::string& folder, const std::string& path)
{
    static testsupport::SilentProgress progress;
    platform::setProgressBackend(&progress);
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    World* world = new World;
    const int status = world->load(path.c_str());
    std::filesystem::current_path(before);
    if (status != kLoadOk) {
        delete world;
        return nullptr;
    }
    return world;
}

void renderFrom(benchmark::State& state, World* world, Vector3 eye, Vector3 view)
{
    auto place = [&] {
        g_camera.setPosition(eye.x, eye.y, eye.z);
        g_camera.setView(view.x, view.y, view.z);
        g_camera.setUp(0, 1, 0);
    };
    for (auto _ : state) {
        place();
        render::clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        world->render(nullptr);
        glFinish();
    }
    long trianglesDrawn = 0;
    {
        render::Recorder counting;
        place();
        world->render(nullptr);
        trianglesDrawn = counting.count(render::Op::begin);
    }
    state.counters["triangles_drawn"] = static_cast<double>(trianglesDrawn);
    state.counters["level_triangles"] = world->worldTriangleCount();
}

void BM_RenderGenerated(benchmark::State& state)
{
    if (!glWindow().context) {
        state.SkipWithError("no GL context");
        return;
    }
    static World* world = nullptr;
    if (!world) {
        std::filesystem::create_directories("gfx");
        for (const char* name :
             {"gfx/stone.bmp", "gfx/metal.bmp", "gfx/grass.bmp", "gfx/brick.bmp"})
            content::writeFileBytes(name, content::makeSolidBmp24(16, 16, 180, 160, 140));
        worldbench::writeGeneratedLevel();
        setUpView();
        world = loadedWorld(".", "world_bench_100k.dvk");
    }
    if (!world) {
        state.SkipWithError("the generated level did not load");
        return;
    }
    // 0: at the player start looking along the field; 1: high above, looking down.
    if (state.range(0) == 0)
        renderFrom(state, world, Vector3(0, 200, 0), Vector3(1, 0, 0));
    else
        renderFrom(state, world, Vector3(0, 3000, 0), Vector3(0.3f, -1, 0.2f));
}
BENCHMARK(BM_RenderGenerated)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_RenderDemoLevel(benchmark::State& state)
{
    static const char* levels[] = {"levels/optionmenu.dvk", "levels/level1.dvk",
                                   "levels/level2.dvk",     "levels/level3.dvk",
                                   "levels/portal.dvk",     "levels/Credits.dvk"};
    const std::string run = runFolder();
    const char* level = levels[state.range(0)];
    if (run.empty() || !std::filesystem::exists(std::filesystem::path(run) / level)) {
        state.SkipWithError("no run folder with the demo levels");
        return;
    }
    if (!glWindow().context) {
        state.SkipWithError("no GL context");
        return;
    }
    setUpView();
    World* world = loadedWorld(run, level);
    if (!world) {
        state.SkipWithError("the demo level did not load");
        return;
    }
    // From the level's player start, where the load put the camera.
    const Vector3 start = g_camera.getPosition();
    state.SetLabel(level);
    renderFrom(state, world, start, Vector3(1, 0, 0));
    delete world;
}
BENCHMARK(BM_RenderDemoLevel)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

} // namespace
