// The demo levels as the converter wrote them into the run folder load, and
// their logs show the loader's lines with nothing cut, refused or out of range.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "WorldTestSupport.h"
#include "platform/FileSystem.h"
#include "support/RunFolder.h"

namespace {

// Textures count as loaded when their bitmap is in the run folder.
bool bitmapExists(const char* path, int, int)
{
    return !platform::resolvePath(path).empty();
}

// The build's run folder, when it holds the converted levels.
std::string convertedRunFolder()
{
    const std::string run = testsupport::runFolder();
    return std::filesystem::exists(std::filesystem::path(run) / "levels" / "optionmenu.dvk") ? run
                                                                                             : "";
}

} // namespace

TEST_F(WorldTest, ConvertedDemoLevelsLoadWithTheLoadersLogLines)
{
    const std::string run = convertedRunFolder();
    if (run.empty())
        GTEST_SKIP() << "no run folder with converted levels (build the run_folder target)";
    std::filesystem::current_path(run);
    world.textureLoader = bitmapExists;
    for (const char* level : {"levels/optionmenu.dvk", "levels/level1.dvk", "levels/level2.dvk",
                              "levels/level3.dvk", "levels/portal.dvk", "levels/Credits.dvk"}) {
        SCOPED_TRACE(level);
        ASSERT_EQ(world.load(level), kLoadOk);
        EXPECT_GT(world.worldTriangleCount(), 0);
        EXPECT_STREQ(world.entities[0].className, "worldspawn");
        EXPECT_TRUE(logHas(std::string(level) + " successfully opened."));
        EXPECT_TRUE(logHas(std::to_string(world.textureCount) + " Textures Loaded"));
        EXPECT_TRUE(
            logHas("Octree Created with " + std::to_string(world.octreeNodeCount) + " Nodes"));
        EXPECT_FALSE(world.octreeRoot->polygonCount == 0);
    }
    int warnings = 0, splits = 0;
    for (const std::string& line : logLines()) {
        warnings += line.rfind("WARNING>>", 0) == 0 || line.rfind("ERROR>> Bad", 0) == 0;
        splits += line.rfind("worldspawn's ", 0) == 0;
    }
    EXPECT_EQ(warnings, 0);
    EXPECT_EQ(splits, 6);
    EXPECT_TRUE(logHas("Collision System Initialized"));
    EXPECT_TRUE(logHas("All Polygons initialized into Linked List"));
}
