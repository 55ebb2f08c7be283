// The legs of the scripted play-through through the playing levels. Each leg
// starts by waiting for its level to be up (the counter one below the one
// its change sets) and ends once the game has changed to the next level; in
// between it adds the steps that play the level. Legs keep their per-frame
// checks in `watchers` and their checks of the whole run (the sound tap, the
// log) in `afterRun`; checks of OpenAL Soft's written output go through
// events the child records (wavetest::recordEvent) and run in the parent.
#pragma once

#include "GameRun.h"
#include "StepDriver.h"

#include "support/WaveOutput.h"

#include <functional>
#include <string>
#include <vector>

namespace route {

struct Context {
    e2e::StepDriver& driver;
    e2e::Run& run;
    // Called in every frame, before the step.
    std::vector<std::function<void(const e2e::GameView&)>> watchers;
    // Called in the child once the game has ended.
    std::vector<std::function<void(const e2e::Run&)>> afterRun;
};

// Waits for the level before counter `counter` to be up, taps L and waits for
// the change: the leg of a level that is not played.
void skipLevel(Context& route, const std::string& name, int counter);

// The playing levels, each from its arrival to the change it makes.
void levelOne(Context& route);   // counter 1 to 2
void levelTwo(Context& route);   // counter 3 to 4
void levelThree(Context& route); // counter 4 to 5
void portal(Context& route);     // counter 5 to 6

// Checks of the written output, in the parent, from the child's events.
void checkOutput(const wavetest::Output& output, const std::vector<std::string>& events);

} // namespace route
