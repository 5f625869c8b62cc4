#pragma once
// A table of a print file as a WordprocessingML table, read from the spreadsheet file the
// grid library saved for it: merged cells as spans, column widths from the sheet, borders
// from the cells' styles and the header rows repeated on every page.
#include <optional>
#include <string>

namespace Docx {

// The w:tbl of the first worksheet of a spreadsheet file (UTF-8); nothing when the bytes
// hold no worksheet table.
std::optional<std::string> WordTable(const std::string& spreadsheet, int headerRows);

// The spreadsheet file saved for table `number` (from 1) of the print file at `path`
// ("<folder>\<name>_T%03d_*.xml"), or nothing when there is none.
std::optional<std::string> TableFileOf(const std::string& path, int number);

}  // namespace Docx
