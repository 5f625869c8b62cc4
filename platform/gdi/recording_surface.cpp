/*
 * Turns each drawing and document call into one line of text appended to the caller's string, in
 * call order. The helpers at the top format rectangles, colours and byte strings, and the surface
 * joins their results and hands the line to Put, which adds the newline. Fonts are made up from
 * the LOGFONT without asking the system, so text measures the same on every host. Document calls
 * report success, and Reset keeps the base class answer and leaves no line.
 */
#include "platform/gdi/recording_surface.h"

#include <cstdio>
#include <cstring>

#include "platform/cp1252.h"

namespace win::gdi {

namespace {

constexpr LONG kGlyphWidth = 6;
constexpr LONG kGlyphHeight = 12;

std::string Rect(const RECT& r) {
    char b[64];
    std::snprintf(b, sizeof b, "(%d,%d)-(%d,%d)", r.left, r.top, r.right, r.bottom);
    return b;
}

std::string Colour(COLORREF c) {
    char b[16];
    // The value is printed as stored, with red in the low byte: pure red, 0x0000FF, reads
    // "#0000FF", not the "#FF0000" of web notation.
    std::snprintf(b, sizeof b, "#%06X", c & 0xFFFFFFu);
    return b;
}

// Text shown with its bytes visible: printable ASCII as is, everything else as \xNN.
std::string Quoted(std::string_view text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        // Quotes and backslashes are escaped as well, so the closing quote is unambiguous and a
        // line break in the text cannot split the record: a"b becomes "a\x22b".
        if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') {
            out += static_cast<char>(c);
        } else {
            char b[8];
            std::snprintf(b, sizeof b, "\\x%02X", c);
            out += b;
        }
    }
    return out + "\"";
}

std::shared_ptr<const RealFont> FixedFont(const LOGFONTA& lf) {
    auto font = std::make_shared<RealFont>();
    // A face name may fill the whole array without a terminator, so the length is bounded.
    font->face.assign(lf.lfFaceName, strnlen(lf.lfFaceName, LF_FACESIZE));
    // Each of the 256 byte values advances by 6, so "abc" measures 18 whatever height was asked
    // for.
    font->advance.fill(kGlyphWidth);
    TEXTMETRICA& m = font->metrics;
    m.tmHeight = kGlyphHeight;
    // Ascent and descent must add up to kGlyphHeight: 10 + 2 = 12.
    m.tmAscent = 10;
    m.tmDescent = 2;
    m.tmAveCharWidth = kGlyphWidth;
    m.tmMaxCharWidth = kGlyphWidth;
    // A weight of 0 means "don't care" in a LOGFONT and is reported as normal, 400.
    m.tmWeight = lf.lfWeight == 0 ? 400 : lf.lfWeight;
    m.tmItalic = lf.lfItalic;
    m.tmUnderlined = lf.lfUnderline;
    m.tmStruckOut = lf.lfStrikeOut;
    m.tmLastChar = 0xFF;
    m.tmDefaultChar = '?';
    m.tmBreakChar = ' ';
    m.tmCharSet = lf.lfCharSet;
    m.tmDigitizedAspectX = m.tmDigitizedAspectY = 96;
    font->underline = lf.lfUnderline != 0;
    font->strikeOut = lf.lfStrikeOut != 0;
    return font;
}

class RecordingSurface : public Surface {
public:
    explicit RecordingSurface(std::string& sink) : sink_(sink) {}

    DeviceCaps Caps() const override { return {}; }

    std::shared_ptr<const RealFont> Realise(const LOGFONTA& font, LONG) override { return FixedFont(font); }

    void SetClip(const std::optional<RECT>& clip) override {
        Put("clip " + (clip ? Rect(*clip) : std::string("none")));
    }

    void Text(const TextRun& run) override {
        // The run's font is read without a check, so the caller must set it although TextRun
        // defaults it to null.
        std::string line =
            "text " + Point(run.origin) + " " + run.font->face + " " + Colour(run.colour) + " " + Quoted(run.text);
        if (run.opaque) line += " opaque " + Rect(*run.opaque) + " " + Colour(run.background);
        if (run.clip) line += " clipped " + Rect(*run.clip);
        Put(line);
    }

    void Line(POINT from, POINT to, const PenSpec& pen) override {
        Put("line " + Point(from) + " " + Point(to) + " " + Pen(pen));
    }

    void Fill(const RECT& rect, COLORREF colour) override { Put("fill " + Rect(rect) + " " + Colour(colour)); }

    void Frame(const RECT& rect, const PenSpec& pen, const BrushSpec& brush) override {
        Put("rectangle " + Rect(rect) + " " + Pen(pen) + " brush " +
            (brush.hollow ? std::string("hollow") : Colour(brush.colour)));
    }

    void Picture(const RECT& dest, const RECT& source, const Bitmap& bitmap) override {
        std::string line = "picture " + Rect(dest) + " " + std::to_string(bitmap.width) + "x" +
                           std::to_string(bitmap.height) + " " + Quoted(bitmap.name);
        // The source rectangle is named only when it differs from the whole bitmap, which keeps
        // the common case short.
        if (source.left != 0 || source.top != 0 || source.right != bitmap.width || source.bottom != bitmap.height)
            line += " part " + Rect(source);
        Put(line);
    }

    int StartDoc(const DocStart& doc) override {
        Put("startdoc " + Quoted(doc.docName) + " " + Quoted(doc.output));
        return 1;
    }
    int StartPage() override { return Put("startpage"), 1; }
    int EndPage() override { return Put("endpage"), 1; }
    int EndDoc() override { return Put("enddoc"), 1; }
    int AbortDoc() override { return Put("abortdoc"), 1; }
    // Unlike the base class, this surface accepts the bytes, so an escape can be seen in the
    // recording.
    bool Passthrough(std::string_view bytes) override {
        Put("passthrough " + Quoted(bytes));
        return true;
    }

private:
    static std::string Point(POINT p) {
        char b[32];
        std::snprintf(b, sizeof b, "(%d,%d)", p.x, p.y);
        return b;
    }
    static std::string Pen(const PenSpec& pen) {
        static const char* const kStyles[] = {"solid", "dash", "dot", "dashdot", "dashdotdot", "null"};
        // A style outside 0 to 5 is shown as solid, which also keeps the index inside the table.
        const char* style = pen.style >= 0 && pen.style <= 5 ? kStyles[pen.style] : "solid";
        return std::string("pen ") + style + "/" + std::to_string(pen.width) + "/" + Colour(pen.colour);
    }
    void Put(const std::string& line) { sink_ += line + "\n"; }

    std::string& sink_;
};

}  // namespace

std::shared_ptr<Surface> MakeRecordingSurface(std::string& sink) { return std::make_shared<RecordingSurface>(sink); }

}  // namespace win::gdi
