/*
 * Gives a section a new number and keeps its file, the pull table, the job outline and the
 * references in step. RenameSection gathers its state in a RenameRun, loads the tables, lets
 * Confirmed put the questions and lets Carry do the work; a step that fails stops the rest. Tables
 * are edited in memory and written after the file has its new name. PromptRenameSections runs
 * RenameSection for listed sections whose number form differs from the project's, with that
 * project made current meanwhile.
 */
#include "explorer/sections/FileIO_Rename.h"

#include <vector>

#include "explorer/base/Lib.h"
#include "explorer/base/Lib_Paths.h"
#include "explorer/base/MainWindowSettings.h"
#include "explorer/base/Screen.h"
#include "explorer/base/TraceScope.h"
#include "explorer/base/boundary/ExternalPrograms_Quillmark.h"
#include "explorer/common/MainWindowCalls.h"
#include "explorer/projects/CnMasters.h"
#include "explorer/projects/Lib_WorkDirs.h"
#include "explorer/projects/PullTable.h"
#include "explorer/projects/SectionNumbers.h"
#include "explorer/sections/FileIO_Merge.h"
#include "explorer/sections/FileIO_Messages.h"
#include "explorer/sections/FileIO_Search.h"
#include "explorer/sections/SectionForms.h"
#include "platform/files.h"
#include "platform/last_error.h"
#include "platform/shell_desktop.h"
#include "platform/ui.h"
#include "platform/vb_error.h"

namespace FileIO {

namespace {

using DebugTrace::TraceScope;
namespace Q = ExternalPrograms_Quillmark;

bool ReadOnlyMaster(const ProjRec& proj) {
    const std::string extras = Lib::GetMasterExtras(proj.path);
    return proj.PType == Projects::kMaster && !extras.empty() && extras.back() == 'y';
}

// The pull-table and outline records of the old number moved to the new one.
void MoveRecords(const ProjRec& proj, const std::string& oldNumber, const std::string& newNumber,
                 const std::string& source, SortCollection& pullTable, SortCollection* outline) {
    // The title is read from the old number's file, so this has to run while that file still has
    // its old name.
    const std::string dir = Lib::GetSectionsDir(proj, false);
    const std::string title = Lib::GetSecTitle(dir + "\\" + oldNumber + ".sec", "", "");
    std::dynamic_pointer_cast<SOPullTblRec>(pullTable.Add(newNumber, 2))->Title(title);
    if (outline != nullptr) {
        auto row = std::dynamic_pointer_cast<SOJobOutRec>(outline->Add(newNumber, 1));
        row->Source(source);
        row->Title(title);
        row->Status(kStatusNew);
    }
    // Looked up after the Add, since inserting may have moved the old record. A result below 1
    // means the number is not listed.
    const std::int16_t at = pullTable.Match(oldNumber, false);
    if (at > 0) pullTable.Remove(std::int32_t{at});
    if (outline == nullptr) return;
    const std::int16_t row = outline->Match(oldNumber, false);
    if (row > 0) outline->Remove(std::int32_t{row});
}

// Takes a number about to be overwritten out of both lists, so that MoveRecords does not leave two
// records for one section.
void DropMatchingRecords(const std::string& number, SortCollection& pullTable, SortCollection* outline) {
    const std::int16_t at = pullTable.Match(number, false);
    if (at > 0) pullTable.Remove(std::int32_t{at});
    if (outline == nullptr) return;
    const std::int16_t row = outline->Match(number, false);
    if (row > 0) outline->Remove(std::int32_t{row});
}

// Replaces the references in every section of the pull table; the number of sections whose
// one-line references changed. The second form, with a line break, is sought in every
// section too.
std::int32_t UpdateReferences(const ProjRec& proj, const std::string& oldNumber, const std::string& newNumber,
                              SortCollection& pullTable) {
    const std::string dir = Lib::GetSectionsDir(proj, false);
    // Fills a list with each number in the pull table. Both passes get their own, because the
    // first pass's count is read back from the list it was given.
    const auto listed = [&](SortCollection& list) {
        for (const SortObjectRef& item : pullTable) list.Add(item->SValue(), 0);
    };
    SortCollection first;
    listed(first);
    bool marks = false;
    std::int32_t found = 0;
    if (GetMatchingSections(dir, 1, "<SRF>" + oldNumber, first, "<SRF>" + newNumber, kRenameFirstPass, true, false,
                            true, marks))
        found = first.Count();
    // This pass is not counted: with two sections matched above and one here, the result is still
    // 2.
    SortCollection second;
    listed(second);
    GetMatchingSections(dir, 1, "<SRF>\r\n" + oldNumber, second, "<SRF>\r\n" + newNumber, kRenameSecondPass, true,
                        false, true, marks);
    return found;
}

std::string Completion(const ProjRec& proj, const std::string& oldNumber, const std::string& newNumber, bool references,
                       std::int32_t count) {
    std::string text = "Section " + oldNumber + " renamed to " + newNumber + ".";
    if (!references) return text;
    if (count == 0)
        return text + "  Quillmark found no references to Section " + oldNumber + " in " + ProjectWords(proj) + ".";
    return text + "  Quillmark updated section references in " + std::to_string(count) + " section" +
           (count > 1 ? "s" : "") + " in " + ProjectWords(proj) +
           ".   Please note, however, that Quillmark did not change any referenced Section titles.";
}

// The new number's file replaced by the old one's: a copy of the replaced file goes to the
// Trash first, then one rename puts the old file in its place.
bool RenameFile(const std::string& from, const std::string& to, bool replacing) {
    // A failed copy to the Trash stops before anything is moved. Without replacing, MoveFileEx
    // refuses an existing target, so a file on disk that the pull table does not list is not
    // overwritten.
    if (replacing && win::CopyToRecycleBin(to) != win::ERROR_SUCCESS) return false;
    return win::MoveFileEx(from.c_str(), to.c_str(), replacing ? win::MOVEFILE_REPLACE_EXISTING : 0) != 0;
}

// State shared by the steps of one rename. The first three members refer to the caller's objects,
// so a run must not outlive the call. outline is null or points at this object's own outlineRows;
// a copy would still point into the first run.
struct RenameRun {
    const ProjRec& proj;
    const std::string& oldNumber;
    const std::string& newNumber;
    SortCollection pullTable;
    SortCollection outlineRows;
    SortCollection* outline = nullptr;
    std::string source = "Unknown";
    bool replacing = false;
};

// The questions of a rename; false when it is not to go ahead.
bool Confirmed(RenameRun& run, bool prompted) {
    // Looked up first because the overwrite question and the new outline row both use it;
    // "Unknown" stays when the old number has no row.
    if (run.outline != nullptr) {
        const std::int16_t row = run.outline->Match(run.oldNumber, false);
        if (row > 0) run.source = run.outline->ItemAs<SOJobOutRec>(std::int32_t{row})->Source();
    }
    // A new number already in the pull table brings the overwrite question in place of the plain
    // one, even when prompted is true. Only the answer 1 goes on.
    const std::int16_t index = run.pullTable.Match(run.newNumber, false);
    if (index > 0) {
        const std::string dir = Lib::GetSectionsDir(run.proj, false);
        if (CheckOverWrite(dir, dir, run.source, run.oldNumber, run.newNumber, index, run.pullTable, run.outline,
                           true) != 1)
            return false;
        DropMatchingRecords(run.newNumber, run.pullTable, run.outline);
        run.replacing = true;
        return true;
    }
    return prompted || Box("Are you sure you want to rename Section " + run.oldNumber + " to " + run.newNumber + "?",
                           win::MB_YESNO | win::MB_ICONQUESTION) == win::IDYES;
}

// The order matters: records first, because the title comes from the old file; then the number
// inside the section, still under its old name; then the file, then the tables. References come
// last, when the pull table lists the new number and the file carries it.
bool Carry(RenameRun& run, bool changeHeader, bool changeScn, bool changeReferences) {
    const std::string dir = Lib::GetSectionsDir(run.proj, false);
    MoveRecords(run.proj, run.oldNumber, run.newNumber, run.source, run.pullTable, run.outline);
    if ((changeHeader || changeScn) && Q::RenameInSec_ZZ("%s\\%s.sec", dir, run.oldNumber, run.newNumber, 10000,
                                                         changeHeader ? 1 : 0, changeScn ? 1 : 0) == -1) {
        Box("Error attempting to read Section during Rename.", win::MB_OK | win::MB_ICONEXCLAMATION, "Rename Section");
        return false;
    }
    // Visual Basic's path or file access error; RenameSection's handler reports it, and the tables
    // are not written.
    if (!RenameFile(dir + "\\" + run.oldNumber + ".sec", dir + "\\" + run.newNumber + ".sec", run.replacing))
        throw vb::Error(75);
    WriteSectionTables(run.proj, run.pullTable, run.outline);
    const std::int32_t count =
        changeReferences ? UpdateReferences(run.proj, run.oldNumber, run.newNumber, run.pullTable) : 0;
    if (MainWindow::Settings().bConfirmFileOps)
        Box(Completion(run.proj, run.oldNumber, run.newNumber, changeReferences, count),
            win::MB_OK | win::MB_ICONINFORMATION, "Rename Section");
    return true;
}

}  // namespace

// Later steps run only while result is true. A stop, a declined question included, ends in the
// "not renamed" notice, while an error goes through MyErr instead; both then reset the pointer.
bool RenameSection(const ProjRec& proj, const std::string& oldNumber, const std::string& newNumber, bool changeHeader,
                   bool changeScn, bool changeReferences, bool prompted) {
    TraceScope trace(3, "FileIO:Function RenameSection");
    Screen::SetMousePointer(Screen::vbHourglass);
    bool result = true;
    try {
        RenameRun run{proj, oldNumber, newNumber};
        run.outline = proj.PType == Projects::kJob ? &run.outlineRows : nullptr;
        if (ReadOnlyMaster(proj)) {
            Box("Master " + proj.Name + " is on a read-only device.  The Sections cannot be renamed.",
                win::MB_OK | win::MB_ICONINFORMATION);
            result = false;
        }
        result = result && GetPullTableAndOutlineCollections(proj, run.pullTable, run.outline, true) != 0;
        result = result && Confirmed(run, prompted);
        result = result && Carry(run, changeHeader, changeScn, changeReferences);
        if (!result)
            Box("Section " + oldNumber + " not renamed", win::MB_OK | win::MB_ICONINFORMATION, "Rename Section");
    } catch (const vb::Error& error) {
        vb::Err().SetFrom(error);
        Lib::MyErr(" while renaming Section " + newNumber + " in " + ProjectWords(proj));
        result = false;
    }
    Screen::SetMousePointer(Screen::vbDefault);
    return result;
}

void PromptRenameSections(const ProjRec& proj, SortCollection& sections) {
    TraceScope trace(3, "FileIO:Function PromptRenameSections");
    const bool project2010 = (proj.ViewPrefs & Lib::kMasterFormat2010) != 0;
    const std::string target = project2010 ? "2010" : "1995";
    // RenameSection is handed the current project below, so the previous one is kept and put back
    // after the loop. A declined question leaves by break, not return, to reach that line.
    const ProjRec kept = Projects::CurProj();
    Projects::CurProj() = proj;
    const std::string dir = Lib::GetSectionsDir(proj, false);
    bool asked = false;
    for (const SortObjectRef& item : sections) {
        const std::string number = item->SValue();
        // A result above 2 is taken as the 2010 form. In a 2010 project a result of 3 is skipped
        // and 2 is offered; in a 1995 project it is the other way round.
        if ((Q::IsValidSectionName_ZZ(number) > 2) == project2010) continue;
        if (!Lib::ExistsFile(dir + "\\" + number + ".sec")) continue;
        // Asked at the first section that qualifies, so a list without a mismatch stays silent. No
        // ends the whole offer; Yes covers the rest of the list.
        if (!asked &&
            Box("Would you like to rename the new Section(s) to MasterFormat " + target + " to match your " +
                    ProjectWords(proj) + "?",
                win::MB_YESNO | win::MB_ICONQUESTION, "Rename Section to MasterFormat " + target + "?") != win::IDYES)
            break;
        asked = true;
        Screen::SetMousePointer(Screen::vbDefault);
        std::unique_ptr<SectionForms::RenameForm> form = SectionForms::NewRename();
        form->sSection = number;
        form->Load();
        ui::ShowModal(*form);
        // The form's OK serves as the confirmation, hence prompted is true; without it the loop
        // goes on to the next section.
        if (form->OK)
            RenameSection(Projects::CurProj(), form->sSection, form->sNewSection, form->chgHdr, form->chgScn,
                          form->chgTxt, true);
        form.reset();
        // RenameSection leaves the default pointer behind, so the hourglass is set again for the
        // next round.
        Screen::SetMousePointer(Screen::vbHourglass);
        MainWindowCalls::SetStatusPanelText("title", "Renaming Section " + number);
        ui::PumpEvents();
    }
    Projects::CurProj() = kept;
}

}  // namespace FileIO
