// The device's distance model: full gain up to the minimum distance,
// minimum / distance beyond it (scaled by the rolloff factor), silence beyond
// the maximum distance; head-relative and disabled 3D processing.
#include "platform/SoundScene.h"

#include <gtest/gtest.h>

using platform::Buffer3DState;
using platform::ListenerState;

// Between the limits the expected gains fit min / (min + rolloff × (d − min)). Rolloff 2 at d 20
// gives 10 / (10 + 2 × 10) = 1/3. A listener at 30 and a sound at 70 give d 40 and gain 10/40.
TEST(DistanceModel, GainByDistanceModeAndRolloff)
{
    struct Case {
        const char* name;
        float listenerX;
        float soundX;
        uint32_t mode;
        float rolloff;
        float expected;
    };
    // Minimum 10, maximum 100 throughout.
    const Case cases[] = {
        {"at the sound", 0, 0, platform::kSoundMode3DNormal, 1, 1.0f},
        {"at the minimum", 0, 10, platform::kSoundMode3DNormal, 1, 1.0f},
        {"twice the minimum", 0, 20, platform::kSoundMode3DNormal, 1, 0.5f},
        {"listener moved", 30, 70, platform::kSoundMode3DNormal, 1, 0.25f},
        {"at the maximum", 0, 100, platform::kSoundMode3DNormal, 1, 0.1f},
        {"just beyond the maximum", 0, 100.5f, platform::kSoundMode3DNormal, 1, 0.0f},
        {"rolloff 2", 0, 20, platform::kSoundMode3DNormal, 2, 10.0f / 30.0f},
        {"rolloff 0", 0, 50, platform::kSoundMode3DNormal, 0, 1.0f},
        {"head-relative ignores the listener's place", 1000, 20, platform::kSoundMode3DHeadRelative,
         1, 0.5f},
        {"disabled", 0, 1000, platform::kSoundMode3DDisable, 1, 1.0f},
    };
    for (const Case& c : cases) {
        // Names the failing case in the report, since every case runs in the same test.
        SCOPED_TRACE(c.name);
        ListenerState listener;
        listener.position = {c.listenerX, 0, 0};
        listener.rolloffFactor = c.rolloff;
        Buffer3DState sound;
        sound.position = {c.soundX, 0, 0};
        sound.minDistance = 10;
        sound.maxDistance = 100;
        // For head-relative sounds the position is read from the listener, so d is 20 even with
        // the listener at 1000.
        sound.mode = c.mode;
        EXPECT_NEAR(platform::distanceGain(listener, sound), c.expected, 1e-6);
    }
}

TEST(DistanceModel, DefaultsAreMinimumOneMaximumABillion)
{
    ListenerState listener;
    Buffer3DState sound;
    EXPECT_FLOAT_EQ(sound.minDistance, 1.0f);
    EXPECT_FLOAT_EQ(sound.maxDistance, 1e9f);
    sound.position = {0, 0, 1e6f};
    // With minimum 1 and the sound a million units off, the gain is 1 / 1e6. This needs the
    // default listener at the origin with rolloff 1.
    EXPECT_NEAR(platform::distanceGain(listener, sound), 1e-6f, 1e-9);
    // volumeToGain takes hundredths of decibels: −2000 is −20 dB, a gain of 0.1. −10000 gives 0
    // rather than 1e-5.
    EXPECT_FLOAT_EQ(platform::volumeToGain(0), 1.0f);
    EXPECT_NEAR(platform::volumeToGain(-2000), 0.1f, 1e-6);
    EXPECT_FLOAT_EQ(platform::volumeToGain(-10000), 0.0f);
}
