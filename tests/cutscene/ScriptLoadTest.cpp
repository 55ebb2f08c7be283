// Loading a camera script from an entity table: the records with their keys
// and defaults, the scene sort and its table, the model each script entity
// gets, the shot sounds, the trigger check and the log lines.
#include "ScriptFixture.h"

#include "audio/Sound3D.h"
#include "core/Settings.h"
#include "models/Model.h"

#include <cstring>

using scripttest::EntityTable;
using scripttest::ScriptTest;

namespace {

// One camera of a sort case. Its label gets a line end added when the table is built.
struct Shot {
    int scene;
    int number;
    const char* label;
};

// order lists the expected labels after the sort. sceneStart lists the expected
// director.sceneStart entries: the index of each scene's first shot, followed by the shot count.
struct SortCase {
    const char* name;
    std::vector<Shot> given;
    std::vector<std::string> order;
    std::vector<int> sceneStart;
};

// Parameterised over SortCase, and each case is named in the test output by its name field.
class ShotSort : public ScriptTest, public ::testing::WithParamInterface<SortCase> {};

TEST_P(ShotSort, SortsByScene_ThenByNumberWithinEachScene)
{
    const SortCase& c = GetParam();
    EntityTable table;
    // Every value carries the line end that the level reader keeps, so the labels read back below
    // end in "\n" too.
    for (const Shot& s : c.given)
        table.add("Camera", Vector3(1, 2, 3),
                  {{"camera_label", std::string(s.label) + "\n"},
                   {"camera_scene", std::to_string(s.scene) + "\n"},
                   {"camera_number", std::to_string(s.number) + "\n"}});
    load(table);

    ASSERT_EQ(director.shotCount, static_cast<int>(c.order.size()));
    for (std::size_t i = 0; i < c.order.size(); ++i)
        EXPECT_EQ(std::string(director.shots[i].label), c.order[i] + "\n") << "shot " << i;
    // A table of sceneCount + 1 entries. TwoScenes sorts to b (1,3), c (2,1), a (2,5), so scene 1
    // starts at 0, scene 2 at 1, and the closing entry is 3.
    ASSERT_EQ(director.sceneCount + 1, static_cast<int>(c.sceneStart.size()));
    for (std::size_t i = 0; i < c.sceneStart.size(); ++i)
        EXPECT_EQ(director.sceneStart[i], c.sceneStart[i]) << "entry " << i;
    EXPECT_TRUE(director.scriptPresent);
    EXPECT_EQ(logCount("scenes  = " + std::to_string(director.sceneCount)), 1);
    // In every case this line reports the total number of shots.
    EXPECT_EQ(logCount("shots_in_scene[scenes]  = " + std::to_string(c.order.size())), 1);
}

// EqualNumbers expects C, B, A: C has the lowest number, and the two records with equal keys come
// out reversed from their table order. LastSceneSortedToo checks that the final scene (t before s)
// is sorted as well.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShotSort,
    ::testing::Values(
        SortCase{"TwoScenes", {{2, 5, "a"}, {1, 3, "b"}, {2, 1, "c"}}, {"b", "c", "a"}, {0, 1, 3}},
        // The exchange procedure's own order for equal keys (not a stable one).
        SortCase{"EqualNumbers", {{1, 2, "A"}, {1, 2, "B"}, {1, 1, "C"}}, {"C", "B", "A"}, {0, 3}},
        SortCase{"OneScene", {{1, 3, "x"}, {1, 1, "y"}, {1, 2, "z"}}, {"y", "z", "x"}, {0, 3}},
        SortCase{"LastSceneSortedToo",
                 {{2, 3, "p"}, {1, 1, "q"}, {2, 1, "r"}, {3, 9, "s"}, {3, 4, "t"}},
                 {"q", "r", "p", "t", "s"},
                 {0, 1, 3, 5}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScriptTest, SortLogsEveryShotInSortedOrder)
{
    EntityTable table;
    // Cameras without a label. The log line names each one by its index after sorting, and the
    // whole-valued scene and number print without a decimal part.
    table.add("Camera", Vector3(1, 0, 0), {{"camera_scene", "2\n"}, {"camera_number", "5\n"}});
    table.add("Camera", Vector3(1, 0, 0), {{"camera_scene", "1\n"}, {"camera_number", "3\n"}});
    table.add("Camera", Vector3(1, 0, 0), {{"camera_scene", "2\n"}, {"camera_number", "1\n"}});
    load(table);
    EXPECT_EQ(logCount("Camera [0] has scene 1 and number : 3"), 1);
    EXPECT_EQ(logCount("Camera [1] has scene 2 and number : 1"), 1);
    EXPECT_EQ(logCount("Camera [2] has scene 2 and number : 5"), 1);
}

TEST_F(ScriptTest, NumbersTakeTheLeadingNumberAndMissingKeysTheirDefaults)
{
    EntityTable table;
    // The first camera tries each kind of text: a number with a fraction, a number followed by
    // words, a value with no number at all, and a label given twice.
    table.add("Camera", Vector3(1, 2, 3),
              {{"camera_scene", "2.7\n"},
               {"camera_number", "4.5 and more\n"},
               {"camera_timer", "three\n"},
               {"camera_label", "first\n"},
               {"camera_label", "second\n"}});
    table.add("Camera", Vector3(4, 5, 6), {{"camera_rate", "0.25\n"}, {"camera_scene", "2\n"}});
    table.add(
        "SceneTrigger", Vector3(0, 0, 9),
        {{"scene_number", "1\n"}, {"scene_trigger_radius", "2.7\n"}, {"scene_level_load", "1\n"}});
    table.add("Focus", Vector3(7, 8, 9), {{"focus_rate", "0.5\n"}, {"unknown_key", "x\n"}});
    load(table);

    // The two scene-2 shots are picked by label rather than by sorted position.
    const CameraShot* a = std::strcmp(director.shots[0].label, "second\n") == 0
                              ? &director.shots[0]
                              : &director.shots[1];
    const CameraShot* b = a == &director.shots[0] ? &director.shots[1] : &director.shots[0];
    EXPECT_STREQ(a->label, "second\n"); // a repeated key: the later value wins
    EXPECT_EQ(a->scene, 2.0f);          // a whole value keeps its whole part
    EXPECT_FLOAT_EQ(a->number, 4.5f);
    EXPECT_EQ(a->timer, 0.0f);       // no leading number
    EXPECT_EQ(a->rate, 100.0f);      // the default rate
    EXPECT_STREQ(a->lookAt, "NONE"); // text defaults have no line end
    EXPECT_STREQ(a->soundFile, "NONE");
    EXPECT_EQ(a->caption, nullptr);
    EXPECT_FLOAT_EQ(b->rate, 0.25f);
    EXPECT_EQ(a->position.x, 1.0f);
    EXPECT_EQ(a->position.z, 3.0f);

    ASSERT_EQ(director.triggerCount, 1);
    EXPECT_EQ(director.triggers[0].sceneNumber, 1);
    // The radius "2.7" keeps only its whole part, like the scene, while number and rate keep their
    // fractions.
    EXPECT_EQ(director.triggers[0].radius, 2.0f);
    EXPECT_EQ(director.triggers[0].levelLoad, 1);
    EXPECT_FALSE(director.triggers[0].triggered);
    ASSERT_EQ(director.focusCount, 1);
    EXPECT_FLOAT_EQ(director.focusPoints[0].rate, 0.5f);
    // The focus record's unknown key is passed over, and its missing label falls back to "NONE".
    EXPECT_STREQ(director.focusPoints[0].label, "NONE");
}

TEST_F(ScriptTest, TextsPointIntoThePropertyValues)
{
    EntityTable table;
    table.add("Label", Vector3(0, 5, 0), {{"label_label", "spot\n"}});
    load(table);
    ASSERT_EQ(director.labelCount, 1);
    // Pointer equality shows the director keeps the table's own storage. The table therefore has
    // to stay alive while the script is in use, and TearDown drops the director's pointers.
    EXPECT_EQ(director.labels[0].label, table.data()[0].properties[0].value);
}

TEST_F(ScriptTest, EntityModelPicksAStageModelByTokenElseOneOfItsOwn)
{
    Model duvova, kivo, rarizor, zozided, gunSet;
    director.useStageModels(&duvova, &kivo, &rarizor, &zozided, &gunSet);
    EntityTable table;
    // Upper-case names followed directly by the line end or by one space pick the stage models.
    // The lower-case name, and the one followed by two spaces, load a model of their own.
    const char* values[] = {"DUVOVA\n",  "KIVO \n",   "RARIZOR \n",
                            "ZOZIDED\n", "rarizor\n", "RARIZOR  \n"};
    for (const char* v : values)
        table.add("Entity", Vector3(1, 1, 1), {{"entity_model", v}});
    table.add("Entity", Vector3(1, 1, 1), {{"entity_label", "bare\n"}});
    load(table);
    // The stage models are locals of this test, so the global director is cleared of them before
    // they go out of scope.
    director.useStageModels(nullptr, nullptr, nullptr, nullptr, nullptr);

    // Six entities with a model key plus one without.
    ASSERT_EQ(director.scriptEntityCount, 7);
    const ScriptEntity* e = director.scriptEntities;
    EXPECT_EQ(e[0].model, &duvova);
    EXPECT_EQ(e[1].model, &kivo);
    EXPECT_EQ(e[2].model, &rarizor);
    EXPECT_EQ(e[3].model, &zozided);
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(e[i].ownsModel) << i;
    for (int i : {4, 5}) {
        EXPECT_TRUE(e[i].ownsModel) << i;
        ASSERT_NE(e[i].model, nullptr) << i;
        // Ownership is kept even though the load failed, so a model object exists but has no mesh.
        EXPECT_EQ(e[i].model->body, nullptr) << i; // no such mesh file
    }
    // The own model's name is cut at its line end before it is loaded.
    EXPECT_STREQ(e[4].modelName, "rarizor");
    EXPECT_EQ(logCount("-- rarizor Model file not found. Model is not loaded --"), 1);
    // Without "entity_model" there is no model at all.
    EXPECT_EQ(e[6].model, nullptr);
    EXPECT_FALSE(e[6].ownsModel);
    EXPECT_STREQ(e[6].modelName, "NONE");
}

TEST_F(ScriptTest, ShotSoundsLoadAtTheirLabel_OrAreLoggedAndSilent)
{
    ASSERT_NO_FATAL_FAILURE(writeSound("voice.wav"));
    EntityTable table;
    table.add("Label", Vector3(0, 5, 0), {{"label_label", "mouth\n"}});
    // This label sits at (0, 0, 0), the same position the label lookup returns for a missing name.
    table.add("Label", Vector3(0, 0, 0), {{"label_label", "origin\n"}});
    table.add("Camera", Vector3(1, 0, 0),
              {{"camera_number", "1\n"},
               {"camera_sound_file", "voice.wav\n"},
               {"camera_sound_position", "mouth\n"},
               {"camera_sound_max_dist", "250\n"}});
    table.add("Camera", Vector3(1, 0, 0),
              {{"camera_number", "2\n"},
               {"camera_sound_file", "voice.wav\n"},
               {"camera_sound_position", "origin\n"}});
    table.add("Camera", Vector3(1, 0, 0),
              {{"camera_number", "3\n"},
               {"camera_sound_file", "missing.wav\n"},
               {"camera_sound_position", "mouth\n"}});
    table.add("Camera", Vector3(1, 0, 0),
              {{"camera_number", "4\n"}, {"camera_sound_file", "NONE \n"}});
    table.add("Camera", Vector3(1, 0, 0), {{"camera_number", "5\n"}});
    load(table);

    ASSERT_EQ(director.shotCount, 5);
    // The shots sort by number, so s[i] is the camera numbered i + 1.
    const CameraShot* s = director.shots;
    EXPECT_TRUE(s[0].soundLoaded);
    EXPECT_STREQ(s[0].soundFile, "voice.wav");
    ASSERT_NE(s[0].sound, nullptr);
    // Set to -1 so that a getter which writes nothing cannot pass the checks by chance.
    float x = -1, y = -1, z = -1, minDistance = -1;
    EXPECT_TRUE(s[0].sound->getPosition(x, y, z));
    // Only y is checked: the sound sits at the "mouth" label's (0, 5, 0).
    EXPECT_EQ(y, 5.0f);
    EXPECT_TRUE(s[0].sound->getMinDistance(minDistance));
    EXPECT_EQ(minDistance, 250.0f); // the maximum distance key becomes the minimum

    EXPECT_FALSE(s[1].soundLoaded); // a label at the origin counts as missing
    EXPECT_EQ(logCount("**ERROR** didn't find sound label : origin"), 1);
    EXPECT_FALSE(s[2].soundLoaded);
    EXPECT_EQ(logCount("**ERROR** loading sound missing.wav"), 1);
    EXPECT_EQ(s[3].sound, nullptr); // no sound for "NONE \n"
    EXPECT_EQ(s[4].sound, nullptr); // nor without the key, and nothing logged
    EXPECT_EQ(logCount("**ERROR** loading sound NONE"), 0);
    EXPECT_EQ(device->liveBuffers().size(), 2u);
}

TEST_F(ScriptTest, LevelWithoutCamerasBuildsEverythingElse)
{
    EntityTable table;
    table.add("worldspawn", Vector3(0, 0, 0));
    table.add("Focus", Vector3(1, 0, 0));
    table.add("Entity", Vector3(1, 0, 0), {{"entity_model", "props/box.md2\n"}});
    table.add("Label", Vector3(1, 0, 0));
    table.add("SceneTrigger", Vector3(1, 0, 0), {{"scene_number", "1\n"}});
    load(table);
    // With no camera, the script counts as absent and no scene table is made. Focus points,
    // entities, labels and triggers are still built, and the entity's model load is still tried.
    EXPECT_FALSE(director.scriptPresent);
    EXPECT_EQ(director.shotCount, 0);
    EXPECT_EQ(director.sceneStart, nullptr);
    EXPECT_EQ(director.focusCount, 1);
    EXPECT_EQ(director.scriptEntityCount, 1);
    // The model key names a file that does not exist, so the failure is logged but the entity
    // still counts.
    EXPECT_EQ(director.labelCount, 1);
    EXPECT_EQ(director.triggerCount, 1);
    EXPECT_EQ(logCount("-- props/box.md2 Model file not found. Model is not loaded --"), 1);
}

TEST_F(ScriptTest, TriggerForASceneThatCannotPlayIsLogged)
{
    EntityTable table;
    table.add("Camera", Vector3(1, 0, 0), {{"camera_scene", "1\n"}});
    table.add("SceneTrigger", Vector3(0, 0, 0), {{"scene_number", "1\n"}});
    table.add("SceneTrigger", Vector3(0, 0, 0), {{"scene_number", "2\n"}}); // one scene only
    // With one scene, only scene 1 is playable, so 0 is refused just as 2 is.
    table.add("SceneTrigger", Vector3(0, 0, 0), {{"scene_number", "0\n"}});
    load(table);
    // isPlayableScene is asked about scene numbers directly.
    EXPECT_TRUE(director.isPlayableScene(1));
    EXPECT_FALSE(director.isPlayableScene(2));
    // The message gives the trigger's index in table order and the scene and trigger counts. The
    // valid trigger 0 logs nothing.
    EXPECT_EQ(
        logCount("**ERROR** scene trigger 0 names scene 1, which is not one of the 1 scenes and 3 "
                 "triggers; it will not start"),
        0);
    EXPECT_EQ(
        logCount("**ERROR** scene trigger 1 names scene 2, which is not one of the 1 scenes and 3 "
                 "triggers; it will not start"),
        1);
    EXPECT_EQ(
        logCount("**ERROR** scene trigger 2 names scene 0, which is not one of the 1 scenes and 3 "
                 "triggers; it will not start"),
        1);
}

TEST_F(ScriptTest, LogHoldsTheCountsAndEachRecordBlock)
{
    EntityTable table;
    table.add("worldspawn", Vector3(0, 0, 0));
    table.add("Camera", Vector3(1, 2, 3),
              {{"camera_label", "cam\n"},
               {"camera_number", "2\n"},
               {"camera_timer", "3.5\n"},
               {"camera_scene", "1\n"},
               {"camera_look_at", "spot\n"},
               {"camera_interp_to", "NONE\n"},
               {"camera_sound_file", "NONE\n"},
               {"camera_sound_delay", "1\n"},
               {"camera_sound_position", "spot\n"},
               {"camera_sound_max_dist", "40\n"},
               {"camera_sound_min_dist", "10\n"}}); // no caption
    table.add("Entity", Vector3(4, 5, 6), {{"entity_label", "guy\n"}, {"entity_model", "KIVO\n"}});
    table.add("Label", Vector3(0, 5, 0), {{"label_label", "spot\n"}});
    // The log holds a class-and-index line for each entity, then the counts, then one block per
    // camera, entity and label record, then the scene lines and the sorted-shot lines.
    load(table);

    // Values from the table end in "\n", which closes their log line. The text default "NONE"
    // carries no line end, so for the entity the next field runs on in the same line, as in
    // "NONEEntity Delay".
    const std::vector<std::string> expected = {"worldspawn 0",
                                               "Camera 1",
                                               "Entity 2",
                                               "Label 3",
                                               "Num entities\t\t: 4",
                                               "Camera count\t\t: 1",
                                               "Focus count\t\t: 0",
                                               "Entity count\t\t: 1",
                                               "Label count\t\t: 1",
                                               "SceneTrgger count\t: 0",
                                               "-----> Label\t\t\t: cam",
                                               "Camera Number\t\t\t: 2",
                                               "Camera Timer\t\t\t: 3.5",
                                               "Camera Scene\t\t\t: 1",
                                               "Camera Look at\t\t\t: spot",
                                               "Camera Interp to\t\t: NONE",
                                               "Camera Rate\t\t\t\t: 100",
                                               "Camera Sound File\t\t: NONE",
                                               "Camera Caption\t\t\t: ",
                                               "Camera Sound Delay\t\t: 1",
                                               "Camera Sound Position\t: spot",
                                               "Camera Max Dist\t\t\t: 40",
                                               "Camera Min Dist\t\t\t: 10",
                                               "X,Y,Z : \t\t\t\t: 1 2 3",
                                               "-----> Label\t\t\t: guy",
                                               "Entity Interp to\t\t: NONEEntity Delay\t\t\t: 0",
                                               "Entity Rate\t\t\t\t: 0",
                                               "Entity Model Texture\t: ",
                                               "Entity Model\t\t\t: KIVO",
                                               "",
                                               "Entity Look At\t\t\t: NONEEntity SF\t\t\t\t: 0",
                                               "Entity EF\t\t\t\t: 0",
                                               "X,Y,Z : \t\t\t\t: 4 5 6",
                                               "-----> Label\t\t\t\t: spot",
                                               "X,Y,Z : \t\t\t\t: 0 5 0",
                                               "scenes  = 1",
                                               "shots_in_scene[scenes]  = 1",
                                               "Camera [0] has scene 1 and number : 2"};
    const std::vector<std::string> lines = logLines();
    // The log goes on after this block, so only its start is compared.
    ASSERT_GE(lines.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(lines[i], expected[i]) << "line " << i;
}

} // namespace
