/*
 * Turns the current project and the selection in the main window's list into the enabled states,
 * captions, check marks and help ids of the menus and toolbar. SetMenus drives the update: Derive
 * calls GetSelected, which reads the single-project or the explorer view, and packs the result
 * into MenuValues; the setters for the separate menus then read those values and write to
 * state.menus. GetSelections and GetSectionList walk the same current list to collect file names
 * for commands. SetMenus has to run again after the project, view or selection changes, or the
 * menus keep their former state.
 */
#include "explorer/mainwindow/MenuState.h"

#include <map>

#include "explorer/base/Lib_Paths.h"
#include "explorer/base/MainWindowSettings.h"
#include "explorer/base/SortCollection.h"
#include "explorer/base/StartupGlobals.h"
#include "explorer/base/TraceScope.h"
#include "explorer/base/boundary/ExternalPrograms_Quillmark.h"
#include "explorer/common/Lib_Help.h"
#include "explorer/common/Lib_OutsidePrograms.h"
#include "explorer/mainwindow/IconColors.h"
#include "explorer/projects/CnMasters.h"
#include "explorer/projects/Lib_OutputFolders.h"
#include "explorer/projects/Lib_WorkDirs.h"
#include "explorer/projects/ProjRec.h"
#include "explorer/projects/SectionNumbers.h"
#include "platform/cp1252.h"
#include "platform/ui.h"
#include "platform/vb_error.h"

namespace MainWindow {

namespace {

using DebugTrace::TraceScope;

constexpr std::int16_t kReadOnlyMaster = ConnectedMaster::kReadOnly;

const char* Flag(bool value) { return value ? "True" : "False"; }

// A Word document stands for a section in a job, or when its name is a section number.
bool StandsForSection(const ListRow& row, bool nonSec) {
    // nonSec is false for a section file outside the processed files, so such a row ends here. For
    // a Word document in a job the name is not looked at; in a master the name without its
    // extension must give a positive result as a section number.
    if (!IsWordDocumentTag(row.tag) || !nonSec) return false;
    return Projects::CurProj().PType == Projects::kJob ||
           ExternalPrograms_Quillmark::IsValidSectionName_ZZ(Lib::GetFileNameNoExt(row.text)) > 0;
}

// Reads the item's name and kind. bPrn must be set before the call: a ".sec" row in a list of
// processed files counts as a non-section, because s.bPrn is part of the test.
void ReadItem(Selection& s, const ListRow& row) {
    s.sSelFile = row.text;
    s.bNonSec = row.tag != ".sec" || s.bPrn;
    s.bPDF = row.tag == ".pdf" && s.bNonSec;
}

void ReadSingleView(const ExplorerState& state, Selection& s) {
    const ExplorerList& list = CurrentList(state);
    if (list.rows.empty()) return;
    // Set before the row is looked up, so the result tells of processed files even when no item is
    // selected.
    s.bPrn = state.currentTab == kProcessedTab;
    const ListRow* row = SelectedRow(list);
    if (row == nullptr) return;
    // The row SelectedRow returns may itself be unselected. The item's fields then keep their
    // defaults, with bNonSec false and sSelFile empty.
    s.bSelSec = row->selected;
    if (!s.bSelSec) return;
    ReadItem(s, *row);
    s.bWQuill = StandsForSection(*row, s.bNonSec);
}

void ReadExplorerView(const ExplorerState& state, Selection& s) {
    const ExplorerList& list = state.list;
    // Lists of masters or jobs hold projects, not files, so nothing in them can count as a
    // selected section or document.
    if (list.tag == "Masters" || list.tag == "Jobs" || list.rows.empty()) return;
    const TreeNode* node = state.tree.selected;
    // The explorer view has no tabs to go by; the text of the tree node tells whether processed
    // files are shown. ReadItem below depends on this value.
    if (node) s.bPrn = node->text == "Processed Files";
    const ListRow* row = SelectedRow(list);
    s.bSelSec = row && row->selected;
    if (!s.bSelSec) return;
    // Stored before the node is checked, so the name is known even when no tree node is selected.
    // The kind of the item is then left at its defaults.
    s.sSelFile = row->text;
    if (node == nullptr) return;
    ReadItem(s, *row);
    // A file in a folder directly below "PDF Files" counts as a PDF whatever its tag, unless it is
    // a section. The "PDF Files" node itself does not match here, since its parent's text is
    // compared; its files need the ".pdf" tag.
    if (s.bNonSec && !s.bPrn && !s.bPDF && node->parent && node->parent->text == "PDF Files") s.bPDF = true;
    s.bWQuill = StandsForSection(*row, s.bNonSec);
}

void TraceSelection(const Selection& s) {
    using DebugTrace::DATA;
    DebugTrace::TraceMsg(3, std::string("RESULT - bSelProj = ") + Flag(s.bSelProj), DATA);
    DebugTrace::TraceMsg(3, std::string("RESULT - bSelSec = ") + Flag(s.bSelSec), DATA);
    DebugTrace::TraceMsg(3, std::string("RESULT - bPrn = ") + Flag(s.bPrn), DATA);
    DebugTrace::TraceMsg(3, std::string("RESULT - bNonSec = ") + Flag(s.bNonSec), DATA);
    DebugTrace::TraceMsg(3, std::string("RESULT - bPDF = ") + Flag(s.bPDF), DATA);
    DebugTrace::TraceMsg(3, std::string("RESULT - bWQuill = ") + Flag(s.bWQuill), DATA);
    DebugTrace::TraceMsg(3, "RESULT - sSelFile = " + s.sSelFile, DATA);
}

// The folder of the chosen files other than sections.
std::string OtherFilesFolder(const ExplorerState& state, const std::string& listTag, bool pdfSeen, bool wordSeen) {
    // The list's tag goes before the kinds of file seen. After that a single PDF among the chosen
    // files decides for the PDF folder, and a Word document counts only when no PDF was seen,
    // because one folder is returned for the whole selection.
    const ProjRec& proj = Projects::CurProj();
    if (listTag == "Sections") return Lib::GetSectionsDir(proj, false);
    if (listTag == "Processed Files") return Lib::QmPrintDir(proj, false);
    std::string folder = pdfSeen    ? Lib::QmPDFDir(proj)
                         : wordSeen ? Lib::QmWQUILLDir(proj)
                                    : Lib::QmPrintDir(proj, false);
    // In the explorer view a node other than "PDF Files" itself stands for a folder below it, so
    // its name is added after a backslash. The single-project view has no such node and keeps the
    // plain PDF folder.
    if (pdfSeen && state.iProjectView != 1 && !IsNodeSelected(state, "PDF Files", 0))
        folder += "\\" + GetSelectedNode(state, state.currentTab);
    return folder;
}

// What the menu update derives from the selection.
struct MenuValues {
    Selection s;
    bool isJob = false;
    // True for a current job, or for a current master without the read-only attribute; false
    // without a project.
    bool writable = false;
    // This flag and the next three are worked out in the explorer view with a current project.
    // Otherwise they stay false, which disables the commands that require them.
    bool sectionList = false;
    bool wordList = false;
    bool foundSelected = false;
    bool pdfSubSelected = false;
    // The project's name as a caption ending, with its leading space and the dots, such as " Job
    // HOSPITAL..." after "&Delete". Empty without a project.
    std::string suffix;
    // The same without the dots, for captions that go on after the name.
    std::string shortSuffix;
    std::string searchWord;

    // Shortens the caption for a PDF or a Word document standing for a section. The callers test
    // bPrn first, so for processed files their own "Print/Publish..." text wins over this one.
    std::string PrintCaption(const std::string& longCaption) const {
        return s.bPDF || s.bWQuill ? "&Print" : longCaption;
    }
};

// Computes the values the menu setters share, so that the menus agree with each other. It also
// writes to state itself: the help id of the properties item and the Open item and button are set
// here, not in the setters.
MenuValues Derive(ExplorerState& state) {
    MenuValues v;
    v.s = GetSelected(state);
    const ProjRec& proj = Projects::CurProj();
    v.isJob = v.s.bSelProj && proj.PType == Projects::kJob;
    SetF1s(state, v.isJob);
    if (v.s.bSelProj) {
        v.shortSuffix = " " + Lib::ProjType(proj, true) + proj.Name;
        v.suffix = v.shortSuffix + "...";
        // The master's attribute is asked for only when the project is not a job, since a job is
        // writable without it.
        v.writable = v.isJob || !Lib::CMasterHasAttribute(proj.Name, kReadOnlyMaster);
    }
    MainMenus& menus = state.menus;
    if (state.iProjectView == 1) {
        menus.Button("Open").enabled = true;
        // Shown again as well: the explorer view hid it, and a hidden item cannot be chosen.
        MenuItemState& open = menus.Item("mnuProjectOpen");
        open.enabled = true;
        open.visible = true;
    } else {
        menus.Button("Open").enabled = false;
        MenuItemState& open = menus.Item("mnuProjectOpen");
        // The Open command belongs to the single-project view, so here the button is disabled and
        // the menu item is disabled and hidden. Both branches must set the same properties, or a
        // change of view would leave a former value behind.
        open.enabled = false;
        open.visible = false;
        if (v.s.bSelProj) {
            v.sectionList = state.list.tag == "Sections";
            v.foundSelected = IsNodeSelected(state, "Found Files", 0);
            v.wordList = state.list.tag == "Word Files";
            if (v.isJob && IsNodeSelected(state, "PDF Files", 1)) {
                const TreeNode* node = state.tree.selected;
                // Level 3 with "PDF Files" as the parent means a folder below the PDF folder, not
                // the PDF folder itself. The parent is read only after the level has matched.
                v.pdfSubSelected = GetNodeLevel(*node) == 3 && node->parent->text == "PDF Files";
            }
        }
    }
    // A master that cannot be written is searched without replacing, so the captions offer
    // "Search" for it and "Search/Replace" for a job or a writable master.
    v.searchWord = proj.PType == Projects::kJob || v.writable ? "Search/Replace" : "Search";
    return v;
}

// Sets an item's enabled state and, with captions, the caption that follows it.
class MenuSetter {
public:
    // Keeps a reference to the menus, not a copy, so they must outlive the setter. SetMenus
    // creates it for the length of one update.
    explicit MenuSetter(MainMenus& menus) : menus_(menus) {}
    // Returns the item so that a caller can go on to set its visibility or caption without a
    // second lookup.
    MenuItemState& Enable(const char* name, bool enabled) {
        MenuItemState& item = menus_.Item(name);
        item.enabled = enabled;
        return item;
    }
    // Writes one of the two captions on each call, so a disabled item loses the project or file
    // name it showed before.
    void Enable(const char* name, bool enabled, const std::string& on, const std::string& off) {
        Enable(name, enabled).caption = enabled ? on : off;
    }
    // The caption changes only when the item is enabled.
    void EnableNaming(const char* name, bool enabled, const std::string& on) {
        MenuItemState& item = Enable(name, enabled);
        if (enabled) item.caption = on;
    }
    void Caption(const char* name, const std::string& caption) { menus_.Item(name).caption = caption; }
    void Button(const char* key, bool enabled) { menus_.Button(key).enabled = enabled; }

private:
    MainMenus& menus_;
};

std::string SaveAllCaption(const MenuValues& v, bool enabled) {
    // With the job HOSPITAL the enabled caption is "Save Job HOSPITAL to XM&L/SGML Format...";
    // disabled, the name drops out and it reads "Save to XM&L/SGML Format...".
    return "Save" + (enabled ? v.shortSuffix : std::string()) + " to XM&L/SGML Format...";
}

std::string ProjectSearchCaption(const MenuValues& v, bool enabled) {
    // For a writable master DEMO this gives "Search/Replace Master DEMO...", or "Search/Replace
    // Again..." while the found files are selected. The disabled form is the search word with
    // dots.
    return v.searchWord + (enabled ? (v.foundSelected ? " Again..." : v.suffix) : "...");
}

// The items of the File menu and of the project pop-up that read alike.
void SetProjectItems(MenuSetter& set, const MenuValues& v, const char* prefix) {
    // Joins prefix and item, "mnuProject" and "Rename" making "mnuProjectRename", so both menus
    // must use the same endings. The temporary string lives until the end of the full expression,
    // which keeps its c_str() pointer valid during the Enable call.
    const auto name = [prefix](const char* item) { return std::string(prefix) + item; };
    const bool SL = v.sectionList, W = v.writable, P = v.s.bSelProj;
    set.Enable(name("AddSec").c_str(), W);
    // Commands that work on the project's sections need the section list to be shown. Those that
    // change something need a writable project as well, while searching asks just for a current
    // project.
    set.Enable(name("TailorSec").c_str(), SL && W, "&Tailor" + v.suffix, "&Tailor...");
    set.Enable(name("AddOth").c_str(), W && v.isJob);
    set.Enable(name("SearchSec").c_str(), SL && P, ProjectSearchCaption(v, true), ProjectSearchCaption(v, false));
    set.Enable(name("RevisionsSec").c_str(), SL && W);
    set.Enable(name("ChangeNoticesSec").c_str(), SL && W);
    const bool saveAll = Settings().bEnableSaveAll && SL && W;
    set.Enable(name("SaveAll").c_str(), saveAll, SaveAllCaption(v, true), SaveAllCaption(v, false));
    set.Enable(name("Rename").c_str(), W, "&Rename" + v.suffix, "&Rename...");
    set.Enable(name("Duplicate").c_str(), P, "D&uplicate" + v.suffix, "D&uplicate...");
    set.Enable(name("Delete").c_str(), W, "&Delete" + v.suffix, "&Delete...");
    set.Enable(name("PDFFolder").c_str(), P);
    set.Enable(name("WQUILLFolder").c_str(), P);
}

void SetFileMenu(ExplorerState& state, MenuSetter& set, const MenuValues& v) {
    SetProjectItems(set, v, "mnuProject");
    const std::string print = v.s.bPrn ? "Print/Publish..." : v.PrintCaption("&Process and Print/Publish...");
    // The same text is given for both states, because the caption follows the kind of the selected
    // file even while the item is disabled.
    set.Enable("mnuProjectPrint", v.s.bSelProj, print, print);
    set.Enable("mnuProjectProperties", v.s.bSelProj);
    set.Button("AddSections", v.writable);
    set.Button("ProjProperties", v.s.bSelProj);
    set.Button("Print", v.s.bSelProj);
    SetPrintHelp(state, print);
}

void SetProjectPopup(MenuSetter& set, const MenuValues& v) {
    SetProjectItems(set, v, "mnuProjectsRight");
    const std::string print = v.s.bPrn ? "&Print/Publish..." : v.PrintCaption("&Process and Print/Publish...");
    set.Enable("mnuProjectsRightPrint", v.s.bSelProj, print, print);
    set.Enable("mnuProjectsRightRelease", v.writable);
    set.Enable("mnuProjectsRightProjProps", v.s.bSelProj);
    set.Enable("mnuProjectsRightPDFDelSub", v.pdfSubSelected);
    // With the setting for connected masters only, the two items make no difference to the list
    // and are hidden as well as disabled. Enable's return value carries the visibility.
    const bool allMasters = !Settings().bConnectedMastersOnly;
    set.Enable("mnuProjectsRightConnect", allMasters).visible = allMasters;
    set.Enable("mnuProjectsRightShow", allMasters).visible = allMasters;
}

// The items of the Sections menu and of the list pop-up that read alike.
void SetSectionItems(MenuSetter& set, const MenuValues& v, const char* open, const char* search, const char* tailor,
                     const char* revisions, const char* changeNotices, const char* saveAll, const char* renumber,
                     const char* overwrite, const char* properties, const char* email) {
    const Selection& s = v.s;
    // True only for a selected section file. bNonSec alone is not enough, since it is also false
    // when nothing is selected.
    const bool sec = !s.bNonSec && s.bSelSec;
    set.Enable(open, s.bSelSec);
    // Without a selection there is no name to show, so the caption from the last selection stays
    // on the disabled item.
    if (s.bSelSec) set.Caption(open, "&Edit " + s.sSelFile);
    // For a selected section "03300" the search item reads "Search/Replace Sec 03300"; after a
    // search, with the found files selected, it reads "Search/Replace Again...".
    const std::string again = v.foundSelected ? " Again..." : " Sec " + s.sSelFile;
    set.Enable(search, sec, v.searchWord + again, v.searchWord + "...");
    set.Enable(tailor, sec && v.writable);
    set.Enable(revisions, sec && v.writable);
    set.Enable(changeNotices, sec && v.writable);
    set.Enable(saveAll, sec && Settings().bEnableSaveAll && v.writable);
    // Needs no selected section, because mnuSectionsRenumber_Click takes the whole list when none
    // is selected. A selected file of another kind disables it, and so does a job.
    set.Enable(renumber, !s.bNonSec && !v.isJob && v.writable);
    set.Enable(overwrite, sec && v.isJob);
    set.Enable(properties, sec);
    set.Enable(email, !s.sSelFile.empty());
}

std::string SectionPrintCaption(const MenuValues& v) {
    // The doubled ampersand shows as one "&" in a menu caption, while the single one marks the
    // access key.
    return v.s.bPrn ? "&Print/Publish..." : v.PrintCaption("&Process && Print/Publish...");
}

void SetSectionsMenu(MenuSetter& set, const MenuValues& v) {
    const Selection& s = v.s;
    set.Enable("mnuSectionsSelAll", s.bSelProj);
    set.Enable("mnuSectionsUnsAll", s.bSelSec);
    SetSectionItems(set, v, "mnuSectionsEdit", "mnuSectionsSearch", "mnuSectionsTailor", "mnuSectionsRevisions",
                    "mnuSectionsChangeNotices", "mnuSectionsSaveAll", "mnuSectionsRenumber", "mnuSectionsOverwrite",
                    "mnuSectionsProperties", "mnuSectionsEmail");
    // The writable test applies to the section list alone; in other lists a selected file is
    // enough.
    set.Enable("mnuSectionsDelete", s.bSelSec && (!v.sectionList || v.writable));
    set.EnableNaming("mnuSectionsRename", v.sectionList && s.bSelSec && v.isJob, "&Rename " + s.sSelFile + "...");
    set.Caption("mnuSectionsPrint", SectionPrintCaption(v));
    set.Button("Edit", s.bSelSec);
    set.Button("SecProperties", !s.bNonSec && s.bSelSec);
}

void SetSectionsPopup(MenuSetter& set, const MenuValues& v) {
    const Selection& s = v.s;
    set.Enable("mnuSectionsRightSelAll", s.bSelProj);
    set.Enable("mnuSectionsRightUnsAll", s.bSelSec);
    SetSectionItems(set, v, "mnuSectionsRightOpen", "mnuSectionsRightSearch", "mnuSectionsRightTailor",
                    "mnuSectionsRightRevisions", "mnuSectionsRightChangeNotices", "mnuSectionsRightSaveAll",
                    "mnuSectionsRightRenumber", "mnuSectionsRightOverwrite", "mnuSectionsRightSecProps",
                    "mnuSectionsRightEmail");
    set.Caption("mnuSectionsRightPrint", SectionPrintCaption(v));
    set.Enable("mnuSectionsRightDelete", !v.sectionList || v.writable);
    const bool rename = v.sectionList && s.bSelSec && v.isJob;
    // Unlike the Sections menu's rename item, this one goes back to "&Rename..." when disabled
    // instead of keeping the last file name.
    set.Enable("mnuSectionsRightRename", rename, "&Rename " + s.sSelFile + "...", "&Rename...");
    set.EnableNaming("mnuSectionsRightEditAsWQuill", v.wordList && Lib::TheWordState().bWordExists,
                     "Edit " + s.sSelFile + " as &Word Document");
}

void SetProcessMenu(ExplorerState& state, MenuSetter& set, const MenuValues& v) {
    const Selection& s = v.s;
    // Available for the whole project when nothing is selected, or for selected sections in the
    // section list. Another kind of selected file rules it out.
    const bool refProc = s.bSelProj && ((!s.bNonSec && v.sectionList) || !s.bSelSec);
    set.EnableNaming("mnuProcRefProc", refProc,
                     "&Reference Processing for" + (s.bSelSec ? std::string(" Selected Section(s)...") : v.suffix));
    set.Enable("mnuProcRegister", v.isJob);
    const bool convert = Settings().bEnableConvertToAutomaticNumbering && v.sectionList && v.writable;
    set.Enable("mnuProcConvertToAutoNumbering", convert, "Convert" + v.shortSuffix + " to Automatic Numbering...",
               "Convert to Automatic Numbering...");
    state.menus.Item("mnuProcConvertToAutoNumbering").visible = true;
    state.menus.Item("mnuRefBarConvertToAutoNumbering").visible = true;
    set.Enable("mnuProcRelease", v.writable);
}

// The file colour sub-menu follows the selected item's kind.
void SetFileColorMenu(ExplorerState& state) {
    const ListRow* row = SelectedRow(CurrentList(state));
    // Without a row the sub-menu keeps its caption and check marks.
    if (row == nullptr) return;
    const ColorMenuState colors = SetColorMenus(Settings().colors, row->tag, CurrentList(state).tag);
    state.menus.Item("mnuSectionsRightSecClr").caption = colors.caption;
    // Each item of the sub-menu is written, not just the new one, so the mark of the previously
    // selected file is cleared.
    for (const MenuDesign& item : MenuDesigns())
        if (std::string(item.parent) == "mnuSectionsRightSecClr")
            state.menus.Item(item.name).checked = colors.checkedItem == item.name;
}

}  // namespace

const ExplorerList& CurrentList(const ExplorerState& state) {
    // The mask keeps the index between 0 and 3; a tab of 5 would read list 1. The reference points
    // into state and is valid only as long as that list is.
    if (state.iProjectView == 1) return state.single[static_cast<std::size_t>(state.currentTab & 3)];
    return state.list;
}

Selection GetSelected(const ExplorerState& state) {
    TraceScope trace(3, "frmMain:Sub GetSelected");
    Selection s;
    // An empty name means no current project. The view is then not read, and the result has its
    // flags false and its text empty.
    s.bSelProj = !Projects::CurProj().Name.empty();
    if (s.bSelProj) {
        if (state.iProjectView == 1) ReadSingleView(state, s);
        else ReadExplorerView(state, s);
    }
    TraceSelection(s);
    return s;
}

// Adds to the targets without clearing them, so the caller passes empty ones to get this selection
// alone. folder is left as it was when others is null.
bool GetSelections(const ExplorerState& state, std::vector<std::string>* sections, SortCollection* sorted,
                   std::vector<std::string>* others, std::string& folder, bool all) {
    TraceScope trace(3, "frmMain:Function GetSelections");
    const ExplorerList& list = CurrentList(state);
    bool pdfSeen = false, wordSeen = false;
    for (const ListRow& row : list.rows) {
        if (!all && !row.selected) continue;
        // A section goes into both section targets when both are given. A ".sec" row in another
        // list, such as the processed files, is treated as an other file.
        if (row.tag == ".sec" && list.tag == "Sections") {
            if (sections) sections->push_back(row.text);
            if (sorted) sorted->Add(row.text, 0);
        } else if (others) {
            // "Report" with the tag ".pdf" becomes "Report.pdf", while "Report.v2" already holds a
            // dot and stays as it is.
            others->push_back(row.text.find('.') == std::string::npos ? row.text + row.tag : row.text);
            const std::string tag = win::LowerCase(row.tag);
            if (tag == ".pdf") pdfSeen = true;
            else if (IsWordDocumentTag(tag)) wordSeen = true;
        }
    }
    bool collected = false;
    // The first target given decides the result, in the order sections, sorted, others. A later
    // one is not asked, even if it received items.
    if (sections) collected = !sections->empty();
    else if (sorted) collected = sorted->Count() > 0;
    else if (others) collected = !others->empty();
    if (others) folder = OtherFilesFolder(state, list.tag, pdfSeen, wordSeen);
    return collected;
}

// Builds the list the numbering functions take: each name without its extension and ended by a
// zero character, then two more zeros. "01000.sec" and "02000.sec" give "01000", zero, "02000",
// three zeros and the count 2. The former content is replaced on each call, and with no match the
// list is two zeros and the count 0.
std::int32_t GetSectionList(ExplorerState& state, std::int16_t onlySelected) {
    TraceScope trace(3, "frmMain:Function GetSectionList");
    state.SectionNameList.clear();
    std::int32_t count = 0;
    for (const ListRow& row : CurrentList(state).rows) {
        if (row.tag != ".sec" || (onlySelected != 0 && !row.selected)) continue;
        state.SectionNameList += Lib::GetFileNameNoExt(row.text);
        state.SectionNameList += '\0';
        ++count;
    }
    state.SectionNameList += std::string(2, '\0');
    return count;
}

// Derive runs first, since the setters read its values and nothing else tells them about the
// selection. The colour sub-menu is updated only with a selected item, whose tag it needs.
void SetMenus(ExplorerState& state) {
    TraceScope trace(3, "frmMain:Sub SetMenus");
    const MenuValues v = Derive(state);
    MenuSetter set(state.menus);
    SetFileMenu(state, set, v);
    SetProjectPopup(set, v);
    SetSectionsMenu(set, v);
    SetSectionsPopup(set, v);
    SetProcessMenu(state, set, v);
    if (v.s.bSelSec) SetFileColorMenu(state);
}

void SetF1s(ExplorerState& state, bool isJob) {
    TraceScope trace(3, "frmMain:Sub SetF1s");
    state.menus.Item("mnuProjectProperties").helpContextId = isJob ? 1250 : 1050;
}

void SetPrintHelp(ExplorerState& state, const std::string&) {
    TraceScope trace(3, "frmMain:Sub SetPrintHelp");
    state.menus.Item("mnuSectionsRightPrint").helpContextId = 4050;
}

void ShowFolderColors(ExplorerState& state) {
    state.menus.Item("mnuProjectsRightFldClr").caption = state.folderColorCaption;
    // Compares codes instead of names, and writes each item of the sub-menu so that an earlier
    // mark goes away.
    for (const MenuDesign& item : MenuDesigns())
        if (std::string(item.parent) == "mnuProjectsRightFldClr")
            state.menus.Item(item.name).checked = FolderColorOfItem(item.name) == state.folderColorCode;
}

void mnuHelpContents_Click(MainWindowView& view) {
    TraceScope trace(3, "frmMain:Sub mnuHelpContents_Click");
    // The error is shown here and does not leave the click handler, so a failing help call does
    // not end the program's event handling.
    try {
        QMHelp::DisplayHelp(view.WindowHandle(), QMHelp::kContentsId);
    } catch (const vb::Error& error) {
        ui::ShowMessage(error.Description(), Startup::AppTitle(), win::MB_OK);
    }
}

std::string ToolbarCommand(const std::string& key) {
    // Built once, at the first call. Keys are compared exactly, including case; "Edit" gives
    // "mnuSectionsEdit", and the four list views lead to one command name with the index in
    // brackets.
    static const std::map<std::string, std::string> commands{
        {"Job", "mnuProjectNewJob"},         {"Master", "mnuProjectNewMaster"},
        {"Print", "mnuProjectPrint"},        {"ProjProperties", "mnuProjectProperties"},
        {"AddSections", "mnuProjectAddSec"}, {"SecProperties", "mnuSectionsProperties"},
        {"Edit", "mnuSectionsEdit"},         {"WorkingDirs", "mnuSetupWorking"},
        {"Single", "mnuViewSingle"},         {"Explorer", "mnuViewExplorer"},
        {"ViewLarge", "mnuListViewMode(0)"}, {"ViewSmall", "mnuListViewMode(1)"},
        {"ViewList", "mnuListViewMode(2)"},  {"ViewDetails", "mnuListViewMode(3)"},
        {"Help", "mnuHelpContents"},
    };
    const auto found = commands.find(key);
    return found == commands.end() ? std::string() : found->second;
}

}  // namespace MainWindow
