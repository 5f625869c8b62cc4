// The table grids in the view: layout records the lines each grid covers, painting places
// each grid's window over its table's reserved lines and hides the ones it did not reach,
// and the caret keys enter a grid they cross.
#include <algorithm>
#include <cstdio>
#include <functional>

#include "editor/core/entry_format.h"
#include "editor/view/qm_editor_view.h"
#include "editor/view/table_properties.h"
#include "platform/gdi/device_context.h"
#include "tagformat/tag_format.h"

namespace editor::view {

namespace {

// Ties the table grids to the text view. Layout tells each grid its lines and offsets, painting
// places its window and notes it in paintedGrids_, and the end of a paint hides grids not reached
// and turns the list into shownGrids_. Caret keys that cross a table's begin marker enter its
// grid, which becomes activeGrid_, the target of the table commands. The grid calls back for
// scrolling, status, relayout and the return of the focus. The document owns the grids, so a
// stored pointer has to pass OwnsGrid before it is used.
constexpr double kUnitsPerInch = 72.0;
constexpr int kCentred = 2;
constexpr int kRight = 3;

// The dialog's view of a grid's rows.
class PropertyRows : public TablePropertyGrid {
public:
    // Holds a reference, so the grid must outlive the dialog that uses these rows.
    explicit PropertyRows(const QMCug& grid) : grid_(grid) {}
    int GetNumberRows() const override { return grid_.RowCount(); }
    int GetRowBlockEnd(int row) const override { return grid_.RowBlockEnd(row); }

private:
    const QMCug& grid_;
};

// Tells a missing attribute from one out of range: with fallback 1, range 0 to 8 and outside 0, no
// HEADERROWS gives 1 but a value of 12 gives 0.
int AttributeIn(const StackEntry& e, const char* name, int fallback, int low, int high, int outside) {
    int value = fallback;
    if (!e.GetAttributeInt(name, value, false)) return fallback;
    return value < low || value > high ? outside : value;
}

// An attribute set to the number, or removed when it has its default.
void SetOrRemove(StackEntry& e, const char* name, int value, int byDefault) {
    if (value == byDefault) {
        e.RemoveAttribute(name);
    } else {
        e.SetAttribute(name, std::to_string(value));
    }
}

// Accepts either tag of a table and gives the begin tag, to which the grid belongs. Null for no
// entry, for another element or for an end tag without a mate.
const StackEntry* BeginOf(const StackEntry* table) {
    if (table == nullptr || !table->IsTable()) return nullptr;
    return table->IsBegin() ? table : table->mate;
}

}  // namespace

void CQMEditorView::RecordGridLine(StackEntry* table, int line, int runOffset, int tableLine) {
    QMCug* grid = doc_->GridOf(BeginOf(table));
    if (grid == nullptr || tableLine < 1) return;
    const int begin = runOffset - (tableLine - 1) - kMarkerLength;
    const int first = line - (tableLine - 1);
    const int last = first + grid->ReservedLineCount() - 1;
    grid->SetLayout(this, first, last, begin, begin + 2 * kMarkerLength + grid->ReservedLineCount());
}

void CQMEditorView::PlaceTableGrid(StackEntry* table, const LineEntry& line, int top, int height, int tableLine) {
    StackEntry* begin = const_cast<StackEntry*>(BeginOf(table));
    QMCug* grid = doc_->GridOf(begin);
    if (grid == nullptr || tableLine < 1) return;
    // Painting can come here for several lines of one table, but the list needs the grid once.
    if (std::find(paintedGrids_.begin(), paintedGrids_.end(), grid) == paintedGrids_.end()) {
        paintedGrids_.push_back(grid);
    }
    // The grid shows selected while the text selection spans all of its lines.
    const int lo = std::min(selStart_, selEnd_);
    const int hi = std::max(selStart_, selEnd_);
    const bool selected =
        selectionShown_ && lo < hi && LineFromOffset(lo) <= grid->FirstLine() && LineFromOffset(hi) >= grid->LastLine();
    // Passed on when it changes, not at every painted line.
    if (selected != grid->WholeTableSelected()) grid->SelectWholeTable(selected);
    int left = 0;
    int right = 0;
    int justification = line.justification;
    ComputeIndentation(*begin, left, right, justification, kUnitsPerInch);
    // A left table gets the space between both indents, a centred or right one all the space up to
    // the right indent. With a page width of 468, left 36, right 0 and WIDTH 50, a left table is
    // 216 wide at 36, a centred one 234 wide at 117 and a right one 234 wide at 234, before run
    // start and scrolling are added.
    const int limit = pageWidth_ - right;
    const bool leftTable = justification != kCentred && justification != kRight;
    const int usable = std::max(0, leftTable ? limit - left : limit);
    const int percent = begin->GetTableWidth();
    const int width = percent >= 100 ? usable : usable * percent / 100;
    int x = leftTable ? left : justification == kCentred ? (usable - width) / 2 : usable - width;
    x += kRunStart - hScroll_ * kScrollStep;
    const int gridTop = top + height + 1 - (tableLine - 1) * height;
    win::POINT corners[2] = {{x, gridTop}, {x + width, gridTop + (grid->ReservedLineCount() - 1) * height - 1}};
    // The window is placed in device units, whereas the painting works in logical ones.
    win::LPtoDP(dc_, corners, 2);
    // The tag path and the display options go in before PlaceWindow, as the grid fits its cells
    // when placed.
    PassTagPathToGrid(*grid, *begin);
    grid->SetShowTags(options_.tags != 0, options_.colors != 0);
    grid->PlaceWindow(win::RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y});
}

void CQMEditorView::HideUndrawnGrids() {
    // Sorted by address for the binary searches here and, once swapped into shownGrids_, in
    // HasGrid.
    std::sort(paintedGrids_.begin(), paintedGrids_.end(), std::less<QMCug*>());
    // A grid whose table was deleted since the last paint is gone with it.
    for (QMCug* grid : shownGrids_) {
        if (!std::binary_search(paintedGrids_.begin(), paintedGrids_.end(), grid, std::less<QMCug*>()) &&
            doc_->OwnsGrid(grid)) {
            grid->HideWindow();
        }
    }
    // The grids just painted become the shown ones, and the old list is emptied for the next
    // paint.
    shownGrids_.swap(paintedGrids_);
    paintedGrids_.clear();
}

bool CQMEditorView::HasGrid(const QMCug* grid) const {
    // Compares addresses without touching the grid, so the pointer may be stale.
    return std::binary_search(shownGrids_.begin(), shownGrids_.end(), const_cast<QMCug*>(grid), std::less<QMCug*>());
}

void CQMEditorView::BroadcastToGrids(bool on) {
    for (QMCug* grid : shownGrids_) {
        // The list dates from the last paint, and a table may have been deleted since.
        if (doc_->OwnsGrid(grid)) grid->SetPainting(on);
    }
}

std::uint32_t CQMEditorView::GetTableDrawFlags() const {
    std::uint32_t flags = tagformat::kHideNotes;
    if (options_.units == 1) flags |= tagformat::kEnglishOnly;
    if (options_.units == 2) flags |= tagformat::kMetricOnly;
    if (options_.revisions == 0) flags |= tagformat::kHideRevisions;
    return flags;
}

void CQMEditorView::PassTagPathToGrid(QMCug& grid, const StackEntry& table) const {
    std::vector<const StackEntry*> path;
    // The parents come innermost first; the reversed loop below hands them over from the outermost
    // in, with `first` true for that one alone.
    for (const StackEntry* e = table.parent; e != nullptr; e = e->parent) path.push_back(e);
    bool first = true;
    for (auto e = path.rbegin(); e != path.rend(); ++e) {
        const std::string tag = (*e)->FormatTag(false);
        // Cuts off the angle brackets: "<SEC>" is passed as "SEC". The view points into `tag`,
        // which lives until the end of this turn.
        grid.SetDrawFormat(std::string_view(tag).substr(1, tag.size() - 2), first);
        first = false;
    }
}

// The cells' fonts follow the zoom as the text's do; each grid refits at its next placing.
void CQMEditorView::RescaleTableFormats() {
    if (doc_ == nullptr) return;
    constexpr double kScreenPixelsPerInch = 96.0;
    for (const StackEntry* e = doc_->Head(); e != nullptr; e = e->next) {
        if (QMCug* grid = e->IsTable() && e->IsBegin() ? doc_->GridOf(e) : nullptr) {
            // A zoom_ of 96 is full size; 144 gives a scale of 1.5.
            grid->SetFormatScale(zoom_ / kScreenPixelsPerInch);
            grid->ClearFitted();
        }
    }
}

void CQMEditorView::ScrollToGridRow(QMCug& grid, int column, int row) {
    const int line = grid.GetCurrentCellY(0);
    if (line - 1 < topLine_ || line + 2 > topLine_ + visibleLines_) {
        SetTopLine(std::max(0, line - visibleLines_ / 2));
        viewPinned_ = true;
        if (host_ != nullptr) host_->Invalidate(nullptr, true);
    }
    GridStatus(line, column + 1);
    grid.SetCurrentCell(column, row);
}

void CQMEditorView::ForwardKeyToGrid(QMCug& grid) {
    // No key is passed on, whatever the name says: the grid becomes active and opens a cell edit.
    // EnterGridAt sets the current cell beforehand.
    activeGrid_ = &grid;
    grid.EditCell(-1, -1);
    selectionShown_ = false;
}

bool CQMEditorView::EnterGridAt(int marker, int column, int row) {
    const StackEntry* e =
        marker >= 0 && marker + kMarkerLength <= doc_->Length() ? DecodeMarker(doc_->Text() + marker) : nullptr;
    QMCug* grid = doc_->GridOf(BeginOf(e));
    // A grid without a window cannot take the edit; the false return comes before any change to
    // caret or scrolling.
    if (grid == nullptr || !grid->HasWindow()) return false;
    caretOffset_ = marker;
    caretLine_ = LineFromOffset(marker);
    // A negative column or row stands for the last one, which the caller need not know.
    if (column < 0) column = grid->ColumnCount() - 1;
    if (row < 0) row = grid->RowCount() - 1;
    ScrollToGridRow(*grid, column, row);
    ForwardKeyToGrid(*grid);
    return true;
}

int CQMEditorView::TableCrossed(int from, int to) const {
    const char* text = doc_->Text();
    const int lo = std::max(0, std::min(from, to));
    // Stops at the last offset where a whole marker still fits. The range includes its lower end
    // but not its upper: moving from 50 to 40 looks at 40 to 49, so a table starting at 50 is not
    // crossed.
    const int hi = std::min(doc_->Length() - kMarkerLength + 1, std::max(from, to));
    for (int p = lo; p < hi; ++p) {
        if (text[p] != kBeginKind) continue;
        const StackEntry* e = DecodeMarker(text + p);
        if (e != nullptr && e->IsTable() && e->IsBegin()) return p;
    }
    return -1;
}

bool CQMEditorView::EnterCrossedGrid(int key, int from) {
    const int marker = TableCrossed(from, caretOffset_);
    if (marker < 0) return false;
    // While entering is off, the caret passes the table without going in. Left switches it on for
    // the next crossing; other keys leave it off.
    if (!enterGrids_) {
        enterGrids_ = key == VK_LEFT;
        return false;
    }
    // Left comes in at the last cell, Up at the last row's first, Right and Down at the first.
    const int column = key == VK_LEFT ? -1 : 0;
    const int row = key == VK_LEFT || key == VK_UP ? -1 : 0;
    return EnterGridAt(marker, column, row);
}

QMCug* CQMEditorView::ActiveGrid() const {
    // activeGrid_ may outlast its table, so the grid is reached through this check, which gives
    // null once the document no longer owns it.
    return activeGrid_ != nullptr && doc_ != nullptr && doc_->OwnsGrid(activeGrid_) ? activeGrid_ : nullptr;
}

InCellEditor* CQMEditorView::CellEditor() const {
    QMCug* grid = ActiveGrid();
    return grid != nullptr ? grid->CellEditor() : nullptr;
}

void CQMEditorView::EndCellEdit() {
    if (QMCug* grid = ActiveGrid()) grid->FinishEdit(true);
}

void CQMEditorView::OnTableCommand(int command) {
    if (command == kInsertTable) return OnInsertTable();
    if (command == kProperties) return OnTableProperties();
    // The other commands belong to the active grid and are dropped without one.
    if (QMCug* grid = ActiveGrid()) grid->RunTableCommand(command);
}

bool CQMEditorView::OnUpdateTableCommand(int command) const {
    if (command == kInsertTable) return OnUpdateInsertTable();
    const QMCug* grid = ActiveGrid();
    return grid != nullptr && grid->TableCommandEnabled(command);
}

bool CQMEditorView::OnUpdateInsertTable() const {
    return doc_ != nullptr && ActiveGrid() == nullptr && CellEditor() == nullptr && !selectionShown_ &&
           !doc_->IsReadOnly() && (options_.revisions == 0 || !doc_->IsInDeletedText(caretOffset_));
}

void CQMEditorView::OnInsertTable() {
    if (!OnUpdateInsertTable() || CheckTagAllowed("TAB") == 0) return;
    CTable dialog;
    if (dialog.DoModal() != win::IDOK) return;
    std::string tag = "<TAB";
    // Values equal to the defaults 1, 3 and 0, which OnTableProperties assumes for missing
    // attributes, are left out of the tag.
    if (dialog.headerRows != 1) tag += " HEADERROWS=\"" + std::to_string(dialog.headerRows) + "\"";
    if (dialog.borders != 3) tag += " BORDERS=\"" + std::to_string(dialog.borders) + "\"";
    if (dialog.borderStyle != 0) tag += " BSTYLE=\"" + std::to_string(dialog.borderStyle) + "\"";
    // Three rows reserve 7 lines, each a single kTableLine byte between the tags; RecordGridLine
    // relies on this one-byte layout.
    const int reserved = 2 * dialog.rows + 1;
    std::string text = tag + ">" + std::string(static_cast<std::size_t>(reserved), kTableLine) + "</TAB>";
    // Adds a line break unless one follows, so that the text behind does not share the table's
    // last line.
    if (caretOffset_ >= doc_->Length() || doc_->Text()[caretOffset_] != kLineBreak) text += kLineBreak;
    const int at = caretOffset_;
    // Taken before the insertion, while the offset still fits the lines; one line back, since the
    // line above may be affected.
    const int line = std::max(0, LineFromOffset(at) - 1);
    const int before = doc_->Length();
    doc_->InsertString(at, text, true, true);
    // The tags go in as text but stand as markers in the document, so the table is sought in the
    // stretch by which the document really grew.
    const int marker = TableCrossed(at, at + doc_->Length() - before);
    StackEntry* table = marker >= 0 ? DecodeMarker(doc_->Text() + marker) : nullptr;
    // Has to come before the relayout: RecordGridLine ignores a table that has no grid yet.
    QMCug* grid = doc_->BindNewTable(table, dialog.columns, dialog.rows, dialog.borders, dialog.borderStyle,
                                     dialog.headerRows, reserved);
    if (grid != nullptr) grid->SetStartEdit(true);
    undo_.SetNewGroup(true);
    RelayoutFrom(line, 0);
    EnsureCaretVisible(false);
    if (host_ != nullptr) host_->Invalidate(nullptr, true);
}

win::RECT CQMEditorView::GridClientArea() const {
    return host_ != nullptr ? win::RECT{0, 0, host_->ClientWidth(), host_->ClientHeight()} : win::RECT{};
}

void CQMEditorView::GridCaretPointSet(QMCug& grid) {
    if (caretAwaited_ && HighlightedGrid() == &grid) PlaceCaret();
}

void CQMEditorView::GridBecameCurrent(QMCug& grid) {
    activeGrid_ = &grid;
    // Which table commands are offered depends on the active grid, so the host is told to ask
    // again.
    if (host_ != nullptr) host_->CommandsChanged();
}

bool CQMEditorView::GridDescribeReference(const std::string& reference, std::string& description) {
    constexpr std::size_t kTipRoom = 350;
    return DescribeReference(reference, description, kTipRoom);
}

void CQMEditorView::GridTableProperties(QMCug& grid) {
    // OnTableProperties works on the active grid, so this one is made active first.
    activeGrid_ = &grid;
    OnTableProperties();
}

void CQMEditorView::OnTableProperties() {
    QMCug* grid = ActiveGrid();
    if (grid == nullptr || grid->entry == nullptr) return;
    StackEntry& table = *grid->entry;
    PropertyRows rows(*grid);
    COptTablePage page(rows);
    // The values before the dialog are kept apart from the page's, so that after OK just the
    // changed ones are written. A width outside 11 to 100 shows as 100.
    const int width = AttributeIn(table, "WIDTH", 100, 11, 100, 100);
    const int headerRows = AttributeIn(table, "HEADERROWS", 1, 0, 8, 0);
    const int borders = AttributeIn(table, "BORDERS", 3, 0, 3, 3);
    const int style = AttributeIn(table, "BSTYLE", 0, 0, 2, 0);
    page.width = width;
    page.headerRows = headerRows;
    page.borders = borders;
    page.borderStyle = style;
    // An open cell edit waits under the dialog and goes on after it, its selection kept.
    InCellEditor* cell = CellEditor();
    if (cell != nullptr) cell->SaveState();
    caretRedraw_ = false;
    const int answer = page.DoModal();
    // Done before the answer is tested, so a cancelled dialog resumes the cell edit too.
    if (cell != nullptr) cell->RestoreState(true);
    // Set again in case the active grid changed while the dialog was open.
    activeGrid_ = grid;
    caretRedraw_ = true;
    if (answer != win::IDOK) return;
    const bool modifiable = !doc_->IsReadOnly();
    if (page.width != width) {
        SetOrRemove(table, "WIDTH", std::min(page.width, 100), 100);
        // The cells were fitted to the old width and must be fitted anew at the next placing.
        grid->ClearFitted();
        doc_->SetModifiedFlag(modifiable);
    }
    if (page.headerRows != headerRows) {
        table.SetAttribute("HEADERROWS", std::to_string(page.headerRows));
        grid->SetHeaderRows(std::min(page.headerRows, 8));
        doc_->SetModifiedFlag(modifiable);
    }
    // Either change writes both attributes, since SetBorders takes the two together.
    if (page.borders != borders || page.borderStyle != style) {
        SetOrRemove(table, "BORDERS", page.borders, 3);
        SetOrRemove(table, "BSTYLE", page.borderStyle, 0);
        grid->SetBorders(page.borders, page.borderStyle);
        doc_->SetModifiedFlag(modifiable);
    }
    if (host_ != nullptr) host_->Invalidate(nullptr, true);
}

void CQMEditorView::GridReturnFocus(int offset) {
    selectionShown_ = false;
    SetCaretOffset(offset);
    caretLine_ = LineFromOffset(caretOffset_);
    // Releases the pin that ScrollToGridRow may have set, before the caret is brought into view.
    viewPinned_ = false;
    EnsureCaretVisible(false);
    if (host_ != nullptr) {
        host_->Invalidate(nullptr, true);
        host_->TakeFocus();
        // The edit is over: the commands refused during it are offered again.
        host_->CommandsChanged();
    }
}

void CQMEditorView::GridSelect(int start, int end) {
    // The ends are not sorted: UpdateSelection reads an end before the start as a selection made
    // backwards, and the caret goes to `end`.
    selStart_ = start;
    selEnd_ = end;
    selectionShown_ = start != end;
    caretOffset_ = end;
    UpdateSelection(0, false);
    if (host_ != nullptr) host_->Invalidate(nullptr, true);
}

void CQMEditorView::GridLayoutThrough(int line) {
    if (layoutIncomplete_ && line >= lines_.Count()) LayoutLines(lines_.Count(), line + 1);
}

void CQMEditorView::GridLinesChanged(int firstLine, int lastLine) {
    lines_.SetCount(std::min(lines_.Count(), std::max(0, firstLine - 2)));
    layoutIncomplete_ = true;
    LayoutLines(lines_.Count(), lastLine + visibleLines_ + 1);
}

void CQMEditorView::GridRepaint() {
    if (host_ != nullptr) host_->Invalidate(nullptr, false);
}

void CQMEditorView::GridStatus(int line, int column) {
    // A line not laid out yet has no page or row number, so the status text is left as it is.
    if (host_ == nullptr || line < 0 || line >= lines_.Count()) return;
    const LineEntry& e = lines_[line];
    char status[64];
    std::snprintf(status, sizeof status, "Pg:%d Rw:%d Cl:%d", e.pageNumber, e.row, column);
    host_->SetStatusText(2, status);
}

win::HWND CQMEditorView::GridParentWindow() const { return host_ != nullptr ? host_->ClientWindow() : 0; }

}  // namespace editor::view
