/*
 * Lays a document out line by line and sends it to the printer as one job. Runs are cut into
 * measured pieces, which gather in a line until the next one would overrun the right margin, a
 * line break comes or the paragraph ends; the line is then drawn and the position moves down, to a
 * new page when needed. The job and its first page must be started before any paragraph is laid
 * out, and the last page is ended separately. A failed page change travels back as false through
 * every step, and the job is then aborted.
 */
#include "explorer/printing/RtfPrint.h"

#include <algorithm>
#include <cstring>

#include "explorer/printing/RtfPicture.h"
#include "platform/gdi/bitmaps.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/fonts.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/print_job.h"

namespace Rtf {

namespace {

constexpr int kTwipsPerInch = 1440;

// A piece of a line, measured in device units: a word in one format, or a picture.
struct Piece {
    std::string text;
    // Points into the document being printed, as the picture pointer does, so the document must
    // stay unchanged until its pieces are drawn.
    const CharFormat* format;
    int width;
    int height;
    const Picture* picture = nullptr;
    win::SIZE pixels{};
};

class Printer {
public:
    Printer(win::HDC dc) : dc_(dc) {
        dpiX_ = std::max(win::GetDeviceCaps(dc, win::LOGPIXELSX), 1);
        dpiY_ = std::max(win::GetDeviceCaps(dc, win::LOGPIXELSY), 1);
        const int offsetX = win::GetDeviceCaps(dc, win::PHYSICALOFFSETX);
        const int offsetY = win::GetDeviceCaps(dc, win::PHYSICALOFFSETY);
        // Device coordinates start at the edge of the printable area, not of the paper, so the
        // unprintable strip is taken off the one-inch margin: at 600 dots per inch with an offset
        // of 100, the left margin is at 500. The right and bottom margins assume the same strip on
        // the opposite side.
        left_ = std::max(dpiX_ - offsetX, 0);
        // Keeping the right beyond the left, as the bottom is kept beyond the top, leaves an area
        // of at least one unit, so scaling a picture to it never gives zero or a negative factor.
        right_ = std::max(win::GetDeviceCaps(dc, win::HORZRES) - (dpiX_ - offsetX), left_ + 1);
        top_ = std::max(dpiY_ - offsetY, 0);
        bottom_ = std::max(win::GetDeviceCaps(dc, win::VERTRES) - (dpiY_ - offsetY), top_ + 1);
        y_ = top_;
    }
    ~Printer() {
        if (font_) win::DeleteObject(font_);
    }

    bool Paragraph(const Rtf::Paragraph& paragraph) {
        align_ = paragraph.align;
        for (const Run& run : paragraph.runs)
            if (!(run.picture ? AddPicture(*run.picture, run.format) : AddText(run))) return false;
        // The last run's format matters only when no pieces are waiting, and a paragraph without
        // runs takes the default format's height, so empty paragraphs still take up space.
        return Flush(paragraph.runs.empty() ? nullptr : &paragraph.runs.back().format);
    }

    bool Finish() { return win::EndPage(dc_) > 0; }

private:
    bool AddText(const Run& run) {
        std::size_t start = 0;
        while (start < run.text.size()) {
            const std::size_t end = std::min(run.text.find_first_of(" \t\n", start), run.text.size());
            const bool lineBreak = end < run.text.size() && run.text[end] == '\n';
            // A space stays at the end of the word before it, so "one two" becomes "one " and
            // "two" and lines break between them. A line break is left out of the word.
            const std::string word =
                run.text.substr(start, end + (end < run.text.size() && !lineBreak ? 1 : 0) - start);
            // The word before a line break may be empty; it is added all the same, so that a blank
            // line gets the height of its run's font.
            if (!Add({word, &run.format, Measure(word, run.format), Height(run.format)})) return false;
            if (lineBreak && !Flush()) return false;
            start = end + 1;
        }
        return true;
    }

    // A picture at its size, made smaller to fit the printable area; one whose size is
    // unknown is left out.
    bool AddPicture(const Picture& picture, const CharFormat& format) {
        const std::optional<win::SIZE> twips = SizeTwips(picture);
        const std::optional<win::SIZE> pixels = PixelSize(picture.kind, picture.bytes);
        if (!twips || !pixels) return true;
        const double width = double(twips->cx) * dpiX_ / kTwipsPerInch;
        const double height = double(twips->cy) * dpiY_ / kTwipsPerInch;
        // One factor serves both sides, which keeps the proportions, and the 1.0 prevents
        // enlarging. A picture 7800 wide in an area 3900 wide is halved, height included, if the
        // height needs no smaller factor.
        const double fit = std::min({1.0, (right_ - left_) / width, (bottom_ - top_) / height});
        return Add({"", &format, std::max(int(width * fit), 1), std::max(int(height * fit), 1), &picture, *pixels});
    }

    bool Add(Piece piece) {
        // A piece wider than the whole line is still accepted when the line is empty; it stands
        // alone and overruns the margin instead of being split.
        if (width_ + piece.width > right_ - left_ && !line_.empty() && !Flush()) return false;
        width_ += piece.width;
        line_.push_back(std::move(piece));
        return true;
    }

    // Prints the line gathered so far; an empty line takes the height of `empty`'s font.
    bool Flush(const CharFormat* empty = nullptr) {
        const bool printed = Output(empty);
        line_.clear();
        width_ = 0;
        return printed;
    }

    void Select(const CharFormat& format) {
        // Formats are compared by address, not by value: words of one run share a font, while the
        // next run makes a new one even if its format is equal.
        if (current_ == &format) return;
        win::LOGFONTA font{};
        // A negative height asks for the character height without internal leading. Half-points
        // are 144 to the inch, so 20 of them at 600 dots per inch give 83 units.
        font.lfHeight = -(format.halfPoints * dpiY_ / 144);
        font.lfWeight = format.bold ? 700 : 400;
        font.lfItalic = format.italic ? 1 : 0;
        font.lfUnderline = format.underline ? 1 : 0;
        font.lfStrikeOut = format.strike ? 1 : 0;
        // The structure starts zeroed and its last byte is never copied over, so a name that is
        // too long is cut but still ends in NUL.
        std::strncpy(font.lfFaceName, format.font.c_str(), sizeof font.lfFaceName - 1);
        const win::HFONT made = win::CreateFontIndirect(&font);
        win::SelectObject(dc_, made);
        // The old font is deleted only after the new one has replaced it in the device context,
        // since GDI objects must not be deleted while selected.
        if (font_) win::DeleteObject(font_);
        font_ = made;
        win::SetTextColor(dc_, format.colour);
        current_ = &format;
    }

    int Measure(const std::string& text, const CharFormat& format) {
        Select(format);
        win::SIZE size{};
        // A piece that is just a tab counts as four spaces wide; Output draws nothing for it and
        // only moves on by that width.
        const std::string shown = text == "\t" ? std::string("    ") : text;
        win::GetTextExtentPoint32(dc_, shown.c_str(), static_cast<int>(shown.size()), &size);
        return size.cx;
    }

    // Line height is 6/5 of the font size: 20 half-points at 600 dots per inch give 100 units.
    int Height(const CharFormat& format) const { return format.halfPoints * dpiY_ * 6 / (144 * 5); }

    // The line's pieces stand on its bottom, which is as far below its top as its tallest
    // piece is high; a line that does not fit below the last goes on a new page.
    bool Output(const CharFormat* empty) {
        int height = 0;
        for (const Piece& piece : line_) height = std::max(height, piece.height);
        if (line_.empty()) height = Height(empty ? *empty : CharFormat{});
        // The second test keeps a line taller than the page from leaving an empty page before it:
        // at the top of a page it is printed where it is.
        if (y_ + height > bottom_ && y_ > top_) {
            if (win::EndPage(dc_) <= 0 || win::StartPage(dc_) <= 0) return false;
            y_ = top_;
        }
        int x = align_ == Align::Left     ? left_
                : align_ == Align::Centre ? left_ + (right_ - left_ - width_) / 2
                                          : right_ - width_;
        for (const Piece& piece : line_) {
            const int top = y_ + height - piece.height;
            if (piece.picture) {
                Draw(piece, x, top);
            } else if (piece.text != "\t") {
                Select(*piece.format);
                win::TextOut(dc_, x, top, piece.text.c_str(), static_cast<int>(piece.text.size()));
            }
            x += piece.width;
        }
        y_ += height;
        return true;
    }

    // A picture that does not decode leaves its place blank.
    void Draw(const Piece& piece, int x, int top) {
        const Picture& picture = *piece.picture;
        win::BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = piece.pixels.cx;
        // A negative height marks the image as top-down.
        info.bmiHeader.biHeight = -piece.pixels.cy;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biCompression = picture.kind == "png" ? win::BI_PNG : win::BI_JPEG;
        // The compressed file is handed over as it is, so its size in bytes must be given; it
        // cannot be worked out from the dimensions.
        info.bmiHeader.biSizeImage = static_cast<win::DWORD>(picture.bytes.size());
        win::StretchDIBits(dc_, x, top, piece.width, piece.height, 0, 0, piece.pixels.cx, piece.pixels.cy,
                           picture.bytes.data(), &info, win::DIB_RGB_COLORS, win::SRCCOPY);
    }

    win::HDC dc_;
    int dpiX_ = 72, dpiY_ = 72;
    int left_ = 0, right_ = 0, top_ = 0, bottom_ = 0, y_ = 0;
    win::HFONT font_ = 0;
    const CharFormat* current_ = nullptr;
    Align align_ = Align::Left;
    std::vector<Piece> line_;
    int width_ = 0;
};

}  // namespace

bool PrintDocument(win::HDC dc, const Document& document, const std::string& docName, const std::string& output) {
    win::DOCINFOA info{};
    info.cbSize = sizeof info;
    info.lpszDocName = docName.c_str();
    info.lpszOutput = output.empty() ? nullptr : output.c_str();
    if (win::StartDoc(dc, &info) <= 0) return false;
    if (win::StartPage(dc) <= 0) {
        win::AbortDoc(dc);
        return false;
    }
    win::SetBkMode(dc, 1);
    Printer printer(dc);
    for (const Paragraph& paragraph : document.paragraphs)
        if (!printer.Paragraph(paragraph)) {
            win::AbortDoc(dc);
            return false;
        }
    // Output leaves the current page open for further lines, so the last page is ended here,
    // before the job. A document without paragraphs thus still prints one blank page.
    if (!printer.Finish()) {
        win::AbortDoc(dc);
        return false;
    }
    return win::EndDoc(dc) > 0;
}

}  // namespace Rtf
