// make_pictures: draws the HUD pictures (radar, health icon, crosshair, the
// five ammunition icons and the bitmap font "gfx/Hud/Zone4.bmp") and the
// effect pictures of the particles and wall decals. All are 24-bit BMPs in
// which pure black is the transparent background; the game tints most of them
// with a colour of its own, so shapes are drawn light.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "BmpWriter.h"
#include "FontSheet.h"
#include "Picture.h"

using namespace content;

namespace {

// Draws the HUD and effect pictures in memory and writes each one as a 24-bit BMP below the run
// folder. Each picture function takes no shared state and returns a fresh Picture, and save adds
// the run folder, creates folders and writes the file. main renders the font sheet first and gives
// up if that fails. It then saves the pictures in a fixed order and stops at the first failed
// write, so a failure can leave some files already written.
constexpr double kPi = 3.14159265358979;

// A soft round sprite: full colour in the middle, falling off to black.
Picture softDisc(int size, Rgb colour, double hardness)
{
    Picture p(size, size);
    const double c = size / 2.0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Distance from the pixel centre, measured in radii. For size 32, c is 16, so pixel
            // (16, 16) gives d of about 0.044, and d reaches 1 at the rim.
            const double d = std::hypot(x + 0.5 - c, y + 0.5 - c) / c;
            // Pixels at or beyond the rim are left as background. Inside, brightness is (1 -
            // d)^hardness, so 1.5 falls off faster than linear and 0.8 slower.
            if (d < 1)
                p.set(x, y, shade(colour, std::pow(1 - d, hardness)));
        }
    return p;
}

// An irregular splat: a disc whose edge wobbles, with a few droplets.
Picture splat(int size, std::uint32_t seed)
{
    Picture p(size, size);
    const double c = size / 2.0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const double angle = std::atan2(y - c, x - c);
            // The angle is mapped onto 0..8 around the circle, so the noise sets a wobbling edge
            // radius for each direction.
            const double edge =
                c * (0.55 + 0.25 * tileNoise((angle + kPi) / (2 * kPi) * 8, 0.5, 8, seed));
            const double d = std::hypot(x + 0.5 - c, y + 0.5 - c);
            if (d < edge)
                p.set(x, y, shade({235, 225, 225}, 0.75 + 0.25 * (1 - d / edge)));
        }
    for (int i = 0; i < 6; ++i) {
        // Each droplet's direction and distance come from noise at fixed sample points and shifted
        // seeds, so a given seed always gives the same droplets.
        const double a = tileNoise(i * 1.7, 3.3, 16, seed + 5) * 2 * kPi;
        const double r = c * (0.7 + 0.2 * tileNoise(i * 2.1, 1.1, 16, seed + 9));
        // The droplet radius is size / 20 + 1, which is 4.2 pixels for a 64-pixel splat.
        p.fillCircle(c + std::cos(a) * r, c + std::sin(a) * r, size / 20.0 + 1, {220, 210, 210});
    }
    return p;
}

Picture radarDish()
{
    Picture p(128, 128);
    p.fillCircle(64, 64, 62, {40, 110, 50});
    for (double r : {50.0, 34.0, 18.0}) {
        // Each ring is a bright disc with a dark disc 2 pixels smaller drawn over it. This order
        // must be kept, because drawing the dark disc first would cover the ring.
        p.fillCircle(64, 64, r + 1.5, {120, 230, 130});
        p.fillCircle(64, 64, r - 0.5, {40, 110, 50});
    }
    p.line(64, 4, 64, 124, 2, {120, 230, 130});
    p.line(4, 64, 124, 64, 2, {120, 230, 130});
    return p;
}

Picture radarScreen()
{
    Picture p(128, 128);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            const double d = std::hypot(x + 0.5 - 64, y + 0.5 - 64);
            if (d < 60)
                p.set(x, y, shade({255, 255, 255}, 0.35 + 0.65 * std::pow(d / 60, 3)));
        }
    p.fillCircle(64, 64, 5, {255, 255, 255});
    return p;
}

Picture healthCross()
{
    Picture p(64, 64);
    p.fillRect(22, 6, 42, 58, {255, 255, 255});
    p.fillRect(6, 22, 58, 42, {255, 255, 255});
    // The grey inner bars are inset by 4 on every side of the white bars, so a white border is
    // left around the cross.
    p.fillRect(26, 10, 38, 54, {200, 200, 200});
    p.fillRect(10, 26, 54, 38, {200, 200, 200});
    return p;
}

Picture crosshair()
{
    Picture p(32, 32);
    const Rgb white{255, 255, 255};
    // The four arms stop short of the middle (at 11 and 21), and the last rectangle adds a small
    // centre dot.
    p.fillRect(15, 2, 17, 11, white);
    p.fillRect(15, 21, 17, 30, white);
    p.fillRect(2, 15, 11, 17, white);
    p.fillRect(21, 15, 30, 17, white);
    p.fillRect(15, 15, 17, 17, white);
    return p;
}

void bullet(Picture& p, int x, int y, int w, int h)
{
    p.fillRect(x, y + h / 3, x + w, y + h, {200, 160, 60});          // brass case
    // The round tip is centred on the top edge of the case, and the rim is drawn last so it lies
    // over the case's bottom 3 rows.
    p.fillCircle(x + w / 2.0, y + h / 3.0, w / 2.0, {190, 120, 80}); // tip
    p.fillRect(x, y + h - 3, x + w, y + h, {150, 110, 40});          // rim
}

Picture ammoIcon(int weapon)
{
    Picture p(64, 64);
    // weapon is the index into the ammo file list in main (0 to 4); 4 and any other value draw the
    // canister.
    switch (weapon) {
    case 0: // handgun rounds
        for (int i = 0; i < 3; ++i)
            bullet(p, 10 + i * 16, 12, 12, 40);
        break;
    case 1: // machine-gun belt
        p.fillRect(4, 40, 60, 48, {120, 110, 90});
        // Six rounds, 9 pixels apart, stand on the belt strip drawn first.
        for (int i = 0; i < 6; ++i)
            bullet(p, 6 + i * 9, 10, 7, 32);
        break;
    case 2: // darts
        for (int i = 0; i < 3; ++i) {
            const int x = 14 + i * 16;
            p.line(x, 8, x, 50, 3, {200, 220, 230});
            p.fillRect(x - 5, 46, x + 6, 58, {90, 200, 120});
        }
        break;
    case 3: // energy cube
        p.fillRect(12, 12, 52, 52, {60, 120, 255});
        p.fillRect(18, 18, 46, 46, {140, 200, 255});
        p.fillRect(26, 26, 38, 38, {230, 245, 255});
        break;
    default: // flame-sleeve canister
        p.fillRect(20, 20, 44, 58, {200, 70, 40});
        p.fillRect(26, 14, 38, 20, {160, 160, 160});
        p.fillCircle(32, 10, 7, {255, 200, 60});
        p.fillCircle(32, 12, 4, {255, 250, 200});
        break;
    }
    return p;
}

bool save(const std::string& run, const std::string& path, const Picture& p)
{
    const std::string full = run + "/" + path;
    std::filesystem::create_directories(std::filesystem::path(full).parent_path());
    // p.rgb() supplies the pixel data in the row order writeBmp24 is given.
    if (!writeBmp24(full, p.width(), p.height(), p.rgb())) {
        std::fprintf(stderr, "make_pictures: cannot write %s\n", full.c_str());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_pictures RUN_FOLDER FONT_TTF\n");
        return 2;
    }
    const std::string run = argv[1];
    Picture font(256, 256);
    // Nothing is written when the font cannot be rendered.
    if (!renderFontSheet(argv[2], font))
        return 1;
    const char* ammo[5] = {"gfx/Hud/9mmAmmo.bmp", "gfx/Hud/MachineGunAmmo.bmp",
                           "gfx/Hud/ASRAmmo.bmp", "gfx/Hud/EnergyCube.bmp",
                           "gfx/Hud/FlameSleeveAmmo.bmp"};
    // The && chain stops at the first failed save, and the icon loop below only runs while ok is
    // still true.
    bool ok =
        save(run, "gfx/Hud/Zone4.bmp", font) && save(run, "gfx/radar/radar.bmp", radarDish()) &&
        save(run, "gfx/radar/radar(screen).bmp", radarScreen()) &&
        save(run, "gfx/Hud/health.bmp", healthCross()) &&
        save(run, "gfx/Hud/crosshair.bmp", crosshair()) &&
        save(run, "gfx/part.bmp", softDisc(32, {255, 255, 255}, 1.5)) &&
        save(run, "gfx/part_blood_test.bmp", softDisc(32, {255, 230, 230}, 0.8)) &&
        save(run, "gfx/blood.bmp", splat(64, 3)) && save(run, "gfx/blood2.bmp", splat(64, 17));
    for (int i = 0; i < 5 && ok; ++i)
        ok = save(run, ammo[i], ammoIcon(i));
    return ok ? 0 : 1;
}
