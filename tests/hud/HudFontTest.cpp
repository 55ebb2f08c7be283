// The bitmap font and captions through the drawing seam's recorder: the
// glyph lists' texture cells, which glyph each byte draws in each set, the
// bounded print buffer, and the caption rows with their separators, places
// and refusals.
#include "HudTestSupport.h"

#include "hud/Caption.h"
#include "support/LogCapture.h"
#include "support/OwnTestFolder.h"

namespace {

using hudtest::HudTest;
using hudtest::Printed;
using render::Op;

// The texture coordinates and vertices compiled into glyph list `glyph`.
std::vector<std::vector<double>> glyphList(const render::Recorder& recorder, unsigned list)
{
    std::vector<std::vector<double>> out;
    bool inside = false;
    for (const render::Call& call : recorder.calls()) {
        if (call.op == Op::newList)
            inside = call.args[0] == list;
        else if (call.op == Op::endList)
            inside = false;
        else if (inside && call.op != Op::begin && call.op != Op::end) {
            // Only calls inside the wanted list and other than begin and end are kept, so a
            // glyph's list yields four texture-coordinate and vertex pairs followed by its final
            // three-argument call.
            out.push_back(call.args);
        }
    }
    return out;
}

// The glyph cells lie on a 16 by 16 grid, each 0.0625 wide. Glyph 33 is in column 33 % 16 = 1 and
// row 33 / 16 = 2, so u = 0.0625 and v = 0.125. Glyph 255 is in column 15 and row 15, giving
// 0.9375 for both.
TEST_F(HudTest, EachGlyphListDrawsItsCellUprightAndMovesOn14)
{
    recorder.clear();
    hud->buildFont();
    EXPECT_EQ(recorder.lines({Op::genLists}),
              (std::vector<std::string>{"genLists 256 " + std::to_string(hud->fontBase)}));
    EXPECT_EQ(recorder.lines({Op::bindTexture})[0],
              "bindTexture 3553 " + std::to_string(hud->fontTexture.glName));
    struct Case {
        int glyph;
        double u, v; // the cell's left edge and its top row from the picture's top
    };
    for (Case c : {Case{0, 0, 0}, Case{33, 0.0625, 0.125}, Case{255, 0.9375, 0.9375}}) {
        const auto calls = glyphList(recorder, hud->fontBase + c.glyph);
        // Texture t runs up from the picture's bottom, so the cell's rows are flipped. For glyph
        // 33, bottom = 1 - 0.125 - 0.0625 = 0.8125, top = 0.874 (0.001 short of the cell's upper
        // edge) and right = 0.125.
        const double bottom = 1 - c.v - 0.0625, top = 1 - c.v - 0.001, right = c.u + 0.0625;
        // The corners of a 16 by 16 quad pair bottom texture rows with y 16 and top rows with y 0,
        // so the glyph stands upright. The last entry moves 14 units on, 2 less than the cell's
        // width.
        const std::vector<std::vector<double>> expected = {
            {c.u, bottom}, {0, 16},    {right, bottom}, {16, 16},  {right, top},
            {16, 0},       {c.u, top}, {0, 0},          {14, 0, 0}};
        // The size is asserted first so that the element loop never indexes past a shorter list.
        ASSERT_EQ(calls.size(), expected.size()) << c.glyph;
        for (size_t i = 0; i < calls.size(); ++i)
            for (size_t k = 0; k < expected[i].size(); ++k)
                EXPECT_NEAR(calls[i][k], expected[i][k], 1e-6) << c.glyph << " call " << i;
    }
}

TEST_F(HudTest, PrintDrawsEachByteAsItsSetsGlyphAndSkipsTheRest)
{
    struct Case {
        const char* text;
        int set;
        std::vector<int> glyphs;
    };
    // Set 0 draws byte b as glyph b - 32, so "A" (65) is 33 and "~" (126) is 94. Sets 1 and 2 add
    // 128, so "A" becomes 161. Byte 0xE9 (233) is 201 in set 0 and 329 in set 1, past the last
    // cell, so it is skipped. 0x9F gives 255 in set 1 and 0xA0 would give 256, so only the first
    // is drawn. 0x1F is below the space and draws nothing.
    for (const Case& c : {
             Case{"A", 0, {33}},
             Case{" ~", 0, {0, 94}},
             Case{"A", 1, {161}},
             Case{"A", 2, {161}},
             Case{"A\nB", 0, {33, 34}}, // the line feed draws nothing and does not advance
             Case{"\xE9", 0, {201}},    // a byte above 0x7F is no negative code
             Case{"\xE9", 1, {}},       // beyond the 256 cells in set 1
             Case{"\x9F\xA0", 1, {255}},
             Case{"\x1F ", 0, {0}},
         }) {
        recorder.clear();
        // The text goes through "%s", so its bytes are never read as format directives.
        hud->print(10, 20, 2.0f, 3.0f, c.set, "%s", c.text);
        const std::vector<Printed> texts = hudtest::printed(recorder, hud->fontBase);
        if (c.glyphs.empty()) {
            EXPECT_TRUE(texts.empty()) << c.text;
            continue;
        }
        ASSERT_EQ(texts.size(), 1u) << c.text;
        EXPECT_EQ(texts[0].glyphs, c.glyphs) << c.text << " set " << c.set;
        // Only the font's own lists: the base is the font's first list.
        EXPECT_EQ(recorder.lines({Op::listBase}),
                  (std::vector<std::string>{"listBase " + std::to_string(hud->fontBase)}));
    }
    // Texturing on, the font bound, then place, base, scale and the lists.
    recorder.clear();
    // The single byte '7' (55) is called as list offset 23 from the font base, the same b - 32
    // rule as "A" giving 33.
    hud->print(10, 20, 2.0f, 3.0f, 0, "%i", 7);
    EXPECT_EQ(recorder.lines(),
              (std::vector<std::string>{
                  "enable 3553", "bindTexture 3553 " + std::to_string(hud->fontTexture.glName),
                  "loadIdentity", "translate 10 20 0", "listBase " + std::to_string(hud->fontBase),
                  "scale 2 3 1", "callLists 1 5121 23"}));
    recorder.clear();
    // A null format records no call at all, not even the texture enable or the bind.
    hud->print(10, 20, 2.0f, 3.0f, 0, nullptr);
    EXPECT_TRUE(recorder.calls().empty());
}

TEST_F(HudTest, PrintCutsALongTextAtItsBuffer)
{
    // The formatted text is 2004 bytes long. Only the first 1023, all 'A', reach the lists, and
    // "tail" is dropped.
    const std::string longText(2000, 'A');
    hud->print(0, 0, 1.0f, 1.0f, 0, "%s%s", longText.c_str(), "tail");
    const std::vector<Printed> texts = hudtest::printed(recorder, hud->fontBase);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text(), longText.substr(0, 1023));
}

TEST(CaptionRows, SplitAtTheTwoCharacterSeparatorIntoBoundedRows)
{
    struct Case {
        const char* text;
        int separators;
        std::vector<std::string> rows;
    };
    // In these literals "\\n" is a backslash followed by n, which is the two-character separator.
    // A real "\n" is no separator and stays inside its row.
    const std::string x150(150, 'x'), x99(99, 'x');
    const std::string longSecond = "a\\n" + x150 + "\\nc";
    const std::string longFirst = x150 + "\\nb";
    for (const Case& c : {
             Case{"Hello\\nWorld\n", 1, {"Hello", "World\n"}},
             Case{"one row\n", 0, {"one row\n"}},
             Case{"a\\nb\\nc", 2, {"a", "b", "c"}},
             Case{"a\\nb\\nc\\nd", 3, {"a", "b", "c"}},
             Case{"Walk in\\nand on into the night\n", 1, {"Walk in", "and on into the night\n"}},
             Case{"back\\slash\\", 0, {"back\\slash\\"}},
             Case{"\\n", 1, {"", ""}},
             Case{"", 0, {""}},
             // Every row holds at most 99 characters; a first row cut
             // before its separator is the only row.
             Case{longFirst.c_str(), 0, {x99}},
             Case{longSecond.c_str(), 1, {"a", x99}},
         }) {
        // Only the expected rows are compared. The four-row case counts 3 separators but keeps
        // just three rows.
        const hud::CaptionRows rows = hud::splitCaption(c.text);
        EXPECT_EQ(rows.separators, c.separators) << c.text;
        for (size_t i = 0; i < c.rows.size(); ++i)
            EXPECT_EQ(rows.rows[i], c.rows[i]) << c.text << " row " << i;
    }
}

TEST_F(HudTest, CaptionRowsAreCentredByLengthAtTheRowsTheirCountPicks)
{
    g_settings.cutSceneRunning = true;
    struct Row {
        std::string text;
        double x, y;
    };
    struct Case {
        float w, h;
        const char* caption;
        std::vector<Row> rows;
    };
    for (const Case& c : {
             // A row's trailing "\n" is not drawn ("World\n" prints "World"). Row heights depend
             // on the row count: one row at 30, two at 25 and 51, three at 7, 34 and 60. In a
             // cut-scene, "NONE\n" and "NONE \n" draw nothing, while a bare "NONE" is printed.
             Case{1024, 768, "Hello\\nWorld\n", {{"Hello", 480, 25}, {"World", 464, 51}}},
             Case{800, 600, "A caption of 21 chars", {{"A caption of 21 chars", 275, 30}}},
             Case{800, 600, "a\\nbb\\nccc", {{"a", 400, 7}, {"bb", 387, 34}, {"ccc", 387, 60}}},
             Case{800, 600, "100%\n", {{"100%", 375, 30}}},
             Case{800, 600, "NONE\n", {}},
             Case{800, 600, "NONE \n", {}},
             Case{800, 600, "NONE", {{"NONE", 375, 30}}},
         }) {
        // makeHud rebuilds the HUD at the case's size and clears the recorder, so each case reads
        // only its own caption.
        makeHud(c.w, c.h);
        hud->drawCaption(c.caption);
        const std::vector<Printed> texts = hudtest::printed(recorder, hud->fontBase);
        ASSERT_EQ(texts.size(), c.rows.size()) << c.caption;
        for (size_t i = 0; i < texts.size(); ++i) {
            EXPECT_EQ(texts[i].text(), c.rows[i].text) << c.caption;
            EXPECT_EQ(texts[i].x, c.rows[i].x) << c.caption << " row " << i;
            EXPECT_EQ(texts[i].y, c.rows[i].y) << c.caption << " row " << i;
            // Both axes scale by height alone: 600 / 768 = 0.78125 at 800 x 600, and exactly 1 at
            // 768.
            EXPECT_EQ(texts[i].scaleX, c.h / 768.0f);
            EXPECT_EQ(texts[i].scaleY, c.h / 768.0f);
        }
        EXPECT_EQ(recorder.count(Op::colour3ub), 0) << "the caption keeps the current colour";
    }
    recorder.clear();
    // A null caption records nothing.
    hud->drawCaption(nullptr);
    EXPECT_TRUE(recorder.calls().empty());
    // Outside a cut-scene a "NONE" caption is drawn as it comes.
    g_settings.cutSceneRunning = false;
    hud->drawCaption("NONE\n");
    EXPECT_EQ(hudtest::printed(recorder, hud->fontBase).size(), 1u);
}

TEST_F(HudTest, ACaptionOfFourRowsDrawsNothingAndSaysSo)
{
    testsupport::OwnTestFolder folder;
    testsupport::LogCapture log;
    g_settings.cutSceneRunning = true;
    // The second caption's trailing separator leaves an empty fourth row. Both captions hold three
    // separators, and each refusal logs the same line.
    hud->drawCaption("a\\nb\\nc\\nd");
    hud->drawCaption("a\\nb\\nc\\n");
    EXPECT_EQ(recorder.count(Op::callLists), 0);
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"**ERROR** to many lines in the scene. (3)",
                                                     "**ERROR** to many lines in the scene. (3)"}));
}

} // namespace
