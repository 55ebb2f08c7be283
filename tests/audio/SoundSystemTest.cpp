// The sound system through the recording device: start-up on the window, the
// output format, loading plain and 3D sounds, the listener and the deferred
// 3D settings, and a game without any sound device.
#include "audio/SoundSystem.h"
#include "audio/Sound.h"
#include "audio/Sound3D.h"
#include "platform/doubles/SoundRecordingDevice.h"

#include "WavWriter.h"
#include "support/LogCapture.h"
#include "support/OwnTestFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using platform::RecordedSoundBuffer;
using platform::SoundRecordingDevice;

namespace {

// Builds n distinct 16-bit samples, i*37-500, so a copied buffer can be compared byte for byte;
// for n = 400 the last value is 399*37-500 = 14263, well inside the int16 range.
std::vector<int16_t> ramp16(size_t n)
{
    std::vector<int16_t> v(n);
    for (size_t i = 0; i < n; ++i)
        v[i] = static_cast<int16_t>(i * 37 - 500);
    return v;
}

// Each test starts in a folder of its own with three fixture files and a fresh recording device,
// so no test sees another's files or recorded calls.
struct Recorded : ::testing::Test {
    void SetUp() override
    {
        testsupport::enterOwnTestFolder();
        // 400 mono 16-bit samples make 800 bytes of sample data; the same ramp written as stereo
        // gives 200 frames in the same 800 bytes.
        ASSERT_TRUE(content::writeWav16("mono16.wav", 1, 22050, ramp16(400)));
        ASSERT_TRUE(content::writeWav16("stereo16.wav", 2, 22050, ramp16(400)));
        // 300 unsigned 8-bit samples of one value at 11025 Hz give a second, smaller format for
        // the reload tests.
        ASSERT_TRUE(content::writeWav8("mono8.wav", 1, 11025, std::vector<uint8_t>(300, 0x90)));
        device = std::make_shared<SoundRecordingDevice>();
        // The record is held by its own shared pointer, so tests can still read what the device
        // was asked after the SoundSystem has released it.
        recording = device->recording;
    }

    // Starts a system on the fixture's device with the address of the window field as the window;
    // a failed init only marks the test failed, and the system is still returned.
    std::unique_ptr<SoundSystem> started()
    {
        auto system = std::make_unique<SoundSystem>(device);
        EXPECT_TRUE(system->init(&window));
        return system;
    }

    // Maps a sound's buffer to the device's record of it; a buffer the recording device did not
    // make gives null and fails the test.
    static RecordedSoundBuffer& of(const Sound& sound)
    {
        RecordedSoundBuffer* buffer = SoundRecordingDevice::recorded(sound.buffer);
        EXPECT_NE(buffer, nullptr);
        return *buffer;
    }

    // Only its address is used, as the window handle that init passes to the device.
    int window = 0;
    std::shared_ptr<SoundRecordingDevice> device;
    std::shared_ptr<platform::SoundRecording> recording;
};

} // namespace

TEST_F(Recorded, InitAttachesToTheWindowAndSetsTheOutputFormat)
{
    auto system = started();
    EXPECT_EQ(recording->window, &window);
    // Init runs in this order: the cooperative level on the window, then the primary buffer, its
    // format, and last the listener.
    const std::vector<std::string> expected = {"setCooperativeLevel", "createPrimaryBuffer",
                                               "setFormat", "queryListener"};
    EXPECT_EQ(recording->calls, expected);
    ASSERT_TRUE(recording->hasPrimaryFormat);
    // Worked: 2 channels of 16 bits give a block align of 2*16/8 = 4 bytes, and 22050 frames a
    // second of 4 bytes give 88200 bytes a second; format tag 1 is plain PCM.
    EXPECT_EQ(recording->primaryFormat.formatTag, 1);
    EXPECT_EQ(recording->primaryFormat.channels, 2);
    EXPECT_EQ(recording->primaryFormat.samplesPerSecond, 22050u);
    EXPECT_EQ(recording->primaryFormat.bitsPerSample, 16);
    EXPECT_EQ(recording->primaryFormat.blockAlign, 4);
    EXPECT_EQ(recording->primaryFormat.averageBytesPerSecond, 88200u);
    EXPECT_EQ(system->format.extraSize, 0);
}

TEST_F(Recorded, EachFailedInitStepStopsInitAndKeepsWhatWasMade)
{
    struct Case {
        const char* name;
        // A pointer to one failure flag of platform::SoundFailures, so one loop can make each init
        // step fail in turn.
        bool platform::SoundFailures::*step;
        bool hasPrimary;
    };
    // hasPrimary follows the init order: the first two failures come before the primary buffer
    // exists, and the last two come after it was made, and it is kept.
    const Case cases[] = {
        {"cooperative level", &platform::SoundFailures::cooperativeLevel, false},
        {"primary buffer", &platform::SoundFailures::primaryBuffer, false},
        {"primary format", &platform::SoundFailures::primaryFormat, true},
        {"listener", &platform::SoundFailures::listener, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new device for each case, so only one failure flag is set at a time.
        auto d = std::make_shared<SoundRecordingDevice>();
        d->recording->fail.*c.step = true;
        SoundSystem system(d);
        EXPECT_FALSE(system.init(&window));
        EXPECT_EQ(system.primaryBuffer != nullptr, c.hasPrimary);
        EXPECT_EQ(system.listener, nullptr);
        // Without a listener every listener call and the commit fail...
        EXPECT_FALSE(system.setListenerPosition(1, 2, 3));
        EXPECT_FALSE(system.setListenerOrientation(0, 0, 1, 0, 1, 0));
        EXPECT_FALSE(system.commit());
        float f = 0;
        EXPECT_FALSE(system.getRolloffFactor(f));
        // ...while plain sounds still load and play.
        Sound sound;
        // Plain sounds need only the device, not the primary buffer or the listener.
        EXPECT_TRUE(system.loadSound("mono16.wav", sound));
        EXPECT_TRUE(sound.play(false));
        EXPECT_TRUE(sound.isPlaying());
    }
}

TEST_F(Recorded, WithoutADeviceEverythingFailsQuietly)
{
    // With a null device every call below must return false without reaching a device, except
    // release, which succeeds with nothing to release.
    SoundSystem system(nullptr);
    EXPECT_FALSE(system.init(&window));
    Sound sound;
    Sound3D sound3D;
    EXPECT_FALSE(system.loadSound("mono16.wav", sound));
    EXPECT_FALSE(system.load3DSound("mono16.wav", sound3D));
    EXPECT_EQ(sound.buffer, nullptr);
    EXPECT_EQ(sound3D.buffer, nullptr);
    EXPECT_FALSE(sound.play(true));
    EXPECT_FALSE(sound.stop());
    EXPECT_FALSE(sound.isPlaying());
    EXPECT_FALSE(sound3D.play(false));
    EXPECT_FALSE(sound3D.setPosition(1, 2, 3));
    EXPECT_FALSE(system.setListenerPosition(0, 0, 0));
    EXPECT_FALSE(system.setListenerOrientation(0, 0, 1, 0, 1, 0));
    EXPECT_FALSE(system.commit());
    // The system's own format is passed back, so the failure can only come from the missing
    // device, not from the value.
    EXPECT_FALSE(system.setFormat(system.format));
    EXPECT_FALSE(system.playPrimary());
    std::shared_ptr<platform::SoundDevice> out;
    EXPECT_FALSE(system.getDevice(out));
    // Both forms of getDevice are checked: the out-parameter form reports failure, and the
    // returning form gives null.
    EXPECT_EQ(system.getDevice(), nullptr);
    EXPECT_TRUE(system.release());
}

TEST_F(Recorded, ListenerOrientationReachesTheDeviceWithFrontXAndZNegated)
{
    auto system = started();
    // Front (1, 2, 3) with top (0, 1, 0); the device receives the front as (-1, 2, -3), while the
    // top vector passes unchanged.
    ASSERT_TRUE(system->setListenerOrientation(1, 2, 3, 0, 1, 0));
    // Orientation is deferred like the positions, so it reaches appliedListener only at commit.
    ASSERT_TRUE(system->commit());
    const auto& l = recording->scene->appliedListener;
    EXPECT_FLOAT_EQ(l.front.x, -1);
    EXPECT_FLOAT_EQ(l.front.y, 2);
    EXPECT_FLOAT_EQ(l.front.z, -3);
    EXPECT_FLOAT_EQ(l.top.x, 0);
    EXPECT_FLOAT_EQ(l.top.y, 1);
    EXPECT_FLOAT_EQ(l.top.z, 0);
    // Reading it back gives what the device holds, without a sign change.
    float fx, fy, fz, tx, ty, tz;
    // A set followed by a get therefore does not return the front that was set: x and z come back
    // negated.
    ASSERT_TRUE(system->getListenerOrientation(fx, fy, fz, tx, ty, tz));
    EXPECT_FLOAT_EQ(fx, -1);
    EXPECT_FLOAT_EQ(fz, -3);
    EXPECT_FLOAT_EQ(ty, 1);
}

TEST_F(Recorded, ListenerAndSoundPositionsTakeEffectOnlyAtCommit)
{
    auto system = started();
    Sound3D voice;
    ASSERT_TRUE(system->load3DSound("mono16.wav", voice));
    // Min 10 and max 1000 are chosen so the three distances below fall under the minimum, between
    // the two, and past the maximum.
    ASSERT_TRUE(voice.setMinDistance(10));
    ASSERT_TRUE(voice.setMaxDistance(1000));
    ASSERT_TRUE(voice.setPosition(0, 0, 5));
    ASSERT_TRUE(system->commit());
    ASSERT_TRUE(voice.play(true));
    RecordedSoundBuffer& b = of(voice);
    // Before the move the listener is at the origin and the voice is 5 away, under the minimum
    // distance of 10, so the gain is the full 1.
    EXPECT_FLOAT_EQ(b.audibleGain(), 1.0f);

    // The listener walks away and the voice moves: nothing changes yet.
    ASSERT_TRUE(system->setListenerPosition(0, 0, -95));
    // Setting the same position again still waits for commit; nothing applied changes before it.
    ASSERT_TRUE(voice.setPosition(0, 0, 5));
    EXPECT_FLOAT_EQ(recording->scene->appliedListener.position.z, 0.0f);
    EXPECT_FLOAT_EQ(b.audibleGain(), 1.0f);
    float x, y, z;
    ASSERT_TRUE(system->getListenerPosition(x, y, z));
    EXPECT_FLOAT_EQ(z, -95.0f) << "the setting itself is kept";

    ASSERT_TRUE(system->commit());
    EXPECT_FLOAT_EQ(recording->scene->appliedListener.position.z, -95.0f);
    // Worked: the listener at z -95 and the voice at z 5 are 100 apart; 100 is past the minimum of
    // 10, so the gain is 10/100 = 0.1.
    EXPECT_NEAR(b.audibleGain(), 10.0f / 100.0f, 1e-6) << "min / distance beyond the minimum";

    // Beyond the maximum distance the buffer is silent.
    ASSERT_TRUE(voice.setPosition(0, 0, 2000));
    // Not yet committed, so the gain keeps the previous 0.1 rather than dropping to 0.
    EXPECT_GT(b.audibleGain(), 0.0f);
    ASSERT_TRUE(system->commit());
    // Committed, the voice at z 2000 is 2095 from the listener, past the maximum of 1000, so the
    // gain is 0.
    EXPECT_FLOAT_EQ(b.audibleGain(), 0.0f);
    EXPECT_TRUE(voice.isPlaying()) << "muted, not stopped";
}

TEST_F(Recorded, ThreeDSoundsStartWithTheDeviceDefaultsAndMuteFlag)
{
    auto system = started();
    Sound3D node;
    ASSERT_TRUE(system->load3DSound("mono16.wav", node));
    float minimum = 0, maximum = 0;
    ASSERT_TRUE(node.getMinDistance(minimum));
    ASSERT_TRUE(node.getMaxDistance(maximum));
    // A new 3D sound reports the device defaults, min 1 and max 1e9, before any setter is called.
    EXPECT_FLOAT_EQ(minimum, 1.0f);
    EXPECT_FLOAT_EQ(maximum, 1e9f);
    const RecordedSoundBuffer& b = of(node);
    // The 3D and plain sounds ask the device for different buffer flag sets; the exact values are
    // pinned here and below.
    EXPECT_EQ(b.description.flags, 0x200F2u);
    // A 3D buffer has applied 3D settings from its creation; the plain buffer below has none.
    ASSERT_NE(b.applied3D(), nullptr);
    EXPECT_FLOAT_EQ(b.applied3D()->maxDistance, 1e9f);

    Sound plain;
    ASSERT_TRUE(system->loadSound("mono16.wav", plain));
    EXPECT_EQ(of(plain).description.flags, 0x1E2u);
    EXPECT_EQ(of(plain).applied3D(), nullptr);
}

TEST_F(Recorded, LoadingFillsABufferOfTheFilesSizeAndFormat)
{
    auto system = started();
    Sound sound;
    ASSERT_TRUE(system->loadSound("stereo16.wav", sound));
    const RecordedSoundBuffer& b = of(sound);
    // 400 samples of 2 bytes each make 800 bytes, filled once with one lock and an unlock of the
    // whole size.
    EXPECT_EQ(b.description.bytes, 800u);
    EXPECT_EQ(b.description.format.channels, 2);
    EXPECT_EQ(b.fills, 1);
    EXPECT_EQ(b.lastUnlockBytes, 800u);
    // The buffer holds the file's sample bytes exactly, in the writer's byte order.
    EXPECT_EQ(b.memory, content::pcm16Bytes(ramp16(400)));
    // getDataSize gives the sample byte count as a signed int; a sound without a buffer reports
    // -1, as the refused loads below show.
    EXPECT_EQ(sound.getDataSize(), 800);
    // The sound keeps the path it was loaded from, which a refill of a lost buffer reads again.
    EXPECT_STREQ(sound.path, "stereo16.wav");
    WaveFormat format;
    ASSERT_TRUE(sound.getFormat(format));
    EXPECT_EQ(format.channels, 2);

    Sound3D eight;
    ASSERT_TRUE(system->load3DSound("mono8.wav", eight)) << "8-bit mono is a valid 3D sound";
    // The 8-bit sample bytes are copied unchanged.
    EXPECT_EQ(of(eight).memory, std::vector<uint8_t>(300, 0x90));
}

// A file the device cannot play as it states leaves the sound without a
// buffer and one line in the debug log naming the file and why.
TEST_F(Recorded, RefusedLoadsLeaveTheSoundWithoutABuffer)
{
    auto system = started();
    // Writes a WAV with the given channels, rate and bits and that many zero sample bytes, for
    // formats the 16-bit writer cannot express.
    auto write = [](const char* path, content::WavFormat format, size_t bytes) {
        ASSERT_TRUE(
            content::writeFile(path, content::makeWav(format, std::vector<uint8_t>(bytes))));
    };
    // Four channels of the ramp: accepted by the writer, but not by the loader.
    ASSERT_TRUE(content::writeWav16("quad.wav", 4, 22050, ramp16(400)));
    write("wide.wav", {1, 22050, 24}, 30);
    write("empty.wav", {1, 22050, 16}, 0);
    write("bits24.wav", {2, 22050, 24}, 60);
    write("bits32.wav", {1, 22050, 32}, 64);
    write("three.wav", {3, 22050, 16}, 60);
    write("bits0.wav", {1, 22050, 0}, 64); // block align 0 matches 0 bits
    write("rate1e9.wav", {1, 1000000000, 8}, 64);
    write("rate50.wav", {1, 50, 8}, 64);

    Sound missing;
    {
        // A missing file logs nothing, unlike the refused files below, which each log one warning.
        testsupport::LogCapture log("log_missing.txt");
        EXPECT_FALSE(system->loadSound("sounds/none.wav", missing));
        EXPECT_EQ(log.text(), "") << "a missing file is no fault of a file";
    }
    EXPECT_EQ(missing.buffer, nullptr);
    // Without a buffer the data size is -1, and play, stop and isPlaying all report false.
    EXPECT_EQ(missing.getDataSize(), -1);
    EXPECT_FALSE(missing.play(false));
    EXPECT_FALSE(missing.stop());
    EXPECT_FALSE(missing.isPlaying());

    struct Case {
        const char* path;
        bool as3D;
        const char* why;
    };
    // stereo16.wav loads as a plain sound elsewhere, so as 3D it is refused only for its 2
    // channels; quad.wav is refused with the same reason both as plain and as 3D.
    const Case cases[] = {
        {"stereo16.wav", true, "2 channels for a 3D sound (3D sounds are mono)"},
        {"quad.wav", false, "4 channels (1 or 2 are played)"},
        {"quad.wav", true, "4 channels (1 or 2 are played)"},
        {"three.wav", false, "3 channels (1 or 2 are played)"},
        {"wide.wav", false, "24 bits per sample (8 or 16 are played)"},
        {"bits24.wav", true, "24 bits per sample (8 or 16 are played)"},
        {"bits32.wav", false, "32 bits per sample (8 or 16 are played)"},
        {"bits0.wav", false, "0 bits per sample (8 or 16 are played)"},
        {"rate1e9.wav", false, "a sample rate of 1000000000 Hz (100 to 200000 are played)"},
        {"rate50.wav", true, "a sample rate of 50 Hz (100 to 200000 are played)"},
        {"empty.wav", false, "sample data of 0 bytes (4 to 268435455 are played)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + (c.as3D ? " as 3D" : ""));
        // Each case has its own log file, so one case's warning cannot show up in another case's
        // text.
        testsupport::LogCapture log(std::string("log_") + c.path + (c.as3D ? "_3d" : "") + ".txt");
        // One Sound3D serves both calls, so the check on buffer3D also covers plain loads.
        Sound3D sound;
        const bool loaded =
            c.as3D ? system->load3DSound(c.path, sound) : system->loadSound(c.path, sound);
        EXPECT_FALSE(loaded);
        EXPECT_EQ(sound.buffer, nullptr);
        // A refused 3D load leaves neither a buffer nor a 3D interface.
        EXPECT_EQ(sound.buffer3D, nullptr);
        EXPECT_FALSE(sound.play(false));
        EXPECT_EQ(log.text(),
                  std::string("WARNING>> Sound file ") + c.path + " is refused: " + c.why + "\n");
    }
}

TEST_F(Recorded, AThreeDSoundWithoutItsThreeDInterfacePlaysUnpositioned)
{
    auto system = started();
    // Only the query for the 3D interface fails; creating the buffer before it succeeds.
    recording->fail.query3D = true;
    Sound3D voice;
    // The load reports failure, yet the buffer it made is kept, unfilled, rather than dropped.
    EXPECT_FALSE(system->load3DSound("mono16.wav", voice));
    ASSERT_NE(voice.buffer, nullptr) << "the plain buffer stays";
    EXPECT_EQ(voice.buffer3D, nullptr);
    // Every 3D setter and getter needs the 3D interface, so each one fails, while playing needs
    // only the buffer.
    EXPECT_FALSE(voice.setPosition(1, 2, 3));
    EXPECT_FALSE(voice.setMinDistance(50));
    EXPECT_FALSE(voice.setMaxDistance(500));
    float f = 0;
    EXPECT_FALSE(voice.getMinDistance(f));
    // The buffer was made but never filled; a later load fills it and it plays.
    EXPECT_TRUE(voice.load("mono16.wav"));
    EXPECT_TRUE(voice.play(false));
    EXPECT_TRUE(voice.isPlaying());
    EXPECT_TRUE(voice.stop());
}

TEST_F(Recorded, ReloadingReplacesTheBufferAndItsThreeDInterface)
{
    auto system = started();
    Sound3D voice;
    ASSERT_TRUE(system->load3DSound("mono16.wav", voice));
    // The weak_ptr watches the first buffer without keeping it alive.
    std::weak_ptr<platform::SoundBuffer> first = voice.buffer;
    ASSERT_TRUE(system->load3DSound("mono8.wav", voice));
    // Expired means nothing else kept the old buffer once voice.buffer was replaced.
    EXPECT_TRUE(first.expired()) << "the old buffer is released";
    EXPECT_EQ(of(voice).description.format.bitsPerSample, 8);
    ASSERT_TRUE(voice.setPosition(7, 8, 9));
    ASSERT_TRUE(system->commit());
    // Positioning after the reload reaches the new buffer, so buffer3D was replaced along with the
    // buffer.
    EXPECT_FLOAT_EQ(of(voice).applied3D()->position.x, 7.0f);
}

TEST_F(Recorded, ListenerFactorsVelocityAndPrimaryWrappers)
{
    auto system = started();
    EXPECT_TRUE(system->setRolloffFactor(2.0f));
    EXPECT_TRUE(system->setDopplerFactor(0.5f));
    EXPECT_TRUE(system->setDistanceFactor(0.01f));
    // A distance factor of 0 is refused, while a small positive value such as 0.01 is kept.
    EXPECT_FALSE(system->setDistanceFactor(0.0f));
    EXPECT_TRUE(system->setListenerVelocity(1, 2, 3));
    float f = 0, x = 0, y = 0, z = 0;
    ASSERT_TRUE(system->getRolloffFactor(f));
    EXPECT_FLOAT_EQ(f, 2.0f);
    ASSERT_TRUE(system->getDopplerFactor(f));
    EXPECT_FLOAT_EQ(f, 0.5f);
    ASSERT_TRUE(system->getDistanceFactor(f));
    EXPECT_FLOAT_EQ(f, 0.01f);
    ASSERT_TRUE(system->getListenerVelocity(x, y, z));
    EXPECT_FLOAT_EQ(y, 2.0f);

    // Primary volume: limited to 0..1 and kept in hundredths of a decibel.
    ASSERT_TRUE(system->setPrimaryVolume(1.5f));
    // 1.5 is clamped to 1, full volume, which is stored as 0 hundredths of a decibel.
    EXPECT_EQ(recording->primaryVolume, 0);
    ASSERT_TRUE(system->setPrimaryVolume(0.25f));
    // Worked: a volume v is stored as (v - 1) * 10000, so 0.25 gives -7500, and reading it back
    // inverts the mapping to 0.25.
    EXPECT_EQ(recording->primaryVolume, -7500);
    ASSERT_TRUE(system->getPrimaryVolume(f));
    EXPECT_FLOAT_EQ(f, 0.25f);
    ASSERT_TRUE(system->setPrimaryPan(-0.5f));
    // A pan p is stored as p * 10000, so -0.5 gives -5000.
    EXPECT_EQ(recording->primaryPan, -5000);
    ASSERT_TRUE(system->getPrimaryPan(f));
    EXPECT_FLOAT_EQ(f, -0.5f);
    EXPECT_TRUE(system->playPrimary());
    EXPECT_TRUE(recording->primaryPlaying);
    EXPECT_TRUE(system->stopPrimary());
    EXPECT_FALSE(recording->primaryPlaying);

    WaveFormat mono = system->format;
    mono.channels = 1;
    // setFormat also updates the system's own copy of the format.
    EXPECT_TRUE(system->setFormat(mono));
    EXPECT_EQ(system->format.channels, 1);
    // getDevice hands out the same shared device the system was built on.
    EXPECT_EQ(system->getDevice(), device);
}

TEST_F(Recorded, ReleaseDropsEverythingAndLaterCallsFail)
{
    auto system = started();
    Sound sound;
    ASSERT_TRUE(system->loadSound("mono16.wav", sound));
    EXPECT_TRUE(system->release());
    // Release drops both the device and the listener, so later calls that need either of them
    // fail.
    EXPECT_EQ(system->device, nullptr);
    EXPECT_EQ(system->listener, nullptr);
    EXPECT_FALSE(system->commit());
    Sound late;
    EXPECT_FALSE(system->loadSound("mono16.wav", late));
    // A sound made before still holds its buffer and plays.
    EXPECT_TRUE(sound.play(false));
}

TEST_F(Recorded, AFailedReloadKeepsOrDropsTheBufferAndItsThreeDInterfaceTogether)
{
    auto system = started();
    // 100 samples in 2 channels make a well-formed file that the loader refuses only as a 3D
    // sound.
    ASSERT_TRUE(content::writeWav16("stereo_voice.wav", 2, 22050, ramp16(100)));
    Sound3D voice;
    ASSERT_TRUE(system->load3DSound("mono16.wav", voice));
    // A missing file changes nothing: the sound keeps its buffer and 3D interface.
    EXPECT_FALSE(system->load3DSound("sounds/none.wav", voice));
    ASSERT_NE(voice.buffer, nullptr);
    // The 3D interface still works after the failed load of a missing file.
    EXPECT_TRUE(voice.setPosition(1, 2, 3));
    // A refused buffer takes both away; nothing positions a buffer that is gone.
    std::weak_ptr<platform::SoundBuffer> old = voice.buffer;
    EXPECT_FALSE(system->load3DSound("stereo_voice.wav", voice));
    EXPECT_EQ(voice.buffer, nullptr);
    EXPECT_EQ(voice.buffer3D, nullptr);
    // The refused load released the old buffer instead of keeping it.
    EXPECT_TRUE(old.expired());
    EXPECT_FALSE(voice.setPosition(1, 2, 3));
}

TEST_F(Recorded, EveryBufferCallNamesTheFileOfItsSound)
{
    auto system = started();
    // The folder lets the recorded paths carry a folder part, exactly as they were given.
    std::filesystem::create_directories("sounds");
    ASSERT_TRUE(content::writeWav16("sounds/a.wav", 1, 22050, ramp16(200)));
    ASSERT_TRUE(content::writeWav16("sounds/b.wav", 1, 22050, ramp16(200)));
    Sound a, b, missing;
    Sound3D voice;
    ASSERT_TRUE(system->loadSound("sounds/a.wav", a));
    EXPECT_FALSE(system->loadSound("sounds/none.wav", missing));
    ASSERT_TRUE(system->load3DSound("mono16.wav", voice));
    ASSERT_TRUE(system->loadSound("sounds/b.wav", b));

    EXPECT_EQ(recording->filesOf("createBuffer"),
              (std::vector<std::string>{"sounds/a.wav", "sounds/b.wav"}))
        << "a missing file makes no buffer";
    // 3D buffers are recorded under a call name of their own, apart from plain buffers.
    EXPECT_EQ(recording->filesOf("createBuffer 3D"), std::vector<std::string>{"mono16.wav"});

    ASSERT_TRUE(b.play(false));
    ASSERT_TRUE(voice.play(true));
    ASSERT_TRUE(a.play(false));
    ASSERT_TRUE(b.play(false)); // goes on playing; the call still reaches the device
    ASSERT_TRUE(b.stop());
    EXPECT_FALSE(missing.play(false)) << "no buffer, no call";
    // Calls are kept in order, and the second play of b is recorded although b was already
    // playing.
    EXPECT_EQ(recording->filesOf("play once"),
              (std::vector<std::string>{"sounds/b.wav", "sounds/a.wav", "sounds/b.wav"}));
    EXPECT_EQ(recording->filesOf("play loop"), std::vector<std::string>{"mono16.wav"});
    EXPECT_EQ(recording->filesOf("stop"), std::vector<std::string>{"sounds/b.wav"});

    // The whole life of one sound, and nothing of the others mixed in.
    EXPECT_EQ(recording->callsOn("sounds/b.wav"),
              (std::vector<std::string>{"createBuffer", "lock", "unlock", "play once", "play once",
                                        "stop"}));
    // A 3D sound's life adds query3D between creating the buffer and filling it.
    EXPECT_EQ(
        recording->callsOn("mono16.wav"),
        (std::vector<std::string>{"createBuffer 3D", "query3D", "lock", "unlock", "play loop"}));
    // Device and listener calls belong to no file.
    EXPECT_EQ(recording->filesOf("setCooperativeLevel"), std::vector<std::string>{""});
    ASSERT_TRUE(system->commit());
    EXPECT_EQ(recording->filesOf("commit"), std::vector<std::string>{""});
    // calls and callFiles run side by side, one file entry for each call, with an empty entry for
    // calls that belong to the device or listener.
    EXPECT_EQ(recording->calls.size(), recording->callFiles.size());
}
