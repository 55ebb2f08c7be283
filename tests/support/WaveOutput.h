// Helpers of the real-device tests: run one scenario in a child process whose
// OpenAL Soft writes its output to a WAV file (its "wave" backend, set up by
// a configuration file the test writes), then read that file back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace wavetest {

// The mixed output as written by the device.
struct Output {
    uint16_t formatTag = 0; // 1 PCM, or 0xFFFE with a PCM sub-format
    bool pcm = false;       // PCM, plain or extensible
    uint16_t channels = 0;
    uint32_t sampleRate = 0;
    uint16_t bitsPerSample = 0;
    std::vector<int16_t> samples; // interleaved, 16-bit outputs only
};

bool readOutput(const std::string& path, Output& out);

// Root-mean-square level of one channel over [startMs, endMs).
double channelLevel(const Output& out, int channel, double startMs, double endMs);
// The first time (ms) at which either channel rises above `threshold`; -1 if never.
double onsetMs(const Output& out, double threshold);
double durationMs(const Output& out);

// Runs the disabled test `name` of this program in a child process with the
// wave backend writing to `outputPath`; returns its exit status (-1 when it
// could not be run). `events` gets the lines the child wrote to its event file.
int runScenario(const std::string& name, const std::string& outputPath,
                std::vector<std::string>& events);

// In the child: true when running as a scenario; the event file's path.
bool inScenario();
void recordEvent(const std::string& line);

// The amplitude (0 to 32767) of the pure tone `frequency` in the mix of the
// channels over [startMs, endMs) (a Goertzel filter over a Hann window); 0
// for an empty window.
double toneLevel(const Output& out, double frequency, double startMs, double endMs);
// In the child: the current OpenAL device's clock in milliseconds, the time
// of the output mixed since the device started (so a time in the written
// file); -1 without a device or without the device clock.
double deviceClockMs();

} // namespace wavetest
