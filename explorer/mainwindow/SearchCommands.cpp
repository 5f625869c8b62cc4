/*
 * Runs the text commands that work on many sections at once: searching with optional replacement,
 * executing revisions and removing change or highlight tags. A handler collects section names from
 * the explorer state, asks the user, then passes the same shared collection to the routine that
 * does the work, so whatever the question or the search leaves in it is what the next step sees.
 * The all flag chooses between the whole list and the selected rows. Search results go back into
 * the explorer as a tree node, which a later search can take as its starting list.
 * AddSearchCommands ties the handlers to their menu names.
 */
#include "explorer/mainwindow/SearchCommands.h"

#include <memory>
#include <string>
#include <vector>

#include "explorer/base/Lib.h"
#include "explorer/base/StartupGlobals.h"
#include "explorer/base/Tools_SettingsStore.h"
#include "explorer/base/TraceScope.h"
#include "explorer/common/Lib_ConfirmHits.h"
#include "explorer/common/Tools_TextPrompt.h"
#include "explorer/mainwindow/BatchChecks.h"
#include "explorer/mainwindow/MainCommands.h"
#include "explorer/mainwindow/MenuState.h"
#include "explorer/mainwindow/ProjectHits.h"
#include "explorer/mainwindow/TreeProjectCommands.h"
#include "explorer/projects/CnMasters.h"
#include "explorer/projects/Lib_WorkDirs.h"
#include "explorer/projects/ProjRec.h"
#include "explorer/projects/SectionNumbers.h"
#include "explorer/sections/FileIO_Search.h"
#include "platform/ui.h"
#include "platform/vb_error.h"

namespace MainWindow {

namespace {

using DebugTrace::TraceScope;

constexpr std::int16_t kAddSec = 1;
constexpr std::int32_t kSearchAllHelpId = 1675;
constexpr std::int32_t kSearchSelectedHelpId = 4725;

// Selected files take precedence over the previous results: with all false the prompt ends in "the
// selected Section files:" even when the found files node is selected.
std::string SearchPrompt(bool all, bool foundSelected) {
    return std::string("Please enter the text that you wish to search for within ") +
           (!all            ? "the selected Section files:"
            : foundSelected ? "the previous search results:"
                            : "all the Section files");
}

}  // namespace

void SearchFiles(ExplorerState& state, MainWindowView& view, bool all) {
    TraceScope trace(3, "frmMain:Sub SearchFiles");
    ProjRec& proj = Projects::CurProj();
    // Leaves without a message in the single view or when no project is open. The path must be
    // filled because the search folder is built from it.
    if (state.iProjectView == 1 || proj.Name.empty() || proj.path.empty()) return;
    try {
        // Read before the search, because the node and lastClicked change further down and the
        // answer is still needed there.
        const bool foundSelected = IsNodeSelected(state, "Found Files", 0);
        std::string replacement;
        bool matchCase = false;
        bool reserved = false;
        bool withReplacement = false;
        bool wholeWord = false;
        bool markRevisions = false;
        // The dialog returns the search text and fills replacement and the flags through its
        // arguments. Empty text ends the command before the wait pointer appears and before the
        // stored texts are overwritten, so the last search is still offered next time.
        const std::string search =
            Tools::QmInput(SearchPrompt(all, foundSelected), "Enter Search Text",
                           Tools::ReadSetting(FileIO::kLastSearch), all ? kSearchAllHelpId : kSearchSelectedHelpId,
                           replacement, matchCase, reserved, withReplacement, wholeWord, markRevisions);
        if (search.empty()) return;
        ui::SetPointer(ui::Pointer::Wait);
        Tools::WriteSetting(FileIO::kLastSearch, search);
        Tools::WriteSetting(FileIO::kLastReplace, replacement);
        // A job keeps its sections one level down: a path of C:\Jobs\A is searched in
        // C:\Jobs\A\pulldata, while another kind of project is searched in its own folder.
        const std::string folder = proj.PType == Projects::kJob ? proj.path + "\\pulldata" : proj.path;
        auto files = std::make_shared<SortCollection>();
        std::vector<std::string> others;
        std::string othersFolder;
        GetSelections(state, nullptr, files.get(), &others, othersFolder, all);
        // Documents that are not sections arrive in a separate list and are merged here, so one
        // call searches both.
        for (const std::string& name : others) files->Add(name, 0);
        // The collection is both input and result: it goes in as the candidates, and its count
        // afterwards decides whether anything was found.
        FileIO::GetMatchingSections(folder, kAddSec, search, *files, replacement,
                                    withReplacement ? FileIO::kSearchReplace : FileIO::kSearchOnly, matchCase, false,
                                    wholeWord, markRevisions);
        ui::SetPointer(ui::Pointer::Default);
        const bool found = files->Count() > 0;
        // After a failed search inside earlier results the node is shown again but KeepFoundFiles
        // is skipped, so the earlier hits stay. A failed search from elsewhere shows no node.
        if (foundSelected || found) {
            if (found) KeepFoundFiles(files, search);
            // Forgets a last click on this node before ShowHitsNode runs, so the state does not
            // still count it as the node clicked last.
            if (state.lastClicked != nullptr && state.lastClicked->text == "Found Files") state.lastClicked = nullptr;
            ShowHitsNode(state, view, "Found Files");
        }
        if (!found)
            ui::ShowMessage("No Section files found containing text " + search + "." +
                                (foundSelected ? "  Displaying previous search results." : ""),
                            "No Files Found", win::MB_OK | win::MB_ICONINFORMATION);
    } catch (const vb::Error& error) {
        // The error may have come while the wait pointer was on, so the pointer is restored before
        // the message appears.
        ui::SetPointer(ui::Pointer::Default);
        vb::Err().SetFrom(error);
        Lib::MyErr(" while attempting to search for Section files in " + Lib::ProjType(proj, true) + proj.Name);
        vb::Err().Clear();
    }
}

void ExRevisions(ExplorerState& state, MainWindowView& view, bool all, std::int32_t helpId) {
    TraceScope trace(3, "frmMain:Sub ExRevisions");
    // A null result means there is nothing to work on, and the command ends. The two texts are the
    // messages for a wrong project and for an empty selection.
    SortCollectionRef sections = WritableSections(
        state, all, "To Overwrite, you must first select a Job, and then select the Sections to be revised",
        "Please select one or more sections before choosing to Revise Sections.");
    if (!sections) return;
    // Left null so that the confirmation lists the sections instead of plain texts.
    CommonForms::TextCollectionRef texts;
    std::int16_t which = 0;
    if (!Lib::ConfirmHits(view.WindowHandle(), texts, "execute Revisions", "section", helpId,
                          " This action will permanently remove any <ADD> and <DEL> tags, while adding and deleting, "
                          "respectively, the text they contain.",
                          sections, " on", "", "", "", which))
        return;
    ExecuteRevisions(state, view, sections, "", false);
}

void RemoveChangeTags(ExplorerState& state, MainWindowView& view, bool all, std::int32_t helpId) {
    TraceScope trace(3, "frmMain:Sub RemoveChangeTags");
    SortCollectionRef sections = WritableSections(
        state, all,
        "To remove change notice tags, you must first select a Job, and then select the Sections to be revised",
        "No Sections selected");
    if (!sections) return;
    CommonForms::TextCollectionRef texts;
    // Goes in as 1 and comes back with the user's choice between the two tag kinds, which is
    // handed on to RemoveChangeNotices. ExRevisions has no such choice and passes empty captions.
    std::int16_t which = 1;
    if (!Lib::ConfirmHits(view.WindowHandle(), texts, "remove CHG/HLS tags", "Section", helpId,
                          "  Quillmark will remove either Change (CHG) or Highlight (HLS) tags, based on your "
                          "selection below.",
                          sections, " from", "Tags to Remove", "Change (CHG)", "Highlight (HLS)", which))
        return;
    ui::SetPointer(ui::Pointer::Wait);
    RemoveChangeNotices(state, view, sections, which, false);
}

// The project entries pass true and cover the whole list; the section entries pass false. The help
// topic differs as well: revisions open 1665 for the project and 4730 for a selection.
void AddSearchCommands(CommandTable& table) {
    table.Add({"mnuProjectSearchSec", "mnuProjectsRightSearchSec"},
              [](ExplorerState& state, MainWindowView& view) { SearchFiles(state, view, true); });
    table.Add({"mnuSectionsSearch", "mnuSectionsRightSearch"},
              [](ExplorerState& state, MainWindowView& view) { SearchFiles(state, view, false); });
    table.Add({"mnuProjectRevisionsSec", "mnuProjectsRightRevisionsSec"},
              [](ExplorerState& state, MainWindowView& view) { ExRevisions(state, view, true, 1665); });
    table.Add({"mnuSectionsRevisions", "mnuSectionsRightRevisions"},
              [](ExplorerState& state, MainWindowView& view) { ExRevisions(state, view, false, 4730); });
    table.Add({"mnuProjectChangeNoticesSec", "mnuProjectsRightChangeNoticesSec"},
              [](ExplorerState& state, MainWindowView& view) { RemoveChangeTags(state, view, true, 1670); });
    table.Add({"mnuSectionsChangeNotices", "mnuSectionsRightChangeNotices"},
              [](ExplorerState& state, MainWindowView& view) { RemoveChangeTags(state, view, false, 4735); });
}

}  // namespace MainWindow
