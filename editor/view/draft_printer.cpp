#include "editor/view/draft_printer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "editor/core/entry_format.h"
#include "editor/core/qm_editor_doc.h"
#include "editor/core/table_grid.h"
#include "editor/view/qm_editor_view.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/fonts.h"
#include "platform/gdi/gdi_objects.h"

namespace editor::view {

namespace {

constexpr std::size_t kMaxTabBlanks = 20;
constexpr std::size_t kMaxNumberText = 200;
constexpr int kCellGap = 6;  // units kept blank at the right of each table column

// The grid's tabbed text as rows of cell texts.
std::vector<std::vector<std::string>> GridRows(const std::string& tabbed) {
    std::vector<std::vector<std::string>> rows;
    std::size_t from = 0;
    while (from < tabbed.size()) {
        std::size_t end = tabbed.find("\r\n", from);
        if (end == std::string::npos) end = tabbed.size();
        std::vector<std::string>& row = rows.emplace_back();
        for (std::size_t at = from;;) {
            const std::size_t tab = std::min(tabbed.find('\t', at), end);
            row.push_back(tabbed.substr(at, tab - at));
            if (tab >= end) break;
            at = tab + 1;
        }
        from = end + 2;
    }
    return rows;
}

int Scale(int value, int dpi) { return dpi > 0 ? value * DraftPrinter::kUnitsPerInch / dpi : value; }
int Inches(double inches) { return static_cast<int>(inches * DraftPrinter::kUnitsPerInch); }

}  // namespace

DraftPrinter::~DraftPrinter() { End(); }

void DraftPrinter::Begin(CQMEditorView& view, win::HDC dc, CPrintInfo& info) {
    view_ = &view;
    doc_ = view.GetDocument();
    dc_ = dc;
    info_ = &info;
    showTags_ = view.Options().tags != 0;
    revisions_ = view.Options().revisions != 0;
    const int colours = win::GetDeviceCaps(dc, win::NUMCOLORS);
    colour_ = view.Options().colors != 0 && (colours < 0 || colours > 4);
    dpiX_ = std::max(1, win::GetDeviceCaps(dc, win::LOGPIXELSX));
    dpiY_ = std::max(1, win::GetDeviceCaps(dc, win::LOGPIXELSY));
    SetUpPage();
    startFont_ = static_cast<win::HFONT>(win::GetStockObject(win::SYSTEM_FONT));
    if (StackEntry* root = doc_ != nullptr ? doc_->EntryAt(0) : nullptr) format_.font = GetLogFont(*root, revisions_);
    pageNumberFont_ = win::CreateFontIndirect(&format_.font);
    defaultColour_ = win::SetTextColor(dc, 0);
    win::SetTextColor(dc, defaultColour_);
    win::SetBkMode(dc, win::TRANSPARENT);
    format_.colour = defaultColour_;
    format_.justification = 1;
    format_.text = page_;
    position_ = start_ = 0;
    tableRow_ = 0;
    SkipPages(info.fromPage);
}

void DraftPrinter::SetUpPage() {
    pageWidth_ = Scale(win::GetDeviceCaps(dc_, win::HORZRES), dpiX_);
    pageHeight_ = Scale(win::GetDeviceCaps(dc_, win::VERTRES), dpiY_);
    offsetX_ = Scale(win::GetDeviceCaps(dc_, win::PHYSICALOFFSETX), dpiX_);
    offsetY_ = Scale(win::GetDeviceCaps(dc_, win::PHYSICALOFFSETY), dpiY_);
    item_.tabText.assign(std::min<std::size_t>(static_cast<std::size_t>(std::max(0, view_->TabWidth())), kMaxTabBlanks),
                         ' ');
    page_ = {0, std::max(0, Inches(view_->TopMargin()) - offsetY_), pageWidth_,
             pageHeight_ - std::max(0, Inches(view_->BottomMargin()) - offsetY_)};
}

void DraftPrinter::SkipPages(int page) {
    const int current = info_->currentPage;
    measuring_ = true;
    for (int p = 1; p < page && TextRemains() && p >= info_->minPage && p <= info_->maxPage; ++p) {
        info_->currentPage = p;
        PrintPage();
    }
    info_->currentPage = current;
    measuring_ = false;
}

void DraftPrinter::StartPage() {
    savedMapMode_ = win::SetMapMode(dc_, win::MM_ISOTROPIC);
    win::SetWindowExtEx(dc_, kUnitsPerInch, kUnitsPerInch, &savedWindow_);
    win::SetViewportExtEx(dc_, dpiX_, dpiY_, &savedViewport_);
    x_ = format_.text.left;
    y_ = format_.text.top;
}

void DraftPrinter::PrintPage() {
    StartPage();
    // A page that continues an unformatted table repeats its header first.
    if (item_.inTable != 0 && item_.headStart >= 0 && position_ > item_.headEnd) {
        const int resume = position_;
        const win::RECT text = format_.text;
        std::vector<PrintRun> pending;
        pending.swap(line_);
        if (LayOut(item_.headStart, item_.headEnd) != Stop::kFull && !line_.empty()) FlushLine();
        line_.swap(pending);
        format_.text = text;
        position_ = resume;
    }
    if (!line_.empty()) x_ = line_.back().x + line_.back().width;
    const Stop stop = TextRemains() ? LayOut(position_, -1) : Stop::kEnd;
    const bool outside = info_->currentPage < info_->minPage || info_->currentPage > info_->maxPage;
    if (stop == Stop::kEnd || outside) {
        FlushLine();
        info_->maxPage = std::min(info_->maxPage, info_->currentPage);
    }
    FinishPage();
    if (info_->preview && !measuring_) {
        position_ = start_;
        tableRow_ = 0;
    }
}

void DraftPrinter::FinishPage() {
    PrintPageNumber();
    win::SetViewportExtEx(dc_, savedViewport_.cx, savedViewport_.cy, nullptr);
    win::SetWindowExtEx(dc_, savedWindow_.cx, savedWindow_.cy, nullptr);
    win::SetMapMode(dc_, savedMapMode_);
}

DraftPrinter::Stop DraftPrinter::LayOut(int from, int stop) {
    for (int at = from;;) {
        if (stop >= 0 && at >= stop) {
            position_ = at;
            return Stop::kEnd;
        }
        const int wasInTable = item_.inTable;
        int next = doc_->ScanDisplayItem(at, item_, showTags_, colour_);
        // A new table has no header until its THD is met.
        if (item_.inTable != 0 && wasInTable == 0) item_.headStart = item_.headEnd = -1;
        if (next < 0) {
            position_ = -1;
            return Stop::kEnd;
        }
        const Stop result = TakeItem(at, next);
        if (result != Stop::kEnd) return result;
        at = next;
    }
}

// One display item; kEnd means "go on", kFull and kBreak end the page with position_ at
// the next page's start. A table with a grid prints its cells and goes on at its end tag.
DraftPrinter::Stop DraftPrinter::TakeItem(int at, int& next) {
    StackEntry* e = item_.element;
    if (item_.need != 0) {
        item_.need = 0;
        if (!line_.empty() || y_ > format_.text.top) {
            if (!MeasureAhead(next)) {
                position_ = at;
                return Stop::kFull;
            }
        }
    }
    const bool begins = e != nullptr && e->IsBegin();
    if (e != nullptr) tagPassed_ = true;
    if (begins) EnterElement(*e);
    // A table going on from the page before shows its tag once only.
    const bool resumed = begins && e->IsTable() && tableRow_ > 0;
    if (!resumed && !item_.text.empty() && !AddText(item_.text)) {
        if (begins) LeaveElement();
        position_ = at;
        return Stop::kFull;
    }
    // A table starts on a line of its own.
    if (begins && e->IsTable() && !line_.empty()) FlushLine();
    if (QMCug* grid = begins && e->IsTable() ? doc_->GridOf(e) : nullptr) {
        if (!PrintGrid(*grid)) {
            LeaveElement();
            position_ = at;
            return Stop::kFull;
        }
        // The reserved lines the table holds in the text are its rows on paper.
        int end = next;
        if (e->mate != nullptr && doc_->FindMarker(e->GetMateMarker(), end, 1) != 0) next = end;
    }
    if (e != nullptr && e->IsEnd()) LeaveElement();
    if (item_.lineBreak != 0) FlushLine();
    if (item_.pageBreak != 0) {
        item_.pageBreak = 0;
        FlushLine();
        position_ = next;
        return Stop::kBreak;
    }
    return Stop::kEnd;
}

// The grid's rows from tableRow_ on, the text width shared equally among the columns;
// false when the page fills first, tableRow_ then being the row the next page starts with.
bool DraftPrinter::PrintGrid(QMCug& grid) {
    const std::vector<std::vector<std::string>> rows = GridRows(grid.GetTabbedText());
    std::size_t columns = 1;
    for (const std::vector<std::string>& row : rows) columns = std::max(columns, row.size());
    if (const win::HFONT font = GetCachedFont(format_.font)) SelectFont(font);
    win::TEXTMETRICA tm{};
    win::GetTextMetrics(dc_, &tm);
    const int lineHeight = tm.tmHeight + tm.tmInternalLeading;
    const int width = (format_.text.right - format_.text.left) / static_cast<int>(columns);
    if (colour_ && !measuring_) win::SetTextColor(dc_, format_.colour);
    for (; tableRow_ < rows.size(); ++tableRow_) {
        std::vector<std::vector<std::string>> cells;
        std::size_t lines = 1;
        for (const std::string& cell : rows[tableRow_]) {
            cells.push_back(WrapCell(cell, width - kCellGap));
            lines = std::max(lines, cells.back().size());
        }
        const int height = lineHeight * static_cast<int>(lines);
        // A row taller than a page prints on a page of its own, cut at its bottom.
        if (y_ + height > format_.text.bottom && y_ > format_.text.top) return false;
        for (std::size_t c = 0; c < cells.size() && !measuring_; ++c)
            for (std::size_t l = 0; l < cells[c].size(); ++l)
                win::TextOut(dc_, format_.text.left + static_cast<int>(c) * width,
                             y_ + static_cast<int>(l) * lineHeight + tm.tmInternalLeading, cells[c][l].data(),
                             static_cast<int>(cells[c][l].size()));
        y_ += height;
    }
    tableRow_ = 0;
    x_ = format_.text.left;
    return true;
}

// A cell's text in lines no wider than `width`, broken at blanks; a word wider than the
// column is broken where it reaches the edge.
std::vector<std::string> DraftPrinter::WrapCell(const std::string& text, int width) {
    std::vector<std::string> lines;
    std::string line;
    auto fits = [&](const std::string& candidate) {
        int w = 0, h = 0;
        MeasureText(candidate, w, h);
        return w <= width;
    };
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t blank = std::min(text.find(' ', at), text.size());
        std::string word = text.substr(at, blank - at);
        at = blank + 1;
        if (word.empty()) continue;
        const std::string joined = line.empty() ? word : line + " " + word;
        if (fits(joined)) {
            line = joined;
            continue;
        }
        if (!line.empty()) lines.push_back(line);
        line.clear();
        while (!word.empty() && !fits(word)) {
            std::size_t n = word.size() - 1;
            while (n > 1 && !fits(word.substr(0, n))) --n;
            lines.push_back(word.substr(0, n));
            word.erase(0, n);
        }
        line = word;
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

void DraftPrinter::EnterElement(StackEntry& e) {
    saved_.push_back(format_);
    if (e.IsSubpart() && doc_->NumberingStyle() > 1 && !e.GetNumberText().empty()) {
        item_.text = (item_.text + e.GetNumberText()).substr(0, kMaxNumberText);
    }
    if (e.HasOwnFont()) {
        format_.font = GetLogFont(e, revisions_);
        format_.scriptLevel = GetScriptLevel(e);
    }
    if (e.HasMargins()) {
        double left = 0, right = 0, first = 0;
        e.GetIndentTotals(left, right, first);
        format_.text.left = std::max(0, Inches(left) - offsetX_);
        format_.text.right = pageWidth_ - std::max(0, Inches(right) - offsetX_);
        if (line_.empty()) x_ = format_.text.left + Inches(first);
    }
    if (e.HasJustification()) format_.justification = e.GetEffectiveJustification();
    if (colour_ && e.HasColors()) format_.colour = GetTextColor(e, false);
}

void DraftPrinter::LeaveElement() {
    if (saved_.empty()) return;
    format_ = saved_.back();
    saved_.pop_back();
    if (line_.empty()) x_ = format_.text.left;
}

void DraftPrinter::MeasureText(const std::string& text, int& width, int& height) {
    win::SIZE size{};
    win::GetTextExtentPoint32(dc_, text.data(), static_cast<int>(text.size()), &size);
    width = size.cx;
    height = size.cy;
    if (format_.scriptLevel < 0) height = height * 9 / 10;
    if (format_.scriptLevel > 0) height = height * 10 / 6;
}

bool DraftPrinter::AddText(const std::string& text) {
    const win::HFONT font = GetCachedFont(format_.font);
    if (font != 0) SelectFont(font);
    int width = 0, height = 0;
    MeasureText(text, width, height);
    if (x_ + width > format_.text.right && !line_.empty() && text[0] != ',' && text[0] != '.') FlushLine();
    if (y_ + height > format_.text.bottom && (y_ > format_.text.top || !line_.empty())) return false;
    PrintRun* last = line_.empty() ? nullptr : &line_.back();
    if (!tagPassed_ && last != nullptr && last->x + last->width == x_ &&
        last->text.size() + text.size() <= PrintRun::kMaxText) {
        last->text += text;
        last->width += width;
    } else {
        line_.push_back({text.substr(0, PrintRun::kMaxText), format_.scriptLevel, format_.justification, x_,
                         font != 0 ? font : selected_, width, height, format_.colour});
    }
    tagPassed_ = false;
    x_ += width;
    return true;
}

void DraftPrinter::FlushLine() {
    int lineHeight = 0;
    if (line_.empty()) {
        win::TEXTMETRICA tm{};
        if (const win::HFONT font = GetCachedFont(format_.font)) SelectFont(font);
        win::GetTextMetrics(dc_, &tm);
        lineHeight = tm.tmHeight + tm.tmInternalLeading;
    } else {
        for (const PrintRun& run : line_) lineHeight = std::max(lineHeight, run.height);
        DrawRuns(lineHeight);
        line_.clear();
    }
    y_ += lineHeight;
    x_ = format_.text.left;
}

void DraftPrinter::DrawRuns(int lineHeight) {
    const int justification = line_.back().justification;
    if (justification == 2 || justification == 3) {
        PrintRun& last = line_.back();
        last.text.erase(last.text.find_last_not_of(' ') + 1);
        SelectFont(last.font);
        win::SIZE size{};
        win::GetTextExtentPoint32(dc_, last.text.data(), static_cast<int>(last.text.size()), &size);
        last.width = size.cx;
        int total = 0;
        for (const PrintRun& run : line_) total += run.width;
        int x = justification == 2 ? (format_.text.right + format_.text.left - total) / 2 : format_.text.right - total;
        for (PrintRun& run : line_) {
            run.x = x;
            x += run.width;
        }
    }
    if (measuring_) return;
    for (const PrintRun& run : line_) {
        SelectFont(run.font);
        if (colour_) win::SetTextColor(dc_, run.colour);
        win::TextOut(dc_, run.x, y_ + lineHeight - run.height, run.text.data(), static_cast<int>(run.text.size()));
    }
}

// Whether what follows the NED tag, up to the end of the element holding it, still fits
// on this page.
bool DraftPrinter::MeasureAhead(int from) {
    StackEntry* ned = doc_->EntryAt(from - kMarkerLength);
    int stop = -1;
    if (ned != nullptr && ned->parent != nullptr) {
        int at = from;
        if (doc_->FindMarker(ned->parent->GetMateMarker(), at, 1) != 0) stop = at;
    }
    const std::vector<PrintRun> line = line_;
    const std::vector<Format> saved = saved_;
    const Format format = format_;
    const DisplayItem item = item_;
    const int position = position_, x = x_, y = y_;
    const std::size_t tableRow = tableRow_;
    const bool measuring = measuring_, passed = tagPassed_;
    measuring_ = true;
    const bool fits = LayOut(from, stop) != Stop::kFull;
    line_ = line;
    saved_ = saved;
    format_ = format;
    item_ = item;
    position_ = position;
    tableRow_ = tableRow;
    x_ = x;
    y_ = y;
    measuring_ = measuring;
    tagPassed_ = passed;
    return fits;
}

void DraftPrinter::PrintPageNumber() {
    SelectFont(pageNumberFont_);
    char text[32];
    std::snprintf(text, sizeof text, "Page %d", info_->currentPage);
    win::SIZE size{};
    win::GetTextExtentPoint32(dc_, text, static_cast<int>(std::strlen(text)), &size);
    if (measuring_) return;
    win::TextOut(dc_, (page_.left + page_.right - size.cx) / 2, page_.bottom + 2 * size.cy, text,
                 static_cast<int>(std::strlen(text)));
}

bool DraftPrinter::LineUses(win::HFONT font) const {
    return std::any_of(line_.begin(), line_.end(), [font](const PrintRun& run) { return run.font == font; });
}

win::HFONT DraftPrinter::GetCachedFont(const win::LOGFONTA& font) {
    for (const Slot& slot : cache_)
        if (slot.font != 0 && std::memcmp(&slot.key, &font, sizeof font) == 0) return slot.font;
    auto free = std::find_if(cache_.begin(), cache_.end(), [](const Slot& s) { return s.font == 0; });
    if (free == cache_.end()) {
        free = std::find_if(cache_.begin(), cache_.end(), [this](const Slot& s) { return !LineUses(s.font); });
        if (free == cache_.end()) return 0;
        if (selected_ == free->font) SelectFont(pageNumberFont_ != 0 ? pageNumberFont_ : startFont_);
        win::DeleteObject(free->font);
        free->font = 0;
    }
    free->key = font;
    free->font = win::CreateFontIndirect(&font);
    return free->font;
}

void DraftPrinter::SelectFont(win::HFONT font) {
    if (font == 0 || font == selected_) return;
    win::SelectObject(dc_, font);
    selected_ = font;
}

void DraftPrinter::End() {
    if (dc_ == 0) return;
    if (colour_) win::SetTextColor(dc_, defaultColour_);
    win::SelectObject(dc_, startFont_);
    for (Slot& slot : cache_) {
        if (slot.font != 0) win::DeleteObject(slot.font);
        slot = {};
    }
    if (pageNumberFont_ != 0) win::DeleteObject(pageNumberFont_);
    pageNumberFont_ = selected_ = 0;
    line_.clear();
    dc_ = 0;
}

}  // namespace editor::view
