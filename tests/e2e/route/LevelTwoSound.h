// What the play-through hears of level 2's crystal puzzle: the pitches of
// the gem tones and of the solve sound (as the content generator makes
// them), and the events the child records for the check of the written
// output ("level2 chord a b c", "level2 tone <gem> <ms>", "level2 solve
// <ms>", times on the sound device's clock).
#pragma once

#include <vector>

namespace route::leveltwo {

// The fundamental in Hz of the tone file "sounds/puzzle/crystal<k>.wav",
// k = 1 to 6, as the content generator makes it; each tone also holds its
// second and third harmonics.
constexpr double kCrystalPitch[6] = {523.0, 587.0, 659.0, 784.0, 880.0, 1047.0};
// The solve sound's notes (with the same harmonics), one every 150 ms.
constexpr double kSolveNotes[5] = {523.0, 659.0, 784.0, 1047.0, 1319.0};
constexpr double kSolveNoteStepMs = 150.0;

// The fundamental of gem i's tone (the file the game loads as tone i);
// 0 for a file the generator makes no crystal tone as.
double gemPitch(int gem);

// Whether `pitch` lies apart from every partial of the tones of `sounding`
// (gem indices), so that a filter at it hears only the new tone.
bool standsApart(double pitch, const std::vector<int>& sounding);

// Whether the first two gems of `order` can each be heard on their own in
// the output: the second's pitch stands apart from the first's tone.
bool audibleOrder(const std::vector<int>& order);

} // namespace route::leveltwo
