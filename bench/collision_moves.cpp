// Collision benchmark: the player's ellipsoid walks 10,000 moves (walking
// into walls and along them, falling on floors) through a demo level and
// through a generated level of about 100,000 triangles, and 100,000 small
// bodies are traced through the generated level. Prints the median
// microseconds per move and per trace.
//
// The demo level is taken from KELVARON_DEMO_LEVEL, or from the content run
// folder (build/<dir>/run/levels/level1.dvk) found from the working folder
// or the program's folder; without one that benchmark reports an error.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "LevelFileWriter.h"
#include "platform/doubles/ProgressRecording.h"
#include "core/Camera.h"
#include "core/DebugLog.h"
#include "core/Frustum.h"
#include "world/World.h"
#include "world/WorldCollision.h"

namespace fs = std::filesystem;

namespace {

bool acceptTexture(const char*, int, int)
{
    return true;
}

// Loads a level file from inside its run folder (so that the AI path file
// is found beside it); false when it does not load.
bool loadLevel(World& world, const fs::path& levelFile)
{
    static platform::RecordingProgressBackend progress;
    world.textureLoader = acceptTexture;
    fs::path previous = fs::current_path();
    fs::path runFolder = levelFile.parent_path().parent_path();
    fs::current_path(runFolder.empty() ? fs::path(".") : runFolder);
    int result = world.load(fs::absolute(previous / levelFile).c_str());
    fs::current_path(previous);
    return result == 0;
}

fs::path findDemoLevel()
{
    if (const char* env = std::getenv("KELVARON_DEMO_LEVEL"))
        return env;
    std::vector<fs::path> roots = {fs::current_path()};
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec)
        roots.push_back(exe.parent_path());
    for (fs::path root : roots) {
        for (int up = 0; up < 4 && !root.empty(); ++up, root = root.parent_path()) {
            for (const char* rel : {"run/levels/level1.dvk", "build/content/run/levels/level1.dvk"}) {
                if (fs::exists(root / rel))
                    return root / rel;
            }
            if (fs::exists(root / "build")) {
                for (const auto& dir : fs::directory_iterator(root / "build", ec)) {
                    fs::path candidate = dir.path() / "run/levels/level1.dvk";
                    if (fs::exists(candidate))
                        return candidate;
                }
            }
        }
    }
    return {};
}

// A generated level of about 100,000 triangles: a 205 x 205 grid of gently
// rolling floor cells (84,050 triangles), 1,600 boxes standing on it
// (5 faces each, 16,000 triangles) and the four outer walls.
fs::path writeLargeLevel()
{
    using levelfile::Vertex;
    auto height = [](double x, double z) { return 12.0 * std::sin(x * 0.01) * std::cos(z * 0.013); };
    std::vector<levelfile::Polygon> polygons;
    const int cells = 205;
    const double cell = 20.0, extent = cells * cell;
    for (int i = 0; i < cells; ++i) {
        for (int k = 0; k < cells; ++k) {
            double x0 = i * cell, z0 = k * cell, x1 = x0 + cell, z1 = z0 + cell;
            // Two triangles per cell, wound to face up.
            Vertex a{x0, height(x0, z0), z0, 0, 0}, b{x0, height(x0, z1), z1, 0, 1};
            Vertex c{x1, height(x1, z1), z1, 1, 1}, d{x1, height(x1, z0), z0, 1, 0};
            polygons.push_back(levelfile::polygonWithPlane(1, {a, b, c}));
            polygons.push_back(levelfile::polygonWithPlane(1, {a, c, d}));
        }
    }
    // Boxes: 40 x 40 of them, 40 units wide, 120 high, 100 apart.
    for (int i = 0; i < 40; ++i) {
        for (int k = 0; k < 40; ++k) {
            double x0 = 60 + i * 100.0, z0 = 60 + k * 100.0, x1 = x0 + 40, z1 = z0 + 40, y0 = -20, y1 = 120;
            auto face = [&](Vertex p, Vertex q, Vertex r, Vertex s) {
                polygons.push_back(levelfile::polygonWithPlane(0, {p, q, r, s}));
            };
            // Outward faces: normal (q - p) x (r - p).
            face({x0, y0, z0, 0, 0}, {x0, y1, z0, 0, 1}, {x1, y1, z0, 1, 1}, {x1, y0, z0, 1, 0}); // -z
            face({x1, y0, z1, 0, 0}, {x1, y1, z1, 0, 1}, {x0, y1, z1, 1, 1}, {x0, y0, z1, 1, 0}); // +z
            face({x0, y0, z1, 0, 0}, {x0, y1, z1, 0, 1}, {x0, y1, z0, 1, 1}, {x0, y0, z0, 1, 0}); // -x
            face({x1, y0, z0, 0, 0}, {x1, y1, z0, 0, 1}, {x1, y1, z1, 1, 1}, {x1, y0, z1, 1, 0}); // +x
            face({x0, y1, z0, 0, 0}, {x0, y1, z1, 0, 1}, {x1, y1, z1, 1, 1}, {x1, y1, z0, 1, 0}); // top
        }
    }
    // Outer walls facing inwards.
    const double lo = -20, hi = 400;
    auto wall = [&](Vertex p, Vertex q, Vertex r, Vertex s) {
        polygons.push_back(levelfile::polygonWithPlane(0, {p, q, r, s}));
    };
    wall({0, lo, 0, 0, 0}, {extent, lo, 0, 1, 0}, {extent, hi, 0, 1, 1}, {0, hi, 0, 0, 1});
    wall({0, lo, extent, 0, 0}, {0, hi, extent, 0, 1}, {extent, hi, extent, 1, 1}, {extent, lo, extent, 1, 0});
    wall({0, lo, 0, 0, 0}, {0, hi, 0, 0, 1}, {0, hi, extent, 1, 1}, {0, lo, extent, 1, 0});
    wall({extent, lo, 0, 0, 0}, {extent, lo, extent, 1, 0}, {extent, hi, extent, 1, 1}, {extent, hi, 0, 0, 1});

    levelfile::Level level;
    level.name = "Bench";
    level.wads = {"bench.wad"};
    level.textures = {"wall", "floor"};
    levelfile::Entity worldspawn;
    worldspawn.className = "worldspawn";
    worldspawn.property("wad", "bench.wad");
    worldspawn.polygons = std::move(polygons);
    level.entities.push_back(std::move(worldspawn));

    fs::path folder = fs::temp_directory_path() / ("kelvaron_bench_collision_" + std::to_string(getpid()));
    fs::create_directories(folder / "levels");
    fs::path file = folder / "levels" / "large.dvk";
    levelfile::LevelFileWriter("\n").write(file.string(), level);
    return file;
}

double median(std::vector<double>& v)
{
    if (v.empty())
        return 0.0;
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
}

// The player's walk: a step of 20 (40 when running) along a heading that
// turns now and then, with a jump every 90 frames, and the gravity step of
// every frame. Each move is timed on its own.
void walk(benchmark::State& state, World& world, Vector3 start, int moves)
{
    std::vector<double> micros;
    micros.reserve(moves);
    std::mt19937 random(7);
    std::uniform_real_distribution<float> angle(0.0f, 6.2831853f);
    int contacts = 0;
    long long sweptBefore = g_sweptTriangleCount;
    for (auto _ : state) {
        micros.clear();
        Vector3 position = start;
        float heading = 0.3f;
        for (int frame = 0; static_cast<int>(micros.size()) < moves; ++frame) {
            if (frame % 60 == 0)
                heading = angle(random);
            float speed = (frame / 200) % 2 ? 40.0f : 20.0f;
            Vector3 step(std::cos(heading) * speed, frame % 90 == 0 ? 50.0f : 0.0f, std::sin(heading) * speed);
            for (Vector3 v : {step, Vector3(0, -30, 0)}) {
                auto t0 = std::chrono::steady_clock::now();
                world.currentPacket = world.playerPacket;
                world.beginVisitPass();
                Vector3 r = world.collideAndSlide(position.divComponents(g_bodyRadius), v.divComponents(g_bodyRadius), 0);
                position = r.mulComponents(g_bodyRadius);
                auto t1 = std::chrono::steady_clock::now();
                micros.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
                contacts += world.playerPacket->foundCollision ? 1 : 0;
            }
            benchmark::DoNotOptimize(position);
        }
    }
    state.counters["median_us_per_move"] = median(micros);
    state.counters["moves"] = static_cast<double>(micros.size());
    state.counters["swept_per_move"] = static_cast<double>(g_sweptTriangleCount - sweptBefore) /
                                       static_cast<double>(micros.size() * state.iterations());
    state.counters["contact_share"] =
        static_cast<double>(contacts) / static_cast<double>(micros.size() * state.iterations());
}

void BM_MovesDemoLevel(benchmark::State& state)
{
    fs::path file = findDemoLevel();
    if (file.empty()) {
        state.SkipWithError("no demo level: build the run folder or set KELVARON_DEMO_LEVEL");
        return;
    }
    static World world;
    if (!loadLevel(world, file)) {
        state.SkipWithError("the demo level does not load");
        return;
    }
    walk(state, world, g_camera.getPosition(), 10000);
    state.counters["triangles"] = world.worldTriangleCount();
}

World& largeWorld()
{
    static World world;
    static bool loaded = false;
    if (!loaded) {
        fs::path file = writeLargeLevel();
        loaded = loadLevel(world, file);
        fs::remove_all(file.parent_path().parent_path());
    }
    return world;
}

void BM_MovesLargeLevel(benchmark::State& state)
{
    World& world = largeWorld();
    if (!world.octreeRoot) {
        state.SkipWithError("the generated level does not load");
        return;
    }
    walk(state, world, Vector3(30, 60, 30), 10000);
    state.counters["triangles"] = world.worldTriangleCount();
}

// 100,000 particles and shots: from random points above the floor, in random
// directions, 5 to 40 units long; the view looks across the level from a
// corner, as world rendering would have left the frustum (argument 0), or
// away from the level, so that no split node is wholly in view (argument 1).
void BM_TracesLargeLevel(benchmark::State& state)
{
    World& world = largeWorld();
    if (!world.octreeRoot) {
        state.SkipWithError("the generated level does not load");
        return;
    }
    if (state.range(0) == 0) {
        g_camera.setPosition(100, 80, 100); // in a corner, looking across the level
        g_camera.setView(1, 0, 1);
    } else {
        g_camera.setPosition(-1000, 80, -1000); // outside, looking away: traces descend to their leaf
        g_camera.setView(-1, 0, -1);
    }
    g_frustum.setPerspective(60.0f, 4.0f / 3.0f, 1.0f, 4000.0f);
    g_frustum.update(g_camera);

    const int traces = 100000;
    std::mt19937 random(11);
    std::uniform_real_distribution<float> where(10.0f, 3990.0f), high(5.0f, 150.0f), unit(-1.0f, 1.0f),
        length(5.0f, 40.0f);
    std::vector<Vector3> starts, velocities;
    for (int i = 0; i < traces; ++i) {
        starts.emplace_back(where(random), high(random), where(random));
        Vector3 v(unit(random), unit(random), unit(random));
        if (v.isZero())
            v = Vector3(0, -1, 0);
        v.setLength(length(random));
        velocities.push_back(v);
    }
    std::vector<double> micros;
    micros.reserve(traces);
    int hits = 0;
    long long sweptBefore = g_sweptTriangleCount;
    for (auto _ : state) {
        micros.clear();
        for (int i = 0; i < traces; ++i) {
            bool hit = false;
            Vector3 normal;
            auto t0 = std::chrono::steady_clock::now();
            Vector3 end = world.traceSmall(starts[i], velocities[i], &hit, &normal);
            auto t1 = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(end);
            micros.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
            hits += hit ? 1 : 0;
        }
    }
    state.counters["median_us_per_trace"] = median(micros);
    state.counters["swept_per_trace"] = static_cast<double>(g_sweptTriangleCount - sweptBefore) /
                                        static_cast<double>(traces * state.iterations());
    state.counters["hit_share"] = static_cast<double>(hits) / static_cast<double>(traces * state.iterations());
}

} // namespace

BENCHMARK(BM_MovesDemoLevel)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_MovesLargeLevel)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_TracesLargeLevel)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);
