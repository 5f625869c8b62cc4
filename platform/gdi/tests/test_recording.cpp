// Drawing scripts replayed on the recording surface and compared with their goldens: each
// input line is one call, the recording shows what reached the surface in device units and
// "=" lines show what a call answered.
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/gdi/device_context.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/fonts.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/icons.h"
#include "platform/gdi/recording_surface.h"
#include "platform/modules.h"
#include "testkit/golden.h"
#include "testkit/sandbox.h"

namespace {

using Args = std::vector<std::string>;

// Turns one script line, already split into words, into one drawing call. The surface behind dc
// and Say both append to the same string, so drawn output and answers stand in the order of the
// calls. Word 0 is the call's name and its arguments start at word 1.
struct Replay {
    win::HDC dc;
    std::string& out;

    // Base 0 lets scripts write 0x00FF00 for colours and flags, but also makes a leading 0 octal:
    // 010 is 8. A missing word counts as 0. Text that isn't a number, or a value beyond int such
    // as 0xFFFFFFFF, makes stoi throw.
    int I(const Args& a, std::size_t i) const { return i < a.size() ? std::stoi(a[i], nullptr, 0) : 0; }
    win::RECT R(const Args& a, std::size_t i) const { return {I(a, i), I(a, i + 1), I(a, i + 2), I(a, i + 3)}; }
    // Joins the remaining words with single blanks, so a run of blanks in the script reaches the
    // call as one.
    static std::string Rest(const Args& a, std::size_t i) {
        std::string s;
        for (; i < a.size(); ++i) s += (s.empty() ? "" : " ") + a[i];
        return s;
    }
    // The attribute lets the compiler check arguments against the format. The hidden this counts
    // as the first parameter, hence 2 for the format and 3 for the arguments.
    void Say(const char* format, ...) __attribute__((format(printf, 2, 3))) {
        char line[256];
        va_list args;
        va_start(args, format);
        // An answer longer than 255 characters is cut, not overrun.
        std::vsnprintf(line, sizeof line, format, args);
        va_end(args);
        out += std::string("= ") + line + "\n";
    }
    void Convert(const Args& a, bool toDevice) {
        // The point is converted in place, so the line printed afterwards takes the original
        // numbers from the words again.
        win::POINT p{I(a, 1), I(a, 2)};
        (toDevice ? win::LPtoDP : win::DPtoLP)(dc, &p, 1);
        Say("%s (%d,%d) -> (%d,%d)", a[0].c_str(), I(a, 1), I(a, 2), p.x, p.y);
    }
    // Words are face, height, weight and italic. "-" stands for an empty face name, as an empty
    // word can't be written in a script, and a face name can't contain a blank.
    void Font(const Args& a) {
        win::LOGFONTA lf{};
        lf.lfHeight = I(a, 2);
        lf.lfWeight = I(a, 3);
        lf.lfItalic = win::BYTE(I(a, 4));
        // One byte less than the field is copied into a zeroed structure, so a long name is cut
        // and still ends in a zero.
        std::strncpy(lf.lfFaceName, a[1] == "-" ? "" : a[1].c_str(), win::LF_FACESIZE - 1);
        // SelectObject returns the font that was in use, and that one is deleted. The new font
        // lives on until the next selection replaces it.
        win::DeleteObject(win::SelectObject(dc, win::CreateFontIndirect(&lf)));
    }
    // Selects first and deletes second, because an object must not be deleted while it is in the
    // context. The old object may be a stock one; deleting that succeeds and leaves it usable, as
    // ForeignAndNullHandlesFail checks.
    void Select(win::HGDIOBJ object) {
        const win::HGDIOBJ old = win::SelectObject(dc, object);
        win::DeleteObject(old);
    }

    // Looks the name up in a table built once and shared by all replays. The entries capture
    // nothing and receive the Replay as a parameter, since a captured one would be gone by the
    // next script.
    void Run(const Args& a) {
        const std::string& c = a[0];
        static const std::map<std::string, std::function<void(Replay&, const Args&)>> kCalls = {
            {"SetMapMode", [](Replay& r, const Args& a) { r.Say("previous %d", win::SetMapMode(r.dc, r.I(a, 1))); }},
            {"SetWindowExtEx",
             [](Replay& r, const Args& a) { win::SetWindowExtEx(r.dc, r.I(a, 1), r.I(a, 2), nullptr); }},
            {"SetViewportExtEx",
             [](Replay& r, const Args& a) { win::SetViewportExtEx(r.dc, r.I(a, 1), r.I(a, 2), nullptr); }},
            {"SetWindowOrgEx",
             [](Replay& r, const Args& a) { win::SetWindowOrgEx(r.dc, r.I(a, 1), r.I(a, 2), nullptr); }},
            {"SetViewportOrgEx",
             [](Replay& r, const Args& a) { win::SetViewportOrgEx(r.dc, r.I(a, 1), r.I(a, 2), nullptr); }},
            {"LPtoDP", [](Replay& r, const Args& a) { r.Convert(a, true); }},
            {"DPtoLP", [](Replay& r, const Args& a) { r.Convert(a, false); }},
            {"Font", [](Replay& r, const Args& a) { r.Font(a); }},
            {"Pen", [](Replay& r,
                       const Args& a) { r.Select(win::CreatePen(r.I(a, 1), r.I(a, 2), win::COLORREF(r.I(a, 3)))); }},
            {"Brush", [](Replay& r, const Args& a) { r.Select(win::CreateSolidBrush(win::COLORREF(r.I(a, 1)))); }},
            {"Stock", [](Replay& r, const Args& a) { r.Select(win::GetStockObject(r.I(a, 1))); }},
            {"SetTextAlign", [](Replay& r, const Args& a) { win::SetTextAlign(r.dc, win::UINT(r.I(a, 1))); }},
            {"SetTextColor", [](Replay& r, const Args& a) { win::SetTextColor(r.dc, win::COLORREF(r.I(a, 1))); }},
            {"SetBkColor", [](Replay& r, const Args& a) { win::SetBkColor(r.dc, win::COLORREF(r.I(a, 1))); }},
            {"SetBkMode", [](Replay& r, const Args& a) { win::SetBkMode(r.dc, r.I(a, 1)); }},
            {"TextOut",
             [](Replay& r, const Args& a) {
                 const std::string t = Rest(a, 3);
                 win::TextOut(r.dc, r.I(a, 1), r.I(a, 2), t.c_str(), int(t.size()));
             }},
            {"ExtTextOut",
             [](Replay& r, const Args& a) {
                 // The words are x, y, options, the four sides of the box and then the text, which
                 // is why the box starts at 4 and the text at 8.
                 const std::string t = Rest(a, 8);
                 const win::RECT box = r.R(a, 4);
                 win::ExtTextOut(r.dc, r.I(a, 1), r.I(a, 2), win::UINT(r.I(a, 3)), &box, t.c_str(), win::UINT(t.size()),
                                 nullptr);
             }},
            {"DrawText",
             [](Replay& r, const Args& a) {
                 std::string t = Rest(a, 6);
                 // A script line can't hold a line break, so it is written as a backslash and an n
                 // and put back here. Each pass removes one such pair, so searching from the start
                 // again comes to an end.
                 for (auto at = t.find("\\n"); at != std::string::npos; at = t.find("\\n")) t.replace(at, 2, "\n");
                 // Not const, because DrawText may write the measured size back into the box; the
                 // answer line prints it after the call.
                 win::RECT box = r.R(a, 1);
                 const int h = win::DrawText(r.dc, t.c_str(), -1, &box, win::UINT(r.I(a, 5)));
                 r.Say("height %d rect (%d,%d)-(%d,%d)", h, box.left, box.top, box.right, box.bottom);
             }},
            {"GetTextExtent",
             [](Replay& r, const Args& a) {
                 const std::string t = Rest(a, 1);
                 win::SIZE s{};
                 win::GetTextExtentPoint32(r.dc, t.c_str(), int(t.size()), &s);
                 r.Say("extent %d x %d", s.cx, s.cy);
             }},
            {"GetTextMetrics",
             [](Replay& r, const Args&) {
                 win::TEXTMETRICA tm{};
                 win::GetTextMetrics(r.dc, &tm);
                 r.Say("height %d ascent %d descent %d average %d", tm.tmHeight, tm.tmAscent, tm.tmDescent,
                       tm.tmAveCharWidth);
             }},
            {"MoveToEx", [](Replay& r, const Args& a) { win::MoveToEx(r.dc, r.I(a, 1), r.I(a, 2), nullptr); }},
            {"LineTo", [](Replay& r, const Args& a) { win::LineTo(r.dc, r.I(a, 1), r.I(a, 2)); }},
            {"Rectangle",
             [](Replay& r, const Args& a) { win::Rectangle(r.dc, r.I(a, 1), r.I(a, 2), r.I(a, 3), r.I(a, 4)); }},
            {"FillRect",
             [](Replay& r, const Args& a) {
                 const win::RECT box = r.R(a, 1);
                 // This brush is passed directly and never selected into the context, so it can be
                 // deleted right after the call instead of through Select.
                 const win::HBRUSH b = win::CreateSolidBrush(win::COLORREF(r.I(a, 5)));
                 r.Say("FillRect %d", win::FillRect(r.dc, &box, b));
                 win::DeleteObject(b);
             }},
            {"PatBlt",
             [](Replay& r, const Args& a) {
                 win::PatBlt(r.dc, r.I(a, 1), r.I(a, 2), r.I(a, 3), r.I(a, 4), win::DWORD(r.I(a, 5)));
             }},
            {"IntersectClipRect",
             [](Replay& r, const Args& a) {
                 // The number is the kind of region left: 1 for empty, 2 for a single rectangle, 3
                 // for a complex one.
                 r.Say("region %d", win::IntersectClipRect(r.dc, r.I(a, 1), r.I(a, 2), r.I(a, 3), r.I(a, 4)));
             }},
            {"SelectClipRgn", [](Replay& r, const Args&) { r.Say("region %d", win::SelectClipRgn(r.dc, 0)); }},
            {"GetClipBox",
             [](Replay& r, const Args&) {
                 win::RECT box{};
                 const int kind = win::GetClipBox(r.dc, &box);
                 r.Say("clip box %d (%d,%d)-(%d,%d)", kind, box.left, box.top, box.right, box.bottom);
             }},
            {"DrawIcon",
             [](Replay& r, const Args& a) {
                 // With no module given, the number in word 3 names one of the system's own icons.
                 const win::HICON icon = win::LoadIcon(0, win::MAKEINTRESOURCE(win::WORD(r.I(a, 3))));
                 r.Say("drawn %d", win::DrawIcon(r.dc, r.I(a, 1), r.I(a, 2), icon));
             }},
            {"SaveDC", [](Replay& r, const Args&) { r.Say("saved %d", win::SaveDC(r.dc)); }},
            {"RestoreDC", [](Replay& r, const Args& a) { r.Say("restored %d", win::RestoreDC(r.dc, r.I(a, 1))); }},
        };
        const auto it = kCalls.find(c);
        // A failed assertion leaves only Run, so the test fails but the remaining lines of the
        // script are still replayed.
        ASSERT_NE(it, kCalls.end()) << "unknown call " << c;
        it->second(*this, a);
    }
};

// Replays a whole script on a fresh context, so no pen, mapping mode or clip carries over from
// another script. The surface writes into out by reference, so out has to outlive dc and is
// returned only after the context is deleted.
std::string ReplayScript(const std::string& script) {
    std::string out;
    const win::HDC dc = win::CreateSurfaceDC(win::gdi::MakeRecordingSurface(out));
    Replay replay{dc, out};
    std::istringstream lines(script);
    for (std::string line; std::getline(lines, line);) {
        // Empty lines and lines whose first character is "#" are skipped, so scripts can carry
        // remarks.
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        Args args;
        for (std::string w; words >> w;) args.push_back(w);
        replay.Run(args);
    }
    win::DeleteDC(dc);
    return out;
}

class GdiRecording : public ::testing::TestWithParam<const char*> {};

// Each parameter names a folder holding "input" and "expected". A new case needs the folder and an
// entry in the list below.
TEST_P(GdiRecording, MatchesGolden) {
    testkit::Sandbox sandbox;
    const auto folder = testkit::SourcePath("platform/gdi/tests/cases") / GetParam();
    const std::string out = ReplayScript(testkit::Sandbox::ReadHost(folder / "input"));
    EXPECT_TRUE(testkit::MatchesGolden(folder / "expected", out));
}

// The names serve as folder names and as test names, so they are kept to letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Scripts, GdiRecording,
                         ::testing::Values("mapping_modes", "text_align", "clipping", "pens_brushes", "bad_input",
                                           "icons"),
                         [](const auto& info) { return std::string(info.param); });

// Bad handles must give each call's own failure value, FALSE or 0, and not crash. Deleting a stock
// pen answers TRUE but takes nothing away, which Replay::Select relies on; index 99 matches no
// stock object.
TEST(GdiRecordingHandles, ForeignAndNullHandlesFail) {
    testkit::Sandbox sandbox;
    win::SIZE size{};
    EXPECT_EQ(win::GetTextExtentPoint32(0, "a", 1, &size), win::FALSE);
    EXPECT_EQ(win::TextOut(0x1234, 0, 0, "a", 1), win::FALSE);
    EXPECT_EQ(win::DeleteDC(0), win::FALSE);
    EXPECT_EQ(win::SelectObject(0, win::GetStockObject(win::BLACK_PEN)), 0u);
    EXPECT_EQ(win::GetDeviceCaps(0, win::LOGPIXELSX), 0);
    EXPECT_EQ(win::DeleteObject(win::GetStockObject(win::BLACK_PEN)), win::TRUE);
    EXPECT_NE(win::GetStockObject(win::BLACK_PEN), 0u);
    EXPECT_EQ(win::GetStockObject(99), 0u);
}

TEST(GdiRecordingHandles, TheBuiltInGdi32DrawsOnTheSameContexts) {
    testkit::Sandbox sandbox;
    std::string out;
    const win::HDC dc = win::CreateSurfaceDC(win::gdi::MakeRecordingSurface(out));
    const win::HMODULE gdi32 = win::LoadLibrary("gdi32");
    ASSERT_NE(gdi32, 0u);
    // Gets the function by its export name, as a program loading the library would, and calls it
    // on a context made outside the library. Both must share one set of handles for the text to
    // arrive.
    const auto textOut = win::ProcAs<win::BOOL (*)(win::HDC, int, int, const char*, int)>(gdi32, "TextOutA");
    ASSERT_NE(textOut, nullptr);
    EXPECT_EQ(textOut(dc, 1, 2, "via gdi32", 9), win::TRUE);
    // Nothing was selected or set, so the line shows the defaults: System font, black text on an
    // opaque white background. The nine characters cover 55 - 1 = 54 units across and 14 - 2 = 12
    // down. Surface output has no "= " in front, unlike the answers from Say.
    EXPECT_EQ(out, "text (1,2) System #000000 \"via gdi32\" opaque (1,2)-(55,14) #FFFFFF\n");
    win::FreeLibrary(gdi32);
    win::DeleteDC(dc);
}

}  // namespace
