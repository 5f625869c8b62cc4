/*
 * Carries out the menu commands on the rows chosen in the current list: delete, overwrite,
 * properties, rename, tailor, and select or unselect all. Handlers first check that the project,
 * view and selection suit the command and leave early if not; then they ask the user or open a
 * dialog, and call the file operation. The explorer state holds both the highlighted rows and one
 * current item, and the two can differ, which matters to rename and properties. Commands that
 * change files refresh the view when the operation reports a change. AddSectionFileCommands
 * registers the handlers.
 */
#include "explorer/mainwindow/SectionFileCommands.h"

#include <memory>
#include <string>
#include <vector>

#include "explorer/base/MainWindowSettings.h"
#include "explorer/base/SortCollection.h"
#include "explorer/base/StartupGlobals.h"
#include "explorer/base/Tools_FileOps.h"
#include "explorer/common/Lib_ConfirmHits.h"
#include "explorer/mainwindow/ListInteraction.h"
#include "explorer/mainwindow/MainCommands.h"
#include "explorer/mainwindow/MainWindowForms.h"
#include "explorer/mainwindow/MenuState.h"
#include "explorer/projects/ProjRec.h"
#include "explorer/sections/FileIO_Rename.h"
#include "explorer/sections/FileIO_SectionFiles.h"
#include "explorer/sections/SectionForms.h"
#include "platform/ui.h"

namespace MainWindow {
namespace {

constexpr std::int32_t kDeleteHelp = 4775;
constexpr std::int32_t kOverwriteHelp = 4800;
// To the recycle bin, silently, without the shell's own question.
constexpr std::int32_t kRecycleSilently = 0x54;

// Tells the user why a command cannot go on. It stops nothing by itself, so callers return right
// after it.
void Refuse(const std::string& text, bool beep) {
    if (beep) ui::CurrentHandler().Beep();
    ui::ShowMessage(text, Startup::AppTitle(), win::MB_OK | win::MB_ICONINFORMATION);
}

// Asks frmHitSections about the texts, or the sections when there are no texts; true when
// confirmed, the collection then holding what the user left highlighted.
bool Confirm(MainWindowView& view, CommonForms::TextCollectionRef& texts, SortCollectionRef& sorted,
             const std::string& op, const std::string& kind, std::int32_t helpId) {
    // A placeholder for the choice argument: the option captions passed here are empty, so there
    // is nothing to choose and the value is dropped.
    std::int16_t which = 0;
    return Lib::ConfirmHits(view.WindowHandle(), texts, op, kind, helpId, "", sorted, "", "", "", "", which);
}

// The list Rename reads: the sections tab's in the single view.
ExplorerList& SectionsList(ExplorerState& state) { return state.iProjectView == 1 ? state.single[0] : state.list; }

// Lists of masters or jobs hold projects, not files, so the select commands must not mark their
// rows.
bool ChoosableList(const ExplorerList& list) { return list.tag != "Masters" && list.tag != "Jobs"; }

}  // namespace

// The sections, help topic and newOnly flag are set before Load, and loadCount is read after it,
// so this order must stay. With newOnly false the dialog is shown even if loadCount is 0.
void ShowTailorProject(const std::vector<std::string>& sections, int helpId, bool newOnly) {
    std::unique_ptr<MainWindowForms::TailorProjectForm> form = MainWindowForms::NewTailorProject();
    for (const std::string& section : sections) form->Sections.Add(section, 0);
    form->HelpID = helpId;
    form->bNewSectsOnly = newOnly;
    form->Load();
    // After sections were added, the dialog shows only when one of them has options.
    if (!newOnly || form->loadCount > 0) ui::ShowModal(*form);
}

// Sections and other files are confirmed and deleted separately. Declining the first question does
// not cancel the second, so a user can keep the sections and still delete the documents.
void mnuSectionsDelete_Click(ExplorerState& state, MainWindowView& view) {
    if (Projects::CurProj().Name.empty()) {
        Refuse(
            "To delete sections or files, first select the project, then select the section(s) and/or "
            "file(s) to delete, then choose delete.",
            true);
        return;
    }
    auto sections = std::make_shared<SortCollection>();
    auto files = std::make_shared<CommonForms::TextCollection>();
    std::string folder;
    GetSelections(state, nullptr, sections.get(), files.get(), folder, false);
    if (sections->Count() == 0 && files->empty()) {
        Refuse("Please select one or more files before choosing Delete.", true);
        return;
    }
    std::int32_t deleted = 0;
    CommonForms::TextCollectionRef noTexts;
    // The count is tested after the dialog as well, because the user may have confirmed with
    // nothing left highlighted. The null texts make the question about sections.
    if (Confirm(view, noTexts, sections, "delete", "section", kDeleteHelp) && sections->Count() > 0)
        deleted = FileIO::DeleteSections(Projects::CurProj(), *sections);
    bool filesDeleted = false;
    SortCollectionRef noSections;
    if (Confirm(view, files, noSections, "delete", "file", kDeleteHelp)) {
        // Lets waiting window messages through after the dialog, before the deletion starts.
        ui::PumpEvents();
        if (!files->empty()) filesDeleted = Tools::DeleteFileCollection(folder, *files, "", kRecycleSilently);
    }
    // One refresh covers both kinds, and is skipped when neither deletion reports a change.
    if (deleted != 0 || filesDeleted) mnuViewRefresh_Click(state, view);
}

void mnuSectionsOverwrite_Click(ExplorerState& state, MainWindowView& view) {
    if (Projects::CurProj().PType != Projects::kJob) {
        Refuse("To Overwrite, you must first select a Job, and then select the Sections to be overwritten", true);
        return;
    }
    auto sections = std::make_shared<SortCollection>();
    std::string folder;
    // The null argument leaves other documents out, so a selection made up of documents alone
    // counts as empty and is refused below.
    GetSelections(state, nullptr, sections.get(), nullptr, folder, false);
    if (sections->Count() == 0) {
        ui::CurrentHandler().Beep();
        ui::ShowMessage("Please select one or more sections before choosing to Overwrite Sections.",
                        Startup::AppTitle(), win::MB_OK);
        return;
    }
    CommonForms::TextCollectionRef noTexts;
    if (!Confirm(view, noTexts, sections, "overwrite", "section", kOverwriteHelp)) return;
    if (FileIO::OverwriteSections(Projects::CurProj(), *sections) != 0) mnuViewRefresh_Click(state, view);
}

// The dialog opens even when no section fits; DefSection is then an empty name.
void mnuSectionsProperties_Click(ExplorerState& state, MainWindowView& view) {
    const ProjRec& proj = Projects::CurProj();
    if (proj.Name.empty()) return;
    if (proj.SecCount == 0) {
        Refuse("This project does not contain any sections.", false);
        return;
    }
    std::string first;
    const ExplorerList* list = nullptr;
    // Picks the list whose current item may name a section. In the single view that is the first
    // tab; in the tree view the selected node must be at level 1 or be the found files node.
    // Otherwise list stays null and no name is preset.
    if (state.iProjectView == 1) {
        if (state.currentTab == 0) list = &state.single[0];
    } else if (state.tree.selected != nullptr &&
               (GetNodeLevel(*state.tree.selected) == 1 || IsNodeSelected(state, "Found Files", 0))) {
        list = &state.list;
    }
    // The current item may be negative or lie past the end of the rows: with three rows, only 0 to
    // 2 pass. Removing the test could read outside the vector.
    if (list != nullptr && list->selectedItem >= 0 && static_cast<std::size_t>(list->selectedItem) < list->rows.size())
        first = list->rows[static_cast<std::size_t>(list->selectedItem)].text;
    std::unique_ptr<SectionForms::SecPropsForm> form = SectionForms::NewSecProps();
    form->DefSection = first;
    ui::ShowModal(*form);
    // Here a setting decides on the refresh, not the outcome of the dialog.
    if (Settings().bRefreshAfterProps) mnuViewRefresh_Click(state, view);
}

void mnuSectionsRename_Click(ExplorerState& state, MainWindowView& view) {
    if (state.iProjectView == 1 && state.currentTab != 0) {
        Refuse(
            "To rename a section, click the 'Sections' tab, select the section you want to rename, then "
            "select the Rename menu option.",
            false);
        return;
    }
    const ExplorerList& list = SectionsList(state);
    if (list.selectedItem < 0 || static_cast<std::size_t>(list.selectedItem) >= list.rows.size()) {
        Refuse("To rename a section or other document, first select it, then choose Rename.", false);
        return;
    }
    const ListRow& row = list.rows[static_cast<std::size_t>(list.selectedItem)];
    const bool section = row.tag == ".sec";
    // The current item can exist without being highlighted: Unselect All clears the marks but
    // leaves selectedItem as it was. Without this test, Rename would act on a row the user no
    // longer sees as chosen.
    if (!row.selected) {
        Refuse(section ? "To rename a section, first select the section, then choose Rename."
                       : "To rename a document, first select the document, then choose Rename.",
               false);
        return;
    }
    // A document has no rename dialog. The flag is set before the list click is replayed, so that
    // the click handler can start editing the name in place.
    if (!section) {
        state.bStartLabelEdit = true;
        lvDetails_Click(state, view);
        return;
    }
    std::unique_ptr<SectionForms::RenameForm> form = SectionForms::NewRename();
    // The name must be in the form before Load, which prepares the dialog for that section.
    form->sSection = row.text;
    form->Load();
    ui::ShowModal(*form);
    // RenameSection runs only after OK, thanks to the short circuit, and the view is refreshed
    // only if it reports success. Both names are taken from the form as the user left it.
    if (form->OK && FileIO::RenameSection(Projects::CurProj(), form->sSection, form->sNewSection, form->chgHdr,
                                          form->chgScn, form->chgTxt, form->bPrompted))
        mnuViewRefresh_Click(state, view);
}

// An empty selection is not refused: the dialog is still loaded and shown, with no sections in it.
void mnuSectionsTailor_Click(ExplorerState& state, MainWindowView&) {
    std::vector<std::string> sections;
    std::string folder;
    GetSelections(state, &sections, nullptr, nullptr, folder, false);
    ShowTailorProject(sections, 3600, false);
}

// Goes by the rows of the file list and ignores their highlighting. Rows with a tag other than
// .sec are skipped.
void mnuProjectTailorSec_Click(ExplorerState& state, MainWindowView&) {
    if (state.list.tag != "Sections") return;
    std::vector<std::string> sections;
    for (const ListRow& row : state.list.rows)
        if (row.tag == ".sec") sections.push_back(row.text);
    ShowTailorProject(sections, 3500, false);
}

void mnuSectionsSelAll_Click(ExplorerState& state, MainWindowView& view) {
    // CurrentList returns a const reference, but the marks must change in the state's own list,
    // hence the cast instead of a copy.
    ExplorerList& list = const_cast<ExplorerList&>(CurrentList(state));
    const bool sectionsOnly = list.tag == "Sections";
    if (ChoosableList(list)) {
        // As in the list control, the item marked last becomes the selected item.
        for (std::size_t i = 0; i < list.rows.size(); ++i) {
            ListRow& row = list.rows[i];
            // Marks are also removed here. In a sections list with rows a.sec, b.txt and c.sec,
            // the first and third end up marked, b.txt is cleared even if it was marked before,
            // and selectedItem becomes 2.
            row.selected = !sectionsOnly || row.tag == ".sec";
            if (row.selected) list.selectedItem = static_cast<int>(i);
        }
    }
    // Menus are set after the marks have changed, then the view is told to show them. Both happen
    // for lists of projects too, although their rows were left alone.
    SetMenus(state);
    view.ViewsChanged();
}

void mnuSectionsUnsAll_Click(ExplorerState& state, MainWindowView& view) {
    ExplorerList& list = const_cast<ExplorerList&>(CurrentList(state));
    // Only the highlighting goes; selectedItem keeps its value, which is why Rename tests the
    // row's own mark.
    if (ChoosableList(list))
        for (ListRow& row : list.rows) row.selected = false;
    SetMenus(state);
    view.ViewsChanged();
}

// Both menu names of a command lead to the same handler, so a change to a handler affects both
// entries.
void AddSectionFileCommands(CommandTable& table) {
    table.Add({"mnuSectionsDelete", "mnuSectionsRightDelete"}, mnuSectionsDelete_Click);
    table.Add({"mnuSectionsOverwrite", "mnuSectionsRightOverwrite"}, mnuSectionsOverwrite_Click);
    table.Add({"mnuSectionsProperties", "mnuSectionsRightSecProps"}, mnuSectionsProperties_Click);
    table.Add({"mnuSectionsRename", "mnuSectionsRightRename"}, mnuSectionsRename_Click);
    table.Add({"mnuSectionsTailor", "mnuSectionsRightTailor"}, mnuSectionsTailor_Click);
    table.Add({"mnuProjectTailorSec", "mnuProjectsRightTailorSec"}, mnuProjectTailorSec_Click);
    table.Add({"mnuSectionsSelAll", "mnuSectionsRightSelAll"}, mnuSectionsSelAll_Click);
    table.Add({"mnuSectionsUnsAll", "mnuSectionsRightUnsAll"}, mnuSectionsUnsAll_Click);
}

}  // namespace MainWindow
