// The decal slots and their drawing: newest first, the last 300 kept, the
// blood textures, reset, and the colour, blend, offset and matrix rules of
// the drawing.
#include "EffectsFixture.h"

#include "render/Recorder.h"

#include <set>
#include <string>

namespace {

using render::Op;

// Builds a one-argument viewport call for `v` and keeps only the text after the first space. The
// number is then printed exactly as the recorder prints it, so expected lines can be built from GL
// enums such as GL_BLEND without writing their digits.
std::string num(double v)
{
    render::Call c{Op::viewport, {v}, {}};
    std::string t = c.text();
    return t.substr(t.find(' ') + 1);
}

// Each decal is placed at x = i, so its first corner's x tells the decals apart when the slots are
// read back.
Vector3 at(int i)
{
    return Vector3(static_cast<float>(i), 0.0f, 0.0f);
}

// Adds a unit square in the plane x = i, with corners (i,0,0), (i,1,0), (i,1,1) and (i,0,1) in
// that order. The type defaults to 0.
void addNumbered(DecalSystem& d, int i, int type = 0)
{
    d.add(at(i), at(i) + Vector3(0, 1, 0), at(i) + Vector3(0, 1, 1), at(i) + Vector3(0, 0, 1),
          type);
}

TEST_F(EffectsTest, DecalsKeepTheLastThreeHundredNewestFirst)
{
    EXPECT_EQ(activeDecals(), 0);
    addNumbered(decals, 0);
    EXPECT_EQ(activeDecals(), 1);
    EXPECT_TRUE(decals.slot(0).active);
    EXPECT_EQ(decals.slot(0).corners[0].x, 0.0f);
    // Adds numbered 1 to 300, so 301 in all counting the first. Slot s must then hold number 300 -
    // s: the newest sits in slot 0, and anything older than the slot count has fallen off.
    for (int i = 1; i <= 300; ++i)
        addNumbered(decals, i);
    EXPECT_EQ(activeDecals(), kDecalSlots);
    for (int s = 0; s < kDecalSlots; ++s)
        ASSERT_EQ(decals.slot(s).corners[0].x, static_cast<float>(300 - s)) << "slot " << s;

    // Reset clears every slot and the primed flag. The next add sets primed again and lands in
    // slot 0.
    decals.reset();
    EXPECT_EQ(activeDecals(), 0);
    EXPECT_FALSE(decals.primed);
    addNumbered(decals, 7);
    EXPECT_TRUE(decals.primed);
    EXPECT_EQ(activeDecals(), 1);
    EXPECT_EQ(decals.slot(0).corners[0].x, 7.0f);
}

TEST_F(EffectsTest, BloodDecalsTakeEitherBloodTexture)
{
    std::set<int> seen;
    // Type 2 picks its texture index by rand(), which the fixture seeds with 1234. Over 40 adds
    // both 1 and 2 must turn up, and nothing else may.
    for (int i = 0; i < 40; ++i) {
        addNumbered(decals, i, 2);
        seen.insert(decals.slot(0).textureIndex);
    }
    EXPECT_EQ(seen, (std::set<int>{1, 2}));
    // Every other type, including the out-of-range 7, 9 and -5, takes texture index 0.
    for (int type : {0, 7, 9, -5}) {
        addNumbered(decals, 0, type);
        EXPECT_EQ(decals.slot(0).textureIndex, 0) << "type " << type;
    }
}

TEST_F(EffectsTest, DecalDrawingRules)
{
    // Names 10, 11 and 12 make each bindTexture line show the bound index, since the name is 10
    // plus the index.
    decals.textures[0].glName = 10;
    decals.textures[1].glName = 11;
    decals.textures[2].glName = 12;
    {
        // Even with no decal, render pushes and pops the matrix once and begins no primitive.
        render::Recorder rec;
        decals.render();
        EXPECT_EQ(rec.count(Op::begin), 0);
        EXPECT_EQ(rec.count(Op::pushMatrix), 1);
        EXPECT_EQ(rec.count(Op::popMatrix), 1);
    }
    // Stored newest first, these three adds give slot 0 type 2, slot 1 type 9 and slot 2 type 0.
    addNumbered(decals, 1, 0);
    addNumbered(decals, 2, 9);
    addNumbered(decals, 3, 2);
    render::Recorder rec;
    decals.render();
    const std::string alpha = "blendFunc " + num(GL_SRC_ALPHA) + " " + num(GL_ONE_MINUS_SRC_ALPHA);
    const std::string additive = "blendFunc " + num(GL_SRC_ALPHA) + " " + num(GL_ONE);
    // The blood texture is whichever of 1 or 2 the random draw gave, read back from slot 0.
    const std::string blood =
        "bindTexture " + num(GL_TEXTURE_2D) + " " + num(10 + decals.slot(0).textureIndex);
    const std::string mark = "bindTexture " + num(GL_TEXTURE_2D) + " 10";
    const std::vector<std::string> expected = {
        "pushMatrix",
        "enable " + num(GL_POLYGON_OFFSET_FILL),
        "polygonOffset -1 -2",
        "enable " + num(GL_BLEND),
        "depthMask 0",
        // Newest first: the blood, the scorch, the dark mark.
        "colour3ub 55 0 0",
        alpha,
        blood,
        "colour3ub 20 20 20",
        additive,
        mark,
        "colour3ub 3 3 3",
        alpha,
        mark,
        "colour3ub 255 255 255",
        "disable " + num(GL_POLYGON_OFFSET_FILL),
        "disable " + num(GL_BLEND),
        "depthMask 1",
        "popMatrix",
    };
    // Only state-changing ops are kept, so the whole sequence can be compared exactly. The offset,
    // blending and depth-write changes wrap every decal, and the colour goes back to white before
    // they are undone.
    EXPECT_EQ(rec.lines({Op::pushMatrix, Op::popMatrix, Op::enable, Op::disable, Op::polygonOffset,
                         Op::depthMask, Op::colour3ub, Op::blendFunc, Op::bindTexture}),
              expected);
    // One lookAt serves all three decals, so the view is applied once per pass.
    EXPECT_EQ(rec.count(Op::lookAt), 1);
    // Slot 0's quad: integer texture coordinates on the corners in order.
    const std::vector<std::string> quad = {
        "begin " + num(GL_QUADS), "texCoord2i 0 0",
        "vertex3f 3 0 0",         "texCoord2i 0 1",
        "vertex3f 3 1 0",         "texCoord2i 1 1",
        "vertex3f 3 1 1",         "texCoord2i 1 0",
        "vertex3f 3 0 1",         "end",
    };
    // The recording holds all three quads. Resizing keeps the first ten lines, which belong to
    // slot 0's quad at x = 3.
    std::vector<std::string> drawn = rec.lines({Op::begin, Op::texCoord2i, Op::vertex3f, Op::end});
    drawn.resize(quad.size());
    EXPECT_EQ(drawn, quad);
    // No GL_DEPTH_BITS value is set on this recorder, and no depthRange call may appear.
    EXPECT_EQ(rec.count(Op::depthRange), 0) << "a 16-bit depth buffer takes the offset alone";
}

TEST_F(EffectsTest, OnADeeperDepthBufferTheMarksDrawNearerAndTheRangeComesBack)
{
    addNumbered(decals, 1, 0);
    for (int bits : {24, 32}) {
        SCOPED_TRACE(bits);
        render::Recorder rec;
        rec.setIntegers(GL_DEPTH_BITS, {bits});
        decals.render();
        // Recording depthRange together with begin checks their order. The range is narrowed
        // before the quad and restored after it. The far end is 1 - 2/65536 = 0.999969482421875.
        const std::vector<std::string> ranges = rec.lines({Op::depthRange, Op::begin});
        const std::vector<std::string> expected = {"depthRange 0 " + num(1.0 - 2.0 / 65536.0),
                                                   "begin " + num(GL_QUADS), "depthRange 0 1"};
        EXPECT_EQ(ranges, expected);
    }
}

} // namespace
