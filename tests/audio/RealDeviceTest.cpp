// The sound system on a real OpenAL Soft device whose output goes to a WAV
// file: where a 3D sound is heard (left, then right after a move and a
// commit, not before), silence beyond the maximum distance, and the output
// format. Each scenario runs in a child process (see WaveOutput.h) and uses
// the game's own `g_soundSystem`, opened there on the wave backend.
#include "audio/Sound.h"
#include "audio/Sound3D.h"
#include "audio/SoundSystem.h"

#include "support/OwnTestFolder.h"
#include "WavWriter.h"
#include "support/WaveOutput.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <thread>

namespace {

// Event times are read on the device's own clock, which counts exactly the
// audio written to the output file, so they are positions in that file even
// when a busy machine holds the mixer back for a while.
std::string at(const std::string& name)
{
    return name + " " + std::to_string(wavetest::deviceClockMs());
}

// Waits until the device has written `ms` more milliseconds of output (not
// wall time: under load the writer may lag behind the wall clock).
// Bounded by ten times that in wall time, for a device whose clock stands.
void playFor(int ms)
{
    const double until = wavetest::deviceClockMs() + ms;
    const auto wallLimit = std::chrono::steady_clock::now() + std::chrono::milliseconds(10 * ms);
    while (wavetest::deviceClockMs() < until && std::chrono::steady_clock::now() < wallLimit)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

// "name ms" lines of the child, by name.
double eventMs(const std::vector<std::string>& events, const std::string& name)
{
    for (const std::string& line : events)
        if (line.rfind(name + " ", 0) == 0)
            return std::stod(line.substr(name.size() + 1));
    ADD_FAILURE() << "no event " << name;
    return 0.0;
}

void expectGameOutputFormat(const wavetest::Output& out)
{
    EXPECT_TRUE(out.pcm);
    EXPECT_EQ(out.sampleRate, 22050u);
    EXPECT_EQ(out.bitsPerSample, 16);
    EXPECT_EQ(out.channels, 2);
}

bool writeTone()
{
    return content::writeWav16("tone.wav", 1, 22050, content::sineTone16(22050, 440.0, 1.0, 0.5));
}

} // namespace

// ---- scenarios, run only inside the child process --------------------------

// Each scenario plays the tone on the game's sound system, opened on the wave
// backend in a folder of its own; closing the device finishes the output
// file.
class WaveOutputScenario : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::enterOwnTestFolder();
        ASSERT_TRUE(wavetest::inScenario());
        ASSERT_TRUE(writeTone());
        ASSERT_TRUE(g_soundSystem.init(nullptr));
        ASSERT_GE(wavetest::deviceClockMs(), 0.0) << "the device tells how much it has written";
        tone.emplace();
        ASSERT_TRUE(g_soundSystem.load3DSound("tone.wav", *tone));
    }
    void TearDown() override
    {
        tone.reset();
        g_soundSystem.release();
    }

    std::optional<Sound3D> tone;
};

TEST_F(WaveOutputScenario, DISABLED_Panning)
{
    ASSERT_TRUE(tone->setMinDistance(50));
    ASSERT_TRUE(tone->setMaxDistance(10000));
    ASSERT_TRUE(tone->setPosition(-100, 0, 0));
    // The listener as the game frame sets it for a camera looking along -z.
    ASSERT_TRUE(g_soundSystem.setListenerPosition(0, 0, 0));
    ASSERT_TRUE(g_soundSystem.setListenerOrientation(0, 0, -1, 0, 1, 0));
    ASSERT_TRUE(g_soundSystem.commit());
    ASSERT_TRUE(tone->play(true));
    playFor(1000);
    ASSERT_TRUE(tone->setPosition(100, 0, 0));
    wavetest::recordEvent(at("moved"));
    playFor(1000);
    ASSERT_TRUE(g_soundSystem.commit());
    wavetest::recordEvent(at("committed"));
    playFor(1000);
    ASSERT_TRUE(tone->stop());
    wavetest::recordEvent(at("stopped"));
    playFor(500);
}

TEST_F(WaveOutputScenario, DISABLED_BeyondMaximumDistance)
{
    ASSERT_TRUE(tone->setMinDistance(10));
    ASSERT_TRUE(tone->setMaxDistance(100));
    ASSERT_TRUE(tone->setPosition(0, 0, 50));
    ASSERT_TRUE(g_soundSystem.commit());
    ASSERT_TRUE(tone->play(true));
    playFor(1000);
    ASSERT_TRUE(tone->setPosition(0, 0, 101));
    ASSERT_TRUE(g_soundSystem.commit());
    wavetest::recordEvent(at("far"));
    playFor(1000);
    EXPECT_TRUE(tone->isPlaying()) << "muted, still playing";
    ASSERT_TRUE(tone->stop());
    wavetest::recordEvent(at("stopped"));
    playFor(500);
}

// Where the tone stands, one second each, for a camera at the origin looking
// along +x (its right-hand side is +z), all at the same distance.
const struct {
    const char* name;
    float x, y, z;
} kTurnedPlaces[] = {
    {"right", 0, 0, 100},
    {"left", 0, 0, -100},
    {"front", 100, 0, 0},
    {"behind", -100, 0, 0},
};

TEST_F(WaveOutputScenario, DISABLED_TurnedCamera)
{
    ASSERT_TRUE(tone->setMinDistance(50));
    ASSERT_TRUE(tone->setMaxDistance(10000));
    // The listener as the game frame sets it from the camera's view and up.
    ASSERT_TRUE(g_soundSystem.setListenerPosition(0, 0, 0));
    ASSERT_TRUE(g_soundSystem.setListenerOrientation(1, 0, 0, 0, 1, 0));
    ASSERT_TRUE(tone->setPosition(kTurnedPlaces[0].x, kTurnedPlaces[0].y, kTurnedPlaces[0].z));
    ASSERT_TRUE(g_soundSystem.commit());
    ASSERT_TRUE(tone->play(true));
    for (const auto& place : kTurnedPlaces) {
        ASSERT_TRUE(tone->setPosition(place.x, place.y, place.z));
        ASSERT_TRUE(g_soundSystem.commit());
        wavetest::recordEvent(at(place.name));
        playFor(1000);
    }
    ASSERT_TRUE(tone->stop());
    wavetest::recordEvent(at("stopped"));
    playFor(500);
}

// ---- the tests --------------------------------------------------------------

TEST(WaveOutput, ASoundOnTheLeftIsHeardLeftThenRightAfterAMoveAndACommit)
{
    testsupport::enterOwnTestFolder();
    std::vector<std::string> events;
    ASSERT_EQ(wavetest::runScenario("Panning", "panning_out.wav", events), 0);
    wavetest::Output out;
    ASSERT_TRUE(wavetest::readOutput("panning_out.wav", out));
    expectGameOutputFormat(out);

    const double onset = wavetest::onsetMs(out, 100.0);
    ASSERT_GE(onset, 0.0) << "the tone was heard";
    const double moved = eventMs(events, "moved");
    const double committed = eventMs(events, "committed");
    const double stopped = eventMs(events, "stopped");
    ASSERT_LT(stopped, wavetest::durationMs(out));

    struct Span {
        const char* what;
        double from, to;
        bool left;
    };
    const Span spans[] = {
        {"placed on the left", onset + 250, moved - 250, true},
        {"moved right but not committed", moved + 250, committed - 250, true},
        {"after the commit", committed + 250, stopped - 250, false},
    };
    for (const Span& s : spans) {
        SCOPED_TRACE(s.what);
        ASSERT_LT(s.from + 100, s.to);
        const double left = wavetest::channelLevel(out, 0, s.from, s.to);
        const double right = wavetest::channelLevel(out, 1, s.from, s.to);
        EXPECT_GT(left + right, 200.0);
        if (s.left)
            EXPECT_GT(left, 2.0 * right) << "left " << left << " right " << right;
        else
            EXPECT_GT(right, 2.0 * left) << "left " << left << " right " << right;
    }
    // Stopped: silence.
    const double end = wavetest::durationMs(out);
    ASSERT_GT(end, stopped + 350);
    EXPECT_LT(wavetest::channelLevel(out, 0, stopped + 250, end) +
                  wavetest::channelLevel(out, 1, stopped + 250, end),
              2.0);
}

TEST(WaveOutput, ASoundBeyondItsMaximumDistanceIsSilent)
{
    testsupport::enterOwnTestFolder();
    std::vector<std::string> events;
    ASSERT_EQ(wavetest::runScenario("BeyondMaximumDistance", "far_out.wav", events), 0);
    wavetest::Output out;
    ASSERT_TRUE(wavetest::readOutput("far_out.wav", out));
    expectGameOutputFormat(out);

    const double onset = wavetest::onsetMs(out, 100.0);
    ASSERT_GE(onset, 0.0) << "audible within the maximum distance";
    const double far = eventMs(events, "far");
    const double stopped = eventMs(events, "stopped");
    const double nearLevel = wavetest::channelLevel(out, 0, onset + 250, far - 250) +
                             wavetest::channelLevel(out, 1, onset + 250, far - 250);
    EXPECT_GT(nearLevel, 500.0);
    const double farLevel = wavetest::channelLevel(out, 0, far + 250, stopped - 100) +
                            wavetest::channelLevel(out, 1, far + 250, stopped - 100);
    EXPECT_LT(farLevel, 2.0) << "one unit beyond the maximum distance";
}

TEST(WaveOutput, ATurnedCameraHearsItsRightOnTheRightAndItsFrontNotQuieterThanBehind)
{
    testsupport::enterOwnTestFolder();
    std::vector<std::string> events;
    ASSERT_EQ(wavetest::runScenario("TurnedCamera", "turned_out.wav", events), 0);
    wavetest::Output out;
    ASSERT_TRUE(wavetest::readOutput("turned_out.wav", out));
    expectGameOutputFormat(out);
    const double onset = wavetest::onsetMs(out, 100.0);
    ASSERT_GE(onset, 0.0) << "the tone was heard";

    // Left and right levels of each place, in the middle of its second.
    std::map<std::string, std::pair<double, double>> levels;
    for (const auto& place : kTurnedPlaces) {
        const double from = eventMs(events, place.name) + 250;
        const double to = from + 500;
        ASSERT_LT(to, wavetest::durationMs(out));
        levels[place.name] = {wavetest::channelLevel(out, 0, from, to),
                              wavetest::channelLevel(out, 1, from, to)};
        std::printf("%-6s left %7.1f right %7.1f\n", place.name, levels[place.name].first,
                    levels[place.name].second);
    }
    auto sum = [&](const char* place) { return levels[place].first + levels[place].second; };
    EXPECT_GT(levels["right"].second, 2.0 * levels["right"].first);
    EXPECT_GT(levels["left"].first, 2.0 * levels["left"].second);
    // Straight ahead and straight behind are centred.
    EXPECT_NEAR(levels["front"].first, levels["front"].second, 0.1 * sum("front"));
    EXPECT_NEAR(levels["behind"].first, levels["behind"].second, 0.1 * sum("behind"));
    EXPECT_GE(sum("front"), sum("behind"))
        << "a sound in front is not quieter than the same sound behind";
}
