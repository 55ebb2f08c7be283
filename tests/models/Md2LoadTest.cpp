// MD2 loading: decoded key frames, texture coordinates and triangles, the
// skins and their uploads, and the damaged files that give no mesh.
#include "ModelTestHelpers.h"

#include "models/Md2Model.h"
#include "models/ModelSkin.h"
#include "support/GlTestContext.h"

#include "BmpWriter.h"
#include "Md2Writer.h"
#include "PcxWriter.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

using content::Md2Header;
using modeltest::markedMesh;
using modeltest::plainSkin;
using modeltest::writeFile;

namespace {

std::vector<std::uint8_t> goodMesh()
{
    // Two marked frames of three vertices and one triangle, the baseline that every damage case
    // below patches.
    return content::buildMd2(markedMesh(2));
}

TEST(Md2Decode, PositionsTexCoordsAndTrianglesAreDecoded)
{
    content::Md2Mesh mesh = markedMesh(2);
    // Only frame 1's scale and offset change, so frame 0 still decodes with its defaults.
    mesh.frames[1].scale[0] = 0.5f;
    mesh.frames[1].scale[1] = 2.0f;
    mesh.frames[1].translate[0] = 10.0f;
    mesh.frames[1].translate[1] = -5.0f;
    mesh.frames[1].translate[2] = 3.0f;
    mesh.frames[1].vertices[2].v[0] = 4;
    mesh.frames[1].vertices[2].v[1] = 6;
    mesh.frames[1].vertices[2].v[2] = 8;
    const auto bytes = content::buildMd2(mesh);

    // The last argument divides every decoded position, here by 2.
    auto m = decodeMd2(bytes.data(), bytes.size(), plainSkin(64, 32), 2.0f);
    ASSERT_NE(nullptr, m);
    EXPECT_EQ(2, m->numFrames);
    EXPECT_EQ(3, m->numVertices);
    EXPECT_EQ(1, m->numTriangles);
    EXPECT_EQ(3, m->numTexCoords);
    // 52 bytes a frame: 40 for the frame's own header and 4 for each of the 3 vertices.
    EXPECT_EQ(40 + 4 * 3, m->frameSize);
    // A fresh mesh starts on frame 0, blending towards frame 1 at interpolation 0.
    EXPECT_EQ(0, m->currentFrame);
    EXPECT_EQ(1, m->nextFrame);
    EXPECT_EQ(0.0f, m->interpolation);
    // Three floats a vertex, so offset 6 is vertex 2's x.
    const float* v = m->frameVertices(1) + 6;
    // Worked: x = (4 x 0.5 + 10) / 2 = 6, y = (6 x 2 - 5) / 2 = 3.5, z = (8 x 1 + 3) / 2 = 5.5.
    EXPECT_FLOAT_EQ((4 * 0.5f + 10.0f) / 2.0f, v[0]);
    EXPECT_FLOAT_EQ((6 * 2.0f - 5.0f) / 2.0f, v[1]);
    EXPECT_FLOAT_EQ((8 * 1.0f + 3.0f) / 2.0f, v[2]);
    EXPECT_FLOAT_EQ(1.0f, m->frameVertices(0)[4]); // frame 0, vertex 1, y = 2 / 2
    // Each pair is a pixel coordinate over the 64 x 32 skin, so 0.25 is 16 pixels across or 8
    // down.
    EXPECT_EQ((std::vector<float>{0.0f, 0.0f, 0.25f, 0.0f, 0.0f, 0.25f}), m->texCoords);
    // The one triangle gives six 16-bit indices.
    EXPECT_EQ((std::vector<std::uint16_t>{0, 1, 2, 0, 1, 2}), m->triangles);
}

TEST(Md2Decode, WriterPacksFloatPositionsWithinOneStep)
{
    const std::vector<std::array<float, 3>> positions = {{-10, 0, 5}, {10, 20, 5}, {0, 7.5f, 5}};
    content::Md2Mesh mesh = markedMesh(1);
    // makeFrame chooses the frame's scale and offset from the float positions and rounds each
    // position to a byte.
    mesh.frames[0] = content::makeFrame("packed", positions);
    const auto bytes = content::buildMd2(mesh);
    auto m = decodeMd2(bytes.data(), bytes.size(), plainSkin(), 1.0f);
    ASSERT_NE(nullptr, m);
    for (int i = 0; i < 3; ++i)
        for (int a = 0; a < 3; ++a)
            EXPECT_NEAR(positions[i][a], m->frameVertices(0)[i * 3 + a], 0.05f) << i << "," << a;
}

// Each damaged file is refused with the reason the check gives.
TEST(Md2Decode, DamagedHeadersAndTablesGiveNoMesh)
{
    const auto good = goodMesh();
    const std::uint32_t size = static_cast<std::uint32_t>(good.size());
    // 68 + 64 + 3 x 4 = 144, where this mesh's triangles begin in the writer's layout.
    const std::uint32_t ofsTriangles = 68 + 64 + 3 * 4;
    // Patched words are read as signed, so 0x80000000 is -2147483648 and 0xFFFFFFFF is -1; offsets
    // of size - 11 leave one byte too few for 12 bytes of texture coordinates or triangles, and
    // size - 51 one too few for a 52-byte frame.
    struct Case {
        const char* name;
        std::size_t offset; // byte offset of the patched 32-bit value
        // At offset +4 a triangle's word holds vertex index 2 in its low half and texture index 0
        // in its high half, so 3 | (2 << 16) breaks only the vertex index; at +8 it holds texture
        // indices 1 and 2.
        std::uint32_t value;
        const char* why;
    } cases[] = {
        {"ident IDP3", 0, 0x33504449u, "not an MD2 mesh"},
        {"version 7", 4, 7, "MD2 version 7 (only 8 is read)"},
        {"no frames", 4 * Md2Header::kNumFrames, 0, "frame count 0 (1 to 2147483647 are read)"},
        {"negative frames", 4 * Md2Header::kNumFrames, 0x80000000u,
         "frame count -2147483648 (1 to 2147483647 are read)"},
        {"no vertices", 4 * Md2Header::kNumVertices, 0, "vertex count 0 (1 to 2048 are read)"},
        {"too many vertices", 4 * Md2Header::kNumVertices, 2049,
         "vertex count 2049 (1 to 2048 are read)"},
        {"negative vertices", 4 * Md2Header::kNumVertices, 0xFFFFFFFFu,
         "vertex count -1 (1 to 2048 are read)"},
        {"no triangles", 4 * Md2Header::kNumTriangles, 0, "triangle count 0 (1 to 4096 are read)"},
        {"too many triangles", 4 * Md2Header::kNumTriangles, 4097,
         "triangle count 4097 (1 to 4096 are read)"},
        {"no texture coordinates", 4 * Md2Header::kNumTexCoords, 0,
         "texture coordinate count 0 (1 to 12288 are read)"},
        {"too many texture coordinates", 4 * Md2Header::kNumTexCoords, 12289,
         "texture coordinate count 12289 (1 to 12288 are read)"},
        {"frame size below 40 + 4 x vertices", 4 * Md2Header::kFrameSize, 51,
         "frame size 51 below 40 + 4 x 3 vertices"},
        {"huge frame size", 4 * Md2Header::kFrameSize, 0x7FFFFFFFu, "key frames outside the file"},
        {"texture coordinates past the end", 4 * Md2Header::kOfsTexCoords, size - 11,
         "texture coordinates outside the file"},
        {"triangles past the end", 4 * Md2Header::kOfsTriangles, size - 11,
         "triangles outside the file"},
        {"frames past the end", 4 * Md2Header::kOfsFrames, size - 51,
         "key frames outside the file"},
        {"negative frame offset", 4 * Md2Header::kOfsFrames, 0xFFFFFFF0u,
         "key frames outside the file"},
        {"more frames than the file holds", 4 * Md2Header::kNumFrames, 3,
         "key frames outside the file"},
        {"triangle vertex index 3 of 3", ofsTriangles + 4, 3 | (2u << 16),
         "triangle 0 names vertex 3 of 3"},
        {"triangle texture index 3 of 3", ofsTriangles + 8, 1 | (3u << 16),
         "triangle 0 names texture coordinate 3 of 3"},
    };
    // Each case patches a fresh copy, so only one fault is present at a time.
    for (const Case& c : cases) {
        auto bytes = good;
        content::patchLe32(bytes, c.offset, c.value);
        std::string why;
        // checkMd2 and decodeMd2 must agree: each refused file also decodes to null.
        EXPECT_FALSE(checkMd2(bytes.data(), bytes.size(), &why)) << c.name;
        EXPECT_EQ(why, c.why) << c.name;
        EXPECT_EQ(nullptr, decodeMd2(bytes.data(), bytes.size(), plainSkin(), 1.0f)) << c.name;
    }
    std::string why;
    EXPECT_TRUE(checkMd2(good.data(), good.size(), &why));
    // A good file leaves the reason empty.
    EXPECT_EQ(why, "") << "a good mesh has no reason";
    auto cut = good;
    // 60 bytes cannot hold the 68-byte header.
    cut.resize(60);
    EXPECT_FALSE(checkMd2(cut.data(), cut.size(), &why));
    EXPECT_EQ(why, "shorter than an MD2 header");
    // Null data of size 0 is refused, and the reason pointer may be left out.
    EXPECT_FALSE(checkMd2(nullptr, 0));
}

// A frame whose scale or offset is not a finite number, or whose positions
// leave the float range, gives no mesh; large finite ones are kept.
TEST(Md2Decode, FramesThatAreNotFiniteGiveNoMesh)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        int axis;
        float scale, translate; // of frame 1, on that axis
        bool refused;
    } cases[] = {
        {"scale x nan", 0, nan, 0.0f, true},
        {"scale z inf", 2, inf, 0.0f, true},
        {"scale y -inf", 1, -inf, 0.0f, true},
        {"offset x nan", 0, 1.0f, nan, true},
        {"offset y -inf", 1, 1.0f, -inf, true},
        {"offset z inf", 2, 1.0f, inf, true},
        {"byte 4 x scale 1e38 overflows", 1, 1e38f, 0.0f, true},
        {"byte 1 x 1e38 + offset 3e38 overflows", 0, 1e38f, 3e38f, true},
        {"byte 4 x scale 1e37 is finite", 1, 1e37f, 0.0f, false},
        {"offset 3e38 is finite", 0, 1.0f, 3e38f, false},
    };
    // Each case changes frame 1 on one axis only, so the reason names key frame 1.
    for (const Case& c : cases) {
        content::Md2Mesh mesh = markedMesh(2);
        // Vertex 2's y byte of 4 is what the y scale multiplies: 4 x 1e38 = 4e38 passes the float
        // limit of about 3.4e38, while 4 x 1e37 stays under it.
        mesh.frames[1].vertices[2].v[1] = 4;
        mesh.frames[1].scale[c.axis] = c.scale;
        // On x, byte 1 x 1e38 plus offset 3e38 is again 4e38, so the check runs on the computed
        // positions and not only on scale and offset.
        mesh.frames[1].translate[c.axis] = c.translate;
        const auto bytes = content::buildMd2(mesh);
        std::string why;
        EXPECT_EQ(!c.refused, checkMd2(bytes.data(), bytes.size(), &why)) << c.name;
        EXPECT_EQ(why, c.refused ? "key frame 1 is not finite" : "") << c.name;
        auto m = decodeMd2(bytes.data(), bytes.size(), plainSkin(), 1.0f);
        EXPECT_EQ(!c.refused, m != nullptr) << c.name;
        if (m) {
            // A mesh that is kept holds only finite positions.
            for (float v : m->vertices)
                EXPECT_TRUE(std::isfinite(v)) << c.name;
        }
    }
}

// The format counts frames in a 32-bit word; memory stays bounded by the
// file, which must hold every frame.
TEST(Md2Decode, MeshesOfMoreThan512FramesAreRead)
{
    // Both counts are above 512, and each file holds every frame.
    for (int frames : {513, 1200}) {
        SCOPED_TRACE(frames);
        const auto bytes = content::buildMd2(markedMesh(frames));
        ASSERT_TRUE(checkMd2(bytes.data(), bytes.size()));
        auto m = decodeMd2(bytes.data(), bytes.size(), plainSkin(), 1.0f);
        ASSERT_NE(nullptr, m);
        EXPECT_EQ(frames, m->numFrames);
        // Three vertices of three floats in every frame.
        EXPECT_EQ(static_cast<std::size_t>(frames) * 3 * 3, m->vertices.size());
        auto cut = bytes;
        // Dropping one byte means the last frame no longer fits, so the check refuses the file.
        cut.resize(cut.size() - 1);
        EXPECT_FALSE(checkMd2(cut.data(), cut.size())) << "the last frame no longer fits";
    }
}

TEST(Md2Decode, ASkinWithoutSizeGivesNoMesh)
{
    const auto good = goodMesh();
    // Texture coordinates are turned into fractions of the skin's size, and a zero width, a zero
    // height or a null skin gives no mesh.
    EXPECT_EQ(nullptr, decodeMd2(good.data(), good.size(), plainSkin(0, 32), 1.0f));
    EXPECT_EQ(nullptr, decodeMd2(good.data(), good.size(), plainSkin(64, 0), 1.0f));
    EXPECT_EQ(nullptr, decodeMd2(good.data(), good.size(), nullptr, 1.0f));
}

class Md2Load : public ::testing::Test {
protected:
    // Without a GL context each test here fails at once with the context's reason, before any
    // upload.
    void SetUp() override { ASSERT_TRUE(gl.ok()) << gl.why(); }
    GlTestContext gl;

    // Binds the texture as a side effect, then reads the size of its level 0.
    static GLint levelSize(GLuint name, GLenum which)
    {
        GLint v = 0;
        glBindTexture(GL_TEXTURE_2D, name);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, which, &v);
        return v;
    }
};

TEST_F(Md2Load, MissingOrDamagedMeshAndMissingOrForeignSkinGiveNull)
{
    writeFile("ok.md2", goodMesh());
    writeFile("ok_skin.pcx", content::makeSolidPcx(64, 32, 1, 2, 3));
    // PCX bytes under a .tga name; the loads below expect them refused.
    writeFile("ok_skin.tga", content::makeSolidPcx(64, 32, 1, 2, 3));
    auto damaged = goodMesh();
    // Breaks the first byte of the file's identifier.
    damaged[0] = 'X';
    writeFile("damaged.md2", damaged);

    EXPECT_EQ(nullptr, loadMd2("no_such.md2", "ok_skin.pcx", 1.0f));
    EXPECT_EQ(nullptr, loadMd2("damaged.md2", "ok_skin.pcx", 1.0f));
    EXPECT_EQ(nullptr, loadMd2("ok.md2", "no_such_skin.pcx", 1.0f));
    EXPECT_EQ(nullptr, loadMd2("ok.md2", "ok_skin.tga", 1.0f));
    // A skin ending in .Pcx is also refused, although mesh files are found ignoring letter case.
    EXPECT_EQ(nullptr, loadMd2("ok.md2", "ok_skin.Pcx", 1.0f));
    EXPECT_EQ(nullptr, loadMd2(nullptr, "ok_skin.pcx", 1.0f));

    std::unique_ptr<Md2Model> mesh(loadMd2("OK.MD2", "ok_skin.pcx", 1.0f));
    ASSERT_NE(nullptr, mesh) << "files are found ignoring letter case";
    // A nonzero name shows the skin was uploaded.
    EXPECT_NE(0u, mesh->skin->glName);
}

TEST_F(Md2Load, PcxSkinsAreUploadedAtTheirPowerOfTwoSize)
{
    writeFile("skin_square.pcx", content::makeSolidPcx(256, 256, 9, 9, 9));
    writeFile("skin_wide.pcx", content::makeSolidPcx(320, 200, 9, 9, 9));
    content::Md2Mesh meshData = markedMesh(1, 0, 320, 200);
    // Pixel coordinates over the 320 x 200 picture: left top, right top and bottom middle.
    meshData.texCoords = {{0, 0}, {320, 0}, {160, 200}};
    writeFile("skinned.md2", content::buildMd2(meshData));

    std::unique_ptr<Md2Model> square(loadMd2("skinned.md2", "skin_square.pcx", 1.0f));
    ASSERT_NE(nullptr, square);
    EXPECT_EQ(ModelSkin::kPcx, square->skin->kind);
    EXPECT_EQ(256, levelSize(square->skin->glName, GL_TEXTURE_WIDTH));
    EXPECT_EQ(256, levelSize(square->skin->glName, GL_TEXTURE_HEIGHT));

    std::unique_ptr<Md2Model> wide(loadMd2("skinned.md2", "skin_wide.pcx", 1.0f));
    ASSERT_NE(nullptr, wide);
    const ModelSkin& skin = *wide->skin;
    EXPECT_EQ(320, skin.width);
    EXPECT_EQ(200, skin.height);
    // 320 x 200 is uploaded at 256 x 128, the power of two at or below each side.
    EXPECT_EQ(256, skin.potWidth);
    EXPECT_EQ(128, skin.potHeight);
    // Four bytes per uploaded pixel, and 256 palette entries of three bytes each.
    EXPECT_EQ(256u * 128u * 4u, skin.pixels.size());
    EXPECT_EQ(768u, skin.palette.size());
    EXPECT_EQ(256, levelSize(skin.glName, GL_TEXTURE_WIDTH));
    EXPECT_EQ(128, levelSize(skin.glName, GL_TEXTURE_HEIGHT));
    // The coordinates still span the whole picture.
    EXPECT_EQ((std::vector<float>{0.0f, 0.0f, 1.0f, 0.0f, 0.5f, 1.0f}), wide->texCoords);

    // The uploaded skin is read back with clamped edges and linear minification.
    GLint wrap = 0, minFilter = 0;
    glBindTexture(GL_TEXTURE_2D, skin.glName);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrap);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
    EXPECT_EQ(GL_CLAMP, wrap);
    EXPECT_EQ(GL_LINEAR, minFilter);
}

TEST_F(Md2Load, BmpSkinsStayRgbAtTheirOwnSize)
{
    // 2 x 2: RGB rows of 6 bytes.
    writeFile("skin.bmp", content::makeBmp24(2, 2, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    writeFile("bmp_skinned.md2", goodMesh());
    std::unique_ptr<Md2Model> mesh(loadMd2("bmp_skinned.md2", "skin.bmp", 1.0f));
    ASSERT_NE(nullptr, mesh);
    const ModelSkin& skin = *mesh->skin;
    EXPECT_EQ(ModelSkin::kBmp, skin.kind);
    EXPECT_EQ(2, skin.width);
    // A BMP skin keeps its own size, so no power-of-two size is set.
    EXPECT_EQ(0, skin.potWidth);
    EXPECT_TRUE(skin.palette.empty());
    // Stored bottom row first, red first.
    EXPECT_EQ((std::vector<std::uint8_t>{7, 8, 9, 10, 11, 12, 1, 2, 3, 4, 5, 6}), skin.pixels);
    EXPECT_EQ(2, levelSize(skin.glName, GL_TEXTURE_WIDTH));
    std::vector<std::uint8_t> texels(16);
    // Pack alignment 1 so read-back rows carry no padding.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    // The last of the four RGBA texels is input pixel 4, 5, 6 with alpha 255 added, the second
    // pixel of the second stored row; texture coordinates then use the 2-pixel width, so 16
    // becomes 8.
    EXPECT_EQ((std::vector<std::uint8_t>{4, 5, 6, 255}),
              std::vector<std::uint8_t>(texels.begin() + 12, texels.end()));
    // The texture coordinates follow the skin's own size.
    EXPECT_FLOAT_EQ(16.0f / 2.0f, mesh->texCoords[2]);
}

} // namespace
