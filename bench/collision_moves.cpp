// Collision benchmark: the player's ellipsoid walks 15,000 moves (walking
// into walls and along them, falling on floors) through a demo level and
// over the open floor of a generated level of about 100,000 triangles, and
// 100,000 small bodies are traced through the generated level. Prints the
// median, mean and 99th percentile microseconds per move and per trace; for
// the walks also the share of moves that end at the slide's step cap and of
// moves that end more than 1 unit inside geometry, with the deepest, and the
// lowest point the walk reached.
//
// The demo level is levels/level1.dvk of the run folder (found as the tests
// find it, tests/support/RunFolder.h); without one that benchmark reports an
// error.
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
#include "core/Camera.h"
#include "core/DebugLog.h"
#include "core/Frustum.h"
#include "platform/doubles/ProgressRecording.h"
#include "support/RunFolder.h"
#include "world/World.h"
#include "world/WorldCollision.h"

namespace fs = std::filesystem;

namespace {

// The generated level's floor: cells of 20 units.
constexpr int kLargeCells = 220;
constexpr float kLargeExtent = kLargeCells * 20.0f;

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
    const fs::path level = testsupport::runPath("levels/level1.dvk");
    return fs::exists(level) ? level : fs::path();
}

// A generated level of about 100,000 triangles: a 220 x 220 grid of gently
// rolling floor cells (96,800 triangles), 400 boxes standing on it (5 faces
// each, 4,000 triangles; 40 wide, 200 apart, so 160 units of open floor lie
// between them) and the four outer walls.
fs::path writeLargeLevel()
{
    using levelfile::Vertex;
    auto height = [](double x, double z) {
        return 12.0 * std::sin(x * 0.01) * std::cos(z * 0.013);
    };
    std::vector<levelfile::Polygon> polygons;
    const int cells = kLargeCells;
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
    // Boxes: 20 x 20 of them, 40 units wide, 140 high, 200 apart.
    for (int i = 0; i < 20; ++i) {
        for (int k = 0; k < 20; ++k) {
            double x0 = 100 + i * 200.0, z0 = 100 + k * 200.0, x1 = x0 + 40, z1 = z0 + 40, y0 = -20,
                   y1 = 120;
            auto face = [&](Vertex p, Vertex q, Vertex r, Vertex s) {
                polygons.push_back(levelfile::polygonWithPlane(0, {p, q, r, s}));
            };
            // Outward faces: normal (q - p) x (r - p).
            face({x0, y0, z0, 0, 0}, {x0, y1, z0, 0, 1}, {x1, y1, z0, 1, 1},
                 {x1, y0, z0, 1, 0}); // -z
            face({x1, y0, z1, 0, 0}, {x1, y1, z1, 0, 1}, {x0, y1, z1, 1, 1},
                 {x0, y0, z1, 1, 0}); // +z
            face({x0, y0, z1, 0, 0}, {x0, y1, z1, 0, 1}, {x0, y1, z0, 1, 1},
                 {x0, y0, z0, 1, 0}); // -x
            face({x1, y0, z0, 0, 0}, {x1, y1, z0, 0, 1}, {x1, y1, z1, 1, 1},
                 {x1, y0, z1, 1, 0}); // +x
            face({x0, y1, z0, 0, 0}, {x0, y1, z1, 0, 1}, {x1, y1, z1, 1, 1},
                 {x1, y1, z0, 1, 0}); // top
        }
    }
    // Outer walls facing inwards.
    const double lo = -20, hi = 400;
    auto wall = [&](Vertex p, Vertex q, Vertex r, Vertex s) {
        polygons.push_back(levelfile::polygonWithPlane(0, {p, q, r, s}));
    };
    wall({0, lo, 0, 0, 0}, {extent, lo, 0, 1, 0}, {extent, hi, 0, 1, 1}, {0, hi, 0, 0, 1});
    wall({0, lo, extent, 0, 0}, {0, hi, extent, 0, 1}, {extent, hi, extent, 1, 1},
         {extent, lo, extent, 1, 0});
    wall({0, lo, 0, 0, 0}, {0, hi, 0, 0, 1}, {0, hi, extent, 1, 1}, {0, lo, extent, 1, 0});
    wall({extent, lo, 0, 0, 0}, {extent, lo, extent, 1, 0}, {extent, hi, extent, 1, 1},
         {extent, hi, 0, 0, 1});

    levelfile::Level level;
    level.name = "Bench";
    level.wads = {"bench.wad"};
    level.textures = {"wall", "floor"};
    levelfile::Entity worldspawn;
    worldspawn.className = "worldspawn";
    worldspawn.property("wad", "bench.wad");
    worldspawn.polygons = std::move(polygons);
    level.entities.push_back(std::move(worldspawn));

    fs::path folder =
        fs::temp_directory_path() / ("kelvaron_bench_collision_" + std::to_string(getpid()));
    fs::create_directories(folder / "levels");
    fs::path file = folder / "levels" / "large.dvk";
    levelfile::LevelFileWriter("\n").write(file.string(), level);
    return file;
}

// Median, mean and 99th percentile of the timings, as counters name_median,
// name_mean and name_p99.
void timingCounters(benchmark::State& state, const std::string& name, std::vector<double> v)
{
    if (v.empty())
        return;
    double sum = 0.0;
    for (double x : v)
        sum += x;
    std::sort(v.begin(), v.end());
    state.counters[name + "_median"] = v[v.size() / 2];
    state.counters[name + "_mean"] = sum / static_cast<double>(v.size());
    state.counters[name + "_p99"] = v[std::min(v.size() - 1, v.size() * 99 / 100)];
}

// Distance from p to the triangle abc (double precision).
double distanceToTriangle(const Vector3& pf, const Vertex* t)
{
    struct D {
        double x, y, z;
        D operator-(const D& o) const { return {x - o.x, y - o.y, z - o.z}; }
        D operator+(const D& o) const { return {x + o.x, y + o.y, z + o.z}; }
        D operator*(double s) const { return {x * s, y * s, z * s}; }
        double dot(const D& o) const { return x * o.x + y * o.y + z * o.z; }
    };
    const D p{pf.x, pf.y, pf.z}, a{t[0].x, t[0].y, t[0].z}, b{t[1].x, t[1].y, t[1].z},
        c{t[2].x, t[2].y, t[2].z};
    // The closest point by the triangle's Voronoi regions.
    const D ab = b - a, ac = c - a, ap = p - a;
    D q;
    const double d1 = ab.dot(ap), d2 = ac.dot(ap);
    const D bp = p - b;
    const double d3 = ab.dot(bp), d4 = ac.dot(bp);
    const D cp = p - c;
    const double d5 = ab.dot(cp), d6 = ac.dot(cp);
    const double vc = d1 * d4 - d3 * d2, vb = d5 * d2 - d1 * d6, va = d3 * d6 - d5 * d4;
    if (d1 <= 0 && d2 <= 0)
        q = a;
    else if (d3 >= 0 && d4 <= d3)
        q = b;
    else if (vc <= 0 && d1 >= 0 && d3 <= 0)
        q = a + ab * (d1 / (d1 - d3));
    else if (d6 >= 0 && d5 <= d6)
        q = c;
    else if (vb <= 0 && d2 >= 0 && d6 <= 0)
        q = a + ac * (d2 / (d2 - d6));
    else if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0)
        q = b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    else {
        const double denom = va + vb + vc;
        if (!(denom != 0.0))
            return 1e30; // degenerate: no face to be inside of
        q = a + ab * (vb / denom) + ac * (vc / denom);
    }
    const D d = p - q;
    return std::sqrt(d.dot(d));
}

// How deep each position lies inside geometry: the body radius less the
// distance to the nearest triangle. The triangles are binned in a grid over
// x and z so that each position looks only at those near it.
class Penetration {
public:
    explicit Penetration(const World& world)
    {
        const Polygon* tris = world.worldTriangles();
        const int n = world.worldTriangleCount();
        lo = 1e30f;
        float hi = -1e30f;
        for (int i = 0; i < n; ++i) {
            for (int k = 0; k < 3; ++k) {
                lo = std::min({lo, tris[i].vertices[k].x, tris[i].vertices[k].z});
                hi = std::max({hi, tris[i].vertices[k].x, tris[i].vertices[k].z});
            }
        }
        cells = std::max(1, std::min(512, static_cast<int>((hi - lo) / kCell) + 1));
        bins.resize(static_cast<size_t>(cells) * cells);
        for (int i = 0; i < n; ++i) {
            const Vertex* v = tris[i].vertices;
            int x0 = cell(std::min({v[0].x, v[1].x, v[2].x})),
                x1 = cell(std::max({v[0].x, v[1].x, v[2].x}));
            int z0 = cell(std::min({v[0].z, v[1].z, v[2].z})),
                z1 = cell(std::max({v[0].z, v[1].z, v[2].z}));
            for (int x = x0; x <= x1; ++x)
                for (int z = z0; z <= z1; ++z)
                    bins[static_cast<size_t>(x) * cells + z].push_back(&tris[i]);
        }
    }
    double depth(const Vector3& p) const
    {
        const float r = g_bodyRadius.x;
        double nearest = 1e30;
        for (int x = cell(p.x - r); x <= cell(p.x + r); ++x)
            for (int z = cell(p.z - r); z <= cell(p.z + r); ++z)
                for (const Polygon* t : bins[static_cast<size_t>(x) * cells + z])
                    nearest = std::min(nearest, distanceToTriangle(p, t->vertices));
        return r - nearest;
    }

private:
    static constexpr float kCell = 50.0f;
    int cell(float v) const
    {
        return std::max(0, std::min(cells - 1, static_cast<int>((v - lo) / kCell)));
    }
    float lo;
    int cells;
    std::vector<std::vector<const Polygon*>> bins;
};

// The player's walk: a step of 20 (40 when running) along a heading that
// turns now and then, with a jump every 90 frames, and the gravity step of
// every frame. Each move is timed on its own. With an area (lo .. hi in x
// and z), a body that leaves it turns towards the area's centre, so that
// the walk keeps to the open floor and meets the boxes on it.
struct WalkArea {
    bool steer;
    float lo, hi;
};

void walk(benchmark::State& state, World& world, Vector3 start, int moves, WalkArea area)
{
    std::vector<double> micros;
    std::vector<Vector3> ends;
    micros.reserve(moves);
    ends.reserve(moves);
    std::mt19937 random(7);
    std::uniform_real_distribution<float> angle(0.0f, 6.2831853f);
    int contacts = 0, capped = 0;
    long long sweptBefore = world.collisionStats.sweptTriangles;
    for (auto _ : state) {
        micros.clear();
        ends.clear();
        Vector3 position = start;
        float heading = 0.3f;
        for (int frame = 0; static_cast<int>(micros.size()) < moves; ++frame) {
            if (frame % 60 == 0)
                heading = angle(random);
            if (area.steer && (position.x < area.lo || position.x > area.hi ||
                               position.z < area.lo || position.z > area.hi)) {
                const float mid = (area.lo + area.hi) * 0.5f;
                heading = std::atan2(mid - position.z, mid - position.x) +
                          (angle(random) - 3.14159265f) * 0.25f;
            }
            float speed = (frame / 200) % 2 ? 40.0f : 20.0f;
            Vector3 step(std::cos(heading) * speed, frame % 90 == 0 ? 50.0f : 0.0f,
                         std::sin(heading) * speed);
            for (Vector3 v : {step, Vector3(0, -30, 0)}) {
                auto t0 = std::chrono::steady_clock::now();
                world.currentPacket = world.playerPacket;
                world.beginVisitPass();
                Vector3 r = world.collideAndSlide(position.divComponents(g_bodyRadius),
                                                  v.divComponents(g_bodyRadius), 0);
                position = r.mulComponents(g_bodyRadius);
                auto t1 = std::chrono::steady_clock::now();
                micros.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
                ends.push_back(position);
                contacts += world.playerPacket->foundCollision ? 1 : 0;
                capped += world.collisionStats.lastSlideSteps >= kMaxSlideSteps ? 1 : 0;
            }
            benchmark::DoNotOptimize(position);
        }
    }
    const double all = static_cast<double>(micros.size() * state.iterations());
    timingCounters(state, "us_per_move", micros);
    state.counters["moves"] = static_cast<double>(micros.size());
    state.counters["swept_per_move"] =
        static_cast<double>(world.collisionStats.sweptTriangles - sweptBefore) / all;
    state.counters["contact_share"] = static_cast<double>(contacts) / all;
    state.counters["capped_share"] = static_cast<double>(capped) / all;

    // Where the last walk's moves ended, against every triangle near them.
    const Penetration penetration(world);
    int inside = 0;
    double deepest = 0.0;
    float lowest = start.y;
    for (const Vector3& p : ends) {
        const double d = penetration.depth(p);
        inside += d > 1.0 ? 1 : 0;
        deepest = std::max(deepest, d);
        lowest = std::min(lowest, p.y);
    }
    state.counters["inside_share"] = static_cast<double>(inside) / static_cast<double>(ends.size());
    state.counters["deepest"] = deepest;
    // A body that fell through the floor ends far below it.
    state.counters["lowest_y"] = lowest;
    state.counters["octree_nodes"] = world.octreeNodeCount;
}

void BM_MovesDemoLevel(benchmark::State& state)
{
    fs::path file = findDemoLevel();
    if (file.empty()) {
        state.SkipWithError("no demo level: build the run_folder target");
        return;
    }
    static World world;
    if (!loadLevel(world, file)) {
        state.SkipWithError("the demo level does not load");
        return;
    }
    walk(state, world, g_camera.getPosition(), 15000, WalkArea{false, 0, 0});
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
    // From the open floor between the first boxes.
    walk(state, world, Vector3(220, 60, 220), 15000, WalkArea{true, 300, kLargeExtent - 300});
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
        g_camera.setPosition(-1000, 80,
                             -1000); // outside, looking away: traces descend to their leaf
        g_camera.setView(-1, 0, -1);
    }
    g_frustum.setPerspective(60.0f, 4.0f / 3.0f, 1.0f, 6500.0f);
    g_frustum.update(g_camera);

    const int traces = 100000;
    std::mt19937 random(11);
    std::uniform_real_distribution<float> where(10.0f, kLargeExtent - 10.0f), high(5.0f, 150.0f),
        unit(-1.0f, 1.0f), length(5.0f, 40.0f);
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
    long long sweptBefore = world.collisionStats.sweptTriangles;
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
    timingCounters(state, "us_per_trace", micros);
    state.counters["swept_per_trace"] =
        static_cast<double>(world.collisionStats.sweptTriangles - sweptBefore) /
        static_cast<double>(traces * state.iterations());
    state.counters["hit_share"] =
        static_cast<double>(hits) / static_cast<double>(traces * state.iterations());
}

} // namespace

BENCHMARK(BM_MovesDemoLevel)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_MovesLargeLevel)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_TracesLargeLevel)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);
