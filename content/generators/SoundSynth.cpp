// SoundSynth: tones, noise, filters and loop making for the demo sounds.
#include "SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

namespace content {

namespace {

// Sound building blocks that work on mono float sample vectors at kSoundRate: generators (silence,
// tone, noise, sweep) make new buffers, and shapers (lowPass, decay, fade, tremolo, makeLoop,
// normalise) change a buffer in place. mixInto layers one buffer onto another at a time offset,
// growing the target as needed. toPcm16 is the last step before writing, and readMonoWav16 brings
// 16-bit WAV data back into the same float form. Every duration in seconds becomes a sample count
// through count, so all functions agree on lengths.
constexpr double kPi = 3.14159265358979;

// Rounds to the nearest sample, e.g. 0.12 s becomes 0.12 * 22050 = 2646 samples.
std::size_t count(double seconds)
{
    return static_cast<std::size_t>(std::lround(seconds * kSoundRate));
}

// Little-endian 32-bit read: starts at the highest byte (at + 3) and shifts each lower byte in
// below it.
std::uint32_t le32(const std::vector<char>& b, std::size_t at)
{
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<std::uint8_t>(b[at + i]);
    return v;
}

std::uint16_t le16(const std::vector<char>& b, std::size_t at)
{
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(b[at]) |
                                      (static_cast<std::uint8_t>(b[at + 1]) << 8));
}

} // namespace

Samples silence(double seconds)
{
    return Samples(count(seconds), 0.0f);
}

Samples tone(double frequency, double seconds, double amplitude, int harmonics)
{
    Samples s(count(seconds));
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / kSoundRate;
        double v = 0;
        for (int h = 1; h <= harmonics; ++h)
            v += std::sin(2 * kPi * frequency * h * t) / h;
        s[i] = static_cast<float>(amplitude * v);
    }
    return s;
}

Samples noise(double seconds, double amplitude, std::uint32_t seed)
{
    Samples s(count(seconds));
    // The multiply spreads nearby seeds apart, and the + 1 gives seed 0 a start state of 1 rather
    // than 0.
    std::uint32_t x = seed * 2654435761u + 1;
    for (float& v : s) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        // The low 16 bits of the xorshift state, 0..65535, map linearly onto -1..1 before scaling.
        v = static_cast<float>(amplitude * ((x & 0xffff) / 32767.5 - 1.0));
    }
    return s;
}

void lowPass(Samples& s, double cutoff)
{
    // One-pole coefficient from the cutoff; at 300 Hz, 2 pi * 300 / 22050 is about 0.0855, so a is
    // about 0.082. The filter state starts at 0, so the output rises from silence.
    const double a = 1 - std::exp(-2 * kPi * cutoff / kSoundRate);
    double y = 0;
    for (float& v : s) {
        y += a * (v - y);
        v = static_cast<float>(y);
    }
}

void decay(Samples& s, double tau)
{
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] *= static_cast<float>(std::exp(-double(i) / kSoundRate / tau));
}

void fade(Samples& s, double in, double out)
{
    // Fade lengths are clamped to the buffer size, and a zero length skips its loop, so there is
    // no division by zero.
    const std::size_t a = std::min(count(in), s.size()), b = std::min(count(out), s.size());
    for (std::size_t i = 0; i < a; ++i)
        s[i] *= static_cast<float>(double(i) / a);
    for (std::size_t i = 0; i < b; ++i)
        s[s.size() - 1 - i] *= static_cast<float>(double(i) / b);
}

Samples sweep(double f0, double f1, double seconds, double amplitude)
{
    Samples s(count(seconds));
    double phase = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / s.size();
        // Phase is accumulated from the instantaneous frequency, which moves linearly from f0
        // toward f1 over the buffer, so the pitch glides without phase jumps.
        phase += 2 * kPi * (f0 + (f1 - f0) * t) / kSoundRate;
        s[i] = static_cast<float>(amplitude * std::sin(phase));
    }
    return s;
}

void mixInto(Samples& a, const Samples& b, double at, double gain)
{
    const std::size_t start = count(at);
    // Pads a with zeros, e.g. mixing a 2646-sample b at 0.32 s (start 7056) into a shorter a grows
    // a to 9702 samples.
    if (a.size() < start + b.size())
        a.resize(start + b.size(), 0.0f);
    for (std::size_t i = 0; i < b.size(); ++i)
        a[start + i] += static_cast<float>(b[i] * gain);
}

void tremolo(Samples& s, double rate, double depth)
{
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] *= static_cast<float>(1 + depth * std::sin(2 * kPi * rate * i / kSoundRate));
}

void makeLoop(Samples& s, double seconds)
{
    // The cross-fade can take at most half the buffer. With 0.5 s over a 6.5 s buffer, n is 11025
    // and keep is 132300.
    const std::size_t n = std::min(count(seconds), s.size() / 2);
    const std::size_t keep = s.size() - n;
    for (std::size_t i = 0; i < n; ++i) {
        const double t = double(i) / n;
        // At i = 0 the start takes the sample at keep, which directly follows the kept end at keep
        // - 1. By i = n the weight has moved fully to the original start.
        s[i] = static_cast<float>(s[i] * t + s[keep + i] * (1 - t));
    }
    s.resize(keep);
}

void normalise(Samples& s, double peak)
{
    float loudest = 0;
    for (float v : s)
        loudest = std::max(loudest, std::abs(v));
    // An all-zero buffer is left as it is rather than divided by zero.
    if (loudest > 0)
        for (float& v : s)
            v = static_cast<float>(v * peak / loudest);
}

std::vector<std::int16_t> toPcm16(const Samples& s)
{
    std::vector<std::int16_t> out(s.size());
    for (std::size_t i = 0; i < s.size(); ++i)
        out[i] = static_cast<std::int16_t>(std::lround(std::clamp(s[i], -1.0f, 1.0f) * 32767));
    return out;
}

Samples readMonoWav16(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> b((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
    // The whole file is read into memory; a missing or short file gives an empty buffer here.
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 ||
        std::memcmp(b.data() + 8, "WAVE", 4) != 0)
        return {};
    bool formatOk = false;
    for (std::size_t at = 12; at + 8 <= b.size();) {
        const std::uint32_t size = le32(b, at + 4);
        const std::size_t body = at + 8;
        // Limits a chunk to the bytes actually present, so a truncated file gives fewer samples.
        const std::size_t available = std::min<std::size_t>(size, b.size() - body);
        if (std::memcmp(b.data() + at, "fmt ", 4) == 0 && available >= 16)
            formatOk = le16(b, body) == 1 && le16(b, body + 2) == 1 &&
                       le32(b, body + 4) == kSoundRate && le16(b, body + 14) == 16;
        if (std::memcmp(b.data() + at, "data", 4) == 0) {
            // A data chunk met before an accepted fmt chunk gives an empty result.
            if (!formatOk)
                return {};
            Samples s(available / 2);
            for (std::size_t i = 0; i < s.size(); ++i)
                s[i] = static_cast<std::int16_t>(le16(b, body + 2 * i)) / 32768.0f;
            return s;
        }
        // Chunks are padded to an even length, so an odd size skips one extra byte.
        at = body + size + (size & 1);
    }
    return {};
}

} // namespace content
