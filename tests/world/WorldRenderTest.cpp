// World rendering through the drawing seam's recorder: what is drawn per frame
// with and without octree culling, the node visibility rules, vertex colours
// and the two pulses, texture bindings and the fountains' bursts.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "WorldTestSupport.h"
#include "core/Camera.h"
#include "core/Settings.h"
#include "effects/ParticleSystem.h"
#include "render/Recorder.h"
#include "support/GlobalsGuard.h"
#include "world/WorldHooks.h"

#include <cstdlib>

using namespace fixtures;

namespace {

// One begin/end block of GL_TRIANGLES as the recording saw it. It holds the texture bound when its
// first vertex arrived and that vertex's x and z, which the tests use to tell triangles apart and
// to check drawing order.
struct DrawnTriangle {
    unsigned texture;
    float firstX, firstZ;
    int colours; // glColor3f calls inside the triangle
};

// What the drawing seam's recorder saw, gathered call by call.
struct Recording {
    std::vector<DrawnTriangle> triangles;
    std::vector<std::string> calls; // the non-triangle calls
    // The texture name from the last bindTexture. a[1] is read because the call carries the target
    // first and the name second, as in "bindTexture <GL_TEXTURE_2D> 7".
    unsigned bound = 0;
    // True only between a GL_TRIANGLES begin and its end. vertices and colours are reset at each
    // such begin, so their counts belong to one block.
    bool inside = false;
    int vertices = 0;
    int colours = 0;
    struct Burst {
        float x, y, z;
        int count, kind;
        bool fromPlayer;
    };
    std::vector<Burst> bursts;
    // Everything is in view unless a test replaces this; RecordingView answers the culling's
    // questions from it.
    std::function<bool(float, float, float, float)> inView = [](float, float, float, float) {
        return true;
    };

    // Folds each recorded call into the summary. Matrix calls, colour3ub and non-triangle begins
    // become strings in calls; a triangles block becomes one DrawnTriangle; colour3f is only
    // counted; other calls are ignored.
    void take(const render::Call& call)
    {
        const std::vector<double>& a = call.args;
        switch (call.op) {
        case render::Op::bindTexture:
            bound = static_cast<unsigned>(a[1]);
            break;
        case render::Op::pushMatrix:
            calls.push_back("push");
            break;
        case render::Op::popMatrix:
            calls.push_back("pop");
            break;
        case render::Op::loadIdentity:
            calls.push_back("identity");
            break;
        case render::Op::lookAt:
            calls.push_back("lookAt");
            break;
        case render::Op::colour3ub:
            // text() starts with "colour3ub " (10 characters), so substr(10) keeps the three
            // values, giving e.g. "colour 255 255 255".
            calls.push_back("colour " + call.text().substr(10));
            break;
        case render::Op::colour3f:
            ++colours;
            break;
        case render::Op::begin:
            if (a[0] == GL_TRIANGLES) {
                inside = true;
                vertices = 0;
                colours = 0;
            } else {
                calls.push_back("fan");
            }
            break;
        case render::Op::end:
            // The entry was pushed on the block's first vertex; end fills in how many colour3f
            // calls the block made.
            if (inside)
                triangles.back().colours = colours;
            inside = false;
            break;
        case render::Op::vertex3f:
            // vertices++ == 0 holds only for a block's first vertex, so each block yields one
            // entry whatever its vertex count.
            if (inside && vertices++ == 0)
                triangles.push_back(
                    DrawnTriangle{bound, static_cast<float>(a[0]), static_cast<float>(a[2]), 0});
            break;
        default:
            break;
        }
    }
};

// The current test's recording, set in SetUp and cleared in TearDown. The view and the sink,
// called from inside render, reach it only through this pointer.
Recording* g_rec = nullptr;

// The culling's view test, answered by the recording's inView.
class RecordingView : public ViewCulling {
public:
    // Corner tests arrive as points with r == 0, and centre tests arrive with a radius, which is
    // how the cases below tell them apart.
    bool sphereInView(float x, float y, float z, float r) override
    {
        return g_rec->inView(x, y, z, r);
    }
};

// The fountains' bursts, as the game's particle sink would get them.
class RecordingSink : public ParticleSink {
public:
    // Keeps both the burst's values and the particle system it was aimed at, so a test can check
    // that render passed its own target through.
    void emit(ParticleSystem* particles, float x, float y, float z, int count, int kind,
              bool fromPlayer) override
    {
        g_rec->bursts.push_back(Recording::Burst{x, y, z, count, kind, fromPlayer});
        targets.push_back(particles);
    }
    std::vector<ParticleSystem*> targets;
};

// Installs the recording view in the hooks and routes every recorded call into rec. Each test
// starts with vertex lighting and octree rendering on, and both pulses rising from 0.
class RenderTest : public WorldTest {
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        // The previous view hook is kept so TearDown can put it back.
        saved = g_worldHooks.view;
        g_worldHooks.view = &view;
        g_rec = &rec;
        recorder.onCall = [this](const render::Call& call) { rec.take(call); };
        g_settings.vertexLighting = true;
        g_settings.octreeRendering = true;
        // The pulse counters and directions are globals that survive level loads, so each test
        // must reset them itself.
        g_pulseUpA = g_pulseUpB = true;
        g_pulseCounterA = g_pulseCounterB = 0;
    }
    void TearDown() override
    {
        g_worldHooks.view = saved;
        g_rec = nullptr;
        WorldTest::TearDown();
    }
    // Clears what the previous frame left, bursts included, since fountains emit during render.
    // Then it draws with no particle system.
    void frame()
    {
        rec.triangles.clear();
        rec.calls.clear();
        rec.bursts.clear();
        recorder.clear();
        world.render(nullptr);
    }
    render::Recorder recorder;
    Recording rec;
    RecordingView view;
    ViewCulling* saved = nullptr;
    testsupport::GlobalsGuard globals; // the settings put back after TearDown
};

// 160 small triangles spread over a 1000-unit floor (the root splits) and
// one triangle straddling the plane x = 500 between two children.
levelfile::Level splitLevel()
{
    // A grid of 16 columns 60 apart and 10 rows 90 apart, with textures alternating 0 and 1. For
    // example, i = 17 gives x = 1·60+10 = 70 and z = 1·90+10 = 100.
    std::vector<levelfile::Polygon> polygons;
    for (int i = 0; i < 160; ++i) {
        const double x = (i % 16) * 60 + 10, z = (i / 16) * 90 + 10;
        polygons.push_back(levelfile::polygonWithPlane(
            i % 2, {vtx(x, 0, z), vtx(x, 0, z + 5), vtx(x + 5, 0, z + 5)}));
    }
    // Running from x 497 to 510, this triangle crosses x = 500. The test below asserts it is
    // listed in two children, and it is index 160.
    polygons.push_back(
        levelfile::polygonWithPlane(0, {vtx(497, 0, 10), vtx(497, 0, 20), vtx(510, 0, 20)}));
    // A vertical triangle reaching y = 1000, so the level spans 1000 units upward as well as
    // across.
    polygons.push_back(
        levelfile::polygonWithPlane(0, {vtx(0, 0, 0), vtx(0, 1000, 0), vtx(1, 0, 0)}));
    return levelWith(polygons);
}

} // namespace

// With the octree off, nothing is culled even though inView refuses everything. Each triangle gets
// three colour3f calls (vertex lighting is on), and no visited marks are set. The frame opens with
// push, identity, lookAt and ends with pop and then white.
TEST_F(RenderTest, WithoutOctreeEveryTriangleIsDrawnInArrayOrderAndNoneIsMarked)
{
    ASSERT_EQ(loadLevel(splitLevel()), kLoadOk);
    g_settings.octreeRendering = false;
    rec.inView = [](float, float, float, float) { return false; };
    frame();
    const int n = world.worldTriangleCount();
    ASSERT_EQ(static_cast<int>(rec.triangles.size()), n);
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(rec.triangles[i].firstX, world.worldTriangles()[i].vertices[0].x);
        EXPECT_EQ(rec.triangles[i].colours, 3);
        EXPECT_FALSE(world.isVisited(&world.worldTriangles()[i]));
    }
    EXPECT_EQ(rec.calls[0], "push");
    EXPECT_EQ(rec.calls[1], "identity");
    EXPECT_EQ(rec.calls[2], "lookAt");
    EXPECT_EQ(rec.calls[rec.calls.size() - 2], "pop");
    EXPECT_EQ(rec.calls.back(), "colour 255 255 255");
}

// The straddler sits in two visible leaves but must appear once per frame. The second frame must
// again draw every triangle, so the first frame's marks cannot suppress drawing.
TEST_F(RenderTest, ATriangleInTwoVisibleLeavesIsDrawnOnce)
{
    ASSERT_EQ(loadLevel(splitLevel()), kLoadOk);
    ASSERT_TRUE(world.octreeRoot->hasChildren);
    // Only points and spheres below the root's far corner are in view, so
    // the root is descended (its corner 7 is out) and the children drawn.
    int leavesListing = 0;
    const Polygon* straddler = &world.worldTriangles()[160];
    ASSERT_EQ(straddler->vertices[0].x, 497.0f);
    for (const OctreeNode* child : world.octreeRoot->children) {
        for (int i = 0; i < child->polygonCount; ++i)
            leavesListing += child->polygons[i] == straddler;
    }
    ASSERT_EQ(leavesListing, 2);
    const float top = world.octreeRoot->maxX;
    rec.inView = [top](float x, float y, float z, float) {
        return !(x == top && y == top && z == top);
    };
    for (int f = 0; f < 2; ++f) {
        frame();
        EXPECT_EQ(static_cast<int>(rec.triangles.size()), world.worldTriangleCount())
            << "frame " << f;
        int straddling = 0;
        for (const DrawnTriangle& t : rec.triangles)
            straddling += t.firstX == 497.0f;
        EXPECT_EQ(straddling, 1);
    }
    for (int i = 0; i < world.worldTriangleCount(); ++i)
        EXPECT_TRUE(world.isVisited(&world.worldTriangles()[i]));
}

// Each case steers which questions the view answers yes to. The first answers none, the second
// only corner 5 as a point, the third only a centre sphere whose radius is the node's z extent,
// and the fourth never. The floor quad's two triangles are drawn exactly when the node counts as
// visible.
TEST_F(RenderTest, NodeVisibilityByCornerOrCentreSphere)
{
    ASSERT_EQ(loadLevel(levelWith({floorQuad(0, 0, 100, 0)})), kLoadOk);
    const OctreeNode* root = world.octreeRoot;
    struct Case {
        const char* what;
        std::function<bool(float, float, float, float)> inView;
        bool visible;
    } cases[] = {
        {"nothing in view", [](float, float, float, float) { return false; }, false},
        {"one corner in view, the centre not",
         [root](float x, float y, float z, float r) {
             return r == 0 && x == root->cornerX[5] && y == root->cornerY[5] &&
                    z == root->cornerZ[5];
         },
         true},
        {"no corner, but the centre sphere of the edge's radius",
         [root](float, float, float, float r) { return r == root->maxZ - root->minZ; }, true},
        {"the centre alone, without the radius",
         [](float, float, float, float r) { return r == 0 && false; }, false},
    };
    for (const Case& c : cases) {
        rec.inView = c.inView;
        EXPECT_EQ(world.isNodeVisible(root), c.visible) << c.what;
        frame();
        EXPECT_EQ(rec.triangles.size(), c.visible ? 2u : 0u) << c.what;
    }
}

// With lighting off, the fourth call (after push, identity, lookAt) sets white. The triangles make
// no colour3f calls, the stored vertex colour is left as loaded, and the pulse counters do not
// step.
TEST_F(RenderTest, VertexLightingOffDrawsWhiteAndChangesNoColour)
{
    levelfile::Level level = levelWith({floorQuad(0, 0, 100, 0)});
    levelfile::Entity light = pointEntity("Light", 0, 10, 0);
    light.property("radius", "200").property("color", "0.5 0.5 0.5 1").property("Type", "1");
    level.entities.push_back(light);
    ASSERT_EQ(loadLevel(level), kLoadOk);
    const float before = world.worldTriangles()[0].vertices[0].r;
    ASSERT_GT(before, 0.0f);
    g_settings.vertexLighting = false;
    frame();
    EXPECT_EQ(rec.calls[3], "colour 255 255 255");
    ASSERT_EQ(rec.triangles.size(), 2u);
    EXPECT_EQ(rec.triangles[0].colours, 0);
    EXPECT_EQ(world.worldTriangles()[0].vertices[0].r, before);
    EXPECT_EQ(g_pulseCounterA, 0);
}

TEST_F(RenderTest, PulsesStepPerVertexAndCarryOverToTheNextLevel)
{
    // One triangle: vertex 0 pulses slowly (A) and fast (B), vertex 1 only A.
    levelfile::Level level = levelWith(
        {levelfile::polygonWithPlane(0, {vtx(0, 0, 0), vtx(0, 0, 30), vtx(300, 0, 300)})});
    // Colour 0 0 0 leaves only the pulses. Per the assertion below, vertex 0 (at the origin) is
    // within both radii, vertex 1 (z = 30) only within 40, and vertex 2 within neither.
    auto lightAt = [](double x, const char* radius, const char* type) {
        levelfile::Entity e = pointEntity("Light", x, 0, 0);
        e.property("radius", radius).property("color", "0 0 0 1").property("Type", type);
        return e;
    };
    level.entities.push_back(lightAt(0, "40", "1"));
    level.entities.push_back(lightAt(0, "5", "2"));
    ASSERT_EQ(loadLevel(level), kLoadOk);
    Vertex* v = world.worldTriangles()[0].vertices;
    ASSERT_TRUE(v[0].pulseA && v[0].pulseB && v[1].pulseA && !v[1].pulseB && !v[2].pulseA);

    frame();
    // The counters step once per pulsing vertex, not per frame: A on vertices 0 and 1 gives 2, B
    // on vertex 0 gives 1. The expected colours imply a step of 0.02 for A and 0.2 for B, so
    // v[0].r = 0.02 + 0.2.
    EXPECT_EQ(g_pulseCounterA, 2);
    EXPECT_EQ(g_pulseCounterB, 1);
    EXPECT_FLOAT_EQ(v[0].r, 0.22f);
    EXPECT_FLOAT_EQ(v[1].g, 0.02f);
    EXPECT_EQ(v[2].b, 0.0f);

    // The fast pulse turns at 100 in the middle of a frame; later vertices
    // of that frame already step the other way.
    g_pulseCounterB = 99;
    g_pulseCounterA = 4999;
    frame();
    EXPECT_FALSE(g_pulseUpA);
    EXPECT_FALSE(g_pulseUpB);
    EXPECT_EQ(g_pulseCounterA, 4999); // up to 5000 on vertex 0, down on vertex 1
    EXPECT_EQ(g_pulseCounterB, 100);
    EXPECT_FLOAT_EQ(v[0].r, 0.44f);  // 0.22 + 0.02 + 0.2
    EXPECT_NEAR(v[1].r, 0.0f, 1e-7); // 0.02 - 0.02: the slow pulse turned on vertex 0

    // Colours clamp at 0 and 1.
    for (int i = 0; i < 10; ++i)
        frame();
    // B now falls by 0.2 per vertex step, so ten frames take the colour past 0, where it clamps.
    // Turning B up again pushes it past 1.
    EXPECT_EQ(v[0].r, 0.0f);
    g_pulseUpB = true;
    for (int i = 0; i < 10; ++i)
        frame();
    EXPECT_EQ(v[0].g, 1.0f);

    // The next level continues from the counters and directions.
    const int a = g_pulseCounterA, b = g_pulseCounterB;
    const bool upA = g_pulseUpA;
    // The new floor has no pulsing vertices, so a frame on it must leave the carried counters and
    // directions unchanged.
    ASSERT_EQ(loadLevel(levelWith({floorQuad(0, 0, 10, 0)})), kLoadOk);
    frame();
    EXPECT_EQ(g_pulseCounterA, a);
    EXPECT_EQ(g_pulseCounterB, b);
    EXPECT_EQ(g_pulseUpA, upA);
}

TEST_F(RenderTest, TexturesAreBoundByIdAndAnUnknownIdDrawsWithoutTexture)
{
    // The two quads use texture ids 1 and 9. The level lists two textures, so id 1 binds
    // textures[1] (12) and id 9 binds 0; each quad makes two triangles.
    levelfile::Level level = levelWith({floorQuad(0, 0, 10, 0, 1), floorQuad(20, 0, 10, 0, 9)});
    ASSERT_EQ(loadLevel(level), kLoadOk);
    world.textures[0].glTexture = 11;
    world.textures[1].glTexture = 12;
    g_settings.octreeRendering = false;
    frame();
    ASSERT_EQ(rec.triangles.size(), 4u);
    EXPECT_EQ(rec.triangles[0].texture, 12u);
    EXPECT_EQ(rec.triangles[1].texture, 12u);
    EXPECT_EQ(rec.triangles[2].texture, 0u);
    EXPECT_EQ(rec.triangles[3].texture, 0u);
}

TEST_F(RenderTest, EveryFountainEmitsABurstEachFrameIntoTheInstalledSink)
{
    levelfile::Level level = levelWith({floorQuad(0, 0, 10, 0)});
    level.entities.push_back(pointEntity("Fountain", 1, 2, 3));
    level.entities.push_back(pointEntity("fountain", 4, 5, 6));
    level.entities.push_back(pointEntity("Fountain", 7, 8, 9));
    level.entities.push_back(pointEntity("Fountain", 10, 11, 12));
    ASSERT_EQ(loadLevel(level), kLoadOk);

    // Without a sink the fountains emit nothing and draw no random numbers.
    const WorldHooks savedHooks = g_worldHooks;
    g_worldHooks.particles = nullptr;
    // The generator is seeded twice with 99 and its first value is captured. If the frame consumed
    // any random number, the next rand() would differ from it.
    std::srand(99);
    const int expectedDraw = std::rand();
    std::srand(99);
    frame();
    EXPECT_TRUE(rec.bursts.empty());
    EXPECT_EQ(std::rand(), expectedDraw);

    RecordingSink sink;
    g_worldHooks.particles = &sink;
    ParticleSystem particles;
    ParticleSystem* const target = &particles;
    for (int f = 0; f < 20; ++f) {
        rec.bursts.clear();
        world.render(target);
        ASSERT_EQ(rec.bursts.size(), 3u);
        EXPECT_EQ(rec.bursts[0].x, 1.0f);
        EXPECT_EQ(rec.bursts[1].y, 8.0f);
        EXPECT_EQ(rec.bursts[2].z, 12.0f);
        for (const Recording::Burst& b : rec.bursts) {
            EXPECT_GE(b.count, 1);
            EXPECT_LE(b.count, 5);
            EXPECT_EQ(b.kind, 5);
            EXPECT_FALSE(b.fromPlayer);
        }
    }
    // 20 frames of 3 bursts each gives 60 targets, all the system passed to render.
    EXPECT_EQ(sink.targets, std::vector<ParticleSystem*>(60, target))
        << "into the system render was given";
    g_worldHooks = savedHooks;
}

TEST_F(RenderTest, TheDebugMarkerIsAMagentaPyramid)
{
    // The marker needs no level: it is a magenta fan followed by a reset to white.
    world.drawMarker(0, 0, 0, 10);
    EXPECT_EQ(rec.calls,
              (std::vector<std::string>{"colour 255 0 255", "fan", "colour 255 255 255"}));
}

// Everything is in view, so the root is drawn from its own list in array order instead of
// descending into children.
TEST_F(RenderTest, ASplitNodeWhollyInViewIsDrawnFromItsOwnList)
{
    ASSERT_EQ(loadLevel(splitLevel()), kLoadOk);
    ASSERT_TRUE(world.octreeRoot->hasChildren);
    // Everything in view: the root's own list (array order) is drawn; a
    // descent would draw child by child, in another order.
    frame();
    ASSERT_EQ(static_cast<int>(rec.triangles.size()), world.worldTriangleCount());
    for (int i = 0; i < world.worldTriangleCount(); ++i)
        ASSERT_EQ(rec.triangles[i].firstX, world.worldTriangles()[i].vertices[0].x) << i;
}

TEST_F(RenderTest, TheSeamRecordsAWholeFrameCallByCall)
{
    levelfile::Level level = levelWith(
        {levelfile::polygonWithPlane(0, {vtx(0, 0, 0), vtx(0, 0, 30), vtx(300, 0, 300)})});
    ASSERT_EQ(loadLevel(level), kLoadOk);
    world.textures[0].glTexture = 7;
    Vertex* v = world.worldTriangles()[0].vertices;
    v[0].r = 0.5f;
    v[1].g = 0.25f;
    v[1].u = 2;
    v[2].v = -1;
    g_settings.octreeRendering = false;
    // The settings are saved so the firstPersonMode change is undone right after the frame.
    Settings frameSettings = g_settings;
    g_settings.firstPersonMode = true; // the camera keeps its own axes
    g_camera.setPosition(1, 2, 3);
    g_camera.setView(0, 0, -1);
    g_camera.setUp(0, 1, 0);
    frame();
    g_settings = frameSettings;
    auto corner = [](const Vertex& x) {
        return std::vector<std::string>{
            render::Call{render::Op::colour3f, {x.r, x.g, x.b}, {}}.text(),
            render::Call{render::Op::texCoord2f, {x.u, x.v}, {}}.text(),
            render::Call{render::Op::vertex3f, {x.x, x.y, x.z}, {}}.text()};
    };
    // lookAt gets the eye (1, 2, 3), the centre eye plus view (1, 2, 2) and up (0, 1, 0). Each
    // corner then records colour3f, texCoord2f and vertex3f, in that order.
    std::vector<std::string> expected = {"pushMatrix", "loadIdentity", "lookAt 1 2 3 1 2 2 0 1 0",
                                         "bindTexture " + std::to_string(GL_TEXTURE_2D) + " 7",
                                         "begin " + std::to_string(GL_TRIANGLES)};
    for (int c = 0; c < 3; ++c) {
        for (const std::string& line : corner(v[c]))
            expected.push_back(line);
    }
    for (const char* line : {"end", "popMatrix", "colour3ub 255 255 255"})
        expected.push_back(line);
    EXPECT_EQ(recorder.lines(), expected);
}
