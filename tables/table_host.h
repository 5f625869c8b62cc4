#pragma once
// What a table grid reaches of the document and view that hold it: undo records, marking
// the document changed, the element's HEADERROWS, the table properties dialog and
// repainting, besides what the markup writer asks. A grid without a host (the grid
// library's) records and marks nothing.
#include <vector>

#include "tables/grid_model.h"
#include "tables/xml_parser.h"

namespace tables {

// Undo kinds of table operations.
enum TableUndoKind : int {
    kUndoColumnAdded = 9,
    kUndoRowAdded = 10,
    kUndoColumnDeleted = 11,
    kUndoRowDeleted = 12,
    kUndoCellsMerged = 13,
    kUndoCellsUnmerged = 14,
    kUndoColumnsSwapped = 15,
};

// Complete copies of the cells of one row (every column) or one column (every row).
struct SavedCells {
    std::vector<GridCell> cells;
};

// Every row height (or column width) in order, and their sum.
struct SavedSizes {
    std::vector<int> sizes;
    int sum = 0;
};

class TableHost : public MarkupHost {
public:
    // CQMEditorDoc::AddTableUndo: the record takes the saved cells and sizes.
    virtual void AddTableUndo(int kind, SavedCells cells, int col, int row, int endCol, int endRow, SavedSizes sizes) {}
    virtual void SetModified() {}
    // HEADERROWS of the TAB element (default 1) and writing it back.
    virtual int HeaderRowsAttribute() const { return 1; }
    virtual void SetHeaderRowsAttribute(int value) {}
    // Runs the table properties dialog on this grid; false when there is no view for it.
    virtual bool RunTableProperties() { return false; }
    // Repaints the view when it shows tags (HEADERROWS is visible then).
    virtual void RepaintTags() {}
    // The window that parents the grid's messages.
    virtual win::HWND Window() const { return 0; }
};

}  // namespace tables
