// The job's review cycle grid, its typed entry, the calendar and the date test.
#include "explorer/properties/DateText.h"
#include "explorer/properties/ProjProps.h"
#include "platform/ui.h"

namespace Properties {

namespace {

// Columns 2 to 4 take dates, the ones the report heads Received, Due and Delivered; columns 0, 1
// and 5 take free text.
bool DateColumn(int col) { return col >= 2 && col <= 4; }

}  // namespace

// Besides dropping the highlights from row 1 down, this leaves gridRow and gridCol on the last
// cell it visits. A caller that still needs the current cell must save it before the call and put
// it back after.
void ProjProps::ClearGrid() {
    for (int r = 1; r < kGridRows; ++r)
        for (int c = 0; c < kGridCols; ++c) {
            gridRow = r;
            gridCol = c;
            green[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = false;
        }
}

// DateTarget tells btnCalendar_Click where a picked date goes: 1 is medDate, 2 the current grid
// cell, 3 a column that refuses dates.
void ProjProps::grdCycle_Click(int row, int col) {
    gridRow = row;
    gridCol = col;
    EditCol = col;
    DateTarget = DateColumn(col) ? 2 : 3;
}

// Moving to medDate abandons an open typed entry, so its text is dropped and the cell keeps its
// old value.
void ProjProps::medDate_GotFocus() {
    DateTarget = 1;
    if (!entryOpen) return;
    CloseEntry();
    ClearGrid();
}

// btnOK stays disabled until CloseEntry runs. The ClearGrid at the end moves the current cell, so
// callers set gridRow and gridCol again afterwards; cmd1Ok_Click writes to that position.
void ProjProps::OpenEntry(int maxLength) {
    C("btnOK").enabled = false;
    C("btnAdd").visible = false;
    Control& box = C("txtInputDate");
    box.visible = true;
    box.maxLength = maxLength;
    box.text.clear();
    C("cmd1Ok").visible = C("cmdCanDate").visible = true;
    focus = "txtInputDate";
    DateTarget = 0;
    entryOpen = true;
    ClearGrid();
}

// Leaves gridRow, gridCol, the highlights and DateTarget alone; cmd1Ok_Click still uses the
// position after this call.
void ProjProps::CloseEntry() {
    C("txtInputDate").text.clear();
    C("txtInputDate").visible = false;
    C("cmd1Ok").visible = C("cmdCanDate").visible = false;
    C("btnAdd").visible = true;
    C("btnOK").enabled = true;
    entryOpen = false;
}

void ProjProps::btnAdd_Click() {
    const int row = gridRow;
    const int col = gridCol;
    OpenEntry(EditCol == 0 ? 17 : 10);
    gridRow = row;
    gridCol = col;
    green[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] = true;
}

void ProjProps::grdCycle_DblClick(int row, int col) {
    EditRow = row;
    EditCol = col;
    ClearGrid();
    gridRow = row;
    gridCol = col;
    if (!DateColumn(col)) {
        // OpenEntry empties the box, so an entry that is already open is kept with its text and
        // just aimed at the new cell.
        if (!entryOpen) OpenEntry(17);
        gridRow = row;
        gridCol = col;
        green[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] = true;
        return;
    }
    PickDateInto(row, col);
}

void ProjProps::PickDateInto(int row, int col) {
    green[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] = true;
    // An empty result, from a cancelled pick or from no calendar being set, leaves the cell as it
    // was.
    const std::optional<DatePick> pick = calls.calendar ? calls.calendar() : std::nullopt;
    if (pick) {
        if (pick->month != 0 && pick->day != 0) WriteShortDate(row, col, *pick);
        else InvalidDate();
    }
    ClearGrid();
    gridRow = row;
    gridCol = col;
}

void ProjProps::WriteShortDate(int row, int col, const DatePick& date) {
    grid[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] = ShortDate(date.month, date.day, date.year);
}

void ProjProps::InvalidDate() {
    ui::ShowMessage("You have entered an invalid date. Please specify a date in the format " + ShortDatePattern(),
                    "Invalid Date", win::MB_OK | win::MB_ICONINFORMATION);
}

bool ProjProps::ValTheDate(const std::string& text) {
    if (ParseDate(text)) return true;
    InvalidDate();
    return false;
}

void ProjProps::cmd1Ok_Click() {
    if (gridRow < 1 || gridRow > 5) return;
    Control& box = C("txtInputDate");
    auto& cell = grid[static_cast<std::size_t>(gridRow)][static_cast<std::size_t>(gridCol)];
    if (DateColumn(gridCol)) {
        const std::optional<DatePick> date = ParseDate(box.text);
        if (!date) {
            InvalidDate();
            // A rejected date keeps the entry open with the whole text selected, so typing
            // replaces it.
            selection = {"txtInputDate", 0, static_cast<int>(box.text.size())};
            focus = "txtInputDate";
            return;
        }
        // Dates are stored in the ShortDate form however they were typed. The cell must be written
        // before CloseEntry, which empties the box.
        cell = ShortDate(date->month, date->day, date->year);
    } else {
        cell = box.text;
    }
    CloseEntry();
    green[static_cast<std::size_t>(gridRow)][static_cast<std::size_t>(gridCol)] = false;
}

void ProjProps::cmdCanDate_Click() {
    CloseEntry();
    ClearGrid();
    // ClearGrid left the position on the last cell, so cancelling goes back to the first cell
    // below the heading.
    gridRow = 1;
    gridCol = 0;
}

void ProjProps::grdCycle_KeyPress() {
    ui::ShowMessage(
        "To input data in this field double click on the field to view the Calender or click on the "
        "Add/Change Button",
        "Input Status Data", win::MB_OK);
}

void ProjProps::btnCalendar_Click() {
    const int row = gridRow;
    const int col = gridCol;
    if (DateTarget == 2) green[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] = true;
    const std::optional<DatePick> pick = calls.calendar ? calls.calendar() : std::nullopt;
    if (pick && (pick->month == 0 || pick->day == 0)) {
        InvalidDate();
    } else if (pick) {
        if (DateTarget == 1) {
            // medDate takes the FullDate form, while grid cells take the short one.
            C("medDate").text = FullDate(pick->month, pick->day, pick->year);
        } else if (DateTarget == 2) {
            WriteShortDate(row, col, *pick);
        } else if (DateTarget == 3) {
            const char* field = col == 0 ? "Operators" : col == 1 ? "Percentage" : "Hours";
            ui::ShowMessage(std::string("It inappropriate to place a date in the \"") + field + "\" field.",
                            "Improper Placement of Date", win::MB_OK);
        }
    }
    if (DateTarget == 2) {
        ClearGrid();
        gridRow = row;
        gridCol = col;
    }
}

}  // namespace Properties
