// Shared helpers of the model tests: fixture files in the test's working
// folder, a capture of the debug log, the mesh stream as the drawing seam's
// recorder sees it, and small MD2
// meshes whose every vertex position tells its frame and index.
#pragma once

#include "core/DebugLog.h"
#include "models/Md2Model.h"
#include "render/Recorder.h"
#include "support/LogCapture.h"

#include "BmpWriter.h"
#include "Md2Writer.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace modeltest {

inline std::vector<std::uint8_t> bytesOf(const std::string& text)
{
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

inline void writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    ASSERT_TRUE(content::writeFileBytes(path, bytes)) << path;
}

// The debug log of the test, read back.
using LogCapture = testsupport::LogCapture;

// The mesh stream (texture binds, triangle batches, normals, texture
// coordinate and vertex pairs) gathered from the drawing seam's recorder.
// With Recorder::forward the calls also reach the current GL context (for
// tests that check the real matrices); otherwise nothing reaches GL.
class RecordingSink {
public:
    struct Vertex {
        float s, t, x, y, z;
    };
    explicit RecordingSink(render::Recorder::Mode mode = render::Recorder::instead) : recorder(mode)
    {
        recorder.onCall = [this](const render::Call& call) { take(call); };
    }
    virtual ~RecordingSink() = default;

    // Called with each recorded call, before it reaches GL when forwarding.
    virtual void take(const render::Call& call)
    {
        const std::vector<double>& a = call.args;
        switch (call.op) {
        case render::Op::bindTexture:
            boundTextures.push_back(static_cast<unsigned>(a[1]));
            break;
        case render::Op::begin:
            EXPECT_EQ(a[0], GL_TRIANGLES);
            ++batches;
            break;
        case render::Op::normal3f:
            normals.push_back(
                {static_cast<float>(a[0]), static_cast<float>(a[1]), static_cast<float>(a[2])});
            break;
        case render::Op::texCoord2f:
            pendingS = static_cast<float>(a[0]);
            pendingT = static_cast<float>(a[1]);
            break;
        case render::Op::vertex3f:
            vertices.push_back({pendingS, pendingT, static_cast<float>(a[0]),
                                static_cast<float>(a[1]), static_cast<float>(a[2])});
            break;
        case render::Op::end:
            ++batchEnds;
            break;
        default:
            break;
        }
    }

    void clear()
    {
        boundTextures.clear();
        normals.clear();
        vertices.clear();
        batches = batchEnds = 0;
        recorder.clear();
    }

    render::Recorder recorder;
    std::vector<unsigned int> boundTextures;
    std::vector<std::array<float, 3>> normals;
    std::vector<Vertex> vertices;
    int batches = 0;
    int batchEnds = 0;

private:
    float pendingS = 0, pendingT = 0;
};

// Position of vertex v in frame f of the generated meshes: x tells the frame,
// y the vertex, z the mesh's tag (so tests can tell meshes apart).
inline std::array<float, 3> markedPosition(int frame, int vertex, int tag)
{
    return {static_cast<float>(frame), static_cast<float>(vertex * 2), static_cast<float>(tag)};
}

// A mesh of `frames` key frames, three vertices and one triangle (vertex
// indices 0, 1, 2; texture indices 0, 1, 2) with exact positions: the frame
// scale is 1 and the offset 0, so positions are the stored bytes.
inline content::Md2Mesh markedMesh(int frames, int tag = 0, int skinWidth = 64, int skinHeight = 32)
{
    content::Md2Mesh mesh;
    mesh.skinWidth = skinWidth;
    mesh.skinHeight = skinHeight;
    mesh.skins = {"skin.pcx"};
    mesh.texCoords = {{0, 0}, {16, 0}, {0, 8}};
    content::Md2Triangle tri;
    tri.vertex[0] = 0;
    tri.vertex[1] = 1;
    tri.vertex[2] = 2;
    tri.texCoord[0] = 0;
    tri.texCoord[1] = 1;
    tri.texCoord[2] = 2;
    mesh.triangles = {tri};
    for (int f = 0; f < frames; ++f) {
        content::Md2Frame frame;
        frame.name = "frame" + std::to_string(f);
        for (int v = 0; v < 3; ++v) {
            const auto p = markedPosition(f, v, tag);
            content::Md2Vertex mv;
            for (int a = 0; a < 3; ++a)
                mv.v[a] = static_cast<std::uint8_t>(p[a]);
            frame.vertices.push_back(mv);
        }
        mesh.frames.push_back(frame);
    }
    return mesh;
}

// A skin record of the given size without pixels or texture (for meshes that
// are decoded in memory and drawn through a recording sink).
inline std::unique_ptr<ModelSkin> plainSkin(int width = 64, int height = 32,
                                            unsigned int glName = 7)
{
    auto skin = std::make_unique<ModelSkin>();
    skin->width = width;
    skin->height = height;
    skin->glName = glName;
    return skin;
}

inline std::unique_ptr<Md2Model> decodeMarked(int frames, int tag = 0)
{
    const std::vector<std::uint8_t> bytes = content::buildMd2(markedMesh(frames, tag));
    return decodeMd2(bytes.data(), bytes.size(), plainSkin(), 1.0f);
}

} // namespace modeltest
