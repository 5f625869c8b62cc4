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
    tablePage_ = 0;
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
        tablePage_ = 0;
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
    const bool resumed = begins && e->IsTable() && tablePage_ > 0;
    if (!resumed && !item_.text.empty() && !AddText(item_.text)) {
        if (begins) LeaveElement();
        position_ = at;
        return Stop::kFull;
    }
    // A table starts on a line of its own.
    if (begins && e->IsTable() && !line_.empty()) FlushLine();
    if (QMCug* grid = begins && e->IsTable() ? doc_->GridOf(e) : nullptr) {
        const TableEnd end = PrintTable(*grid, *e);
        if (end == TableEnd::kGoesOn) {
            // The next page starts at the table again, with its next table page.
            LeaveElement();
            position_ = at;
            return Stop::kFull;
        }
        // The reserved lines the table holds in the text are its rows on paper.
        int after = next;
        if (e->mate != nullptr && doc_->FindMarker(e->GetMateMarker(), after, 1) != 0) next = after;
        if (end == TableEnd::kFailed) {
            // A table the grid cannot lay out in pages ends the page; the text goes on after it.
            LeaveElement();
            position_ = next;
            return Stop::kFull;
        }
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

// Where the table stands on this page: the text rectangle's width, shrunk by its WIDTH
// and then centred on the page or put at its right edge as the table is justified.
void DraftPrinter::TableEdges(StackEntry& table, int& left, int& right) const {
    left = format_.text.left;
    right = format_.text.right;
    const int percent = table.GetTableWidth();
    if (percent >= 100) return;
    const int width = (right - left) * percent / 100;
    if (format_.justification == 2) left = (page_.left + page_.right - width) / 2;
    if (format_.justification == 3) left = page_.right - width;
    right = left + width;
}

// The table's next page through its grid; current y goes below it when the table ends here.
DraftPrinter::TableEnd DraftPrinter::PrintTable(QMCug& grid, StackEntry& table) {
    // The cells start inside the elements the table stands in, as on the screen.
    if (tablePage_ == 0) {
        tablePage_ = 1;
        view_->PassTagPathToGrid(grid, table);
    }
    TablePrintArea area;
    TableEdges(table, area.left, area.right);
    // A little room between the text above and the table's top border.
    constexpr int kTableGap = 6;
    area.top = y_ + kTableGap;
    area.textTop = format_.text.top;
    area.textBottom = format_.text.bottom;
    area.pageWidth = pageWidth_;
    area.pageHeight = pageHeight_;
    area.measuring = measuring_;
    area.preview = info_->preview;
    area.colours = colour_;
    area.tags = showTags_;
    const int end = grid.PrintTablePage(dc_, area, tablePage_);
    // The table drew with fonts of its own.
    selected_ = 0;
    if (colour_ && !measuring_) win::SetTextColor(dc_, format_.colour);
    if (end == 0 && !(info_->preview && !measuring_)) {
        ++tablePage_;
        return TableEnd::kGoesOn;
    }
    y_ = end > 0 ? std::min(end, static_cast<int>(format_.text.bottom)) : format_.text.bottom;
    x_ = format_.text.left;
    grid.EndTablePrint();
    tablePage_ = 0;
    return end < 0 ? TableEnd::kFailed : TableEnd::kEnded;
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
    const int tablePage = tablePage_;
    const bool measuring = measuring_, passed = tagPassed_;
    measuring_ = true;
    const bool fits = LayOut(from, stop) != Stop::kFull;
    line_ = line;
    saved_ = saved;
    format_ = format;
    item_ = item;
    position_ = position;
    tablePage_ = tablePage;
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
