#include "explorer/printing/RtfPrint.h"

#include <algorithm>
#include <cstring>

#include "platform/gdi/device_context.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/fonts.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/print_job.h"

namespace Rtf {

namespace {

// A piece of a line: its text in one format, measured.
struct Piece {
    std::string text;
    const CharFormat* format;
    int width;
};

class Printer {
public:
    Printer(win::HDC dc) : dc_(dc) {
        const int dpiX = std::max(win::GetDeviceCaps(dc, win::LOGPIXELSX), 1);
        dpiY_ = std::max(win::GetDeviceCaps(dc, win::LOGPIXELSY), 1);
        const int offsetX = win::GetDeviceCaps(dc, win::PHYSICALOFFSETX);
        const int offsetY = win::GetDeviceCaps(dc, win::PHYSICALOFFSETY);
        left_ = std::max(dpiX - offsetX, 0);
        right_ = std::max(win::GetDeviceCaps(dc, win::HORZRES) - (dpiX - offsetX), left_ + 1);
        top_ = std::max(dpiY_ - offsetY, 0);
        bottom_ = std::max(win::GetDeviceCaps(dc, win::VERTRES) - (dpiY_ - offsetY), top_ + 1);
        y_ = top_;
    }
    ~Printer() {
        if (font_) win::DeleteObject(font_);
    }

    bool Paragraph(const Rtf::Paragraph& paragraph) {
        std::vector<Piece> line;
        int width = 0;
        for (const Run& run : paragraph.runs) {
            if (run.picture) continue;
            std::size_t start = 0;
            while (start < run.text.size()) {
                const std::size_t end = std::min(run.text.find_first_of(" \t\n", start), run.text.size());
                const std::string word = run.text.substr(start, end + (end < run.text.size() && run.text[end] != '\n' ? 1 : 0) - start);
                const int wordWidth = Measure(word, run.format);
                if (width + wordWidth > right_ - left_ && !line.empty()) {
                    if (!Output(line, width, paragraph.align)) return false;
                    line.clear();
                    width = 0;
                }
                line.push_back({word, &run.format, wordWidth});
                width += wordWidth;
                if (end < run.text.size() && run.text[end] == '\n') {
                    if (!Output(line, width, paragraph.align)) return false;
                    line.clear();
                    width = 0;
                }
                start = end + 1;
            }
        }
        return Output(line, width, paragraph.align, paragraph.runs.empty() ? nullptr : &paragraph.runs.back().format);
    }

    bool Finish() { return win::EndPage(dc_) > 0; }

private:
    void Select(const CharFormat& format) {
        if (current_ == &format) return;
        win::LOGFONTA font{};
        font.lfHeight = -(format.halfPoints * dpiY_ / 144);
        font.lfWeight = format.bold ? 700 : 400;
        font.lfItalic = format.italic ? 1 : 0;
        font.lfUnderline = format.underline ? 1 : 0;
        font.lfStrikeOut = format.strike ? 1 : 0;
        std::strncpy(font.lfFaceName, format.font.c_str(), sizeof font.lfFaceName - 1);
        const win::HFONT made = win::CreateFontIndirect(&font);
        win::SelectObject(dc_, made);
        if (font_) win::DeleteObject(font_);
        font_ = made;
        win::SetTextColor(dc_, format.colour);
        current_ = &format;
    }

    int Measure(const std::string& text, const CharFormat& format) {
        Select(format);
        win::SIZE size{};
        const std::string shown = text == "\t" ? std::string("    ") : text;
        win::GetTextExtentPoint32(dc_, shown.c_str(), static_cast<int>(shown.size()), &size);
        return size.cx;
    }

    int Height(const CharFormat& format) { return format.halfPoints * dpiY_ * 6 / (144 * 5); }

    bool Output(const std::vector<Piece>& line, int width, Align align, const CharFormat* empty = nullptr) {
        int height = 0;
        for (const Piece& piece : line) height = std::max(height, Height(*piece.format));
        if (line.empty()) height = Height(empty ? *empty : CharFormat{});
        if (y_ + height > bottom_ && y_ > top_) {
            if (win::EndPage(dc_) <= 0 || win::StartPage(dc_) <= 0) return false;
            y_ = top_;
        }
        int x = align == Align::Left ? left_ : align == Align::Centre ? left_ + (right_ - left_ - width) / 2 : right_ - width;
        for (const Piece& piece : line) {
            Select(*piece.format);
            if (piece.text != "\t") win::TextOut(dc_, x, y_, piece.text.c_str(), static_cast<int>(piece.text.size()));
            x += piece.width;
        }
        y_ += height;
        return true;
    }

    win::HDC dc_;
    int dpiY_ = 72;
    int left_ = 0, right_ = 0, top_ = 0, bottom_ = 0, y_ = 0;
    win::HFONT font_ = 0;
    const CharFormat* current_ = nullptr;
};

}  // namespace

bool PrintDocument(win::HDC dc, const Document& document, const std::string& docName,
                   const std::string& output) {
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
    if (!printer.Finish()) {
        win::AbortDoc(dc);
        return false;
    }
    return win::EndDoc(dc) > 0;
}

}  // namespace Rtf
