#pragma once
// The table grid of one TAB element as the document uses it. The table code makes the
// grids (SetGridMaker); until one is installed a table keeps its workbook block as read
// and writes it back unchanged.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace editor {

class CQMEditorDoc;
class StackEntry;

// The revision commands a grid applies to its cells.
constexpr int kUndeleteRevisions = 34116;
constexpr int kDeleteAddedRevisions = 34118;
constexpr int kRemoveAllRevisions = 34120;

class QMCug {
public:
    virtual ~QMCug() = default;
    // Fills the grid from a workbook block ("<WBK>" through "</WBK>"); false when the
    // block cannot be loaded.
    virtual bool LoadTableMarkup(std::string_view block) = 0;
    // The grid's table markup in the form written after the TAB begin tag; empty when it
    // cannot be written.
    virtual std::string SaveTableMarkup() = 0;
    // Scales the row heights to the reserved text lines before writing, and back after.
    virtual void FitRowsToLines(int mode) = 0;
    virtual void RestoreRowHeights() = 0;
    // The cell texts, tabs between the cells and CR LF after each row.
    virtual std::string GetTabbedText() = 0;
    // Applies a revision command to the cells of the range (-1 for all).
    virtual void RemoveRevisions(int firstColumn, int lastColumn, int firstRow, int lastRow, int command) = 0;
    virtual void SetReservedLines(int lines) = 0;
    virtual void SetHeaderRows(int rows) = 0;
    // Checks the tags of the cells, each finding reported with its row and column (from
    // 0): true when every cell is valid.
    using CellFinding = std::function<void(const std::string& message, int row, int column)>;
    virtual bool ValidateTable(const CellFinding& report) {
        (void)report;
        return true;
    }

    StackEntry* entry = nullptr;  // the TAB begin entry the grid shows
};

// What a new grid is made for: its document and entry, the BORDERS and BSTYLE values and
// the child-window number it gets.
struct GridRequest {
    CQMEditorDoc* document = nullptr;
    StackEntry* entry = nullptr;
    int borders = 3;
    int borderStyle = 0;
    int controlId = 0;
};

// The revision command applied to one cell's tagged text: 34118 and 34120 take out added
// elements with their content, 34116 and 34120 the DEL tags leaving their text (0 means
// 34120). A text of 5 characters or fewer is left alone. True when the text changed.
bool RemoveCellRevisions(std::string& text, int command);

using GridMaker = std::function<std::unique_ptr<QMCug>(const GridRequest&)>;
void SetGridMaker(GridMaker maker);
const GridMaker& CurrentGridMaker();

}  // namespace editor
