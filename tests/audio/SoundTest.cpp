// Sounds through the recording device: the play semantics the game relies on
// (one instance, resume after stop, restart after the end), the refill of a
// lost buffer, and the volume, frequency and 3D wrappers.
#include "audio/Sound.h"
#include "audio/Sound3D.h"
#include "audio/SoundSystem.h"
#include "platform/doubles/SoundRecordingDevice.h"

#include "support/OwnTestFolder.h"
#include "WavWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using platform::RecordedSoundBuffer;
using platform::SoundRecordingDevice;

namespace {

// Distinct 16-bit samples, i*11+1, so a refill can be compared with the original bytes.
std::vector<int16_t> ramp16(size_t n)
{
    std::vector<int16_t> v(n);
    for (size_t i = 0; i < n; ++i)
        v[i] = static_cast<int16_t>(i * 11 + 1);
    return v;
}

// Each test starts with long.wav loaded as a plain sound on a started system; buffer points to the
// device's record of that sound's buffer.
struct Sounds : ::testing::Test {
    void SetUp() override
    {
        testsupport::enterOwnTestFolder();
        ASSERT_TRUE(content::writeWav16("long.wav", 1, 22050, ramp16(1000))); // 2000 bytes
        device = std::make_shared<SoundRecordingDevice>();
        system = std::make_unique<SoundSystem>(device);
        // A null window is enough for the recording device.
        ASSERT_TRUE(system->init(nullptr));
        ASSERT_TRUE(system->loadSound("long.wav", sound));
        buffer = SoundRecordingDevice::recorded(sound.buffer);
        ASSERT_NE(buffer, nullptr);
    }

    std::shared_ptr<SoundRecordingDevice> device;
    std::unique_ptr<SoundSystem> system;
    Sound sound;
    RecordedSoundBuffer* buffer = nullptr;
};

} // namespace

TEST_F(Sounds, PlayingAPlayingSoundLetsItGoOn)
{
    ASSERT_TRUE(sound.play(false));
    // advanceAll moves every playing buffer on by the given number of bytes.
    device->advanceAll(600);
    ASSERT_TRUE(sound.play(false));
    EXPECT_EQ(buffer->starts, 1) << "one instance sounds";
    EXPECT_EQ(buffer->position, 600u) << "not restarted";
    // A second play may renew the looping choice, still without a restart.
    ASSERT_TRUE(sound.play(true));
    EXPECT_TRUE(buffer->looping);
    EXPECT_EQ(buffer->position, 600u);
    // Worked: 600 + 1500 = 2100 bytes into a 2000-byte loop, so the position wraps round to 100.
    device->advanceAll(1500);
    EXPECT_TRUE(sound.isPlaying()) << "looping past the end";
    EXPECT_EQ(buffer->position, 100u);
}

TEST_F(Sounds, StopKeepsThePositionAndPlayOnceResumesWithoutLooping)
{
    ASSERT_TRUE(sound.play(true));
    device->advanceAll(2500); // once round and 500 bytes in
    ASSERT_TRUE(sound.stop());
    EXPECT_FALSE(sound.isPlaying());
    device->advanceAll(300);
    // 2500 bytes into a 2000-byte loop leaves the position at 500, and advancing while stopped
    // does not move it.
    EXPECT_EQ(buffer->position, 500u) << "a stopped sound stays where it stopped";
    ASSERT_TRUE(sound.play(false));
    EXPECT_EQ(buffer->position, 500u) << "resumed, not restarted";
    EXPECT_FALSE(buffer->looping);
    // Resumed at 500, another 1499 bytes reach 1999, one byte short of the end.
    device->advanceAll(1499);
    EXPECT_TRUE(sound.isPlaying());
    device->advanceAll(1);
    EXPECT_FALSE(sound.isPlaying()) << "ends at the buffer's end";
    // Played to its end, it starts from the beginning the next time.
    ASSERT_TRUE(sound.play(false));
    EXPECT_EQ(buffer->position, 0u);
    // Three starts: the first looping play, the resume after stop, and this restart from the
    // beginning.
    EXPECT_EQ(buffer->starts, 3);
}

TEST_F(Sounds, ALostBufferIsRestoredAndRefilledAtTheNextPlay)
{
    const std::vector<uint8_t> samples = content::pcm16Bytes(ramp16(1000));
    ASSERT_EQ(buffer->memory, samples);
    ASSERT_TRUE(sound.play(true));
    // markLost changes the buffer's memory and stops it.
    buffer->markLost();
    EXPECT_NE(buffer->memory, samples);
    EXPECT_FALSE(sound.isPlaying());

    // play first checks for a lost buffer: it restores it, then fills it again from the file,
    // which makes the second fill.
    ASSERT_TRUE(sound.play(false));
    EXPECT_EQ(buffer->restores, 1);
    EXPECT_EQ(buffer->fills, 2);
    EXPECT_EQ(buffer->memory, samples) << "refilled from the sound's own path";
    EXPECT_TRUE(sound.isPlaying());
    // A buffer that is not lost is left alone.
    ASSERT_TRUE(sound.play(false));
    EXPECT_EQ(buffer->restores, 1);
}

TEST_F(Sounds, FailedRestoreOrRefillOrStatusMeansNoPlay)
{
    buffer->markLost();
    // A failed restore makes both play and restoreIfLost fail.
    device->recording->fail.restore = true;
    EXPECT_FALSE(sound.play(false));
    EXPECT_FALSE(sound.restoreIfLost());
    device->recording->fail.restore = false;

    // The file went away: restored but not refilled.
    ASSERT_EQ(std::rename("long.wav", "gone.wav"), 0);
    EXPECT_FALSE(sound.play(false));
    EXPECT_FALSE(sound.isPlaying());
    ASSERT_EQ(std::rename("gone.wav", "long.wav"), 0);
    buffer->markLost();
    // With the file back and the buffer lost again, both the restore and the refill succeed.
    EXPECT_TRUE(sound.play(false));

    // When the buffer's status cannot be read, restoreIfLost and play fail even though the buffer
    // is not lost.
    device->recording->fail.status = true;
    EXPECT_FALSE(sound.restoreIfLost());
    EXPECT_FALSE(sound.play(false));
    EXPECT_FALSE(sound.isPlaying());
}

TEST_F(Sounds, ARefillFromAChangedFileNeverOverrunsTheBuffer)
{
    // The file grew and changed after the buffer was made for it.
    std::vector<int16_t> longer(3000, 1234);
    // 3000 samples make 6000 bytes, against a 2000-byte buffer.
    ASSERT_TRUE(content::writeWav16("long.wav", 1, 22050, longer));
    buffer->markLost();
    ASSERT_TRUE(sound.play(false));
    // Only the buffer's 2000 bytes are filled, with the first 1000 samples of the new file, and
    // getDataSize reports 2000.
    EXPECT_EQ(buffer->memory.size(), 2000u);
    EXPECT_EQ(sound.getDataSize(), 2000);
    EXPECT_EQ(buffer->memory, content::pcm16Bytes(std::vector<int16_t>(1000, 1234)));

    // It shrank: the rest of the buffer is silence.
    ASSERT_TRUE(content::writeWav16("long.wav", 1, 22050, std::vector<int16_t>(10, 77)));
    buffer->markLost();
    ASSERT_TRUE(sound.play(false));
    // getDataSize follows the new, shorter sample data: 10 samples of 2 bytes.
    EXPECT_EQ(sound.getDataSize(), 20);
    std::vector<uint8_t> expected = content::pcm16Bytes(std::vector<int16_t>(10, 77));
    // The remaining 1980 bytes of the buffer are zeros.
    expected.resize(2000, 0);
    EXPECT_EQ(buffer->memory, expected);
}

TEST_F(Sounds, LoadKeepsAtMost259CharactersOfThePathAndFailsWithoutABuffer)
{
    const std::string longPath(400, 'a');
    // The file does not exist, so load fails, but the path is still stored, cut to 259 characters.
    EXPECT_FALSE(sound.load(longPath.c_str()));
    EXPECT_EQ(std::strlen(sound.path), 259u);
    EXPECT_EQ(std::string(sound.path), longPath.substr(0, 259));

    Sound empty;
    // A Sound never loaded through the system has no buffer, so load fails without storing the
    // path, and with no buffer there is nothing to restore.
    EXPECT_FALSE(empty.load("long.wav"));
    EXPECT_EQ(empty.path[0], '\0');
    EXPECT_FALSE(empty.restoreIfLost());
}

TEST_F(Sounds, FailedLockOrUnlockFailsTheLoad)
{
    device->recording->fail.lock = true;
    // A failed lock or unlock fails the load; the last load succeeding shows that no failed step
    // left the buffer locked.
    EXPECT_FALSE(sound.load("long.wav"));
    device->recording->fail.lock = false;
    device->recording->fail.unlock = true;
    EXPECT_FALSE(sound.load("long.wav"));
    device->recording->fail.unlock = false;
    EXPECT_TRUE(sound.load("long.wav")) << "the buffer was not left locked";
}

TEST_F(Sounds, VolumePanAndFrequencyWrappers)
{
    float f = 0;
    ASSERT_TRUE(sound.setVolume(0.5f));
    // The same mapping as the primary volume: (0.5 - 1) * 10000 = -5000.
    EXPECT_EQ(buffer->volume, -5000);
    ASSERT_TRUE(sound.getVolume(f));
    EXPECT_FLOAT_EQ(f, 0.5f);
    EXPECT_FALSE(sound.setVolume(2.0f)) << "not limited: the device refuses it";
    EXPECT_FALSE(sound.setVolume(1e30f));
    ASSERT_TRUE(sound.setPan(0.25f));
    // A pan of 0.25 * 10000 gives 2500.
    EXPECT_EQ(buffer->pan, 2500);
    ASSERT_TRUE(sound.getPan(f));
    EXPECT_FLOAT_EQ(f, 0.25f);
    uint32_t hz = 0;
    ASSERT_TRUE(sound.getFrequency(hz));
    // The buffer starts at the file's own rate, 22050.
    EXPECT_EQ(hz, 22050u);
    ASSERT_TRUE(sound.setFrequency(44100));
    ASSERT_TRUE(sound.getFrequency(hz));
    EXPECT_EQ(hz, 44100u);
    // A rate of 5 Hz is refused by the device.
    EXPECT_FALSE(sound.setFrequency(5));

    // Two notification marks at byte offsets inside the 2000-byte buffer, the second at its last
    // byte.
    platform::SoundNotifyPosition marks[2] = {{100, nullptr}, {1999, nullptr}};
    ASSERT_TRUE(sound.play(true));
    ASSERT_TRUE(sound.setNotificationPositions(2, marks));
    EXPECT_FALSE(sound.isPlaying()) << "stopped before the notifications are set";
    EXPECT_EQ(buffer->notifications.size(), 2u);
}

TEST_F(Sounds, ThreeDWrappersAreDeferredLikeThePosition)
{
    Sound3D s;
    ASSERT_TRUE(system->load3DSound("long.wav", s));
    RecordedSoundBuffer* b = SoundRecordingDevice::recorded(s.buffer);
    ASSERT_TRUE(s.setVelocity(1, 2, 3));
    ASSERT_TRUE(s.setMode(1));
    EXPECT_FALSE(s.setMode(3));
    ASSERT_TRUE(s.setConeOrientation(0, 0, -1));
    ASSERT_TRUE(s.setConeAngles(90, 180));
    EXPECT_FALSE(s.setConeAngles(90, 400));
    ASSERT_TRUE(s.setConeOutsideVolume(0.5f));
    // Before commit the applied state still shows the 3D defaults: mode 0 and an inside cone of
    // 360 degrees.
    EXPECT_EQ(b->applied3D()->mode, 0u) << "deferred";
    EXPECT_EQ(b->applied3D()->coneInsideAngle, 360u);
    ASSERT_TRUE(system->commit());
    EXPECT_EQ(b->applied3D()->mode, 1u);
    EXPECT_EQ(b->applied3D()->coneInsideAngle, 90u);
    EXPECT_EQ(b->applied3D()->coneOutsideAngle, 180u);
    // The outside volume maps like the other volumes: 0.5 gives -5000.
    EXPECT_EQ(b->applied3D()->coneOutsideVolume, -5000);

    float x, y, z, f;
    uint32_t mode = 0;
    // The getters read back the values that were set.
    ASSERT_TRUE(s.getVelocity(x, y, z));
    EXPECT_FLOAT_EQ(z, 3);
    ASSERT_TRUE(s.getMode(mode));
    EXPECT_EQ(mode, 1u);
    ASSERT_TRUE(s.getConeOrientation(x, y, z));
    EXPECT_FLOAT_EQ(z, -1);
    ASSERT_TRUE(s.getConeInsideAngle(f));
    EXPECT_FLOAT_EQ(f, 90);
    ASSERT_TRUE(s.getConeOutsideAngle(f));
    EXPECT_FLOAT_EQ(f, 180);
    ASSERT_TRUE(s.getConeOutsideVolume(f));
    EXPECT_FLOAT_EQ(f, 0.5f);
    // The position can be read although it was never set here.
    ASSERT_TRUE(s.getPosition(x, y, z));
}

TEST_F(Sounds, ARefillAfterALostBufferIsLoggedOnTheSoundsFile)
{
    ASSERT_TRUE(sound.play(true));
    buffer->markLost();
    ASSERT_TRUE(sound.play(false));
    // After the restore, the refill repeats the lock and unlock of the first load, all recorded
    // under the sound's file.
    EXPECT_EQ(device->recording->callsOn("long.wav"),
              (std::vector<std::string>{"createBuffer", "lock", "unlock", "play loop", "restore",
                                        "lock", "unlock", "play once"}));
}
