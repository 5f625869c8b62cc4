/*
 * Carries out the commands that save sections again in a chosen file format, convert them to
 * automatic numbering and renumber them. Each command checks the current project, gathers section
 * names, asks the user, hands the work to the editor or to an external numbering function, and
 * reports the count in a message box. The two numbering commands pass their names through
 * state.SectionNameList, which must still match the count when the call is made. Saving changes
 * three editor settings in the main ini file for the length of the run and then restores them.
 * AddNumberingCommands ties the menu names to the commands.
 */
#include "explorer/mainwindow/NumberingCommands.h"

#include <array>
#include <memory>
#include <optional>

#include "explorer/base/Lib.h"
#include "explorer/base/Lib_EditorLaunch.h"
#include "explorer/base/Lib_Paths.h"
#include "explorer/base/Lib_Text.h"
#include "explorer/base/MainWindowSettings.h"
#include "explorer/base/Print_Trim.h"
#include "explorer/base/StartupGlobals.h"
#include "explorer/base/TraceScope.h"
#include "explorer/base/boundary/ExternalPrograms_Quillmark.h"
#include "explorer/base/boundary/ExternalPrograms_Windows.h"
#include "explorer/common/Lib_ConfirmHits.h"
#include "explorer/common/Tools_BackupPrompt.h"
#include "explorer/mainwindow/BatchChecks.h"
#include "explorer/mainwindow/MainCommands.h"
#include "explorer/mainwindow/MenuState.h"
#include "explorer/mainwindow/MessageBoxes.h"
#include "explorer/projects/CnMasters.h"
#include "explorer/projects/Lib_WorkDirs.h"
#include "explorer/projects/LoadData_Views.h"
#include "explorer/projects/ProjRec.h"
#include "explorer/projects/SectionNumbers.h"
#include "explorer/sections/FileIO_Search.h"
#include "platform/ui.h"
#include "platform/vb_error.h"

namespace MainWindow {

namespace {

namespace Q = ExternalPrograms_Quillmark;
namespace W = ExternalPrograms_Windows;
using DebugTrace::TraceScope;

constexpr const char* kRenumberTitle = "Renumber Sections";
constexpr const char* kEditorSection = "QMEditor";
// EditorKeyValues uses the same order and size, so a key added here needs a place there and in the
// values SaveAll writes.
constexpr std::array<const char*, 3> kEditorKeys = {WorkDirSettings::kUseXmlFormat.key,
                                                    WorkDirSettings::kConvertHex14ForXml.key, "CONVERTBLSPACES"};

// Zero takes the plural too, as in "0 Sections".
std::string Plural(std::int32_t count) { return count == 1 ? "" : "s"; }

// "Job HOSPITAL" or "Master DEMO".
std::string Named(const ProjRec& proj) { return Lib::ProjType(proj, true) + proj.Name; }

// The three format keys of the editor as they were: a value, or nothing for a key the file
// lacked. The run writes its own values and puts these back, a lacking key removed again.
using EditorKeyValues = std::array<std::optional<std::string>, 3>;

EditorKeyValues ReadEditorKeys() {
    // Given as the default when a key is read, this mark comes back for a lacking key. An empty
    // default could not be told from a key that is there with an empty value.
    constexpr const char* kAbsent = "\x01";
    EditorKeyValues values;
    const std::string ini = WorkDirSettings::MainIniFile();
    for (std::size_t i = 0; i < kEditorKeys.size(); ++i) {
        std::string buffer(10, '\0');
        W::GetPrivateProfileString_ZZ(kEditorSection, kEditorKeys[i], kAbsent, buffer, 10, ini);
        // The buffer is ten characters long whatever was read, so it has to be trimmed before it
        // can equal the one-character mark.
        const std::string value = Print::MyTrim(buffer);
        if (value != kAbsent) values[i] = value;
    }
    return values;
}

void WriteEditorKeys(const EditorKeyValues& values) {
    const std::string ini = WorkDirSettings::MainIniFile();
    for (std::size_t i = 0; i < kEditorKeys.size(); ++i) {
        if (values[i]) W::WritePrivateProfileString_ZZ(kEditorSection, kEditorKeys[i], *values[i], ini);
        else W::WritePrivateProfileString_ZZ(kEditorSection, kEditorKeys[i], nullptr, ini);
    }
}

// The names one a line (each after a line feed and a carriage return), or from ten on in
// one line: "A, B, and C.".
std::string FailedNames(const std::vector<std::string>& failed) {
    std::string text;
    // Nine names still take nine lines; the tenth switches to running text, which keeps the
    // message box from growing with the list.
    if (failed.size() < 10) {
        for (const std::string& name : failed) text += "\n\r" + name;
        return text;
    }
    for (std::size_t i = 0; i < failed.size(); ++i) {
        if (i > 0) text += ", ";
        // This loop runs with ten names or more, so the "and" always follows a comma.
        if (i + 1 == failed.size()) text += "and ";
        text += failed[i];
    }
    return text + ".";
}

// Saves each section again through the editor, from the last to the first; the names of
// those not written since the run began, in list order.
std::vector<std::string> SaveSections(MainWindowView& view, const ProjRec& proj,
                                      const std::vector<std::string>& names) {
    // Taken before the first save, because a file counts as saved only if it was written after
    // this moment.
    win::FILETIME started{};
    W::GetSystemTimeAsFileTime_ZZ(started);
    // The names are appended directly, so this form of the folder has to end in a backslash.
    const std::string folder = Lib::GetSectionsDir(proj, true);
    const std::int16_t job = proj.PType == Projects::kJob ? 1 : 0;
    // Results are kept by index, so the failed names can be listed in list order although the
    // saving runs backwards.
    std::vector<bool> saved(names.size(), false);
    // The index is unsigned, so it is tested before it is lowered: three names are visited as 2,
    // 1, 0, and an empty list does not enter the loop.
    for (std::size_t i = names.size(); i-- > 0;) {
        view.SetStatusPanel("title", "Updating Section " + names[i]);
        // Lets waiting window messages through, so the status text can be drawn while the loop
        // runs.
        ui::PumpEvents();
        const std::string file = folder + names[i] + ".sec";
        // The tests run in this order: a missing file does not start the editor, and an editor
        // result other than 0 still needs a file written since the start. A section that fails any
        // of them is reported, and the loop goes on with the next.
        saved[i] =
            Lib::ExistsFile(file) && Lib::RunEditor(file, 0, job, 0, 0, 1) != 0 && FileIO::WrittenSince(file, started);
    }
    std::vector<std::string> failed;
    for (std::size_t i = 0; i < names.size(); ++i)
        if (!saved[i]) failed.push_back(names[i]);
    return failed;
}

// Asks which sections and which form; the chosen names and true for XML, or nothing.
std::optional<std::pair<std::vector<std::string>, bool>> ChooseSections(const ExplorerState& state,
                                                                        MainWindowView& view, bool all,
                                                                        std::int32_t helpId) {
    SortCollectionRef sorted = GatherSections(state, all, "No Sections selected");
    // Nothing to save ends the command here, before the dialog is shown.
    if (!sorted) return std::nullopt;
    CommonForms::TextCollectionRef texts;
    // 1 stands for XML and 2 for SGML, in the order the two choices are given to ConfirmHits. The
    // setting provides the first choice, and the value after the dialog decides the form.
    std::int16_t which = Settings().bUseXMLFormat ? 1 : 2;
    const bool confirmed =
        Lib::ConfirmHits(view.WindowHandle(), texts, "save", "Section", helpId,
                         "  All updated Sections will use the Quillmark file format specified below.\r\n"
                         "PLEASE NOTE: Quillmark versions prior to 4.2 cannot use the current XML file format.",
                         sorted, "", "Quillmark file format to use", "XML", "SGML", which);
    if (!confirmed) return std::nullopt;
    std::vector<std::string> names;
    // Read after the dialog is confirmed, from the same collection that was shown in it.
    for (const SortObjectRef& record : *sorted) names.push_back(record->SValue());
    return std::make_pair(names, which == 1);
}

}  // namespace

// Puts the result of a run into words from the number updated and the names that failed. None
// updated and two failed give "No Sections updated; the following Sections could not be updated:"
// with the names and the plural explanation. Without failures the text ends after "updated" and
// the closing blanks.
std::string SaveAllMessage(std::int32_t updated, const std::vector<std::string>& failed) {
    const auto failures = static_cast<std::int32_t>(failed.size());
    std::int16_t capital = 1;
    // Zero is written as "No" and takes the plural; other numbers go through NumToWord.
    std::string text = (updated == 0 ? std::string("No") : Lib::NumToWord(updated, capital)) + " Section" +
                       (updated == 1 ? "" : "s") + " updated";
    if (failures >= 1) {
        // Without any section updated the failed ones are named as well.
        text += (updated >= 1 ? ", but the following Section" : "; the following Section") +
                std::string(failures > 1 ? "s" : "") + " could not be updated: " + FailedNames(failed);
    } else {
        text += ".  ";
    }
    text += "\n\r\n\r";
    if (failures == 1)
        text += "The Section may have been moved, or you may not have sufficient privileges to update this Section.";
    else if (failures > 1)
        text += "The Sections may have been moved, or you may not have sufficient privileges to update these Sections.";
    return text;
}

// Saves the chosen sections again in one format, with all true for the whole project's command and
// false for the selected sections. The editor takes the format from its ini keys, so these are set
// before the first section is saved and put back at the end. The early returns lie before the keys
// are read, so they leave nothing to restore.
void SaveAll(ExplorerState& state, MainWindowView& view, bool all, std::int32_t helpId) {
    TraceScope trace(3, "frmMain:Sub SaveAll");
    const ProjRec& proj = Projects::CurProj();
    // Declared outside the try block, so it can be restored after an error. It stays empty until
    // the keys have been read, and then nothing is written back.
    std::optional<EditorKeyValues> before;
    try {
        if (!WritableProject(proj)) {
            Refuse(
                "To save all Sections, you must first select a Job or a local Master, and then select the "
                "Sections to be updated");
            return;
        }
        // A negative answer stops the command before sections are chosen or settings are changed.
        if (Tools::QMPromptBackup(Tools::kBackupPromptSaveAll, "Settings", view.WindowHandle()) < 0) return;
        const auto chosen = ChooseSections(state, view, all, helpId);
        if (!chosen) return;
        ui::SetPointer(ui::Pointer::Wait);
        // Must come before WriteEditorKeys, or the run's own values would be taken for the user's.
        before = ReadEditorKeys();
        const std::string form = chosen->second ? "1" : "0";
        WriteEditorKeys({form, form, form});
        const std::vector<std::string> failed = SaveSections(view, proj, chosen->first);
        ui::SetPointer(ui::Pointer::Default);
        // With 12 chosen and 2 failed, 10 were updated. The sections are those confirmed in the
        // dialog, not the whole list.
        const auto updated = static_cast<std::int32_t>(chosen->first.size() - failed.size());
        const std::string word = updated == 1 ? "Section" : "Sections";
        // With none updated the title reads "Sections Not Updated". Any failure changes the icon
        // from information to exclamation.
        Box(SaveAllMessage(updated, failed), word + (updated == 0 ? " Not" : "") + " Updated",
            win::MB_OK | (failed.empty() ? win::MB_ICONINFORMATION : win::MB_ICONEXCLAMATION));
    } catch (const vb::Error& error) {
        // The error may have come while the wait pointer was showing, and it has to be reset
        // before the message appears.
        ui::SetPointer(ui::Pointer::Default);
        vb::Err().SetFrom(error);
        Lib::MyErr(" while attempting to update Sections");
    }
    // Put back whatever ended the run.
    try {
        // Has its own try block, so a failure to restore is reported too and the status panel
        // below is still cleared.
        if (before) WriteEditorKeys(*before);
    } catch (const vb::Error& error) {
        vb::Err().SetFrom(error);
        Lib::MyErr(" while attempting to update Sections");
    }
    view.SetStatusPanel("title", "");
}

// Converts every section of the list shown, selected or not. With the found or revised files
// selected in the tree, that means just those, and the question gives their number. The external
// function's result is negative for an error, otherwise the number converted.
void ConvertToAutoNumbering(ExplorerState& state, MainWindowView& view) {
    TraceScope trace(3, "frmMain:Sub ConvertToAutoNumbering");
    const ProjRec& proj = Projects::CurProj();
    try {
        if (!WritableProject(proj)) {
            Refuse("To convert to use automatic numbering, you must first select a Job or a local Master");
            return;
        }
        // Fills SectionNameList along with the count; both go to the conversion below, so nothing
        // in between may refill the list.
        const std::int32_t count = GetSectionList(state, 0);
        std::string question;
        if (IsNodeSelected(state, "Found Files", 0) || IsNodeSelected(state, "Revised Files", 0)) {
            const char* kind = IsNodeSelected(state, "Found Files", 0) ? " found Section" : " revised Section";
            question = "Do you want to convert the " + std::to_string(count) + kind + Plural(count) + " in " +
                       Named(proj) + " to use the automatic numbering format?";
        } else {
            question =
                "Do you want to convert all the Sections in " + Named(proj) + " to use the automatic numbering format?";
        }
        if (Box(question, win::MB_YESNO | win::MB_ICONQUESTION) != win::IDYES) return;
        if (Tools::QMPromptBackup(Tools::kBackupPromptConvert, "Settings", view.WindowHandle()) < 0) return;
        // An empty list ends the command without a message, before the external function is
        // called.
        if (count <= 0) return;
        const std::string printDir = Lib::QmPrintDir(proj, false);
        const std::int32_t converted = Q::ConvertToAutoNumbering_ZZ(
            view.WindowHandle(), printDir, Lib::GetSectionsDir(proj, false), state.SectionNameList, count);
        const std::string seeLog = "See " + printDir + "\\QMAutoConvert.Log for more information.";
        if (converted < 0) {
            Box("Error converting Sections to use automatic numbering format.", win::MB_OK | win::MB_ICONSTOP);
        } else if (converted == 0) {
            Box("No Sections converted to use automatic numbering.  \r\n\r\n" + seeLog,
                win::MB_OK | win::MB_ICONINFORMATION);
        } else {
            // Refreshes the view before the message, so the list behind it already shows the
            // converted files.
            mnuViewRefresh_Click(state, view);
            std::string text =
                std::to_string(converted) + " Section" + Plural(converted) + " converted to use automatic numbering.";
            // With 10 of 12 converted, the message adds "2 Sections could not be converted" and
            // the place of the log. A full success does not mention the log.
            if (converted < count)
                text += "\r\n\r\n" + std::to_string(count - converted) + " Section" + Plural(count - converted) +
                        " could not be converted to use automatic numbering.  \r\n\r\n" + seeLog;
            Box(text, win::MB_OK | win::MB_ICONINFORMATION);
        }
    } catch (const vb::Error& error) {
        vb::Err().SetFrom(error);
        Lib::MyErr(" while attempting to convert to use automatic numbering");
    }
}

// Renumbers the selected sections, or the whole list when none is selected. From the processed
// files it offers to renumber all sections of the project instead, since print files cannot be
// renumbered. The names and their count are settled before the external call, and refusing the
// question ends the command without changes.
void mnuSectionsRenumber_Click(ExplorerState& state, MainWindowView& view) {
    TraceScope trace(3, "frmMain:Sub mnuSectionsRenumber_Click");
    const ProjRec& proj = Projects::CurProj();
    if (proj.Name.empty()) {
        Box("You must select a Job or Master before renumbering Sections.", kRenumberTitle,
            win::MB_OK | win::MB_ICONEXCLAMATION);
        return;
    }
    try {
        std::int32_t count = 0;
        // The single-project view tells by the tab and the explorer view by the tree node.
        const bool processed =
            state.iProjectView == 1 ? state.currentTab == 1 : IsNodeSelected(state, "Processed Files", 0);
        if (processed) {
            if (Box("Existing print files cannot be renumbered. Do you want to renumber all the Sections in this " +
                        Lib::ProjType(proj, false) + "?",
                    kRenumberTitle, win::MB_YESNO | win::MB_ICONQUESTION) != win::IDYES)
                return;
            state.SectionNameList.clear();
            // The list on screen holds print files here, so the names are loaded from the project
            // and not taken from the view.
            count = LoadData::LoadSections(proj, nullptr, 0, false, &state.SectionNameList, nullptr);
        } else {
            // With nothing selected bNonSec is false, so the command goes on and takes all the
            // sections. A selected PDF, for example, is refused.
            if (GetSelected(state).bNonSec) {
                Box("Only Sections can be renumbered", kRenumberTitle, win::MB_OK | win::MB_ICONEXCLAMATION);
                return;
            }
            count = GetSectionList(state, 1);
            const bool selected = count > 0;
            // The second call clears the empty result of the first and fills the list with every
            // section. selected remembers which case it was for the question.
            if (!selected) count = GetSectionList(state, 0);
            std::string question;
            if (IsNodeSelected(state, "Found Files", 0) || IsNodeSelected(state, "Revised Files", 0)) {
                const char* kind = IsNodeSelected(state, "Found Files", 0) ? " found Section" : " revised Section";
                question = "Do you want to renumber the " + std::to_string(count) + kind + Plural(count) + " in " +
                           Named(proj) + "?";
            } else {
                // Three selected sections in the job HOSPITAL give "Do you want to renumber the 3
                // selected Sections in Job HOSPITAL?"; with none selected it asks about "all the
                // Sections".
                question = "Do you want to renumber " +
                           (selected ? "the " + std::to_string(count) + " selected Section" + (count > 1 ? "s" : "")
                                     : std::string("all the Sections")) +
                           " in " + Named(proj) + "?";
            }
            if (Box(question, kRenumberTitle, win::MB_YESNO | win::MB_ICONQUESTION) != win::IDYES) return;
        }
        const std::string printDir = Lib::QmPrintDir(proj, false);
        const std::int32_t renumbered =
            count >= 1 ? Q::ProcRenumSec_ZZ(view.WindowHandle(), printDir, Lib::GetSectionsDir(proj, false),
                                            state.SectionNameList, count)
                       : 0;
        // Of the negative results only -1 has its own message, about the log that could not be
        // created; any other falls to the last branch.
        if (renumbered == -1) {
            Box("Could not create error log in directory " + printDir + ". No Sections renumbered.", kRenumberTitle,
                win::MB_OK | win::MB_ICONSTOP);
        } else if (renumbered > 0) {
            std::string text = std::to_string(renumbered) + " Section" + Plural(renumbered) + " renumbered.";
            // Fewer renumbered than passed means that some failed, and the log is named only then.
            if (renumbered < count)
                text +=
                    "  Some Sections could not be renumbered. See " + printDir + "\\Renum.Log for more information.";
            Box(text, kRenumberTitle, win::MB_OK | win::MB_ICONINFORMATION);
        } else {
            Box("No Sections renumbered.", kRenumberTitle, win::MB_OK | win::MB_ICONINFORMATION);
        }
    } catch (const vb::Error& error) {
        vb::Err().SetFrom(error);
        Lib::MyErr(" while attempting to renumber Sections");
    }
}

// Registers each command under its menu bar name and, where there is one, its pop-up name, so both
// run the same code. The two saving entries differ just in the all argument and the help id.
void AddNumberingCommands(CommandTable& table) {
    table.Add({"mnuProjectSaveAll", "mnuProjectsRightSaveAll"},
              [](ExplorerState& state, MainWindowView& view) { SaveAll(state, view, true, kSaveAllHelpId); });
    table.Add({"mnuSectionsSaveAll", "mnuSectionsRightSaveAll"},
              [](ExplorerState& state, MainWindowView& view) { SaveAll(state, view, false, kSaveSelectedHelpId); });
    table.Add({"mnuProcConvertToAutoNumbering"}, ConvertToAutoNumbering);
    table.Add({"mnuSectionsRenumber", "mnuSectionsRightRenumber"}, mnuSectionsRenumber_Click);
}

}  // namespace MainWindow
