// SoundSynth: the small synthesiser of the demo sounds. Every sound is mono
// floating-point samples at 22050 Hz, turned into 16-bit PCM at the end.
// Loops are built so that their end meets their start (whole cycles or a
// cross-fade), so the game can play them looping without a click.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace content {

inline constexpr int kSoundRate = 22050;

using Samples = std::vector<float>;

Samples silence(double seconds);
// A tone of whole cycles with `harmonics` overtones of falling strength.
Samples tone(double frequency, double seconds, double amplitude, int harmonics = 1);
// White noise, repeatable from its seed.
Samples noise(double seconds, double amplitude, std::uint32_t seed);
// One-pole low-pass filter; `cutoff` in Hz.
void lowPass(Samples& s, double cutoff);
// Exponential decay: the level falls to 1/e after `tau` seconds.
void decay(Samples& s, double tau);
// Linear fades at both ends.
void fade(Samples& s, double in, double out);
// Pitch sweep from f0 to f1 over the length (a chirp).
Samples sweep(double f0, double f1, double seconds, double amplitude);
// Adds b into a from sample `at` on (a grows when needed).
void mixInto(Samples& a, const Samples& b, double at = 0, double gain = 1);
// Multiplies by 1 + depth * sin(2 pi rate t): tremolo of whole cycles.
void tremolo(Samples& s, double rate, double depth);
// Cross-fades the last `seconds` into the start and drops them, so the sound
// loops seamlessly.
void makeLoop(Samples& s, double seconds);
// Scales so the loudest sample reaches `peak`.
void normalise(Samples& s, double peak);

std::vector<std::int16_t> toPcm16(const Samples& s);

// Reads the 16-bit mono PCM of a WAV file (as espeak-ng writes it); empty
// when the file is missing or of another format or rate.
Samples readMonoWav16(const std::string& path);

} // namespace content
