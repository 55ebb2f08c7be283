// The level's texture table: every TEXTURE line keeps an entry of its own,
// in file order, while a bitmap is read and uploaded only once per level;
// entries that name it again share its texture, which the next load deletes
// once.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "WorldTestSupport.h"
#include "render/Recorder.h"

using namespace fixtures;

namespace {

TEST_F(WorldTest, ATextureNamedAgainSharesTheFirstUploadAndIsDeletedOnce)
{
    render::Recorder recorder;
    levelfile::Level level = levelWith({floorQuad(0, 0, 64, 0)});
    // "Wall" is another file than "wall" where names are case-sensitive.
    level.textures = {"wall", "floor", "wall", "Wall", "floor", "wall"};
    ASSERT_EQ(loadLevel(level), kLoadOk);

    EXPECT_EQ(texturesAsked,
              (std::vector<std::string>{"gfx/wall.bmp", "gfx/floor.bmp", "gfx/Wall.bmp"}));
    EXPECT_EQ(recorder.count(render::Op::genTextures), 3);
    ASSERT_EQ(world.textureCount, 6);
    for (int i = 0; i < world.textureCount; ++i)
        EXPECT_EQ(world.textures[i].name, level.textures[static_cast<size_t>(i)]) << i;
    // Entry i shares the texture of the first entry with its name.
    const struct {
        int entry, sharesWith;
    } shared[] = {{2, 0}, {5, 0}, {4, 1}};
    for (const auto& s : shared)
        EXPECT_EQ(world.textures[s.entry].glTexture, world.textures[s.sharesWith].glTexture)
            << s.entry;
    const std::set<unsigned> distinct = {world.textures[0].glTexture, world.textures[1].glTexture,
                                         world.textures[3].glTexture};
    EXPECT_EQ(distinct.size(), 3u);
    EXPECT_FALSE(distinct.count(0));
    EXPECT_TRUE(logHas("6 Textures Loaded"));

    // The next level deletes each of the three textures once.
    recorder.clear();
    ASSERT_EQ(loadLevel(levelWith({floorQuad(0, 0, 64, 0)})), kLoadOk);
    std::multiset<unsigned> deleted;
    for (const render::Call& call : recorder.calls()) {
        if (call.op == render::Op::deleteTextures)
            deleted.insert(static_cast<unsigned>(call.args[1]));
    }
    EXPECT_EQ(deleted, std::multiset<unsigned>(distinct.begin(), distinct.end()));
}

} // namespace
