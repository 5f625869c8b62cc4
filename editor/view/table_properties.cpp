/*
 * Settles the values of two table dialogs, one for the properties of an existing grid and one for
 * a new table. DoModal puts the fields into range through OnInitDialog, then hands the dialog to
 * the installed runner or, without one, to ui::ShowModal. OnOK takes the boxes as text, checks
 * them and writes the fields at its end, so a refused answer leaves them as they were. A runner is
 * shared by the dialogs of its kind and has to be set before DoModal to take effect.
 */
#include "editor/view/table_properties.h"

#include <algorithm>
#include <cstdlib>

#include "editor/view/dialog_runner.h"
#include "libs/common/format.h"

namespace editor::view {

namespace {

std::function<int(COptTablePage&)>& Runner() { return DialogRunner<int(COptTablePage&)>(); }

// The reset is registered once, on the first call. Its lambda needs no capture because the runner
// is static, and it leaves the runner empty, so DoModal goes back to ui::ShowModal.
std::function<int(CTable&)>& InsertRunner() {
    static std::function<int(CTable&)> runner;
    static const bool registered = [] {
        win::RegisterModuleStateReset([] { runner = nullptr; });
        return true;
    }();
    (void)registered;
    return runner;
}

// The data exchange's reading of a number box: digits after an optional sign, none for
// anything else.
bool ReadNumber(const std::string& text, int& value) {
    std::size_t at = text.find_first_not_of(' ');
    if (at == std::string::npos) return false;
    char* end = nullptr;
    const long number = std::strtol(text.c_str() + at, &end, 10);
    // Blanks around the number are accepted, other characters are not: " 12 " reads as 12, while
    // "12a" and "1 2" fail. On failure the value is not written.
    if (end == text.c_str() + at || std::string(end).find_first_not_of(' ') != std::string::npos) return false;
    value = static_cast<int>(number);
    return true;
}

// The data exchange's range message; false when the value lies outside.
bool InRange(const std::string& text, int low, int high, int& value) {
    // A number outside the limits is still stored in value, so callers pass a local and copy it
    // after true.
    if (ReadNumber(text, value) && value >= low && value <= high) return true;
    ui::ShowMessage(qmcommon::Format("Please enter an integer between %d and %d.", low, high), "QMEditor",
                    win::MB_OK | win::MB_ICONEXCLAMATION);
    return false;
}

}  // namespace

void SetTablePropertiesRunner(std::function<int(COptTablePage&)> runner) { Runner() = std::move(runner); }

int COptTablePage::DoModal() {
    OnInitDialog();
    if (Runner()) return Runner()(*this);
    return ui::ShowModal(*this);
}

void COptTablePage::OnInitDialog() {
    const int rows = grid_.GetNumberRows();
    // One row has to stay a body row: 5 rows allow 4 header rows, 1 row allows none, and from 9
    // rows on the fixed limit of 8 holds.
    headerHigh_ = rows <= kMostHeaderRows ? std::max(0, rows - 1) : kMostHeaderRows;
    if (borders < 0 || borders > 3) borders = 3;
    if (borderStyle < 0 || borderStyle > 2) borderStyle = 0;
}

bool COptTablePage::OnOK(const std::string& headerText, const std::string& widthText) {
    const int rows = grid_.GetNumberRows();
    const int asked = std::atoi(headerText.c_str());
    // Text that is no number reads as 0 here and is left to InRange below. This check comes before
    // the fixed range, so 9 header rows in a table of 5 get the message about its rows.
    if (asked > rows - 1) {
        ui::ShowMessage(qmcommon::Format("You may not specify more than %d header rows for this table. This table "
                                         "currently has only %d rows, and at least one row must not be a header row.",
                                         rows - 1, rows),
                        "Too Many Header Rows", win::MB_OK | win::MB_ICONEXCLAMATION);
        return false;
    }
    // Rows count from 0, so the last header row is asked - 1. With 2 asked and cells merged over
    // rows 1 and 2, the block ends at 2, which is more than 1, and the answer is refused. Testing
    // for at least 1 first keeps -1 from being passed as a row.
    if (asked >= 1 && grid_.GetRowBlockEnd(asked - 1) > asked - 1) {
        ui::ShowMessage(qmcommon::Format("This table cannot have %d header row%s, because a header row would be merged "
                                         "with a non-header row below it.  To make this change, you must first unmerge "
                                         "cells that would be merged between header rows and non-header rows.",
                                         asked, asked == 1 ? "" : "s"),
                        "Cannot Set Header Rows", win::MB_OK | win::MB_ICONINFORMATION);
        return false;
    }
    int header = 0;
    int percent = 0;
    // An empty header box counts as 0; an empty width box has no such default and is refused.
    if (!InRange(headerText.empty() ? "0" : headerText, 0, kMostHeaderRows, header)) return false;
    if (!InRange(widthText, kLeastWidth, kMostWidth, percent)) return false;
    headerRows = header;
    width = percent;
    return true;
}

void SetInsertTableRunner(std::function<int(CTable&)> runner) { InsertRunner() = std::move(runner); }

int CTable::DoModal() {
    OnInitDialog();
    if (InsertRunner()) return InsertRunner()(*this);
    return ui::ShowModal(*this);
}

void CTable::OnInitDialog() {
    headerHigh_ = rows <= kMostHeaderRows ? std::max(0, rows - 1) : kMostHeaderRows;
    // The initial -1 of both fields falls outside the lists and becomes 3 and 0 here, "Always" and
    // "Thin".
    if (borders < 0 || borders > 3) borders = 3;
    if (borderStyle < 0 || borderStyle > 2) borderStyle = 0;
}

void CTable::OnRowsChange(const std::string& rowsText) {
    const int typed = std::atoi(rowsText.c_str());
    if (typed > kMostHeaderRows + 1) return;
    // With 3 header rows, typing 3 rows lowers them to 2. An emptied box reads as 0 and takes the
    // header rows down to 0.
    if (headerRows >= typed) headerRows = std::max(0, typed - 1);
    headerHigh_ = std::max(0, typed - 1);
}

bool CTable::OnOK(const std::string& columnsText, const std::string& rowsText, const std::string& headerText) {
    const int typedRows = std::atoi(rowsText.c_str());
    const int typedHeaders = std::atoi(headerText.c_str());
    if (typedHeaders > kMostHeaderRows) {
        ui::ShowMessage(qmcommon::Format("Quillmark tables may have no more than %d header rows, and must have more "
                                         "rows than header rows. Please specify fewer header rows.",
                                         kMostHeaderRows),
                        "Too Many Header Rows", win::MB_OK | win::MB_ICONWARNING);
        return false;
    }
    // An empty rows box reads as 0 and ends here too, since -1 is less than 0 header rows.
    if (typedRows - 1 < typedHeaders) {
        ui::ShowMessage(
            "A table must have at least one row that is not a header row. Please specify more rows or "
            "fewer header rows for this table.",
            "Too Many Header Rows", win::MB_OK | win::MB_ICONWARNING);
        return false;
    }
    int c = 0;
    int r = 0;
    int h = 0;
    // The first box that fails ends the chain, so one message appears at most.
    if (!InRange(columnsText, 1, kMostColumns, c) || !InRange(rowsText, 1, kMostRows, r) ||
        !InRange(headerText.empty() ? "0" : headerText, 0, kMostHeaderRows, h)) {
        return false;
    }
    columns = c;
    rows = r;
    headerRows = h;
    return true;
}

}  // namespace editor::view
