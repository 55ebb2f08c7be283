// The HUD's set-up: its initial values, the rectangles of the bottom band's
// pictures at four window sizes, and init loading the ten pictures in their
// order (a missing one gets a name and no upload), building the font and
// putting the wheel on slot 1.
#include "HudTestSupport.h"

#include <filesystem>

#include "BmpWriter.h"
#include "support/OwnTestFolder.h"

namespace {

using hudtest::HudTest;
using render::Op;

std::vector<int> rect(const int r[4])
{
    return {r[0], r[1], r[2], r[3]};
}

TEST_F(HudTest, StartsWithItsInitialValues)
{
    Hud fresh;
    EXPECT_EQ(fresh.turnDirection, 100.0f);
    EXPECT_EQ(fresh.turnProgress, 100.0f);
    EXPECT_EQ(rect(fresh.radarRect), (std::vector<int>{0, 0, 10, 10}));
    EXPECT_EQ(fresh.lastHealth, 100);
    EXPECT_EQ(fresh.shownHealth, 100);
    EXPECT_EQ(fresh.wheelSlot, 1);
    EXPECT_EQ(fresh.wheelRequest, 0);
    EXPECT_FALSE(fresh.wheelVisible);
    EXPECT_EQ(fresh.weapons, nullptr);
    EXPECT_EQ(fresh.enemies, nullptr);
}

TEST_F(HudTest, LaysOutItsPicturesForTheWindowCutTowardZero)
{
    struct Case {
        float w, h;
        std::vector<int> health, radar, ammo;
    };
    for (const Case& c : {Case{320, 240, {1, 1, 32, 30}, {144, 5, 32, 30}, {291, 0, 29, 30}},
                          Case{640, 480, {1, 1, 64, 60}, {288, 10, 64, 60}, {582, 0, 58, 60}},
                          Case{800, 600, {1, 1, 80, 75}, {360, 12, 80, 75}, {728, 0, 72, 75}},
                          Case{1024, 768, {1, 1, 102, 96}, {461, 16, 102, 96}, {931, 0, 93, 96}}}) {
        makeHud(c.w, c.h);
        hud->drawBottomLine(); // the ammunition icon is laid out as it draws
        EXPECT_EQ(rect(hud->healthRect), c.health) << c.w;
        EXPECT_EQ(rect(hud->radarRect), c.radar) << c.w;
        EXPECT_EQ(rect(hud->ammoRect), c.ammo) << c.w;
    }
}

TEST_F(HudTest, InitLoadsTheTenPicturesInOrderThenBuildsTheFontAndTheWheel)
{
    testsupport::OwnTestFolder folder;
    std::filesystem::create_directories("gfx/Hud");
    ASSERT_TRUE(
        content::writeFileBytes("gfx/Hud/health.bmp", content::makeSolidBmp24(8, 4, 255, 0, 0)));
    hud = std::make_unique<Hud>();
    hud->setScreenSize(800, 600);
    recorder.clear();
    hud->init(weapons.get());
    EXPECT_EQ(recorder.count(Op::genTextures), 10);
    // A missing picture gets a name and no upload; the one that loaded is
    // uploaded: level 0 and the mipmaps,
    // RGBA at 8 x 4 (pure red, opaque).
    ASSERT_EQ(recorder.lines({Op::texImage2D}),
              (std::vector<std::string>{"texImage2D 3553 0 4 8 4 0 6408 5121"}));
    ASSERT_EQ(recorder.lines({Op::build2DMipmaps}),
              (std::vector<std::string>{"build2DMipmaps 3553 4 8 4 6408 5121"}));
    EXPECT_EQ(recorder.calls()[0].op, Op::genTextures);
    // Names in the table's order: radar, radar screen, health, crosshair,
    // font, then the five ammunition icons.
    Texture* inOrder[] = {&hud->radarTexture,     &hud->radarScreenTexture, &hud->healthTexture,
                          &hud->crosshairTexture, &hud->fontTexture,        &hud->ammoTextures[0],
                          &hud->ammoTextures[1],  &hud->ammoTextures[2],    &hud->ammoTextures[3],
                          &hud->ammoTextures[4]};
    std::vector<unsigned> names, expected;
    for (unsigned i = 0; i < 10; ++i) {
        names.push_back(inOrder[i]->glName);
        expected.push_back(inOrder[0]->glName + i);
    }
    EXPECT_EQ(names, expected);
    EXPECT_NE(names[0], 0u);
    EXPECT_EQ(hud->weapons, weapons.get());
    EXPECT_EQ(recorder.lines({Op::genLists}).size(), 1u);
    EXPECT_EQ(recorder.count(Op::newList), 256);
    EXPECT_NE(hud->fontBase, 0u);
    EXPECT_EQ(hud->wheelSlot, 1);
    EXPECT_EQ(hud->turnProgress, 0.0f);
    EXPECT_EQ(hud->wheelAngle, 180.0f); // 360 / 2 owned x slot 1
}

} // namespace
