// MD2 mesh writer: header, skins, texture coordinates, triangles, frames and
// GL commands, laid out in that order after the header.
#include "Md2Writer.h"

#include "BmpWriter.h"
#include "LittleEndian.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace content {
namespace {

// Stores the float's IEEE bit pattern, taken with memcpy, as a little-endian 32-bit word.
void putFloat(std::vector<std::uint8_t>& out, float f)
{
    std::uint32_t bits;
    std::memcpy(&bits, &f, 4);
    putLe32(out, bits);
}

// Fills a fixed-width name field with at most field - 1 characters and then zeros, so at least one
// NUL always ends it; "abc" in a 16-byte field is 3 bytes followed by 13 zeros.
void putName(std::vector<std::uint8_t>& out, const std::string& name, std::size_t field)
{
    const std::size_t n = std::min(name.size(), field - 1);
    out.insert(out.end(), name.begin(), name.begin() + static_cast<std::ptrdiff_t>(n));
    out.resize(out.size() + (field - n), 0);
}

} // namespace

Md2Frame makeFrame(const std::string& name, const std::vector<std::array<float, 3>>& positions)
{
    Md2Frame frame;
    frame.name = name;
    // No positions gives a frame with no vertices and the default scale 1 and translate 0.
    if (positions.empty())
        return frame;
    for (int axis = 0; axis < 3; ++axis) {
        float lo = positions[0][axis], hi = positions[0][axis];
        for (const auto& p : positions) {
            lo = std::min(lo, p[axis]);
            hi = std::max(hi, p[axis]);
        }
        frame.translate[axis] = lo;
        // Each axis maps its bounding box onto bytes 0..255. For x from -1 to 1.55 this gives
        // translate -1 and scale 2.55 / 255 = 0.01. An axis with no extent keeps scale 1, so the
        // division below never divides by zero and every byte on that axis is 0.
        frame.scale[axis] = hi > lo ? (hi - lo) / 255.0f : 1.0f;
    }
    for (const auto& p : positions) {
        Md2Vertex v;
        for (int axis = 0; axis < 3; ++axis) {
            // Rounds to the nearest step and clamps to a byte; with the axis above, x = 0.5 gives
            // (0.5 + 1) / 0.01 = 150.
            const float step = (p[axis] - frame.translate[axis]) / frame.scale[axis];
            v.v[axis] = static_cast<std::uint8_t>(std::clamp(std::lround(step), 0L, 255L));
        }
        frame.vertices.push_back(v);
    }
    return frame;
}

std::vector<std::uint8_t> buildMd2(const Md2Mesh& mesh)
{
    // The first frame alone sets the vertex count written to the header and used for every frame.
    const std::uint32_t numVertices =
        mesh.frames.empty() ? 0 : static_cast<std::uint32_t>(mesh.frames[0].vertices.size());
    // Each frame takes 40 bytes for scale, translate and the 16-byte name, then 4 bytes per
    // vertex.
    const std::uint32_t frameSize = 40 + 4 * numVertices;
    // The sections follow the 68-byte header in a fixed order. For example, 1 skin, 2 texture
    // coordinates, 1 triangle and 2 frames of 3 vertices give offsets 68, 132, 140 and 152, with
    // GL commands and the end both at 256 when there are no commands.
    const std::uint32_t ofsSkins = Md2Header::kWordCount * 4;
    const std::uint32_t ofsTexCoords =
        ofsSkins + 64 * static_cast<std::uint32_t>(mesh.skins.size());
    const std::uint32_t ofsTriangles =
        ofsTexCoords + 4 * static_cast<std::uint32_t>(mesh.texCoords.size());
    const std::uint32_t ofsFrames =
        ofsTriangles + 12 * static_cast<std::uint32_t>(mesh.triangles.size());
    const std::uint32_t ofsGlCommands =
        ofsFrames + frameSize * static_cast<std::uint32_t>(mesh.frames.size());
    const std::uint32_t ofsEnd =
        ofsGlCommands + 4 * static_cast<std::uint32_t>(mesh.glCommands.size());

    std::vector<std::uint8_t> out;
    out.reserve(ofsEnd);
    out.insert(out.end(), {'I', 'D', 'P', '2'});
    putLe32(out, 8);
    putLe32(out, static_cast<std::uint32_t>(mesh.skinWidth));
    putLe32(out, static_cast<std::uint32_t>(mesh.skinHeight));
    putLe32(out, frameSize);
    putLe32(out, static_cast<std::uint32_t>(mesh.skins.size()));
    putLe32(out, numVertices);
    putLe32(out, static_cast<std::uint32_t>(mesh.texCoords.size()));
    putLe32(out, static_cast<std::uint32_t>(mesh.triangles.size()));
    putLe32(out, static_cast<std::uint32_t>(mesh.glCommands.size()));
    putLe32(out, static_cast<std::uint32_t>(mesh.frames.size()));
    putLe32(out, ofsSkins);
    putLe32(out, ofsTexCoords);
    putLe32(out, ofsTriangles);
    putLe32(out, ofsFrames);
    putLe32(out, ofsGlCommands);
    putLe32(out, ofsEnd);

    for (const std::string& skin : mesh.skins)
        putName(out, skin, 64);
    for (const Md2TexCoord& tc : mesh.texCoords) {
        // Converting to 16 unsigned bits keeps the two's complement pattern of negative
        // coordinates.
        putLe16(out, static_cast<std::uint16_t>(tc.s));
        putLe16(out, static_cast<std::uint16_t>(tc.t));
    }
    for (const Md2Triangle& tri : mesh.triangles) {
        for (std::uint16_t v : tri.vertex)
            putLe16(out, v);
        for (std::uint16_t t : tri.texCoord)
            putLe16(out, t);
    }
    for (const Md2Frame& frame : mesh.frames) {
        for (float s : frame.scale)
            putFloat(out, s);
        for (float t : frame.translate)
            putFloat(out, t);
        putName(out, frame.name, 16);
        for (std::uint32_t i = 0; i < numVertices; ++i) {
            // A frame with fewer vertices than the first frame is padded with zero vertices, and
            // vertices past numVertices are not written.
            const Md2Vertex v = i < frame.vertices.size() ? frame.vertices[i] : Md2Vertex{};
            out.insert(out.end(), {v.v[0], v.v[1], v.v[2], v.normalIndex});
        }
    }
    // Each command is written as its 32-bit two's complement pattern.
    for (std::int32_t c : mesh.glCommands)
        putLe32(out, static_cast<std::uint32_t>(c));
    return out;
}

bool writeMd2(const std::string& path, const Md2Mesh& mesh)
{
    return writeFileBytes(path, buildMd2(mesh));
}

} // namespace content
