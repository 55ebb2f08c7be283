// Md2Writer: builds MD2 meshes (ident "IDP2", version 8): the 68-byte header,
// skin names, texture coordinates, triangles, key frames (scale, translate,
// name and compressed vertices) and the GL command list (may be empty).
// makeFrame packs float positions into a frame; tests can also set every
// compressed byte themselves.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace content {

struct Md2TexCoord {
    std::int16_t s = 0;
    std::int16_t t = 0;
};

struct Md2Triangle {
    std::uint16_t vertex[3] = {0, 0, 0};
    std::uint16_t texCoord[3] = {0, 0, 0};
};

struct Md2Vertex {
    std::uint8_t v[3] = {0, 0, 0};
    std::uint8_t normalIndex = 0;
};

struct Md2Frame {
    float scale[3] = {1, 1, 1};
    float translate[3] = {0, 0, 0};
    std::string name; // stored in 16 bytes, cut to 15 characters
    std::vector<Md2Vertex> vertices;
};

struct Md2Mesh {
    int skinWidth = 0;
    int skinHeight = 0;
    std::vector<std::string> skins; // each stored in 64 bytes, cut to 63 characters
    std::vector<Md2TexCoord> texCoords;
    std::vector<Md2Triangle> triangles;
    std::vector<Md2Frame> frames; // all with the same vertex count
    std::vector<std::int32_t> glCommands;
};

// Header word indices (each a little-endian 32-bit value at 4 x index).
struct Md2Header {
    enum Word {
        kIdent,
        kVersion,
        kSkinWidth,
        kSkinHeight,
        kFrameSize,
        kNumSkins,
        kNumVertices,
        kNumTexCoords,
        kNumTriangles,
        kNumGlCommands,
        kNumFrames,
        kOfsSkins,
        kOfsTexCoords,
        kOfsTriangles,
        kOfsFrames,
        kOfsGlCommands,
        kOfsEnd,
        kWordCount
    };
};

// A frame whose compressed vertices reproduce `positions` (scale and
// translate from their bounding box, each axis in 255 steps).
Md2Frame makeFrame(const std::string& name, const std::vector<std::array<float, 3>>& positions);

// The whole file. Frames whose vertex counts differ from the first frame's are
// padded or cut to it so the file stays consistent.
std::vector<std::uint8_t> buildMd2(const Md2Mesh& mesh);

// buildMd2 written to a file; false when the file cannot be written.
bool writeMd2(const std::string& path, const Md2Mesh& mesh);

} // namespace content
