// The HUD in the real game on the demo content under Xvfb at 800 x 600:
// beside a difficulty trigger of the option menu the top band shows its
// value in green and the bottom band stays black; on level 1 the bottom line
// and the clock are up, and a new weapon slot changes the number drawn at
// (650, 20) of the bottom band.
#include <gtest/gtest.h>

#include <memory>

#include "app/Application.h"
#include "core/Settings.h"
#include "effects/ParticleSystem.h"
#include "models/Md2Model.h"
#include "play/EnemyVoices.h"
#include "play/Game.h"
#include "play/GameSounds.h"
#include "render/FrameCapture.h"
#include "support/DemoGameFixture.h"
#include "support/GameWindowState.h"
#include "support/GlTestContext.h"
#include "support/RunFolder.h"
#include "support/SilentProgress.h"
#include "world/LevelCounter.h"

namespace {

using HudDemo = testsupport::DemoGameFixture;

TEST_F(HudDemo, OptionValuesInTheMenuThenTheBottomLineAndClockOnLevelOne)
{
    game->init();
    World& world = game->stage.world;
    const MenuOption* difficulty = nullptr;
    for (int i = 0; i < world.menuOptionCount && !difficulty; ++i)
        if (world.menuOptions[i].type == 9 || world.menuOptions[i].type == 10)
            difficulty = &world.menuOptions[i];
    ASSERT_NE(difficulty, nullptr) << "the demo menu has a difficulty trigger";
    game->player.position = difficulty->position + Vector3(0.0f, 0.0f, 100.0f);
    render::CapturedFrame menu = capture();
    ASSERT_EQ(menu.width, 800);
    // Window rows: 0..74 the bottom band, 525..599 the top band.
    // The font's texels modulated by (23, 255, 40).
    auto green = [](const unsigned char* p) {
        return p[1] > 120 && p[0] * 4 < p[1] && p[2] * 4 < p[1];
    };
    EXPECT_GT(count(menu, 0, 525, 799, 599, green), 100) << "\"Difficulty Level 1.0\" in green";
    EXPECT_EQ(count(menu, 0, 0, 799, 74, lit), 0) << "no bottom line in the menu";

    g_settings.levelChangeRequested = true;
    game->frame();
    ASSERT_FALSE(g_settings.inMenu);
    render::CapturedFrame level = capture();
    // The clock from (275, 42) of the top band; the bottom line's pictures.
    EXPECT_GT(count(level, 275, 525, 500, 557, lit), 100);
    EXPECT_EQ(count(level, 0, 525, 799, 599, green), 0);
    EXPECT_GT(count(level, 0, 0, 90, 74, lit), 300) << "the health icon";
    EXPECT_GT(count(level, 360, 0, 439, 63, lit), 300) << "the radar";

    // The weapon number at (650, 20) of the bottom band: window rows 7..55.
    auto number = [&](const render::CapturedFrame& f) { return count(f, 640, 7, 700, 55, lit); };
    const int weapon0 = number(level);
    EXPECT_GT(weapon0, 20);
    Hud& hud = game->stage.hud;
    game->weapons.owned[2] = true;
    hud.selectWeapon(2);
    render::CapturedFrame chosen = capture();
    EXPECT_EQ(game->player.weapon, 2);
    std::vector<unsigned char> before, after;
    for (int y = 7; y <= 55; ++y)
        for (int x = 640; x <= 700; ++x) {
            before.push_back(level.rgb[(static_cast<size_t>(y) * 800 + x) * 3 + 1]);
            after.push_back(chosen.rgb[(static_cast<size_t>(y) * 800 + x) * 3 + 1]);
        }
    EXPECT_NE(before, after) << "the number drawn changed";
}

} // namespace
