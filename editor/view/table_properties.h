#pragma once
// The table dialogs without their windows: Table Properties (25255) of one table grid
// (header rows, width as a percentage, when borders show and their style; the caller sets
// the four values, shows the dialog and reads them after IDOK) and Insert Table.
#include <functional>
#include <string>

#include "platform/ui.h"

namespace editor::view {

// What the dialog asks of the grid.
class TablePropertyGrid {
public:
    virtual ~TablePropertyGrid() = default;
    virtual int GetNumberRows() const = 0;
    // The last row of the block of rows that merged cells hold together with the row.
    virtual int GetRowBlockEnd(int row) const = 0;
};

class COptTablePage : public ui::ModalForm {
public:
    static constexpr int kHelpContext = 36049;
    static constexpr int kMostHeaderRows = 8;
    static constexpr int kLeastWidth = 10;
    static constexpr int kMostWidth = 100;
    static constexpr const char* kBorderItems[4] = {"Never", "Only on screen", "Only when printing", "Always"};
    static constexpr const char* kStyleItems[3] = {"Thin", "Medium", "Thick"};

    explicit COptTablePage(const TablePropertyGrid& grid) : grid_(grid) {}

    std::string FormName() const override { return "COptTablePage"; }
    std::string FormTitle() const override { return "Table Properties"; }
    int RunModal() override { return win::IDCANCEL; }
    int DoModal();

    // The ranges of the spins and the lists' shown indexes.
    void OnInitDialog();
    int HeaderRowsHigh() const { return headerHigh_; }
    // OK with the boxes' texts: false (after the message) when the dialog stays open.
    bool OnOK(const std::string& headerText, const std::string& widthText);

    int headerRows = 1;
    int width = 100;
    int borders = 3;
    int borderStyle = 0;

private:
    const TablePropertyGrid& grid_;
    int headerHigh_ = kMostHeaderRows;
};

void SetTablePropertiesRunner(std::function<int(COptTablePage&)> runner);

// Insert Table (220): a new table's columns, rows, header rows and borders. The caller
// reads the values after IDOK.
class CTable : public ui::ModalForm {
public:
    static constexpr int kHelpContext = 34515;
    static constexpr int kMostColumns = 30;
    static constexpr int kMostRows = 400;
    static constexpr int kMostHeaderRows = 8;

    std::string FormName() const override { return "CTable"; }
    std::string FormTitle() const override { return "Insert Table"; }
    int RunModal() override { return win::IDCANCEL; }
    int DoModal();

    // The header rows' range (narrowed for 8 rows or fewer) and the lists' shown indexes.
    void OnInitDialog();
    // The rows box changed: for 9 rows or fewer the header rows stay below them.
    void OnRowsChange(const std::string& rowsText);
    int HeaderRowsHigh() const { return headerHigh_; }
    // OK with the boxes' texts: false (after the message) when the dialog stays open.
    bool OnOK(const std::string& columnsText, const std::string& rowsText, const std::string& headerText);

    int columns = 4;
    int rows = 4;
    int headerRows = 0;
    int borders = -1;
    int borderStyle = -1;

private:
    int headerHigh_ = kMostHeaderRows;
};

void SetInsertTableRunner(std::function<int(CTable&)> runner);

}  // namespace editor::view
