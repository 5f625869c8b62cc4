/*
 * Holds the editor's commands as constant data with one lookup. The number from CommandId ties the
 * parts together: kCommands gives it a menu, texts and flags, kMainToolbar lists the numbers in
 * button order, and FindCommand leads from a number back to its table entry. Separators carry the
 * number 0 in both arrays. A new menu command needs an enumerator, a table entry among those of
 * its menu and a larger array size. More entries than the size do not compile, while fewer leave
 * zeroed entries at the end.
 */
#pragma once
// The commands of the editor's menus and main toolbar: number, menu, caption with its
// accelerator and the tool tip. Commands that later parts of the editor carry out stay
// disabled until they exist.
#include <array>

namespace editor::shell {

// The values are written out, so enumerators can be moved or added without renumbering the others.
// Two commands must not share a value, since FindCommand stops at the first match. The enum is
// unscoped with int beneath it, which lets the numbers go into int fields and arrays without
// casts, beside the 0 of the separators.
enum CommandId : int {
    kFileNew = 57600,
    kFileOpen = 57601,
    kFileClose = 57602,
    kFileSave = 57603,
    kFileSaveAs = 57604,
    kFilePrintSetup = 57606,
    kFilePrintDraft = 57607,
    kFilePrintPreview = 57609,
    kAppExit = 57665,
    // The next higher value in this enum is 57634, which leaves 57616 to 57633, 18 numbers, for
    // the recent files. They have no entry in kCommands, so FindCommand answers null for them.
    kFileMruFirst = 57616,  // the recent files, one command each
    kEditUndo = 57643,
    kEditRedo = 57644,
    kEditCut = 57635,
    kEditCopy = 57634,
    kEditPaste = 57637,
    kEditFind = 57636,
    kEditFindTags = 34103,
    kEditReplace = 57641,
    kEditBracketReplacement = 34106,
    kEditNext = 34108,
    // A different command from kViewRevisions, though both have the tip "Revisions", both are
    // checkable and both are on the main toolbar. Tell them apart by number, not by text.
    kEditRevisions = 34112,
    kEditExecuteRevisions = 34114,
    kEditUndeleteRevisions = 34116,
    kEditDeleteAddedRevisions = 34118,
    kEditRemoveAllRevisions = 34120,
    kEditGoToPage = 34122,
    kEditRemoveTags = 34110,
    kViewTags = 34380,
    kViewNotes = 34381,
    kViewRevisions = 34382,
    kViewMarks = 34386,
    kViewTagsBar = 34388,
    kViewZoomIn = 34391,
    kViewZoomOut = 34392,
    kViewTailoringOptions = 34389,
    kInsertFile = 34503,
    kInsertPageBreak = 34501,
    kInsertTags = 34502,
    // This and kInsertRemoveTailoring are the two commands placed in a submenu, through the menu
    // text "&Insert/T&ailoring".
    kInsertAddTailoring = 34511,
    kInsertRemoveTailoring = 34512,
    kFormatMargins = 34701,
    kFormatFont = 57696,
    kToolsChangeCase = 34703,
    kToolsToggleIndentation = 34705,
    kToolsIndentationAmount = 34706,
    kToolsToggleLeftMargin = 34710,
    kToolsSpellCheck = 34802,
    kToolsValidate = 34805,
    kToolsOptions = 34813,
    kToolsCheckReference = 34830,
    // The context menu's link commands (a log's line, a section reference, a hyperlink).
    kOpenLoggedSection = 34970,
    // Like the other context menu commands here, it has no entry in kCommands: FindCommand(34971)
    // gives null, so no caption or tip can be taken from the table.
    kOpenReferencedSection = 34971,
    kBrowseHyperlink = 34972,
    // The context menu's deletion of the element at the caret.
    kDeleteElement = 34124,
    kWindowCascade = 57650,
    kWindowTile = 57651,
    kHelp = 34900,
    kHelpWebSite = 34901,
    kAppAbout = 57664,
};

// One line of a menu. The texts in kCommands are string literals, so they last for the whole run
// and are not to be freed. In a separator id is 0, caption and tip are null and both flags are
// false, but menu is still set, because it tells which menu the line belongs to. Test caption
// before using it or the tip.
struct Command {
    // 0 does not identify one entry, since the table has several separators.
    int id;
    // The part before "/" in "&Insert/T&ailoring" is the same text that the plain entries of that
    // menu carry, "&" included, so a change to a menu's name must be made in all of its entries.
    const char* menu;     // "&File", "&Edit", ...; "menu/submenu" for a submenu
    // "&Open...\tCtrl+O" holds the text "&Open..." and the accelerator "Ctrl+O". A command without
    // an accelerator has no tab, as in "&New".
    const char* caption;  // with "\t" and the accelerator
    const char* tip;
    // True for commands with an on or off state: Revisions in the Edit menu, and Tags, Notes,
    // Revisions, Marks and Tags Bar in the View menu.
    bool checkable;
    // False for Print Setup and for the separators, so the flag alone does not tell a disabled
    // command from a separator.
    bool built;  // carried out by this program now
};

// In menu order; a command with a null caption is a separator of its menu.
constexpr std::array<Command, 59> kCommands = {{
    {kFileNew, "&File", "&New", "New", false, true},
    {kFileOpen, "&File", "&Open...\tCtrl+O", "Open", false, true},
    {kFileClose, "&File", "&Close", "Close", false, true},
    {kFileSave, "&File", "&Save\tCtrl+S", "Save", false, true},
    {kFileSaveAs, "&File", "Save &As...", "Save As", false, true},
    {0, "&File", nullptr, nullptr, false, false},
    {kFilePrintDraft, "&File", "&Print Draft...\tCtrl+P", "Print Draft", false, true},
    {kFilePrintPreview, "&File", "&Draft Print Preview", "Draft Print Preview", false, true},
    {kFilePrintSetup, "&File", "P&rint Setup...", "Print Setup", false, false},
    {0, "&File", nullptr, nullptr, false, false},
    {kAppExit, "&File", "E&xit", "Exit", false, true},
    {kEditUndo, "&Edit", "&Undo\tCtrl+Z", "Undo", false, true},
    {kEditRedo, "&Edit", "&Redo\tCtrl+Y", "Redo", false, true},
    {0, "&Edit", nullptr, nullptr, false, false},
    {kEditCut, "&Edit", "Cu&t\tCtrl+X", "Cut", false, true},
    {kEditCopy, "&Edit", "&Copy\tCtrl+C", "Copy", false, true},
    {kEditPaste, "&Edit", "&Paste\tCtrl+V", "Paste", false, true},
    {0, "&Edit", nullptr, nullptr, false, false},
    {kEditFind, "&Edit", "&Find...\tCtrl+F", "Find", false, true},
    {kEditFindTags, "&Edit", "F&ind Tags...\tCtrl+I", "Find Tags", false, true},
    {kEditReplace, "&Edit", "&Replace...\tCtrl+H", "Replace", false, true},
    {kEditBracketReplacement, "&Edit", "&Bracket Replacement...\tCtrl+B", "Bracket Replacement", false, true},
    {kEditNext, "&Edit", "&Next\tF3", "Next", false, true},
    {kEditGoToPage, "&Edit", "&Go To Page...\tCtrl+G", "Go To Page", false, true},
    {kEditRemoveTags, "&Edit", "Re&move Tags...\tCtrl+M", "Remove Tags", false, true},
    {0, "&Edit", nullptr, nullptr, false, false},
    {kEditRevisions, "&Edit", "Re&visions\tShift+F8", "Revisions", true, true},
    {kEditExecuteRevisions, "&Edit", "&Execute Revisions...\tCtrl+F8", "Execute Revisions", false, true},
    {kEditUndeleteRevisions, "&Edit", "Undelete Redlined Revisi&ons\tCtrl+U", "Undelete Redlined Revisions", false,
     true},
    {kEditDeleteAddedRevisions, "&Edit", "Delete Added Revision&s\tCtrl+T", "Delete Added Revisions", false, true},
    {kEditRemoveAllRevisions, "&Edit", "Remove &All Revisions\tCtrl+A", "Remove All Revisions", false, true},
    {kViewTags, "&View", "&Tags\tAlt+S", "Tags", true, true},
    {kViewNotes, "&View", "&Notes\tAlt+N", "Notes", true, true},
    {kViewRevisions, "&View", "&Revisions\tAlt+R", "Revisions", true, true},
    {kViewMarks, "&View", "Mar&ks\tAlt+A", "Marks", true, true},
    {kViewTagsBar, "&View", "Tags &Bar", "Tags Bar", true, true},
    {kViewZoomIn, "&View", "&Zoom In\tAlt+Z", "Zoom In", false, true},
    {kViewZoomOut, "&View", "Zoom &Out\tAlt+Y", "Zoom Out", false, true},
    {kViewTailoringOptions, "&View", "Tailoring O&ptions...", "View Tailoring Options", false, true},
    {kInsertTags, "&Insert", "&Tags...\tF4", "Insert Tags", false, true},
    {kInsertPageBreak, "&Insert", "&Page Break\tCtrl+Enter", "Page Break", false, true},
    {kInsertFile, "&Insert", "&File...", "Insert File", false, true},
    {kInsertAddTailoring, "&Insert/T&ailoring", "&Add Tailoring Options...", "Insert Tailoring", false, true},
    {kInsertRemoveTailoring, "&Insert/T&ailoring", "&Remove Tailoring Options...", "Remove Tailoring", false, true},
    {kFormatFont, "F&ormat", "&Font...\tAlt+C", "Font", false, true},
    {kFormatMargins, "F&ormat", "&Margins...\tAlt+D", "Margins", false, true},
    {kToolsChangeCase, "&Tools", "&Change Case...\tAlt+K", "Change Case", false, true},
    {kToolsToggleIndentation, "&Tools", "&Toggle Indentation \tCtrl+N", "Toggle Indentation", false, true},
    {kToolsToggleLeftMargin, "&Tools", "Toggle Left Margin", "Toggle Left Margin", false, true},
    {kToolsIndentationAmount, "&Tools", "&Indentation Amount... ", "Indentation Amount", false, true},
    {kToolsSpellCheck, "&Tools", "&Spell Check...\tF7", "Spelling Check", false, true},
    {kToolsValidate, "&Tools", "&Validate...", "Validate", false, true},
    {kToolsCheckReference, "&Tools", "&Check Reference...", "Check Reference", false, true},
    {kToolsOptions, "&Tools", "&Options...", "Options", false, true},
    {kWindowCascade, "&Window", "&Cascade", "Cascade", false, true},
    {kWindowTile, "&Window", "&Tile", "Tile", false, true},
    {kHelp, "&Help", "&Help Topics\tF1", "Help", false, true},
    {kHelpWebSite, "&Help", "Quillmark on the &Web", "Web Site", false, true},
    {kAppAbout, "&Help", "&About QMEditor...", "About", false, true},
}};

// The main toolbar (resource 129) in order; 0 is a separator.
constexpr std::array<int, 36> kMainToolbar = {kFileNew,
                                              kFileOpen,
                                              kFileSave,
                                              0,
                                              kFilePrintDraft,
                                              0,
                                              kEditUndo,
                                              kEditRedo,
                                              0,
                                              kEditCut,
                                              kEditCopy,
                                              kEditPaste,
                                              0,
                                              kEditFind,
                                              kEditFindTags,
                                              kEditReplace,
                                              kEditBracketReplacement,
                                              kEditNext,
                                              0,
                                              kEditRevisions,
                                              0,
                                              kViewTags,
                                              kViewNotes,
                                              kViewRevisions,
                                              kViewMarks,
                                              0,
                                              kViewZoomIn,
                                              kViewZoomOut,
                                              0,
                                              kToolsChangeCase,
                                              kToolsToggleIndentation,
                                              0,
                                              kToolsSpellCheck,
                                              kToolsValidate,
                                              0,
                                              kHelp};

// Searches the table from its start and returns a pointer into it, or null for a number it does
// not hold. FindCommand(57601) passes the entry of kFileNew and stops at the second one, Open. The
// entry lasts for the whole run and the caller does not own it. Being constexpr, the lookup can
// also be checked at compile time.
constexpr const Command* FindCommand(int id) {
    for (const Command& c : kCommands) {
        // The caption test makes the number 0 give null instead of the first separator, so code
        // that walks kMainToolbar gets no entry for a gap. It also passes over zeroed entries at
        // the end of the table.
        if (c.id == id && c.caption != nullptr) return &c;
    }
    return nullptr;
}

}  // namespace editor::shell
