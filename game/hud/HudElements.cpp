// The HUD's fixed elements: the bottom line (health icon with its flash,
// radar, ammunition icon, weapon number), the crosshair at the middle band's
// centre and the play-time clock of the top band.
#include "hud/Hud.h"

#include "actors/Enemy.h"
#include "actors/Player.h"
#include "core/Settings.h"
#include "hud/HudDraw.h"
#include "render/Render.h"
#include "world/World.h"

#include <cstdio>
#include <cstdlib>

namespace {

// Red level of the health glow in the frame that health changes; the icon itself is drawn with the
// rest, 255 minus the glow.
constexpr int kFlashStart = 255;
// The glow drops by this much each drawn frame: 255, 215, 175, 135, 95, 55, 15, then 0, where it
// stays.
constexpr int kFlashFade = 40;

// The clock's field: "0%.0f" below 10, else "%.0f".
void formatClockField(char* out, size_t size, long long value)
{
    // For example 7 gives "07" and 42 gives "42"; only the first two characters are ever shown.
    std::snprintf(out, size, value < 10 ? "0%.0f" : "%.0f", static_cast<double>(value));
}

} // namespace

// Nothing is drawn without a player. The three icons go first, then the weapon number near the
// right edge, and texturing is turned off again afterwards unless the settings keep it on.
void Hud::drawBottomLine()
{
    if (!g_player)
        return;
    render::enable(GL_TEXTURE_2D);
    drawHealthIcon();
    drawRadar();
    drawAmmoIcon();
    render::colour3ub(30, 55, 30);
    print(hud::wholeNumber(width - 150.0f), hud::wholeNumber(height / 30.0f), width / 300.0f,
          height / 200.0f, 0, "%i", g_player->weapon);
    if (!g_settings.texturing)
        render::disable(GL_TEXTURE_2D);
}

void Hud::drawHealthIcon()
{
    // Any change from the last drawn value, up or down, restarts the glow.
    shownHealth = hud::wholeNumber(g_player->health);
    if (shownHealth != lastHealth) {
        lastHealth = shownHealth;
        healthFlash = kFlashStart;
    }
    hud::blendOverTexture();
    render::bindTexture(GL_TEXTURE_2D, healthTexture.glName);

    const float x = static_cast<float>(healthRect[0]);
    const float y = static_cast<float>(healthRect[1]);
    const float w = static_cast<float>(healthRect[2]);
    const float h = static_cast<float>(healthRect[3]);
    // The glow: the rectangle grown by a tenth of its size on every side.
    render::colour3ub(static_cast<unsigned char>(healthFlash), 0, 0);
    // A 100 x 80 icon at (10, 5) glows from (0, -3) to (120, 93), at depth 0, behind the icon at
    // depth 1.
    hud::drawPictureQuad(x - w / 10.0f, y - h / 10.0f, x + w + w / 10.0f, y + h + h / 10.0f, 0.0f);
    render::colour3ub(static_cast<unsigned char>(kFlashStart - healthFlash), 0, 0);
    hud::drawRectQuad(healthRect, 1.0f);

    render::disable(GL_BLEND);
    healthFlash = healthFlash >= kFlashFade ? healthFlash - kFlashFade : 0;
    render::colour3ub(200, 200, 200);
}

// Zero without enemies. The first enemy's distance is the starting value whether it is alive or
// not, and a living enemy replaces it only when strictly nearer.
float Hud::nearestEnemyDistance() const
{
    if (!enemies || g_enemyCount <= 0)
        return 0.0f;
    auto distance = [this](const Enemy& enemy) {
        return std::abs(hud::wholeNumber((enemy.position - radarCentre).length()));
    };
    int nearest = distance(enemies[0]);
    for (int i = 0; i < g_enemyCount; ++i) {
        const int d = distance(enemies[i]);
        if (d < nearest && enemies[i].alive)
            nearest = d;
    }
    return static_cast<float>(nearest);
}

void Hud::drawRadar()
{
    render::colour3ub(100, 100, 100);
    render::bindTexture(GL_TEXTURE_2D, radarTexture.glName);
    // The radar's backing is drawn unblended at depth 0, then its screen is blended over it at
    // depth 1 with the tint from the nearest enemy.
    hud::drawRectQuad(radarRect, 0.0f);

    // Nearer is brighter: 255 at 4 units falling to 1 at 1020; nearer than 4
    // is 0, beyond 1020 full red.
    float v = -nearestEnemyDistance() / 4.0f;
    if (v < -255.0f)
        v = 255.0f;
    else if (v > 0.0f)
        v = 0.0f;
    // The low byte of the truncated value: 40 units give v = -10, and -10 & 0xFF is 246.
    const auto red = static_cast<unsigned char>(static_cast<int>(v) & 0xFF);
    render::colour3ub(red, 0, 0);
    render::bindTexture(GL_TEXTURE_2D, radarScreenTexture.glName);
    hud::blendOverTexture();
    hud::drawRectQuad(radarRect, 1.0f);
    render::disable(GL_BLEND);
}

void Hud::drawAmmoIcon()
{
    const int iconWidth = hud::wholeNumber(width / 11.0f);
    // The rectangle is laid out on every call from the window size, even when no icon is drawn: a
    // width of 1100 gives a 100-wide icon at x 1000.
    ammoRect[0] = hud::wholeNumber(width - static_cast<float>(iconWidth));
    ammoRect[1] = 0;
    ammoRect[2] = iconWidth;
    ammoRect[3] = hud::wholeNumber(height / 8.0f);
    // Only weapons 0 to 4 have an icon.
    const int weapon = g_player->weapon;
    if (weapon < 0 || weapon >= kAmmoIcons)
        return;
    render::colour3ub(255, 255, 255);
    render::bindTexture(GL_TEXTURE_2D, ammoTextures[weapon].glName);
    hud::blendOverTexture();
    hud::drawRectQuad(ammoRect, 1.0f);
    render::disable(GL_BLEND);
}

void Hud::drawCrosshair()
{
    render::enable(GL_TEXTURE_2D);
    // With depth test off and an identity matrix, the 15-unit quad at depth -100 sits near the
    // view's centre over the scene; the push and pop keep the caller's matrix.
    render::disable(GL_DEPTH_TEST);
    render::pushMatrix();
    render::loadIdentity();
    render::enable(GL_BLEND);
    render::colour3ub(255, 255, 255);
    render::bindTexture(GL_TEXTURE_2D, crosshairTexture.glName);
    render::begin(GL_QUADS);
    render::texCoord2f(0.0f, 1.0f);
    render::vertex3f(-7.0f, -7.0f, -100.0f);
    render::texCoord2f(1.0f, 1.0f);
    render::vertex3f(8.0f, -7.0f, -100.0f);
    render::texCoord2f(1.0f, 0.0f);
    render::vertex3f(8.0f, 8.0f, -100.0f);
    render::texCoord2f(0.0f, 0.0f);
    render::vertex3f(-7.0f, 8.0f, -100.0f);
    render::end();
    render::popMatrix();
    render::disable(GL_BLEND);
    render::enable(GL_DEPTH_TEST);
    if (!g_settings.texturing)
        render::disable(GL_TEXTURE_2D);
}

void Hud::drawClock()
{
    const long long s = static_cast<long long>(clock.elapsedSeconds());
    char hours[32], minutes[32], seconds[32];
    // For example 3725 seconds give "01", "02" and "05", shown as 01:02:05.
    formatClockField(hours, sizeof hours, s / 3600);
    formatClockField(minutes, sizeof minutes, (s / 60) % 60);
    formatClockField(seconds, sizeof seconds, s % 60);
    // Two characters of each: beyond 99 hours the first two hour digits.
    render::colour3ub(123, 95, 40);
    print(hud::wholeNumber(width / 2.9f), hud::wholeNumber(height / 14.0f), width / 400.0f,
          height / 300.0f, 0, "%c%c:%c%c:%c%c", hours[0], hours[1], minutes[0], minutes[1],
          seconds[0], seconds[1]);
}
