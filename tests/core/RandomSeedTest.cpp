// The start-up seed: a set seed gives the standard generator's sequence for
// that seed; without one the seed is the time in seconds.
#include "core/RandomSeed.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <vector>

namespace {

// Takes the next n values of std::rand, in order.
std::vector<int> draws(int n)
{
    std::vector<int> out;
    for (int i = 0; i < n; ++i)
        out.push_back(std::rand());
    return out;
}

TEST(RandomSeed, ASetSeedGivesItsOwnSequenceEveryTime)
{
    for (unsigned seed : {0u, 1u, 1234u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(seed);
        // The expected values come from std::srand directly. Reseeding with seed + 1 then moves
        // the generator off that sequence, so a match shows that seedRandomGenerator reseeds it.
        // For 0xFFFFFFFF, seed + 1 wraps to 0.
        std::srand(seed);
        const std::vector<int> expected = draws(8);
        std::srand(seed + 1);
        setStartSeed(seed);
        EXPECT_EQ(seedRandomGenerator(), seed);
        EXPECT_EQ(draws(8), expected);
        EXPECT_EQ(seedRandomGenerator(), seed) << "kept for the next start";
        EXPECT_EQ(draws(8), expected);
    }
    // Cleared so that later tests take the time path.
    clearStartSeed();
}

TEST(RandomSeed, WithoutASetSeedTheTimeInSecondsSeeds)
{
    setStartSeed(77);
    clearStartSeed();
    const unsigned before = static_cast<unsigned>(std::time(nullptr));
    const unsigned seed = seedRandomGenerator();
    const unsigned after = static_cast<unsigned>(std::time(nullptr));
    EXPECT_GE(seed, before);
    EXPECT_LE(seed, after);
    const std::vector<int> seen = draws(4);
    // Reseeding with the returned value reproduces the draws, so that value was the seed actually
    // used.
    std::srand(seed);
    EXPECT_EQ(draws(4), seen);
}

} // namespace
