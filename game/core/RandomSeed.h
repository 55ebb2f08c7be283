// The seed of the standard random generator, drawn once at start-up: the
// current time in seconds, unless a harness has set a seed first (so a
// whole-game run can repeat its random draws).
#pragma once

// The seed the next seedRandomGenerator uses in place of the time.
void setStartSeed(unsigned seed);
// Back to seeding from the time.
void clearStartSeed();
// std::srand with the set seed, or else the current time in seconds; the
// seed used.
unsigned seedRandomGenerator();
