// The crystal puzzle of mode-0 moves: a gem touch toggles the tone of the
// gem's index at most every 500 ms (the clock starting at the first look at
// a gem), the seventh gem plays the chord once as a hint and logs it, the
// chord's three tones looping alone solve the puzzle, and a gem from the
// eighth on has no tone.
#include "PlayerFixture.h"

#include "core/Settings.h"
#include "play/GameSounds.h"

namespace {

constexpr int kGems = 9;

levelfile::Entity gemEntity(int i)
{
    levelfile::Entity e = gamefix::point("Gems", 300.0 * i - 1200.0, 150, 2000);
    e.property("Type", "0");
    return e;
}

class PuzzleTest : public PlayerTest {
protected:
    void SetUp() override
    {
        PlayerTest::SetUp();
        std::vector<levelfile::Entity> gems;
        for (int i = 0; i < kGems; ++i)
            gems.push_back(gemEntity(i));
        start(gems);
        ASSERT_EQ(world().gemCount, kGems);
        const int chord[3] = {1, 3, 5}, others[3] = {0, 2, 4};
        for (int k = 0; k < 3; ++k) {
            world().puzzleChord[k] = chord[k];
            world().puzzleOthers[k] = others[k];
        }
        // The first look at a gem starts the clock.
        move(Vector3(0, 500, -2000), Vector3(0, 0, 0));
        clock.advanceMs(501);
    }
    // A standing body whose test point (50 above) is at gem i.
    void touch(int i, int waitMs = 501)
    {
        const Vector3 g = world().gems[i].position;
        move(Vector3(g.x, g.y - 50.0f, g.z), Vector3(0, 0, 0));
        clock.advanceMs(waitMs);
        // The time passes for the sounds too: tones played once end.
        device->advanceAll(1 << 16);
    }
    bool playing(int i) { return g_puzzleTones[i].isPlaying(); }
    bool solved() const { return g_settings.crystalPuzzleSolved; }
};

TEST_F(PuzzleTest, ATouchTogglesTheGemsToneAtMostEvery500Ms)
{
    const std::string tone = kPuzzleToneFiles[2];
    touch(2, 200);
    EXPECT_TRUE(playing(2));
    EXPECT_EQ(playsLooping(tone), 1);
    touch(2, 300); // 200 ms after the first: nothing
    EXPECT_TRUE(playing(2));
    EXPECT_EQ(stops(tone), 0);
    touch(2); // 500 ms after: still nothing (not more than 500)
    EXPECT_EQ(stops(tone), 0);
    touch(2);
    EXPECT_FALSE(playing(2));
    EXPECT_EQ(stops(tone), 1);
    touch(2);
    EXPECT_TRUE(playing(2));
    EXPECT_EQ(playsLooping(tone), 2);
    // The tone is the gem's index, whatever its colour; no other tone moved.
    for (int i = 0; i < 7; ++i) {
        if (i != 2) {
            EXPECT_EQ(playsLooping(kPuzzleToneFiles[i]), 0) << i;
        }
    }
}

TEST_F(PuzzleTest, TheChordGemLogsAndPlaysTheChordOnceAndCountsAsLast)
{
    touch(6);
    EXPECT_TRUE(logHas("PUZZLE 1 3 5"));
    for (int i : {1, 3, 5})
        EXPECT_EQ(playsOnce(kPuzzleToneFiles[i]), 1) << i;
    EXPECT_EQ(playsLooping(kPuzzleToneFiles[6]), 0);
    EXPECT_TRUE(g_chordHintPlaying);
    // The chord sounds, but the hint was the last touch: not solved.
    EXPECT_FALSE(solved());
}

TEST_F(PuzzleTest, TheChordAloneSolvesThePuzzle)
{
    struct Case {
        const char* name;
        std::vector<int> touches;
        bool solves;
    } cases[] = {
        {"1, 3, 5", {1, 3, 5}, true},
        {"an extra tone first", {0, 1, 3, 5}, false},
        {"the extra tone stopped again", {0, 1, 3, 0, 5}, true},
        {"the hint last", {1, 3, 6}, false},
        {"the chord by hand after the hint", {6, 1, 3, 5}, true},
        {"two of the chord", {1, 5}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_settings.crystalPuzzleSolved = false;
        g_chordHintPlaying = false;
        for (Sound& s : g_puzzleTones)
            s.stop();
        const int solves = playsOnce("sounds/puzzle/puzzlesolve.wav");
        for (int i : c.touches)
            touch(i);
        EXPECT_EQ(solved(), c.solves);
        EXPECT_EQ(playsOnce("sounds/puzzle/puzzlesolve.wav"), solves + (c.solves ? 1 : 0));
        if (c.solves) {
            for (int i : {1, 3, 5})
                EXPECT_FALSE(playing(i)) << i;
            // Solved: gems no longer toggle.
            touch(2);
            EXPECT_FALSE(playing(2));
        }
    }
}

TEST_F(PuzzleTest, GemsFromTheEighthOnHaveNoToneAndAreLoggedOncePerLevel)
{
    const std::string line = "PUZZLE gem 7 has no tone";
    touch(7, 0);
    touch(8, 0);
    touch(7, 0);
    EXPECT_EQ(logCount(line), 1);
    EXPECT_EQ(logCount("PUZZLE gem 8 has no tone"), 0);
    for (const char* f : kPuzzleToneFiles)
        EXPECT_EQ(playsLooping(f) + playsOnce(f), 0) << f;
    // The touch was passed over: another gem toggles at once.
    touch(0, 0);
    EXPECT_TRUE(playing(0));
}

} // namespace
