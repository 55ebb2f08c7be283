// The OpenAL Soft backend in this process (the null output in the test
// runs): the play semantics the game relies on, the formats it refuses, and
// the wrappers it has no meaning for.
#include "audio/Sound.h"
#include "audio/Sound3D.h"
#include "audio/SoundSystem.h"
#include "platform/SoundDevice.h"

#include "WavWriter.h"
#include "support/OwnTestFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

void sleepMs(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

struct OpenAl : ::testing::Test {
    void SetUp() override
    {
        testsupport::enterOwnTestFolder();
        system = std::make_unique<SoundSystem>();
        if (!system->device)
            GTEST_SKIP() << "no OpenAL output device";
        ASSERT_TRUE(system->init(nullptr));
        // 0.2 s of tone.
        ASSERT_TRUE(
            content::writeWav16("short.wav", 1, 22050, content::sineTone16(22050, 300, 0.2, 0.5)));
        ASSERT_TRUE(
            content::writeWav16("long.wav", 1, 22050, content::sineTone16(22050, 300, 1.5, 0.5)));
        ASSERT_TRUE(content::writeWav16("short_stereo.wav", 2, 22050,
                                        content::sineTone16(22050, 300, 0.2, 0.5)));
    }
    std::unique_ptr<SoundSystem> system;
};

// Waits up to `ms` for the sound to stop playing.
bool endsWithin(Sound& sound, int ms)
{
    for (int waited = 0; waited < ms; waited += 10) {
        if (!sound.isPlaying())
            return true;
        sleepMs(10);
    }
    return !sound.isPlaying();
}

} // namespace

TEST_F(OpenAl, PlayStopResumeAndRestartAfterTheEnd)
{
    Sound sound;
    ASSERT_TRUE(system->loadSound("short.wav", sound));
    EXPECT_FALSE(sound.isPlaying());
    ASSERT_TRUE(sound.play(false));
    EXPECT_TRUE(sound.isPlaying());
    ASSERT_TRUE(sound.stop());
    EXPECT_FALSE(sound.isPlaying());
    sleepMs(300);
    // Resumes where it stopped, once, and ends.
    ASSERT_TRUE(sound.play(false));
    EXPECT_TRUE(sound.isPlaying());
    EXPECT_TRUE(endsWithin(sound, 2000));
    // After its end it plays again from the beginning.
    ASSERT_TRUE(sound.play(false));
    EXPECT_TRUE(sound.isPlaying());
    EXPECT_TRUE(endsWithin(sound, 2000));
}

TEST_F(OpenAl, StopKeepsThePlayPosition)
{
    Sound sound;
    ASSERT_TRUE(system->loadSound("long.wav", sound));
    ASSERT_TRUE(sound.play(false));
    sleepMs(1000);
    ASSERT_TRUE(sound.stop());
    sleepMs(200);
    ASSERT_TRUE(sound.play(false));
    // About 0.5 s were left; a restart would need the whole 1.5 s.
    const auto resumed = std::chrono::steady_clock::now();
    EXPECT_TRUE(endsWithin(sound, 3000));
    EXPECT_LT(std::chrono::steady_clock::now() - resumed, std::chrono::milliseconds(1000));
}

TEST_F(OpenAl, PlayingWhilePlayingOnlyRenewsLooping)
{
    Sound sound;
    ASSERT_TRUE(system->loadSound("short.wav", sound));
    ASSERT_TRUE(sound.play(false));
    ASSERT_TRUE(sound.play(true));
    sleepMs(500);
    EXPECT_TRUE(sound.isPlaying()) << "looping now";
    ASSERT_TRUE(sound.play(false));
    EXPECT_TRUE(endsWithin(sound, 2000)) << "once again: it ends";
}

TEST_F(OpenAl, ThreeDSoundsMustBeMonoAndUnusedWrappersReportFalse)
{
    Sound3D stereo;
    EXPECT_FALSE(system->load3DSound("short_stereo.wav", stereo));
    EXPECT_EQ(stereo.buffer, nullptr);
    Sound plainStereo;
    EXPECT_TRUE(system->loadSound("short_stereo.wav", plainStereo));

    Sound3D mono;
    ASSERT_TRUE(system->load3DSound("short.wav", mono));
    EXPECT_TRUE(mono.setPosition(1, 2, 3));
    EXPECT_TRUE(system->commit());
    EXPECT_TRUE(mono.restoreIfLost()) << "OpenAL never loses a buffer";
    EXPECT_FALSE(mono.setPan(0.5f));
    float f = 0;
    EXPECT_FALSE(mono.getPan(f));
    platform::SoundNotifyPosition mark{10, nullptr};
    EXPECT_FALSE(mono.setNotificationPositions(1, &mark));
    EXPECT_FALSE(system->setPrimaryPan(0.1f));
    EXPECT_TRUE(mono.setVolume(0.5f));
    ASSERT_TRUE(mono.getVolume(f));
    EXPECT_FLOAT_EQ(f, 0.5f);
    EXPECT_TRUE(mono.setFrequency(11025));
    uint32_t hz = 0;
    ASSERT_TRUE(mono.getFrequency(hz));
    EXPECT_EQ(hz, 11025u);
    EXPECT_TRUE(system->setPrimaryVolume(0.8f));
    EXPECT_TRUE(system->stopPrimary());
    EXPECT_TRUE(system->playPrimary());
}

TEST_F(OpenAl, SoundsOutliveTheSystemThatMadeThem)
{
    Sound sound;
    ASSERT_TRUE(system->loadSound("short.wav", sound));
    system.reset();
    // The device stays open while one of its buffers lives.
    EXPECT_TRUE(sound.play(false));
    EXPECT_TRUE(sound.isPlaying());
    EXPECT_TRUE(sound.stop());
}

TEST_F(OpenAl, TheGamesEndClosesTheDeviceWithTheSoundsStillHeld)
{
    // Sounds nobody destroys, as the level's sound nodes and the enemy
    // voices are: at the end they go with the device and stay silent.
    auto plain = std::make_unique<Sound>();
    auto voice = std::make_unique<Sound3D>();
    ASSERT_TRUE(system->loadSound("long.wav", *plain));
    ASSERT_TRUE(system->load3DSound("long.wav", *voice));
    ASSERT_TRUE(plain->play(true));
    ASSERT_TRUE(voice->play(true));
    ASSERT_TRUE(system->shutDown());
    EXPECT_EQ(system->device, nullptr);
    for (Sound* sound : {plain.get(), static_cast<Sound*>(voice.get())}) {
        EXPECT_FALSE(sound->isPlaying());
        EXPECT_FALSE(sound->play(false));
        EXPECT_FALSE(sound->stop());
        EXPECT_FALSE(sound->setVolume(0.5f));
        EXPECT_FALSE(sound->restoreIfLost());
    }
    // Their end afterwards touches nothing that is gone, and a new device
    // opens as before.
    plain.reset();
    voice.reset();
    SoundSystem next;
    ASSERT_NE(next.device, nullptr);
    Sound sound;
    EXPECT_TRUE(next.loadSound("short.wav", sound));
    EXPECT_TRUE(sound.play(false));
}

TEST_F(OpenAl, HoldsMoreSoundsThanOpenAlsDefaultSourceCount)
{
    // The game keeps every global sound, the enemy voices, the level's sound
    // nodes and the cut-scene sounds loaded at once.
    std::vector<std::unique_ptr<Sound3D>> sounds;
    for (int i = 0; i < 600; ++i) {
        sounds.push_back(std::make_unique<Sound3D>());
        ASSERT_TRUE(system->load3DSound("short.wav", *sounds.back())) << "sound " << i;
    }
}

TEST(GlobalSoundSystem, IsOpenedDuringStaticConstruction)
{
    testsupport::enterOwnTestFolder();
    // The test runs name OpenAL's null output, which every build has.
    const char* drivers = std::getenv("ALSOFT_DRIVERS");
    if (!drivers || std::string(drivers) != "null")
        GTEST_SKIP() << "only with OpenAL's null output";
    EXPECT_NE(g_soundSystem.device, nullptr);
    EXPECT_EQ(g_soundSystem.format.samplesPerSecond, 22050u);
    EXPECT_EQ(g_soundSystem.format.channels, 2);
    EXPECT_EQ(g_soundSystem.format.bitsPerSample, 16);
}
