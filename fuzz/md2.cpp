// Fuzzes the MD2 mesh check and decoder with a skin record of fixed size (no
// GL), then draws every key frame and a blended step into the drawing seam's
// recorder, counting vertices: any bytes give either no mesh or one whose
// tables can be drawn whole and whose positions are all finite.
#include "models/Md2Draw.h"
#include "models/Md2Model.h"
#include "render/Recorder.h"

#include <cmath>
#include <cstdint>
#include <memory>

namespace {

// The vertices drawn since the last call, forgetting the recorded calls.
long takeVertices(render::Recorder& recorder)
{
    long n = recorder.count(render::Op::vertex3f);
    recorder.clear();
    return n;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto skin = std::make_unique<ModelSkin>();
    skin->width = 64;
    skin->height = 64;
    std::unique_ptr<Md2Model> mesh = decodeMd2(data, size, std::move(skin), 1.0f);
    if (!mesh)
        return 0;
    for (float v : mesh->vertices)
        if (!std::isfinite(v))
            __builtin_trap();
    render::Recorder recorder;
    long vertices = 0;
    for (int f = 0; f < mesh->numFrames; ++f) {
        drawFrame(mesh.get(), f);
        vertices += takeVertices(recorder);
    }
    AnimationState state;
    state.lastFrame = mesh->numFrames - 1;
    state.interpolation = 1.0f;
    drawAnimated(mesh.get(), state, 0.25f);
    int frame = 0, next = 1;
    float interpolation = 0.5f;
    drawAnimatedLoop(mesh.get(), 0, mesh->numFrames - 1, frame, next, 0.25f, interpolation);
    takeVertices(recorder);
    if (vertices < static_cast<long>(mesh->numFrames) * mesh->numTriangles * 3)
        __builtin_trap();
    return 0;
}
