// The README's screenshots: the game on the demo content, from the option
// menu through every level (L moves on; the credits scene moves on by
// itself), each level captured a little after it loads with its HUD, the
// weapon wheel turned once on level 1, and the credits while their
// two-row caption shows. Each picture's bands are checked. The pictures go
// to $KELVARON_SCREENSHOTS when set (scripts/screenshots: docs/screenshots),
// else they stay in the run's folder in the build tree.
#include <gtest/gtest.h>

#include "Bands.h"
#include "GameRun.h"
#include "Keys.h"
#include "StepDriver.h"

#include "core/Settings.h"
#include "cutscene/CutsceneDirector.h"
#include "play/Game.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

void expectLitView(const render::CapturedFrame& f)
{
    EXPECT_EQ(f.width, 800);
    EXPECT_GT(e2e::colourCount(f, e2e::Band::Middle), 50) << "a lit, textured view";
}

// Waits for the level of `counter`, lets it settle and captures it.
void visit(e2e::StepDriver& driver, e2e::Run& run, int counter, const std::string& name)
{
    driver.add(
        e2e::waitUntil("the level " + name + " is up", 1500,
                       [counter](const e2e::GameView& v) { return v.levelCounter == counter; }));
    driver.add(e2e::idle(20));
    driver.add(e2e::capture(run, name, expectLitView));
}

// One notch of the mouse wheel, then the ring part way through its turn.
void turnTheWheel(e2e::StepDriver& driver, e2e::Run& run)
{
    driver.add(
        {"one notch of the wheel", 1, [](const e2e::GameView&, platform::ScriptedInputFrame& in) {
             in.dz = 120;
             return true;
         }});
    // Wheel 0 from here on: a stale request would keep the ring turning.
    driver.add(e2e::waitUntil("the wheel shows", 5, [](const e2e::GameView& v) {
        return v.game.stage.hud.wheelVisible;
    }));
    driver.add(e2e::idle(10));
    driver.add(e2e::waitUntil("the wheel still shows", 1, [](const e2e::GameView& v) {
        return v.game.stage.hud.wheelVisible;
    }));
    driver.add(e2e::capture(run, "wheel", expectLitView));
    // Hidden again before the level changes, so the next pictures show no ring.
    driver.add(e2e::waitUntil("the wheel hides", 300, [](const e2e::GameView& v) {
        return !v.game.stage.hud.wheelVisible;
    }));
}

const char* const kPictures[] = {"optionmenu", "level1", "wheel", "credits",
                                 "level2",     "level3", "portal"};

TEST(Screenshots, EveryLevelTheWheelAndTheCreditsCaption)
{
    e2e::RunSetup setup;
    setup.name = "screenshots";
    setup.seed = 7;
    setup.fakeClock = true;
    e2e::Run run(setup);
    std::string why;
    ASSERT_TRUE(run.prepare(why)) << why;

    e2e::StepDriver driver;
    visit(driver, run, 0, "optionmenu");
    driver.add(e2e::tap(e2e::key::L));
    visit(driver, run, 1, "level1");
    turnTheWheel(driver, run);
    driver.add(e2e::tap(e2e::key::L));
    driver.add(e2e::waitUntil("the credits scene runs", 200, [](const e2e::GameView& v) {
        return v.levelCounter == 2 && v.settings.cutSceneRunning;
    }));
    // The first shot shows its caption for 5 s on the game's clock (about
    // 166 frames): a few frames after it appears (the camera stands from the
    // next frame on).
    driver.add(e2e::waitUntil("the title caption shows", 300, [](const e2e::GameView& v) {
        const char* caption = g_cutsceneDirector.caption;
        return v.settings.cutSceneRunning && caption &&
               std::strncmp(caption, "The Kelvaron", 12) == 0;
    }));
    driver.add(e2e::idle(2));
    driver.add(e2e::capture(run, "credits", [](const render::CapturedFrame& f) {
        EXPECT_TRUE(e2e::isBlack(f, e2e::Band::Top)) << "the top band during the scene";
        EXPECT_EQ(e2e::litRowRuns(f, e2e::Band::Bottom), 2) << "the caption's two rows";
        EXPECT_GT(e2e::colourCount(f, e2e::Band::Middle), 50) << "the lit hall behind it";
    }));
    // The scene's end asks for level 2.
    visit(driver, run, 3, "level2");
    driver.add(e2e::tap(e2e::key::L));
    visit(driver, run, 4, "level3");
    driver.add(e2e::tap(e2e::key::L));
    visit(driver, run, 5, "portal");

    EXPECT_EQ(run.play(driver), 0);
    ASSERT_FALSE(driver.failed()) << driver.report();
    ASSERT_TRUE(driver.finished());

    namespace fs = std::filesystem;
    for (const char* name : kPictures)
        EXPECT_TRUE(fs::exists(run.folder() + "/shots/" + name + ".png")) << name;
    const char* target = std::getenv("KELVARON_SCREENSHOTS");
    if (target && *target) {
        fs::create_directories(target);
        for (const char* name : kPictures) {
            std::error_code error;
            fs::copy_file(run.folder() + "/shots/" + name + ".png",
                          fs::path(target) / (std::string(name) + ".png"),
                          fs::copy_options::overwrite_existing, error);
            EXPECT_FALSE(error) << name << ": " << error.message();
        }
    }
}

} // namespace
