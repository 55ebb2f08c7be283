// Script models on a real GL context: an own model loads its mesh and skin
// (also in a level without shots) and is drawn while a shot plays, facing
// its look-at point; the next load frees it with its texture, the shot
// sounds and every array; a shot sound still playing is kept until it has
// ended. LeakSanitizer checks that nothing of the first load is left behind.
#include "ScriptFixture.h"

#include "audio/Sound3D.h"
#include "core/Camera.h"
#include "models/Md2Model.h"
#include "models/Model.h"
#include "models/ModelTestHelpers.h"
#include "support/GlTestContext.h"

#include "Md2Writer.h"
#include "PcxWriter.h"

#include <GL/gl.h>
#include <array>
#include <cmath>

using scripttest::EntityTable;
using scripttest::Properties;
using scripttest::ScriptTest;

namespace {

class ScriptRelease : public ScriptTest {
protected:
    void SetUp() override
    {
        ScriptTest::SetUp();
        if (HasFatalFailure())
            return;
        if (!gl.ok())
            GTEST_SKIP() << gl.why();
        ASSERT_TRUE(content::writeMd2("rarizor", modeltest::markedMesh(2)));
        modeltest::writeFile("skin.pcx", content::makeSolidPcx(64, 32, 200, 10, 10));
        ASSERT_NO_FATAL_FAILURE(writeSound("voice.wav"));
    }

    // A level with one own model and two shots with sounds.
    static void fillLevel(EntityTable& table)
    {
        table.add("Label", Vector3(0, 5, 0), {{"label_label", "mouth\n"}});
        table.add("Entity", Vector3(10, 0, 0),
                  {{"entity_model", "rarizor\n"}, {"entity_model_text", "skin.pcx\n"}});
        for (const char* n : {"1\n", "2\n"})
            table.add("Camera", Vector3(1, 0, 0),
                      {{"camera_number", n},
                       {"camera_scene", "1\n"},
                       {"camera_sound_file", "voice.wav\n"},
                       {"camera_sound_position", "mouth\n"}});
    }

    GlTestContext gl;
};

TEST_F(ScriptRelease, OwnModelLoadsInALevelWithoutShots)
{
    EntityTable table;
    table.add("Entity", Vector3(10, 0, 0),
              {{"entity_model", "rarizor\n"}, {"entity_model_text", "skin.pcx\n"}});
    load(table);
    EXPECT_FALSE(director.scriptPresent);
    ASSERT_EQ(director.scriptEntityCount, 1);
    const Model* model = director.scriptEntities[0].model;
    ASSERT_NE(model, nullptr);
    ASSERT_NE(model->body, nullptr);
    EXPECT_EQ(model->body->numFrames, 2);
    EXPECT_STREQ(director.scriptEntities[0].modelTexture, "skin.pcx");
}

TEST_F(ScriptRelease, NextLoadFreesModelsTexturesAndSounds)
{
    EntityTable first;
    fillLevel(first);
    load(first);
    ASSERT_EQ(director.scriptEntityCount, 1);
    ASSERT_NE(director.scriptEntities[0].model->body, nullptr);
    const GLuint skin = director.scriptEntities[0].model->body->skin->glName;
    ASSERT_NE(skin, 0u);
    EXPECT_EQ(glIsTexture(skin), GL_TRUE);
    EXPECT_EQ(device->liveBuffers().size(), 2u);

    EntityTable second;
    fillLevel(second);
    load(second);
    EXPECT_EQ(glIsTexture(skin), GL_FALSE);
    EXPECT_EQ(device->liveBuffers().size(), 2u); // only the new level's
    ASSERT_NE(director.scriptEntities[0].model->body, nullptr);
}

TEST_F(ScriptRelease, PlayingShotSoundPlaysToItsEndBeforeItIsReleased)
{
    EntityTable first;
    fillLevel(first);
    load(first);
    ASSERT_TRUE(director.shots[0].soundLoaded);
    ASSERT_TRUE(director.shots[0].sound->play(false));
    std::weak_ptr<platform::RecordedSoundBuffer> playing = device->liveBuffers()[0];
    ASSERT_TRUE(playing.lock()->playing);

    EntityTable empty;
    load(empty);
    ASSERT_FALSE(playing.expired());
    EXPECT_TRUE(playing.lock()->playing);        // not cut off by the load
    EXPECT_EQ(device->liveBuffers().size(), 1u); // the silent one is gone

    director.update();
    EXPECT_FALSE(playing.expired());
    device->advanceAll(1u << 20); // past its end
    director.update();
    EXPECT_TRUE(playing.expired());
    EXPECT_TRUE(device->liveBuffers().empty());
}

// Keeps the model-view matrix of every mesh batch drawn (the calls also
// reach the test's GL context, which holds the real matrices).
class MatrixSink : public modeltest::RecordingSink {
public:
    MatrixSink() : RecordingSink(render::Recorder::forward) {}
    void take(const render::Call& call) override
    {
        RecordingSink::take(call);
        if (call.op != render::Op::begin)
            return;
        std::array<float, 16> m;
        glGetFloatv(GL_MODELVIEW_MATRIX, m.data());
        matrices.push_back(m);
    }
    std::vector<std::array<float, 16>> matrices;
};

TEST_F(ScriptRelease, ScriptEntitiesAreDrawnWhileAShotPlays_FacingTheirLookAtPoint)
{
    EntityTable table;
    table.add("Label", Vector3(0, 0, 100), {{"label_label", "target\n"}});
    table.add("Label", Vector3(10, 0, 50), {{"label_label", "ahead\n"}});
    table.add("Camera", Vector3(0, 0, 50),
              {{"camera_scene", "1\n"},
               {"camera_number", "1\n"},
               {"camera_timer", "100\n"},
               {"camera_look_at", "target\n"}});
    table.add("SceneTrigger", Vector3(0, 0, 0),
              {{"scene_number", "1\n"}, {"scene_trigger_radius", "50\n"}});
    const Properties model = {{"entity_model", "rarizor\n"},
                              {"entity_model_text", "skin.pcx\n"},
                              {"entity_state_sf", "0\n"},
                              {"entity_state_ef", "1\n"},
                              {"entity_rate", "0.25\n"}};
    Properties facesAhead = model, facesItself = model;
    facesAhead.push_back({"entity_look_at", "ahead\n"}); // straight along +z
    facesItself.push_back({"entity_look_at", "self\n"});
    facesItself.push_back({"entity_label", "self\n"});
    table.add("Entity", Vector3(10, 0, 0), facesAhead);
    table.add("Entity", Vector3(-10, 0, 0), facesItself);
    table.add("Entity", Vector3(20, 0, 0), {{"entity_label", "no model\n"}});
    load(table);

    MatrixSink sink;
    director.update(); // idle: nothing drawn
    EXPECT_EQ(sink.batches, 0);
    player.position = Vector3(0, 0, 0);
    director.update();
    ASSERT_EQ(sink.matrices.size(), 2u); // the entity without a model is passed over
    EXPECT_FLOAT_EQ(director.scriptEntities[0].frameBlend, 0.25f);

    // The same draws made directly from the camera as the frame began (the
    // runner places it after drawing): yaw 90 for +z, 0 for its own position.
    const std::vector<std::array<float, 16>> drawn = sink.matrices;
    sink.matrices.clear();
    g_camera.setPosition(0, 0, 0);
    g_camera.resetOrientation();
    int frame = 0, next = 0;
    float blend = 0;
    director.scriptEntities[0].model->drawAnimatedAt(Vector3(10, 0, 0), 90.0f, 1.0f, 0, 1, frame,
                                                     next, blend, 0);
    director.scriptEntities[1].model->drawAnimatedAt(Vector3(-10, 0, 0), 0.0f, 1.0f, 0, 1, frame,
                                                     next, blend, 0);
    ASSERT_EQ(sink.matrices.size(), 2u);
    for (int k = 0; k < 2; ++k)
        for (int i = 0; i < 16; ++i)
            EXPECT_NEAR(drawn[k][i], sink.matrices[k][i], 1e-4f)
                << "entity " << k << " element " << i;
}

} // namespace
