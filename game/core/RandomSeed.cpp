// The start-up seed of the standard random generator.
#include "core/RandomSeed.h"

#include <cstdlib>
#include <ctime>

namespace {

bool g_seedSet = false;
unsigned g_seed = 0;

} // namespace

void setStartSeed(unsigned seed)
{
    g_seed = seed;
    g_seedSet = true;
}

void clearStartSeed()
{
    g_seedSet = false;
}

unsigned seedRandomGenerator()
{
    const unsigned seed = g_seedSet ? g_seed : static_cast<unsigned>(std::time(nullptr));
    std::srand(seed);
    return seed;
}
