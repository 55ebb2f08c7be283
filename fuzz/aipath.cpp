// Fuzzes the AI path file reader alone: arbitrary bytes as "levels/Level1.ai"
// (the file of level counter 1), read by World::readAiPath into a World of
// its own per input, with no level load around it. The reader names the file
// relative to the current folder, so each input runs in a private folder of
// the target's own (support/WorkFolder.h), where the file is a link to the
// memory file the input is written into: no input touches the disk.
// Every node read is a finite point.
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>

#include "render/Recorder.h"
#include "support/Fail.h"
#include "support/MemoryInput.h"
#include "support/WorkFolder.h"
#include "world/LevelCounter.h"
#include "world/LevelPoints.h"
#include "world/World.h"

namespace {

fuzzsupport::MemoryInput* g_input = nullptr;
// Keeps whatever a World's release draws away from GL.
render::Recorder* g_recorder = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    int folder = fuzzsupport::openWorkFolder(argc, argv, "kelvaron_fuzz_aipath_");
    g_input = new fuzzsupport::MemoryInput("Level1.ai");
    if (mkdirat(folder, "levels", 0700) != 0 ||
        symlinkat(g_input->path(), folder, "levels/Level1.ai") != 0)
        fuzzsupport::fail("cannot make levels/Level1.ai");
    close(folder);
    g_recorder = new render::Recorder;
    g_levelCounter = 1;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    g_recorder->clear();
    if (!g_input->hold(data, size))
        return 0;
    World world;
    {
        fuzzsupport::InWorkFolder in;
        world.readAiPath();
    }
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
