#pragma once
// The .xlsx file of a worksheet built in memory: its parts in SpreadsheetML (the workbook,
// the cell formats, the worksheet), packed in a zip archive.
#include <optional>
#include <string>

#include "platform/workbook_sheet.h"

namespace win {

// The file's bytes, the default row height being the base font's line (`baseRowHeight`);
// nothing, with the reason in `error`, when the sheet's name cannot name a worksheet or the
// archive cannot be built.
std::optional<std::string> XlsxFileBytes(const Workbook::Sheet& sheet, double baseRowHeight, std::string& error);

}  // namespace win
