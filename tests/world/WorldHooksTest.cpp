// The world's hooks into the game: the level hand-over at every load (the
// pickups, then the cut-scene director, with the loaded table, before the
// census), the move rules in a move's order, and nothing at all while no
// hook is installed.
#include "WorldTestSupport.h"

#include "core/Camera.h"
#include "core/Vector3.h"
#include "world/WorldHooks.h"

#include <string>
#include <vector>

using namespace fixtures;

namespace {

// What the receivers saw, in call order.
struct HandOver {
    // Name the receiver was built with, so the shared log shows which receiver ran at each
    // position.
    std::string receiver;
    // Pointer exactly as received, compared with world.entities to show the receivers get the
    // loaded table itself.
    Entity* entities;
    int count;
    std::vector<std::string> classes;
    Vector3 camera; // where the camera stood at the hand-over
};

// Appends one HandOver to a log owned by the test on each call. Two receivers that share one log
// therefore record the order in which they were called. The log is held by reference, so it must
// outlive the receiver.
class RecordingReceiver : public LevelEntityReceiver {
public:
    RecordingReceiver(std::string name, std::vector<HandOver>& log)
        : name_(std::move(name)), log_(log)
    {}
    void receiveEntities(Entity* entities, int count) override
    {
        // The camera is read at call time, before a later load stage can move it. The class names
        // are copied in table order because the table belongs to the world and changes with the
        // next load.
        HandOver h{name_, entities, count, {}, g_camera.getPosition()};
        for (int i = 0; i < count; ++i)
            h.classes.push_back(entities[i].className);
        log_.push_back(h);
    }

private:
    std::string name_;
    std::vector<HandOver>& log_;
};

using HooksTest = WorldWithoutHooks;

TEST_F(HooksTest, EachLoadHandsTheTableToThePickupsThenTheCutscenesBeforeTheCensus)
{
    std::vector<HandOver> log;
    RecordingReceiver pickups("pickups", log), cutscenes("cutscenes", log);
    // Installed in the other order: the world keeps its own.
    g_worldHooks.cutscenes = &cutscenes;
    g_worldHooks.pickups = &pickups;

    // The PlayerStart at 10,20,30 moves the camera once the census runs, so a receiver that still
    // sees x = -5 was called before the census.
    levelfile::Level first = levelWith({floorQuad(0, 0, 100, 0)});
    first.entities.push_back(pointEntity("PlayerStart", 10, 20, 30));
    first.entities.push_back(pointEntity("Pickup", 1, 2, 3));
    g_camera.setPosition(-5, -6, -7);
    ASSERT_EQ(loadLevel(first), kLoadOk);

    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].receiver, "pickups");
    EXPECT_EQ(log[1].receiver, "cutscenes");
    // The worldspawn entity comes first in the loaded table, ahead of the two point entities
    // pushed above, which makes three.
    const std::vector<std::string> classes{"worldspawn", "PlayerStart", "Pickup"};
    for (const HandOver& h : log) {
        SCOPED_TRACE(h.receiver);
        EXPECT_EQ(h.entities, world.entities) << "the loaded table itself, not a copy";
        EXPECT_EQ(h.count, world.entityCount);
        EXPECT_EQ(h.classes, classes);
        EXPECT_EQ(h.camera.x, -5.0f) << "the census (which places the camera) comes after";
    }
    // Proves the census did place the camera during this load, so the -5 seen by both receivers
    // shows call order and not an unplaced camera.
    EXPECT_NE(g_camera.getX(), -5.0f);

    // The next load hands over its own table.
    log.clear();
    levelfile::Level second = levelWith({floorQuad(0, 0, 100, 0)});
    second.entities.push_back(pointEntity("CameraScript", 0, 0, 0));
    second.entities.push_back(pointEntity("Gems", 0, 0, 0));
    second.entities.push_back(pointEntity("Gems", 5, 0, 0));
    ASSERT_EQ(loadLevel(second), kLoadOk);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].receiver, "pickups");
    // Worldspawn plus the three entities pushed for the second level.
    EXPECT_EQ(log[1].count, 4);
    EXPECT_EQ(log[1].entities, world.entities);
    EXPECT_EQ(log[1].classes,
              (std::vector<std::string>{"worldspawn", "CameraScript", "Gems", "Gems"}));
}

TEST_F(HooksTest, OneReceiverAloneIsCalledAndNoneLeavesTheLoadAsItWas)
{
    std::vector<HandOver> log;
    RecordingReceiver cutscenes("cutscenes", log);
    g_worldHooks.cutscenes = &cutscenes;
    levelfile::Level level = levelWith({floorQuad(0, 0, 100, 0)});
    level.entities.push_back(pointEntity("Gems", 0, 0, 0));
    ASSERT_EQ(loadLevel(level), kLoadOk);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].receiver, "cutscenes");

    // Resets every hook to its default, with none installed. The load must still succeed, call
    // nobody, and still count the level's single gem.
    g_worldHooks = WorldHooks{};
    ASSERT_EQ(loadLevel(level), kLoadOk);
    EXPECT_EQ(log.size(), 1u);
    EXPECT_EQ(world.gemCount, 1);
}

// Move rules that log each call and refuse as told.
class RecordingRules : public MoveRules {
public:
    // Returns the configured answer so that a case can make the contact rule refuse.
    bool enemyContact(const Vector3& p, const Vector3& v) override
    {
        note("contact", p, v);
        return refuseContact;
    }
    void pickups(const Vector3& p, const Vector3& v) override { note("pickups", p, v); }
    void crystalPuzzle(World& w, const Vector3& p, const Vector3& v) override
    {
        note("puzzle", p, v);
        // Kept so the test can check that the puzzle rule gets the very World passed to
        // moveRulesRefuse.
        puzzleWorld = &w;
    }
    bool enemyDistance(const Vector3& p, const Vector3& v) override
    {
        note("distance", p, v);
        return refuseDistance;
    }

    // The three vectors grow together, so index i of each one describes the i-th rule call.
    void note(const char* rule, const Vector3& p, const Vector3& v)
    {
        calls.push_back(rule);
        positions.push_back(p);
        velocities.push_back(v);
    }

    bool refuseContact = false;
    bool refuseDistance = false;
    World* puzzleWorld = nullptr;
    std::vector<std::string> calls;
    std::vector<Vector3> positions, velocities;
};

TEST_F(HooksTest, MoveRulesRunInAMovesOrderAndRefuseAsTheyDecide)
{
    // With no moveRules hook installed, both player mode 0 and an enemy mode return false.
    EXPECT_FALSE(moveRulesRefuse(world, Vector3(1, 2, 3), Vector3(0, -30, 0), 0))
        << "no rules: nothing refused";
    EXPECT_FALSE(moveRulesRefuse(world, Vector3(1, 2, 3), Vector3(0, -30, 0), 1));

    RecordingRules rules;
    g_worldHooks.moveRules = &rules;
    struct Case {
        const char* name;
        int mode;
        bool refuseContact, refuseDistance;
        std::vector<std::string> calls;
        bool refused;
    };
    // Traced from the table: mode 0 asks contact first and stops there when it refuses. Otherwise
    // pickups and the puzzle follow and the move is not refused, whatever refuseDistance says. Any
    // non-zero mode asks only distance and returns its answer, ignoring refuseContact.
    const Case cases[] = {
        {"player move", 0, false, false, {"contact", "pickups", "puzzle"}, false},
        {"player against an enemy", 0, true, false, {"contact"}, true},
        {"player move while enemies refuse",
         0,
         false,
         true,
         {"contact", "pickups", "puzzle"},
         false},
        {"enemy move", 1, false, false, {"distance"}, false},
        {"enemy too near", 1, true, true, {"distance"}, true},
        {"another non-zero mode", 2, false, true, {"distance"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reassigning the object rather than the pointer keeps the same address installed in
        // g_worldHooks.moveRules, while clearing the previous case's calls and flags.
        rules = RecordingRules{};
        rules.refuseContact = c.refuseContact;
        rules.refuseDistance = c.refuseDistance;
        EXPECT_EQ(moveRulesRefuse(world, Vector3(1, 2, 3), Vector3(4, 5, 6), c.mode), c.refused);
        EXPECT_EQ(rules.calls, c.calls);
        // Each rule receives the position and velocity exactly as passed, here y = 2 and z = 6.
        for (size_t i = 0; i < rules.calls.size(); ++i) {
            EXPECT_EQ(rules.positions[i].y, 2.0f);
            EXPECT_EQ(rules.velocities[i].z, 6.0f);
        }
        // The puzzle rule runs only on an unrefused mode 0 move, so puzzleWorld is set only then.
        if (c.mode == 0 && !c.refused) {
            EXPECT_EQ(rules.puzzleWorld, &world);
        }
    }
}

} // namespace
