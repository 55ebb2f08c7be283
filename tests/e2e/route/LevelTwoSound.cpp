// The check of the written output for level 2's puzzle, in the parent: the
// first two chord gems' pitches rise after their touches, then a note of
// the solve sound after the solve.
#include "LevelTwoSound.h"

#include "RouteLegs.h"

#include "play/GameSounds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

namespace route::leveltwo {

namespace {

// Windows around a time t of the device clock: the device's mixing runs up
// to a frame (and one mixing period) behind the poll that saw a sound start,
// and a frame ahead of the play itself.
constexpr double kAfterFrom = 100.0, kAfterTo = 500.0;
constexpr double kBeforeFrom = -700.0, kBeforeTo = -250.0;
// A tone heard: well above the same pitch before, and loud in itself
// (the tones play at 0.6 of full scale, split over their partials).
constexpr double kRise = 4.0;
constexpr double kAudible = 300.0;

struct Heard {
    int gem = -1;
    double ms = 0.0;
};

} // namespace

double gemPitch(int gem)
{
    if (gem < 0 || gem >= 6)
        return 0.0;
    for (int k = 1; k <= 6; ++k)
        if (std::string(kPuzzleToneFiles[gem]) ==
            "sounds/puzzle/crystal" + std::to_string(k) + ".wav")
            return kCrystalPitch[k - 1];
    return 0.0;
}

bool standsApart(double pitch, const std::vector<int>& sounding)
{
    for (int gem : sounding)
        for (int h = 1; h <= 3; ++h)
            if (std::fabs(gemPitch(gem) * h - pitch) < 15.0)
                return false;
    return true;
}

bool audibleOrder(const std::vector<int>& order)
{
    return order.size() < 2 || standsApart(gemPitch(order[1]), {order[0]});
}

} // namespace route::leveltwo

namespace route {

void checkOutput(const wavetest::Output& output, const std::vector<std::string>& events)
{
    using namespace leveltwo;
    const char* only = std::getenv("KELVARON_ROUTE_ONLY");
    if (only && *only && std::string(only) != "level2")
        return; // level 2 was passed with L
    std::vector<Heard> tones;
    double solveMs = -1.0;
    bool chord = false;
    for (const std::string& line : events) {
        std::istringstream in(line);
        std::string leg, what;
        in >> leg >> what;
        if (leg != "level2")
            continue;
        Heard h;
        if (what == "chord")
            chord = true;
        else if (what == "tone" && in >> h.gem >> h.ms)
            tones.push_back(h);
        else if (what == "solve")
            in >> solveMs;
    }
    ASSERT_TRUE(chord) << "the child recorded no chord of level 2";
    ASSERT_GE(tones.size(), 2u) << "fewer than two chord gems touched";
    ASSERT_GE(solveMs, 0.0) << "no solve recorded";
    ASSERT_TRUE(tones[0].ms > 0.0 && tones[0].ms < tones[1].ms && tones[1].ms < solveMs)
        << "the touches and the solve out of order on the device clock";

    std::vector<int> sounding;
    for (int k = 0; k < 2; ++k) {
        const Heard& t = tones[k];
        ASSERT_TRUE(t.gem >= 0 && t.gem < 6) << "gem " << t.gem;
        const double pitch = gemPitch(t.gem);
        ASSERT_GT(pitch, 0.0) << "gem " << t.gem << "'s tone " << kPuzzleToneFiles[t.gem];
        ASSERT_TRUE(standsApart(pitch, sounding)) << "the leg chose an order it cannot hear";
        const double after = wavetest::toneLevel(output, pitch, t.ms + kAfterFrom, t.ms + kAfterTo);
        const double before =
            wavetest::toneLevel(output, pitch, t.ms + kBeforeFrom, t.ms + kBeforeTo);
        std::printf("level 2: gem %d (%.0f Hz) touched at %.0f ms: %.0f before, %.0f after\n",
                    t.gem, pitch, t.ms, before, after);
        EXPECT_GT(after, kAudible) << "gem " << t.gem << "'s pitch " << pitch << " Hz";
        EXPECT_GT(after, kRise * before) << "gem " << t.gem << "'s pitch " << pitch << " Hz";
        sounding.push_back(t.gem);
    }

    // A note of the solve sound that the two tones before it do not hold.
    int note = -1;
    for (int n = 4; n >= 0 && note == -1; --n)
        if (standsApart(kSolveNotes[n], sounding))
            note = n;
    ASSERT_NE(note, -1);
    const double at = solveMs + note * kSolveNoteStepMs;
    const double after =
        wavetest::toneLevel(output, kSolveNotes[note], at + kAfterFrom, at + kAfterTo);
    const double before =
        wavetest::toneLevel(output, kSolveNotes[note], solveMs + kBeforeFrom, solveMs + kBeforeTo);
    std::printf("level 2: solved at %.0f ms, its note %.0f Hz: %.0f before, %.0f after\n", solveMs,
                kSolveNotes[note], before, after);
    EXPECT_GT(after, kAudible) << "the solve sound's note " << kSolveNotes[note] << " Hz";
    EXPECT_GT(after, kRise * before) << "the solve sound's note " << kSolveNotes[note] << " Hz";
}

} // namespace route
