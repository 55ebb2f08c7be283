// Converter speed, whole process: the Trevisk program converts generated
// maps (a grid of box rooms whose walls touch their neighbours', with
// pillars and ceiling slabs overlapping them) of 2,000, 20,000 and 200,000
// brushes, and a committed demo level of real size. Prints the best
// seconds per conversion and the program's peak memory for each (the
// Trevisk target must be built).
#include "Wad3Writer.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

struct Box {
    double x0, y0, z0, x1, y1, z1;
};

// Face lines of a box brush whose planes point outwards (editor axes).
void writeBox(std::ostream& out, const Box& b, const char* texture)
{
    auto p = [&](double x, double y, double z) {
        out << "( " << x << ' ' << y << ' ' << z << " ) ";
    };
    auto tail = [&](const char* axes) { out << texture << ' ' << axes << " 0 1 1 \n"; };
    const char* side = "[ 0 1 0 0 ] [ 0 0 -1 0 ]";
    const char* front = "[ 1 0 0 0 ] [ 0 0 -1 0 ]";
    const char* flat = "[ 1 0 0 0 ] [ 0 -1 0 0 ]";
    out << "{\n";
    p(b.x0, b.y0, b.z1), p(b.x0, b.y0, b.z0), p(b.x0, b.y1, b.z0), tail(side);
    p(b.x1, b.y1, b.z0), p(b.x1, b.y0, b.z0), p(b.x1, b.y0, b.z1), tail(side);
    p(b.x1, b.y0, b.z0), p(b.x0, b.y0, b.z0), p(b.x0, b.y0, b.z1), tail(front);
    p(b.x0, b.y1, b.z1), p(b.x0, b.y1, b.z0), p(b.x1, b.y1, b.z0), tail(front);
    p(b.x0, b.y1, b.z0), p(b.x0, b.y0, b.z0), p(b.x1, b.y0, b.z0), tail(flat);
    p(b.x1, b.y0, b.z1), p(b.x0, b.y0, b.z1), p(b.x0, b.y1, b.z1), tail(flat);
    out << "}\n";
}

// Rooms of 256 x 256 x 128 inside 16-unit walls; each room has a floor, a
// ceiling slab that overlaps its walls, four walls touching the next
// room's walls back to back, and two pillars through floor and ceiling:
// eight brushes a room.
int writeMap(const std::string& path, int rooms)
{
    int side = 1;
    while (side * side < rooms)
        ++side;
    std::ofstream out(path, std::ios::binary);
    out << "{\n\"classname\" \"worldspawn\"\n\"mapversion\" \"220\"\n\"wad\" \"bench.wad\"\n";
    int brushes = 0;
    for (int r = 0; r < rooms; ++r) {
        double ox = (r % side) * 288.0, oy = (r / side) * 288.0;
        const Box parts[8] = {
            {ox, oy, -16, ox + 288, oy + 288, 0},            // floor
            {ox, oy, 120, ox + 288, oy + 288, 144},          // ceiling, into the walls
            {ox, oy, 0, ox + 16, oy + 288, 128},             // -x wall
            {ox + 272, oy, 0, ox + 288, oy + 288, 128},      // +x wall
            {ox + 16, oy, 0, ox + 272, oy + 16, 128},        // -y wall
            {ox + 16, oy + 272, 0, ox + 272, oy + 288, 128}, // +y wall
            {ox + 80, oy + 80, -8, ox + 112, oy + 112, 136}, // pillars
            {ox + 176, oy + 176, -8, ox + 208, oy + 208, 136},
        };
        static const char* textures[8] = {"floor", "ceil",  "wall",   "wall",
                                          "brick", "brick", "pillar", "pillar"};
        for (int i = 0; i < 8; ++i)
            writeBox(out, parts[i], textures[i]);
        brushes += 8;
    }
    out << "}\n{\n\"classname\" \"PlayerStart\"\n\"origin\" \"128 128 32\"\n}\n";
    return brushes;
}

// A WAD3 holding every texture the map's faces name, 64 x 64 each.
void writeWadFor(const std::string& mapPath, const std::string& wadPath)
{
    std::ifstream in(mapPath, std::ios::binary);
    std::set<std::string> names;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] != '(')
            continue;
        std::size_t close = line.find(") ", line.find(") ", line.find(") ") + 2) + 2);
        if (close == std::string::npos)
            continue;
        std::size_t start = close + 2, end = line.find(' ', start);
        names.insert(line.substr(start, end - start));
    }
    content::Wad3Writer wad;
    int i = 0;
    for (const std::string& name : names)
        wad.addSolidTexture(name, 64, 64, 40 * (i % 6), 200 - 30 * (i % 6), 90), ++i;
    wad.write(wadPath);
}

fs::path buildFolder()
{
    return fs::canonical("/proc/self/exe").parent_path().parent_path();
}

fs::path sourceFolder()
{
    if (const char* dir = std::getenv("KELVARON_SOURCE_DIR"))
        return dir;
    return buildFolder().parent_path().parent_path(); // build/<dir>/bench/ -> the source tree
}

struct Run {
    double seconds = 0;
    double peakMB = 0;
    int status = -1;
};

// Runs "Trevisk MAP LEVEL" with its output to /dev/null: wall time, the
// child's peak resident memory and its exit status.
const std::string& programPath()
{
    static const std::string program = (buildFolder() / "Trevisk" / "Trevisk").string();
    return program;
}

Run convertInChild(const std::string& map)
{
    const std::string& program = programPath();
    Run run;
    auto start = std::chrono::steady_clock::now();
    pid_t child = ::fork();
    if (child == 0) {
        int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::execl(program.c_str(), program.c_str(), map.c_str(), "bench.dvk",
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    struct rusage usage {};
    ::wait4(child, &status, 0, &usage);
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.peakMB = usage.ru_maxrss / 1024.0;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// Converts the map in a scratch folder once per iteration; the counters
// are the best run's seconds and peak memory.
void measure(benchmark::State& state, const std::string& map, int brushes)
{
    if (!fs::exists(programPath())) {
        state.SkipWithError("the Trevisk program is not built beside this benchmark");
        return;
    }
    double best = 1e30, peak = 0;
    for (auto _ : state) {
        Run run = convertInChild(map);
        if (run.status != 0) {
            state.SkipWithError("conversion failed");
            break;
        }
        state.SetIterationTime(run.seconds);
        if (run.seconds < best)
            best = run.seconds, peak = run.peakMB;
    }
    state.counters["brushes"] = brushes;
    state.counters["seconds"] = best;
    state.counters["peak_MB"] = peak;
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
    const int brushes = writeMap("bench.map", static_cast<int>(state.range(0)));
    writeWadFor("bench.map", "bench.wad");
    measure(state, "bench.map", brushes);
}

// A demo level: brushes of many sizes and kinds, as an editor map has.
void convertDemoLevel(benchmark::State& state)
{
    ScratchFolder scratch;
    fs::path map = sourceFolder() / "content" / "maps" / "level2.map";
    if (!fs::exists(map)) {
        state.SkipWithError("content/maps/level2.map not found");
        return;
    }
    writeWadFor(map.string(), "kelvaron.wad");
    int brushes = 0;
    std::ifstream in(map);
    std::string previous;
    for (std::string line; std::getline(in, line); previous = line)
        if (previous == "{" && !line.empty() && line[0] == '(')
            ++brushes;
    measure(state, map.string(), brushes);
}

} // namespace

BENCHMARK(convertRooms)->Arg(250)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(7);
BENCHMARK(convertRooms)->Arg(2500)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(convertRooms)->Arg(25000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(convertDemoLevel)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(7);
