/*
 * Turns clicks, keys, in-place renames and header clicks of the file list into changes to the
 * current project, to files on disk and to the order of the rows. The event handlers work on the
 * selected row and on the shared record behind Projects::CurProj(), so a click that makes a listed
 * project current also decides which project a later Delete applies to. Sorting is separate:
 * SortByColumn records column, direction and whether the list counts as sorted, and KeepSorted
 * reads these after a refill.
 */
#include "explorer/mainwindow/ListInteraction.h"

#include <algorithm>
#include <numeric>

#include "explorer/base/BlankTrim.h"
#include "explorer/base/Lib.h"
#include "explorer/base/MainWindowSettings.h"
#include "explorer/base/StartupGlobals.h"
#include "explorer/base/Tools_FileOps.h"
#include "explorer/base/TraceScope.h"
#include "explorer/common/Lib_ListDates.h"
#include "explorer/mainwindow/DragDropPaste.h"
#include "explorer/mainwindow/EditCommands.h"
#include "explorer/mainwindow/KeyCodes.h"
#include "explorer/mainwindow/MenuState.h"
#include "explorer/mainwindow/TreeEvents.h"
#include "explorer/mainwindow/TreeProjectCommands.h"
#include "explorer/projects/Lib_WorkDirs.h"
#include "explorer/projects/ProjRec.h"
#include "explorer/projects/ProjectHeaders.h"
#include "explorer/projects/SectionNumbers.h"
#include "platform/cp1252.h"
#include "platform/ui.h"
#include "platform/vb_error.h"

namespace MainWindow {
namespace {

constexpr std::int16_t kEnter = 13;
// Moved with undo allowed and without a progress window.
constexpr std::int32_t kMoveFlags = 68;

// Rows stand for projects while a top-level tree node is selected, and the row's key is then the
// project's path. A row that is already current is left alone, so its loaded values stay.
void MakeListedProjectCurrent(const ExplorerState& state, const ListRow& row) {
    ProjRec& proj = Projects::CurProj();
    if (state.tree.selected == nullptr || GetNodeLevel(*state.tree.selected) != 0 || row.key == proj.path) return;
    proj.Name = row.text;
    proj.path = row.key;
    proj.PType = row.tag == "1" ? Projects::kJob : Projects::kMaster;
    // No sections are loaded by this click, so the count goes to -1, as in SetCurProj;
    // ClickProject puts in the real one.
    proj.SecCount = -1;
    // Both reads take proj as their argument, so name, path and type have to be set before them.
    proj.Title = FileIO::GetProjectTitle(proj, "");
    proj.ViewPrefs = FileIO::GetProjectViewPrefs(proj, "");
}

// The stored cover page name up to its first NUL, without the blanks around it.
std::string CoverName(const std::string& stored) { return textutil::TrimBlanks(stored.substr(0, stored.find('\0'))); }

}  // namespace

void lvDetails_Click(ExplorerState& state, MainWindowView& view) {
    // The phrase is replaced before each step, so the message in the catch block names the step
    // that failed.
    std::string phrase = " while changing or editing file information in the file pane of the Quillmark Explorer";
    try {
        if (state.bStartLabelEdit) {
            view.StartLabelEdit();
            state.bStartLabelEdit = false;
            return;
        }
        const ListRow* row = SelectedRow(state.list);
        if (row == nullptr) return;
        phrase = " while obtaining file information in the file pane of the Quillmark Explorer";
        MakeListedProjectCurrent(state, *row);
        phrase = " while updating menus after obtaining information in the file pane of the Quillmark Explorer";
        SetMenus(state);
        phrase =
            " while updating the status bar after obtaining information in the file pane of the Quillmark "
            "Explorer";
        UpdateSB(state, view);
    } catch (const vb::Error& error) {
        vb::Err().SetFrom(error);
        Lib::MyErr(phrase);
    }
}

void lvDetails_AfterLabelEdit(ExplorerState& state, MainWindowView& view, bool& cancel, std::string& newString) {
    const ListRow* row = SelectedRow(state.list);
    if (row == nullptr) return;
    const std::string text = row->text;
    const std::string tag = row->tag;
    // An unchanged name ends the edit like a cancel. newString equals the old text here and needs
    // no restoring.
    if (newString == text) {
        cancel = true;
        ui::CurrentHandler().Beep();
        return;
    }
    if (!Lib::ValidQMFileName(newString)) {
        ui::ShowMessage("QM Documents cannot contain spaces or any of the following characters:\r\n" +
                            Startup::Globals().sIllegalNameChars,
                        Startup::AppTitle(), win::MB_OK | win::MB_ICONINFORMATION);
        newString = text;
        cancel = true;
        ui::CurrentHandler().Beep();
        return;
    }
    const ProjRec proj = Projects::CurProj();
    const std::string dir = Lib::GetSectionsDir(proj, true);
    // The row's tag completes the shown name to the file name, so the user edits just the part
    // before it and the rename keeps the tag.
    const std::string oldPath = dir + text + tag;
    const std::string newName = newString + tag;
    const bool job = proj.PType == Projects::kJob;
    JobInfo info;
    // The job info is read before the file moves and written back only after the move succeeded.
    if (job) FileIO::GetJobInfo(proj, info);
    // Any result but 0 counts as a failure, and the return then leaves the job info as it was.
    if (Tools::XFerFiles(oldPath, dir + newName, 1, kMoveFlags, "") != 0) {
        ui::ShowMessage("Quillmark could not rename the file " + oldPath, Startup::AppTitle(),
                        win::MB_OK | win::MB_ICONEXCLAMATION);
        cancel = true;
        return;
    }
    // Full paths are compared, with the stored name first cut at its NUL and trimmed; the match is
    // case-sensitive.
    if (job && dir + CoverName(info.CoverFile) == oldPath) {
        info.CoverFile = newName;
        FileIO::SetJobInfo(proj, info);
    }
    // The refresh can refill the list that row points into, so row must not be read after this
    // call.
    mnuViewRefresh_Click(state, view);
}

void lvDetails_KeyPress(ExplorerState& state, MainWindowView& view, std::int16_t keyAscii) {
    if (keyAscii == kEnter) lvDetails_DblClick(state, view);
    else if (keyAscii == kCtrlV) PasteClipboardFiles(state, view);
}

void lvDetails_KeyUp(ExplorerState& state, MainWindowView& view, std::int16_t keyCode, std::int16_t shift) {
    if (keyCode >= 33 && keyCode <= 40) {
        SetMenus(state);
    } else if (keyCode == kDelete) {
        const ListRow* row = SelectedRow(state.list);
        // The 0 asks for the root node itself, not a node below it. A Delete that fails one of
        // these tests ends here and is not passed on to Form_KeyUp.
        if (shift == 0 && (IsNodeSelected(state, "Masters", 0) || IsNodeSelected(state, "Jobs", 0)) && row != nullptr &&
            row->selected)
            CheckAndDeleteProj(state, view);
    } else {
        Form_KeyUp(state, view, keyCode, shift);
    }
}

bool lvDetails_DragReady(const ExplorerState& state) {
    return Settings().bAllowDrag && state.list.tag == "Sections" && GetSelected(state).bSelSec;
}

namespace {

// Column 0 is the row's own text and column n is subItems[n - 1]. A row with too few sub items
// gives an empty text, which sorts first in ascending order.
std::string CellText(const ListRow& row, int column) {
    if (column == 0) return row.text;
    const std::size_t sub = static_cast<std::size_t>(column - 1);
    return sub < row.subItems.size() ? row.subItems[sub] : std::string();
}

// Rows in the order of the column's texts (compared without regard to case, as the list
// control does), the selected item following its row.
void SortRows(ExplorerList& list, int column, bool descending, std::string (*key)(const std::string&)) {
    // Keys are made once per row, up front, and stay in the old row order that the indexes in
    // order refer to.
    std::vector<std::string> keys;
    for (const ListRow& row : list.rows) keys.push_back(win::FoldCase(key(CellText(row, column))));
    std::vector<std::size_t> order(list.rows.size());
    std::iota(order.begin(), order.end(), 0);
    // Swapping the operands for descending, rather than reversing the result, keeps rows with
    // equal keys in their earlier order both ways.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return descending ? keys[b] < keys[a] : keys[a] < keys[b]; });
    std::vector<ListRow> rows;
    int selected = -1;
    for (std::size_t i = 0; i < order.size(); ++i) {
        rows.push_back(std::move(list.rows[order[i]]));
        // order[i] is the old index of the row now at i. Keys b, a, c give the order 1, 0, 2, so a
        // selected row 0 is found again at 1. Without a selection the result stays -1.
        if (static_cast<int>(order[i]) == list.selectedItem) selected = static_cast<int>(i);
    }
    list.rows = std::move(rows);
    list.selectedItem = selected;
}

std::string AsShown(const std::string& text) { return text; }

// Rows without a cell in the column are skipped: column 2 needs at least two sub items.
void RewriteColumn(ExplorerList& list, int column, std::string (*form)(const std::string&)) {
    for (ListRow& row : list.rows) {
        if (column == 0) row.text = form(row.text);
        else if (static_cast<std::size_t>(column) <= row.subItems.size())
            row.subItems[static_cast<std::size_t>(column - 1)] =
                form(row.subItems[static_cast<std::size_t>(column - 1)]);
    }
}

}  // namespace

void SortByColumn(ExplorerList& list, int column) {
    DebugTrace::TraceScope trace(3, "Lib:SetLVSortOrder");
    // A list without columns counts as having one, so column 0 can still be sorted.
    if (column < 0 || column >= static_cast<int>(std::max<std::size_t>(list.columns.size(), 1))) return;
    // A new sort column keeps the present direction; just a second click on the same column turns
    // it round.
    if (column == list.sortKey) list.sortDescending = !list.sortDescending;
    else list.sortKey = column;
    const bool dates = column < static_cast<int>(list.columns.size()) &&
                       Lib::IsDateColumn(list.columns[static_cast<std::size_t>(column)].header);
    SortRows(list, column, list.sortDescending, dates ? &Lib::DateSortForm : &AsShown);
    // A date column shows its dates in the list control's form after the sort.
    if (dates) RewriteColumn(list, column, &Lib::DateSortedForm);
    // Cleared after a date sort, which makes KeepSorted leave rows added later where they are.
    list.sorted = !dates;
}

void KeepSorted(ExplorerList& list) {
    // Comparing the shown texts is enough here, because SortByColumn clears sorted for date
    // columns.
    if (list.sorted) SortRows(list, list.sortKey, list.sortDescending, &AsShown);
}

}  // namespace MainWindow
