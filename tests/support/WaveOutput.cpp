// Running a sound scenario against OpenAL Soft's wave backend in a child
// process (the library reads its configuration once per process, and the
// test process already opened its own device with the null backend) and
// reading the written output back.
#include "support/WaveOutput.h"

#include <AL/alc.h>
#include <AL/alext.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

// The process environment; runScenario copies it into the child's, dropping the three variables it
// sets itself so each appears once with this run's value.
extern char** environ;

namespace wavetest {
namespace {

// Little-endian read of four bytes, e.g. 10 27 00 00 gives 0x2710 = 10000; the top byte is widened
// to uint32_t before its shift of 24 so it never shifts into the sign of an int.
uint32_t u32(const uint8_t* p)
{
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}

// Little-endian read of two bytes: the first byte is the low one.
uint16_t u16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

} // namespace

// Reads the whole file, checks the 12-byte RIFF/WAVE header, then walks the chunks in order: a
// "fmt " chunk fills the format fields and a "data" chunk fills samples and ends the walk. It
// returns false when the data chunk is missing, comes before any format chunk, or is not 16-bit.
// Fields read from a format chunk stay in out even on failure.
bool readOutput(const std::string& path, Output& out)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return false;
    size_t offset = 12;
    bool haveFormat = false;
    // Each chunk is a 4-byte id, a 4-byte little-endian size and a body; the loop needs the full
    // 8-byte header inside the file.
    while (offset + 8 <= bytes.size()) {
        const uint8_t* header = bytes.data() + offset;
        const uint32_t size = u32(header + 4);
        const uint8_t* body = header + 8;
        // The bytes after this chunk's header; the size checks below compare against it so a size
        // larger than the file never reads past the end.
        const size_t available = bytes.size() - offset - 8;
        // Format body layout: tag at 0, channels at 2, rate at 4, bits per sample at 14; the byte
        // rate and block alignment in between are not needed.
        if (std::memcmp(header, "fmt ", 4) == 0 && size >= 16 && available >= 16) {
            out.formatTag = u16(body);
            out.channels = u16(body + 2);
            out.sampleRate = u32(body + 4);
            out.bitsPerSample = u16(body + 14);
            out.pcm = out.formatTag == 1;
            // An extensible format names its encoding by a GUID whose first
            // two bytes are the plain format tag.
            if (out.formatTag == 0xFFFE && size >= 40 && available >= 40)
                out.pcm = u16(body + 24) == 1;
            haveFormat = true;
        } else if (std::memcmp(header, "data", 4) == 0) {
            // A device stopped abruptly may not have written the final size.
            const size_t n = size && size <= available ? size : available;
            if (!haveFormat || out.bitsPerSample != 16)
                return false;
            // An odd trailing byte is dropped by the division.
            out.samples.resize(n / 2);
            for (size_t i = 0; i < out.samples.size(); ++i)
                out.samples[i] = static_cast<int16_t>(u16(body + 2 * i));
            return true;
        }
        // Chunk bodies are padded to an even length, so a chunk of size 5 puts the next header 8 +
        // 5 + 1 = 14 bytes on.
        offset += 8 + size + (size & 1);
    }
    return false;
}

// Milliseconds become frame indexes by sampleRate / 1000, e.g. 10 to 20 ms at 48000 Hz is frames
// 480 to 960; the end is clamped to the frames present and an empty window gives 0. channel must
// be below out.channels.
double channelLevel(const Output& out, int channel, double startMs, double endMs)
{
    if (out.channels == 0 || out.sampleRate == 0)
        return 0.0;
    const size_t frames = out.samples.size() / out.channels;
    size_t first = static_cast<size_t>(std::max(0.0, startMs) * out.sampleRate / 1000.0);
    size_t last = static_cast<size_t>(std::max(0.0, endMs) * out.sampleRate / 1000.0);
    if (last > frames)
        last = frames;
    if (first >= last)
        return 0.0;
    double sum = 0.0;
    for (size_t i = first; i < last; ++i) {
        const double v = out.samples[i * out.channels + channel];
        sum += v * v;
    }
    // A constant sample of 100 over the window gives 100.
    return std::sqrt(sum / static_cast<double>(last - first));
}

// Samples are scanned in interleaved order, so the first sample of any channel over the threshold
// wins; its frame's start time is returned, e.g. stereo sample 9601 at 48000 Hz is frame 4800, 100
// ms.
double onsetMs(const Output& out, double threshold)
{
    if (out.channels == 0 || out.sampleRate == 0)
        return -1.0;
    for (size_t i = 0; i < out.samples.size(); ++i)
        if (std::abs(static_cast<double>(out.samples[i])) > threshold)
            return (i / out.channels) * 1000.0 / out.sampleRate;
    return -1.0;
}

double durationMs(const Output& out)
{
    if (out.channels == 0 || out.sampleRate == 0)
        return 0.0;
    // Whole frames only: 96000 stereo samples at 48000 Hz give 1000 ms.
    return (out.samples.size() / out.channels) * 1000.0 / out.sampleRate;
}

// Writes the child's configuration, clears the previous output and event file, spawns this same
// program on one disabled test and waits for it. It returns -1 when the program path cannot be
// read, the spawn fails or the child ends on a signal.
int runScenario(const std::string& name, const std::string& relativeOutput,
                std::vector<std::string>& events)
{
    const std::string outputPath = std::filesystem::absolute(relativeOutput).string();
    char self[4096];
    // readlink does not add a terminating NUL, hence one byte held back and set below.
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0)
        return -1;
    self[n] = '\0';

    const std::string config = outputPath + ".conf";
    const std::string eventPath = outputPath + ".events";
    {
        std::ofstream conf(config);
        // The int16 sample type matters: readOutput accepts only 16-bit data.
        conf << "[general]\n"
                "drivers = wave\n"
                "sample-type = int16\n"
                "dither = false\n"
                "[wave]\n"
                "file = "
             << outputPath << "\n";
    }
    // Removed first so a child that writes nothing leaves no earlier run's file to be read;
    // recordEvent appends, so stale event lines would otherwise pile up.
    std::remove(outputPath.c_str());
    std::remove(eventPath.c_str());

    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        if (entry.rfind("ALSOFT_DRIVERS=", 0) == 0 || entry.rfind("ALSOFT_CONF=", 0) == 0 ||
            entry.rfind("KELVARON_WAVE_EVENTS=", 0) == 0)
            continue;
        env.push_back(entry);
    }
    env.push_back("ALSOFT_CONF=" + config);
    env.push_back("ALSOFT_DRIVERS=wave");
    env.push_back("KELVARON_WAVE_EVENTS=" + eventPath);
    // These pointers point into the strings of env, which must stay alive until the spawn.
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    // Only the named disabled test runs, and Google Test runs disabled tests only with the second
    // flag.
    std::string filter = "--gtest_filter=WaveOutputScenario.DISABLED_" + name;
    std::string disabled = "--gtest_also_run_disabled_tests";
    char* argv[] = {self, filter.data(), disabled.data(), nullptr};
    pid_t child = 0;
    if (posix_spawn(&child, self, nullptr, nullptr, argv, envp.data()) != 0)
        return -1;
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;

    // A child that recorded nothing leaves no file, and events gets no lines; lines are appended
    // to what events already holds.
    std::ifstream in(eventPath);
    for (std::string line; std::getline(in, line);)
        events.push_back(line);
    return WEXITSTATUS(status);
}

bool inScenario()
{
    // The variable is set for the child by runScenario.
    return std::getenv("KELVARON_WAVE_EVENTS") != nullptr;
}

void recordEvent(const std::string& line)
{
    // The file is opened in append mode for each line, so lines from all calls accumulate; outside
    // a scenario nothing is written.
    if (const char* path = std::getenv("KELVARON_WAVE_EVENTS")) {
        std::ofstream out(path, std::ios::app);
        out << line << "\n";
    }
}

// Goertzel filter on the mean of the channels, each frame weighted by a Hann window. At least two
// frames are needed because the window divides by n - 1.
double toneLevel(const Output& out, double frequency, double startMs, double endMs)
{
    if (out.channels == 0 || out.sampleRate == 0)
        return 0.0;
    const size_t frames = out.samples.size() / out.channels;
    const size_t first = static_cast<size_t>(std::max(0.0, startMs) * out.sampleRate / 1000.0);
    size_t last = static_cast<size_t>(std::max(0.0, endMs) * out.sampleRate / 1000.0);
    if (last > frames)
        last = frames;
    if (first + 2 > last)
        return 0.0;
    const double n = static_cast<double>(last - first);
    const double pi = 3.14159265358979323846;
    // For 1000 Hz at 48000 Hz this is 2 cos(0.1309), about 1.983.
    const double coefficient = 2.0 * std::cos(2.0 * pi * frequency / out.sampleRate);
    double s1 = 0.0, s2 = 0.0, weights = 0.0;
    for (size_t i = first; i < last; ++i) {
        double v = 0.0;
        for (int c = 0; c < out.channels; ++c)
            v += out.samples[i * out.channels + c];
        // Averaging means a tone in only one of two channels reads at half its amplitude.
        v /= out.channels;
        const double w = 0.5 - 0.5 * std::cos(2.0 * pi * static_cast<double>(i - first) / (n - 1));
        weights += w;
        const double s = v * w + coefficient * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    // Squared magnitude of the frequency bin after the last frame; the max below keeps rounding
    // from making it negative.
    const double power = s1 * s1 + s2 * s2 - coefficient * s1 * s2;
    // A sine of amplitude A gives a magnitude of about A / 2 times the sum of the weights, so
    // doubling and dividing by that sum returns about A.
    return 2.0 * std::sqrt(std::max(0.0, power)) / weights;
}

double deviceClockMs()
{
    // Both the context and its device come from the calling thread's current context; without one
    // the result is -1.
    ALCcontext* context = alcGetCurrentContext();
    ALCdevice* device = context ? alcGetContextsDevice(context) : nullptr;
    if (!device || !alcIsExtensionPresent(device, "ALC_SOFT_device_clock"))
        return -1.0;
    auto getInteger64 =
        reinterpret_cast<LPALCGETINTEGER64VSOFT>(alcGetProcAddress(device, "alcGetInteger64vSOFT"));
    if (!getInteger64)
        return -1.0;
    ALCint64SOFT nanoseconds = 0;
    getInteger64(device, ALC_DEVICE_CLOCK_SOFT, 1, &nanoseconds);
    // The clock is in nanoseconds; dividing by 1e6 gives milliseconds.
    return static_cast<double>(nanoseconds) / 1e6;
}

} // namespace wavetest
