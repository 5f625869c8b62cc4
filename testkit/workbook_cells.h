#pragma once
// The first worksheet of an .xlsx workbook as a spreadsheet program reads its cells: a text
// cell's text looked up in the workbook's shared texts, or kept in the cell itself.
#include <string>

namespace testkit {

class WorkbookCells {
public:
    // From the workbook file's bytes; an unreadable workbook has no cells.
    explicit WorkbookCells(const std::string& fileBytes);

    // The cell's text or number as written (UTF-8), empty for a blank or missing cell.
    std::string Value(const std::string& ref) const;
    // The worksheet's markup.
    const std::string& Sheet() const { return sheet_; }

private:
    std::string sheet_;
    std::string texts_;
};

}  // namespace testkit
