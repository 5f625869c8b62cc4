#pragma once
// The cell type that draws a cell's tagged text in mixed fonts, colours and justification
// into the cell's rectangle on a device context, breaking it into lines that fit, with
// the cell's border lines and background.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tables/cell_tokens.h"
#include "tables/grid_model.h"
#include "tagformat/tag_format.h"

namespace tables {

class TableGrid;

// Where a cell's link-like elements were drawn on the screen, for the grid's tool tips:
// hyperlinks, tailoring options, references (their drawn identifier) and titles.
struct CellLinkRegions {
    static constexpr std::size_t kMaxLinks = 8;
    static constexpr std::size_t kMaxRegions = 100;
    static constexpr std::size_t kMaxSaved = 6;
    static constexpr std::size_t kMaxText = 350;
    struct Link {
        std::string text;
        bool reference = false;  // the text is the drawn identifier, its description not looked up yet
    };
    struct Region {
        win::RECT rect;
        int link;
    };
    std::vector<Link> links;
    std::vector<Region> regions;
    int current = -1;
    std::vector<int> saved;
    void Clear() { *this = CellLinkRegions{}; }
};

// A border line of a printed cell, kept for the print engine to draw with the page's other
// lines; the clip is the cell's, filled in by the engine.
struct BorderLine {
    int x0, y0, x1, y1;
    int width;
    win::COLORREF colour;
    win::RECT clip{};
};

class QMCUGMultiFontType {
public:
    // `grid` (none: lines always drawn) gives BORDERS; the table's root element (its first
    // three characters) opens every cell when the table has it. A percentage outside 5 to
    // 500 is 100.
    QMCUGMultiFontType(const TableGrid* grid, const win::LOGFONTA& defaultFont, bool coloursOn,
                       const tagformat::TagFormatTable* formats, int percentage, std::string_view rootTag);
    ~QMCUGMultiFontType();
    QMCUGMultiFontType(const QMCUGMultiFontType&) = delete;
    QMCUGMultiFontType& operator=(const QMCUGMultiFontType&) = delete;

    static const char* GetName() { return "Multi-Font"; }
    static const char* GetUGID() { return "{84D7F189-7C25-4421-854D-D060C01A408F}"; }

    // Pushes a tag's element onto the stack every cell starts from (emptied first with
    // `reset`); without a format the tag text is looked up. 0 for no text or no such tag.
    int PushTagFormat(std::string_view tagText, const tagformat::TagFormat* format, bool reset);
    void BindFormats(const tagformat::TagFormatTable* formats);
    // Starts drawing on a device context (its fonts made anew).
    void BeginDevice(win::HDC dc);

    void SetShowTags(bool on) { showTags_ = on; }
    bool ShowTags() const { return showTags_; }
    void SetColoursOn(bool on) { coloursOn_ = on; }
    bool ColoursOn() const { return coloursOn_; }
    void SetPercentage(int percentage);
    int Percentage() const { return percentage_; }
    // Logical units per grid pixel on paper: printed font heights are scaled by it.
    void SetPrintScale(double scale) { printScale_ = scale > 0 ? scale : 1; }

    // The editor's additions. TAI elements none of whose options are among these (comma
    // separated) draw nothing; empty: every one draws.
    void SetTailoringOptions(std::string options) { tailoringOptions_ = std::move(options); }
    // While set (the cell being edited) the text is laid out to its end, past the
    // rectangle, with its tags hidden: OnDraw's result then tells the height it needs.
    void SetLayoutToEnd(bool on) { layoutToEnd_ = on; }
    // Where link-like elements are drawn on the screen is recorded here (none: not).
    void SetLinkRegions(CellLinkRegions* regions) { links_ = regions; }
    // The grid's highlight in the cells drawn next on the screen: offsets into the cell's
    // stored text, drawn white on black; an empty band marks the caret. (-1, -1): none.
    void SetHighlight(int start, int end) { highlight_ = {start, end}; }
    // Where the highlight's caret went in the last cell drawn with one: the top left of the
    // text at its start, or the right edge one text height above the bottom when the text
    // ends before it.
    bool HighlightCaret(win::POINT& at) const;

    // While set, printed cells add their border lines here in place of drawing them.
    void SetBorderSink(std::vector<BorderLine>* sink) { borderSink_ = sink; }

    // Draws the cell in the rectangle; `printing` selects paper's rules (white background
    // unless the cell sets one, BORDERS bit 0x2, the size percentage). The y below the
    // last line drawn.
    int OnDraw(win::HDC dc, const win::RECT& rect, const GridCell& cell, bool selected, bool printing);

private:
    // One drawing of a cell's text, token by token (multi_font_cell.cpp).
    struct CellPass;
    void DrawBorder(win::HDC dc, const win::RECT& rect, const GridCell& cell, bool printing) const;
    void FillBackground(win::HDC dc, const win::RECT& rect, const GridCell& cell, bool selected, bool printing) const;
    win::LOGFONTA FontFor(const CellTokenState& state, bool printing) const;
    // `continues`: the highlight goes on past the line, so its band reaches the right edge.
    void DrawLine(tagformat::TextLine& line, const win::RECT& rect, int& y, bool continues = false);
    void DrawBand(const win::RECT& rect, int y, int height, int shift, int lineEnd, bool continues);
    void AddPiece(tagformat::TextLine& line, const tagformat::TextRun& piece, bool merge, bool inside, bool caret);
    // The highlight's next edge after `at`, where a token is cut; npos when none.
    std::size_t NextEdge(std::size_t at) const;
    win::COLORREF TextColour(const CellTokenState& state, const GridCell& cell, bool selected,
                             const tagformat::TagFormat* opened) const;
    void OpenLink(const CellTokenState& state);
    void CloseLink();
    void RecordRun(const tagformat::TextRun& run, int y);

    const TableGrid* grid_;
    win::LOGFONTA defaultFont_;
    bool coloursOn_;
    bool showTags_ = false;
    int percentage_ = 100;
    double printScale_ = 1;
    const tagformat::TagFormatTable* formats_ = nullptr;
    tagformat::RevisionColours revisions_ = tagformat::kEditorRevisionDefaults;
    CellTokenState base_;
    tagformat::FontCache cache_;
    win::HFONT baseFont_ = 0;
    int lastLineHeight_ = 0;
    std::string tailoringOptions_;
    bool layoutToEnd_ = false;
    CellLinkRegions* links_ = nullptr;
    std::vector<BorderLine>* borderSink_ = nullptr;
    struct Band {
        int start = -1, end = -1;
    } highlight_;
    // Highlighted pieces of the pending line, each filled black behind its text.
    struct Piece {
        int x, width, height;
    };
    bool highlighting_ = false;  // in the cell being drawn
    std::vector<Piece> bandPieces_;
    bool lineStartsInBand_ = false;
    bool lineEndsInBand_ = false;
    std::optional<Piece> caretPiece_;  // the pending piece at the highlight's start
    bool caretPlaced_ = false;
    win::POINT caret_{};
};

}  // namespace tables
