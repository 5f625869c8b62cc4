/*
 * Turns a choice in the folder or file colour menus into a stored colour code, and turns stored
 * codes back into pictures, RGB values and check marks. Folder codes run from 0 to 21 in steps of
 * three, while file colours are the single numbers 26 to 32, so one picture number tells the two
 * apart. The registered commands take the folder group from a menu caption and the file kind from
 * the selected row's tag, then write to the shared settings and refresh the view. Choosing 0 means
 * the default, which is resolved on storing for jobs, masters and file kinds but kept as 0 for the
 * other folder groups.
 */
#include "explorer/mainwindow/IconColors.h"

#include <array>

#include "explorer/base/ExplorerViews.h"
#include "explorer/base/TraceScope.h"
#include "explorer/mainwindow/MainCommands.h"
#include "explorer/mainwindow/MenuState.h"

namespace MainWindow {

namespace {

using DebugTrace::TraceScope;

constexpr std::int16_t kJobButton = 1;
constexpr std::int16_t kMasterButton = 2;
// These replace a chosen 0 for jobs and masters: 12 shows light green and 3 shows blue.
constexpr std::int16_t kDefaultJobColor = 12;
constexpr std::int16_t kDefaultMasterColor = 3;
constexpr std::int16_t kFirstFileColor = 26;

// Per file kind: its colour, its default, its sub-menu caption.
struct FileKindRow {
    // A member pointer lets one row both read and write its kind's colour in whichever IconColors
    // object is passed in.
    std::int16_t IconColors::*color;
    std::int16_t defaultColor;
    const char* caption;
};
// The rows must stay in the order of the FileKind enumerators, because Row uses the enumerator's
// number as the index.
constexpr std::array<FileKindRow, 7> kFileKinds{{
    {&IconColors::Sections, 26, "Icon Color for Section Files"},
    {&IconColors::PrintFiles, 27, "Icon Color for Print Files"},
    {&IconColors::Reports, 28, "Icon Color for Report Files"},
    {&IconColors::TableContents, 29, "Icon Color for Tables of Contents"},
    {&IconColors::OtherDocs, 30, "Icon Color for QM Documents"},
    {&IconColors::WordDocs, 31, "Icon Color for Word Documents"},
    {&IconColors::PDFFiles, 32, "Icon Color for PDF Files"},
}};

// The colour items of the file sub-menu that can carry the check mark.
struct ColorItem {
    const char* name;
    std::int16_t value;
};
constexpr std::array<ColorItem, 8> kFileColorItems{{
    {"mnuSectionsRightSecClrDef", 0},
    {"mnuSectionsRightSecClrTur", 26},
    {"mnuSectionsRightSecClrMag", 27},
    {"mnuSectionsRightSecClrRed", 28},
    {"mnuSectionsRightSecClrBlu", 29},
    {"mnuSectionsRightSecClrYel", 30},
    {"mnuSectionsRightSecClrGre", 31},
    {"mnuSectionsRightSecClrBla", 32},
}};

// The codes are multiples of three because a folder colour occupies three consecutive pictures;
// dividing a code by three gives its index in kFolderColours.
constexpr std::array<ColorItem, 8> kFolderColorItems{{
    {"mnuProjectsRightFldClrDef", 0},
    {"mnuProjectsRightFldClrBlu", 3},
    {"mnuProjectsRightFldClrRed", 6},
    {"mnuProjectsRightFldClrGrn", 9},
    {"mnuProjectsRightFldClrlGr", 12},
    {"mnuProjectsRightFldClrMag", 15},
    {"mnuProjectsRightFldClrPur", 18},
    {"mnuProjectsRightFldClrTur", 21},
}};

// The colours of the folder codes 0, 3, ... 21 and of the file colours 26 to 32, as their
// menu items name them; -1 keeps the theme's own colour.
constexpr std::array<std::int32_t, 8> kFolderColours{-1,
                                                     0x2a6fd6 /* blue */,
                                                     0xd12f2f /* red */,
                                                     0x2e7d32 /* dark green */,
                                                     0x7cc242 /* light green */,
                                                     0xd63ad6 /* magenta */,
                                                     0x7b3fb5 /* purple */,
                                                     0x1fb5b0 /* turquoise */};
constexpr std::array<std::int32_t, 7> kFileColours{0x1fb5b0 /* turquoise */,
                                                   0xd63ad6 /* magenta */,
                                                   0xd12f2f /* red */,
                                                   0x2a6fd6 /* blue */,
                                                   0xe8c21a /* yellow */,
                                                   0x2e9d3a /* green */,
                                                   0x202020 /* black */};
// Eight folder colours times three pictures. It must stay three times the size of kFolderColours,
// or PictureColour would index past that array's end.
constexpr std::int16_t kFolderPictures = 24;

std::int16_t CodeOf(const std::array<ColorItem, 8>& items, const std::string& name) {
    for (const ColorItem& item : items)
        if (name == item.name) return item.value;
    // -1 keeps an unknown name distinct from the default item, whose code is 0.
    return -1;
}

const FileKindRow& Row(FileKind kind) { return kFileKinds[static_cast<std::size_t>(kind)]; }

}  // namespace

std::int16_t FolderColorOfItem(const std::string& item) { return CodeOf(kFolderColorItems, item); }

std::int32_t PictureColour(std::int16_t picture) {
    // The integer division maps all three pictures of a colour to one entry: 12, 13 and 14 all
    // give index 4, light green.
    if (picture >= 0 && picture < kFolderPictures) return kFolderColours[static_cast<std::size_t>(picture / 3)];
    // File colours count from 26, so picture 28 gives index 2, red. Pictures 24 and 25 belong to
    // neither range and fall through to -1.
    if (picture >= kFirstFileColor && picture < kFirstFileColor + static_cast<std::int16_t>(kFileColours.size()))
        return kFileColours[static_cast<std::size_t>(picture - kFirstFileColor)];
    return -1;
}

// The upper bound matters: file colour 28 also leaves remainder 1 and would otherwise pass for an
// open folder.
bool IsOpenFolderPicture(std::int16_t picture) { return picture >= 0 && picture < kFolderPictures && picture % 3 == 1; }

// Undoes ToolbarPicture for codes that are multiples of three: code 12 has picture 6, and (6 - 2)
// * 3 is 12 again.
std::int16_t FolderOfToolbarPicture(std::int16_t picture) { return static_cast<std::int16_t>((picture - 2) * 3); }

std::int16_t ToolbarPicture(std::int16_t code) { return static_cast<std::int16_t>(code / 3 + 2); }

// Stores the code as given, without replacing 0 by the default, and does not refresh the view;
// SetFolderColor does both around this call. Loading the settings also comes through here, passing
// the value already stored so that the button gets its picture.
void SetJobColor(IconColors& colors, MainWindowView& view, std::int16_t code) {
    TraceScope trace(5, "frmMain:Sub SetJobColor");
    colors.JobFolders = code;
    view.SetToolbarButtonImage(kJobButton, ToolbarPicture(code));
}

void SetMasterColor(IconColors& colors, MainWindowView& view, std::int16_t code) {
    TraceScope trace(5, "frmMain:Sub SetMasterColor");
    colors.MasterFolders = code;
    view.SetToolbarButtonImage(kMasterButton, ToolbarPicture(code));
}

void SetDisMstColor(IconColors& colors, std::int16_t code) {
    TraceScope trace(5, "frmMain:Sub SetDisMstColor");
    colors.DisconnectedMasters = code;
}

FileKind FileColorKind(const std::string& itemTag, const std::string& listTag) {
    if (itemTag == ".prn") return FileKind::PrintFiles;
    if (itemTag == ".rpt") return FileKind::Reports;
    if (itemTag == ".toc" || itemTag == ".scp") return FileKind::TableContents;
    if (itemTag == ".tpl") return FileKind::OtherDocs;
    // The same Word document tag counts as a Word document in the list tagged "Word Files" and as
    // another document in other lists, so the list's tag decides which colour changes.
    if (IsWordDocumentTag(itemTag)) return listTag == "Word Files" ? FileKind::WordDocs : FileKind::OtherDocs;
    if (itemTag == ".pdf") return FileKind::PDFFiles;
    // Any tag not matched above, including one that differs in case such as ".PRN", is treated as
    // a section file.
    return FileKind::Sections;
}

ColorMenuState SetColorMenus(const IconColors& colors, const std::string& itemTag, const std::string& listTag) {
    TraceScope trace(5, "frmMain:Sub SetColorMenus");
    const FileKindRow& row = Row(FileColorKind(itemTag, listTag));
    // The checked item starts empty and stays so when the kind's colour matches no item from 26 to
    // 32.
    ColorMenuState state{row.caption, {}};
    // The default item carries no check mark: it stands for no colour of its own.
    for (const ColorItem& item : kFileColorItems)
        if (item.value >= kFirstFileColor && item.value == colors.*row.color) state.checkedItem = item.name;
    return state;
}

void SetFolderColor(IconColors& colors, MainWindowView& view, const std::string& menuCaption, std::int16_t n) {
    TraceScope trace(5, "frmMain:Sub SetFolderColor");
    // Four characters are compared, so "PDF " includes its trailing space. A shorter caption is
    // taken whole and matches no group; then no colour changes, but the view is still refreshed.
    const std::string head = menuCaption.substr(0, 4);
    if (head == "Jobs") {
        SetJobColor(colors, view, n == 0 ? kDefaultJobColor : n);
    } else if (head == "Mast") {
        SetMasterColor(colors, view, n == 0 ? kDefaultMasterColor : n);
    } else if (head == "Proc") {
        colors.PRNFolders = n;
    } else if (head == "PDF ") {
        colors.PDFFolders = n;
    } else if (head == "Word") {
        colors.WQUILLFolders = n;
    }
    view.Refresh();
}

void SetIconColor(IconColors& colors, MainWindowView& view, const std::string& itemTag, const std::string& listTag,
                  std::int16_t n) {
    TraceScope trace(5, "frmMain:Sub SetIconColor");
    const FileKindRow& row = Row(FileColorKind(itemTag, listTag));
    // The default item passes 0, which is below 26, so the kind's own default is stored: 28 for
    // reports, for example.
    colors.*row.color = n >= kFirstFileColor ? n : row.defaultColor;
    view.Refresh();
}

void AddIconColorCommands(CommandTable& table) {
    // Each handler copies its code when registered but reads the sub-menu's caption when it runs,
    // so the caption must name the intended folder group by the time the item is chosen.
    for (const ColorItem& item : kFolderColorItems)
        table.Add({item.name}, [code = item.value](ExplorerState& state, MainWindowView& view) {
            SetFolderColor(Settings().colors, view, state.menus.Item("mnuProjectsRightFldClr").caption, code);
        });
    for (const ColorItem& item : kFileColorItems)
        table.Add({item.name}, [code = item.value](ExplorerState& state, MainWindowView& view) {
            const ExplorerList& list = CurrentList(state);
            // Without a selection the index is negative, and the cast below would turn it into a
            // huge subscript.
            if (list.selectedItem < 0) return;
            const ListRow& row = list.rows[static_cast<std::size_t>(list.selectedItem)];
            SetIconColor(Settings().colors, view, row.tag, list.tag, code);
        });
}

}  // namespace MainWindow
