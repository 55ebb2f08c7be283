// The credits level reloaded again and again on the demo content: twenty
// loads in a row (one frame each, as with L held) and then loads that the
// level's own scene asks for once it has played through. Each load must
// leave the live heap where the first load left it: the level's geometry,
// entities, camera script records, own script model, shot sounds and the
// enemies' voices all go at the next load. The drawing calls are kept from
// the GL driver (its own working memory and caches would hide the game's),
// and a fake clock makes the scene's seconds pass without waiting.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "cutscene/CutsceneDirector.h"
#include "platform/Clock.h"
#include "render/Recorder.h"
#include "support/DemoGameFixture.h"
#include "support/LiveHeap.h"

namespace {

using CreditsReload = testsupport::DemoGameFixture;

// Live bytes may differ from the first load's by this much.
constexpr long long kBound = 64 * 1024;

TEST_F(CreditsReload, EachLoadGivesBackThePreviousOnesMemory)
{
    platform::FakeClock clock;
    platform::setClockSource(&clock);
    render::Recorder noDriver(render::Recorder::instead);
    auto frame = [&] {
        game->frame();
        noDriver.clear();
    };
    // The live heap less the recorder's call array, which keeps the size of
    // the busiest frame so far.
    auto gameHeap = [&] {
        return static_cast<long long>(testsupport::liveHeapBytes()) -
               static_cast<long long>(noDriver.calls().capacity() * sizeof(render::Call));
    };
    game->init();
    // Option menu, level 1, credits, level 2, level 3, the portal, then the
    // credits at every further change.
    for (int change = 0; change < 6; ++change) {
        g_settings.levelChangeRequested = true;
        frame();
    }
    ASSERT_EQ(g_levelCounter, 6);
    ASSERT_TRUE(g_cutsceneDirector.scriptPresent);
    ASSERT_GE(g_cutsceneDirector.scriptEntityCount, 1);

    struct Load {
        int counter;
        long long heap;
    };
    std::vector<Load> loads;
    loads.reserve(32);
    loads.push_back({g_levelCounter, gameHeap()});
    for (int i = 0; i < 20; ++i) {
        g_settings.levelChangeRequested = true;
        frame();
        loads.push_back({g_levelCounter, gameHeap()});
    }
    ASSERT_EQ(g_levelCounter, 26);
    // The scene plays through and asks for the next level itself.
    for (int scene = 0; scene < 3; ++scene) {
        const int counter = g_levelCounter;
        bool sawScene = false;
        for (int f = 0; f < 2000 && g_levelCounter == counter; ++f) {
            frame();
            sawScene = sawScene || g_settings.cutSceneRunning;
        }
        ASSERT_EQ(g_levelCounter, counter + 1) << "the scene did not ask for the next level";
        EXPECT_TRUE(sawScene);
        loads.push_back({g_levelCounter, gameHeap()});
    }
    platform::setClockSource(nullptr);

    for (const Load& load : loads) {
        const long long growth = load.heap - loads.front().heap;
        std::printf("load %d: %lld bytes live (%+lld)\n", load.counter, load.heap, growth);
        EXPECT_LT(std::llabs(growth), kBound)
            << "load " << load.counter << " holds " << growth << " bytes more than the first";
    }
}

} // namespace
