// The demo content's fixed file names, as the game asks for them.
#include "DemoInventory.h"

#include <fstream>
#include <initializer_list>

#include "play/GunModelFiles.h"

namespace content_test {

// Returns one list built on the first call and kept for the whole run, so callers may hold the
// reference. Each row pairs a level file with an AI file and a third number that runs 0 to 5 in
// list order; the credits level reuses the first level's AI file.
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

namespace {

// The player's body and held guns play frames up to 197, the enemies (and
// the end boss) up to 198; the rest is drawn in one pose.
constexpr int kPlayerFrames = 198;
// These counts are minimum frame counts, so each is one more than the highest frame named above:
// frames 0 through 198 make 199.
constexpr int kEnemyFrames = 199;
constexpr int kOnePose = 1;

// Rows go in after those already there, in the order given, so the order of calls in meshRows is
// the order of demoMeshes.
void appendRows(std::vector<MeshInfo>& to, std::initializer_list<MeshInfo> rows)
{
    to.insert(to.end(), rows);
}

// The six gun slots of one of the game's gun models, from its table.
void appendGunRows(std::vector<MeshInfo>& to, const GunFiles (&files)[6], int minFrames)
{
    // The array reference fixes the size at six, so a gun table of any other length stops the
    // build rather than dropping or overrunning slots. Every slot gets the same minimum frame
    // count.
    for (const GunFiles& gun : files)
        to.push_back({gun.mesh, gun.skin, minFrames});
}

// Builds 34 rows in order: two player skins, six held guns, five enemies, six gun-set pickups,
// seven gems and eight powerups.
std::vector<MeshInfo> meshRows()
{
    std::vector<MeshInfo> m;
    // Both player rows share one mesh with different skins, and both need the full player frame
    // count.
    appendRows(m, {
                      {"models/marine/tris.md2", "models/marine/Kivo.bmp", kPlayerFrames},
                      {"models/marine/tris.md2", "models/marine/corpse2.pcx", kPlayerFrames},
                  });
    // Held guns play the player's frames, so they get the player's count.
    appendGunRows(m, kHeldGunFiles, kPlayerFrames);
    appendRows(m, {
                      {"models/duvova/duvova.md2", "models/duvova/shriketex.pcx", kEnemyFrames},
                      {"models/zozided/zozided.md2", "models/zozided/stridertex.pcx", kEnemyFrames},
                      {"models/rarizor/rarizor.md2", "models/rarizor/optikaltex.pcx", kEnemyFrames},
                      {"models/marine/endboss.md2", "models/marine/tavin.pcx", kEnemyFrames},
                      {"models/vozeze/vozeze.md2", "models/vozeze/vozeze.pcx", kEnemyFrames},
                  });
    // The same gun slots as pickups from a second table, each needing only one pose.
    appendGunRows(m, kGunSetFiles, kOnePose);
    appendRows(
        m, {
               {"models/gems/bluegem.md2", "models/gems/bluegem.pcx", kOnePose},
               {"models/gems/greengem.md2", "models/gems/greengem.pcx", kOnePose},
               {"models/gems/orangegem.md2", "models/gems/orangegem.pcx", kOnePose},
               {"models/gems/purplegem.md2", "models/gems/purplegem.pcx", kOnePose},
               {"models/gems/redgem.md2", "models/gems/redgem.pcx", kOnePose},
               {"models/gems/whitegem.md2", "models/gems/whitegem.pcx", kOnePose},
               {"models/gems/yellowgem.md2", "models/gems/yellowgem.pcx", kOnePose},
               {"models/Powerups/SmallHealth.md2", "models/Powerups/HealthTex.pcx", kOnePose},
               {"models/Powerups/MediumHealth.md2", "models/Powerups/HealthTex.pcx", kOnePose},
               {"models/Powerups/LargeHealth.md2", "models/Powerups/HealthTex.pcx", kOnePose},
               {"models/Powerups/9mmAmmo.md2", "models/Powerups/9mmAmmoTex.pcx", kOnePose},
               {"models/Powerups/asrAmmo.md2", "models/Powerups/asrAmmoTex.pcx", kOnePose},
               {"models/Powerups/FlameSleeveAmmo.md2", "models/Powerups/FlameSleeveAmmoTex.pcx",
                kOnePose},
               {"models/Powerups/EnergyCube.md2", "models/Powerups/EnergyCubeTex.pcx", kOnePose},
               {"models/Powerups/MachineGunAmmo.md2", "models/Powerups/MachineGunAmmoTex.pcx",
                kOnePose},
           });
    return m;
}

} // namespace

// Builds the rows once through meshRows on the first call; later calls return the same vector.
const std::vector<MeshInfo>& demoMeshes()
{
    // The gun rows come from the game's own table of gun files.
    static const std::vector<MeshInfo> meshes = meshRows();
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

// The tones are kept in this listed order, not sorted by number. demoSounds appends them from
// here, so each file is named only once.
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
    // An immediately called lambda lets the static list be assembled in several steps and still be
    // built only once.
    static const std::vector<SoundInfo> sounds = [] {
        // The flag is true on five entries: the explosion and the four creature sounds.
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
        // The six tones follow the 28 fixed entries, each with the flag false.
        for (const std::string& tone : puzzleTones())
            s.push_back({tone, false});
        // Quip names are relative to the quip folder and carry no extension: 35 of them across
        // five subfolders.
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
        // Turns "idle/dumdeedum" into "sounds/kivoisms/idle/dumdeedum.wav"; the finished list
        // holds 28 + 6 + 35 = 69 entries.
        for (const char* q : quips)
            s.push_back({std::string("sounds/kivoisms/") + q + ".wav", false});
        return s;
    }();
    return sounds;
}

namespace {

// Reads in binary so a CRLF file keeps its '\r', which is stripped here; LF files pass unchanged.
// Empty lines are kept so marker lines stay at fixed offsets. A missing file opens in a failed
// state and yields an empty list.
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
    // The bound keeps lines[i + 1] in range, and a property also checks i + 3 itself. A class name
    // holds for every property after it until the next class marker. Properties before any class
    // marker get an empty class name.
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        if (lines[i] == "//Entity Class Name")
            className = lines[i + 1];
        // Four lines make one property: the name marker, the name, the value marker and the value.
        // For example "//Property name", "origin", "//Property value", "0 0 0" gives {class,
        // "origin", "0 0 0"}. The credits test groups these into entities by starting a new one at
        // each origin key.
        if (lines[i] == "//Property name" && i + 3 < lines.size() &&
            lines[i + 2] == "//Property value")
            out.push_back({className, lines[i + 1], lines[i + 3]});
    }
    return out;
}

std::vector<std::string> levelTextures(const std::string& levelPath)
{
    std::vector<std::string> names;
    // rfind at position 0 only matches at the start, so this is a prefix test. substr(8) drops the
    // eight characters of "TEXTURE ", turning "TEXTURE stone" into "stone". Duplicates are kept in
    // file order.
    for (const std::string& line : itemLines(levelPath))
        if (line.rfind("TEXTURE ", 0) == 0)
            names.push_back(line.substr(8));
    return names;
}

} // namespace content_test
