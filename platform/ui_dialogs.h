#pragma once
// The common dialogs and the progress window as the UI seam carries them: the flags of
// OPENFILENAME, CHOOSEFONT, CHOOSECOLOR and PRINTDLG with their Windows values, and plain
// records for what each dialog is asked and answers. Paths are Windows paths, texts
// Windows-1252. Nothing here depends on Qt.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win_types.h"

namespace win {

using COLORREF = DWORD;

// OPENFILENAME flags.
constexpr DWORD OFN_READONLY = 0x1;
constexpr DWORD OFN_OVERWRITEPROMPT = 0x2;
constexpr DWORD OFN_HIDEREADONLY = 0x4;
constexpr DWORD OFN_NOCHANGEDIR = 0x8;
constexpr DWORD OFN_NOVALIDATE = 0x100;
constexpr DWORD OFN_ALLOWMULTISELECT = 0x200;
constexpr DWORD OFN_PATHMUSTEXIST = 0x800;
constexpr DWORD OFN_FILEMUSTEXIST = 0x1000;
constexpr DWORD OFN_NOREADONLYRETURN = 0x8000;
constexpr DWORD OFN_EXPLORER = 0x80000;

// CHOOSEFONT flags.
constexpr DWORD CF_SCREENFONTS = 0x1;
constexpr DWORD CF_PRINTERFONTS = 0x2;
constexpr DWORD CF_BOTH = CF_SCREENFONTS | CF_PRINTERFONTS;
constexpr DWORD CF_INITTOLOGFONTSTRUCT = 0x40;
constexpr DWORD CF_EFFECTS = 0x100;

// CHOOSECOLOR flags.
constexpr DWORD CC_RGBINIT = 0x1;
constexpr DWORD CC_FULLOPEN = 0x2;
constexpr DWORD CC_PREVENTFULLOPEN = 0x4;
constexpr DWORD CC_ANYCOLOR = 0x100;

// PRINTDLG flags.
constexpr DWORD PD_SELECTION = 0x1;
constexpr DWORD PD_PAGENUMS = 0x2;
constexpr DWORD PD_NOSELECTION = 0x4;
constexpr DWORD PD_NOPAGENUMS = 0x8;
constexpr DWORD PD_COLLATE = 0x10;
constexpr DWORD PD_PRINTTOFILE = 0x20;
constexpr DWORD PD_PRINTSETUP = 0x40;
constexpr DWORD PD_RETURNDC = 0x100;
constexpr DWORD PD_DISABLEPRINTTOFILE = 0x80000;
constexpr DWORD PD_HIDEPRINTTOFILE = 0x100000;

// DEVMODE orientation and the paper sizes the print set-up offers.
constexpr short DMORIENT_PORTRAIT = 1;
constexpr short DMORIENT_LANDSCAPE = 2;
constexpr short DMPAPER_LETTER = 1;
constexpr short DMPAPER_LEGAL = 5;
constexpr short DMPAPER_A4 = 9;

}  // namespace win

namespace ui {

// One entry of a file dialog's filter: its description and its patterns ("*.sec;*.prn").
struct FileFilter {
    std::string description;
    std::string patterns;
    bool operator==(const FileFilter&) const = default;
};

// The open and save dialogs (GetOpenFileName, GetSaveFileName).
struct FileRequest {
    win::HWND owner = 0;
    std::string title = {};          // empty: "Open" or "Save As"
    std::string filter = {};         // description|patterns|... or the NUL-separated form
    int filterIndex = 1;             // the filter shown first, from 1
    std::string initialFolder = {};  // empty: the current folder
    std::string fileName = {};       // the name the file field starts with
    win::DWORD flags = 0;            // OFN_*
};

struct FileChoice {
    std::vector<std::string> paths;  // full Windows paths; several with OFN_ALLOWMULTISELECT
    int filterIndex = 1;             // the filter chosen, from 1
    bool readOnly = false;           // "Open as read-only" checked (OFN_READONLY on return)
    bool operator==(const FileChoice&) const = default;
};

// The folder dialog (SHBrowseForFolder).
struct FolderRequest {
    win::HWND owner = 0;
    std::string title = {};
    std::string initialFolder = {};
};

// A font as the font chooser shows and returns it (the LOGFONT and CHOOSEFONT fields).
struct FontChoice {
    std::string face = "MS Sans Serif";
    int pointSize = 100;  // tenths of a point, as CHOOSEFONT's iPointSize
    int weight = 400;     // 400 normal, 700 bold
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    win::COLORREF color = 0;
    bool operator==(const FontChoice&) const = default;
};

struct FontRequest {
    win::HWND owner = 0;
    FontChoice font = {};
    win::DWORD flags = win::CF_BOTH | win::CF_EFFECTS;  // CF_*
};

// The colour chooser (ChooseColor) with its 16 custom colours.
using CustomColors = std::array<win::COLORREF, 16>;

struct ColorRequest {
    win::HWND owner = 0;
    win::COLORREF color = 0;
    CustomColors custom = {};
    win::DWORD flags = win::CC_RGBINIT | win::CC_ANYCOLOR;  // CC_*
};

struct ColorChoice {
    win::COLORREF color = 0;
    CustomColors custom = {};
    bool operator==(const ColorChoice&) const = default;
};

// The print dialog in its set-up and print forms (PrintDlg).
struct PrintSetup {
    std::string printer = {};  // device name, one of WIN.INI's [devices]
    int copies = 1;
    bool collate = false;
    bool selection = false;  // print the selection (PD_SELECTION)
    bool pageRange = false;  // print fromPage..toPage (PD_PAGENUMS)
    int fromPage = 1;
    int toPage = 1;
    short orientation = win::DMORIENT_PORTRAIT;
    short paper = win::DMPAPER_LETTER;
    bool operator==(const PrintSetup&) const = default;
};

struct PrintRequest {
    win::HWND owner = 0;
    PrintSetup setup = {};
    int minPage = 1;
    int maxPage = 9999;
    win::DWORD flags = win::PD_PRINTSETUP;  // PD_*
};

// One value field of a progress window: its control id and the label beside it; a field
// without a label is a centred title line above the frame.
struct ProgressField {
    int id = 0;
    std::string label = {};
};

// The dialog resource of a progress window, as each library keeps its own.
struct ProgressLayout {
    std::string caption = {};  // the resource's own title
    std::vector<ProgressField> fields = {};
    int cancelId = 2;  // the default push button "Cancel"
    std::string fontFace = "MS Sans Serif";
    int pointSize = 8;
    bool bold = false;
};

// The entries of a Windows filter text. The entries are separated by '|' or, in the
// OPENFILENAME form, by NUL (a text ending in two NULs); an entry without patterns is
// dropped, as the dialog drops it.
std::vector<FileFilter> ParseFilter(std::string_view filter);

}  // namespace ui
