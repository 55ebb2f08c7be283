// Converter speed: generated maps (a grid of box rooms whose walls touch
// their neighbours', with pillars and ceiling slabs overlapping them),
// textured from a generated WAD3, converted whole. Prints brushes per second
// and the process's peak memory.
#include "Wad3Writer.h"
#include "convert.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fcntl.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace {

struct Box {
    double x0, y0, z0, x1, y1, z1;
};

// Face lines of a box brush whose planes point outwards (editor axes).
void writeBox(std::ostream& out, const Box& b, const char* texture) {
    auto p = [&](double x, double y, double z) { out << "( " << x << ' ' << y << ' ' << z << " ) "; };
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
int writeMap(const std::string& path, int rooms) {
    int side = 1;
    while (side * side < rooms) ++side;
    std::ostringstream out;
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
        static const char* textures[8] = {"floor", "ceil", "wall", "wall", "brick", "brick", "pillar", "pillar"};
        for (int i = 0; i < 8; ++i) writeBox(out, parts[i], textures[i]);
        brushes += 8;
    }
    out << "}\n{\n\"classname\" \"PlayerStart\"\n\"origin\" \"128 128 32\"\n}\n";
    std::ofstream(path, std::ios::binary) << out.str();
    return brushes;
}

void writeWad(const std::string& path) {
    content::Wad3Writer wad;
    const char* names[5] = {"floor", "ceil", "wall", "brick", "pillar"};
    for (int i = 0; i < 5; ++i) wad.addSolidTexture(names[i], 64, 64, 40 * i, 200 - 30 * i, 90);
    wad.write(path);
}

void convertRooms(benchmark::State& state) {
    const int rooms = static_cast<int>(state.range(0));
    std::string folder = std::filesystem::temp_directory_path() / ("trevisk_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::string previous = std::filesystem::current_path();
    if (::chdir(folder.c_str()) != 0) {
        state.SkipWithError("no scratch folder");
        return;
    }
    writeWad("bench.wad");
    const int brushes = writeMap("bench.map", rooms);
    // The conversion's summary lines would fill the benchmark's output.
    std::fflush(stdout);
    const int saved = ::dup(1);
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 1);
    int result = 0;
    for (auto _ : state) result |= trevisk::convertMap("bench.map", "bench.dvk");
    std::fflush(stdout);
    ::dup2(saved, 1);
    ::close(saved);
    ::close(null);
    if (result != 0) state.SkipWithError("conversion failed");
    struct rusage usage;
    ::getrusage(RUSAGE_SELF, &usage);
    state.counters["brushes"] = brushes;
    state.counters["brushes_per_second"] =
        benchmark::Counter(double(brushes) * state.iterations(), benchmark::Counter::kIsRate);
    state.counters["peak_MB"] = usage.ru_maxrss / 1024.0;
    (void)::chdir(previous.c_str());
    std::filesystem::remove_all(folder);
}

} // namespace

BENCHMARK(convertRooms)->Arg(250)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(convertRooms)->Arg(2500)->Unit(benchmark::kMillisecond)->Iterations(1);
