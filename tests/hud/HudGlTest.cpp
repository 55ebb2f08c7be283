// The HUD on a real OpenGL context (Xvfb, Mesa's software renderer) at
// 800 x 600 with the demo's pictures, font and gun set, drawn in the three
// bands as frame rendering sets them up, then read back: the clock in the
// top band, the health icon red and dark in a flash frame, the radar reaching
// the bottom band's lower edge, the gun ring in the middle band after a wheel
// movement and gone 51 frames later, the crosshair at the view's centre.
#include "HudTestSupport.h"

#include <GL/gl.h>

#include <fstream>

#include "core/Frustum.h"
#include "models/Model.h"
#include "play/GunModelFiles.h"
#include "play/StageGraphics.h"
#include "support/GlTestContext.h"
#include "support/GlobalsGuard.h"
#include "support/RunFolder.h"

namespace {

constexpr int kW = 800, kH = 600;

struct Frame {
    std::vector<unsigned char> rgb; // from the bottom row up
    const unsigned char* at(int x, int y) const { return &rgb[(size_t(y) * kW + x) * 3]; }
    // Pixels brighter than black in window rows y0..y1 and columns x0..x1.
    int lit(int x0, int y0, int x1, int y1) const
    {
        int n = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const unsigned char* p = at(x, y);
                n += p[0] + p[1] + p[2] > 30;
            }
        return n;
    }
    int red(int x0, int y0, int x1, int y1) const
    {
        int n = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const unsigned char* p = at(x, y);
                n += p[0] > 120 && p[1] < 40 && p[2] < 40;
            }
        return n;
    }
    void writePpm(const std::string& path) const
    {
        std::ofstream out(path, std::ios::binary);
        out << "P6\n" << kW << " " << kH << "\n255\n";
        for (int row = kH - 1; row >= 0; --row)
            out.write(reinterpret_cast<const char*>(at(0, row)), kW * 3);
    }
};

class HudOnGl : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(gl.ok()) << gl.why();
        GlTestContext::pinDriver();
        ASSERT_TRUE(inRun.ok()) << "no run folder at " << testsupport::runFolder();
        platform::setClockSource(&clock);
        g_player = &player;
        g_settings.texturing = true;
        g_enemyCount = 1;
        enemy.position = Vector3(400.0f, 0.0f, 0.0f);
        enemy.alive = true;
        healthFlash = 0;
        wheelTurnSpeed = 1;
        wheelIdleFrames = 0;
        weapons = std::make_unique<WeaponSystem>();
        weapons->owned[0] = weapons->owned[1] = weapons->owned[2] = true;
        hud = std::make_unique<Hud>();
        hud->enemies = &enemy;
        hud->setScreenSize(kW, kH);
        hud->layoutRadar();
        hud->layoutHealthIcon();
        hud->init(weapons.get());
        gunSet.init();
        loadGunFiles(gunSet, kGunSetFiles);
        // The window's start-up state: depth test, back faces culled, texturing.
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_CULL_FACE);
        glEnable(GL_TEXTURE_2D);
    }
    void TearDown() override
    {
        gunSet.release();
        hud.reset();
        g_enemyCount = 0;
        platform::setClockSource(nullptr);
    }

    // One frame of the HUD in the bands: clock on top; the wheel and, in
    // first-person view, the crosshair in the middle; the bottom line.
    Frame draw(bool crosshair)
    {
        const float aspect = kW / (3 * kH / 4.0f);
        stagegl::beginBand(7 * kH / 8, kW, kH / 8);
        stagegl::push2DBand(kW, kH / 8);
        hud->drawClock();
        stagegl::pop2DBand();
        stagegl::clearColourBlack();
        stagegl::beginBand(kH / 8, kW, 3 * kH / 4);
        stagegl::projectionIdentity();
        g_frustum.setPerspective(60.0f, aspect, 1.0f, 5000.0f);
        stagegl::modelViewIdentity();
        hud->drawWeaponWheel(&player, &gunSet);
        if (crosshair)
            hud->drawCrosshair();
        stagegl::beginBand(0, kW, kH / 8);
        stagegl::push2DBand(kW, kH / 8);
        hud->radarCentre = Vector3(0.0f, 0.0f, 0.0f);
        hud->drawBottomLine();
        stagegl::pop2DBand();
        glDisable(GL_SCISSOR_TEST);
        glFinish();
        Frame f;
        f.rgb.resize(size_t(kW) * kH * 3);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kW, kH, GL_RGB, GL_UNSIGNED_BYTE, f.rgb.data());
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        return f;
    }

    GlTestContext gl{kW, kH};
    testsupport::InRunFolder inRun;
    platform::FakeClock clock;
    testsupport::GlobalsGuard globals; // the settings and the player put back after TearDown
    Player player;
    Enemy enemy;
    std::unique_ptr<WeaponSystem> weapons;
    std::unique_ptr<Hud> hud;
    Model gunSet;
};

TEST_F(HudOnGl, DrawsItsElementsInTheirBands)
{
    clock.advanceMs(3725 * 1000);
    Frame first = draw(false);
    first.writePpm(testsupport::buildFolder() + "/tests/work/hud/hud_frame.ppm");

    // Window rows: 0..74 the bottom band, 75..524 the view, 525..599 the top band.
    // The clock "01:02:05" from (275, 42) of the top band, 2 x 2 glyphs.
    EXPECT_GT(first.lit(275, 525, 275 + 8 * 28, 599 - 42), 200);
    EXPECT_EQ(first.lit(0, 525, 250, 599), 0) << "left of the clock";
    // The health icon (1, 1, 80, 75) in band coordinates, its centre at
    // band (41, 38), window (41, 37): red.
    const int iconRed = first.red(31, 27, 51, 47);
    EXPECT_GT(iconRed, 300);
    // The radar (360, 12, 80, 75) reaches past the band's lower edge: lit
    // down to the window's bottom row, nothing above the band.
    EXPECT_GT(first.lit(360, 0, 439, 0), 20);
    EXPECT_EQ(first.lit(360, 75, 439, 90), 0);
    // No ring and no crosshair: the view is black.
    EXPECT_EQ(first.lit(0, 75, kW - 1, 524), 0);

    // A loss of health: the icon goes dark with a red glow round it.
    player.health = 90.0f;
    Frame flash = draw(false);
    EXPECT_LT(flash.red(31, 27, 51, 47), iconRed / 10);
    EXPECT_GT(flash.red(0, 0, 89, 74), 300) << "the glow round it";
    for (int i = 0; i < 6; ++i)
        draw(false);
    Frame after = draw(false);
    EXPECT_GT(after.red(31, 27, 51, 47), iconRed * 3 / 4) << "red again seven frames on";

    // A wheel movement shows the ring in the view; 51 frames on it is gone.
    hud->wheelRequest = 1;
    Frame ring = draw(false);
    hud->wheelRequest = 0;
    EXPECT_GT(ring.lit(0, 75, kW - 1, 524), 500);
    for (int i = 0; i < 50; ++i)
        draw(false);
    EXPECT_EQ(draw(false).lit(0, 75, kW - 1, 524), 0);

    // The crosshair at the view's centre (400, 300).
    Frame aim = draw(true);
    EXPECT_GT(aim.lit(385, 285, 415, 315), 20);
    EXPECT_EQ(aim.lit(0, 75, 300, 524), 0);
}

} // namespace
