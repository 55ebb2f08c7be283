// Converter speed, whole process: the Trevisk program converts generated
// maps (a grid of box rooms whose walls touch their neighbours', with
// pillars and ceiling slabs overlapping them) of 2,000, 20,000 and 200,000
// brushes, a map of a real map's shape (a world of a few thousand brushes
// and hundreds of small brush entities), a single cube (the fixed cost),
// one brush of 1,000 and of 5,000 faces, and a committed demo level. Prints
// the best and the median seconds per conversion, the best run's peak
// memory and the cores the run may use for each (the Trevisk target must
// be built). With
// TREVISK_BENCH_KEEP set to a folder, each row's map and WAD are copied
// there, to compare the converter's outputs between builds, and
// TREVISK_BENCH_PROGRAM names another build of the program to measure.
#include "trevisk_maps.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sched.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "support/RunFolder.h"

namespace {

namespace fs = std::filesystem;
using namespace trevisk_bench;

fs::path buildFolder()
{
    return fs::canonical("/proc/self/exe").parent_path().parent_path();
}

struct Run {
    double seconds = 0;
    double peakMB = 0;
    int status = -1;
};

// The program measured.
const std::string& programPath()
{
    // TREVISK_BENCH_PROGRAM measures another build of the program.
    static const std::string program = std::getenv("TREVISK_BENCH_PROGRAM")
                                           ? std::string(std::getenv("TREVISK_BENCH_PROGRAM"))
                                           : (buildFolder() / "Trevisk" / "Trevisk").string();
    return program;
}

// Runs "Trevisk MAP LEVEL" with its output to /dev/null: wall time, the
// child's peak resident memory and its exit status.
Run convertInChild(const std::string& map)
{
    const std::string& program = programPath();
    Run run;
    // Started without copying this process (posix_spawn): a fork would
    // copy the benchmark's page tables, a millisecond or more on a virtual
    // machine, and count them as the converter's.
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    std::string level = "bench.dvk";
    char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(map.c_str()),
                    level.data(), nullptr};
    auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    const int spawned = ::posix_spawn(&child, program.c_str(), &actions, nullptr, argv, environ);
    ::posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return run;
    int status = 0;
    struct rusage usage {};
    ::wait4(child, &status, 0, &usage);
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.peakMB = usage.ru_maxrss / 1024.0;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// Converts the map in a scratch folder once per iteration; the counters
// are the best and median seconds and the best run's peak memory.
void measure(benchmark::State& state, const std::string& map, int brushes)
{
    if (!fs::exists(programPath())) {
        state.SkipWithError("the Trevisk program is not built beside this benchmark");
        return;
    }
    double best = 1e30, peak = 0;
    std::vector<double> times;
    for (auto _ : state) {
        Run run = convertInChild(map);
        if (run.status != 0) {
            state.SkipWithError("conversion failed");
            break;
        }
        state.SetIterationTime(run.seconds);
        times.push_back(run.seconds);
        if (run.seconds < best)
            best = run.seconds, peak = run.peakMB;
    }
    if (times.empty())
        return;
    std::sort(times.begin(), times.end());
    state.counters["brushes"] = brushes;
    state.counters["seconds"] = best;
    state.counters["median_s"] = times[times.size() / 2];
    state.counters["peak_MB"] = peak;
    // The converter joins large entities on a second core when it may use
    // one: the figures depend on the cores this run was allowed.
    cpu_set_t cores;
    CPU_ZERO(&cores);
    if (sched_getaffinity(0, sizeof cores, &cores) == 0)
        state.counters["cores"] = CPU_COUNT(&cores);
}

// Copies the scratch folder's inputs (map and WAD) under TREVISK_BENCH_KEEP.
void keepInputs(const std::string& name)
{
    const char* keep = std::getenv("TREVISK_BENCH_KEEP");
    if (!keep || !*keep)
        return;
    fs::path folder = fs::path(keep) / name;
    fs::create_directories(folder);
    for (const auto& entry : fs::directory_iterator(fs::current_path()))
        if (entry.path().extension() == ".map" || entry.path().extension() == ".wad")
            fs::copy_file(entry.path(), folder / entry.path().filename(),
                          fs::copy_options::overwrite_existing);
}

class ScratchFolder {
public:
    ScratchFolder()
        : folder_(fs::temp_directory_path() / ("trevisk_bench_" + std::to_string(::getpid())))
    {
        fs::create_directories(folder_);
        previous_ = fs::current_path();
        fs::current_path(folder_);
    }
    ~ScratchFolder()
    {
        fs::current_path(previous_);
        fs::remove_all(folder_);
    }

private:
    fs::path folder_, previous_;
};

void convertRooms(benchmark::State& state)
{
    ScratchFolder scratch;
    const int rooms = static_cast<int>(state.range(0));
    const int brushes = writeRoomsMap("bench.map", rooms);
    writeWadFor("bench.map", "bench.wad");
    keepInputs("rooms" + std::to_string(rooms));
    measure(state, "bench.map", brushes);
}

// A world of 3,000 brushes and 300 brush entities of two to four brushes.
void convertRealShape(benchmark::State& state)
{
    ScratchFolder scratch;
    const int brushes = writeRealShapeMap("bench.map", 375, 300);
    writeWadFor("bench.map", "bench.wad");
    keepInputs("realshape");
    measure(state, "bench.map", brushes);
}

void convertOneCube(benchmark::State& state)
{
    ScratchFolder scratch;
    const int brushes = writeCubeMap("bench.map");
    writeWadFor("bench.map", "bench.wad");
    keepInputs("cube");
    measure(state, "bench.map", brushes);
}

// One brush of many faces (the counter "faces" gives how many).
void convertManyFaces(benchmark::State& state)
{
    ScratchFolder scratch;
    const int faces = static_cast<int>(state.range(0));
    const int brushes = writeSphereBrushMap("bench.map", faces);
    writeWadFor("bench.map", "bench.wad");
    keepInputs("faces" + std::to_string(faces));
    measure(state, "bench.map", brushes);
    state.counters["faces"] = faces;
}

// A demo level: brushes of many sizes and kinds, as an editor map has.
void convertDemoLevel(benchmark::State& state)
{
    ScratchFolder scratch;
    fs::path source = fs::path(testsupport::sourceFolder()) / "content" / "maps" / "level2.map";
    if (!fs::exists(source)) {
        state.SkipWithError("content/maps/level2.map not found");
        return;
    }
    fs::copy_file(source, "level2.map");
    writeWadFor("level2.map", "kelvaron.wad");
    keepInputs("level2");
    int brushes = 0;
    std::ifstream in("level2.map");
    std::string previous;
    for (std::string line; std::getline(in, line); previous = line)
        if (previous == "{" && !line.empty() && line[0] == '(')
            ++brushes;
    measure(state, "level2.map", brushes);
}

} // namespace

BENCHMARK(convertOneCube)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(9);
BENCHMARK(convertRooms)->Arg(250)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(7);
BENCHMARK(convertRooms)->Arg(2500)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(convertRooms)->Arg(25000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(convertRealShape)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(7);
BENCHMARK(convertDemoLevel)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(7);
BENCHMARK(convertManyFaces)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);
BENCHMARK(convertManyFaces)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);
