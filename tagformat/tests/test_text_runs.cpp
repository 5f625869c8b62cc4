/*
 * Checks how pieces of text are gathered into a line, measured, trimmed and drawn, and how fonts
 * are cached while a line is pending. The fixture ties a FontCache to a surface that records
 * drawing as text in record_, so a test can compare the output as a string. Pieces are measured
 * through that same cache, and the expected widths count 6 units a character.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/gdi/device_context.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/recording_surface.h"
#include "tagformat/tag_format.h"
#include "testkit/sandbox.h"

namespace {

// The struct starts zeroed, which keeps a cut face name terminated and gives equal bytes for equal
// arguments; FontCache::Find compares the whole struct.
win::LOGFONTA Font(const char* face, int height, int weight = 400) {
    win::LOGFONTA lf{};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    std::strncpy(lf.lfFaceName, face, win::LF_FACESIZE - 1);
    return lf;
}

class TextRuns : public ::testing::Test {
protected:
    TextRuns() : dc_(win::CreateSurfaceDC(win::gdi::MakeRecordingSurface(record_))) { cache_.Reset(dc_, 0); }
    // The fonts go before the DC they were selected into. The cache's own destructor runs later,
    // finds its slots empty and calls nothing on the deleted DC.
    ~TextRuns() override {
        cache_.Release();
        win::DeleteDC(dc_);
    }
    tagformat::TextRun Piece(const char* text, win::HFONT font, int32_t x, win::COLORREF colour = 0) {
        tagformat::TextRun run;
        run.text = text;
        run.font = font;
        run.x = x;
        run.colour = colour;
        const win::SIZE size = tagformat::MeasureText(cache_, font, text);
        run.width = size.cx;
        run.height = size.cy;
        return run;
    }

    testkit::Sandbox sandbox_;
    std::string record_;
    win::HDC dc_;
    tagformat::FontCache cache_;
};

TEST_F(TextRuns, TheCacheGivesOneFontPerLogFontAndNoneWhenThePendingLineUsesAll) {
    tagformat::TextLine pending;
    const win::HFONT first = cache_.Find(Font("Arial", -10), pending);
    ASSERT_NE(first, 0u);
    EXPECT_EQ(cache_.Find(Font("Arial", -10), pending), first);
    // With first this makes sixteen different fonts, heights -10 to -25, and pending holds fifteen
    // of them.
    for (int i = 1; i < 16; ++i) {
        const win::HFONT f = cache_.Find(Font("Arial", -10 - i), pending);
        ASSERT_NE(f, 0u);
        pending.push_back(Piece("x", f, 0));
    }
    // Now the pending line uses the last spare font as well, so no slot may be given up.
    pending.push_back(Piece("x", first, 0));
    EXPECT_EQ(cache_.Find(Font("Arial", -40), pending), 0u);
    // Only the slot of first can be given up now, so height -40 takes it and the next search for
    // -10 has to create its font anew.
    pending.pop_back();
    const win::HFONT reused = cache_.Find(Font("Arial", -40), pending);
    EXPECT_NE(reused, 0u);
    EXPECT_NE(cache_.Find(Font("Arial", -10), pending), 0u);
}

TEST_F(TextRuns, PiecesOfOneFontAndColourMergeWhereTheyJoin) {
    tagformat::TextLine line;
    const win::HFONT plain = cache_.Find(Font("Arial", -10), line);
    const win::HFONT bold = cache_.Find(Font("Arial", -10, 700), line);
    tagformat::AppendTextRun(line, Piece("one ", plain, 0), true);
    tagformat::AppendTextRun(line, Piece("two ", plain, line.back().x + line.back().width), true);
    EXPECT_EQ(line.size(), 1u);
    EXPECT_EQ(line.back().text, "one two ");
    tagformat::AppendTextRun(line, Piece("three ", bold, tagformat::LineWidth(line)), true);
    tagformat::AppendTextRun(line, Piece("red", bold, tagformat::LineWidth(line), 0x0000FF), true);
    // Font, colour and position would let this join "red"; only the false flag keeps it apart. The
    // line then has 8 + 6 + 3 + 4 = 21 characters.
    tagformat::AppendTextRun(line, Piece("more", bold, tagformat::LineWidth(line), 0x0000FF), false);
    EXPECT_EQ(line.size(), 4u);
    EXPECT_EQ(tagformat::LineWidth(line), 6 * 21);
    EXPECT_EQ(tagformat::LineHeight(line), 12);
}

TEST_F(TextRuns, ARunKeepsAtMost200Characters) {
    tagformat::TextLine line;
    const win::HFONT plain = cache_.Find(Font("Arial", -10), line);
    const std::string half(150, 'a');
    tagformat::AppendTextRun(line, Piece(half.c_str(), plain, 0), true);
    // Position and font match, but 150 + 150 is over 200, so a second run starts.
    tagformat::AppendTextRun(line, Piece(half.c_str(), plain, line.back().width), true);
    EXPECT_EQ(line.size(), 2u);
    const std::string whole(250, 'b');
    tagformat::AppendTextRun(line, Piece(whole.c_str(), plain, 0), false);
    EXPECT_EQ(line.back().text.size(), 200u);
}

TEST_F(TextRuns, RunsAreDrawnBottomAlignedInTheirColours) {
    tagformat::TextLine line;
    const win::HFONT plain = cache_.Find(Font("Arial", -10), line);
    tagformat::AppendTextRun(line, Piece("left  ", plain, 10), true);
    tagformat::TextRun high = Piece("up", plain, 46, 0x0000FF);
    // The line becomes 17 high, so the run 12 high is drawn at 100 + 17 - 12 = 105 and this one at
    // 100.
    high.height += 5;
    tagformat::AppendTextRun(line, high, true);
    tagformat::TrimLineEnd(cache_, line);
    EXPECT_EQ(line.front().text, "left  ");
    EXPECT_EQ(tagformat::LineJustification(line), 0);
    record_.clear();
    tagformat::DrawRuns(cache_, line, 100, tagformat::LineHeight(line), true);
    // Without colours the text keeps the colour last set, here 0x0000FF, and positions are counted
    // from 0 instead of from each run's x.
    tagformat::DrawRunsAt(cache_, line, 0, 200, tagformat::LineHeight(line), false);
    tagformat::DrawRuns(cache_, line, 300, tagformat::LineHeight(line), true, true);
    EXPECT_EQ(record_,
              "text (10,105) Arial #000000 \"left  \" opaque (10,105)-(46,117) #FFFFFF\n"
              "text (46,100) Arial #0000FF \"up\" opaque (46,100)-(58,112) #FFFFFF\n"
              "text (0,205) Arial #0000FF \"left  \" opaque (0,205)-(36,217) #FFFFFF\n"
              "text (36,200) Arial #0000FF \"up\" opaque (36,200)-(48,212) #FFFFFF\n");
}

TEST_F(TextRuns, TrimmingTheLineEndMeasuresTheLastRunAgain) {
    tagformat::TextLine line;
    const win::HFONT plain = cache_.Find(Font("Arial", -10), line);
    tagformat::AppendTextRun(line, Piece("centred   ", plain, 0), true);
    tagformat::TrimLineEnd(cache_, line);
    EXPECT_EQ(line.back().text, "centred");
    EXPECT_EQ(line.back().width, 6 * 7);
}

}  // namespace
