// Every demo sound opens with the game's WAV reader as 16-bit PCM at
// 22050 Hz, the 3D ones (and the level sounds) mono; the loops meet
// themselves without a jump and the six crystal tones differ in pitch.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "DemoInventory.h"
#include "audio/WaveFile.h"
#include "support/RunFolder.h"

using namespace content_test;
using namespace testsupport;

namespace {

// A file's format header, plus its data chunk read as 16-bit samples.
struct Loaded {
    WaveFormat format;
    std::vector<std::int16_t> samples;
};

// Fails when opening, reading the format or reading the data fails.
bool load(const std::string& path, Loaded& out)
{
    WaveFile file;
    if (!file.open(path.c_str()) || !file.getFormat(out.format))
        return false;
    // Halving dataSize assumes 16-bit samples; an odd trailing byte is dropped, e.g. 44101 bytes
    // give 22050 samples.
    out.samples.resize(file.dataSize() / 2);
    return file.read(out.samples.data(), static_cast<uint32_t>(out.samples.size() * 2));
}

// Pitch estimate from the rate of upward zero crossings.
double pitch(const std::vector<std::int16_t>& s, int rate)
{
    int crossings = 0;
    // Only the first half second is counted (11025 samples at 22050 Hz), or fewer if the sound is
    // shorter.
    const std::size_t n = std::min<std::size_t>(s.size(), rate / 2);
    for (std::size_t i = 1; i < n; ++i)
        if (s[i - 1] < 0 && s[i] >= 0)
            ++crossings;
    // Crossings per sample times the rate give Hz, e.g. 440 crossings in 11025 samples at 22050 Hz
    // give 880 Hz.
    return crossings * double(rate) / n;
}

void expectSound(const std::string& relative, bool mono)
{
    Loaded sound;
    // A failed ASSERT here leaves only this helper, so the calling loop goes on to the next sound.
    ASSERT_TRUE(load(runPath(relative), sound)) << relative;
    EXPECT_EQ(sound.format.formatTag, 1) << relative;
    EXPECT_EQ(sound.format.bitsPerSample, 16) << relative;
    EXPECT_EQ(sound.format.samplesPerSecond, 22050u) << relative;
    if (mono) {
        EXPECT_EQ(sound.format.channels, 1) << relative << " is played in 3D and must be mono";
    }
    // 22050 / 20 is 1102 samples, about 50 ms.
    EXPECT_GT(sound.samples.size(), 22050u / 20) << relative << " is too short to hear";
    const int loudest =
        std::abs(*std::max_element(sound.samples.begin(), sound.samples.end(),
                                   [](int a, int b) { return std::abs(a) < std::abs(b); }));
    // 3000 is roughly a tenth of the 16-bit full scale.
    EXPECT_GT(loudest, 3000) << relative << " is silent";
}

} // namespace

TEST(SoundFiles, EverySoundIs16BitPcmAt22050HzAnd3dSoundsAreMono)
{
    for (const SoundInfo& s : demoSounds())
        expectSound(s.path, s.is3d);
}

TEST(SoundFiles, LevelSoundsAndShotSoundsAreMono)
{
    int found = 0;
    for (const LevelInfo& level : demoLevels())
        for (const LevelProperty& p : levelProperties(runPath(level.file))) {
            if (p.key == "File_Path") {
                // Without a '.', find gives npos and npos + 1 wraps to 0, so only "wav" is
                // checked.
                expectSound(p.value.substr(0, p.value.find('.') + 1) + "wav", true);
                ++found;
            } else if (p.key == "camera_sound_file") {
                expectSound(p.value, true);
                ++found;
            }
        }
    EXPECT_GE(found, 2);
}

TEST(SoundFiles, LoopsEndWhereTheyBegin)
{
    for (const char* loop :
         {"sounds/ambient/ambient1.wav", "sounds/ambient/ambient2.wav", "sounds/songs/song1.wav",
          "sounds/songs/Rap.wav", "sounds/misc/portalwarp.wav", "sounds/ambient/menuhum.wav",
          "sounds/Duvova/DuvovaNormal.wav", "sounds/Boss/Endboss.wav",
          "sounds/puzzle/crystal1.wav"}) {
        Loaded sound;
        ASSERT_TRUE(load(runPath(loop), sound)) << loop;
        ASSERT_GT(sound.samples.size(), 2u);
        // The step from the last sample back to the first is no bigger than
        // the sound's own steps: no click where it repeats.
        int largestStep = 0;
        for (std::size_t i = 1; i < sound.samples.size(); ++i)
            largestStep = std::max(largestStep, std::abs(sound.samples[i] - sound.samples[i - 1]));
        // The int16 samples are promoted to int before subtracting, so no overflow; e.g. a largest
        // step of 1000 allows a wrap step of up to 1250.
        EXPECT_LE(std::abs(sound.samples.back() - sound.samples.front()), largestStep * 6 / 5 + 50)
            << loop << " clicks when looped";
    }
}

TEST(SoundFiles, TheSixCrystalTonesHaveClearlyDifferentPitches)
{
    std::vector<double> pitches;
    for (const std::string& tone : puzzleTones()) {
        Loaded sound;
        ASSERT_TRUE(load(runPath(tone), sound)) << tone;
        pitches.push_back(pitch(sound.samples, 22050));
    }
    // After sorting, each tone only has to be more than 5% above its nearest lower neighbour, e.g.
    // 440 Hz needs the next above 462 Hz.
    std::sort(pitches.begin(), pitches.end());
    for (std::size_t i = 1; i < pitches.size(); ++i)
        EXPECT_GT(pitches[i], pitches[i - 1] * 1.05)
            << "two crystal tones are nearly the same pitch";
}
