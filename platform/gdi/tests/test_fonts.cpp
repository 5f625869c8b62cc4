// Host fonts measured as Windows measures them: the sum of per-character advances of the
// metric-compatible faces fontconfig gives for the Windows names, at the screen's 96 DPI.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "platform/gdi/device_context.h"
#include "platform/gdi/fonts.h"
#include "platform/gdi/gdi_objects.h"
#include "testkit/sandbox.h"

namespace {

win::HFONT Font(const char* face, win::LONG height, win::LONG weight = 400) {
    win::LOGFONTA lf{};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    // The zeroed structure and the limit of LF_FACESIZE - 1 keep the face name terminated.
    std::strncpy(lf.lfFaceName, face, win::LF_FACESIZE - 1);
    return win::CreateFontIndirect(&lf);
}

// A screen context with the font selected; the font goes with the context.
class ScreenFont {
public:
    ScreenFont(const char* face, win::LONG height, win::LONG weight = 400)
        : dc_(win::CreateDC(nullptr, "DISPLAY", nullptr, nullptr)), font_(Font(face, height, weight)) {
        win::SelectObject(dc_, font_);
    }
    ~ScreenFont() {
        // The context goes first, since a GDI object must not be deleted while it is selected into
        // one.
        win::DeleteDC(dc_);
        win::DeleteObject(font_);
    }
    win::HDC Dc() const { return dc_; }
    win::LONG Width(const std::string& text) const {
        win::SIZE size{};
        // EXPECT is used because ASSERT cannot stand in a function that returns a value.
        EXPECT_EQ(win::GetTextExtentPoint32(dc_, text.c_str(), int(text.size()), &size), win::TRUE);
        return size.cx;
    }

private:
    win::HDC dc_;
    win::HFONT font_;
};

// One pinned measurement; the label becomes part of the test's name, so it must be unique and hold
// only letters, digits or underscores.
struct WidthCase {
    const char* label;
    const char* face;
    int points;
    win::LONG weight;
    const char* text;
    win::LONG width;
};

class GdiFontWidth : public ::testing::TestWithParam<WidthCase> {};

TEST_P(GdiFontWidth, IsTheSumOfRoundedAdvances) {
    testkit::Sandbox sandbox;
    const WidthCase& c = GetParam();
    // Points to pixels at 96 DPI as the programs compute it: -MulDiv(points, 96, 72).
    const win::LONG height = -((c.points * 96 + 36) / 72);
    // 10 points give (960 + 36) / 72 = 13 pixels and 12 points give 16; the minus sign asks for
    // the em height, not the cell height.
    ScreenFont font(c.face, height, c.weight);
    EXPECT_EQ(font.Width(c.text), c.width);
}

// The widths depend on rounding each advance before adding. Courier New at 13 pixels advances
// about 7.8, rounded to 8, so the 19 characters of "The quick brown fox" give 152, where rounding
// the sum would give 148.
INSTANTIATE_TEST_SUITE_P(
    Pinned, GdiFontWidth,
    ::testing::Values(WidthCase{"Arial10Fox", "Arial", 10, 400, "The quick brown fox", 117},
                      WidthCase{"Arial10Title", "Arial", 10, 400, "SECTION 01000 - SUMMARY OF WORK", 242},
                      WidthCase{"Arial12Fox", "Arial", 12, 400, "The quick brown fox", 143},
                      WidthCase{"Arial12Narrow", "Arial", 12, 400, "iiiii WWWWW", 99},
                      WidthCase{"ArialBold12Title", "Arial", 12, 700, "SECTION 01000 - SUMMARY OF WORK", 299},
                      WidthCase{"Times10Fox", "Times New Roman", 10, 400, "The quick brown fox", 113},
                      WidthCase{"Times12Title", "Times New Roman", 12, 400, "SECTION 01000 - SUMMARY OF WORK", 289},
                      WidthCase{"Times12Marks", "Times New Roman", 12, 400, "1.2.3 (a) [b]", 75},
                      WidthCase{"Courier10Fox", "Courier New", 10, 400, "The quick brown fox", 152},
                      WidthCase{"Courier12Marks", "Courier New", 12, 400, "1.2.3 (a) [b]", 130}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(GdiFonts, CharWidthsAddUpToTheExtent) {
    testkit::Sandbox sandbox;
    ScreenFont font("Arial", -16);
    int widths[3] = {};
    // Both ends of the range are included, so 'a' to 'c' fills three widths.
    ASSERT_EQ(win::GetCharWidth(font.Dc(), 'a', 'c', widths), win::TRUE);
    EXPECT_EQ(widths[0] + widths[1] + widths[2], font.Width("abc"));
    // A range whose first character lies after its last is refused.
    EXPECT_EQ(win::GetCharWidth(font.Dc(), 'c', 'a', widths), win::FALSE);
}

TEST(GdiFonts, MetricsComeFromTheFaceTables) {
    testkit::Sandbox sandbox;
    ScreenFont font("Arial", -16);
    win::TEXTMETRICA tm{};
    ASSERT_EQ(win::GetTextMetrics(font.Dc(), &tm), win::TRUE);
    // Liberation Sans: usWinAscent 1854, usWinDescent 434, xAvgCharWidth 1187 of 2048.
    EXPECT_EQ(tm.tmAscent, 14);
    EXPECT_EQ(tm.tmDescent, 3);
    // At 16 pixels per em the ascent is 1854 * 16 / 2048 = 14.5 and the descent 3.4, rounded to 14
    // and 3. The height is their sum, 17, and the internal leading is what exceeds the em, 17 - 16
    // = 1.
    EXPECT_EQ(tm.tmHeight, 17);
    EXPECT_EQ(tm.tmInternalLeading, 1);
    EXPECT_EQ(tm.tmAveCharWidth, 9);
    // The low four bits are flags: 4 for TrueType, 2 for vector and 1, which despite its Windows
    // name means variable pitch.
    EXPECT_EQ(tm.tmPitchAndFamily & 0x0F, 0x07);
}

TEST(GdiFonts, AnUnknownFaceMeasuresAsTheDefaultFace) {
    testkit::Sandbox sandbox;
    const std::string text = "Substituted text 123";
    // Two widths are compared instead of pinning a number, so the test holds whichever face is the
    // default.
    EXPECT_EQ(ScreenFont("No Such Face At All", -16).Width(text), ScreenFont("", -16).Width(text));
}

TEST(GdiFonts, APositiveHeightIsTheCell) {
    testkit::Sandbox sandbox;
    // The cell is ascent + descent, 2288 units of 2048 for Liberation Sans.
    ScreenFont font("Arial", 18);
    win::TEXTMETRICA tm{};
    ASSERT_EQ(win::GetTextMetrics(font.Dc(), &tm), win::TRUE);
    EXPECT_EQ(tm.tmHeight, 18);
    // A cell of 18 gives an em of 18 * 2048 / 2288 = 16.1, rounded to 16, which leaves 18 - 16 = 2
    // of leading.
    EXPECT_EQ(tm.tmInternalLeading, 2);
}

TEST(GdiFonts, EnumFontFamiliesListsTheWindowsNamesAsTrueType) {
    testkit::Sandbox sandbox;
    const win::HDC dc = win::CreateDC(nullptr, "DISPLAY", nullptr, nullptr);
    struct Seen {
        std::set<std::string> trueType;
        int calls = 0;
    } seen;
    // The callback captures nothing, so it converts to a plain function pointer; its state comes
    // in through the LPARAM.
    const auto collect = [](const win::LOGFONTA* lf, const win::TEXTMETRICA* tm, win::DWORD type, win::LPARAM data) {
        auto* s = reinterpret_cast<Seen*>(data);
        ++s->calls;
        if (type == win::TRUETYPE_FONTTYPE) s->trueType.insert(lf->lfFaceName);
        // Returning 0 stops the enumeration and becomes its result, so a font without a height
        // fails the checks for 1 below.
        return tm->tmHeight > 0 ? 1 : 0;
    };
    const auto record = reinterpret_cast<win::LPARAM>(&seen);
    EXPECT_EQ(win::EnumFontFamilies(dc, nullptr, collect, record), 1);
    for (const char* face : {"Arial", "Times New Roman", "Courier New"})
        EXPECT_EQ(seen.trueType.count(face), 1u) << face;
    // The counter is shared by both enumerations and must start again; a named family is expected
    // exactly once.
    seen.calls = 0;
    EXPECT_EQ(win::EnumFontFamilies(dc, "Arial", collect, record), 1);
    EXPECT_EQ(seen.calls, 1);
    const auto stop = [](const win::LOGFONTA*, const win::TEXTMETRICA*, win::DWORD, win::LPARAM) { return 0; };
    // A callback that stops at once shows that its own answer is returned.
    EXPECT_EQ(win::EnumFontFamilies(dc, nullptr, stop, 0), 0);
    win::DeleteDC(dc);
}

}  // namespace
