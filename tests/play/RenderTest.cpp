// Frame rendering through the drawing seam's recorder and a recording mesh
// sink: the three bands at several window sizes, the option values of the
// option menu, which model draws which enemy type and gem colour, the first
// corpse only, enemies measured from the eye during a cut-scene, and a frame
// without the level still drawing enemies and gems.
#include "GameFixture.h"

#include "core/Camera.h"
#include "effects/ParticleSystem.h"
#include "models/ModelTestHelpers.h"
#include "play/StageRender.h"
#include "render/Recorder.h"

namespace {

using Render = GameTest;
using render::Op;

// Each slot's mesh tells itself by its vertices' z (the tag).
struct MarkedModels {
    explicit MarkedModels(Stage& stage)
    {
        Model* slots[] = {&stage.duvovaModel, &stage.zozidedModel, &stage.rarizorModel,
                          &stage.bossModel,   &stage.vozezeModel,  &stage.corpseModel};
        for (int i = 0; i < 6; ++i)
            give(*slots[i], 10 + i, i == 5 ? Model::kCorpseFrame + 1 : 4);
        for (int g = 0; g < kGemSlots; ++g)
            give(stage.gemModels[g], 20 + g);
    }
    void give(Model& model, int tag, int frames = 4)
    {
        meshes.push_back(modeltest::decodeMarked(frames, tag));
        model.body = meshes.back().get();
    }
    std::vector<std::unique_ptr<Md2Model>> meshes;
};

// The model sink fed only the meshes' triangle batches: the HUD's quads
// (crosshair, bottom line) are drawn in the same frame.
class MeshSink : public modeltest::RecordingSink {
public:
    void take(const render::Call& call) override
    {
        if (call.op == render::Op::begin)
            inOtherBatch = call.args[0] != GL_TRIANGLES;
        const bool skip = inOtherBatch;
        if (call.op == render::Op::end)
            inOtherBatch = false;
        if (!skip)
            RecordingSink::take(call);
    }

private:
    bool inOtherBatch = false;
};

// The tags of the marked meshes drawn, one per triangle (the level's own
// triangles lie at z = -500 or 500 and are left out).
std::vector<int> tagsDrawn(const modeltest::RecordingSink& sink)
{
    std::vector<int> tags;
    for (size_t i = 0; i + 2 < sink.vertices.size(); i += 3) {
        int tag = static_cast<int>(sink.vertices[i].z);
        if (tag >= 10 && tag < 40)
            tags.push_back(tag);
    }
    return tags;
}

// Triangles of the level drawn.
int levelTriangles(const modeltest::RecordingSink& sink)
{
    int n = 0;
    for (size_t i = 0; i + 2 < sink.vertices.size(); i += 3)
        n += sink.vertices[i].y == 0.0f &&
             (sink.vertices[i].z == 500.0f || sink.vertices[i].z == -500.0f);
    return n;
}

void prepareToDraw()
{
    for (int i = 0; i < g_enemyCount; ++i) {
        g_enemies[i].firstFrame = 0;
        g_enemies[i].lastFrame = 2;
    }
}

TEST_F(Render, TheThreeBandsInWholePixelsAtEachWindowSize)
{
    startGame();
    struct Case {
        int w, h;
        std::vector<std::string> boxes; // viewport and scissor of each band, top first
    };
    for (const Case& c : {Case{800, 600, {"0 525 800 75", "0 75 800 450", "0 0 800 75"}},
                          Case{1024, 768, {"0 672 1024 96", "0 96 1024 576", "0 0 1024 96"}},
                          Case{320, 240, {"0 210 320 30", "0 30 320 180", "0 0 320 30"}}}) {
        g_settings.screenWidth = c.w;
        g_settings.screenHeight = c.h;
        render::Recorder recorder;
        game->stage.render(game->particles, &game->player);
        std::vector<std::string> viewports, scissors;
        for (const render::Call& call : recorder.calls()) {
            std::string text = call.text();
            if (call.op == Op::viewport)
                viewports.push_back(text.substr(text.find(' ') + 1));
            if (call.op == Op::scissor)
                scissors.push_back(text.substr(text.find(' ') + 1));
        }
        EXPECT_EQ(viewports, c.boxes) << c.w << " x " << c.h;
        EXPECT_EQ(scissors, c.boxes) << c.w << " x " << c.h;
        // Both 2D bands span the width and one eighth of the height, y down.
        std::string ortho =
            "ortho2D 0 " + std::to_string(c.w) + " " + std::to_string(c.h / 8) + " 0";
        EXPECT_EQ(recorder.lines({Op::ortho2D}), (std::vector<std::string>{ortho, ortho}));
        EXPECT_EQ(recorder.count(Op::clear), 3);
        EXPECT_EQ(recorder.calls().back().op, Op::swapBuffers);
        EXPECT_FALSE(recorder.isEnabled(GL_SCISSOR_TEST));
    }
}

TEST_F(Render, OptionValuesShowInGreenOnlyInTheMenuAndWithin300Units)
{
    writeLevels({gamefix::menuOption(10, 0, 0, 0), gamefix::menuOption(13, 0, 0, 290),
                 gamefix::menuOption(15, 0, 0, 700)});
    startGame();
    game->player.position = Vector3(0.0f, 0.0f, 0.0f);
    struct Case {
        bool inMenu, cutScene;
        int texts;
    };
    for (Case c : {Case{true, false, 2}, Case{true, true, 2}, Case{false, false, 0}}) {
        g_settings.inMenu = c.inMenu;
        g_settings.cutSceneRunning = c.cutScene;
        render::Recorder recorder;
        game->stage.render(game->particles, &game->player);
        int green = 0;
        for (const std::string& line : recorder.lines({Op::colour3ub}))
            green += line == "colour3ub 23 255 40";
        EXPECT_EQ(green, c.texts) << c.inMenu << c.cutScene;
    }
}

TEST_F(Render, EachOptionTypeShowsItsOwnLevel)
{
    struct Case {
        int type;
        const char* format;
        float* value;
    };
    Settings& s = g_settings;
    for (Case c :
         {Case{9, "Difficulty Level %.1f", &s.difficultyLevel},
          Case{10, "Difficulty Level %.1f", &s.difficultyLevel},
          Case{11, "Gore Level %.1f", &s.goreLevel}, Case{12, "Gore Level %.1f", &s.goreLevel},
          Case{13, "Music Level %.1f", &s.musicLevel}, Case{14, "Music Level %.1f", &s.musicLevel},
          Case{15, "SFX Level %.1f", &s.sfxLevel}, Case{16, "SFX Level %.1f", &s.sfxLevel},
          Case{8, nullptr, nullptr}, Case{17, nullptr, nullptr}, Case{-1, nullptr, nullptr}}) {
        float* value = nullptr;
        const char* format = optionTextFormat(c.type, value);
        if (c.format) {
            EXPECT_STREQ(format, c.format) << c.type;
            EXPECT_EQ(value, c.value) << c.type;
        } else {
            EXPECT_EQ(format, nullptr) << c.type;
        }
    }
}

TEST_F(Render, EnemiesAreDrawnWithTheirTypesModelFromTheLastDown)
{
    writeLevels({gamefix::enemy(1, 100, 0, 0), gamefix::enemy(2, 200, 0, 0),
                 gamefix::enemy(0, 300, 0, 0), gamefix::enemy(3, 400, 0, 0),
                 gamefix::enemy(4, 500, 0, 0), gamefix::enemy(9, 600, 0, 0),
                 gamefix::enemy(0, 5000, 0, 0)});
    startGame();
    MarkedModels models(game->stage);
    prepareToDraw();
    game->player.position = Vector3(0.0f, 0.0f, 0.0f);
    render::Recorder recorder;
    MeshSink sink;
    game->stage.render(game->particles, &game->player);
    // vozeze, boss, duvova, rarizor (type 2), zozided (type 1); type 9 and
    // the enemy 5000 units away are not drawn.
    EXPECT_EQ(tagsDrawn(sink), (std::vector<int>{14, 13, 10, 12, 11}));
}

TEST_F(Render, DuringACutSceneEnemiesAreMeasuredFromTheEye)
{
    writeLevels({gamefix::enemy(0, 100, 0, 0), gamefix::enemy(3, 8000, 0, 0)});
    startGame();
    MarkedModels models(game->stage);
    prepareToDraw();
    game->player.position = Vector3(0.0f, 0.0f, 0.0f);
    g_camera.setPosition(9000.0f, 100.0f, 0.0f);
    struct Case {
        bool cutScene, firstPerson;
        std::vector<int> tags;
    };
    for (const Case& c :
         {Case{false, false, {10}}, Case{true, false, {13}}, Case{false, true, {13}}}) {
        g_settings.cutSceneRunning = c.cutScene;
        g_settings.firstPersonMode = c.firstPerson;
        render::Recorder recorder;
        MeshSink sink;
        game->stage.render(game->particles, &game->player);
        EXPECT_EQ(tagsDrawn(sink), c.tags) << c.cutScene << c.firstPerson;
    }
}

TEST_F(Render, GemsShowTheirColoursModelAndOnlyTheFirstCorpseIsDrawn)
{
    std::vector<levelfile::Entity> extras;
    for (int colour = 0; colour <= 7; ++colour) {
        levelfile::Entity gem = gamefix::point("Gems", 50.0 * colour, 0, 100);
        gem.property("Type", std::to_string(colour));
        extras.push_back(gem);
    }
    extras.push_back(gamefix::point("Corpse", 10, 0, 10));
    extras.push_back(gamefix::point("Corpse", 20, 0, 20));
    writeLevels(extras);
    startGame();
    MarkedModels models(game->stage);
    game->player.position = Vector3(100.0f, 0.0f, 100.0f); // the chase view looks down at the floor
    for (bool drawWorld : {true, false}) {
        g_settings.drawWorld = drawWorld;
        render::Recorder recorder;
        MeshSink sink;
        game->stage.render(game->particles, &game->player);
        // white, red, orange, yellow, green, blue, purple, then one corpse;
        // colour 7 draws nothing.
        EXPECT_EQ(tagsDrawn(sink),
                  (std::vector<int>{20 + kGemWhite, 20 + kGemRed, 20 + kGemOrange, 20 + kGemYellow,
                                    20 + kGemGreen, 20 + kGemBlue, 20 + kGemPurple, 15}))
            << drawWorld;
        // Without the level drawing the floor goes, the rest stays.
        EXPECT_EQ(levelTriangles(sink) > 0, drawWorld);
    }
}

// The force field's particles of one frame: the frame drawn with an empty
// particle system of its own, whose live kind-13 particles (not launched from
// the player) are then read in slot order, the order they were emitted in.
std::vector<Vector3> forceFieldOfOneFrame(Game& game)
{
    auto particles = std::make_unique<ParticleSystem>();
    render::Recorder recorder;
    game.stage.render(particles.get(), &game.player);
    std::vector<Vector3> forceField;
    for (const Particle& p : particles->particles) {
        if (p.age >= 0.0f && p.kind == 13 && !p.fromPlayer)
            forceField.push_back(p.position);
    }
    return forceField;
}

TEST_F(Render, TheForceFieldsCurtainNearItUntilThePuzzleIsSolved)
{
    writeLevels({gamefix::point("ForceField", 1000, 40, 0)});
    startGame();
    struct Case {
        float distance;
        bool solved;
        size_t particles;
    };
    for (Case c : {Case{1999.5f, false, 22}, Case{0.0f, false, 22}, Case{2000.0f, false, 0},
                   Case{100.0f, true, 0}}) {
        g_settings.crystalPuzzleSolved = c.solved;
        game->player.position = Vector3(1000.0f, 40.0f, c.distance);
        const std::vector<Vector3> forceField = forceFieldOfOneFrame(*game);
        ASSERT_EQ(forceField.size(), c.particles) << c.distance << " " << c.solved;
        if (c.particles == 22) {
            // Pairs 20 units apart on both sides, 60 above, the centre twice.
            for (int k = 0; k <= 10; ++k) {
                EXPECT_EQ(forceField[2 * k].x, 1000.0f - 20.0f * k);
                EXPECT_EQ(forceField[2 * k + 1].x, 1000.0f + 20.0f * k);
                EXPECT_EQ(forceField[2 * k].y, 100.0f);
                EXPECT_EQ(forceField[2 * k].z, 0.0f);
            }
        }
    }
}

TEST_F(Render, NoForceFieldBeforeALevelHasPlacedOne)
{
    startGame(); // the menu has no "ForceField"
    game->player.position = Vector3(0.0f, 0.0f, 0.0f);
    EXPECT_TRUE(forceFieldOfOneFrame(*game).empty());
}

} // namespace
