// The pass-through sound tap the whole-game runs put in front of the game's
// device: plays and stops are kept with their frame and file, every call
// reaches the wrapped device with its result, and without a device the tap
// fails as the game's silent path expects.
#include <gtest/gtest.h>

#include "platform/doubles/SoundRecordingDevice.h"
#include "platform/doubles/SoundTap.h"

namespace {

platform::SoundBufferDescription monoWave(const std::string& file)
{
    platform::SoundBufferDescription d;
    d.flags = platform::kSoundCtrlVolume;
    d.bytes = 400;
    d.format.channels = 1;
    d.format.samplesPerSecond = 22050;
    d.format.bitsPerSample = 16;
    d.format.blockAlign = 2;
    d.format.averageBytesPerSecond = 44100;
    d.file = file;
    return d;
}

TEST(SoundTap, KeepsPlaysAndStopsWithFrameAndFileAndPassesEveryCallOn)
{
    auto inner = std::make_shared<platform::SoundRecordingDevice>();
    platform::SoundTapDevice tap(inner);
    long frame = 7;
    tap.log->frame = [&frame] { return frame; };

    EXPECT_TRUE(tap.setCooperativeLevel(&frame));
    EXPECT_EQ(inner->recording->window, &frame);
    ASSERT_TRUE(tap.createPrimaryBuffer());
    std::shared_ptr<platform::SoundBuffer> song = tap.createBuffer(monoWave("sounds/song.wav"));
    std::shared_ptr<platform::SoundBuffer> shot = tap.createBuffer(monoWave("sounds/shot.wav"));
    ASSERT_TRUE(song && shot);

    EXPECT_TRUE(song->play(true));
    frame = 9;
    EXPECT_TRUE(shot->play(false));
    EXPECT_TRUE(song->stop());
    EXPECT_TRUE(song->setVolume(-600));

    ASSERT_EQ(tap.log->events.size(), 3u);
    EXPECT_EQ(tap.log->events[0].frame, 7);
    EXPECT_EQ(tap.log->events[0].action, "play loop");
    EXPECT_EQ(tap.log->events[0].file, "sounds/song.wav");
    EXPECT_EQ(tap.log->events[1].frame, 9);
    EXPECT_EQ(tap.log->events[1].action, "play once");
    EXPECT_EQ(tap.log->events[1].file, "sounds/shot.wav");
    ASSERT_EQ(tap.log->on("sounds/song.wav").size(), 2u);
    EXPECT_EQ(tap.log->on("sounds/song.wav")[1].action, "stop");

    // The wrapped device saw the same calls and holds the state.
    EXPECT_EQ(inner->recording->filesOf("play loop"), std::vector<std::string>{"sounds/song.wav"});
    EXPECT_EQ(inner->recording->filesOf("stop"), std::vector<std::string>{"sounds/song.wav"});
    int32_t volume = 0;
    EXPECT_TRUE(song->getVolume(volume));
    EXPECT_EQ(volume, -600);
    uint32_t status = 0;
    EXPECT_TRUE(shot->getStatus(status));
    EXPECT_TRUE(status & platform::kSoundStatusPlaying);
}

TEST(SoundTap, FailsAsTheDeviceItWrapsFails)
{
    auto inner = std::make_shared<platform::SoundRecordingDevice>();
    inner->recording->fail.createBuffer = true;
    platform::SoundTapDevice tap(inner);
    EXPECT_FALSE(tap.createBuffer(monoWave("sounds/song.wav")));

    platform::SoundTapDevice none(nullptr);
    EXPECT_FALSE(none.setCooperativeLevel(nullptr));
    EXPECT_FALSE(none.createPrimaryBuffer());
    EXPECT_FALSE(none.createBuffer(monoWave("sounds/song.wav")));
    EXPECT_TRUE(none.log->events.empty());
}

} // namespace
