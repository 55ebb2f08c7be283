// The end of a game frame: the frame holds the game's pace by waiting until
// kFrameMs milliseconds of the system tick have passed since it began. On the
// system clock the wait reads the tick again and again without sleeping; on
// an installed clock (a test's fake one) it moves that clock to the end.
#pragma once

#include <cstdint>

// The least length of a frame, in milliseconds of the system tick.
constexpr uint32_t kFrameMs = 30;

// Returns once kFrameMs have passed since frameStartMs, a reading of
// platform::tickMs() taken whole or cut to its low 32 bits: the time passed
// is taken modulo 2^32, so a start just before the 32-bit wrap waits its
// 30 ms too. A frame that already took longer returns at once.
void waitForFrameEnd(uint64_t frameStartMs);
