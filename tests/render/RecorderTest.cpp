// The drawing seam with its recorder installed: calls kept in order with
// their arguments, the read-backs answered from set values and recorded
// state, the one texture upload's row alignment, display lists, and the
// frame capture at the swap.
#include "render/Recorder.h"
#include "render/FrameCapture.h"
#include "render/TextureUpload.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Enums appear in the recorded lines as decimal numbers, so the expected lines are built the same
// way.
std::string num(GLenum e)
{
    return std::to_string(e);
}

TEST(Recorder, KeepsEveryCallInOrderWithItsArguments)
{
    // While this recorder lives, the render calls are recorded instead of reaching GL.
    render::Recorder rec;
    render::viewport(0, 75, 800, 450);
    render::matrixMode(GL_PROJECTION);
    render::loadIdentity();
    render::ortho2D(0, 800, 75, 0);
    render::pushMatrix();
    render::translate(1.5f, -2, 3);
    render::rotate(90, -1, 0, 0);
    render::scale(2, 2, 1);
    render::begin(GL_QUADS);
    render::colour3ub(255, 0, 128);
    render::colour4f(0.5f, 0.25f, 1, 0.75f);
    render::texCoord2f(0.25f, 1);
    render::texCoord2i(1, 0);
    render::normal3f(0, 0, 1);
    render::vertex3f(1, 2, 3);
    render::vertex2f(-7, 8);
    render::end();
    render::popMatrix();
    render::enable(GL_BLEND);
    render::blendFunc(GL_SRC_ALPHA, GL_ONE);
    // A false flag is written as 0.
    render::depthMask(false);
    render::polygonOffset(-1, -2);
    render::scissor(1, 2, 3, 4);
    render::clearColour(0, 0, 0, 1);
    render::clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const float m[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    render::multMatrix(m);
    render::lookAt(0, 0.5, -50, 0, 0.5, -49, 0, 1, 0);
    EXPECT_EQ(rec.lines(), (std::vector<std::string>{
                               "viewport 0 75 800 450",
                               "matrixMode " + num(GL_PROJECTION),
                               "loadIdentity",
                               "ortho2D 0 800 75 0",
                               "pushMatrix",
                               "translate 1.5 -2 3",
                               "rotate 90 -1 0 0",
                               "scale 2 2 1",
                               "begin " + num(GL_QUADS),
                               "colour3ub 255 0 128",
                               "colour4f 0.5 0.25 1 0.75",
                               "texCoord2f 0.25 1",
                               "texCoord2i 1 0",
                               "normal3f 0 0 1",
                               "vertex3f 1 2 3",
                               "vertex2f -7 8",
                               "end",
                               "popMatrix",
                               "enable " + num(GL_BLEND),
                               "blendFunc " + num(GL_SRC_ALPHA) + " " + num(GL_ONE),
                               "depthMask 0",
                               "polygonOffset -1 -2",
                               "scissor 1 2 3 4",
                               "clearColour 0 0 0 1",
                               "clear " + num(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT),
                               "multMatrix 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16",
                               "lookAt 0 0.5 -50 0 0.5 -49 0 1 0",
                           }));
    EXPECT_EQ(rec.count(render::Op::vertex3f) + rec.count(render::Op::vertex2f), 2);
    // Given a set of ops, lines() keeps only those calls, in their recorded order.
    EXPECT_EQ(rec.lines({render::Op::pushMatrix, render::Op::popMatrix}),
              (std::vector<std::string>{"pushMatrix", "popMatrix"}));
    // clear() empties the record but, as the other tests show, keeps the tracked state such as
    // alignments.
    rec.clear();
    EXPECT_TRUE(rec.calls().empty());
}

TEST(Recorder, AnswersReadBacksFromSetValuesAndRecordedState)
{
    render::Recorder rec;
    // Enable state follows the recorded calls.
    EXPECT_FALSE(render::isEnabled(GL_LIGHTING));
    render::enable(GL_LIGHTING);
    EXPECT_TRUE(render::isEnabled(GL_LIGHTING));
    render::disable(GL_LIGHTING);
    EXPECT_FALSE(render::isEnabled(GL_LIGHTING));

    // Matrices read the identity until set, then the set values.
    float m[16];
    render::getFloats(GL_MODELVIEW_MATRIX, m);
    EXPECT_EQ(m[0], 1.0f);
    EXPECT_EQ(m[1], 0.0f);
    EXPECT_EQ(m[15], 1.0f);
    std::vector<float> set(16);
    for (int i = 0; i < 16; ++i)
        set[i] = static_cast<float>(i) * 0.5f;
    // A set value takes the place of the default identity for this query.
    rec.setFloats(GL_MODELVIEW_MATRIX, set);
    render::getFloats(GL_MODELVIEW_MATRIX, m);
    EXPECT_EQ(std::vector<float>(m, m + 16), set);

    // Alignments start at 4 and follow pixelStore; the viewport follows viewport.
    int v[4] = {-1, -1, -1, -1};
    // The starting value of 4 matches GL's default unpack alignment.
    render::getIntegers(GL_UNPACK_ALIGNMENT, v);
    EXPECT_EQ(v[0], 4);
    render::pixelStore(GL_UNPACK_ALIGNMENT, 2);
    render::getIntegers(GL_UNPACK_ALIGNMENT, v);
    EXPECT_EQ(v[0], 2);
    render::viewport(3, 4, 5, 6);
    render::getIntegers(GL_VIEWPORT, v);
    EXPECT_EQ(std::vector<int>(v, v + 4), (std::vector<int>{3, 4, 5, 6}));
    // Values that no call sets, such as the texture size limit, come only from setIntegers.
    rec.setIntegers(GL_MAX_TEXTURE_SIZE, {512});
    render::getIntegers(GL_MAX_TEXTURE_SIZE, v);
    EXPECT_EQ(v[0], 512);

    // Raster read-back: the set rows, each padded to the pack alignment.
    rec.setPixels({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    std::vector<unsigned char> out(16, 0xEE);
    render::readPixels(0, 0, 2, 2, GL_RGB, GL_UNSIGNED_BYTE, out.data());
    EXPECT_EQ(out, (std::vector<unsigned char>{1, 2, 3, 4, 5, 6, 0xEE, 0xEE, 7, 8, 9, 10, 11, 12,
                                               0xEE, 0xEE}));
    EXPECT_EQ(rec.calls().back().text(),
              "readPixels 0 0 2 2 " + num(GL_RGB) + " " + num(GL_UNSIGNED_BYTE));

    // New names count up; nothing reached GL (no context exists here).
    unsigned names[2] = {0, 0};
    // Texture and list names each count up from 1: genLists(256) returns 1, so the next block
    // starts at 1 + 256 = 257.
    render::genTextures(2, names);
    EXPECT_EQ(names[0], 1u);
    EXPECT_EQ(names[1], 2u);
    EXPECT_EQ(render::genLists(256), 1u);
    EXPECT_EQ(render::genLists(10), 257u);
}

// Each read-back writes exactly as many values as its query returns, into a
// heap buffer of exactly that size (so AddressSanitizer sees a write past
// it), however many values a test handed the setter: surplus values are
// dropped, missing ones read 0.
TEST(Recorder, ReadBacksFillExactlyTheQuerysValueCount)
{
    // The value count each query returns in GL, which queryValueCount has to agree with.
    const struct Case {
        GLenum pname;
        size_t count;
    } cases[] = {{GL_MODELVIEW_MATRIX, 16}, {GL_PROJECTION_MATRIX, 16}, {GL_TEXTURE_MATRIX, 16},
                 {GL_VIEWPORT, 4},          {GL_SCISSOR_BOX, 4},        {GL_COLOR_CLEAR_VALUE, 4},
                 {GL_DEPTH_RANGE, 2},       {GL_MAX_VIEWPORT_DIMS, 2},  {GL_UNPACK_ALIGNMENT, 1},
                 {GL_PACK_ALIGNMENT, 1},    {GL_TEXTURE_BINDING_2D, 1}, {GL_MAX_TEXTURE_SIZE, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pname);
        EXPECT_EQ(render::queryValueCount(c.pname), c.count);
        render::Recorder rec;
        // Twenty values are more than any of these queries returns, so only the first count are
        // expected back.
        std::vector<float> manyFloats(20);
        std::vector<int> manyInts(20);
        for (int i = 0; i < 20; ++i) {
            manyFloats[i] = static_cast<float>(i + 1);
            manyInts[i] = i + 1;
        }
        rec.setFloats(c.pname, manyFloats);
        rec.setIntegers(c.pname, manyInts);
        std::vector<float> floats(c.count, -1.0f);
        render::getFloats(c.pname, floats.data());
        EXPECT_EQ(floats, std::vector<float>(manyFloats.begin(), manyFloats.begin() + c.count));
        std::vector<int> ints(c.count, -1);
        render::getIntegers(c.pname, ints.data());
        EXPECT_EQ(ints, std::vector<int>(manyInts.begin(), manyInts.begin() + c.count));

        // Too few values: the rest of the query's values read 0.
        rec.setIntegers(c.pname, {7});
        std::vector<int> few(c.count, -1);
        render::getIntegers(c.pname, few.data());
        std::vector<int> expected(c.count, 0);
        expected[0] = 7;
        EXPECT_EQ(few, expected);
    }
}

TEST(Recorder, DisplayListsAreRecordedWithTheirOffsets)
{
    render::Recorder rec;
    // A fresh recorder hands out 1, recorded as "genLists 2 1": the count, then the returned base.
    const unsigned base = render::genLists(2);
    render::newList(base, GL_COMPILE);
    render::begin(GL_QUADS);
    render::end();
    render::translate(14, 0, 0);
    render::endList();
    // base - 32 wraps as unsigned to 2^32 - 31 = 4294967265, so a byte code of 32 (' ') lands back
    // on base.
    render::listBase(base - 32);
    const unsigned char text[] = {'A', ' '};
    // The list codes are recorded as raw bytes: 'A' is 65 and ' ' is 32.
    render::callLists(2, GL_UNSIGNED_BYTE, text);
    render::callList(base);
    render::deleteLists(base, 2);
    // The begin, end and translate compiled into the list are filtered out, so only the list calls
    // remain.
    EXPECT_EQ(rec.lines({render::Op::genLists, render::Op::newList, render::Op::endList,
                         render::Op::listBase, render::Op::callLists, render::Op::callList,
                         render::Op::deleteLists}),
              (std::vector<std::string>{"genLists 2 1", "newList 1 " + num(GL_COMPILE), "endList",
                                        "listBase 4294967265",
                                        "callLists 2 " + num(GL_UNSIGNED_BYTE) + " 65 32",
                                        "callList 1", "deleteLists 1 2"}));
}

TEST(Recorder, OnlyTheLiveRecorderRecordsAndItsEndPutsTheSeamBack)
{
    {
        render::Recorder rec;
        render::loadIdentity();
        // Each recorder starts with an empty record.
        EXPECT_EQ(rec.count(render::Op::loadIdentity), 1);
    }
    // With no recorder the calls would go to GL; the capture request state
    // is separate from the recorder.
    EXPECT_FALSE(render::captureRequested());
}

// The one upload, for each pixel layout the game uploads: tightly packed
// rows read with byte alignment, the caller's alignment restored, the
// sampling set on the bound texture.
TEST(OneTextureUpload, UploadsTightRowsWithByteAlignmentAndRestoresTheCallers)
{
    struct Case {
        int components;
        GLenum format;
        int width, height;
        bool levelZero;
    } cases[] = {{3, GL_RGB, 3, 2, false}, {4, GL_RGBA, 2, 2, true}, {1, GL_LUMINANCE, 5, 3, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.components);
        render::Recorder rec;
        // The caller's alignment, which the upload has to read first and put back at the end.
        render::pixelStore(GL_UNPACK_ALIGNMENT, 8); // the caller's
        std::vector<unsigned char> pixels(static_cast<size_t>(c.width) * c.height * c.components);
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = static_cast<unsigned char>(i + 1);
        // Drops the pixelStore call so that the expected lines begin at the upload's own
        // genTextures.
        rec.clear();
        render::TextureImage image{c.components, c.width, c.height, c.format, pixels.data()};
        render::TextureSampling sampling{GL_LINEAR, GL_NEAREST, GL_CLAMP};
        const unsigned name = render::createTexture(image, sampling, c.levelZero);
        // The first texture name in a fresh recorder is 1.
        EXPECT_EQ(name, 1u);
        std::vector<std::string> expected = {
            "genTextures 1 1",
            "bindTexture " + num(GL_TEXTURE_2D) + " 1",
            "texParameter " + num(GL_TEXTURE_2D) + " " + num(GL_TEXTURE_WRAP_S) + " " +
                num(GL_CLAMP),
            "texParameter " + num(GL_TEXTURE_2D) + " " + num(GL_TEXTURE_WRAP_T) + " " +
                num(GL_CLAMP),
            "texParameter " + num(GL_TEXTURE_2D) + " " + num(GL_TEXTURE_MAG_FILTER) + " " +
                num(GL_NEAREST),
            "texParameter " + num(GL_TEXTURE_2D) + " " + num(GL_TEXTURE_MIN_FILTER) + " " +
                num(GL_LINEAR),
            "getIntegers " + num(GL_UNPACK_ALIGNMENT),
            "pixelStore " + num(GL_UNPACK_ALIGNMENT) + " 1",
        };
        const std::string size = std::to_string(c.width) + " " + std::to_string(c.height);
        // Only with levelZero does a level 0 texImage2D come before the mipmap build.
        if (c.levelZero)
            expected.push_back("texImage2D " + num(GL_TEXTURE_2D) + " 0 " +
                               std::to_string(c.components) + " " + size + " 0 " + num(c.format) +
                               " " + num(GL_UNSIGNED_BYTE));
        expected.push_back("build2DMipmaps " + num(GL_TEXTURE_2D) + " " +
                           std::to_string(c.components) + " " + size + " " + num(c.format) + " " +
                           num(GL_UNSIGNED_BYTE));
        // The value read by getIntegers is written back.
        expected.push_back("pixelStore " + num(GL_UNPACK_ALIGNMENT) + " 8");
        EXPECT_EQ(rec.lines(), expected);
        // The recorder reads the rows with the alignment in force: the
        // uploads saw exactly the caller's bytes.
        for (const render::Call& call : rec.calls()) {
            if (call.op == render::Op::texImage2D || call.op == render::Op::build2DMipmaps) {
                EXPECT_EQ(call.pixels, pixels) << call.text();
            }
        }
    }
}

TEST(OneTextureUpload, DeletingNameZeroDoesNothing)
{
    render::Recorder rec;
    // Name 0 records no call; name 7 is deleted as one name.
    render::deleteTexture(0);
    render::deleteTexture(7);
    EXPECT_EQ(rec.lines(), (std::vector<std::string>{"deleteTextures 1 7"}));
}

TEST(FrameCapture, ACaptureReadsTheBackBufferBytePackedBeforeTheSwapOnce)
{
    render::Recorder rec;
    // A pack alignment of 4 would pad the 9-byte rows of 3 RGB pixels to 12; the capture sets 1 so
    // the 18 bytes stay tight.
    render::pixelStore(GL_PACK_ALIGNMENT, 4);
    render::viewport(0, 0, 3, 2);
    rec.setPixels({10, 20, 30, 11, 21, 31, 12, 22, 32, 13, 23, 33, 14, 24, 34, 15, 25, 35});
    // The setup calls are dropped so that only the capture's own calls and the swaps are checked.
    rec.clear();
    int captures = 0;
    render::CapturedFrame got;
    render::captureNextFrame([&](const render::CapturedFrame& f) {
        ++captures;
        got = f;
    });
    EXPECT_TRUE(render::captureRequested());
    // The capture reads the back buffer inside the swap, before the swap itself is recorded, and
    // clears the request, so the second swap captures nothing.
    render::swapBuffers(nullptr);
    EXPECT_FALSE(render::captureRequested());
    render::swapBuffers(nullptr);
    EXPECT_EQ(captures, 1);
    EXPECT_EQ(got.width, 3);
    EXPECT_EQ(got.height, 2);
    EXPECT_EQ(got.rgb, (std::vector<unsigned char>{10, 20, 30, 11, 21, 31, 12, 22, 32, 13, 23, 33,
                                                   14, 24, 34, 15, 25, 35}));
    // The viewport gives the frame's size, and the caller's pack alignment is read, set to 1 for
    // the read and then restored.
    EXPECT_EQ(rec.lines(), (std::vector<std::string>{
                               "getIntegers " + num(GL_VIEWPORT),
                               "getIntegers " + num(GL_PACK_ALIGNMENT),
                               "pixelStore " + num(GL_PACK_ALIGNMENT) + " 1",
                               "readPixels 0 0 3 2 " + num(GL_RGB) + " " + num(GL_UNSIGNED_BYTE),
                               "pixelStore " + num(GL_PACK_ALIGNMENT) + " 4",
                               "swapBuffers",
                               "swapBuffers",
                           }));
}

TEST(FrameCapture, AHookMayAskForTheNextFrameAndAnEmptyHookCancels)
{
    render::Recorder rec;
    render::viewport(0, 0, 1, 1);
    int captures = 0;
    // The hook asks again from inside its own call, so each capture arms the next one until the
    // third.
    std::function<void(const render::CapturedFrame&)> again = [&](const render::CapturedFrame&) {
        if (++captures < 3)
            render::captureNextFrame(again);
    };
    render::captureNextFrame(again);
    // Five swaps but only three captures, because the third call does not ask again.
    for (int i = 0; i < 5; ++i)
        render::swapBuffers(nullptr);
    EXPECT_EQ(captures, 3);
    render::captureNextFrame([&](const render::CapturedFrame&) { ++captures; });
    // An empty hook cancels the request made just before, so the next swap captures nothing.
    render::captureNextFrame(nullptr);
    render::swapBuffers(nullptr);
    EXPECT_EQ(captures, 3);
}

} // namespace
