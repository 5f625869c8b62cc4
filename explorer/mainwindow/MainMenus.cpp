/*
 * Holds the main window's menus and toolbar buttons as constant tables and builds from them the
 * state that changes while the program runs. Small constexpr helpers compose the menu rows at
 * compile time, and MenuDesigns hands that table out as it stands. The MainMenus constructor
 * copies the named rows into a map keyed by item name and the buttons into a vector in table
 * order. From then on changes go to those copies, through Item and Button, and the tables stay as
 * they are. The copies carry neither parent, shortcut nor the checkable flag, so code that needs
 * these has to read MenuDesigns.
 */
#include "explorer/mainwindow/MainMenus.h"

#include <array>
#include <stdexcept>

namespace MainWindow {

namespace {

// Builds a plain row: visible, enabled and not checkable, because those members keep their
// defaults. The name comes first and the parent second; both are plain strings, so swapping them
// compiles and puts the item under the wrong menu. The other helpers wrap the result of this one.
constexpr MenuDesign M(const char* name, const char* parent, const char* caption, const char* shortcut = "") {
    return {name, parent, caption, shortcut};
}
// The name comes last and may be left out, since an unnamed separator gets no entry in the item
// map and cannot be looked up. Give one a name when its state has to change at run time, as with
// mnuProjectsRightBarX.
constexpr MenuDesign Sep(const char* parent, const char* name = "") { return {name, parent, "-"}; }
// Takes the row by value and returns the changed copy, so the wrappers nest in any order, as in
// Checked(Hidden(Disabled(M(...))), false). Only the row itself is marked: the items under the
// hidden mnuEdit keep visible set to true.
constexpr MenuDesign Hidden(MenuDesign item) {
    item.visible = false;
    return item;
}
// Sets the starting state only. A row such as mnuProjectDuplicate begins disabled and stays so
// until something sets enabled through MainMenus::Item.
constexpr MenuDesign Disabled(MenuDesign item) {
    item.enabled = false;
    return item;
}
// Makes the item checkable even when checked is false, so the two facts stay apart: mnuViewToolbar
// starts with its mark, while mnuViewSingle can take one but starts without.
constexpr MenuDesign Checked(MenuDesign item, bool checked) {
    item.checkable = true;
    item.checked = checked;
    return item;
}

// Each of these constants serves twice, as the name of a menu's own row and as the parent of its
// items. Using the constant in both places keeps the two strings equal; a parent that differs by
// one letter would no longer match its menu.
constexpr const char* kFile = "mnuFile";
constexpr const char* kEdit = "mnuEdit";
constexpr const char* kSections = "mnuSections";
// The menu captioned Process is named mnuReferences, so Item has to be asked for that name;
// "mnuProcess" would throw.
constexpr const char* kProcess = "mnuReferences";
constexpr const char* kView = "mnuView";
constexpr const char* kTools = "mnuTools";
constexpr const char* kSetup = "mnuSetup";
constexpr const char* kHelp = "mnuHelp";
// The two pop-up menus are rows without a parent, like the menus of the bar. They are told apart
// in the table by being hidden and having an empty caption.
constexpr const char* kProjectsPopup = "mnuProjectsRightClick";
constexpr const char* kSectionsPopup = "mnuSectionsRightClick";
// The colour sub-menus sit inside the pop-up menus, so these two names occur as items of a pop-up
// and again as the parent of the colour items.
constexpr const char* kFolderColors = "mnuProjectsRightFldClr";
constexpr const char* kFileColors = "mnuSectionsRightSecClr";

// The order of the rows is the order of the items within their menu. A menu's row stands before
// the rows that name it as parent, also for nested ones: mnuProjectNew comes first, then
// mnuProjectNewJob and mnuProjectNewMaster, then the File menu goes on. Keep this when adding
// rows, so that a single pass meets each parent before its items. Names that are not empty must be
// unique, because the constructor stores them as map keys and a second row would replace the
// first. An ampersand in a caption marks the access key, and the index in a name such as
// "mnuListViewMode(0)" is part of the key.
constexpr auto kDesign = std::to_array<MenuDesign>({
    M(kFile, "", "&File"),
    M("mnuProjectNew", kFile, "&New..."),
    M("mnuProjectNewJob", "mnuProjectNew", "&Job...", "Ctrl+J"),
    M("mnuProjectNewMaster", "mnuProjectNew", "&Master...", "Ctrl+M"),
    M("mnuProjectOpen", kFile, "&Open"),
    Sep(kFile),
    M("mnuProjectAddSec", kFile, "&Add Sections...", "Ctrl+A"),
    M("mnuProjectAddOth", kFile, "Add QM D&ocuments...", "Ctrl+O"),
    Sep(kFile),
    M("mnuProjectDelete", kFile, "&Delete..."),
    Disabled(M("mnuProjectDuplicate", kFile, "D&uplicate...")),
    M("mnuProjectRename", kFile, "&Rename..."),
    M("mnuProjectBackup", kFile, "&Backup/Restore/Manage..."),
    Sep(kFile),
    M("mnuProjectTailorSec", kFile, "&Tailor..."),
    M("mnuProjectSearchSec", kFile, "Searc&h/Replace..."),
    M("mnuProjectRevisionsSec", kFile, "&Execute Revisions..."),
    M("mnuProjectChangeNoticesSec", kFile, "Remove &Change/Highlight Tags..."),
    M("mnuProjectSaveAll", kFile, "Save to XM&L/SGML Format..."),
    Sep(kFile),
    Hidden(M("mnuProjectCvtWord", kFile, "&Convert All to Word...")),
    Hidden(Sep(kFile)),
    M("mnuProjectPDFFolder", kFile, "Specify PDF &Folder..."),
    M("mnuProjectWQUILLFolder", kFile, "Specify &Word Folder..."),
    Sep(kFile),
    M("mnuProjectPrint", kFile, "&Process and Print/Publish...", "Ctrl+P"),
    M("mnuProjectPrintSetup", kFile, "Printer &Setup..."),
    Sep(kFile),
    M("mnuProjectProperties", kFile, "Propert&ies..."),
    Sep(kFile),
    M("mnuFileClose", kFile, "E&xit"),

    Hidden(M(kEdit, "", "&Edit")),
    M("mnuEditUndo", kEdit, "&Undo", "Ctrl+Z"),
    Sep(kEdit),
    M("mnuEditCut", kEdit, "Cu&t", "Ctrl+X"),
    M("mnuEditCopy", kEdit, "&Copy"),
    M("mnuEditPaste", kEdit, "&Paste", "Ctrl+V"),
    M("mnuEditPasteSpecial", kEdit, "Paste &Special..."),
    Sep(kEdit),
    M("mnuEditSelectAll", kEdit, "Select &All"),
    M("mnuEditInvertSelection", kEdit, "&Invert Selection"),

    M(kSections, "", "&Sections"),
    M("mnuSectionsSelAll", kSections, "&Select All"),
    M("mnuSectionsUnsAll", kSections, "&Unselect All"),
    Sep(kSections),
    M("mnuSectionsEdit", kSections, "&Edit", "Ctrl+E"),
    M("mnuSectionsTailor", kSections, "&Tailor..."),
    M("mnuSectionsRenumber", kSections, "Re&number...", "Ctrl+R"),
    M("mnuSectionsSearch", kSections, "Se&arch/Replace...", "Ctrl+F"),
    M("mnuSectionsRevisions", kSections, "E&xecute Revisions..."),
    M("mnuSectionsChangeNotices", kSections, "Remove &Change/Highlight Tags..."),
    M("mnuSectionsSaveAll", kSections, "Save to XM&L/SGML format..."),
    Hidden(M("mnuSectionsEditLogFile", kSections, "Edit Log File")),
    M("mnuSectionsEmail", kSections, "E-&mail..."),
    Sep(kSections),
    M("mnuSectionsRename", kSections, "&Rename..."),
    M("mnuSectionsDelete", kSections, "&Delete...", "Del"),
    M("mnuSectionsOverwrite", kSections, "&Overwrite..."),
    Sep(kSections),
    Hidden(M("mnuSectionsEditWord", kSections, "Edit as &Word Document")),
    M("mnuSectionsPrint", kSections, "Process and &Print\\Publish..."),
    Sep(kSections),
    M("mnuSectionsProperties", kSections, "Propert&ies..."),

    M(kProcess, "", "&Process"),
    M("mnuProcRefProc", kProcess, "&Reference Processing..."),
    Hidden(Disabled(M("mnuProcRefLookup", kProcess, "Reference &Manager..."))),
    Sep(kProcess),
    M("mnuProcRegister", kProcess, "&Export Submittal Register..."),
    Hidden(M("mnuProcTXR", kProcess, "&TXR")),
    M("mnuProcTXRRun", "mnuProcTXR", "&Run"),
    M("mnuProcTXRCreateFile", "mnuProcTXR", "&Create File"),
    M("mnuProcTXRCreateFileAndRun", "mnuProcTXR", "Create File &and Run"),
    Sep(kProcess, "mnuRefBarConvertToAutoNumbering"),
    M("mnuProcConvertToAutoNumbering", kProcess, "Convert to Automatic Numbering..."),
    Sep(kProcess),
    M("mnuProcRelease", kProcess, "Release &Processing..."),

    M(kView, "", "&View"),
    Checked(M("mnuViewToolbar", kView, "&Toolbar"), true),
    Checked(M("mnuViewStatusBar", kView, "Status &Bar"), true),
    Checked(Hidden(Disabled(M("mnuViewSingle", kView, "&Single Project"))), false),
    Checked(Hidden(Disabled(M("mnuViewExplorer", kView, "&Project Explorer"))), false),
    Sep(kView),
    M("mnuViewColumns", kView, "&Column Headers..."),
    Sep(kView),
    Checked(Hidden(M("mnuListViewMode(0)", kView, "Lar&ge Icons")), false),
    Checked(Hidden(M("mnuListViewMode(1)", kView, "S&mall Icons")), false),
    Checked(Hidden(M("mnuListViewMode(2)", kView, "&List")), false),
    Checked(Hidden(M("mnuListViewMode(3)", kView, "&Details")), false),
    Hidden(Sep(kView)),
    M("mnuViewRefresh", kView, "&Refresh", "F5"),

    M(kTools, "", "&Tools"),
    M("mnuToolsSecTemplates", kTools, "&Section Templates...", "Ctrl+T"),
    M("mnuToolsOthTemplates", kTools, "QM D&ocument Templates...", "Ctrl+D"),
    Sep(kTools),
    M("mnuToolsChange", kTools, "Software &Change Request..."),
    M("mnuToolsSWCreateNew", "mnuToolsChange", "&Create\\Edit Form..."),
    M("mnuToolsDelExisChgReq", "mnuToolsChange", "&Delete Selected Forms..."),
    M("mnuToolsPrintExisting", "mnuToolsChange", "&Print Multiple Forms..."),
    M("mnuToolsRVDMChange", kTools, "RVDM &Master Criteria Change Request..."),
    Hidden(M("mnuToolsAdapt", kTools, "&Adapt Document to Word...")),
    Sep(kTools),
    M("mnuToolsSGML", kTools, "QM &Editor..."),
    Hidden(Disabled(M("mnuWordQuillEditor", kTools, "&Microsoft Word..."))),
    Sep(kTools),
    M("mnuToolsRTF", kTools, "&RTF Editor..."),
    M("mnuToolsCalendar", kTools, "Ca&lendar..."),
    M("mnuToolsFind", kTools, "&Find Files..."),

    M(kSetup, "", "Set&up"),
    M("mnuSetupWorking", kSetup, "&Working Directories..."),
    M("mnuSetupMasters", kSetup, "&Connect Masters...", "Ctrl+N"),
    Sep(kSetup),
    M("mnuSetupOptions", kSetup, "&Options...", "F2"),

    M(kHelp, "", "&Help"),
    M("mnuHelpContents", kHelp, "&Quillmark Help"),
    Sep(kHelp),
    M("mnuHelpSpecWeb", kHelp, "Quillmark &Web Site"),
    M("mnuHelpHelpCenter", kHelp, "Quillmark Web &Help Center"),
    Sep(kHelp),
    M("mnuHelpAbout", kHelp, "&About Quillmark..."),

    Hidden(M(kProjectsPopup, "", "")),
    M("mnuProjectsRightAddSec", kProjectsPopup, "&Add Sections..."),
    M("mnuProjectsRightAddOth", kProjectsPopup, "Add QM Doc&uments..."),
    Sep(kProjectsPopup),
    M("mnuProjectsRightDelete", kProjectsPopup, "&Delete..."),
    Disabled(M("mnuProjectsRightDuplicate", kProjectsPopup, "D&uplicate...")),
    M("mnuProjectsRightRename", kProjectsPopup, "&Rename..."),
    M("mnuProjectsRightBackup", kProjectsPopup, "&Backup/Restore/Manage..."),
    Sep(kProjectsPopup),
    M("mnuProjectsRightTailorSec", kProjectsPopup, "&Tailor..."),
    M("mnuProjectsRightSearchSec", kProjectsPopup, "Searc&h/Replace..."),
    M("mnuProjectsRightRevisionsSec", kProjectsPopup, "E&xecute Revisions..."),
    M("mnuProjectsRightChangeNoticesSec", kProjectsPopup, "Remove &Change/Highlight Tags..."),
    Sep(kProjectsPopup),
    M("mnuProjectsRightSaveAll", kProjectsPopup, "Save to XM&L/SGML format..."),
    Hidden(M("mnuProjectsRightEditLogFile", kProjectsPopup, "Edit Log File")),
    Sep(kProjectsPopup),
    M("mnuProjectsRightPDFFolder", kProjectsPopup, "Specify PDF &Folder"),
    M("mnuProjectsRightWQUILLFolder", kProjectsPopup, "Specify &Word Folder"),
    M("mnuProjectsRightPDFDelSub", kProjectsPopup, "Delete PDF &Sub Folder"),
    Sep(kProjectsPopup),
    Hidden(Disabled(M("mnuProjectsRightShow", kProjectsPopup, "Show Connected Masters &Only"))),
    Hidden(Disabled(M("mnuProjectsRightConnect", kProjectsPopup, "&Connect This Master"))),
    M("mnuProjectsRightRelease", kProjectsPopup, "R&elease Processing..."),
    Sep(kProjectsPopup, "mnuProjectsRightBarX"),
    M("mnuProjectsRightCols", kProjectsPopup, "Column &Headers..."),
    Sep(kProjectsPopup),
    M(kFolderColors, kProjectsPopup, "Icon Co&lors"),
    Checked(M("mnuProjectsRightFldClrDef", kFolderColors, "&Default"), false),
    Checked(M("mnuProjectsRightFldClrBlu", kFolderColors, "&Blue"), false),
    Checked(M("mnuProjectsRightFldClrTur", kFolderColors, "&Turquoise"), false),
    Checked(M("mnuProjectsRightFldClrGrn", kFolderColors, "Dark &Green"), false),
    Checked(M("mnuProjectsRightFldClrlGr", kFolderColors, "&Light Green"), false),
    Checked(M("mnuProjectsRightFldClrRed", kFolderColors, "&Red"), false),
    Checked(M("mnuProjectsRightFldClrMag", kFolderColors, "&Magenta"), false),
    Checked(M("mnuProjectsRightFldClrPur", kFolderColors, "&Purple"), false),
    Sep(kProjectsPopup),
    M("mnuProjectsRightPrint", kProjectsPopup, "&Process and Print/Publish..."),
    Sep(kProjectsPopup),
    M("mnuProjectsRightProjProps", kProjectsPopup, "Propert&ies..."),

    Hidden(M(kSectionsPopup, "", "")),
    M("mnuSectionsRightSelAll", kSectionsPopup, "&Select All"),
    M("mnuSectionsRightUnsAll", kSectionsPopup, "&Unselect All"),
    Sep(kSectionsPopup),
    M("mnuSectionsRightOpen", kSectionsPopup, "&Edit"),
    M("mnuSectionsRightTailor", kSectionsPopup, "&Tailor..."),
    M("mnuSectionsRightSearch", kSectionsPopup, "Se&arch/Replace..."),
    M("mnuSectionsRightRevisions", kSectionsPopup, "E&xecute Revisions..."),
    M("mnuSectionsRightChangeNotices", kSectionsPopup, "Remove &Change/Highlight Tags..."),
    M("mnuSectionsRightSaveAll", kSectionsPopup, "Save to XM&L/SGML format..."),
    Hidden(M("mnuSectionsRightEditLogFile", kSectionsPopup, "Edit Log File")),
    M("mnuSectionsRightRenumber", kSectionsPopup, "Re&number..."),
    M("mnuSectionsRightEmail", kSectionsPopup, "E-&mail..."),
    Sep(kSectionsPopup),
    M("mnuSectionsRightRename", kSectionsPopup, "&Rename..."),
    M("mnuSectionsRightDelete", kSectionsPopup, "&Delete..."),
    M("mnuSectionsRightOverwrite", kSectionsPopup, "Over&write..."),
    Sep(kSectionsPopup),
    M("mnuSectionsRightEditAsWQuill", kSectionsPopup, "Edit as &Word Document"),
    M("mnuSectionsRightCvtSpec", kSectionsPopup, "Publish to &Word"),
    Sep(kSectionsPopup),
    M("mnuSectionsRightPrint", kSectionsPopup, "&Process and Print/Publish..."),
    Sep(kSectionsPopup),
    M("mnuSectionsRightColHeaders", kSectionsPopup, "Column &Headers..."),
    Sep(kSectionsPopup),
    M("mnuSectionsRightSecProps", kSectionsPopup, "Section Proper&ties..."),
    Sep(kSectionsPopup),
    M(kFileColors, kSectionsPopup, "&Icon Colors"),
    Checked(M("mnuSectionsRightSecClrDef", kFileColors, "&Default"), false),
    Checked(M("mnuSectionsRightSecClrTur", kFileColors, "&Turquoise"), true),
    Checked(M("mnuSectionsRightSecClrMag", kFileColors, "&Magenta"), false),
    Checked(M("mnuSectionsRightSecClrRed", kFileColors, "&Red"), false),
    Checked(M("mnuSectionsRightSecClrBlu", kFileColors, "&Blue"), false),
    Checked(M("mnuSectionsRightSecClrYel", kFileColors, "&Yellow"), false),
    Checked(M("mnuSectionsRightSecClrGre", kFileColors, "&Green"), false),
    Checked(M("mnuSectionsRightSecClrBla", kFileColors, "B&lack"), false),
});

// A button has no starting state of its own here; the ToolButton defaults apply, enabled and not
// pressed.
struct ButtonDesign {
    const char* key;
    const char* toolTip;
};
// Buttons() returns the buttons in this order. The key is what Button compares, letter case
// included, so renaming one here breaks callers that pass the old key.
constexpr auto kButtons = std::to_array<ButtonDesign>({
    {"Job", "New Job"},
    {"Master", "New Master"},
    {"Open", "Open"},
    {"Print", "Process & Print/Publish"},
    {"ProjProperties", "Properties"},
    {"AddSections", "Add Sections"},
    {"SecProperties", "Section Properties"},
    {"Edit", "Edit"},
    {"WorkingDirs", "Working Directories"},
    {"Single", "Single Project View"},
    {"Explorer", "Project Explorer View"},
    {"ViewLarge", "Large Icon View"},
    {"ViewSmall", "Small Icon View"},
    {"ViewList", "List View"},
    {"ViewDetails", "Details View"},
    {"Help", "Help"},
});

}  // namespace

// The span points at a constant with static storage, so it stays valid for the whole run and may
// be kept. It shows the starting state only; the state an item holds now comes from
// MainMenus::Item.
std::span<const MenuDesign> MenuDesigns() { return kDesign; }

// Each object gets its own copies of the texts and flags, so a caption changed at run time leaves
// the table untouched and a new MainMenus starts from the design again.
MainMenus::MainMenus() {
    for (const MenuDesign& item : kDesign) {
        // Without this test the unnamed separators would all land on the one key "", and Item("")
        // would return a separator instead of throwing.
        if (*item.name == '\0') continue;
        // The members are named in the order MenuItemState declares them, as designated
        // initializers require. helpContextId is not named and so starts at 0.
        items_[item.name] = MenuItemState{
            .caption = item.caption, .enabled = item.enabled, .visible = item.visible, .checked = item.checked};
    }
    // This is where buttons_ gets its elements, and the class offers no way to add or remove one.
    // The references that Button hands out therefore do not dangle through growth of the vector
    // while the object lives.
    for (const ButtonDesign& button : kButtons)
        buttons_.push_back(ToolButton{.key = button.key, .toolTip = button.toolTip});
}

// Uses at() and not the index operator, which would silently add an empty item for a misspelt
// name. The reference may be kept while other items change, since map entries do not move.
MenuItemState& MainMenus::Item(const std::string& name) { return items_.at(name); }
const MenuItemState& MainMenus::Item(const std::string& name) const { return items_.at(name); }

// Leaves the search to the const overload, so there is one loop and one error text. Casting the
// const away is valid because this overload runs only on an object that is not const.
ToolButton& MainMenus::Button(const std::string& key) {
    return const_cast<ToolButton&>(static_cast<const MainMenus&>(*this).Button(key));
}

// A linear search is enough for a table this short and keeps the buttons in toolbar order. The
// comparison is exact: "ViewList" is found, "viewlist" is not.
const ToolButton& MainMenus::Button(const std::string& key) const {
    for (const ToolButton& button : buttons_)
        if (button.key == key) return button;
    // Reached only when no key matched. Throwing the same exception type as Item lets callers
    // handle an unknown button and an unknown menu item alike.
    throw std::out_of_range("no toolbar button " + key);
}

}  // namespace MainWindow
