// DemoLevels: the demo level designs. Every level shares the cell size of
// MapBuilder (128 units); the first four levels the game plays with
// "levels/Level1.ai" share the central hall and its waypoint loop.
#include "DemoLevels.h"

#include <cmath>
#include <stdexcept>

namespace content {

namespace {

using Props = std::vector<std::pair<std::string, std::string>>;

const char* const kLightColor = "1.7 1.6 1.4 1";
constexpr int kLightRadius = 720;
constexpr int kStartHeight = 48; // player start: well above the floor
constexpr int kItemHeight = 16;  // pickups lie close to the floor
constexpr int kBodyHeight = 40;  // enemies, gems, level ends

MapPoint offset(MapPoint p, int dx, int dy)
{
    p.x += dx;
    p.y += dy;
    return p;
}

double distance(const MapPoint& a, const MapPoint& b)
{
    return std::sqrt(double(a.x - b.x) * (a.x - b.x) + double(a.y - b.y) * (a.y - b.y) +
                     double(a.z - b.z) * (a.z - b.z));
}

void require(bool condition, const std::string& what)
{
    if (!condition)
        throw std::runtime_error("demo level rule broken: " + what);
}

LevelTextures textures(const std::string& floor, const std::string& wall,
                       const std::string& ceiling)
{
    LevelTextures t;
    t.floor = floor;
    t.wall = wall;
    t.accentWall = "wall_accent";
    t.ceiling = ceiling;
    return t;
}

DemoLevel optionMenu()
{
    MapBuilder m(
        {
            "############################",
            "######..............########",
            "######..0...1....2..########",
            "######...a........b.########",
            "#...................########",
            "#.P.....7...s....3........E#",
            "#...................########",
            "######..............########",
            "######...c........d.########",
            "######..6...5....4..########",
            "######..............########",
            "############################",
        },
        0, 256, textures("floor_tile", "wall_panel", "ceiling_grid"), kDemoWadName);
    const MapPoint start = m.at('P', kStartHeight);
    m.addPointEntity("PlayerStart", start);
    // Each pair lowers and raises one option level; the pairs stand far
    // enough apart that no spot lies within 300 units of two pairs.
    const char anchors[4] = {'a', 'b', 'c', 'd'};
    std::vector<MapPoint> options;
    for (int pair = 0; pair < 4; ++pair) {
        const MapPoint centre = m.at(anchors[pair], 32);
        for (int side = 0; side < 2; ++side) {
            const MapPoint p = offset(centre, side == 0 ? -100 : 100, 0);
            m.addPointEntity("MenuOptions", p, {{"Type", std::to_string(9 + 2 * pair + side)}});
            options.push_back(p);
        }
    }
    for (std::size_t i = 0; i < options.size(); ++i) {
        require(distance(options[i], start) > 300, "option trigger near the player start");
        for (std::size_t j = i + 1; j < options.size(); ++j) {
            if (i / 2 == j / 2)
                require(distance(options[i], options[j]) < 300, "option pair too far apart");
            else
                require(distance(options[i], options[j]) > 600, "option pairs overprint");
        }
    }
    m.addPointEntity("Sound_Node", m.at('s', 120),
                     {{"Min_Distance", "150"},
                      {"Max_Distance", "1500"},
                      {"File_Path", "sounds/ambient/menuhum.wav"}});
    m.addPointEntity("LevelEnd", m.at('E', kBodyHeight));
    m.addCoverageLights(kLightRadius, kLightColor, 170);
    return {"optionmenu", "", "Level1.ai", std::move(m)};
}

DemoLevel level1()
{
    MapBuilder m(
        {
            "############################",
            "######..............########",
            "######..0...1....2..########",
            "######........e.....########",
            "#..a................########",
            "#P......7........3..########",
            "#..b......g.........########",
            "######.........f...........#",
            "######...................E.#",
            "######..6...5....4.........#",
            "######............h.########",
            "############################",
        },
        0, 320, textures("floor_metal", "wall_panel", "ceiling_grid"), kDemoWadName);
    m.addPointEntity("PlayerStart", m.at('P', kStartHeight));
    // The player starts with the handgun and the machine gun but no rounds.
    m.addPointEntity("Ammo", m.at('a', kItemHeight), {{"Type", "0"}, {"ammo", "30"}});
    m.addPointEntity("Ammo", m.at('b', kItemHeight), {{"Type", "1"}, {"ammo", "80"}});
    m.addPointEntity("Enemy", m.at('e', kBodyHeight), {{"Type", "0"}, {"health", "100"}});
    m.addPointEntity("Enemy", m.at('f', kBodyHeight), {{"Type", "1"}, {"health", "80"}});
    m.addPointEntity("Enemy", m.at('g', kBodyHeight), {{"Type", "4"}, {"health", "40"}});
    m.addPointEntity("HealthPack", m.at('h', kItemHeight), {{"Type", "0"}, {"heal", "25"}});
    m.addPointEntity("LevelEnd", m.at('E', kBodyHeight));
    m.addCoverageLights(kLightRadius, kLightColor, 200);
    return {"level1", "Level1.ai", "Level1.ai", std::move(m)};
}

DemoLevel credits()
{
    MapBuilder m(
        {
            "############################",
            "######.............r########",
            "######..0...1....2......E.##",
            "######........f...........##",
            "#...................########",
            "#.P.....7.c.....k3..########",
            "#............g....s.########",
            "######..........v...########",
            "######.....d........########",
            "######..6...5....4..########",
            "######....l.........########",
            "############################",
        },
        0, 320, textures("floor_stage", "wall_panel", "ceiling_grid"), kDemoWadName);
    const MapPoint start = m.at('P', kStartHeight);
    m.addPointEntity("PlayerStart", start);
    // Scene 1 starts as soon as the level is entered and leads on when done.
    m.addPointEntity(
        "SceneTrigger", offset(start, 0, 0),
        {{"scene_number", "1"}, {"scene_trigger_radius", "300"}, {"scene_level_load", "1"}});
    m.addPointEntity("Camera", m.at('c', 120),
                     {{"camera_label", "shot_title"},
                      {"camera_number", "1"},
                      {"camera_scene", "1"},
                      {"camera_timer", "5"},
                      {"camera_look_at", "stage"},
                      {"camera_caption", "The Kelvaron\\nmade from its own sources"}});
    m.addPointEntity("Camera", m.at('d', 100),
                     {{"camera_label", "shot_glide"},
                      {"camera_number", "2"},
                      {"camera_scene", "1"},
                      {"camera_timer", "1"},
                      {"camera_look_at", "focus_stage"},
                      {"camera_interp_to", "glide_end"},
                      {"camera_rate", "0.01"},
                      {"camera_sound_file", "sounds/credits/fanfare.wav"},
                      {"camera_sound_delay", "0"},
                      {"camera_sound_position", "stage"},
                      {"camera_sound_min_dist", "100"},
                      {"camera_sound_max_dist", "400"}});
    m.addPointEntity("Camera", m.at('l', 150),
                     {{"camera_label", "shot_last"},
                      {"camera_number", "3"},
                      {"camera_scene", "1"},
                      {"camera_timer", "4"},
                      {"camera_look_at", "kivo"},
                      {"camera_caption", "Thanks for playing"}});
    m.addPointEntity("Focus", m.at('f', 80),
                     {{"focus_label", "focus_stage"},
                      {"focus_interp_to", "stage"},
                      {"focus_delay", "0"},
                      {"focus_rate", "0.01"}});
    m.addPointEntity("Label", m.at('s', 60), {{"label_label", "stage"}});
    m.addPointEntity("Label", m.at('r', 200), {{"label_label", "glide_end"}});
    m.addPointEntity("Label", m.at('g', 60), {{"label_label", "audience"}});
    m.addPointEntity("Entity", m.at('k', 30),
                     {{"entity_label", "kivo"},
                      {"entity_model", "KIVO"},
                      {"entity_look_at", "audience"},
                      {"entity_delay", "0"},
                      {"entity_rate", "0.25"},
                      {"entity_state_sf", "0"},
                      {"entity_state_ef", "39"}});
    m.addPointEntity("Entity", m.at('v', 10),
                     {{"entity_label", "rekkar"},
                      {"entity_model", "models/vozeze/vozeze.md2"},
                      {"entity_model_text", "models/vozeze/vozeze.pcx"},
                      {"entity_look_at", "audience"},
                      {"entity_delay", "0"},
                      {"entity_rate", "0.2"},
                      {"entity_state_sf", "40"},
                      {"entity_state_ef", "46"}});
    m.addPointEntity("LevelEnd", m.at('E', kBodyHeight));
    m.addCoverageLights(kLightRadius, kLightColor, 200);
    return {"Credits", "", "Level1.ai", std::move(m)};
}

DemoLevel level2()
{
    MapBuilder m(
        {
            "############################",
            "######.....................#",
            "######..0...1....2...A.B.C.#",
            "######....wm...............#",
            "#....................D...E.#",
            "#P......7........3.........#",
            "#.............e......F...G.#",
            "######.....................#",
            "######..............###f####",
            "######..6...5....4..###.####",
            "######.............h##...X.#",
            "############################",
        },
        0, 320, textures("floor_tile", "wall_rock", "ceiling_grid"), kDemoWadName);
    m.addPointEntity("PlayerStart", m.at('P', kStartHeight));
    // The crystal puzzle: seven gems, the seventh gives the hint.
    const char gems[7] = {'A', 'B', 'C', 'D', 'E', 'F', 'G'};
    const int colours[7] = {1, 4, 5, 3, 2, 6, 0};
    for (int i = 0; i < 7; ++i)
        m.addPointEntity("Gems", m.at(gems[i], kBodyHeight),
                         {{"Type", std::to_string(colours[i])}});
    // The force field closes the one-cell corridor to the exit.
    m.addPointEntity("ForceField", m.at('f', kItemHeight));
    m.addPointEntity("Enemy", m.at('e', kBodyHeight), {{"Type", "2"}, {"health", "120"}});
    m.addPointEntity("Weapon", m.at('w', kItemHeight), {{"Type", "2"}});
    m.addPointEntity("Ammo", m.at('m', kItemHeight), {{"Type", "2"}, {"ammo", "20"}});
    m.addPointEntity("HealthPack", m.at('h', kItemHeight), {{"Type", "1"}, {"heal", "50"}});
    m.addPointEntity("LevelEnd", m.at('X', kBodyHeight));
    m.addCoverageLights(kLightRadius, kLightColor, 200);
    return {"level2", "", "Level1.ai", std::move(m)};
}

DemoLevel level3()
{
    MapBuilder m(
        {
            "############################",
            "#..w.y.#.............#######",
            "#P........0...1...2..#.....#",
            "#....................#.p...#",
            "#..x.z.#....c...e.........E#",
            "########................o..#",
            "########..7...f...3..#...q.#",
            "########.............#.....#",
            "########....g...k....#######",
            "########..6...5...4..#######",
            "########.h...........#######",
            "############################",
        },
        0, 320, textures("floor_moss", "wall_rock", "ceiling_grid"), kDemoWadName);
    m.addPointEntity("PlayerStart", m.at('P', kStartHeight));
    // "Type" 3 places the flame sleeve, 4 the anti-matter launcher.
    m.addPointEntity("Weapon", m.at('w', kItemHeight), {{"Type", "3"}});
    m.addPointEntity("Weapon", m.at('x', kItemHeight), {{"Type", "4"}});
    m.addPointEntity("Ammo", m.at('y', kItemHeight), {{"Type", "3"}, {"ammo", "60"}});
    m.addPointEntity("Ammo", m.at('z', kItemHeight), {{"Type", "4"}, {"ammo", "6"}});
    m.addPointEntity("HealthPack", m.at('h', kItemHeight), {{"Type", "2"}, {"heal", "100"}});
    m.addPointEntity("Fountain", m.at('f', 10));
    m.addPointEntity("Corpse", m.at('o', 30), {{"Type", "0"}});
    m.addPointEntity("Enemy", m.at('c', kBodyHeight), {{"Type", "0"}});
    m.addPointEntity("Enemy", m.at('e', kBodyHeight), {{"Type", "1"}});
    m.addPointEntity("Enemy", m.at('g', kBodyHeight), {{"Type", "2"}});
    m.addPointEntity("Enemy", m.at('k', kBodyHeight), {{"Type", "4"}});
    // Two pulsing lights in the side room: slow and fast.
    m.addPointEntity("Light", m.at('p', 200),
                     {{"radius", "360"}, {"color", "0.4 0.6 1.0 1"}, {"Type", "1"}});
    m.addPointEntity("Light", m.at('q', 200),
                     {{"radius", "360"}, {"color", "1.0 0.5 0.3 1"}, {"Type", "2"}});
    m.addPointEntity("LevelEnd", m.at('E', kBodyHeight));
    m.addCoverageLights(kLightRadius, kLightColor, 200);
    return {"level3", "Level2.ai", "Level2.ai", std::move(m)};
}

DemoLevel portal()
{
    MapBuilder m(
        {
            "############################",
            "##....................######",
            "##.m.......1........c.######",
            "##...0............2...######",
            "##....................##...#",
            "##.P........b.........##.E.#",
            "##..7..............3..##...#",
            "##....................##...#",
            "##....................######",
            "##.a.6.....5......4.n.######",
            "##....................######",
            "############################",
        },
        0, 448, textures("floor_portal", "wall_portal", "ceiling_grid"), kDemoWadName);
    m.addPointEntity("PlayerStart", m.at('P', kStartHeight));
    m.addPointEntity("Enemy", m.at('b', kBodyHeight), {{"Type", "3"}, {"health", "400"}});
    m.addPointEntity("DeathmatchStart", m.at('m', kStartHeight));
    m.addPointEntity("DeathmatchStart", m.at('n', kStartHeight));
    m.addPointEntity("Ammo", m.at('a', kItemHeight), {{"Type", "4"}, {"ammo", "8"}});
    m.addPointEntity("Ammo", m.at('c', kItemHeight), {{"Type", "4"}, {"ammo", "8"}});
    // The level ends with the boss; its end lies in a sealed chamber.
    m.addPointEntity("LevelEnd", m.at('E', kBodyHeight));
    m.addCoverageLights(kLightRadius, "1.8 1.4 1.8 1", 300);
    return {"portal", "Level4.ai", "Level4.ai", std::move(m)};
}

} // namespace

std::vector<std::string> demoTextureNames()
{
    return {"floor_tile", "floor_metal", "floor_stage", "floor_moss",  "floor_portal",
            "wall_panel", "wall_rock",   "wall_portal", "wall_accent", "ceiling_grid"};
}

std::vector<DemoLevel> buildDemoLevels()
{
    std::vector<DemoLevel> levels;
    levels.push_back(optionMenu());
    levels.push_back(level1());
    levels.push_back(credits());
    levels.push_back(level2());
    levels.push_back(level3());
    levels.push_back(portal());
    // Every level that the game plays with an AI path file must have open
    // floor under each of its waypoints.
    for (const DemoLevel& user : levels) {
        for (const DemoLevel& source : levels) {
            if (source.aiFile.empty() || source.aiFile != user.aiUser)
                continue;
            for (const MapPoint& p : source.map.waypoints(kWaypointHeight))
                require(user.map.isOpenAt(p), user.name + " blocks a waypoint of " + source.aiFile);
        }
    }
    return levels;
}

} // namespace content
