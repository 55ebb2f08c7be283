// MD2 checking, decoding and loading.
#include "models/Md2Model.h"

#include "core/LittleEndian.h"
#include "platform/FileSystem.h"

#include <cmath>
#include <cstring>
#include <string>

namespace {

// The fixed header is 68 bytes; each key frame starts with 40 bytes (scale at 0, offset at 12,
// packed vertices from 40).
constexpr std::size_t kHeaderSize = 68;
constexpr std::size_t kFrameHeaderSize = 40;

// Header word `index` (4 bytes each), signed.
std::int32_t word(const std::uint8_t* data, int index)
{
    // Word 1 at byte 4, word 10 at byte 40; the value is read little-endian whatever the host
    // order.
    return readLeInt32(data + 4 * index);
}

struct Header {
    std::int32_t frameSize, numVertices, numTexCoords, numTriangles, numFrames;
    std::int32_t ofsTexCoords, ofsTriangles, ofsFrames;
};

Header readHeader(const std::uint8_t* data)
{
    // Fields are picked by word position, so the struct order does not follow the file order
    // (frameSize is word 4, ofsFrames word 14).
    return Header{word(data, 4),  word(data, 6),  word(data, 7),  word(data, 8),
                  word(data, 10), word(data, 12), word(data, 13), word(data, 14)};
}

// offset + count x itemSize lies within size (all non-negative, no overflow).
bool tableInside(std::int32_t offset, std::int32_t count, std::uint64_t itemSize, std::size_t size)
{
    // The sums run in 64 bits: count and offset are below 2^31 and itemSize is at most a frame
    // size, so offset + count x itemSize stays below 2^63. For example, offset 68, 10 texture
    // coordinates of 4 bytes ends at 108, which must be <= size.
    if (offset < 0 || count < 0)
        return false;
    return static_cast<std::uint64_t>(offset) + static_cast<std::uint64_t>(count) * itemSize <=
           size;
}

bool countInRange(std::int32_t count, int limit)
{
    // Zero is refused along with negatives, so every later loop and table has at least one entry.
    return count >= 1 && count <= limit;
}

// Sets the reason, when one is asked for, and refuses.
bool refuse(std::string* why, const std::string& text)
{
    if (why)
        *why = text;
    return false;
}

// "<what> count N (1 to limit are read)", the reason for a count out of range.
std::string countReason(const char* what, std::int32_t count, int limit)
{
    return std::string(what) + " count " + std::to_string(count) + " (1 to " +
           std::to_string(limit) + " are read)";
}

// Key frame f of the file: its scale and offset, and its packed vertices.
struct KeyFrame {
    float scale[3], offset[3];
    const std::uint8_t* vertices;

    // Axis a of vertex i: byte x scale + offset.
    float position(std::int32_t i, int a) const
    {
        // Each packed vertex takes 4 bytes and only bytes 0..2 are read. For example, vertex 5,
        // axis 1 reads byte 21 of the vertex block.
        return static_cast<float>(vertices[4 * i + a]) * scale[a] + offset[a];
    }
};

KeyFrame keyFrame(const std::uint8_t* data, const Header& h, std::int32_t f)
{
    // The cast to size_t keeps f x frameSize from overflowing int. Callers must already have
    // passed tableInside for the frame table.
    const std::uint8_t* frame = data + h.ofsFrames + static_cast<std::size_t>(f) * h.frameSize;
    KeyFrame k;
    for (int a = 0; a < 3; ++a) {
        k.scale[a] = readLeFloat(frame + 4 * a);
        k.offset[a] = readLeFloat(frame + 12 + 4 * a);
    }
    k.vertices = frame + kFrameHeaderSize;
    return k;
}

// Every key frame's scale and offset are finite numbers and so is every
// position they give; a frame of NaN or infinite positions would be drawn
// nowhere and poison whatever is placed by it. -1 when all are, else the
// first frame that is not.
std::int32_t firstFrameNotFinite(const std::uint8_t* data, const Header& h)
{
    // A finite scale and offset can still give an infinite position (byte 255 x a huge scale), so
    // every vertex is tested as well.
    for (std::int32_t f = 0; f < h.numFrames; ++f) {
        const KeyFrame k = keyFrame(data, h, f);
        for (int a = 0; a < 3; ++a)
            if (!std::isfinite(k.scale[a]) || !std::isfinite(k.offset[a]))
                return f;
        for (std::int32_t i = 0; i < h.numVertices; ++i)
            for (int a = 0; a < 3; ++a)
                if (!std::isfinite(k.position(i, a)))
                    return f;
    }
    return -1;
}

} // namespace

bool checkMd2(const std::uint8_t* data, std::size_t size, std::string* why)
{
    // Clearing first means `why` is empty exactly when the data is accepted.
    if (why)
        why->clear();
    // The header is read only after the 68-byte check, and the tables only after the count and
    // tableInside checks. Keep this order, or the later reads can leave the buffer.
    if (!data || size < kHeaderSize)
        return refuse(why, "shorter than an MD2 header");
    if (std::memcmp(data, "IDP2", 4) != 0)
        return refuse(why, "not an MD2 mesh");
    if (word(data, 1) != 8)
        return refuse(why, "MD2 version " + std::to_string(word(data, 1)) + " (only 8 is read)");
    const Header h = readHeader(data);
    if (!countInRange(h.numFrames, kMd2MaxFrames))
        return refuse(why, countReason("frame", h.numFrames, kMd2MaxFrames));
    if (!countInRange(h.numVertices, kMd2MaxVertices))
        return refuse(why, countReason("vertex", h.numVertices, kMd2MaxVertices));
    if (!countInRange(h.numTriangles, kMd2MaxTriangles))
        return refuse(why, countReason("triangle", h.numTriangles, kMd2MaxTriangles));
    if (!countInRange(h.numTexCoords, kMd2MaxTexCoords))
        return refuse(why, countReason("texture coordinate", h.numTexCoords, kMd2MaxTexCoords));
    // numVertices is at most 2048 here, so 40 + 4 x numVertices cannot overflow. For example, 100
    // vertices need a frame size of at least 440.
    if (h.frameSize < static_cast<std::int32_t>(kFrameHeaderSize) + 4 * h.numVertices)
        return refuse(why, "frame size " + std::to_string(h.frameSize) + " below 40 + 4 x " +
                               std::to_string(h.numVertices) + " vertices");
    if (!tableInside(h.ofsTexCoords, h.numTexCoords, 4, size))
        return refuse(why, "texture coordinates outside the file");
    if (!tableInside(h.ofsTriangles, h.numTriangles, 12, size))
        return refuse(why, "triangles outside the file");
    if (!tableInside(h.ofsFrames, h.numFrames, static_cast<std::uint64_t>(h.frameSize), size))
        return refuse(why, "key frames outside the file");
    const std::uint8_t* tri = data + h.ofsTriangles;
    // Each triangle is 12 bytes: three 16-bit vertex indices, then three 16-bit texture indices.
    // Both kinds are compared unsigned against their counts.
    for (std::int32_t t = 0; t < h.numTriangles; ++t, tri += 12) {
        for (int i = 0; i < 3; ++i) {
            const unsigned vertex = readLe16(tri + 2 * i);
            const unsigned texCoord = readLe16(tri + 6 + 2 * i);
            if (vertex >= static_cast<unsigned>(h.numVertices))
                return refuse(why, "triangle " + std::to_string(t) + " names vertex " +
                                       std::to_string(vertex) + " of " +
                                       std::to_string(h.numVertices));
            if (texCoord >= static_cast<unsigned>(h.numTexCoords))
                return refuse(why, "triangle " + std::to_string(t) + " names texture coordinate " +
                                       std::to_string(texCoord) + " of " +
                                       std::to_string(h.numTexCoords));
        }
    }
    // This test runs last because it reads every key frame, which is only in bounds once the frame
    // table and frame size are checked.
    const std::int32_t notFinite = firstFrameNotFinite(data, h);
    if (notFinite >= 0)
        return refuse(why, "key frame " + std::to_string(notFinite) + " is not finite");
    return true;
}

std::unique_ptr<Md2Model> decodeMd2(const std::uint8_t* data, std::size_t size,
                                    std::unique_ptr<ModelSkin> skin, float scale)
{
    // The check is repeated here because decodeMd2 can be called on bytes that did not pass
    // through loadMd2. A zero skin size is refused because it would be a divisor below.
    if (!skin || skin->width <= 0 || skin->height <= 0 || !checkMd2(data, size))
        return nullptr;
    const Header h = readHeader(data);
    auto mesh = std::make_unique<Md2Model>();
    mesh->numFrames = h.numFrames;
    mesh->numVertices = h.numVertices;
    mesh->numTriangles = h.numTriangles;
    mesh->numTexCoords = h.numTexCoords;
    mesh->frameSize = h.frameSize;

    // The size_t cast comes before the multiplication so frames x vertices x 3 is computed without
    // int overflow.
    mesh->vertices.resize(static_cast<std::size_t>(h.numFrames) * h.numVertices * 3);
    float* out = mesh->vertices.data();
    for (std::int32_t f = 0; f < h.numFrames; ++f) {
        const KeyFrame k = keyFrame(data, h, f);
        for (std::int32_t i = 0; i < h.numVertices; ++i)
            for (int a = 0; a < 3; ++a)
                *out++ = k.position(i, a) / scale;
    }

    mesh->texCoords.resize(static_cast<std::size_t>(h.numTexCoords) * 2);
    const std::uint8_t* st = data + h.ofsTexCoords;
    for (std::int32_t i = 0; i < h.numTexCoords; ++i, st += 4) {
        // Texture coordinates are signed 16-bit pixels divided by the skin's file size. For
        // example, s = 128 on a 256-wide skin gives 0.5.
        mesh->texCoords[2 * i] =
            static_cast<float>(static_cast<std::int16_t>(readLe16(st))) / skin->width;
        mesh->texCoords[2 * i + 1] =
            static_cast<float>(static_cast<std::int16_t>(readLe16(st + 2))) / skin->height;
    }

    mesh->triangles.resize(static_cast<std::size_t>(h.numTriangles) * 6);
    const std::uint8_t* tri = data + h.ofsTriangles;
    // Raw copy, six shorts per triangle; every index was already bounded by checkMd2.
    for (std::size_t i = 0; i < mesh->triangles.size(); ++i)
        mesh->triangles[i] = readLe16(tri + 2 * i);

    mesh->skin = std::move(skin);
    return mesh;
}

Md2Model* loadMd2(const char* meshPath, const char* skinPath, float scale, std::string* skinRefusal,
                  std::string* meshRefusal)
{
    std::vector<std::uint8_t> file;
    // The mesh is checked before the skin is loaded, so a damaged mesh leaves skinRefusal
    // untouched and logRefusal can prefer the mesh reason.
    if (!meshPath || !platform::readWholeFile(meshPath, file))
        return nullptr;
    if (!checkMd2(file.data(), file.size(), meshRefusal))
        return nullptr;
    std::unique_ptr<ModelSkin> skin = loadSkin(skinPath, skinRefusal);
    if (!skin || skin->width <= 0 || skin->height <= 0)
        return nullptr;
    // The texture is created before the mesh takes the skin; release() hands ownership to the
    // caller, who frees it with releaseMd2.
    uploadSkin(skin.get());
    return decodeMd2(file.data(), file.size(), std::move(skin), scale).release();
}

void releaseMd2(Md2Model* mesh)
{
    if (!mesh)
        return;
    // The texture goes first, because deleting the mesh destroys the skin it owns.
    deleteSkinTexture(mesh->skin.get());
    delete mesh;
}
