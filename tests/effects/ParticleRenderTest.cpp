// Drawing the particles through the recorder: nothing at all with no live
// particle; the blend and depth-write state set and put back; the texture by
// kind; the corners from the model-view matrix's axes in their order.
#include "EffectsFixture.h"

#include "render/Recorder.h"

#include <string>
#include <vector>

namespace {

using render::Op;

std::string num(double v)
{
    render::Call c{Op::viewport, {v}, {}};
    std::string t = c.text();
    return t.substr(t.find(' ') + 1);
}

TEST_F(EffectsTest, RenderWithNoLiveParticleMakesNoCall)
{
    render::Recorder rec;
    ps->render();
    EXPECT_TRUE(rec.calls().empty());
    ps->emit(0, 0, 0, 1, kSpark, false);
    ps->update(1.0f); // expired
    ps->render();
    EXPECT_TRUE(rec.calls().empty());
}

TEST_F(EffectsTest, RenderSetsAndRestoresTheBlendState)
{
    ps->emit(0, 0, 0, 3, kSmoke, false);
    render::Recorder rec;
    ps->render();
    const std::vector<std::string> state =
        rec.lines({Op::enable, Op::disable, Op::blendFunc, Op::depthMask, Op::texEnv});
    const std::vector<std::string> expected = {
        "enable " + num(GL_BLEND),
        "blendFunc " + num(GL_SRC_ALPHA) + " " + num(GL_ONE),
        "depthMask 0",
        "texEnv " + num(GL_TEXTURE_ENV_MODE) + " " + num(GL_MODULATE),
        "depthMask 1",
        "disable " + num(GL_BLEND),
        "enable " + num(GL_DEPTH_TEST),
    };
    EXPECT_EQ(state, expected);
    EXPECT_EQ(rec.count(Op::getFloats), 1);
    EXPECT_EQ(rec.count(Op::begin), 3);
    EXPECT_EQ(rec.count(Op::end), 3);
}

TEST_F(EffectsTest, RenderBindsTheTextureOfEachKind)
{
    ps->textures[0].glName = 11;
    ps->textures[1].glName = 22;
    for (int kind = 0; kind < kParticleKinds; ++kind)
        ps->emit(0, 0, 0, 1, kind, false);
    render::Recorder rec;
    ps->render();
    std::vector<std::string> binds = rec.lines({Op::bindTexture});
    ASSERT_EQ(binds.size(), static_cast<size_t>(kParticleKinds));
    for (int kind = 0; kind < kParticleKinds; ++kind) {
        const int name = (kind == kBlood || kind == kDust) ? 22 : 11;
        EXPECT_EQ(binds[kind], "bindTexture " + num(GL_TEXTURE_2D) + " " + num(name))
            << "kind " << kind;
    }
}

TEST_F(EffectsTest, RenderPutsTheCornersOnTheCameraAxes)
{
    ps->emit(10.0f, 20.0f, 30.0f, 1, kSpark, false);
    Particle& p = ps->particles[0];
    p.red = 200.9f;
    p.green = 100.5f;
    p.blue = 40.0f;
    // A view whose right axis is world -z and up axis world +x.
    std::vector<float> m(16, 0.0f);
    m[8] = -1.0f; // right = (m0, m4, m8)
    m[1] = 1.0f;  // up = (m1, m5, m9)
    m[6] = 1.0f;
    m[15] = 1.0f;
    for (float size : {2.0f, -2.0f}) {
        p.size = size;
        render::Recorder rec;
        rec.setFloats(GL_MODELVIEW_MATRIX, m);
        ps->render();
        const float s = size;
        // A = right - up, B = right + up, D = -right + up, C = -right - up.
        const std::vector<std::string> expected = {
            "begin " + num(GL_QUADS),
            "colour3ub 200 100 40",
            "texCoord2f 0 1",
            "vertex3f " + num(10 - s) + " 20 " + num(30 - s),
            "texCoord2f 1 1",
            "vertex3f " + num(10 + s) + " 20 " + num(30 - s),
            "texCoord2f 1 0",
            "vertex3f " + num(10 + s) + " 20 " + num(30 + s),
            "texCoord2f 0 0",
            "vertex3f " + num(10 - s) + " 20 " + num(30 + s),
            "end",
            "colour3ub 255 255 255",
        };
        EXPECT_EQ(rec.lines({Op::begin, Op::colour3ub, Op::texCoord2f, Op::vertex3f, Op::end}),
                  expected)
            << "size " << size;
    }
}

} // namespace
