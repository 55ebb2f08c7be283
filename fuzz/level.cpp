// Fuzzes the level loader: arbitrary bytes as a level file. Textures are
// answered from memory, drawing goes to the drawing seam's recorder, and a file
// that ends before its grammar does throws back here instead of ending the
// process. Every load that succeeds is also drawn once, with and without the
// octree, so the tree built from the input is walked. Each input loads into a
// World of its own, gone at the input's end: an input frees all it allocated,
// so libFuzzer never stops for a leak scan of the whole heap (which a level
// kept from one input to the next made it run after every input).
// level.options bounds the input length and names the dictionary of the
// file's keywords.
#include <cstdint>
#include <cstring>

#include "core/Settings.h"
#include "platform/ProgressBackend.h"
#include "render/Recorder.h"
#include "support/MemoryInput.h"
#include "support/SilentProgress.h"
#include "support/ThrowOnLevelFailure.h"
#include "world/World.h"
#include "world/WorldHooks.h"

namespace {

struct BrokenFile {};

// Textures whose name begins with 'x' are missing.
bool textureFromMemory(const char* path, int, int)
{
    return std::strncmp(path, "gfx/x", 5) != 0;
}

// Culls about a third of the nodes so both branches of the octree walk run.
class SomeSpheresInView : public ViewCulling {
public:
    bool sphereInView(float, float, float, float r) override
    {
        return (++calls + (r > 0)) % 3 != 0;
    }

private:
    int calls = 0;
};

SomeSpheresInView g_someSpheres;
// A file that ends before its grammar does comes back here.
testsupport::ThrowOnLevelFailure<BrokenFile> g_throwBrokenFile;

// Keeps the drawing away from GL; its calls are forgotten after each input.
render::Recorder* g_recorder = nullptr;

testsupport::SilentProgress g_progress;
fuzzsupport::MemoryInput* g_input = nullptr; // the level file, rewritten for each input

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    platform::setProgressBackend(&g_progress);
    g_worldHooks.view = &g_someSpheres;
    g_recorder = new render::Recorder;
    g_worldHooks.levelFailure = &g_throwBrokenFile;
    g_input = new fuzzsupport::MemoryInput("level");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    g_recorder->clear();
    if (!g_input->hold(data, size))
        return 0;
    World world;
    world.textureLoader = textureFromMemory;
    try {
        if (world.load(g_input->path()) == kLoadOk) {
            g_settings.vertexLighting = true;
            g_settings.octreeRendering = true;
            world.render(nullptr);
            g_settings.octreeRendering = false;
            world.render(nullptr);
            world.nearestLight();
            world.randomDeathmatchStart();
        }
    } catch (const BrokenFile&) {
    }
    return 0;
}
