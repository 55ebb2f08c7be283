// The demo content's fixed file names, as the game asks for them.
#include "DemoInventory.h"

#include <fstream>

namespace content_test {

const std::vector<LevelInfo>& demoLevels()
{
    static const std::vector<LevelInfo> levels = {
        {"levels/optionmenu.dvk", "levels/Level1.ai", 0},
        {"levels/level1.dvk", "levels/Level1.ai", 1},
        {"levels/Credits.dvk", "levels/Level1.ai", 2},
        {"levels/level2.dvk", "levels/Level1.ai", 3},
        {"levels/level3.dvk", "levels/Level2.ai", 4},
        {"levels/portal.dvk", "levels/Level4.ai", 5},
    };
    return levels;
}

const std::vector<MeshInfo>& demoMeshes()
{
    // The player's body and held guns play frames up to 197, the enemies
    // (and the end boss) up to 198.
    static const std::vector<MeshInfo> meshes = {
        {"models/marine/tris.md2", "models/marine/Kivo.bmp", 198},
        {"models/marine/tris.md2", "models/marine/corpse2.pcx", 198},
        {"models/marine/handgun.md2", "models/marine/weapon.pcx", 198},
        {"models/marine/machinegun.md2", "models/marine/weapon.pcx", 198},
        {"models/marine/asr2.md2", "models/marine/weapon.pcx", 198},
        {"models/marine/antimatterlauncher.md2", "models/marine/weapon.pcx", 198},
        {"models/marine/antimatterlauncher.md2", "models/marine/antimatterlauncher.pcx", 198},
        {"models/marine/flamesleeve.md2", "models/marine/flametex.pcx", 198},
        {"models/duvova/duvova.md2", "models/duvova/shriketex.pcx", 199},
        {"models/zozided/zozided.md2", "models/zozided/stridertex.pcx", 199},
        {"models/rarizor/rarizor.md2", "models/rarizor/optikaltex.pcx", 199},
        {"models/marine/endboss.md2", "models/marine/tavin.pcx", 199},
        {"models/vozeze/vozeze.md2", "models/vozeze/vozeze.pcx", 199},
        {"models/marine/ac_handgun.md2", "models/marine/weapon.pcx", 1},
        {"models/marine/ac_machinegun.md2", "models/marine/weapon.pcx", 1},
        {"models/marine/ac_asr.md2", "models/marine/weapon.pcx", 1},
        {"models/marine/ac_antimatterlauncher.md2", "models/marine/weapon.pcx", 1},
        {"models/marine/ac_antimatterlauncher.md2", "models/marine/antimatterlauncher.pcx", 1},
        {"models/marine/ac_flamesleeve.md2", "models/marine/flametex.pcx", 1},
        {"models/gems/bluegem.md2", "models/gems/bluegem.pcx", 1},
        {"models/gems/greengem.md2", "models/gems/greengem.pcx", 1},
        {"models/gems/orangegem.md2", "models/gems/orangegem.pcx", 1},
        {"models/gems/purplegem.md2", "models/gems/purplegem.pcx", 1},
        {"models/gems/redgem.md2", "models/gems/redgem.pcx", 1},
        {"models/gems/whitegem.md2", "models/gems/whitegem.pcx", 1},
        {"models/gems/yellowgem.md2", "models/gems/yellowgem.pcx", 1},
        {"models/Powerups/SmallHealth.md2", "models/Powerups/HealthTex.pcx", 1},
        {"models/Powerups/MediumHealth.md2", "models/Powerups/HealthTex.pcx", 1},
        {"models/Powerups/LargeHealth.md2", "models/Powerups/HealthTex.pcx", 1},
        {"models/Powerups/9mmAmmo.md2", "models/Powerups/9mmAmmoTex.pcx", 1},
        {"models/Powerups/asrAmmo.md2", "models/Powerups/asrAmmoTex.pcx", 1},
        {"models/Powerups/FlameSleeveAmmo.md2", "models/Powerups/FlameSleeveAmmoTex.pcx", 1},
        {"models/Powerups/EnergyCube.md2", "models/Powerups/EnergyCubeTex.pcx", 1},
        {"models/Powerups/MachineGunAmmo.md2", "models/Powerups/MachineGunAmmoTex.pcx", 1},
    };
    return meshes;
}

const std::vector<std::string>& demoPictures()
{
    static const std::vector<std::string> pictures = {
        "gfx/radar/radar.bmp",
        "gfx/radar/radar(screen).bmp",
        "gfx/Hud/health.bmp",
        "gfx/Hud/crosshair.bmp",
        "gfx/Hud/Zone4.bmp",
        "gfx/Hud/9mmAmmo.bmp",
        "gfx/Hud/MachineGunAmmo.bmp",
        "gfx/Hud/ASRAmmo.bmp",
        "gfx/Hud/EnergyCube.bmp",
        "gfx/Hud/FlameSleeveAmmo.bmp",
        "gfx/part_blood_test.bmp",
        "gfx/part.bmp",
        "gfx/blood.bmp",
        "gfx/blood2.bmp",
    };
    return pictures;
}

const std::vector<std::string>& puzzleTones()
{
    static const std::vector<std::string> tones = {
        "sounds/puzzle/crystal6.wav", "sounds/puzzle/crystal3.wav", "sounds/puzzle/crystal2.wav",
        "sounds/puzzle/crystal5.wav", "sounds/puzzle/crystal4.wav", "sounds/puzzle/crystal1.wav",
    };
    return tones;
}

const std::vector<SoundInfo>& demoSounds()
{
    static const std::vector<SoundInfo> sounds = [] {
        std::vector<SoundInfo> s = {
            {"sounds/ambient/ambient1.wav", false},
            {"sounds/ambient/ambient2.wav", false},
            {"sounds/songs/song1.wav", false},
            {"sounds/songs/Rap.wav", false},
            {"sounds/HandgunFire.wav", false},
            {"sounds/MachineGunFire.wav", false},
            {"sounds/AntiMatterLauncherFire.wav", false},
            {"sounds/dartgun.wav", false},
            {"sounds/OutOfAmmo.wav", false},
            {"sounds/explosion.wav", true},
            {"sounds/Handgun/HandgunReload.wav", false},
            {"sounds/machinegun/machinegunReload.wav", false},
            {"sounds/ASR/ASRReload.wav", false},
            {"sounds/AntiMatterLauncher/AntiMatterLauncherReload.wav", false},
            {"sounds/Flamesleeve/FlamesleeveReload.wav", false},
            {"sounds/Handgun/HandgunEmpty.wav", false},
            {"sounds/machinegun/machinegunEmpty.wav", false},
            {"sounds/ASR/ASREmpty.wav", false},
            {"sounds/AntiMatterLauncher/AntiMatterLauncherEmpty.wav", false},
            {"sounds/Flamesleeve/FlamesleeveEmpty.wav", false},
            {"sounds/puzzle/chord.wav", false},
            {"sounds/puzzle/puzzlesolve.wav", false},
            {"sounds/flamesleeve/flamesleeve.wav", false},
            {"sounds/misc/portalwarp.wav", false},
            {"sounds/Duvova/DuvovaNormal.wav", true},
            {"sounds/Rarizor/RarizorNormal.wav", true},
            {"sounds/Zozided/ZozidedNormal.wav", true},
            {"sounds/Boss/Endboss.wav", true},
        };
        for (const std::string& tone : puzzleTones())
            s.push_back({tone, false});
        const char* quips[] = {
            "health/ah",
            "health/drkivo",
            "health/feelallwarm",
            "health/sigh",
            "health/squareboxes",
            "health/thatsbetter",
            "idle/arewewaiting",
            "idle/dumdeedum",
            "idle/lakerssuck",
            "idle/natureschild",
            "idle/professionalbowling",
            "idle/whyamistandinghere",
            "idle/maimingaliens",
            "killing/couldntfeltgood",
            "killing/ewww",
            "killing/feelallwarm",
            "killing/greetingsfromearth",
            "killing/guywithgun",
            "killing/lovetowork",
            "killing/neverhadsomuchfun",
            "killing/pansy",
            "killing/scumball",
            "killing/sofulloflead",
            "killing/somethingyoudontsee",
            "killing/ugly",
            "pain/bullseyeonme",
            "pain/milkcowtuesday",
            "pain/nowimangry",
            "pain/ouchie",
            "pain/punchingbag",
            "pain/reallyhatethat",
            "pain/uh",
            "weapon/alwayswantedoneofthese",
            "weapon/bighastriggercool",
            "weapon/idontknowwhatitisbutilikeit",
        };
        for (const char* q : quips)
            s.push_back({std::string("sounds/kivoisms/") + q + ".wav", false});
        return s;
    }();
    return sounds;
}

namespace {

std::vector<std::string> itemLines(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

} // namespace

std::vector<LevelProperty> levelProperties(const std::string& levelPath)
{
    const std::vector<std::string> lines = itemLines(levelPath);
    std::vector<LevelProperty> out;
    std::string className;
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        if (lines[i] == "//Entity Class Name")
            className = lines[i + 1];
        if (lines[i] == "//Property name" && i + 3 < lines.size() &&
            lines[i + 2] == "//Property value")
            out.push_back({className, lines[i + 1], lines[i + 3]});
    }
    return out;
}

std::vector<std::string> levelTextures(const std::string& levelPath)
{
    std::vector<std::string> names;
    for (const std::string& line : itemLines(levelPath))
        if (line.rfind("TEXTURE ", 0) == 0)
            names.push_back(line.substr(8));
    return names;
}

} // namespace content_test
