// Fuzzes the AI path file reader: arbitrary bytes as "levels/Level1.ai",
// read by the load of a small fixed level in a folder of the fuzzer's own;
// every node read is a finite point.
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>

#include "platform/ProgressBackend.h"
#include "render/Recorder.h"
#include "world/World.h"

namespace {

class SilentProgress : public platform::ProgressBackend {
public:
    bool open(const char*) override { return true; }
    void setBar(int) override {}
    void setText(const char*) override {}
    void close() override {}
};

bool textureFromMemory(const char*, int, int)
{
    return true;
}

const char kLevel[] = "DRAVEK 1\nNAME Level1\nNUMWADS 0\nNUMTEXTURES 1\nTEXTURE a\nNUMENTITIES 2\n"
                      "worldspawn\n0\n1\n0\n0 1 0 0\n3\n0 0 0 0 0\n0 0 10 0 1\n10 0 10 1 1\n"
                      "Enemy\n1\norigin\n1 2 3\n0\n";

SilentProgress g_progress;
World* g_fuzzWorld = nullptr;
// Keeps the texture uploads away from GL; its calls are forgotten after each input.
render::Recorder* g_recorder = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    char folder[] = "/tmp/kelvaron_fuzz_aipath_XXXXXX";
    if (!mkdtemp(folder) || chdir(folder) != 0 || mkdir("levels", 0700) != 0)
        std::abort();
    std::FILE* level = std::fopen("levels/level.dvk", "wb");
    if (!level || std::fwrite(kLevel, 1, sizeof kLevel - 1, level) != sizeof kLevel - 1)
        std::abort();
    std::fclose(level);
    platform::setProgressBackend(&g_progress);
    g_recorder = new render::Recorder;
    g_fuzzWorld = new World;
    g_fuzzWorld->textureLoader = textureFromMemory;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    g_recorder->clear();
    std::FILE* ai = std::fopen("levels/Level1.ai", "wb");
    if (!ai)
        return 0;
    std::fwrite(data, 1, size, ai);
    std::fclose(ai);
    if (g_fuzzWorld->load("levels/level.dvk") != kLoadOk)
        std::abort();
    if (g_aiNodeCount < 0 || g_aiNodeCount > kMaxAiNodes || g_enemyCount != 1)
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
