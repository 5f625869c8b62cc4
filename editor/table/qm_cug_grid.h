#pragma once
// The editor's table grid: one TAB element's table on the table code, its document as the
// host (undo records, marking the document changed, HEADERROWS, SAVEALLTABLECELLS), read
// from and written to the element's workbook block. No Qt: a window shows it.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "editor/core/table_grid.h"
#include "tables/table_grid.h"
#include "tables/table_host.h"
#include "tables/xml_parser.h"
#include "tagformat/tag_format.h"

namespace editor {
class CQMEditorDoc;
}

namespace editor::table {

class QMCugGrid final : public QMCug, public tables::TableHost {
public:
    // Columns outside 1 to 30 and rows outside 1 to 400 give 2; the border values are
    // clamped as the table reads them.
    QMCugGrid(CQMEditorDoc* document, int columns, int rows, int borders, int borderStyle);

    // What the document asks of its grids.
    bool LoadTableMarkup(std::string_view block) override;
    std::string SaveTableMarkup() override;
    void FitRowsToLines(int mode) override;
    void RestoreRowHeights() override;
    std::string GetTabbedText() override;
    void RemoveRevisions(int firstColumn, int lastColumn, int firstRow, int lastRow, int command) override;
    void SetReservedLines(int lines) override { reservedLines_ = lines; }
    void SetHeaderRows(int rows) override { grid_.SetHeaderRows(rows); }
    bool ValidateTable(const CellFinding& report) override;

    // What the table code asks of its host.
    void AddTableUndo(int kind, tables::SavedCells cells, int col, int row, int endCol, int endRow,
                      tables::SavedSizes sizes) override;
    void SetModified() override;
    int HeaderRowsAttribute() const override;
    void SetHeaderRowsAttribute(int value) override;
    bool SaveAllTableCells() const override;
    bool HasHiddenOptions() const override;
    std::string RemoveHiddenOptions(std::string_view options, bool& removed) const override;

    // The plain text of the cells before tags are taken out: a covered cell gives only its
    // tab; text that does not fit the room is left out cell by cell.
    static std::string TabbedCells(const tables::GridModel& grid, std::size_t size);

    // A cell's text parsed as tagged text, each of its tags one that cells may contain;
    // each failure goes to `log`.
    bool ValidateCellText(const std::string& text, const std::function<void(const std::string&)>& log);
    // Whether a tag may stand in a cell: a transparent one other than an include, one of
    // the tag definition file's RULES TAB list (",RID,SRF,SUB" without one), or SUB.
    bool IsCellTag(const tagformat::TagFormat& format);
    // The tag formats of the document's tag definition file, loaded on first use.
    const tagformat::TagFormatTable& TagFormats();
    // The document's tag definition file, "SECTION.INI" without one.
    std::string TagFile() const;

    tables::TableGrid& Grid() { return grid_; }
    const tables::TableGrid& Grid() const { return grid_; }
    int ReservedLines() const { return reservedLines_; }
    // The child-window number; the grid's window is named "grid<number>".
    void SetControlId(int id) { controlId_ = id; }
    int ControlId() const { return controlId_; }
    int InitialColumns() const { return initialColumns_; }
    int InitialRows() const { return initialRows_; }

private:
    CQMEditorDoc* document_;
    tables::TableGrid grid_;
    tables::QMCXMLParser parser_;
    int initialColumns_;
    int initialRows_;
    int reservedLines_ = 1;
    int controlId_ = 0;
    std::unique_ptr<tagformat::TagFormatTable> formats_;
    std::string cellTags_;
};

// Makes the grid of a TAB element for the document (GridRequest) and installs it as the
// document's grid maker.
std::unique_ptr<QMCug> MakeTableGrid(const GridRequest& request);
void InstallGridMaker();

// What a snapshot of the document shows of its grids, in text order: "grid <name>
// <columns>x<rows>", then a line per row of the cells' stored texts joined by tabs.
std::string GridSnapshot(const CQMEditorDoc& document);

}  // namespace editor::table
