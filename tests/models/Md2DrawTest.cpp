// Drawing MD2 meshes through a recording sink: the vertex order, one normal a
// triangle, the key-frame guards, and the stepping of the animation state.
#include "ModelTestHelpers.h"

#include "models/Md2Draw.h"
#include "models/Md2Model.h"

#include <cmath>
#include <gtest/gtest.h>

using modeltest::decodeMarked;
using modeltest::RecordingSink;

namespace {

// Two triangles over four corners, all in frame 0 unless more are asked for;
// frame f lifts every vertex by f in z.
std::unique_ptr<Md2Model> squareMesh(int frames = 1)
{
    content::Md2Mesh mesh;
    // The 64 x 32 skin size turns pixel coordinates into fractions: 16 across is 16 / 64 = 0.25
    // and 8 down is 8 / 32 = 0.25, the values the expected table uses.
    mesh.skinWidth = 64;
    mesh.skinHeight = 32;
    mesh.texCoords = {{0, 0}, {16, 0}, {0, 8}, {16, 8}};
    const std::uint8_t corners[4][3] = {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {10, 10, 0}};
    // Triangle b shares the edge between corners 1 and 2 with a, so together they cover the square
    // from (0, 0) to (10, 10).
    content::Md2Triangle a, b;
    a.vertex[0] = 0, a.vertex[1] = 1, a.vertex[2] = 2;
    a.texCoord[0] = 0, a.texCoord[1] = 1, a.texCoord[2] = 2;
    b.vertex[0] = 1, b.vertex[1] = 3, b.vertex[2] = 2;
    b.texCoord[0] = 1, b.texCoord[1] = 3, b.texCoord[2] = 2;
    mesh.triangles = {a, b};
    for (int f = 0; f < frames; ++f) {
        content::Md2Frame frame;
        for (const auto& c : corners) {
            content::Md2Vertex v;
            v.v[0] = c[0];
            v.v[1] = c[1];
            // Frame f adds f to each z byte, which stays exact only while f is small, as in the
            // three frames used here.
            v.v[2] = static_cast<std::uint8_t>(c[2] + f);
            frame.vertices.push_back(v);
        }
        mesh.frames.push_back(frame);
    }
    const auto bytes = content::buildMd2(mesh);
    // The skin carries texture name 42, which the first test finds bound; decoding divides
    // positions by the last argument, so 1.0 leaves them as the bytes give them.
    return decodeMd2(bytes.data(), bytes.size(), modeltest::plainSkin(64, 32, 42), 1.0f);
}

TEST(Md2Draw, VerticesGoInTheOrder021WithOneNormalATriangle)
{
    auto mesh = squareMesh();
    ASSERT_NE(nullptr, mesh);
    // drawFrame is given no sink, so the expectations read what this sink recorded while it was in
    // scope.
    RecordingSink sink;
    drawFrame(mesh.get(), 0);

    // One batch for the whole mesh, not one per triangle, with the skin bound once.
    EXPECT_EQ(1, sink.batches);
    EXPECT_EQ(1, sink.batchEnds);
    EXPECT_EQ((std::vector<unsigned int>{42}), sink.boundTextures);
    // Two normals and six vertices: one normal and three corners for each triangle.
    ASSERT_EQ(2u, sink.normals.size());
    ASSERT_EQ(6u, sink.vertices.size());
    // Triangle (0, 1, 2) is drawn as corners 0, 2, 1 with their own coordinates.
    const float expected[6][5] = {
        {0, 0, 0, 0, 0},      {0, 0.25f, 0, 10, 0}, {0.25f, 0, 10, 0, 0},
        {0.25f, 0, 10, 0, 0}, {0, 0.25f, 0, 10, 0}, {0.25f, 0.25f, 10, 10, 0},
    };
    // Triangle (1, 3, 2) likewise comes out as corners 1, 2, 3: rows 3 to 5 are (10, 0), (0, 10)
    // and (10, 10).
    for (int i = 0; i < 6; ++i) {
        const auto& v = sink.vertices[i];
        EXPECT_EQ(expected[i][0], v.s) << i;
        EXPECT_EQ(expected[i][1], v.t) << i;
        EXPECT_EQ(expected[i][2], v.x) << i;
        EXPECT_EQ(expected[i][3], v.y) << i;
        EXPECT_EQ(expected[i][4], v.z) << i;
    }
    // (a - b) x (a - c) of the drawn corners, unit length: the drawn order is
    // counter-clockwise seen from -z, so both normals face -z.
    for (const auto& n : sink.normals) {
        // Worked for triangle a: (0, -10, 0) x (-10, 0, 0) = (0, 0, -100), which scales to (0, 0,
        // -1).
        EXPECT_FLOAT_EQ(0.0f, n[0]);
        EXPECT_FLOAT_EQ(0.0f, n[1]);
        EXPECT_FLOAT_EQ(-1.0f, n[2]);
    }
}

TEST(Md2Draw, FaceNormalIsUnitLengthAndZeroForADegenerateTriangle)
{
    // faceNormal, like drawFrame, reports its result to the sink in scope.
    RecordingSink sink;
    faceNormal(Vector3(0, 0, 0), Vector3(0, 0, 5), Vector3(3, 0, 0));
    // Three points on one line give a zero cross product; the expected result is (0, 0, 0) rather
    // than a division by a zero length.
    faceNormal(Vector3(1, 1, 1), Vector3(2, 2, 2), Vector3(3, 3, 3));
    ASSERT_EQ(2u, sink.normals.size());
    // (0, 0, -5) x (-3, 0, 0) = (0, 15, 0).
    EXPECT_EQ((std::array<float, 3>{0, 1, 0}), sink.normals[0]);
    EXPECT_EQ((std::array<float, 3>{0, 0, 0}), sink.normals[1]);
}

TEST(Md2Draw, KeyFramesOutsideTheMeshAndNullMeshesDrawNothing)
{
    auto mesh = squareMesh(3);
    RecordingSink sink;
    // A null mesh, key frame -1 and key frame 3 of a three-frame mesh each draw nothing, not even
    // an empty batch.
    drawFrame(nullptr, 0);
    drawFrame(mesh.get(), -1);
    drawFrame(mesh.get(), 3);
    EXPECT_EQ(0, sink.batches);
    EXPECT_TRUE(sink.vertices.empty());
    // Frame 2 is the last valid one, and squareMesh lifted its z bytes by 2.
    drawFrame(mesh.get(), 2);
    ASSERT_EQ(6u, sink.vertices.size());
    EXPECT_EQ(2.0f, sink.vertices[0].z);
}

// The x of the first drawn vertex of the marked meshes is the shown frame
// (blended); the state after each draw is kept too.
struct Shown {
    // NaN when the draw recorded no vertex, so a skipped draw is told apart from one that showed
    // frame 0.
    float x;
    // A copy of the state after that draw's step.
    AnimationState state;
};

// The state is taken by value and stepped in place by each drawAnimated call, so the caller's copy
// never changes.
std::vector<Shown> run(const Md2Model* mesh, AnimationState state, float rate, int draws)
{
    RecordingSink sink;
    std::vector<Shown> out;
    for (int i = 0; i < draws; ++i) {
        // Cleared before each draw so vertices[0] belongs to this draw alone.
        sink.clear();
        drawAnimated(mesh, state, rate);
        out.push_back({sink.vertices.empty() ? NAN : sink.vertices[0].x, state});
    }
    return out;
}

TEST(Md2Animate, LoopingRangeCyclesWithFourDrawsAFrameAndBlendsTheLastIntoTheFirst)
{
    auto mesh = decodeMarked(50);
    AnimationState state;
    state.firstFrame = 40;
    state.lastFrame = 46;
    state.frame = 40;
    state.nextFrame = 41;
    // Six frames of four draws each, then five more to cover the wrap from frame 45 back to 40.
    const auto shown = run(mesh.get(), state, 0.25f, 6 * 4 + 5);
    for (int k = 0; k < static_cast<int>(shown.size()); ++k) {
        // Range 40..46 shows frames 40 to 45; e.g. draw 21 gives base 40 + 5 = 45 and t = 0.25, so
        // x = 45 + (40 - 45) x 0.25 = 43.75 as 45 blends into 40.
        const int base = 40 + (k / 4) % 6;
        const int next = base == 45 ? 40 : base + 1;
        const float t = (k % 4) * 0.25f;
        EXPECT_EQ(base, shown[k].state.frame) << "draw " << k;
        EXPECT_FLOAT_EQ(base + (next - base) * t, shown[k].x) << "draw " << k;
        // The stored interpolation runs 0.25 ahead of what was shown and reaches 1.0 after every
        // fourth draw; the next draw then moves to the next frame and restarts at 0 before
        // drawing.
        EXPECT_FLOAT_EQ(t + 0.25f, shown[k].state.interpolation) << "draw " << k;
    }
}

TEST(Md2Animate, RangeThatDoesNotLoopStopsOnItsLastShownFrame)
{
    auto mesh = decodeMarked(50);
    AnimationState state;
    state.firstFrame = 40;
    state.lastFrame = 46;
    state.frame = 44;
    state.nextFrame = 45;
    state.interpolation = 0.5f;
    state.loop = 0;
    const auto shown = run(mesh.get(), state, 0.25f, 40);
    // 44.5 is drawn first, then 44.75 after one step of 0.25.
    EXPECT_FLOAT_EQ(44.5f, shown[0].x);
    EXPECT_FLOAT_EQ(44.75f, shown[1].x);
    // Once 45 is reached without looping, the state parks there with interpolation 0 and each
    // later draw shows 45 exactly.
    for (std::size_t k = 2; k < shown.size(); ++k) {
        EXPECT_EQ(45, shown[k].state.frame) << k;
        EXPECT_FLOAT_EQ(45.0f, shown[k].x) << k;
        EXPECT_FLOAT_EQ(0.0f, shown[k].state.interpolation) << k;
    }
}

TEST(Md2Animate, FrameBelowTheRangeIsPulledUpFirst)
{
    auto mesh = decodeMarked(50);
    AnimationState state;
    state.firstFrame = 40;
    state.lastFrame = 46;
    state.frame = 3;
    state.nextFrame = 41;
    state.interpolation = 0.5f;
    const auto shown = run(mesh.get(), state, 0.25f, 1);
    // Frame 3 is raised to the range's first frame 40 before drawing; nextFrame 41 and
    // interpolation 0.5 are kept, giving x = 40.5.
    EXPECT_EQ(40, shown[0].state.frame);
    EXPECT_FLOAT_EQ(40.5f, shown[0].x);
}

TEST(Md2Animate, RangeOutsideTheMeshDrawsNothingAndChangesNothing)
{
    auto mesh = decodeMarked(46);
    // The mesh has frames 0 to 45, so each range has an end outside it: 46 as the last frame, -1
    // as either end, or 46 as the first.
    const std::pair<int, int> ranges[] = {{40, 46}, {-1, 10}, {0, -1}, {46, 47}};
    for (const auto& [first, last] : ranges) {
        AnimationState state;
        state.firstFrame = first;
        state.lastFrame = last;
        state.frame = 2;
        state.nextFrame = 3;
        state.interpolation = 1.0f;
        const auto shown = run(mesh.get(), state, 0.25f, 3);
        // Checked after the third draw, so none of the three draws moved the state.
        EXPECT_TRUE(std::isnan(shown[2].x)) << first << ".." << last;
        EXPECT_EQ(2, shown[2].state.frame);
        EXPECT_EQ(3, shown[2].state.nextFrame);
        EXPECT_EQ(1.0f, shown[2].state.interpolation);
    }
    AnimationState state;
    state.lastFrame = 5;
    const auto none = run(nullptr, state, 0.25f, 1);
    // With a null mesh the interpolation is not stepped from its starting 0.
    EXPECT_EQ(0.0f, none[0].state.interpolation);
}

TEST(Md2Animate, FramesOutsideTheMeshAreNotDrawnWhileTheStateStepsBackIntoRange)
{
    auto mesh = decodeMarked(50);
    AnimationState state;
    state.firstFrame = 0;
    state.lastFrame = 10;
    state.frame = 120; // left over from a longer mesh
    state.nextFrame = 121;
    state.interpolation = 0.5f;
    // Draw 1: frame 120 is not in the mesh and nothing is drawn, yet interpolation steps from 0.5
    // to 1.0; draw 2: that step sends the frame to the range's first frame 0, drawn with x = 0.
    auto shown = run(mesh.get(), state, 0.5f, 2);
    EXPECT_TRUE(std::isnan(shown[0].x));
    EXPECT_FLOAT_EQ(1.0f, shown[0].state.interpolation);
    EXPECT_EQ(0, shown[1].state.frame);
    EXPECT_FLOAT_EQ(0.0f, shown[1].x);

    state.frame = 5;
    // The range is valid but nextFrame -7 is not, so nothing is drawn while interpolation still
    // steps by 0.25.
    state.nextFrame = -7;
    state.interpolation = 0.0f;
    shown = run(mesh.get(), state, 0.25f, 1);
    EXPECT_TRUE(std::isnan(shown[0].x));
    EXPECT_FLOAT_EQ(0.25f, shown[0].state.interpolation);
}

TEST(Md2Animate, BlendedNormalsComeFromTheDrawnPositions)
{
    // Frame 1 of this mesh moves corner 1 up by 10 in z.
    content::Md2Mesh data = modeltest::markedMesh(2);
    // Each vertex is three position bytes and a normal index; the expected corners below read
    // these bytes back as positions.
    data.frames[0].vertices = {{{0, 0, 0}, 0}, {{10, 0, 0}, 0}, {{0, 10, 0}, 0}};
    data.frames[1].vertices = {{{0, 0, 0}, 0}, {{10, 0, 10}, 0}, {{0, 10, 0}, 0}};
    const auto bytes = content::buildMd2(data);
    auto mesh = decodeMd2(bytes.data(), bytes.size(), modeltest::plainSkin(), 1.0f);
    AnimationState state;
    state.lastFrame = 1;
    state.frame = 0;
    state.nextFrame = 1;
    state.interpolation = 0.5f;
    RecordingSink sink;
    drawAnimated(mesh.get(), state, 0.25f);
    // One triangle gives one normal, computed from the blended corners rather than from either
    // frame.
    ASSERT_EQ(1u, sink.normals.size());
    // Drawn corners a = (0,0,0), b = (0,10,0), c = (10,0,5).
    const Vector3 n =
        (Vector3(0, 0, 0) - Vector3(0, 10, 0)).cross(Vector3(0, 0, 0) - Vector3(10, 0, 5));
    // Worked: (0, -10, 0) x (-10, 0, -5) = (50, 0, -100), of length about 111.8.
    const float len = n.length();
    EXPECT_FLOAT_EQ(n.x / len, sink.normals[0][0]);
    EXPECT_FLOAT_EQ(n.y / len, sink.normals[0][1]);
    EXPECT_FLOAT_EQ(n.z / len, sink.normals[0][2]);
    // The third drawn vertex is corner 1, halfway between z 0 and 10.
    EXPECT_FLOAT_EQ(5.0f, sink.vertices[2].z);
}

TEST(Md2Animate, CallerHeldLoopAlwaysLoopsAndAlwaysAdvances)
{
    auto mesh = decodeMarked(10);
    RecordingSink sink;
    int frame = 0, nextFrame = 1;
    float interpolation = 0.0f;
    // At rate 0.5 each frame shows twice; the range 0..3 shows frames 0 to 2 and frame 2 blends
    // into 0, so at interpolation 0.5 x = 2 + (0 - 2) x 0.5 = 1.
    const int expectedFrames[] = {0, 0, 1, 1, 2, 2, 0, 0, 1};
    const float expectedX[] = {0, 0.5f, 1, 1.5f, 2, 1, 0, 0.5f, 1};
    for (int k = 0; k < 9; ++k) {
        sink.clear();
        // No loop flag is passed: the range wraps every time, and frame, nextFrame and
        // interpolation are the caller's variables stepped in place.
        drawAnimatedLoop(mesh.get(), 0, 3, frame, nextFrame, 0.5f, interpolation);
        EXPECT_EQ(expectedFrames[k], frame) << k;
        ASSERT_FALSE(sink.vertices.empty()) << k;
        EXPECT_FLOAT_EQ(expectedX[k], sink.vertices[0].x) << k;
    }

    // Pulled up into the range, and nothing for a range outside the mesh.
    frame = -4;
    interpolation = 0.0f;
    drawAnimatedLoop(mesh.get(), 5, 8, frame, nextFrame, 0.5f, interpolation);
    EXPECT_EQ(5, frame);
    sink.clear();
    // End frame 10 is outside this ten-frame mesh (0 to 9), so nothing is drawn and the 0.5 left
    // by the draw above stays.
    drawAnimatedLoop(mesh.get(), 5, 10, frame, nextFrame, 0.5f, interpolation);
    EXPECT_TRUE(sink.vertices.empty());
    EXPECT_EQ(0.5f, interpolation);
}

} // namespace
