// The credits level's cut-scene script as the director will read it: a
// trigger of scene 1 around the start that leads on, three shots of scene 1
// (a timed one with a two-line caption, a glide with a positioned sound, a
// last one), and every label a shot or a script entity names is there. Every
// shot and script entity names its glide, "NONE" where it has none: the
// runner reads a missing key as a label it cannot find.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "DemoInventory.h"
#include "support/RunFolder.h"

using namespace content_test;
using namespace testsupport;

namespace {

// The entities of a level file, each as its key/value map, by class.
std::multimap<std::string, std::map<std::string, std::string>> entities(const std::string& level)
{
    std::multimap<std::string, std::map<std::string, std::string>> out;
    std::map<std::string, std::string> current;
    std::string currentClass;
    for (const LevelProperty& p : levelProperties(runPath(level))) {
        if (p.key == "origin" && !currentClass.empty()) {
            out.emplace(currentClass, current);
            current.clear();
        }
        currentClass = p.className;
        current[p.key] = p.value;
    }
    if (!currentClass.empty())
        out.emplace(currentClass, current);
    return out;
}

} // namespace

TEST(CreditsScript, ThreeShotsOfSceneOneWithTheirLabelsAndALeadingOnTrigger)
{
    const auto all = entities("levels/Credits.dvk");
    ASSERT_EQ(all.count("SceneTrigger"), 1u);
    const auto& trigger = all.find("SceneTrigger")->second;
    EXPECT_EQ(trigger.at("scene_number"), "1");
    EXPECT_EQ(trigger.at("scene_level_load"), "1");
    EXPECT_GE(std::stoi(trigger.at("scene_trigger_radius")), 100);

    std::set<std::string> labels;
    for (const auto& [cls, props] : all)
        for (const char* key : {"camera_label", "focus_label", "entity_label", "label_label"})
            if (props.count(key))
                labels.insert(props.at(key));

    ASSERT_EQ(all.count("Camera"), 3u);
    std::set<std::string> numbers;
    bool timedWithTwoLines = false, glideWithSound = false;
    for (auto [it, end] = all.equal_range("Camera"); it != end; ++it) {
        const auto& shot = it->second;
        EXPECT_EQ(shot.at("camera_scene"), "1");
        numbers.insert(shot.at("camera_number"));
        EXPECT_TRUE(labels.count(shot.at("camera_look_at"))) << shot.at("camera_look_at");
        ASSERT_TRUE(shot.count("camera_interp_to")) << shot.at("camera_label");
        const bool glides = shot.at("camera_interp_to") != "NONE";
        if (shot.count("camera_caption") &&
            shot.at("camera_caption").find("\\n") != std::string::npos && !glides)
            timedWithTwoLines = std::stod(shot.at("camera_timer")) > 0;
        if (glides) {
            EXPECT_TRUE(labels.count(shot.at("camera_interp_to")));
            EXPECT_GT(std::stod(shot.at("camera_rate")), 0.0);
            EXPECT_TRUE(labels.count(shot.at("camera_sound_position")));
            glideWithSound = shot.count("camera_sound_file") == 1;
        }
    }
    EXPECT_EQ(numbers, (std::set<std::string>{"1", "2", "3"}));
    EXPECT_TRUE(timedWithTwoLines);
    EXPECT_TRUE(glideWithSound);

    // A script entity drawn with a stage model, one with a mesh of its own.
    ASSERT_EQ(all.count("Entity"), 2u);
    std::set<std::string> models;
    for (auto [it, end] = all.equal_range("Entity"); it != end; ++it) {
        models.insert(it->second.at("entity_model"));
        EXPECT_TRUE(labels.count(it->second.at("entity_look_at")));
        ASSERT_TRUE(it->second.count("entity_interp_to")) << it->second.at("entity_label");
        const std::string& glide = it->second.at("entity_interp_to");
        EXPECT_TRUE(glide == "NONE" || labels.count(glide)) << glide;
    }
    EXPECT_TRUE(models.count("KIVO"));
    EXPECT_EQ(all.count("Focus"), 1u);
    EXPECT_GE(all.count("Label"), 1u);
}
