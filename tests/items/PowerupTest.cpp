// The pickups: built from the level's "Weapon", "Ammo" and "HealthPack"
// entities (exact class names and keys, leading integers, the small health
// pack of fewer than three properties, the swapped weapon numbers 3 and 4),
// the eight models loaded in their order, and the drawing of the available
// ones with their own model at scale 4 or the gun set's mesh at scale 1.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "items/PowerupManager.h"
#include "models/Md2Model.h"
#include "models/ModelTestHelpers.h"
#include "render/Recorder.h"
#include "support/LogCapture.h"
#include "support/OwnTestFolder.h"
#include "world/LevelRecords.h"

namespace {

using Properties = std::vector<std::pair<std::string, std::string>>;

// An entity table as the level loader leaves it: values keep their '\n'.
class EntityTable {
public:
    void add(const char* className, Properties properties, Vector3 origin = Vector3(0, 0, 0))
    {
        rows.push_back({className, std::move(properties), origin});
    }
    // Rebuilds the Entity array on each call and frees the previous one, so any pointer from an
    // earlier build becomes invalid. Each entity's property array has one entry more than
    // propertyCount. Keys and values are cut to kPropertySize by snprintf, and every value ends in
    // '\n'.
    Entity* build()
    {
        entities = std::make_unique<Entity[]>(rows.size());
        storage.clear();
        for (size_t i = 0; i < rows.size(); ++i) {
            Entity& e = entities[i];
            std::snprintf(e.className, sizeof e.className, "%s", rows[i].className.c_str());
            e.origin = rows[i].origin;
            storage.push_back(std::make_unique<EntityProperty[]>(rows[i].properties.size() + 1));
            e.properties = storage.back().get();
            e.propertyCount = static_cast<int>(rows[i].properties.size());
            for (int p = 0; p < e.propertyCount; ++p) {
                const auto& [key, value] = rows[i].properties[p];
                std::snprintf(e.properties[p].key, kPropertySize, "%s", key.c_str());
                std::snprintf(e.properties[p].value, kPropertySize, "%s\n", value.c_str());
            }
        }
        return entities.get();
    }
    int size() const { return static_cast<int>(rows.size()); }

private:
    struct Row {
        std::string className;
        Properties properties;
        Vector3 origin;
    };
    std::vector<Row> rows;
    std::unique_ptr<Entity[]> entities;
    // Owns the property array of each entity, in entity order. It is cleared and refilled on each
    // build.
    std::vector<std::unique_ptr<EntityProperty[]>> storage;
};

// Resets itemCount, then points the manager at the table's entities without handing them over, so
// the table must outlive buildFromEntities. The manager builds its items from that array.
void build(PowerupManager& m, EntityTable& table)
{
    m.itemCount = 0;
    m.entities = table.build();
    m.entityCount = table.size();
    m.buildFromEntities();
}

TEST(PowerupBuild, TypesAndAmountsFromTheEntities)
{
    struct Case {
        const char* name;
        const char* className;
        Properties properties;
        int type, amount;
    } cases[] = {
        {"two-property pack is small whatever its Type",
         "HealthPack",
         {{"Type", "2"}, {"heal", "25"}},
         1005,
         25},
        {"three properties, Type 1: medium",
         "HealthPack",
         {{"heal", "40"}, {"Type", "1"}, {"origin", "0 0 0"}},
         1006,
         40},
        {"three properties, Type 2: large",
         "HealthPack",
         {{"Type", "2"}, {"origin", "0 0 0"}, {"heal", "75 points"}},
         1007,
         75},
        {"Type 5 leaves the pack small",
         "HealthPack",
         {{"Type", "5"}, {"origin", "0 0 0"}, {"heal", "1"}},
         1005,
         1},
        {"ammo without Type: the handgun's", "Ammo", {{"ammo", "12"}}, 1000, 12},
        {"ammo Type 4: the energy cube", "Ammo", {{"Type", "4"}, {"ammo", "3"}}, 1004, 3},
        {"ammo Type 9 keeps the handgun's", "Ammo", {{"Type", "9"}, {"ammo", "-2"}}, 1000, -2},
        {"ammo without amount", "Ammo", {{"Type", "1"}}, 1001, 0},
        {"ammo amount not a number", "Ammo", {{"ammo", "lots"}}, 1000, 0},
        {"weapon Type 3: the flame sleeve", "Weapon", {{"Type", "3"}}, 4, 0},
        {"weapon Type 4: the launcher", "Weapon", {{"Type", "4"}, {"ammo", "9"}}, 3, 0},
        {"weapon Type 7 keeps the handgun", "Weapon", {{"Type", "7"}}, 0, 0},
        {"weapon Type 2", "Weapon", {{"Type", " 2"}}, 2, 0},
    };
    // The worldspawn row comes first and is not a pickup, so the only item comes from the case's
    // entity, at its origin (1, 2, 3). The cases show the rules. Health packs are 1005 below three
    // properties, and 1006 or 1007 for Type 1 or 2. Ammo is 1000 + Type, with Type 9 staying at
    // 1000. Weapon Types 3 and 4 swap, and Type 7 gives 0. Amounts come from a leading integer, so
    // "75 points" gives 75, "lots" gives 0 and "-2" is kept.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EntityTable table;
        table.add("worldspawn", {{"wad", "a.wad"}});
        table.add(c.className, c.properties, Vector3(1, 2, 3));
        PowerupManager m;
        build(m, table);
        ASSERT_EQ(m.itemCount, 1);
        EXPECT_EQ(m.items[0].type, c.type);
        EXPECT_EQ(m.items[0].amount, c.amount);
        EXPECT_TRUE(m.items[0].available);
        EXPECT_EQ(m.items[0].position.x, 1);
        EXPECT_EQ(m.items[0].position.y, 2);
        EXPECT_EQ(m.items[0].position.z, 3);
    }
}

TEST(PowerupBuild, OnlyExactClassNamesArePickupsInTableOrder)
{
    EntityTable table;
    table.add("weapon", {{"Type", "1"}});
    table.add("Weapon ", {{"Type", "1"}}); // the loader keeps a first word; a table may not
    table.add("Ammo", {{"Type", "2"}}, Vector3(10, 0, 0));
    table.add("HealthPacks", {});
    table.add("Weapon", {{"Type", "1"}}, Vector3(20, 0, 0));
    table.add("HealthPack", {}, Vector3(30, 0, 0));
    PowerupManager m;
    // Lower case, a trailing space and a plural are all rejected. The three pickups keep the
    // table's order: Ammo Type 2 as 1002, Weapon Type 1 as 1, and the empty HealthPack as 1005.
    build(m, table);
    ASSERT_EQ(m.itemCount, 3);
    EXPECT_EQ(m.items[0].type, 1002);
    EXPECT_EQ(m.items[1].type, 1);
    EXPECT_EQ(m.items[2].type, 1005);
    EXPECT_EQ(m.items[2].position.x, 30);

    // The next level's pickups replace these (the sanitizer sees the old array freed).
    EntityTable none;
    none.add("worldspawn", {});
    build(m, none);
    EXPECT_EQ(m.itemCount, 0);
    // With no entity array, buildFromEntities gives no items whatever entityCount says.
    m.entities = nullptr;
    m.entityCount = 5;
    m.buildFromEntities();
    EXPECT_EQ(m.itemCount, 0) << "no table";
}

TEST(PowerupModels, EightModelsInitialisedAndLoadedInTheirOrder)
{
    // The test folder holds none of the models, so every load logs "not found". The filter keeps
    // only the initialisation and load lines, which shows each model is initialised just before it
    // is loaded.
    testsupport::OwnTestFolder folder;
    testsupport::LogCapture log;
    PowerupManager m;
    m.itemCount = 4;
    m.loadModels();
    // loadModels resets itemCount from 4 to 0.
    EXPECT_EQ(m.itemCount, 0);
    std::vector<std::string> seen;
    for (const std::string& line : log.lines())
        if (line == "Model Initialized" || line.rfind("-- ", 0) == 0)
            seen.push_back(line);
    std::vector<std::string> expected;
    for (const char* mesh : {"SmallHealth", "MediumHealth", "LargeHealth", "9mmAmmo", "asrAmmo",
                             "EnergyCube", "FlameSleeveAmmo", "MachineGunAmmo"}) {
        expected.push_back("Model Initialized");
        expected.push_back(std::string("-- models/Powerups/") + mesh +
                           ".md2 Model file not found. Model is not loaded --");
    }
    EXPECT_EQ(seen, expected);
    // A model that was not found leaves its body null.
    for (const Model& model : m.models)
        EXPECT_EQ(model.body, nullptr);
}

// One drawing of the pickups as the recorder sees it: where, at what scale
// and which mesh (the marked meshes carry their tag in every vertex).
struct Drawn {
    // scale stays 0 until a scale call follows the translate, and tag stays -1 until the first
    // vertex.
    float x, y, z, scale;
    int tag;
};

// Each translate opens a new drawing. The scale after it and the first vertex after it are
// assigned to that drawing, and calls before any translate are ignored.
std::vector<Drawn> drawsOf(const render::Recorder& recorder)
{
    std::vector<Drawn> out;
    for (const render::Call& call : recorder.calls()) {
        if (call.op == render::Op::translate)
            out.push_back({float(call.args[0]), float(call.args[1]), float(call.args[2]), 0, -1});
        else if (call.op == render::Op::scale && !out.empty())
            out.back().scale = float(call.args[0]);
        else if (call.op == render::Op::vertex3f && !out.empty() && out.back().tag < 0)
            out.back().tag = int(call.args[0] + call.args[1] + call.args[2]); // frame 0, vertex 0
    }
    return out;
}

TEST(PowerupRender, EachTypeWithItsMeshAndScaleAndNothingTakenOrUnknown)
{
    render::Recorder recorder;
    PowerupManager m;
    Model gunSet;
    // Model slot i carries tag 10 + i, and gun slot g carries tag 31 + g. This lets a drawing's
    // tag name the mesh it used.
    for (int i = 0; i < kPickupModels; ++i)
        m.models[i].body = modeltest::decodeMarked(1, 10 + i).release();
    for (int g = 0; g < Model::kGunSlots; ++g)
        gunSet.guns[g] = modeltest::decodeMarked(1, 31 + g).release(); // gun slot g + 1

    EntityTable empty;
    build(m, empty);
    m.render();
    EXPECT_EQ(recorder.count(render::Op::translate), 0) << "a level without pickups";

    // Types 1000..1007 by their model slot, weapons 0..5 by their gun mesh.
    const int types[] = {1000, 1001, 1002, 1003, 1004, 1005, 1006, 1007, 0, 1, 2, 3, 4, 5, 6, 999};
    // Tracing the tags: types 1000..1004 use slots 3, 7, 4, 5 and 6, and 1005..1007 use slots
    // 0..2. Weapons 0, 1 and 2 use gun slots 0..2, weapons 3 and 5 use slot 4, and weapon 4 uses
    // slot 5. There are only 14 tags because types 6 and 999 draw nothing.
    const int tags[] = {13, 17, 14, 15, 16, 10, 11, 12, 31, 32, 33, 35, 36, 35};
    m.weaponPickupModels = &gunSet;
    delete[] m.items;
    m.items = new Powerup[16];
    m.itemCount = 16;
    for (int i = 0; i < 16; ++i) {
        m.items[i].type = types[i];
        m.items[i].position = Vector3(float(i), 5, -7);
        m.items[i].available = true;
    }
    m.items[2].available = false; // taken
    recorder.clear();
    m.render();
    const std::vector<Drawn> drawn = drawsOf(recorder);
    // 13 drawings = 16 items, minus the taken one, minus types 6 and 999.
    ASSERT_EQ(drawn.size(), 13u);
    size_t d = 0;
    for (int i = 0; i < 14; ++i) {
        if (i == 2)
            continue;
        SCOPED_TRACE(types[i]);
        EXPECT_EQ(drawn[d].x, float(i));
        EXPECT_EQ(drawn[d].y, 5);
        EXPECT_EQ(drawn[d].z, -7);
        EXPECT_EQ(drawn[d].scale, types[i] >= 1000 ? 4.0f : 1.0f);
        EXPECT_EQ(drawn[d].tag, tags[i]);
        ++d;
    }
    // The marked meshes were handed over with release(), so the models and the gun set must free
    // them here.
    for (Model& model : m.models)
        model.release();
    gunSet.release();
}

} // namespace
