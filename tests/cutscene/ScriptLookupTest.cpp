// The script's name lookups (each with its own search order, names compared
// with their line ends) and the glide's interpolation.
#include "ScriptFixture.h"

using scripttest::EntityTable;
using scripttest::ScriptTest;

namespace {

// Exact comparison, used for positions that are copied or computed without rounding.
void expectAt(const Vector3& v, float x, float y, float z)
{
    EXPECT_EQ(v.x, x);
    EXPECT_EQ(v.y, y);
    EXPECT_EQ(v.z, z);
}

// Per this test, label positions search shots before focus points, and script entities before
// focus points before labels. Glide targets take focus points before script entities.
TEST_F(ScriptTest, LookupsSearchTheirOwnOrderOfArrays)
{
    EntityTable table;
    table.add("Focus", Vector3(3, 0, 0), {{"focus_label", "both\n"}, {"focus_rate", "3\n"}});
    table.add("Camera", Vector3(1, 0, 0), {{"camera_label", "both\n"}, {"camera_rate", "1\n"}});
    table.add("Label", Vector3(4, 0, 0), {{"label_label", "twin\n"}});
    table.add("Focus", Vector3(13, 0, 0),
              {{"focus_label", "twin\n"}, {"focus_rate", "13\n"}, {"focus_interp_to", "goal\n"}});
    table.add("Entity", Vector3(12, 0, 0),
              {{"entity_label", "twin\n"}, {"entity_rate", "12\n"}, {"entity_interp_to", "far\n"}});
    table.add("Label", Vector3(0, 7, 0), {{"label_label", "goal\n"}});
    table.add("Label", Vector3(0, 9, 0), {{"label_label", "far\n"}});
    load(table);

    // A shot before a focus point.
    expectAt(director.findLabelPosition("both\n"), 1, 0, 0);
    EXPECT_EQ(director.rateOf("both\n"), 1.0f);
    // A script entity before a focus point before a label; but the glide
    // target comes from the focus point first.
    expectAt(director.findLabelPosition("twin\n"), 12, 0, 0);
    EXPECT_EQ(director.rateOf("twin\n"), 12.0f);
    expectAt(director.findInterpTarget("twin\n"), 0, 7, 0);

    // Progress is set on the first match in the label search order, the script entity, while the
    // focus point with the same name stays at 0.
    director.setProgressOf("twin\n", 0.5f);
    EXPECT_EQ(director.scriptEntities[0].progress, 0.5f);
    EXPECT_EQ(director.focusPoints[1].progress, 0.0f);
    EXPECT_EQ(director.progressOf("twin\n"), 0.5f);

    // Not found: the origin and 0; labels carry no rate.
    expectAt(director.findLabelPosition("nobody\n"), 0, 0, 0);
    EXPECT_EQ(director.rateOf("goal\n"), 0.0f);
    // A missing name sets nothing, and the given value is returned as it is.
    EXPECT_EQ(director.setProgressOf("goal\n", 2.0f), 2.0f);
    EXPECT_EQ(director.progressOf("goal\n"), 0.0f);
    EXPECT_EQ(director.findLabelPosition(nullptr).x, 0.0f);
}

TEST_F(ScriptTest, NamesMatchOnlyWithTheSameLineEnd)
{
    EntityTable table;
    table.add("Label", Vector3(0, 5, 0), {{"label_label", "spot\n"}});
    table.add("Label", Vector3(0, 6, 0)); // label "NONE", no line end
    load(table);
    expectAt(director.findLabelPosition("spot\n"), 0, 5, 0);
    // Names compare including the line end, so "spot" without it finds nothing and falls back to
    // the origin.
    expectAt(director.findLabelPosition("spot"), 0, 0, 0);
    expectAt(director.findLabelPosition("NONE"), 0, 6, 0);
    expectAt(director.findLabelPosition("NONE\n"), 0, 0, 0);
}

TEST_F(ScriptTest, InterpTargetPassesOverAMissingLabelAndStopsAtNone)
{
    EntityTable table;
    // Two cameras share the name "cam". The first one's target "lost" has no label, which is
    // logged, and the search goes on to the second, whose target is "goal".
    table.add("Camera", Vector3(1, 0, 0),
              {{"camera_label", "cam\n"}, {"camera_interp_to", "lost\n"}});
    table.add("Camera", Vector3(2, 0, 0),
              {{"camera_label", "cam\n"}, {"camera_interp_to", "goal\n"}});
    table.add("Camera", Vector3(3, 0, 0),
              {{"camera_label", "still\n"}, {"camera_interp_to", "NONE \n"}});
    table.add("Focus", Vector3(4, 0, 0),
              {{"focus_label", "still\n"}, {"focus_interp_to", "goal\n"}});
    table.add("Label", Vector3(0, 7, 0), {{"label_label", "goal\n"}});
    load(table);

    expectAt(director.findInterpTarget("cam\n"), 0, 7, 0);
    EXPECT_EQ(logCount("**ERROR** No matching interpolation label for cam"), 1);
    // The first record with the name glides nowhere: the search ends there.
    expectAt(director.findInterpTarget("still\n"), 0, 0, 0);
    // A label record has no glide target of its own, so its name gives the origin.
    expectAt(director.findInterpTarget("goal\n"), 0, 0, 0);
}

TEST_F(ScriptTest, InterpolateStepsByTheRateWithoutClamping)
{
    const Vector3 s(10, 20, -30), d(50, -20, 10);
    float t = 0.0f;
    std::vector<Vector3> got;
    // Each call returns start + (dest - start) * t and then adds the rate to t. With rate 0.25,
    // the third call returns x = 10 + 40 * 0.5 = 30.
    for (int i = 0; i < 6; ++i)
        got.push_back(director.interpolate(s, d, 0.25f, &t));
    // Six steps of 0.25 from 0.
    EXPECT_EQ(t, 1.5f);
    for (int i = 0; i < 6; ++i) {
        const double k = 0.25 * i;
        EXPECT_FLOAT_EQ(got[i].x, static_cast<float>(10 + 40 * k)) << i;
        EXPECT_FLOAT_EQ(got[i].y, static_cast<float>(20 - 40 * k)) << i;
        EXPECT_FLOAT_EQ(got[i].z, static_cast<float>(-30 + 40 * k)) << i;
    }
    expectAt(got[0], 10, 20, -30); // the first call returns the start
    expectAt(got[4], 50, -20, 10); // the fifth the destination
    EXPECT_GT(got[5].x, 50.0f);    // and later ones lie beyond it
}

TEST_F(ScriptTest, InterpolateRefusesEachBadArgumentWithItsOwnLine)
{
    struct Case {
        Vector3 start, dest;
        float rate;
        bool withProgress;
        std::vector<std::string> lines;
    };
    const Vector3 o(0, 0, 0), a(1, 2, 3);
    // A point at the origin counts as an invalid start or destination, and a zero rate and a null
    // progress pointer are invalid too. Each refusal returns the origin and leaves the progress
    // value as it was.
    const std::vector<Case> cases = {
        {o, a, 1, true, {"**ERROR** Invalid Start Point"}},
        {a, o, 1, true, {"**ERROR** Invalid Dest Point"}},
        {a, a, 0, true, {"**ERROR** Invalid Rate"}},
        {a, a, 1, false, {"**ERROR** Invalid Current Rate"}},
        {o,
         o,
         0,
         false,
         {"**ERROR** Invalid Start Point", "**ERROR** Invalid Dest Point", "**ERROR** Invalid Rate",
          "**ERROR** Invalid Current Rate"}},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        // The log is shared by all the cases, so each case compares only the lines added after
        // this count.
        const std::size_t before = logLines().size();
        float t = 0.5f;
        expectAt(director.interpolate(c.start, c.dest, c.rate, c.withProgress ? &t : nullptr), 0, 0,
                 0);
        EXPECT_EQ(t, 0.5f) << i;
        const std::vector<std::string> lines = logLines();
        ASSERT_EQ(lines.size(), before + c.lines.size()) << i;
        for (std::size_t k = 0; k < c.lines.size(); ++k)
            EXPECT_EQ(lines[before + k], c.lines[k]) << i;
    }
}

} // namespace
