// One loaded MD2 mesh: key frames of vertex positions (decoded to floats at
// load), triangles with texture-coordinate indices, and its uploaded skin.
// loadMd2 reads the file through the platform layer; decodeMd2 builds a mesh
// from bytes in memory after checking every header count and table against
// them, so a damaged file gives null rather than reads outside the data.
#pragma once

#include "models/ModelSkin.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The format's own limits. Frames are counted in a signed 32-bit word and
// bounded by the file, which must hold every one of them (so the decoded
// positions take at most three times the file's size).
constexpr int kMd2MaxTriangles = 4096;
constexpr int kMd2MaxVertices = 2048;
constexpr int kMd2MaxTexCoords = 3 * kMd2MaxTriangles;
constexpr int kMd2MaxFrames = 0x7FFFFFFF;

struct Md2Model {
    int numFrames = 0;
    int numVertices = 0;
    int numTriangles = 0;
    int numTexCoords = 0;
    int frameSize = 0;
    int spare[2] = {0, 0};
    int currentFrame = 0;
    int nextFrame = 1;
    float interpolation = 0.0f;
    std::vector<std::uint16_t> triangles; // 6 a triangle: three vertex, then three texture indices
    std::vector<float> texCoords;         // 2 a pair: s / skin width, t / skin height
    std::vector<float> vertices;          // numFrames x numVertices x 3
    std::unique_ptr<ModelSkin> skin;

    // The first of numVertices x 3 floats of key frame f (not range-checked).
    const float* frameVertices(int f) const
    {
        return vertices.data() + static_cast<std::size_t>(f) * numVertices * 3;
    }
};

// True when the bytes hold a usable MD2: "IDP2", version 8, frame, vertex,
// triangle and texture-coordinate counts from 1 to the format's limits, a
// frame size of at least 40 + 4 x vertices, every table inside the data,
// every triangle index below its count, and every key frame's scale, offset
// and positions finite. When refused and asked for, `why` says what failed
// first (it is cleared otherwise).
bool checkMd2(const std::uint8_t* data, std::size_t size, std::string* why = nullptr);

// A mesh from checked bytes and a skin of non-zero size, which it takes over;
// null when the bytes fail checkMd2 or the skin is missing or empty.
// Positions are (byte x frame scale + frame offset) / scale.
std::unique_ptr<Md2Model> decodeMd2(const std::uint8_t* data, std::size_t size,
                                    std::unique_ptr<ModelSkin> skin, float scale);

// Reads the mesh, loads and uploads its skin; null when the mesh cannot be
// opened or is damaged, or the skin cannot be loaded. When given,
// `meshRefusal` says why a mesh file that is there was refused and
// `skinRefusal` why the skin was; each stays untouched (or empty) otherwise.
// The caller owns the result (the game keeps its meshes until the process
// ends).
Md2Model* loadMd2(const char* meshPath, const char* skinPath, float scale,
                  std::string* skinRefusal = nullptr, std::string* meshRefusal = nullptr);
// Deletes the skin's texture, then the mesh (a mesh from loadMd2); nothing for null.
void releaseMd2(Md2Model* mesh);
