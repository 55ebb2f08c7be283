// The stage's globals: the level and the wall decals are reached through
// g_world and g_decals, which point into the stage; once the stage is gone
// they point at nothing, so a later game (or a later test in the same
// program) cannot write through them into freed memory.
#include <gtest/gtest.h>

#include <memory>

#include "effects/DecalSystem.h"
#include "play/Stage.h"
#include "world/World.h"

TEST(StageGlobals, PointAtNothingOnceTheStageIsGone)
{
    World* const savedWorld = g_world;
    DecalSystem* const savedDecals = g_decals;
    {
        auto stage = std::make_unique<Stage>();
        g_world = &stage->world;
        g_decals = &stage->decals;
    }
    EXPECT_EQ(g_world, nullptr);
    EXPECT_EQ(g_decals, nullptr);

    // Globals that point elsewhere are left as they are.
    World other;
    DecalSystem otherDecals;
    g_world = &other;
    g_decals = &otherDecals;
    {
        Stage stage;
    }
    EXPECT_EQ(g_world, &other);
    EXPECT_EQ(g_decals, &otherDecals);

    g_world = savedWorld;
    g_decals = savedDecals;
}
