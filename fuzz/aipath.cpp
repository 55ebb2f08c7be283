// Fuzzes the AI path file reader alone: arbitrary bytes as "levels/Level1.ai"
// (the file of level counter 1), read by World::readAiPath into a World of
// its own per input, with no level load around it. The file is a link to a
// memory file the input is written into, so no input touches the disk.
// Every node read is a finite point.
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "render/Recorder.h"
#include "world/LevelCounter.h"
#include "world/LevelPoints.h"
#include "world/World.h"

namespace {

int g_fd = -1;
// Keeps whatever a World's release draws away from GL.
render::Recorder* g_recorder = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    char folder[] = "/tmp/kelvaron_fuzz_aipath_XXXXXX";
    if (!mkdtemp(folder) || chdir(folder) != 0 || mkdir("levels", 0700) != 0)
        std::abort();
    g_fd = memfd_create("Level1.ai", 0);
    char target[64];
    std::snprintf(target, sizeof target, "/proc/self/fd/%d", g_fd);
    if (g_fd < 0 || symlink(target, "levels/Level1.ai") != 0)
        std::abort();
    g_recorder = new render::Recorder;
    g_levelCounter = 1;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    g_recorder->clear();
    if (ftruncate(g_fd, 0) != 0 || pwrite(g_fd, data, size, 0) != static_cast<ssize_t>(size))
        return 0;
    World world;
    world.readAiPath();
    if (g_aiNodeCount < 0 || g_aiNodeCount > kMaxAiNodes)
        __builtin_trap();
    for (int i = 0; i < kMaxAiNodes; ++i) {
        if (g_aiNodes[i].used != (i < g_aiNodeCount))
            __builtin_trap();
        const Vector3& p = g_aiNodes[i].position;
        if (g_aiNodes[i].used && !(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)))
            __builtin_trap();
    }
    return 0;
}
