// The damage a launched flame in flight deals: 0.1 to every enemy within
// 150 units, the chase reaction or the kill, with a kill-quip clock of its
// own (5 s between quips).
#pragma once

#include <cstdint>

class Vector3;

// One traced flame particle at `position` burns the level's enemies.
void burnEnemies(const Vector3& position);

// The kill-quip clock starts again from the next pass's tick (for tests).
void resetFlameQuipClock();
