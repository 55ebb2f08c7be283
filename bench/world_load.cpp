// Level loading speed and memory: a generated level of 100,000 triangles
// loads through World::load; the progress texts of the load mark its stage
// groups (reading, triangles, light baking, polygon list, octree), and the
// heap in use is sampled at the same points for the peak. A "book" of 151
// triangles around one long shared edge shows the octree's node count and
// memory where every node along the edge lists every triangle.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/resource.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <string>

#include "LevelFileWriter.h"
#include "platform/ProgressBackend.h"
#include "world/World.h"
#include "world_bench_level.h"

namespace {

using Clock = std::chrono::steady_clock;

// Subtracts the two stage timestamps and gives the gap as a double in seconds.
double seconds(Clock::time_point a, Clock::time_point b)
{
    return std::chrono::duration<double>(b - a).count();
}

// uordblks counts bytes in ordinary allocated chunks and hblkhd bytes in mmap-served blocks, so
// their sum also covers the large buffers glibc serves by mmap.
size_t heapInUse()
{
    struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

// Timestamps the load's task texts; the last bar before the polygon list
// ends the triangle stage (light baking shows no progress of its own).
class TimingProgress : public platform::ProgressBackend {
public:
    // The load opens the progress at its start, so this time begins both the read stage and the
    // total, and the first heap sample is taken here.
    bool open(const char*) override
    {
        openAt = Clock::now();
        sample();
        return true;
    }
    // Each bar overwrites lastBar, so the last bar before the list text marks where the triangle
    // stage ends. The heap is read only every 4096th bar, which keeps mallinfo2 calls down on long
    // loops.
    void setBar(int) override
    {
        lastBar = Clock::now();
        if (++bars % 4096 == 0)
            sample();
    }
    // Stage boundaries come from exact task texts. The list text ends baking and starts the list;
    // baking's start is the last bar, since it reports no progress. Other texts only take a heap
    // sample.
    void setText(const char* text) override
    {
        const Clock::time_point now = Clock::now();
        if (std::strcmp(text, "Create Indexed Triangles") == 0)
            trianglesAt = now;
        else if (std::strcmp(text, "Initialize Linked List") == 0) {
            bakeAt = lastBar;
            listAt = now;
        } else if (std::strcmp(text, "Creating Octree") == 0)
            octreeAt = now;
        sample();
    }
    // Ends both the octree stage and the total.
    void close() override
    {
        closeAt = Clock::now();
        sample();
    }
    // Keeps the absolute maximum; callers subtract their own base.
    void sample()
    {
        const size_t h = heapInUse();
        if (h > peakHeap)
            peakHeap = h;
    }

    // Each stage time stays default-constructed until its text arrives.
    Clock::time_point openAt, trianglesAt, bakeAt, listAt, octreeAt, closeAt, lastBar;
    long bars = 0;
    size_t peakHeap = 0;
};

// Reports success for every texture without reading any image, so the timed load includes no image
// decoding.
bool textureFromMemory(const char*, int, int)
{
    return true;
}

void BM_LoadGeneratedLevel(benchmark::State& state)
{
    const std::string path = worldbench::writeGeneratedLevel();
    if (path.empty()) {
        state.SkipWithError("cannot write the generated level");
        return;
    }
    double read = 0, triangles = 0, bake = 0, list = 0, octree = 0, total = 0;
    size_t peak = 0, base = 0;
    int nodes = 0, triangleCount = 0;
    for (auto _ : state) {
        TimingProgress progress;
        platform::setProgressBackend(&progress);
        {
            // Sampled before the World exists, so the peak counts all of the World's own
            // allocations.
            base = heapInUse();
            World world;
            world.textureLoader = textureFromMemory;
            if (world.load(path.c_str()) != kLoadOk) {
                state.SkipWithError("load failed");
                break;
            }
            // One more sample after the load, in case the heap grew after the last progress call.
            progress.sample();
            nodes = world.octreeNodeCount;
            triangleCount = world.worldTriangleCount();
        }
        // Unregistered before the loop body ends, so the backend pointer never outlives the local
        // progress object.
        platform::setProgressBackend(nullptr);
        read += seconds(progress.openAt, progress.trianglesAt);
        triangles += seconds(progress.trianglesAt, progress.bakeAt);
        bake += seconds(progress.bakeAt, progress.listAt);
        list += seconds(progress.listAt, progress.octreeAt);
        octree += seconds(progress.octreeAt, progress.closeAt);
        total += seconds(progress.openAt, progress.closeAt);
        if (progress.peakHeap - base > peak)
            peak = progress.peakHeap - base;
    }
    // With five iterations, each stage counter is the mean seconds of one load.
    const double n = static_cast<double>(state.iterations());
    state.counters["read_s"] = read / n;
    state.counters["triangles_s"] = triangles / n;
    state.counters["lights_s"] = bake / n;
    state.counters["polygon_list_s"] = list / n;
    state.counters["octree_s"] = octree / n;
    // Everything from open up to the octree text.
    state.counters["without_octree_s"] = (total - octree) / n;
    state.counters["total_s"] = total / n;
    state.counters["octree_nodes"] = nodes;
    state.counters["triangles"] = triangleCount;
    state.counters["peak_heap_MB"] = static_cast<double>(peak) / (1024.0 * 1024.0);
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    // On Linux ru_maxrss is in kilobytes. It is the whole process's peak, so it also covers the
    // level writing and earlier iterations.
    state.counters["max_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_LoadGeneratedLevel)->Unit(benchmark::kMillisecond)->Iterations(5);

// 151 pages sharing the edge along x through the middle of a level of the
// given size, fanned over half a turn around it.
std::string writeBookLevel(int size)
{
    levelfile::Level level;
    level.textures = {"page"};
    levelfile::Entity world;
    world.className = "worldspawn";
    // Keeps every page's third vertex inside the level. For size 1024, mid is 512 and r is 501.76,
    // so z stays between 512 and 1013.76.
    const double mid = size / 2.0, r = size * 0.49;
    for (int i = 0; i < 151; ++i) {
        // i runs from 0 to 150, so angles span from 0 up to just under pi. Every page shares the
        // edge from (0, mid, mid) to (size, mid, mid).
        const double a = 3.14159265358979 * i / 151;
        world.polygons.push_back(levelfile::polygonWithPlane(
            0, {{0, mid, mid, 0, 0},
                {double(size), mid, mid, 1, 0},
                {mid, mid + r * std::cos(a), mid + r * std::sin(a), 0.5, 1}}));
    }
    level.entities.push_back(std::move(world));
    // The size in the name keeps the two benchmark arguments in separate files.
    const std::string path = "world_bench_book_" + std::to_string(size) + ".dvk";
    return levelfile::LevelFileWriter().write(path, level) ? path : std::string();
}

void BM_LoadBookLevel(benchmark::State& state)
{
    const std::string path = writeBookLevel(static_cast<int>(state.range(0)));
    if (path.empty()) {
        state.SkipWithError("cannot write the book level");
        return;
    }
    size_t peak = 0;
    int nodes = 0;
    double octree = 0;
    for (auto _ : state) {
        TimingProgress progress;
        platform::setProgressBackend(&progress);
        const size_t base = heapInUse();
        {
            World world;
            world.textureLoader = textureFromMemory;
            if (world.load(path.c_str()) != kLoadOk) {
                state.SkipWithError("load failed");
                break;
            }
            progress.sample();
            nodes = world.octreeNodeCount;
        }
        platform::setProgressBackend(nullptr);
        // Only the octree stage is timed, from its text to close.
        octree += seconds(progress.octreeAt, progress.closeAt);
        if (progress.peakHeap - base > peak)
            peak = progress.peakHeap - base;
    }
    state.counters["octree_nodes"] = nodes;
    state.counters["octree_s"] = octree / static_cast<double>(state.iterations());
    state.counters["peak_heap_MB"] = static_cast<double>(peak) / (1024.0 * 1024.0);
}
// One load at each of the two sizes.
BENCHMARK(BM_LoadBookLevel)->Arg(1024)->Arg(16384)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
