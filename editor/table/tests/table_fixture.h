/*
 * Gives the grid tests a small document and keeps a record of what the grid does to its
 * surroundings. A test opens the section, the installed maker supplies the grid, and the placing
 * fixture then hands that grid a window and a view. Both keep what they are told in public fields
 * and answer the grid from those same fields. A test can therefore set a field first to steer an
 * answer, or read it afterwards to see what the grid asked for. Opening has to come first, because
 * the grid is looked up in the opened document.
 */
#pragma once
// The editor table tests' fixture: a section with one table of two rows, opened with the
// table grid maker installed.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "editor/core/sgml_buffer.h"
#include "editor/core/tests/edit_fixture.h"
#include "editor/table/qm_cug_grid.h"

namespace editor_table_test {

using editor::table::GridCursor;
using editor::table::GridWindow;
using editor::table::QMCugGrid;

// The block as the grid writes it: its rows fill the five reserved lines.
constexpr const char* kBlock =
    "<WBK>\r\n"
    "   <STS/>\r\n"
    "   <TDA COLUMNCOUNT=\"2\" ROWCOUNT=\"2\">\r\n"
    "      <ROW AUTOHEIGHT=\"0\" HEIGHT=\"23.25\">\r\n"
    "         <CEL MERGEACROSS=\"1\">\r\n"
    "            <DTA TYPE=\"STRING\">Paint<BRK/>systems</DTA>\r\n"
    "         </CEL>\r\n"
    "      </ROW>\r\n"
    "      <ROW AUTOHEIGHT=\"0\" HEIGHT=\"24.00\">\r\n"
    "         <CEL>\r\n"
    "            <DTA TYPE=\"STRING\">Walls &amp; ceilings</DTA>\r\n"
    "         </CEL>\r\n"
    "         <CEL>\r\n"
    "            <DTA TYPE=\"STRING\">Two<ADD> more</ADD> coats<DEL> of gloss</DEL></DTA>\r\n"
    "         </CEL>\r\n"
    "      </ROW>\r\n"
    "   </TDA>\r\n"
    "</WBK>\r\n";

// A section with one table; the SGML form writes its reserved lines as bytes 0x05, which
// read back as "<BRL/>" markers do.
inline std::string Section(const std::string& tableAttributes, const std::string& reserved = "\x05\x05\x05\x05\x05") {
    // The attributes follow the table's tag name directly, so a non-empty value must begin with
    // its own blank. The block already ends in a line break, and the reserved bytes sit between it
    // and the closing tag with nothing added.
    return "<SEC><SCN>SECTION 09900</SCN>\x14\r\n<TXT>A.   Apply these systems:</TXT>\x14\r\n<TAB" + tableAttributes +
           ">\r\n" + kBlock + reserved + "</TAB>\x14\r\n<&END>\x14</SEC>\r\n";
}

// Logs the cell edits the grid records.
class CellRecords : public editor_test::Records {
public:
    void EditCell(editor::QMCug*, int column, int row, std::string_view oldText) override {
        // The old text is copied into the entry, so the log stays valid after the viewed text has
        // changed. Column comes before row: changing "[a] [b] x" in the first cell of the second
        // row logs "EditCell 0,1 [a] [b] x".
        log.push_back("EditCell " + std::to_string(column) + "," + std::to_string(row) + " " + std::string(oldText));
    }
};

class EditorTableGrid : public editor_test::EditorDocumentEditTest {
protected:
    // The maker is installed once the base fixture is ready and before the test body opens a
    // section, so the tables opened there get their grids from it.
    void SetUp() override {
        EditorDocumentEditTest::SetUp();
        editor::table::InstallGridMaker();
    }
    // The maker is taken out before the base fixture is torn down, the reverse of the order in
    // SetUp, so it does not stay set for later tests.
    void TearDown() override {
        editor::SetGridMaker(nullptr);
        EditorDocumentEditTest::TearDown();
    }
    // The grid of the first table.
    QMCugGrid& Grid() {
        // Walks the document's linked entries in order and stops at the first table begin whose
        // grid is a QMCugGrid. A null grid or one of another type fails the cast, and the walk
        // goes on. Finding none throws, so a caller never gets a dangling or null grid.
        for (const editor::StackEntry* e = doc->Head(); e != nullptr; e = e->next)
            if (e->IsTable() && e->IsBegin())
                if (auto* grid = dynamic_cast<QMCugGrid*>(doc->GridOf(e))) return *grid;
        throw std::runtime_error("no grid");
    }
};

// A grid window that remembers what it was asked.
class BareGridWindow : public GridWindow {
public:
    void Move(const win::RECT& r) override { rect = r; }
    void Show(bool on) override { shown = on; }
    bool IsShown() const override { return shown; }
    void SetPainting(bool on) override { painting = on; }
    void Invalidate() override { ++invalidated; }
    void Focus() override { focus = true; }
    bool HasFocus() const override { return focus; }
    void SetCapture(bool on) override { captured = on; }
    void SetCursor(GridCursor c) override { cursor = c; }
    void ShowTip(const std::string& text) override { tip = text; }
    // The caret starts at the end of the text with nothing selected, so a test that wants another
    // selection must call Select after the editor has opened.
    void OpenEditor(const win::RECT& cell, const std::string& text) override {
        editorRect = cell;
        editorText = text;
        editorOpen = true;
        editorStart = editorEnd = text.size();
    }
    std::string EditorText() const override { return editorText; }
    // Only the open flag changes. The last text and selection stay readable after the editor has
    // closed.
    void CloseEditor() override { editorOpen = false; }
    bool EditorOpen() const override { return editorOpen; }
    // Positions are cut to the text's length on reading, not when they are set, so the grid can
    // slice the text with them. With "Two" as the text, a stored selection of 4 to 9 is reported
    // as 3 to 3.
    void EditorSelection(std::size_t& start, std::size_t& end) const override {
        start = std::min(editorStart, editorText.size());
        end = std::min(editorEnd, editorText.size());
    }
    void SetEditorText(const std::string& text, std::size_t start, std::size_t end) override {
        editorText = text;
        editorStart = start;
        editorEnd = end;
    }
    void FocusEditor() override { editorFocus = true; }
    // The selection as a user makes it (the editing text's positions).
    void Select(std::size_t start, std::size_t end) {
        editorStart = start;
        editorEnd = end;
    }

    win::RECT rect{};
    win::RECT editorRect{};
    bool shown = false;
    bool painting = true;
    int invalidated = 0;
    bool focus = false;
    bool captured = false;
    GridCursor cursor = GridCursor::Arrow;
    std::string tip;
    std::string editorText;
    bool editorOpen = false;
    std::size_t editorStart = 0;
    std::size_t editorEnd = 0;
    bool editorFocus = false;
};

class RecordingView : public editor::GridView {
public:
    int GridTopLine() const override { return top; }
    int GridVisibleLines() const override { return visible; }
    int GridLaidOutLines() const override { return laidOut; }
    bool GridLayoutIncomplete() const override { return false; }
    void GridLayoutThrough(int line) override { laidOut = std::max(laidOut, line + 1); }
    void GridSetTopLine(int line) override { top = line; }
    void GridSetCaretLine(int line) override { caretLine = line; }
    int GridCaretOffset() const override { return caret; }
    void GridSetCaretOffset(int offset) override { caret = offset; }
    void GridLinesChanged(int first, int last) override {
        changed.push_back(std::to_string(first) + "-" + std::to_string(last));
    }
    void GridRepaint() override { ++repaints; }
    void GridStatus(int line, int column) override { status = std::to_string(line) + " Cl " + std::to_string(column); }
    win::HWND GridParentWindow() const override { return 0; }
    void GridSelect(int start, int end) override { selection = {start, end}; }
    void GridResetUndo() override { ++undoResets; }
    win::RECT GridClientArea() const override { return client; }
    void GridCaretPointSet(editor::QMCug&) override { ++caretReports; }
    // What the in-cell editor follows or checks, one line each.
    int GridOpenReferencedSection(const std::string& name) override {
        followed.push_back("section " + name);
        return 1;
    }
    int GridBrowseHyperlink(const std::string& address) override {
        followed.push_back("link " + address);
        return 1;
    }
    void GridCheckReference(const std::string& reference) override { followed.push_back("check " + reference); }
    // The text is overwritten even when there is no description; the result alone tells whether
    // the reference was found.
    bool GridDescribeReference(const std::string&, std::string& text) override {
        text = description;
        return !description.empty();
    }
    // Bracket Replacement's dialog: the items shown kept, the answer the test gives.
    int GridRunBracketDialog(editor::BracketScanState& state, std::vector<std::string> items,
                             const win::RECT&) override {
        bracketItems.push_back(std::move(items));
        // Calling an empty std::function throws, so a test that sets no answer gets Close. An
        // answer receives the state by reference and can fill in the choices as the dialog would.
        return bracketAnswer ? bracketAnswer(state) : editor::kBracketClose;
    }
    void GridSaveBracketSettings(editor::BracketScanState&) override { ++bracketSaves; }

    int top = 0;
    int visible = 20;
    int laidOut = 100;
    // No line is negative, so -1 shows that the caret line has not been set; the selection below
    // starts the same way.
    int caretLine = -1;
    int caret = 0;
    std::vector<std::string> changed;
    int repaints = 0;
    std::string status;
    std::pair<int, int> selection{-1, -1};
    int undoResets = 0;
    win::RECT client{0, 0, 800, 600};
    int caretReports = 0;
    std::vector<std::string> followed;
    std::string description;  // what a reference is described as (none: not found)
    std::vector<std::vector<std::string>> bracketItems;
    std::function<int(editor::BracketScanState&)> bracketAnswer;
    int bracketSaves = 0;
};

class EditorGridPlacing : public EditorTableGrid {
protected:
    // Opens the section with `reserved` reserved lines and lays the grid over lines 10 to
    // 10 + reserved - 1, its window a bare one.
    void OpenWithLines(int reserved) {
        // At least one reserved line is needed, because the table's place is found by searching
        // for the first of these characters.
        Open(Section("", std::string(static_cast<std::size_t>(reserved), editor::kTableLine)), false);
        const int run = static_cast<int>(doc->View().find(editor::kTableLine));
        begin = run - editor::kMarkerLength;
        auto owned = std::make_unique<BareGridWindow>();
        // The raw pointer is taken before ownership moves to the grid. It stays usable only as
        // long as the grid keeps this window.
        window = owned.get();
        Grid().SetWindow(std::move(owned));
        Grid().SetLayout(&view, 10, 10 + reserved - 1, begin, run + reserved + editor::kMarkerLength);
    }
    // Counts the reserved characters now in the document, so a test can see the run grow or
    // shrink. It relies on begin, which is fixed at opening, so text before the table must not
    // change length. The end marker stops the count; the grid's five lines give 5.
    int RunLength() const {
        const std::string_view text = doc->View();
        const std::size_t from = static_cast<std::size_t>(begin + editor::kMarkerLength);
        return static_cast<int>(text.find_first_not_of(editor::kTableLine, from) - from);
    }

    // The grid works through this object's address after OpenWithLines has returned, so it is a
    // member and not a local there.
    RecordingView view;
    BareGridWindow* window = nullptr;
    int begin = 0;
};

}  // namespace editor_table_test
