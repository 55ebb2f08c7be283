// The credits' camera script in the real game on the demo content under
// Xvfb: entering the level starts the scene at once; the first shot's frames
// show the view from its camera with the two-line caption in the bottom band
// and a black top band (no HUD); the next shot shows another view; the
// player stays where it stood; once the scene is over the next level loads
// with no key.
#include <gtest/gtest.h>

#include <vector>

#include "core/Camera.h"
#include "cutscene/CutsceneDirector.h"
#include "support/DemoGameFixture.h"

namespace {

using CutsceneDemo = testsupport::DemoGameFixture;

bool near(const Vector3& a, const Vector3& b)
{
    return a.distanceTo(b) < 0.01f;
}

TEST_F(CutsceneDemo, TheCreditsShowEachShotsViewWithItsCaptionThenTheNextLevelLoads)
{
    game->init();
    for (int change = 0; change < 2; ++change) { // option menu -> level 1 -> credits
        g_settings.levelChangeRequested = true;
        game->frame();
    }
    ASSERT_EQ(g_levelCounter, 2);
    CutsceneDirector& director = g_cutsceneDirector;
    ASSERT_TRUE(director.scriptPresent);
    ASSERT_GE(director.shotCount, 2);
    const Vector3 shot1 = director.shots[0].position;
    const Vector3 shot2 = director.shots[1].position;
    ASSERT_FALSE(near(shot1, shot2));
    // The player lands in the frame the scene starts; from then on it stays.
    Vector3 playerAt(0.0f, 0.0f, 0.0f);

    // Bands at 800 x 600: window rows 0..74 the bottom band, 525..599 the top.
    auto bottomLit = [&](const render::CapturedFrame& f) { return count(f, 0, 0, 799, 74, lit); };
    auto topLit = [&](const render::CapturedFrame& f) { return count(f, 0, 525, 799, 599, lit); };

    render::CapturedFrame first, second;
    bool sawFirst = false, sawSecond = false;
    for (int frame = 0; frame < 2000 && !(sawFirst && sawSecond); ++frame) {
        // The camera a shot places shows from the frame after.
        const Vector3 eye = g_camera.getPosition();
        render::CapturedFrame f = capture();
        if (!g_settings.cutSceneRunning)
            continue;
        if (!sawFirst && near(eye, shot1)) {
            playerAt = game->player.position;
            first = f;
            sawFirst = true;
        } else if (sawFirst && !sawSecond && near(eye, shot2)) {
            second = f;
            sawSecond = true;
        }
    }
    ASSERT_TRUE(sawFirst) << "no frame from the first shot's camera";
    ASSERT_TRUE(sawSecond) << "no frame from the second shot's camera";

    EXPECT_GT(bottomLit(first), 200) << "the two-line caption in the bottom band";
    EXPECT_EQ(topLit(first), 0) << "no clock or HUD in the top band during the scene";
    EXPECT_EQ(topLit(second), 0);
    EXPECT_EQ(bottomLit(second), 0) << "the second shot has no caption";
    int differing = 0;
    for (int y = 75; y < 525; ++y)
        for (int x = 0; x < 800; x += 2)
            differing += first.rgb[(static_cast<std::size_t>(y) * 800 + x) * 3] !=
                         second.rgb[(static_cast<std::size_t>(y) * 800 + x) * 3];
    EXPECT_GT(differing, 10000) << "the two shots show different views";
    EXPECT_TRUE(near(game->player.position, playerAt)) << "the player stays put";

    // The scene asks for the next level by itself.
    for (int frame = 0; frame < 3000 && g_levelCounter == 2; ++frame)
        game->frame();
    EXPECT_EQ(g_levelCounter, 3);
}

} // namespace
