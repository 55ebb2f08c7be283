// DemoLevels: the demo level layouts. Every level shares the cell size of
// MapBuilder (128 units). The four levels the game plays with
// "levels/Level1.ai" (the option menu, level 1, the credits and level 2)
// keep open floor at height 0 under its waypoints (level 1's digits, a ring
// in columns 10 to 13, rows 11 to 13 of the level as played, which heads
// north only in column 13, out of line with level 1's start room: enemies
// see along their facing, through walls); the rest of each level is its own.
//
// What a newcomer sees: the player starts facing the map's +y (the game's
// +z, which every level start turns the player to), so each start looks
// down the way on: in rows of higher number. Layouts drawn with their way on
// running east are turned over their diagonal (`transposed`). Corridors,
// ramps and doorways along the way are lit in the way colour, each level end
// stands in a niche framed and floored in its own texture under its own
// light, the rooms of a level differ in wall and floor texture, height and
// light, and the faces of the ledges that need a jump are striped.
//
// Walking figures the layouts keep (the body is a sphere of radius 30 that
// climbs slopes by sliding and no steps): ramps rise at most 0.4 (the body
// walks up anything below 2/3 at its walking speed); a jump while moving
// lifts the body about 100 units, so the ledges that need one rise 64 and
// the rooms around them are at least 250 high.
//
// Light: a baked vertex takes (radius - distance) / radius of each light's
// colour, times the cosine towards the light, through walls and summed
// over every light in reach. So the lights stand about three cells apart
// with radii near five cells, which reaches the corners, and their colours
// stay well under 1, since two or three of them add up on most vertices.
// The ramps belong to no zone and get lights of their own.
#include "DemoLevels.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace content {

namespace {

using Props = std::vector<std::pair<std::string, std::string>>;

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

// A light over cell (column, row), `height` above its floor, moved `dy`
// units along y: for the ramps, which belong to no zone.
void addLight(MapBuilder& m, int column, int row, int dy, int height, int radius,
              const std::string& color)
{
    m.addPointEntity("Light", offset(m.cell(column, row, height), 0, dy),
                     {{"radius", std::to_string(radius)}, {"color", color}});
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

// The light colours the levels share: the way on (corridors, ramps and
// doorways along the route) and the level end, each a colour that no room
// uses, so a newcomer follows the one and knows the other from afar.
constexpr const char* kWayColour = "0.85 0.52 0.18 1";
constexpr const char* kEndColour = "0.4 0.95 0.55 1";
// A pool of white light over the first pickups of a level.
constexpr const char* kPickupColour = "0.75 0.75 0.65 1";

// The start room of a level with enemies is a shelter: a respawn puts only
// the player back at the start, and the enemies stay awake where the player
// led them, chasing it wherever it is (they see through walls). So the start
// room stands this high over the level below, higher than a jump lifts a
// body and far higher than an enemy, which cannot jump, climbs; and it is
// left by a passage of its own height that turns a corner before it ends in
// the drop, so that no straight line from below, where an enemy can stand,
// reaches the start: the enemies' shots and a newcomer's view stay out.
constexpr int kShelterFloor = 160;

// The passage from a shelter to its drop, lit as the way on, and the cell
// at the drop's foot, as high as the passage so that a body falls through.
Zone shelterPassage()
{
    return {kShelterFloor, kShelterFloor + 192, ""};
}
Zone shelterDropFoot()
{
    return {0, kShelterFloor + 192, ""};
}

// The zone of a level end's niche: a lit frame (walls, lintel and floor in
// the end texture) a lintel lower than the room it opens on.
Zone endNiche(int floor)
{
    return {floor, floor + 192, "end_frame", "end_frame", "", true};
}

// The level end at `mark` and its lights, in the niche's own colour: one in
// the niche and, where the room before it is dim, one of `frontRadius`
// (0 for none) over the cell the niche opens on.
void addLevelEnd(MapBuilder& m, char mark, int frontRadius)
{
    const MapPoint end = m.at(mark, kBodyHeight);
    m.addPointEntity("LevelEnd", end);
    m.addPointEntity("Light", m.at(mark, 140), {{"radius", "480"}, {"color", kEndColour}});
    if (frontRadius == 0)
        return;
    const int column = end.x / MapBuilder::kCellSize, row = end.y / MapBuilder::kCellSize;
    const int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (const auto& step : steps)
        if (!m.solid(column + step[0], row + step[1])) {
            m.addPointEntity("Light", m.cell(column + step[0], row + step[1], 100),
                             {{"radius", std::to_string(frontRadius)}, {"color", kEndColour}});
            return;
        }
}

// The picture mirrored over its diagonal: column c of row r becomes column r
// of row c, and the ramps turn with it. A layout drawn with its way on
// running east (to higher columns) then runs south, along the player's start
// facing (the map's +y, the game's +z).
std::vector<std::string> transposed(const std::vector<std::string>& rows)
{
    std::vector<std::string> out(rows[0].size(), std::string(rows.size(), '#'));
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            char ch = rows[r][c];
            ch = ch == '>' ? 'v' : ch == 'v' ? '>' : ch == '<' ? '^' : ch == '^' ? '<' : ch;
            out[c][r] = ch;
        }
    return out;
}

// An option trigger acts on a body whose centre comes nearer than this to
// its entity.
constexpr int kOptionReach = 40;

// The floor pad under each option trigger, by the option's type (9 to 16).
const char* padTexture(int type)
{
    static const char* const pads[8] = {"pad_diff_minus", "pad_diff_plus",  "pad_gore_plus",
                                        "pad_gore_minus", "pad_music_plus", "pad_music_minus",
                                        "pad_sound_plus", "pad_sound_minus"};
    return pads[type - 9];
}

DemoLevel optionMenu()
{
    // The start at the north end of the lobby looks south down the avenue
    // to the exit: a ramp up to the exit frame at the avenue's far end. The
    // options stand beside the way, off the avenue: four bays open on it,
    // by turns on its west and its east side, each holding one setting's
    // pair of floor pads (the one nearer the start raises the value, the
    // other lowers it), each pad naming what it changes. A walk straight
    // down the avenue's middle passes 256 units from every pad and crosses
    // none; the values show at the top when passing a bay. Each pad is
    // drawn as far as its trigger reaches, in the bay's own floor round it.
    MapBuilder m(
        {
            "########################", "########################", "########################",
            "########################", "########################", "########################",
            "########################", "########################", "########.......#########",
            "########...P...#########", "########.......#########", "########..0..7.#########",
            "########..1..6.#########", "########..2345.#########", "########.......#########",
            "##########...###########", "##########...###########", "#########....###########",
            "#########a...###########", "#########....###########", "##########...###########",
            "##########...###########", "##########...###########", "##########....##########",
            "##########...b##########", "##########....##########", "##########...###########",
            "##########...###########", "##########...###########", "#########....###########",
            "#########c...###########", "#########....###########", "##########...###########",
            "##########...###########", "##########...###########", "##########....##########",
            "##########...d##########", "##########.s..##########", "##########...###########",
            "##########...###########", "##########...###########", "#########.....##########",
            "#########.....##########", "###########E############", "########################",
        },
        {
            "########################", "########################", "########################",
            "########################", "########################", "########################",
            "########################", "########################", "########hhhhhhh#########",
            "########hhhhhhh#########", "########hhhhhhh#########", "########hhhhhhh#########",
            "########hhhhhhh#########", "########hhhhhhh#########", "########hhhhhhh#########",
            "##########ooo###########", "##########ooo###########", "#########oooo###########",
            "#########oooo###########", "#########oooo###########", "##########ooo###########",
            "##########ooo###########", "##########ooo###########", "##########oooo##########",
            "##########oooo##########", "##########oooo##########", "##########ooo###########",
            "##########ooo###########", "##########ooo###########", "#########oooo###########",
            "#########oooo###########", "#########oooo###########", "##########ooo###########",
            "##########ooo###########", "##########ooo###########", "##########oooo##########",
            "##########oooo##########", "##########oooo##########", "##########ooo###########",
            "##########vvv###########", "##########vvv###########", "#########xxxxx##########",
            "#########xxxxx##########", "###########Z############", "########################",
        },
        {{'h', {0, 288, "", "wall_panel"}},
         {'o', {0, 320, "floor_stage", "wall_plaster"}},
         {'x', {64, 320, "floor_metal", "wall_tile"}},
         {'Z', endNiche(64)}},
        textures("floor_tile", "wall_panel", "ceiling_grid"), kDemoWadName);
    const MapPoint start = m.at('P', kStartHeight);
    m.addPointEntity("PlayerStart", start);
    // Each pair raises and lowers one option level from the two pads of its
    // bay, the raising one nearer the start (walking south, the first). The
    // pairs stand far enough apart that no spot lies within 300 units of
    // two pairs, and every pad 256 units off the avenue's middle.
    const char anchors[4] = {'a', 'b', 'c', 'd'};
    std::vector<MapPoint> options;
    for (int pair = 0; pair < 4; ++pair) {
        const MapPoint centre = m.at(anchors[pair], 32);
        // Of each pair's two types the lower one raises, but difficulty's.
        const int raise = pair == 0 ? 10 : 9 + 2 * pair;
        const int lower = pair == 0 ? 9 : 10 + 2 * pair;
        for (const auto& [dy, type] :
             {std::pair{-MapBuilder::kCellSize, raise}, std::pair{MapBuilder::kCellSize, lower}}) {
            const MapPoint p = offset(centre, 0, dy);
            m.addPointEntity("MenuOptions", p, {{"Type", std::to_string(type)}});
            m.addFloorInset(p.x / MapBuilder::kCellSize, p.y / MapBuilder::kCellSize, kOptionReach,
                            padTexture(type));
            options.push_back(p);
        }
    }
    for (std::size_t i = 0; i < options.size(); ++i) {
        require(distance(options[i], start) > 300, "option trigger near the player start");
        require(std::abs(options[i].x - start.x) >= 2 * MapBuilder::kCellSize,
                "option pad on the avenue's middle");
        for (std::size_t j = i + 1; j < options.size(); ++j) {
            if (i / 2 == j / 2)
                require(distance(options[i], options[j]) < 300, "option pair too far apart");
            else
                require(distance(options[i], options[j]) > 600, "option pairs overprint");
        }
    }
    // The menu's sound nodes play for the whole game: this one hums only
    // near the last pair and stands where every later level is rock.
    m.addPointEntity("Sound_Node", m.at('s', 120),
                     {{"Min_Distance", "150"},
                      {"Max_Distance", "400"},
                      {"File_Path", "sounds/ambient/menuhum.wav"}});
    addLevelEnd(m, 'E', 640);
    m.addZoneLights('h', 3.5, 640, "0.72 0.7 0.63 1", 80);
    m.addZoneLights('o', 3, 560, "0.45 0.56 0.72 1", 80);
    m.addZoneLights('x', 3, 420, kWayColour, 70);
    addLight(m, 11, 39, 64, 160, 420, kWayColour); // the ramp
    return {"optionmenu", "", "Level1.ai", std::move(m)};
}

DemoLevel level1()
{
    // Drawn with the way on running east, then turned over its diagonal so
    // that it runs south from the start: the start room, a corridor to the
    // tall hall, a ramp north (west, once turned) up to the gallery, a
    // corridor east to a room whose far side is a ledge, and the level end's
    // frame in the ledge's far wall.
    MapBuilder m(transposed({
                     "################################",
                     "############.........###.......#",
                     "############.......e...........#",
                     "############.........###.......#",
                     "#############..#########.......#",
                     "#############..#########.......#",
                     "############%..%########...f...#",
                     "##########........########....##",
                     "#.....####...h....########....##",
                     "#.....####........########....E#",
                     "#.P.ab#...012.....########....##",
                     "#.....#.##...3....#######%%%%%%#",
                     "#.......##...4....##############",
                     "##########.765g...##############",
                     "################################",
                 }),
                 transposed({
                     "################################",
                     "############uuuuuuuuu###lllllll#",
                     "############uuuuuuuuukkklllllll#",
                     "############uuuuuuuuu###lllllll#",
                     "#############^^#########lllllll#",
                     "#############^^#########ppppppp#",
                     "#############^^#########ppppppp#",
                     "##########hhhhhhhh########pppp##",
                     "#aaaaa####hhhhhhhh########pppp##",
                     "#aaaaa####hhhhhhhh########ppppZ#",
                     "#aaaaa#qcchhhhhhhh########pppp##",
                     "#aaaaa#d##hhhhhhhh##############",
                     "#aaaaadd##hhhhhhhh##############",
                     "##########hhhhhhhh##############",
                     "################################",
                 }),
                 {{'a', {kShelterFloor, kShelterFloor + 256, "", "wall_panel"}},
                  {'d', shelterPassage()},
                  {'q', shelterDropFoot()},
                  {'c', {0, 192, ""}},
                  {'h', {0, 384, "floor_tile", "wall_brick"}},
                  {'u', {96, 352, "", "wall_plaster"}},
                  {'k', {96, 288, ""}},
                  {'l', {96, 416, "", "wall_tile"}},
                  {'p', {160, 416, "floor_tile", "wall_tile", "edge_stripe"}},
                  {'Z', endNiche(160)}},
                 textures("floor_metal", "wall_rock", "ceiling_grid"), kDemoWadName);
    m.addPointEntity("PlayerStart", m.at('P', kStartHeight));
    // The player starts with the handgun and the machine gun but no rounds:
    // both boxes lie on the straight walk out of the start room, under a
    // light of their own, where no enemy comes before them.
    m.addPointEntity("Ammo", m.at('a', kItemHeight), {{"Type", "0"}, {"ammo", "30"}});
    m.addPointEntity("Ammo", m.at('b', kItemHeight), {{"Type", "1"}, {"ammo", "80"}});
    // Enemies start facing the start's way (the map's -y) and see along
    // their facing through walls, within 60 units of that line and of their
    // own height; gunfire within 1400 units sets them wandering in circles,
    // which sees all round. So the first fight is the crawler alone in the
    // hall's far corner, out of the start room's line; the shrike waits up
    // in the gallery (96 higher: it sees nobody in the hall) and meets the
    // player at the ramp's top; the third stands on the ledge (64 over the
    // gallery and the room below it). Between the first fight and the
    // ramp lies a health pack.
    m.addPointEntity("Enemy", m.at('g', kBodyHeight), {{"Type", "4"}, {"health", "40"}});
    m.addPointEntity("Enemy", m.at('e', kBodyHeight), {{"Type", "0"}, {"health", "100"}});
    m.addPointEntity("Enemy", m.at('f', kBodyHeight), {{"Type", "1"}, {"health", "80"}});
    m.addPointEntity("HealthPack", m.at('h', kItemHeight), {{"Type", "0"}, {"heal", "25"}});
    addLevelEnd(m, 'E', 300);
    m.addZoneLights('a', 2.5, 500, "0.85 0.8 0.63 1", 70);
    addLight(m, 10, 4, 64, 100, 320, kPickupColour); // over the two boxes
    m.addZoneLights('d', 2, 360, kWayColour, 50);
    m.addZoneLights('c', 3, 360, kWayColour, 50);
    m.addZoneLights('h', 3.5, 660, "0.59 0.71 0.81 1", 110);
    m.addZoneLights('u', 3, 600, "0.77 0.62 0.36 1", 90);
    m.addZoneLights('k', 3, 360, kWayColour, 50);
    addLight(m, 5, 13, 64, 240, 420, kWayColour); // the ramp
    // The ramp opens on the hall's side, between striped walls, under a
    // light of the way's colour seen across the hall from its doorway.
    addLight(m, 7, 13, 64, 200, 360, kWayColour);
    m.addZoneLights('l', 3.5, 680, "0.48 0.72 0.53 1", 110);
    m.addZoneLights('p', 3, 600, "0.7 0.43 0.33 1", 100);
    return {"level1", "Level1.ai", "Level1.ai", std::move(m)};
}

DemoLevel credits()
{
    // A foyer, the hall with the audience, a ramp up to the stage east of
    // it; north a balcony up a ramp, and beyond it the exit box a ledge up.
    MapBuilder m(
        {
            "##############################",
            "##############################",
            "##########.................###",
            "##########...l....###....E.###",
            "############..#######......###",
            "############..################",
            "############..#####......%####",
            "##########........#......%####",
            "##########.0..1.2........%####",
            "#.....####c..............%####",
            "#.P.......7g..k.f3...s...%####",
            "#.....####...............%####",
            "##########.6..5.4...v....%####",
            "##########d.......#.r....%####",
            "###################......%####",
            "##############################",
            "##############################",
        },
        {
            "##############################",
            "##############################",
            "##########uuuuuuuukkkeeeeee###",
            "##########uuuuuuuu###eeeeee###",
            "############^^#######eeeeee###",
            "############^^################",
            "############^^#####ssssss#####",
            "##########hhhhhhhh#ssssss#####",
            "##########hhhhhhhh>ssssss#####",
            "#aaaaa####hhhhhhhh>ssssss#####",
            "#aaaaacccchhhhhhhh>ssssss#####",
            "#aaaaa####hhhhhhhh>ssssss#####",
            "##########hhhhhhhh>ssssss#####",
            "##########hhhhhhhh#ssssss#####",
            "###################ssssss#####",
            "##############################",
            "##############################",
        },
        {{'a', {0, 256, ""}},
         {'c', {0, 192, ""}},
         {'h', {0, 384, "floor_tile", "wall_brick"}},
         {'s', {32, 384, "", "wall_tile", "edge_stripe"}},
         {'u', {96, 320, "floor_metal", "wall_plaster"}},
         {'k', {96, 256, "floor_metal"}},
         {'e', {160, 352, ""}}},
        textures("floor_stage", "wall_panel", "ceiling_grid"), kDemoWadName);
    const MapPoint start = m.at('P', kStartHeight);
    m.addPointEntity("PlayerStart", start);
    // Scene 1 starts as soon as the level is entered and leads on when done.
    m.addPointEntity(
        "SceneTrigger", offset(start, 0, 0),
        {{"scene_number", "1"}, {"scene_trigger_radius", "300"}, {"scene_level_load", "1"}});
    // The still shots name "NONE" as their glide: a missing key would leave
    // the runner a label it cannot find. The title shot stands high in the
    // hall's west corner and takes in the audience, the hall and the stage
    // with its striped backdrop; the glide runs low along the hall to the
    // stage's front; the last shot looks from the gallery down the stair.
    m.addPointEntity("Camera", m.at('c', 300),
                     {{"camera_label", "shot_title"},
                      {"camera_number", "1"},
                      {"camera_scene", "1"},
                      {"camera_timer", "5"},
                      {"camera_look_at", "stage"},
                      {"camera_interp_to", "NONE"},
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
                      {"camera_interp_to", "NONE"},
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
                      {"entity_interp_to", "NONE"},
                      {"entity_delay", "0"},
                      {"entity_rate", "0.25"},
                      {"entity_state_sf", "0"},
                      {"entity_state_ef", "39"}});
    m.addPointEntity("Entity", m.at('v', 10),
                     {{"entity_label", "rekkar"},
                      {"entity_model", "models/vozeze/vozeze.md2"},
                      {"entity_model_text", "models/vozeze/vozeze.pcx"},
                      {"entity_look_at", "audience"},
                      {"entity_interp_to", "NONE"},
                      {"entity_delay", "0"},
                      {"entity_rate", "0.2"},
                      {"entity_state_sf", "40"},
                      {"entity_state_ef", "46"}});
    addLevelEnd(m, 'E', 0);
    m.addZoneLights('a', 3, 560, "0.85 0.73 0.61 1", 70);
    m.addZoneLights('c', 3, 400, "0.61 0.55 0.55 1", 50);
    m.addZoneLights('h', 3.5, 620, "0.52 0.52 0.81 1", 110);
    m.addZoneLights('s', 3, 640, "0.77 0.77 0.52 1", 110);
    m.addZoneLights('u', 3, 560, "0.66 0.55 0.81 1", 80);
    m.addZoneLights('k', 3, 400, "0.61 0.61 0.67 1", 50);
    m.addZoneLights('e', 3, 560, "0.77 0.77 0.72 1", 90);
    return {"Credits", "", "Level1.ai", std::move(m)};
}

DemoLevel level2()
{
    // Its way on already runs south from the start: the start room, a
    // corridor down past a side way east into the hall and on into the hint
    // gem's low alcove, which opens on the hall too; the gem room up a ramp
    // north of the hall, and east across the hall the only way on: a
    // corridor closed by the force field to the exit room with the level
    // end's frame beyond its ledge.
    MapBuilder m(
        {
            "##########%%%%%%%%%%%%%#########", "###########...B...D...##########",
            "#.....#####.A.......E.##########", "#..P..#####.....C.F...##########",
            "#.....#########..###############", "#.....#########..###############",
            "#.#############..###############", "#...#####......e...#############",
            "###.#####..0..1.2..#############", "###.%####..........#####.......#",
            "##%.w.m...7......3.#####.......#", "###.%####..........#####.......#",
            "###.##.....6..5.4....f.........#", "###................#####.......#",
            "######.G.###############.......#", "######...###############.h.....#",
            "########################.......#", "############################X###",
            "################################",
        },
        {
            "################################", "###########ggggggggggg##########",
            "#sssss#####ggggggggggg##########", "#sssss#####ggggggggggg##########",
            "#sssss#########^^###############", "#sssss#########^^###############",
            "#d#############^^###############", "#ddq#####hhhhhhhhhh#############",
            "###c#####hhhhhhhhhh#############", "###c#####hhhhhhhhhh#####xxxxxxx#",
            "###cccccchhhhhhhhhh#####xxxxxxx#", "###c#####hhhhhhhhhh#####xxxxxxx#",
            "###c##nnnhhhhhhhhhhfffffxxxxxxx#", "###cccnnnhhhhhhhhhh#####xxxpppp#",
            "######nnn###############xxxpppp#", "######nnn###############xxxpppp#",
            "########################xxxpppp#", "############################Z###",
            "################################",
        },
        {{'s', {kShelterFloor, kShelterFloor + 224, ""}},
         {'d', shelterPassage()},
         {'q', shelterDropFoot()},
         {'c', {0, 192, ""}},
         {'h', {0, 320, "", "wall_brick"}},
         {'g', {96, 384, "floor_stage", "wall_tile", "edge_stripe"}},
         {'n', {0, 192, "floor_stage", "wall_plaster"}},
         {'f', {0, 224, ""}},
         {'x', {0, 288, "", "wall_rock"}},
         {'p', {64, 288, "floor_tile", "wall_rock", "edge_stripe"}},
         {'Z', endNiche(64)}},
        textures("floor_metal", "wall_panel", "ceiling_grid"), kDemoWadName);
    m.addPointEntity("PlayerStart", m.at('P', kStartHeight));
    // The crystal puzzle: six gems in their room, the seventh, which gives
    // the hint, alone in its alcove.
    const char gems[7] = {'A', 'B', 'C', 'D', 'E', 'F', 'G'};
    const int colours[7] = {1, 4, 5, 3, 2, 6, 0};
    for (int i = 0; i < 7; ++i)
        m.addPointEntity("Gems", m.at(gems[i], kBodyHeight),
                         {{"Type", std::to_string(colours[i])}});
    m.addPointEntity("ForceField", m.at('f', kItemHeight));
    require(m.connected('P', 'X', '\0') && !m.connected('P', 'X', 'f'),
            "the force field must close the only way to the level end");
    // The enemy guards the foot of the ramp to the gems. The dart gun and
    // its rounds lie before it, in the side way from the corridor into the
    // hall.
    m.addPointEntity("Enemy", m.at('e', kBodyHeight), {{"Type", "2"}, {"health", "120"}});
    m.addPointEntity("Weapon", m.at('w', kItemHeight), {{"Type", "2"}});
    m.addPointEntity("Ammo", m.at('m', kItemHeight), {{"Type", "2"}, {"ammo", "20"}});
    m.addPointEntity("HealthPack", m.at('h', kItemHeight), {{"Type", "1"}, {"heal", "50"}});
    // The side way's mouth stands between striped walls, facing a striped
    // one, and the dart gun in a pool of white light at its near end, which
    // the corridor from the start room sees along its length.
    m.addPointEntity("Light", offset(m.at('w', 150), -60, 0),
                     {{"radius", "320"}, {"color", kPickupColour}});
    addLevelEnd(m, 'X', 360);
    m.addZoneLights('s', 3, 560, "0.74 0.74 0.7 1", 60);
    m.addZoneLights('d', 2, 360, kWayColour, 50);
    m.addZoneLights('c', 2.5, 420, kWayColour, 50);
    m.addZoneLights('h', 3, 620, "0.66 0.66 0.57 1", 90);
    m.addZoneLights('g', 3, 600, "0.45 0.6 0.74 1", 110);
    m.addZoneLights('n', 2.5, 480, "0.5 0.62 0.9 1", 50);
    m.addZoneLights('f', 3, 420, kWayColour, 60);
    addLight(m, 15, 5, 0, 200, 420, kWayColour); // the ramp to the gems
    m.addZoneLights('x', 3, 620, "0.7 0.57 0.38 1", 80);
    m.addZoneLights('p', 3, 480, "0.7 0.61 0.45 1", 80);
    return {"level2", "", "Level1.ai", std::move(m)};
}

DemoLevel level3()
{
    // Drawn east, turned to run south from the start: the start cave with
    // the flame sleeve, a tunnel to the fountain cavern, a ramp south (east,
    // once turned) up to the upper cavern with the launcher, and east
    // (south) the side room of the pulsing lights with the corpse and the
    // level end's frame above its ledge. Nothing hostile waits at the
    // tunnel's mouth: the cavern's one enemy stands behind a pillar beside
    // it, out of sight of the mouth and looking away from the start cave,
    // the tunnel and the walk to the ramp; the upper cavern's three stand
    // off the walk from the ramp to the corridor (its gunner sees its top).
    MapBuilder m(transposed({
                     "################################",
                     "#..w.y.####..........###########",
                     "#......####.0..1...2.###########",
                     "#.P....#.............###########",
                     "#......#.##.....f....###########",
                     "#........##..6.....3.###########",
                     "#############........###########",
                     "###########.c..5...4.###########",
                     "###########..........###########",
                     "##############..################",
                     "##############..#############E##",
                     "##############..########.......#",
                     "###########..........###.p.....#",
                     "###########......g...###.......#",
                     "###########.xz.................#",
                     "###########........k.###..o.u..#",
                     "###########.h..e.....###.......#",
                     "################################",
                 }),
                 transposed({
                     "################################",
                     "#ssssss####ffffffffff###########",
                     "#ssssss####ffffffffff###########",
                     "#ssssss#jttffffffffff###########",
                     "#ssssss#e##ffffffffff###########",
                     "#ssssssee##ffffffffff###########",
                     "#############ffffffff###########",
                     "###########ffffffffff###########",
                     "###########ffffffffff###########",
                     "##############vv################",
                     "##############vv#############Z##",
                     "##############vv########rrrqqqq#",
                     "###########dddddddddd###rrrqqqq#",
                     "###########dddddddddd###rrrrrrr#",
                     "###########ddddddddddkkkrrrrrrr#",
                     "###########dddddddddd###rrrrrrr#",
                     "###########dddddddddd###rrrrrrr#",
                     "################################",
                 }),
                 {{'s', {kShelterFloor, kShelterFloor + 256, ""}},
                  {'e', shelterPassage()},
                  {'j', shelterDropFoot()},
                  {'t', {0, 192, ""}},
                  {'f', {0, 448, "", "wall_plaster"}},
                  {'d', {96, 352, "", "wall_brick"}},
                  {'k', {96, 256, ""}},
                  {'r', {96, 384, "floor_tile", "wall_tile"}},
                  {'q', {160, 384, "floor_tile", "wall_tile", "edge_stripe"}},
                  {'Z', endNiche(160)}},
                 textures("floor_moss", "wall_rock", "wall_rock"), kDemoWadName);
    m.addPointEntity("PlayerStart", m.at('P', kStartHeight));
    // "Type" 3 places the flame sleeve, 4 the anti-matter launcher.
    m.addPointEntity("Weapon", m.at('w', kItemHeight), {{"Type", "3"}});
    m.addPointEntity("Ammo", m.at('y', kItemHeight), {{"Type", "3"}, {"ammo", "60"}});
    m.addPointEntity("Weapon", m.at('x', kItemHeight), {{"Type", "4"}});
    m.addPointEntity("Ammo", m.at('z', kItemHeight), {{"Type", "4"}, {"ammo", "6"}});
    m.addPointEntity("HealthPack", m.at('h', kItemHeight), {{"Type", "2"}, {"heal", "100"}});
    // Each weapon in a pool of white light: the flame sleeve seen from the
    // start, the launcher from across the upper cavern.
    for (char weapon : {'w', 'x'})
        m.addPointEntity("Light", m.at(weapon, 180), {{"radius", "260"}, {"color", kPickupColour}});
    m.addPointEntity("Fountain", m.at('f', 10));
    m.addPointEntity("Corpse", m.at('o', 30), {{"Type", "0"}});
    m.addPointEntity("Enemy", m.at('c', kBodyHeight), {{"Type", "0"}});
    m.addPointEntity("Enemy", m.at('e', kBodyHeight), {{"Type", "1"}});
    m.addPointEntity("Enemy", m.at('g', kBodyHeight), {{"Type", "2"}});
    m.addPointEntity("Enemy", m.at('k', kBodyHeight), {{"Type", "4"}});
    // Two pulsing lights in the side room: slow and fast.
    m.addPointEntity("Light", m.at('p', 200),
                     {{"radius", "420"}, {"color", "0.3 0.5 0.9 1"}, {"Type", "1"}});
    m.addPointEntity("Light", m.at('u', 200),
                     {{"radius", "420"}, {"color", "0.9 0.45 0.2 1"}, {"Type", "2"}});
    addLevelEnd(m, 'E', 0);
    m.addZoneLights('s', 3, 560, "0.75 0.79 0.59 1", 70);
    m.addZoneLights('e', 2, 360, kWayColour, 50);
    m.addZoneLights('t', 3, 400, kWayColour, 50);
    m.addZoneLights('f', 3.5, 760, "0.4 0.7 0.75 1", 130);
    m.addZoneLights('d', 3, 620, "0.79 0.7 0.48 1", 90);
    m.addZoneLights('k', 3, 400, kWayColour, 50);
    m.addZoneLights('q', 3, 480, "0.71 0.71 0.65 1", 90);
    m.addZoneLights('r', 3, 520, "0.42 0.42 0.4 1", 90);
    addLight(m, 10, 14, 64, 240, 480, kWayColour); // the ramp
    addLight(m, 8, 14, 64, 250, 300, kWayColour);  // its foot, seen across the cavern
    return {"level3", "Level2.ai", "Level2.ai", std::move(m)};
}

DemoLevel portal()
{
    // The way on in the portal's own magenta light, warmer and brighter than
    // its rooms'.
    constexpr const char* kPortalWay = "0.95 0.4 0.65 1";
    // Drawn east, turned to run south from the start: the arrival room, a
    // corridor and a ramp up to a landing, a ledge (its face striped and lit)
    // up to the balcony over the boss hall, and beyond the hall's far wall,
    // which glows as the level end's frame, the sealed chamber of the level
    // end; the boss's death ends the level.
    LevelTextures look = textures("floor_portal", "wall_portal", "ceiling_grid");
    look.accentWall = "end_frame";
    MapBuilder m(transposed({
                     "####################################", "####################################",
                     "################................####", "################.......1........####",
                     "##############....0..........2..####", "##############..................####",
                     "##############..............c...####", "##############............b.....####",
                     "#...m.########..................%###", "#.....######....................%..#",
                     "#.P..............7............3.%.E#", "#.....######....................%..#",
                     "#...n.########..................%###", "##############..................####",
                     "##############......a...........####", "##############..................####",
                     "################..6....5.....4..####", "################................####",
                     "####################################", "####################################",
                 }),
                 transposed({
                     "####################################", "####################################",
                     "################HHHHHHHHHHHHHHHH####", "################HHHHHHHHHHHHHHHH####",
                     "##############bbHHHHHHHHHHHHHHHH####", "##############bbHHHHHHHHHHHHHHHH####",
                     "##############bbHHHHHHHHHHHHHHHH####", "##############bbHHHHHHHHHHHHHHHH####",
                     "#sssss########bbHHHHHHHHHHHHHHHH####", "#sssss######llbbHHHHHHHHHHHHHHHH#ee#",
                     "#sssssccc>>>llbbHHHHHHHHHHHHHHHH#ee#", "#sssss######llbbHHHHHHHHHHHHHHHH#ee#",
                     "#sssss########bbHHHHHHHHHHHHHHHH####", "##############bbHHHHHHHHHHHHHHHH####",
                     "##############bbHHHHHHHHHHHHHHHH####", "##############bbHHHHHHHHHHHHHHHH####",
                     "################HHHHHHHHHHHHHHHH####", "################HHHHHHHHHHHHHHHH####",
                     "####################################", "####################################",
                 }),
                 {{'s', {0, 256, "", "wall_panel"}},
                  {'c', {0, 224, ""}},
                  {'l', {96, 320, "", "wall_tile"}},
                  {'b', {160, 640, "floor_metal", "", "edge_stripe"}},
                  {'H', {0, 640, ""}},
                  {'e', {0, 256, "end_frame"}}},
                 look, kDemoWadName);
    m.addPointEntity("PlayerStart", m.at('P', kStartHeight));
    // The boss stands in the hall off the line of the start and of the
    // deathmatch starts (it sees along its facing through walls, as every
    // enemy does); the deathmatch starts, where a respawn in deathmatch mode
    // puts the player, are in the arrival room, out of its sight.
    m.addPointEntity("Enemy", m.at('b', kBodyHeight), {{"Type", "3"}, {"health", "400"}});
    m.addPointEntity("DeathmatchStart", m.at('m', kStartHeight));
    m.addPointEntity("DeathmatchStart", m.at('n', kStartHeight));
    m.addPointEntity("Ammo", m.at('a', kItemHeight), {{"Type", "4"}, {"ammo", "8"}});
    m.addPointEntity("Ammo", m.at('c', kItemHeight), {{"Type", "4"}, {"ammo", "8"}});
    // A player may come here without the launcher (level 3 skipped, or its
    // launcher never reached): one lies on the landing, on the straight way
    // from the ramp to the ledge, with a box of its rounds; "Type" 4 places
    // the launcher. That box alone holds twice the 8 direct hits that kill
    // the boss, the hall's two as many again.
    m.addPointEntity("Weapon", m.cell(10, 12, kItemHeight), {{"Type", "4"}});
    m.addPointEntity("Ammo", m.cell(10, 13, kItemHeight), {{"Type", "4"}, {"ammo", "16"}});
    addLevelEnd(m, 'E', 360);
    m.addZoneLights('s', 4, 560, "0.78 0.48 0.78 1", 70);
    m.addZoneLights('c', 3, 400, kPortalWay, 50);
    m.addZoneLights('l', 3, 480, kPortalWay, 80);
    m.addZoneLights('b', 4, 520, "0.62 0.31 0.62 1", 300);
    m.addZoneLights('H', 3, 760, "0.49 0.16 0.49 1", 240);
    m.addZoneLights('e', 2, 420, "0.63 0.32 0.63 1", 70);
    addLight(m, 10, 10, 0, 150, 420, kPortalWay); // the ramp
    addLight(m, 10, 8, 0, 150, 300, kPortalWay);  // its foot, seen along the corridor
    // The ledge's face, lit from the landing so that it reads as a step.
    addLight(m, 10, 12, 0, 120, 300, "0.95 0.8 0.5 1");
    return {"portal", "Level4.ai", "Level4.ai", std::move(m)};
}

} // namespace

std::vector<std::string> demoTextureNames()
{
    return {"floor_tile",      "floor_metal",    "floor_stage",    "floor_moss",
            "floor_portal",    "wall_panel",     "wall_rock",      "wall_portal",
            "wall_accent",     "wall_brick",     "wall_plaster",   "wall_tile",
            "ceiling_grid",    "end_frame",      "edge_stripe",    "pad_diff_minus",
            "pad_diff_plus",   "pad_gore_plus",  "pad_gore_minus", "pad_music_plus",
            "pad_music_minus", "pad_sound_plus", "pad_sound_minus"};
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
    // The menu's sound nodes are never stopped: each must lie in rock in
    // every later level.
    for (const MapEntityDef& node : levels[0].map.entities()) {
        if (node.className != "Sound_Node")
            continue;
        MapPoint p;
        std::sscanf(node.properties[0].second.c_str(), "%d %d %d", &p.x, &p.y, &p.z);
        for (std::size_t i = 1; i < levels.size(); ++i)
            require(levels[i].map.solid(p.x / MapBuilder::kCellSize, p.y / MapBuilder::kCellSize),
                    levels[i].name + " is open where a menu sound node hums");
    }
    return levels;
}

} // namespace content
