// make_models: builds the 31 MD2 meshes and 23 skins of the demo under the
// run folder's "models/": the marine with its six held guns, the four enemy
// kinds and the end boss (199 key frames each), the gun set of the pickups
// and the weapon wheel, the seven crystal gems and the eight pickups. The
// skins are PCX, except the marine's "models/marine/Kivo.bmp", a 24-bit BMP
// stored top row first so that it maps onto the mesh like the marine's PCX
// corpse skin.
#include <cstdio>
#include <filesystem>
#include <string>

#include "BmpWriter.h"
#include "Creatures.h"
#include "Md2Writer.h"
#include "SkinPainter.h"

using namespace content;

namespace {

// Writes every demo mesh and skin below the run folder given on the command line. prepare turns a
// relative path into a full one under g_run and creates its folders; mesh and pcx build on prepare
// to write one file each. A failed write prints a message and clears g_ok but does not stop the
// run, so every file is still attempted and the exit code reports whether any write failed. g_run
// must be set before the first prepare call.
std::string g_run;
bool g_ok = true;

// Creates every missing parent folder first, so callers can write to nested paths directly.
std::string prepare(const std::string& path)
{
    const std::string full = g_run + "/" + path;
    std::filesystem::create_directories(std::filesystem::path(full).parent_path());
    return full;
}

// The mesh is taken by value so its skin list can be replaced with the single skin name before
// writing.
void mesh(const std::string& path, Md2Mesh m, const std::string& skinName)
{
    m.skins = {skinName};
    if (!writeMd2(prepare(path), m)) {
        std::fprintf(stderr, "make_models: cannot write %s\n", path.c_str());
        g_ok = false;
    }
}

void pcx(const std::string& path, const Picture& p)
{
    if (!writePcxSkin(prepare(path), p)) {
        std::fprintf(stderr, "make_models: cannot write %s\n", path.c_str());
        g_ok = false;
    }
}

// A single box centred on the origin, with half of each size to either side, using atlas cell 0
// and the name "item".
Md2Mesh box(double x, double y, double z)
{
    // The 64 given to MeshBuilder is also the size used for gem, and it matches the 64 x 64 cell
    // layout that paintItemSkin fills.
    MeshBuilder b(64);
    b.addBox({-x / 2, -y / 2, -z / 2}, {x / 2, y / 2, z / 2}, 0);
    return b.build(
        1, [](int, int) { return Transform{}; }, "item");
}

Md2Mesh gem()
{
    MeshBuilder b(64);
    b.addDiamond(3.5, 6, 6, 0);
    return b.build(
        1,
        [](int, int) {
            // A zero translation, so the diamond is left where addDiamond places it.
            return Transform::translate({0, 0, 0});
        },
        "gem");
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_models RUN_FOLDER\n");
        return 2;
    }
    // Must be set before any mesh, pcx or prepare call, because prepare builds every path from it.
    g_run = argv[1];

    // The marine, its corpse skin and its held guns.
    const CharacterStyle marine = {
        {{70, 110, 70}, {215, 170, 130}, {80, 120, 80}, {60, 70, 90}, {90, 90, 90}},
        {170, 170, 60},
        {40, 60, 200}};
    // The same seed 1 is used for the clean skin here and the bloodied corpse skin below.
    const Picture kivo = paintCharacterSkin(marine, 256, false, 1);
    // The mesh names the BMP as its skin, and the BMP is written directly below it.
    mesh("models/marine/tris.md2", buildCharacter(marineRig(), 256), "models/marine/Kivo.bmp");
    // The 256 x 256 size must match the size paintCharacterSkin was given above.
    if (!writeBmp24(prepare("models/marine/Kivo.bmp"), 256, 256, kivo.rgbBottomUp()))
        g_ok = false;
    pcx("models/marine/corpse2.pcx", paintCharacterSkin(marine, 256, true, 1));

    const struct {
        const char* held;
        const char* shown;
        Gun gun;
    } guns[] = {
        {"handgun", "ac_handgun", Gun::Handgun},
        {"machinegun", "ac_machinegun", Gun::MachineGun},
        {"asr2", "ac_asr", Gun::Asr},
        {"antimatterlauncher", "ac_antimatterlauncher", Gun::Launcher},
        {"flamesleeve", "ac_flamesleeve", Gun::FlameSleeve},
    };
    // Each gun gets two meshes, one built with true (file under the held name) and one with false
    // (file under the shown name), and both share one skin.
    for (const auto& g : guns) {
        const std::string skin =
            g.gun == Gun::FlameSleeve ? "models/marine/flametex.pcx" : "models/marine/weapon.pcx";
        mesh(std::string("models/marine/") + g.held + ".md2", buildGun(g.gun, true, 128), skin);
        mesh(std::string("models/marine/") + g.shown + ".md2", buildGun(g.gun, false, 128), skin);
    }
    // Skins are written after the meshes that name them; their order is not important because the
    // mesh stores only the name.
    pcx("models/marine/weapon.pcx",
        paintGunSkin({110, 115, 125}, {50, 45, 40}, {40, 40, 45}, {150, 150, 160}));
    pcx("models/marine/antimatterlauncher.pcx",
        paintGunSkin({70, 150, 90}, {50, 60, 50}, {200, 230, 120}, {180, 190, 200}));
    pcx("models/marine/flametex.pcx",
        paintGunSkin({190, 80, 40}, {60, 40, 30}, {250, 200, 60}, {150, 150, 150}));

    // The enemies and the end boss.
    mesh("models/duvova/duvova.md2", buildCharacter(shrikeRig(), 256),
         "models/duvova/shriketex.pcx");
    // Each enemy and the boss get their own paintCharacterSkin seed (2 to 6), and the marine uses
    // 1.
    pcx("models/duvova/shriketex.pcx",
        paintCharacterSkin(
            {{{120, 60, 140}, {170, 90, 180}, {200, 200, 210}, {90, 50, 110}, {140, 80, 160}},
             {230, 200, 90},
             {255, 240, 60}},
            256, false, 2));
    mesh("models/zozided/zozided.md2", buildCharacter(striderRig(), 256),
         "models/zozided/stridertex.pcx");
    pcx("models/zozided/stridertex.pcx",
        paintCharacterSkin(
            {{{150, 130, 60}, {120, 100, 40}, {100, 90, 60}, {80, 70, 40}, {120, 110, 60}},
             {60, 60, 60},
             {255, 60, 40}},
            256, false, 3));
    mesh("models/rarizor/rarizor.md2", buildCharacter(optikalRig(), 256),
         "models/rarizor/optikaltex.pcx");
    pcx("models/rarizor/optikaltex.pcx",
        paintCharacterSkin(
            {{{200, 200, 190}, {40, 160, 230}, {160, 80, 80}, {150, 70, 70}, {180, 180, 170}},
             {220, 120, 120},
             {10, 10, 10}},
            256, false, 4));
    mesh("models/vozeze/vozeze.md2", buildCharacter(rekkarRig(), 256), "models/vozeze/vozeze.pcx");
    pcx("models/vozeze/vozeze.pcx",
        paintCharacterSkin(
            {{{90, 140, 60}, {110, 160, 70}, {60, 90, 40}, {60, 90, 40}, {80, 120, 50}},
             {200, 220, 90},
             {230, 30, 30}},
            256, false, 5));
    mesh("models/marine/endboss.md2", buildCharacter(bossRig(), 256), "models/marine/tavin.pcx");
    pcx("models/marine/tavin.pcx",
        paintCharacterSkin(
            {{{120, 30, 30}, {90, 90, 100}, {140, 40, 40}, {70, 70, 80}, {200, 180, 60}},
             {220, 190, 60},
             {255, 120, 0}},
            256, false, 6));

    // The crystal gems.
    const struct {
        const char* name;
        Rgb colour;
    } gems[] = {
        {"blue", {60, 110, 255}},   {"green", {60, 220, 90}}, {"orange", {255, 150, 40}},
        {"purple", {170, 70, 230}}, {"red", {230, 40, 40}},   {"white", {235, 235, 245}},
        {"yellow", {245, 225, 50}},
    };
    // For the entry "blue" this writes models/gems/bluegem.md2 and models/gems/bluegem.pcx. The
    // same colour is passed as base and mark, and mark 0 draws no mark.
    for (const auto& g : gems) {
        const std::string base = std::string("models/gems/") + g.name + "gem";
        mesh(base + ".md2", gem(), base + ".pcx");
        pcx(base + ".pcx", paintItemSkin(g.colour, g.colour, 0));
    }

    // The pickups (drawn four times their size).
    mesh("models/Powerups/SmallHealth.md2", box(3, 3, 2), "models/Powerups/HealthTex.pcx");
    // The three health sizes share the single HealthTex skin written below them.
    mesh("models/Powerups/MediumHealth.md2", box(4, 4, 2.5), "models/Powerups/HealthTex.pcx");
    mesh("models/Powerups/LargeHealth.md2", box(5, 5, 3), "models/Powerups/HealthTex.pcx");
    pcx("models/Powerups/HealthTex.pcx", paintItemSkin({235, 235, 235}, {220, 30, 30}, 1));
    mesh("models/Powerups/9mmAmmo.md2", box(3, 2, 2), "models/Powerups/9mmAmmoTex.pcx");
    pcx("models/Powerups/9mmAmmoTex.pcx", paintItemSkin({120, 110, 60}, {210, 170, 60}, 2));
    mesh("models/Powerups/asrAmmo.md2", box(2, 2, 4), "models/Powerups/asrAmmoTex.pcx");
    pcx("models/Powerups/asrAmmoTex.pcx", paintItemSkin({60, 120, 80}, {150, 230, 170}, 2));
    mesh("models/Powerups/FlameSleeveAmmo.md2", box(2.5, 2.5, 4),
         "models/Powerups/FlameSleeveAmmoTex.pcx");
    pcx("models/Powerups/FlameSleeveAmmoTex.pcx", paintItemSkin({190, 60, 30}, {255, 200, 50}, 2));
    mesh("models/Powerups/EnergyCube.md2", box(3, 3, 3), "models/Powerups/EnergyCubeTex.pcx");
    pcx("models/Powerups/EnergyCubeTex.pcx", paintItemSkin({40, 80, 200}, {170, 220, 255}, 3));
    mesh("models/Powerups/MachineGunAmmo.md2", box(4, 2, 2),
         "models/Powerups/MachineGunAmmoTex.pcx");
    pcx("models/Powerups/MachineGunAmmoTex.pcx", paintItemSkin({90, 100, 60}, {200, 170, 70}, 2));

    // Non-zero when any write above failed.
    return g_ok ? 0 : 1;
}
