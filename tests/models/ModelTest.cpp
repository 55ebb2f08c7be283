// Model on a real GL context: loading with its log lines, the gun-slot
// table, each draw's transform, the matrix and colour each draw leaves, and
// how the animated draws step the caller's state.
#include "ModelTestHelpers.h"

#include "core/Camera.h"
#include "core/Settings.h"
#include "models/Md2Model.h"
#include "models/Model.h"
#include "support/GlTestContext.h"

#include "PcxWriter.h"

#include <GL/gl.h>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

using modeltest::decodeMarked;
using modeltest::LogCapture;
using modeltest::RecordingSink;

namespace {

// The mesh stream, with every call also made on the test's GL context.
class GlSink : public RecordingSink {
public:
    // Forward mode makes each recorded call on GL as well, so the matrix and colour checks below
    // see real state.
    GlSink() : RecordingSink(render::Recorder::forward) {}
};

// Also keeps the model-view matrix in force when each batch begins.
class MatrixSink : public GlSink {
public:
    void take(const render::Call& call) override
    {
        // Recorded first, then the matrix is read, so each batch adds one matrix in draw order;
        // the indices in the transform test rely on this.
        GlSink::take(call);
        if (call.op == render::Op::begin) {
            std::array<float, 16> m;
            glGetFloatv(GL_MODELVIEW_MATRIX, m.data());
            matrices.push_back(m);
        }
    }
    std::vector<std::array<float, 16>> matrices;
};

// Multiplies a point with w = 1 by a column-major GL matrix and drops w; m[12] to m[14] hold the
// translation.
std::array<float, 3> apply(const std::array<float, 16>& m, float x, float y, float z)
{
    return {m[0] * x + m[4] * y + m[8] * z + m[12], m[1] * x + m[5] * y + m[9] * z + m[13],
            m[2] * x + m[6] * y + m[10] * z + m[14]};
}

void expectPoint(const std::array<float, 3>& expected, const std::array<float, 3>& got,
                 const char* what)
{
    // 1e-4 leaves room for float rounding in the rotations.
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(expected[i], got[i], 1e-4f) << what << " component " << i;
}

std::array<float, 16> modelView()
{
    std::array<float, 16> m;
    glGetFloatv(GL_MODELVIEW_MATRIX, m.data());
    return m;
}

GLint stackDepth()
{
    GLint d = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &d);
    return d;
}

// Entries 0, 5, 10 and 15, where i % 5 == 0, form the diagonal; the compare is exact.
bool isIdentity(const std::array<float, 16>& m)
{
    for (int i = 0; i < 16; ++i)
        if (m[i] != ((i % 5 == 0) ? 1.0f : 0.0f))
            return false;
    return true;
}

std::array<float, 4> currentColour()
{
    std::array<float, 4> c;
    glGetFloatv(GL_CURRENT_COLOR, c.data());
    return c;
}

class ModelDraw : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(gl.ok()) << gl.why();
        // The settings are globals shared by all tests, so they are saved here and put back in
        // TearDown.
        savedFirstPerson = g_settings.firstPersonMode;
        savedCutScene = g_settings.cutSceneRunning;
        g_settings.firstPersonMode = true; // the camera keeps its own axes
        g_settings.cutSceneRunning = false;
        // Camera at (0, 0, 10) looking down -z with y up; the transform test's expected points
        // depend on this.
        g_camera.setPosition(0, 0, 10);
        g_camera.setView(0, 0, -1);
        g_camera.setUp(0, 1, 0);
        glMatrixMode(GL_MODELVIEW);
        // Each test starts from the identity model-view.
        glLoadIdentity();
    }
    void TearDown() override
    {
        g_settings.firstPersonMode = savedFirstPerson;
        g_settings.cutSceneRunning = savedCutScene;
    }

    // A mesh of `frames` marked frames tagged `tag` (its z), kept until the end.
    Md2Model* mesh(int frames, int tag)
    {
        // The fixture owns the meshes; the model holds only their pointers, which stay valid until
        // the test ends.
        meshes.push_back(decodeMarked(frames, tag));
        return meshes.back().get();
    }

    // Body tagged 100 and guns tagged by their slot number.
    void fillModel(int frames = 3)
    {
        // init comes first because it clears every slot.
        model.init();
        model.body = mesh(frames, 100);
        // Slots are numbered from 1 and stored at index slot - 1; each gun's z tag is its slot
        // number, so a drawn z tells which gun was shown.
        for (int slot = 1; slot <= Model::kGunSlots; ++slot)
            model.guns[slot - 1] = mesh(frames, slot);
    }

    GlTestContext gl;
    Model model;
    std::vector<std::unique_ptr<Md2Model>> meshes;
    bool savedFirstPerson = false;
    bool savedCutScene = false;
};

TEST_F(ModelDraw, InitClearsTheSlotsAndLogs)
{
    LogCapture log;
    // A non-default speed and a body, both undone by init.
    model.animationSpeed = 3.0f;
    model.body = mesh(1, 1);
    model.init();
    EXPECT_EQ(nullptr, model.body);
    for (Md2Model* g : model.guns)
        EXPECT_EQ(nullptr, g);
    // init resets the speed to 0.25 and logs one line.
    EXPECT_EQ(0.25f, model.animationSpeed);
    EXPECT_EQ("Model Initialized\n", log.text());
}

TEST_F(ModelDraw, LoadLogsAMissingBodyAndLoadGunsCarriesOnPastAMissingSlot)
{
    modeltest::writeFile("gun.md2", content::buildMd2(modeltest::markedMesh(1)));
    modeltest::writeFile("gun.pcx", content::makeSolidPcx(64, 32, 5, 5, 5));
    LogCapture log;
    model.init();
    // A body mesh that is not found leaves body null and logs.
    model.load("models/nothing.md2", "gun.pcx");
    EXPECT_EQ(nullptr, model.body);
    // Six mesh and skin pairs, one per slot; slot 3's mesh is not found and the other slots still
    // load.
    model.loadGuns("gun.md2", "gun.pcx", "gun.md2", "gun.pcx", "missing.md2", "gun.pcx", "gun.md2",
                   "gun.pcx", "gun.md2", "gun.pcx", "gun.md2", "gun.pcx");
    for (int slot = 1; slot <= Model::kGunSlots; ++slot) {
        // gun() takes slot numbers from 1.
        if (slot == 3)
            EXPECT_EQ(nullptr, model.gun(slot));
        else
            EXPECT_NE(nullptr, model.gun(slot)) << slot;
    }
    EXPECT_EQ("Model Initialized\n"
              "-- models/nothing.md2 Model file not found. Model is not loaded --\n"
              "-- Gun Model file 3 not found. Model is not loaded --\n",
              log.text());
    model.load("gun.md2", "gun.pcx");
    EXPECT_NE(nullptr, model.body);
    // These meshes came from files, not from the fixture's list, so the test deletes them.
    for (Md2Model* g : model.guns)
        delete g;
    delete model.body;
}

// A mesh whose key frames are not finite is refused with the line of any
// other broken mesh, and the model stays without a body.
TEST_F(ModelDraw, AMeshWithFramesThatAreNotFiniteIsRefusedWithItsLine)
{
    content::Md2Mesh broken = modeltest::markedMesh(2);
    // NaN in frame 1's offset on y.
    broken.frames[1].translate[1] = std::nanf("");
    modeltest::writeFile("nan.md2", content::buildMd2(broken));
    modeltest::writeFile("nan.pcx", content::makeSolidPcx(64, 32, 5, 5, 5));
    LogCapture log;
    model.init();
    model.load("nan.md2", "nan.pcx");
    EXPECT_EQ(nullptr, model.body);
    // The refusal gives two lines: the general not-loaded line, then the reason.
    EXPECT_EQ("Model Initialized\n"
              "-- nan.md2 Model file not found. Model is not loaded --\n"
              "-- Model file nan.md2 is refused: key frame 1 is not finite --\n",
              log.text());
}

// A mesh file that is there but damaged is named with why, after the line
// that says it is not loaded, for the body and for a gun slot; a missing
// mesh file has only that line.
TEST_F(ModelDraw, ADamagedMeshFileLogsWhy)
{
    auto bytes = content::buildMd2(modeltest::markedMesh(2));
    modeltest::writeFile("skin.pcx", content::makeSolidPcx(64, 32, 5, 5, 5));
    auto frames = bytes;
    // Three frames declared in a two-frame file; next, version 6; then only the first 20 bytes.
    content::patchLe32(frames, 4 * content::Md2Header::kNumFrames, 3);
    modeltest::writeFile("frames.md2", frames);
    auto version = bytes;
    content::patchLe32(version, 4, 6);
    modeltest::writeFile("version.md2", version);
    modeltest::writeFile("short.md2", std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 20));
    struct Case {
        const char* mesh;
        const char* why;
    };
    const Case cases[] = {
        {"frames.md2", "-- Model file frames.md2 is refused: key frames outside the file --\n"},
        {"version.md2",
         "-- Model file version.md2 is refused: MD2 version 6 (only 8 is read) --\n"},
        {"short.md2", "-- Model file short.md2 is refused: shorter than an MD2 header --\n"},
        {"missing.md2", ""},
    };
    // Each damaged file is tried as the body and then as gun slot 2.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mesh);
        {
            LogCapture log;
            model.load(c.mesh, "skin.pcx");
            EXPECT_EQ(nullptr, model.body);
            EXPECT_EQ(std::string("-- ") + c.mesh +
                          " Model file not found. Model is not loaded --\n" + c.why,
                      log.text());
        }
        {
            LogCapture log;
            // Null pairs leave the other slots empty; slot 1 still logs its not-found line ahead
            // of slot 2's.
            model.loadGuns(nullptr, nullptr, c.mesh, "skin.pcx", nullptr, nullptr, nullptr, nullptr,
                           nullptr, nullptr, nullptr, nullptr);
            EXPECT_EQ(nullptr, model.gun(2));
            // Later slots log too, so only the text before slot 3's line is compared.
            const std::string text = log.text();
            EXPECT_EQ(std::string("-- Gun Model file 1 not found. Model is not loaded --\n") +
                          "-- Gun Model file 2 not found. Model is not loaded --\n" + c.why,
                      text.substr(0, text.find("-- Gun Model file 3")));
        }
    }
}

// A mesh refused for its skin logs why, after the line that says it is not
// loaded, for the body and for a gun slot.
TEST_F(ModelDraw, AMeshRefusedForItsSkinLogsWhy)
{
    modeltest::writeFile("skinless.md2", content::buildMd2(modeltest::markedMesh(1)));
    // An 8-bit BMP: 2 x 2, its palette of 4 entries, rows padded to 4 bytes.
    std::vector<std::uint8_t> bmp8 = content::makeBmp24(2, 2, std::vector<std::uint8_t>(12, 7));
    // Byte 28 of a BMP header holds its bits per pixel.
    bmp8[28] = 8;
    modeltest::writeFile("skin8.bmp", bmp8);
    auto pcx24 = content::makeSolidPcx(4, 4, 1, 2, 3);
    // Byte 65 of a PCX header holds its plane count.
    pcx24[65] = 3;
    modeltest::writeFile("skin24.pcx", pcx24);
    modeltest::writeFile("skin.tga", content::makeSolidPcx(4, 4, 1, 2, 3));
    // 1000 bytes of 1 under a .pcx name.
    modeltest::writeFile("skinbad.pcx", std::vector<std::uint8_t>(1000, 1));
    // The rows of 8 x 8 pixels under bounds of 8 x 9: the last row is missing.
    auto shortPcx = content::makeSolidPcx(8, 8, 1, 2, 3);
    // Bytes 10 and 11 of a PCX header hold the bottom bound; a low byte of 8 makes rows 0 to 8,
    // one more than the data holds.
    shortPcx[10] = 8;
    modeltest::writeFile("skinshort.pcx", shortPcx);
    // 4097 x 4096 pixels of one colour: one row of 4097 stored 4096 times.
    const auto onePcxRow = content::makeSolidPcx(4097, 1, 1, 2, 3);
    // The first 128 bytes are the header and the last 769 the palette with the byte before it, so
    // what lies between is one encoded row.
    std::vector<std::uint8_t> hugePcx(onePcxRow.begin(), onePcxRow.begin() + 128);
    for (int y = 0; y < 4096; ++y)
        hugePcx.insert(hugePcx.end(), onePcxRow.begin() + 128, onePcxRow.end() - 769);
    hugePcx.insert(hugePcx.end(), onePcxRow.end() - 769, onePcxRow.end());
    // Bottom bound 0x0FFF = 4095 gives 4096 rows of 4097 pixels, one pixel wider than the limit.
    hugePcx[10] = 0xFF;
    hugePcx[11] = 0x0F;
    modeltest::writeFile("skinhuge.pcx", hugePcx);

    struct Case {
        const char* skin;
        const char* why;
    };
    const Case cases[] = {
        {"skin8.bmp", "-- Skin skin8.bmp is refused: a BMP of 8 bits a pixel (only 24-bit BMP "
                      "skins are read) --\n"},
        {"skin24.pcx", "-- Skin skin24.pcx is refused: a PCX of 8 bits in 3 planes (only 8 bits in "
                       "1 plane are read) --\n"},
        {"skin.tga", "-- Skin skin.tga is refused: not a BMP or PCX picture --\n"},
        {"skinbad.pcx", "-- Skin skinbad.pcx is refused: not a PCX picture --\n"},
        {"skinshort.pcx", "-- Skin skinshort.pcx is refused: PCX data that ends before the "
                          "picture is filled --\n"},
        {"skinhuge.pcx", "-- Skin skinhuge.pcx is refused: a PCX of 4097 x 4096 pixels (at most "
                         "4096 x 4096 pixels are read) --\n"},
        {"noskin.pcx", "-- Skin noskin.pcx is refused: the file is not found --\n"},
    };
    // Each bad skin is tried with a good mesh, as the body and as gun slot 1.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skin);
        {
            LogCapture log;
            model.load("skinless.md2", c.skin);
            EXPECT_EQ(nullptr, model.body);
            EXPECT_EQ(
                std::string("-- skinless.md2 Model file not found. Model is not loaded --\n") +
                    c.why,
                log.text());
        }
        {
            LogCapture log;
            model.loadGuns("skinless.md2", c.skin, nullptr, nullptr, nullptr, nullptr, nullptr,
                           nullptr, nullptr, nullptr, nullptr, nullptr);
            const std::string text = log.text();
            // find returning 0 means the log begins with these two lines.
            EXPECT_EQ(0u, text.find(std::string(
                                        "-- Gun Model file 1 not found. Model is not loaded --\n") +
                                    c.why))
                << text;
        }
    }
    // A mesh that is not there says only that.
    LogCapture log;
    // The mesh is looked for first, so when it is not found the bad skin is never read.
    model.load("nothing.md2", "skin8.bmp");
    EXPECT_EQ("-- nothing.md2 Model file not found. Model is not loaded --\n", log.text());
}

TEST_F(ModelDraw, ViewGunShowsTheSlotOfTheWeaponAndSlotOneForOtherWeapons)
{
    fillModel();
    // Weapons 0 to 5 map to slots 1, 2, 3, 5, 6 and 4; any other weapon, such as 7 or -1, to slot
    // 1.
    const std::pair<int, int> table[] = {{0, 1}, {1, 2}, {2, 3}, {3, 5}, {4, 6},
                                         {5, 4}, {6, 1}, {7, 1}, {-1, 1}};
    for (const auto& [weapon, slot] : table) {
        EXPECT_EQ(slot, gunSlotForWeapon(weapon)) << weapon;
        GlSink sink;
        model.drawViewGun(weapon);
        ASSERT_FALSE(sink.vertices.empty()) << weapon;
        EXPECT_EQ(static_cast<float>(slot), sink.vertices[0].z) << "weapon " << weapon;
        // x of 0 shows the view gun is drawn at key frame 0.
        EXPECT_EQ(0.0f, sink.vertices[0].x) << "key frame 0";
    }
    // With slot 1 empty, weapon 7 falls back to it and draws nothing.
    model.guns[0] = nullptr;
    GlSink sink;
    model.drawViewGun(7);
    EXPECT_TRUE(sink.vertices.empty());
    // Slot numbers 0 and 7 lie outside the six slots and give null.
    EXPECT_EQ(nullptr, model.gun(0));
    EXPECT_EQ(nullptr, model.gun(7));
}

TEST_F(ModelDraw, EachDrawPlacesTheMeshAsItsTransformSays)
{
    // 178 frames so key frame 177, which the corpse draws, exists.
    fillModel(178);
    MatrixSink sink;
    AnimationState state;

    model.drawViewGun(0);                            // eye space, no camera
    model.drawCorpse(177, Vector3(5, 6, 7));         // rotations -x then z
    model.drawAt(Vector3(5, 6, 7), nullptr, 2.0f);   // uniform scale
    model.drawEnemy(Vector3(5, 6, 7), 90.0f, state); // yaw about the model's z
    int frame = 0, next = 1;
    float interpolation = 0.0f;
    model.drawAnimatedAt(Vector3(5, 6, 7), 90.0f, 2.0f, 0, 2, frame, next, interpolation, 0.25f);
    // Order: view gun, corpse, drawAt, enemy body, enemy gun, animated; each marked mesh draws
    // three vertices, so vertices[3] below opens the corpse's batch.
    ASSERT_EQ(6u, sink.matrices.size()); // the enemy draws its body and gun slot 1

    // The meshes are z-up; the game's world is y-up, and the camera stands
    // at (0, 0, 10) looking down -z.
    expectPoint({1, -15, -6}, apply(sink.matrices[0], 1, 0, 0), "view gun x");
    expectPoint({1, -14, -5}, apply(sink.matrices[0], 0, 0, 1), "view gun z");
    // World (5, 6, 7) sits at eye (5, 6, -3) with the camera at z 10; the corpse's model x turns
    // to eye -z and its model z to eye +y.
    expectPoint({5, 6, -4}, apply(sink.matrices[1], 1, 0, 0), "corpse x");
    expectPoint({5, 7, -3}, apply(sink.matrices[1], 0, 0, 1), "corpse z");
    // drawAt with scale 2 moves model x 2 along x and model z 2 along y, with no turn.
    expectPoint({7, 6, -3}, apply(sink.matrices[2], 1, 0, 0), "drawAt x");
    expectPoint({5, 8, -3}, apply(sink.matrices[2], 0, 0, 1), "drawAt z");
    // Yaw 90 turns the enemy's model x to eye -z, the same axes as the corpse.
    expectPoint({5, 6, -4}, apply(sink.matrices[3], 1, 0, 0), "enemy x");
    expectPoint({5, 7, -3}, apply(sink.matrices[3], 0, 0, 1), "enemy z");
    // The enemy's gun is drawn with the body's matrix.
    EXPECT_EQ(sink.matrices[3], sink.matrices[4]);
    // Yaw 90 with scale 2: model x goes 2 along -z, model z 2 along y.
    expectPoint({5, 6, -5}, apply(sink.matrices[5], 1, 0, 0), "animated x");
    expectPoint({5, 8, -3}, apply(sink.matrices[5], 0, 0, 1), "animated z");
    // The corpse is key frame 177 whatever frame is passed.
    EXPECT_EQ(177.0f, sink.vertices[3].x);
}

TEST_F(ModelDraw, CameraDrawsLeaveTheIdentityAndTheOthersTheCallersMatrix)
{
    fillModel(178);
    AnimationState state;
    int frame = 0, next = 1;
    float interpolation = 0.0f;
    struct Case {
        const char* name;
        bool leavesIdentity;
        std::function<void()> draw;
    } cases[] = {
        {"drawAvatar", true, [&] { model.drawAvatar(Vector3(1, 2, 3), 10.0f, state, 0.25f, 0); }},
        {"drawEnemy", true, [&] { model.drawEnemy(Vector3(1, 2, 3), 10.0f, state); }},
        {"drawAt", true, [&] { model.drawAt(Vector3(1, 2, 3), nullptr, 1.0f); }},
        {"drawAnimatedAt", true,
         [&] {
             model.drawAnimatedAt(Vector3(1, 2, 3), 0, 1, 0, 2, frame, next, interpolation, 0.25f);
         }},
        {"drawCorpse", false, [&] { model.drawCorpse(177, Vector3(1, 2, 3)); }},
        {"drawViewGun", false, [&] { model.drawViewGun(2); }},
        {"drawStatic", false, [&] { model.drawStatic(model.body); }},
    };
    GlSink sink;
    for (const Case& c : cases) {
        glLoadIdentity();
        glTranslatef(3, 4, 5);
        // The test pushes its own level so the depth check catches a draw that leaves one pushed
        // or pops one too many.
        glPushMatrix();
        glRotatef(30, 0, 1, 0);
        const auto before = modelView();
        const GLint depth = stackDepth();
        // A colour other than white, so the reset to white after each draw is seen.
        glColor3f(0.2f, 0.3f, 0.4f);
        sink.clear();
        c.draw();
        EXPECT_FALSE(sink.vertices.empty()) << c.name;
        EXPECT_EQ(depth, stackDepth()) << c.name;
        // Draws placed through the camera leave the identity; the others restore the caller's
        // rotated matrix.
        if (c.leavesIdentity)
            EXPECT_TRUE(isIdentity(modelView())) << c.name;
        else
            EXPECT_EQ(before, modelView()) << c.name;
        EXPECT_EQ((std::array<float, 4>{1, 1, 1, 1}), currentColour()) << c.name;
        // Pops the test's own level before the next case.
        glPopMatrix();
        // Any GL error raised by the draw or the checks fails the case.
        EXPECT_EQ(GL_NO_ERROR, glGetError()) << c.name;
    }
}

TEST_F(ModelDraw, CorpseWithoutBodyLogsAndKeepsTheMatrixStack)
{
    LogCapture log;
    model.init();
    glTranslatef(1, 2, 3);
    glPushMatrix();
    const auto before = modelView();
    const GLint depth = stackDepth();
    GlSink sink;
    // Without a body the corpse draw logs and touches neither the matrix nor the stack depth.
    model.drawCorpse(177, Vector3(0, 0, 0));
    EXPECT_TRUE(sink.vertices.empty());
    EXPECT_EQ(depth, stackDepth());
    EXPECT_EQ(before, modelView());
    glPopMatrix();
    EXPECT_EQ("Model Initialized\nCORPSE IS NULL\n", log.text());
}

TEST_F(ModelDraw, DrawAtPrefersTheGivenMeshAndLogsWhenThereIsNothing)
{
    LogCapture log;
    model.init();
    Md2Model* gem = mesh(1, 9);
    GlSink sink;
    // The given mesh is drawn even with no body.
    model.drawAt(Vector3(0, 0, 0), gem, 1.0f);
    ASSERT_FALSE(sink.vertices.empty());
    EXPECT_EQ(9.0f, sink.vertices[0].z);

    sink.clear();
    // No mesh given and no body: nothing is drawn and one line is logged; drawAnimatedAt without a
    // body logs the same line.
    model.drawAt(Vector3(0, 0, 0), nullptr, 1.0f);
    EXPECT_TRUE(sink.vertices.empty());
    int frame = 0, next = 1;
    float interpolation = 0.0f;
    model.drawAnimatedAt(Vector3(0, 0, 0), 0, 1, 0, 1, frame, next, interpolation, 0.25f);
    EXPECT_EQ("Model Initialized\nTrying to render a NULL model file\nTrying to render a NULL "
              "model file\n",
              log.text());

    model.body = mesh(1, 100);
    sink.clear();
    // With a body, a null mesh falls back to it.
    model.drawAt(Vector3(0, 0, 0), nullptr, 1.0f);
    ASSERT_FALSE(sink.vertices.empty());
    EXPECT_EQ(100.0f, sink.vertices[0].z);
    sink.clear();
    // drawStatic of null draws nothing.
    model.drawStatic(nullptr);
    EXPECT_TRUE(sink.vertices.empty());
}

TEST_F(ModelDraw, AvatarStepsTheStateForBodyAndGunAndEnemiesAtTheModelsSpeed)
{
    fillModel(50);
    GlSink sink;
    AnimationState player;
    player.lastFrame = 39;
    // Weapon 3 means gun slot 5; the state steps once for the body and once for the gun, 0.25 +
    // 0.25 = 0.5.
    model.drawAvatar(Vector3(0, 0, 0), 270.0f, player, 0.25f, 3);
    ASSERT_EQ(2, sink.batches);
    EXPECT_EQ(100.0f, sink.vertices[0].z);
    EXPECT_EQ(5.0f, sink.vertices[3].z) << "weapon 3 shows gun slot 5";
    EXPECT_FLOAT_EQ(0.5f, player.interpolation);

    // Without its gun the state steps once; without a body nothing is drawn.
    model.guns[4] = nullptr;
    player.interpolation = 0.0f;
    model.drawAvatar(Vector3(0, 0, 0), 270.0f, player, 0.25f, 3);
    EXPECT_FLOAT_EQ(0.25f, player.interpolation);
    Md2Model* body = model.body;
    model.body = nullptr;
    sink.clear();
    model.drawAvatar(Vector3(0, 0, 0), 270.0f, player, 0.25f, 0);
    // Without a body the gun is not drawn either, and the state keeps its 0.25.
    EXPECT_EQ(0, sink.batches);
    EXPECT_FLOAT_EQ(0.25f, player.interpolation);
    model.body = body;

    // Enemies: the model's speed, body and gun slot 1.
    model.animationSpeed = 0.1f;
    AnimationState enemy;
    enemy.lastFrame = 39;
    sink.clear();
    // Speed 0.1 for each of two meshes gives 0 + 0.1 + 0.1 = 0.2; the gun batch's z of 1 shows
    // slot 1.
    model.drawEnemy(Vector3(0, 0, 0), 0.0f, enemy);
    EXPECT_EQ(2, sink.batches);
    EXPECT_EQ(1.0f, sink.vertices[3].z);
    EXPECT_FLOAT_EQ(0.2f, enemy.interpolation);
    model.guns[0] = nullptr;
    // Without slot 1 only the body steps: 0.2 + 0.1 = 0.3.
    model.drawEnemy(Vector3(0, 0, 0), 0.0f, enemy);
    EXPECT_FLOAT_EQ(0.3f, enemy.interpolation);
}

// The game's records reach the same draws through their fields.
struct FakePlayer {
    Vector3 position{0, 0, 0};
    float yaw = 270.0f;
    // Weapon 4 shows gun slot 6.
    int weapon = 4;
    AnimationState animation;
    // The player's own speed, used by drawAvatar; drawEnemy uses the model's.
    float animationSpeed = 0.25f;
};

TEST_F(ModelDraw, PlayerAndEnemyRecordsDrawThroughTheirFields)
{
    fillModel(50);
    FakePlayer player;
    player.animation.lastFrame = 39;
    GlSink sink;
    model.drawViewGun(player);
    ASSERT_FALSE(sink.vertices.empty());
    EXPECT_EQ(6.0f, sink.vertices[0].z);
    // Two steps at the player's 0.25 give 0.5.
    model.drawAvatar(player, player.weapon);
    EXPECT_FLOAT_EQ(0.5f, player.animation.interpolation);
    model.drawEnemy(player); // body and gun slot 1, each at the model's 0.25
    EXPECT_FLOAT_EQ(1.0f, player.animation.interpolation);
}

// A record that carries the animation state as its own named fields.
struct FakeEnemy : AnimationState {
    // Read by drawEnemy alongside the inherited state fields.
    Vector3 position{0, 0, 0};
    float yaw = 0.0f;
};

TEST_F(ModelDraw, RecordsDerivedFromTheStateDrawThroughItsFields)
{
    fillModel(50);
    // Slot 1 empty, so only the body draws and the state steps once at the model's 0.25.
    model.guns[0] = nullptr;
    FakeEnemy enemy;
    enemy.lastFrame = 39;
    GlSink sink;
    model.drawEnemy(enemy);
    EXPECT_EQ(1, sink.batches);
    EXPECT_FLOAT_EQ(0.25f, enemy.interpolation);
}

} // namespace
