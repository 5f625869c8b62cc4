#pragma once
// Draft printing: the open file laid out page by page as the view shows it (fonts,
// colours, margins and justification per element, tags when shown, revisions) on a
// printer context with 72 logical units to the inch, each page closed by a centred
// "Page %s". Pages that are not output are laid out in measuring mode, without drawing.
// A table prints through its grid, as the grid shows it, over as many pages as it takes.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/core/display_item.h"
#include "platform/win_types.h"

namespace editor {
class CQMEditorDoc;
class QMCug;
class StackEntry;
}  // namespace editor

namespace editor::view {

class CQMEditorView;

// The preview window's runner (the Qt layer installs it): true when Print was chosen in it.
void SetPreviewRunner(std::function<bool(CQMEditorView&)> runner);

// What the print loop knows of the job: the dialog's page range and the page at hand.
struct CPrintInfo {
    int minPage = 1;
    int maxPage = 0xFFFF;
    int fromPage = 1;
    int toPage = 0xFFFF;
    int currentPage = 1;
    bool preview = false;
    bool continuePrinting = true;
    win::DWORD flags = 0;
};

// One run of text with one font and colour on the line being built.
struct PrintRun {
    static constexpr std::size_t kMaxText = 199;
    std::string text;
    int scriptLevel = 0;
    int justification = 1;
    int x = 0;
    win::HFONT font = 0;
    int width = 0;
    int height = 0;
    win::COLORREF colour = 0;
};

class DraftPrinter {
public:
    static constexpr int kUnitsPerInch = 72;
    static constexpr int kFontSlots = 16;

    DraftPrinter() = default;
    ~DraftPrinter();
    DraftPrinter(const DraftPrinter&) = delete;
    DraftPrinter& operator=(const DraftPrinter&) = delete;

    // Attaches the view, the printer context and the job, sets up the page and lays out
    // the pages before the first one asked for.
    void Begin(CQMEditorView& view, win::HDC dc, CPrintInfo& info);
    // Lays out (measuring) pages 1 to page - 1 from the start of the text.
    void SkipPages(int page);
    // Lays out and draws the current page.
    void PrintPage();
    // Restores the colour and drops fonts and line.
    void End();

    bool TextRemains() const { return position_ >= 0; }
    int PageWidth() const { return pageWidth_; }
    int PageHeight() const { return pageHeight_; }

private:
    enum class Stop { kEnd, kFull, kBreak };
    enum class TableEnd { kEnded, kGoesOn, kFailed };
    struct Format {
        win::LOGFONTA font{};
        int scriptLevel = 0;
        win::RECT text{};
        int justification = 1;
        win::COLORREF colour = 0;
    };
    struct Slot {
        win::LOGFONTA key{};
        win::HFONT font = 0;
    };

    void SetUpPage();
    void StartPage();
    void FinishPage();
    Stop LayOut(int from, int stop);
    Stop TakeItem(int at, int& next);
    TableEnd PrintTable(QMCug& grid, StackEntry& table);
    void TableEdges(StackEntry& table, int& left, int& right) const;
    void EnterElement(StackEntry& e);
    void LeaveElement();
    bool AddText(const std::string& text);
    void MeasureText(const std::string& text, int& width, int& height);
    void FlushLine();
    void DrawRuns(int lineHeight);
    bool MeasureAhead(int from);
    void PrintPageNumber();
    win::HFONT GetCachedFont(const win::LOGFONTA& font);
    void SelectFont(win::HFONT font);
    bool LineUses(win::HFONT font) const;

    CQMEditorView* view_ = nullptr;
    CQMEditorDoc* doc_ = nullptr;
    win::HDC dc_ = 0;
    CPrintInfo* info_ = nullptr;
    int start_ = 0;
    int position_ = 0;
    int tablePage_ = 0;  // the table page the next page prints of the table at hand; 0: none
    DisplayItem item_;
    win::RECT page_{};
    Format format_;
    std::vector<Format> saved_;
    win::COLORREF defaultColour_ = 0;
    std::array<Slot, kFontSlots> cache_{};
    win::HFONT pageNumberFont_ = 0;
    win::HFONT startFont_ = 0;
    win::HFONT selected_ = 0;
    bool measuring_ = false;
    bool showTags_ = false;
    bool revisions_ = false;
    bool colour_ = false;
    bool tagPassed_ = false;
    int savedMapMode_ = 0;
    win::SIZE savedWindow_{};
    win::SIZE savedViewport_{};
    int x_ = 0;
    int y_ = 0;
    int pageWidth_ = 0;
    int pageHeight_ = 0;
    int dpiX_ = 72;
    int dpiY_ = 72;
    int offsetX_ = 0;
    int offsetY_ = 0;
    std::vector<PrintRun> line_;
};

}  // namespace editor::view
