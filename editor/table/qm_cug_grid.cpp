/*
 * Joins one table's cell model to the document it belongs to. Markup is parsed into the grid and
 * written back from it; the grid in turn calls this class as its host when it needs to record
 * undo, mark changes or read table attributes. Bulk edits to cell text go through one range walker
 * that takes the change as a callback. Tag formats are loaded on first use and thrown away when
 * zoom or visibility changes, so drawing and validation pick up fresh ones at their next request.
 * Tables print at a temporary zoom, with the screen zoom remembered meanwhile.
 */
#include "editor/table/qm_cug_grid.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "editor/core/editor_app.h"
#include "editor/core/library_bindings.h"
#include "editor/core/main_frame_values.h"
#include "editor/core/qm_editor_doc.h"
#include "editor/core/stack_entry.h"
#include "tables/ox_parser.h"
#include "tagformat/tag_definition_file.h"

namespace editor::table {
namespace {

constexpr int kDefaultRowHeight = 34;
constexpr int kDefaultColumnWidth = 90;
// The border pen: red 0, green 220, blue 220.
constexpr win::COLORREF kBorderPen = 0xDCDC00;
constexpr int kMarkupMode = 2;
constexpr double kFontScale = 1.31;
constexpr int kCellTagListSize = 200;
constexpr const char* kDefaultCellTags = ",RID,SRF,SUB";

// A value off either end takes the fallback rather than the nearest bound: 31 columns become 2,
// not 30.
int InRangeOr(int value, int low, int high, int fallback) { return value < low || value > high ? fallback : value; }

// True for a cell hidden under a merge. The merge's own start cell maps to itself, so it counts as
// uncovered and its text is still used.
bool Covered(const tables::GridModel& grid, int col, int row) {
    int startCol = col;
    int startRow = row;
    return grid.GetJoinStartCell(col, row, startCol, startRow) == tables::kGridSuccess &&
           (startCol != col || startRow != row);
}

}  // namespace

QMCugGrid::QMCugGrid(CQMEditorDoc* document, int columns, int rows, int borders, int borderStyle)
    : document_(document), initialColumns_(InRangeOr(columns, 1, 30, 2)), initialRows_(InRangeOr(rows, 1, 400, 2)) {
    grid_.SetHost(this);
    grid_.SetBorders(borders);
    grid_.SetBorderStyle(borderStyle);
    grid_.SetBorderPen(kBorderPen);
    // The default cell: left aligned, the left and top lines of the border style when
    // cell borders are drawn.
    tables::GridCell defaults;
    defaults.SetAlignment(tables::kAlignLeft);
    // The border setting is read back from the grid, not taken from the parameter, because the
    // grid may have clamped what it was given.
    if (grid_.Borders() & 0x1) defaults.SetBorder(tables::BorderBitsOf(grid_.BorderStyle()).leftTop);
    grid_.SetGridDefault(defaults);
    grid_.SetTH_Height(0);
    grid_.SetSH_Width(0);
    grid_.SetDefRowHeight(kDefaultRowHeight);
    grid_.SetDefColWidth(kDefaultColumnWidth);
    grid_.SetNumberCols(initialColumns_);
    grid_.SetNumberRows(initialRows_);
    parser_.SetGrid(&grid_, this);
    cellEdit_ = std::make_unique<GridCellEditor>(*this);
}

bool QMCugGrid::LoadTableMarkup(std::string_view block) {
    parser_.SetVocabulary(1);
    // The block is a view with no guaranteed terminator, so it is copied into a string before a C
    // pointer is taken. Any result other than 1 counts as failure.
    return parser_.LoadTableMarkup(std::string(block).c_str()) == 1;
}

std::string QMCugGrid::SaveTableMarkup() {
    parser_.SetGrid(&grid_, this);
    return parser_.SaveTableMarkup(kMarkupMode);
}

void QMCugGrid::FitRowsToLines(int mode) { grid_.FitRowsToLines(reservedLines_, mode != 0); }

void QMCugGrid::RestoreRowHeights() { grid_.RestoreRowHeights(); }

// The checks keep one character of the size free, so the result has at most size - 1 characters.
// With size 6 and a row "ab", "cd": "ab" and its tab leave room 3, "cd" would need more than that
// and is dropped, its tab still goes in, and the line end no longer fits. A later, shorter cell
// can still be added after a longer one was left out.
std::string QMCugGrid::TabbedCells(const tables::GridModel& grid, std::size_t size) {
    std::string out;
    const auto room = [&] { return size - std::min(size, out.size()); };
    for (int row = 0; row < grid.GetNumberRows(); ++row) {
        for (int col = 0; col < grid.GetNumberCols(); ++col) {
            if (!Covered(grid, col, row)) {
                std::string text = grid.QuickGetText(col, row);
                // A tab inside a cell would read as a cell boundary and shift the columns after
                // it.
                std::replace(text.begin(), text.end(), '\t', ' ');
                if (text.size() + 1 < room()) out += text;
            }
            if (room() > 1) out += '\t';
        }
        if (room() > 2) out += "\r\n";
    }
    return out;
}

std::string QMCugGrid::GetTabbedText() {
    std::string text = TabbedCells(grid_, std::string::npos);
    CQmPrep32Dll* prep = CQMEditorApp::Prep();
    // Without the library the text goes out with its tags still in it.
    if (prep == nullptr || text.empty()) return text;
    // The call edits a terminated character buffer in place, so it gets a writable copy. The
    // result may be shorter, hence the length is taken again from the terminator.
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back('\0');
    prep->StripTagsAndNormalize(buffer.data(), static_cast<int>(buffer.size()), 0);
    return std::string(buffer.data(), std::strlen(buffer.data()));
}

bool QMCugGrid::ChangeCells(int firstColumn, int lastColumn, int firstRow, int lastRow,
                            const std::function<bool(std::string&)>& change,
                            const std::function<void(int, int, const std::string&)>& changed) {
    if (firstColumn < 0) firstColumn = 0;
    if (firstRow < 0) firstRow = 0;
    // A negative or too large end becomes the last index: -1 in a 4-column grid gives 3. In a grid
    // without columns it stays -1 and the loop does not run.
    if (lastColumn < 0 || lastColumn >= grid_.GetNumberCols()) lastColumn = grid_.GetNumberCols() - 1;
    if (lastRow < 0 || lastRow >= grid_.GetNumberRows()) lastRow = grid_.GetNumberRows() - 1;
    bool any = false;
    for (int row = firstRow; row <= lastRow; ++row) {
        for (int col = firstColumn; col <= lastColumn; ++col) {
            const std::string old = grid_.QuickGetText(col, row);
            std::string text = old;
            // The callback works on a copy. When it returns false the copy is dropped, even if it
            // was altered, and the cell keeps its text.
            if (!change(text)) continue;
            grid_.QuickSetText(col, row, text);
            changed(col, row, old);
            any = true;
        }
    }
    return any;
}

void QMCugGrid::RemoveRevisions(int firstColumn, int lastColumn, int firstRow, int lastRow, int command) {
    // An open edit's selection is what the command works on.
    if (Editing() && cellEdit_->HasSelection()) {
        // Command 0 means removing all revisions here; the cell path below passes 0 on as it is.
        if (cellEdit_->RevisionCommand(command != 0 ? command : kRemoveAllRevisions)) SetModified();
        return;
    }
    // Each changed cell gets its own undo record holding its earlier text, while the document is
    // marked once at the end.
    const bool changed = ChangeCells(
        firstColumn, lastColumn, firstRow, lastRow,
        [command](std::string& text) { return RemoveCellRevisions(text, command); },
        [this](int col, int row, const std::string& old) {
            if (document_ != nullptr) document_->AddCellEditUndo(this, col, row, old);
        });
    if (changed) SetModified();
}

// Unlike RemoveRevisions, this records no undo. The document is marked and the window redrawn
// whether or not a cell changed, and the result is always 1.
int QMCugGrid::ExecuteRevisions(int firstColumn, int lastColumn, int firstRow, int lastRow) {
    // A cell of 5 characters or fewer holds at most a lone tag: left alone.
    ChangeCells(
        firstColumn, lastColumn, firstRow, lastRow,
        [](std::string& text) { return text.size() > 5 && ExecuteCellRevisions(text); },
        [](int, int, const std::string&) {});
    SetModified();
    if (window_ != nullptr) window_->Invalidate();
    return 1;
}
namespace {

// The cells and sizes a deleted row or column had, kept by its undo record.
struct SavedTableParts : TableRecordData {
    tables::SavedCells cells;
    tables::SavedSizes sizes;
};

}  // namespace

// Packs the saved parts into the opaque record type the document stores; ReplayTableRecord casts
// it back when the record is undone or redone.
void QMCugGrid::AddTableUndo(int kind, tables::SavedCells cells, int col, int row, int endCol, int endRow,
                             tables::SavedSizes sizes) {
    if (document_ == nullptr) return;
    auto parts = std::make_unique<SavedTableParts>();
    parts->cells = std::move(cells);
    parts->sizes = std::move(sizes);
    document_->AddTableUndo(this, kind, col, row, endCol, endRow, std::move(parts));
}

// Serves both undo and redo: undoing an addition and redoing a deletion both remove, the opposite
// pairs insert. Only undoing a deletion puts saved contents back, since an added row or column had
// none to save.
void QMCugGrid::ReplayTableRecord(int kind, bool undo, int column, int row, int column2, int row2,
                                  const TableRecordData* data) {
    // Gives null for missing data or another record type; a deleted row or column then comes back
    // without its contents.
    const auto* parts = dynamic_cast<const SavedTableParts*>(data);
    const bool columns = kind == tables::kUndoColumnAdded || kind == tables::kUndoColumnDeleted;
    const int at = columns ? column : row;
    // Taken before any change. Removing needs an index below the count, while inserting also
    // accepts the count itself, which appends at the end.
    const int count = columns ? grid_.GetNumberCols() : grid_.GetNumberRows();
    // Taking an added row or column out again, or a deleted one back in.
    auto remove = [&] {
        if (at >= count) return;
        if (columns) grid_.DeleteTableColumn(at, false, true);
        else grid_.DeleteTableRow(at, false, true);
    };
    auto insert = [&](bool restore) {
        if (at > count) return;
        if (columns) grid_.InsertTableColumn(at, false);
        else grid_.InsertTableRow(at, false);
        if (restore && parts != nullptr) {
            if (!columns) grid_.RestoreSizes(true, parts->sizes);
            // The axis not concerned is passed as -1. Borders are applied after this, once the new
            // cells hold their restored contents.
            grid_.RestoreCells(columns ? at : -1, columns ? -1 : at, parts->cells);
        }
        grid_.ApplyBorders();
    };
    const bool inGrid = column < grid_.GetNumberCols() && row < grid_.GetNumberRows();
    const bool endInGrid = column2 < grid_.GetNumberCols() && row2 < grid_.GetNumberRows();
    // True when undoing a merge or redoing an unmerge. In the other two cases the sides differ and
    // the range is merged again.
    const bool unmerge = (kind == tables::kUndoCellsMerged) == undo;
    const int previousSwapUndo = swapUndo_;
    // Keeps SwapColumns from recording a new undo step for a replayed move. The earlier value is
    // put back afterwards, not simply true, so an outer caller's setting survives.
    swapUndo_ = false;
    switch (kind) {
        case tables::kUndoColumnAdded:
        case tables::kUndoRowAdded:
            if (undo) remove();
            else insert(false);
            break;
        case tables::kUndoColumnDeleted:
        case tables::kUndoRowDeleted:
            if (undo) insert(true);
            else remove();
            break;
        case tables::kUndoCellsMerged:
        case tables::kUndoCellsUnmerged:
            if (unmerge && inGrid) grid_.UnmergeCell(column, row, false);
            if (!unmerge && endInGrid) grid_.MergeRange(column, row, column2, row2, false);
            break;
        case tables::kUndoColumnsSwapped:
            // A move from 1 to 4 is undone by moving column 4 back to 1.
            if (undo) SwapColumns(column2, column);
            else SwapColumns(column, column2);
            break;
        default:
            break;
    }
    swapUndo_ = previousSwapUndo;
    SetModified();
    if (window_ != nullptr) window_->Invalidate();
}

void QMCugGrid::SetModified() {
    edited = true;
    // For a read-only document this passes false, so editing the grid never marks such a document
    // as changed.
    if (document_ != nullptr) document_->SetModifiedFlag(!document_->IsReadOnly());
}

int QMCugGrid::HeaderRowsAttribute() const {
    int value = 1;
    // A table without an entry or without the attribute has one header row.
    if (entry == nullptr || !entry->GetAttributeInt("HEADERROWS", value, false)) return 1;
    return value;
}

void QMCugGrid::SetHeaderRowsAttribute(int value) {
    if (entry != nullptr) entry->SetAttribute("HEADERROWS", std::to_string(value));
}

bool QMCugGrid::SaveAllTableCells() const {
    const MainFrameValues* frame = MainFrame();
    return frame != nullptr && frame->options.saveAllTableCells != 0;
}

bool QMCugGrid::HasHiddenOptions() const {
    if (document_ == nullptr) return false;
    const auto& options = document_->TailoringOptions();
    return std::any_of(options.begin(), options.end(), [](const TailoringOptionEntry& t) { return t.selected == 0; });
}

// Without a document the options come back unchanged and removed is false.
std::string QMCugGrid::RemoveHiddenOptions(std::string_view options, bool& removed) const {
    removed = false;
    if (document_ == nullptr) return std::string(options);
    std::string kept;
    document_->RemoveHiddenOptions(options, &kept, &removed);
    return kept;
}

std::string QMCugGrid::TagFile() const {
    return document_ != nullptr && !document_->TagFile().empty() ? document_->TagFile() : "SECTION.INI";
}

// The returned reference holds only until SetFormatScale or SetCellTagVisibility discards the
// formats, so it should not be kept across those calls.
const tagformat::TagFormatTable& QMCugGrid::TagFormats() {
    if (formats_ == nullptr) {
        formats_ = std::make_unique<tagformat::TagFormatTable>();
        const std::uint32_t flags = view_ != nullptr ? view_->GridTableDrawFlags() : 0;
        tagformat::LoadTagFormats({}, CQMEditorApp::ResolveFile(TagFile()), flags, kFontScale * zoom_, *formats_);
        // Loading brings back the file's own flags, so visibility has to be applied after every
        // load. This is also what guarantees ApplyTagVisibility a table to work on.
        ApplyTagVisibility();
    }
    return *formats_;
}

void QMCugGrid::SetFormatScale(double zoom) {
    if (zoom <= 0 || zoom == zoom_) return;
    zoom_ = zoom;
    // The cell type draws from the formats: both are made again at the new size.
    cellType_.reset();
    formats_.reset();
    ClearFitted();
}

// Paper's fonts are those the grid library prints tables in: the tag formats at 1.21.
void QMCugGrid::UsePrintFormats() {
    constexpr double kPrintFontScale = 1.21;
    // Saved only on the first call; a second one would otherwise store the print zoom as the
    // screen zoom.
    if (screenZoom_ == 0) screenZoom_ = zoom_;
    // The load multiplies by kFontScale, so dividing here cancels it: a zoom of about 0.924 times
    // 1.31 gives 1.21.
    SetFormatScale(kPrintFontScale / kFontScale);
}

void QMCugGrid::UseScreenFormats() {
    if (screenZoom_ == 0) return;
    SetFormatScale(screenZoom_);
    screenZoom_ = 0;
}

// The path is kept even while no cell type exists, so one made later can start from the same
// enclosing elements; the result is then 1. Empty text adds nothing and returns 0, after any reset
// of the path.
int QMCugGrid::SetDrawFormat(std::string_view tagText, bool reset) {
    if (reset) tagPath_.clear();
    if (tagText.empty()) return 0;
    tagPath_.emplace_back(tagText);
    return cellType_ != nullptr ? cellType_->PushTagFormat(tagText, nullptr, reset) : 1;
}

void QMCugGrid::SetCellTagVisibility(int revisions, int units) {
    // A negative revisions value or a units value of 0 or less leaves that setting as it was, so a
    // caller can change just one.
    if (revisions >= 0) revisionsShown_ = revisions;
    if (units > 0) units_ = units;
    // The formats are read again with the view's drawing flags as they are now, and the
    // cell type that draws from them made again.
    if (formats_ != nullptr) {
        cellType_.reset();
        formats_.reset();
    }
    if (window_ != nullptr) window_->Invalidate();
}

// Deleted text is hidden and added text drawn plain while revisions are not shown; the
// units not shown are hidden. A format the tag file lacks is passed over.
void QMCugGrid::ApplyTagVisibility() {
    struct Rule {
        const char* name;
        std::uint32_t kind;  // the revision mark the format draws with while shown
        bool hidden;
    };
    // Units 1 hides MET and 2 hides ENG; the initial 3 hides neither.
    const Rule rules[] = {
        {"ADD", tagformat::kKindAdded, false},
        {"DEL", 0, revisionsShown_ == 0},
        {"ENG", 0, units_ == 2},
        {"MET", 0, units_ == 1},
    };
    for (const Rule& rule : rules) {
        // The loop runs on after a match, so several formats of the same name are all changed.
        for (int i = 0; i < formats_->count; ++i) {
            tagformat::TagFormat& format = formats_->formats[i];
            if (std::string_view(format.name) != rule.name) continue;
            if (rule.kind != 0) {
                format.kindFlags = revisionsShown_ != 0 ? format.kindFlags | rule.kind : format.kindFlags & ~rule.kind;
            }
            // The hidden flag is cleared as well as set, so for these four names it overrides what
            // the tag file says.
            format.formatFlags = rule.hidden ? format.formatFlags | tagformat::kFormatHidden
                                             : format.formatFlags & ~tagformat::kFormatHidden;
        }
    }
}

bool QMCugGrid::IsCellTag(const tagformat::TagFormat& format) {
    const std::string name = format.name;
    // A transparent tag with INC anywhere in its name is not accepted here, but can still pass
    // through the list below.
    if ((format.kindFlags & tagformat::kKindTransparent) && name.find("INC") == std::string::npos) return true;
    if (cellTags_.empty()) {
        const std::string list =
            tagformat::ReadTagValue(CQMEditorApp::ResolveFile(TagFile()), "RULES", "TAB", kCellTagListSize);
        // Commas at both ends let a search for ",SUB," match whole names only, so "SU" does not
        // pass. The default list already starts with a comma, which is skipped. The commas also
        // keep the cached list from being empty, so the file is read once.
        cellTags_ = "," + (list.empty() ? std::string(kDefaultCellTags + 1) : list) + ",";
    }
    return name == "SUB" || cellTags_.find("," + name + ",") != std::string::npos;
}

bool QMCugGrid::ValidateCellText(const std::string& text, const std::function<void(const std::string&)>& log) {
    tables::QMCOXParser parser;
    bool valid = parser.ParseText(text);
    if (!valid) log(parser.Error().text);
    const tagformat::TagFormatTable& formats = TagFormats();
    // The scan runs even after a parse failure, so one call can log both kinds of problem. Unknown
    // tags and end tags are passed over here.
    for (std::size_t at = text.find('<'); at != std::string::npos; at = text.find('<', at + 1)) {
        const std::size_t gt = text.find('>', at);
        if (gt == std::string::npos) break;
        // The piece handed over includes the closing bracket: for "<SUB>" at 0 the ">" is at 4,
        // and four characters from 1 give "SUB>".
        const tagformat::TagFormat* format =
            tagformat::FindTagFormat(std::string_view(text).substr(at + 1, gt - at), formats);
        if (format == nullptr || text[at + 1] == '/' || IsCellTag(*format)) continue;
        log(std::string("Rules Violation: Table Cells Cannot Contain '") + format->name + "'");
        valid = false;
    }
    return valid;
}

// Checks on after a failure, so each bad cell is reported. Text hidden under a merge is skipped,
// and the report takes the row before the column.
bool QMCugGrid::ValidateTable(const CellFinding& report) {
    bool valid = true;
    for (int row = 0; row < grid_.GetNumberRows(); ++row) {
        for (int col = 0; col < grid_.GetNumberCols(); ++col) {
            const std::string text = grid_.QuickGetText(col, row);
            if (text.empty() || Covered(grid_, col, row)) continue;
            if (!ValidateCellText(text, [&](const std::string& message) { report(message, row, col); })) valid = false;
        }
    }
    return valid;
}

std::unique_ptr<QMCug> MakeTableGrid(const GridRequest& request) {
    auto grid = std::make_unique<QMCugGrid>(request.document, request.columns, request.rows, request.borders,
                                            request.borderStyle);
    grid->SetControlId(request.controlId);
    return grid;
}

void InstallGridMaker() { SetGridMaker(MakeTableGrid); }

std::string GridSnapshot(const CQMEditorDoc& document) {
    std::string out;
    for (const StackEntry* e = document.Head(); e != nullptr; e = e->next) {
        // Only a table's begin entry counts, so its end entry does not print it again. The cast
        // gives null for a missing grid or another grid class, which is passed over.
        const auto* grid = e->IsTable() && e->IsBegin() ? dynamic_cast<const QMCugGrid*>(document.GridOf(e)) : nullptr;
        if (grid == nullptr) continue;
        const tables::TableGrid& cells = grid->Grid();
        out += "grid grid" + std::to_string(grid->ControlId()) + " " + std::to_string(cells.GetNumberCols()) + "x" +
               std::to_string(cells.GetNumberRows()) + "\n";
        for (int row = 0; row < cells.GetNumberRows(); ++row) {
            // Cells under a merge are written too, with tags left in, unlike the text TabbedCells
            // gives.
            for (int col = 0; col < cells.GetNumberCols(); ++col)
                out += (col > 0 ? "\t" : "") + cells.QuickGetText(col, row);
            out += "\n";
        }
    }
    return out;
}

}  // namespace editor::table
