/*
 * Translates a menu item's control name into the index of its help entry, using a constant table
 * that MenuHelpIndex searches from top to bottom. The table is fixed at compile time and nothing
 * changes it, so lookups share no mutable state and may come in any order. The mapping goes one
 * way: several names can share an index, so a name cannot be recovered from it. The result is a
 * position, not a help id, and a name that is not listed gives -1.
 */
#include "explorer/mainwindow/MenuHelpIds.h"

#include <array>
#include <string_view>

namespace MainWindow {

namespace {

// The name is a view of a string literal, which lives as long as the program, so a row owns no
// text. A row built from a temporary string would be left dangling.
struct MenuHelpIndexRow {
    std::string_view name;
    int index;
};

// The index whose entry keeps the current id, for the items past the end of the table.
constexpr int kKeepCurrent = 4;

// Indexes run from 1 to 175 with gaps, and the rows are not strictly in index order:
// mnuSectionsEditLogFile, 53, stands before mnuSectionsEmail, 52. The index therefore has to be
// written in each row and cannot be derived from the row's place. Five names, among them
// mnuProcTXR and mnuProcConvertToAutoNumbering, share 68. kKeepCurrent has the same value as the
// index of mnuProjectNewMaster, so a result of 4 alone does not tell the two cases apart. The
// array takes its length from the rows, so adding one needs no count changed.
constexpr auto kIndexes = std::to_array<MenuHelpIndexRow>({
    {"mnuFile", 1},
    {"mnuProjectNew", 2},
    {"mnuProjectNewJob", 3},
    {"mnuProjectNewMaster", 4},
    {"mnuProjectOpen", 5},
    {"mnuProjectAddSec", 7},
    {"mnuProjectAddOth", 8},
    {"mnuProjectDelete", 10},
    {"mnuProjectDuplicate", 11},
    {"mnuProjectRename", 12},
    {"mnuProjectBackup", 13},
    {"mnuProjectTailorSec", 15},
    {"mnuProjectSearchSec", 16},
    {"mnuProjectRevisionsSec", 17},
    {"mnuProjectChangeNoticesSec", 18},
    {"mnuProjectSaveAll", 19},
    {"mnuProjectCvtWord", 21},
    {"mnuProjectPDFFolder", 22},
    {"mnuProjectWQUILLFolder", 23},
    {"mnuProjectPrint", 25},
    {"mnuProjectPrintSetup", 26},
    {"mnuProjectProperties", 28},
    {"mnuFileClose", 30},

    {"mnuEdit", 31},
    {"mnuEditUndo", 32},
    {"mnuEditCut", 34},
    {"mnuEditCopy", 35},
    {"mnuEditPaste", 36},
    {"mnuEditPasteSpecial", 37},
    {"mnuEditSelectAll", 39},
    {"mnuEditInvertSelection", 40},

    {"mnuSections", 41},
    {"mnuSectionsSelAll", 42},
    {"mnuSectionsUnsAll", 43},
    {"mnuSectionsEdit", 45},
    {"mnuSectionsTailor", 46},
    {"mnuSectionsRenumber", 47},
    {"mnuSectionsSearch", 48},
    {"mnuSectionsRevisions", 49},
    {"mnuSectionsChangeNotices", 50},
    {"mnuSectionsSaveAll", 51},
    {"mnuSectionsEditLogFile", 53},
    {"mnuSectionsEmail", 52},
    {"mnuSectionsRename", 54},
    {"mnuSectionsDelete", 55},
    {"mnuSectionsOverwrite", 56},
    {"mnuSectionsEditWord", 58},
    {"mnuSectionsPrint", 59},
    {"mnuSectionsProperties", 61},

    {"mnuReferences", 62},
    {"mnuProcRefProc", 63},
    {"mnuProcRefLookup", 64},
    {"mnuProcRegister", 66},
    {"mnuProcRelease", 67},
    {"mnuProcTXR", 68},
    {"mnuProcTXRRun", 68},
    {"mnuProcTXRCreateFile", 68},
    {"mnuProcTXRCreateFileAndRun", 68},
    {"mnuRefBarConvertToAutoNumbering", 65},
    {"mnuProcConvertToAutoNumbering", 68},

    {"mnuView", 69},
    {"mnuViewToolbar", 70},
    {"mnuViewStatusBar", 71},
    {"mnuViewSingle", 72},
    {"mnuViewExplorer", 73},
    {"mnuViewColumns", 75},
    {"mnuListViewMode(0)", 77},
    {"mnuListViewMode(1)", 78},
    {"mnuListViewMode(2)", 79},
    {"mnuListViewMode(3)", 80},
    {"mnuViewRefresh", 82},

    {"mnuTools", 83},
    {"mnuToolsSecTemplates", 84},
    {"mnuToolsOthTemplates", 85},
    {"mnuToolsChange", 87},
    {"mnuToolsSWCreateNew", 88},
    {"mnuToolsDelExisChgReq", 89},
    {"mnuToolsPrintExisting", 90},
    {"mnuToolsRVDMChange", 91},
    {"mnuToolsAdapt", 92},
    {"mnuToolsSGML", 93},
    {"mnuWordQuillEditor", 94},
    {"mnuToolsRTF", 96},
    {"mnuToolsCalendar", 97},
    {"mnuToolsFind", 98},

    {"mnuSetup", 99},
    {"mnuSetupWorking", 100},
    {"mnuSetupMasters", 101},
    {"mnuSetupOptions", 103},

    {"mnuHelp", 104},
    {"mnuHelpContents", 105},
    {"mnuHelpSpecWeb", 106},
    {"mnuHelpHelpCenter", 108},
    {"mnuHelpAbout", 110},

    {"mnuProjectsRightClick", 111},
    {"mnuProjectsRightAddSec", 112},
    {"mnuProjectsRightAddOth", 113},
    {"mnuProjectsRightDelete", 115},
    {"mnuProjectsRightDuplicate", 116},
    {"mnuProjectsRightRename", 117},
    {"mnuProjectsRightBackup", 118},
    {"mnuProjectsRightTailorSec", 120},
    {"mnuProjectsRightSearchSec", 121},
    {"mnuProjectsRightRevisionsSec", 122},
    {"mnuProjectsRightChangeNoticesSec", 123},
    {"mnuProjectsRightEditLogFile", 124},
    {"mnuProjectsRightSaveAll", 125},
    {"mnuProjectsRightPDFFolder", 126},
    {"mnuProjectsRightWQUILLFolder", 127},
    {"mnuProjectsRightPDFDelSub", 128},
    {"mnuProjectsRightShow", 130},
    {"mnuProjectsRightConnect", 131},
    {"mnuProjectsRightRelease", 132},
    {"mnuProjectsRightBarX", 133},
    {"mnuProjectsRightCols", 134},
    {"mnuProjectsRightFldClr", 136},
    {"mnuProjectsRightFldClrDef", 137},
    {"mnuProjectsRightFldClrBlu", 138},
    {"mnuProjectsRightFldClrTur", 139},
    {"mnuProjectsRightFldClrGrn", 140},
    {"mnuProjectsRightFldClrlGr", 141},
    {"mnuProjectsRightFldClrRed", 142},
    {"mnuProjectsRightFldClrMag", 143},
    {"mnuProjectsRightFldClrPur", 144},
    {"mnuProjectsRightPrint", 146},
    {"mnuProjectsRightProjProps", 148},

    {"mnuSectionsRightClick", 149},
    {"mnuSectionsRightSelAll", 150},
    {"mnuSectionsRightUnsAll", 151},
    {"mnuSectionsRightOpen", 153},
    {"mnuSectionsRightTailor", 154},
    {"mnuSectionsRightSearch", 155},
    {"mnuSectionsRightRevisions", 156},
    {"mnuSectionsRightChangeNotices", 157},
    {"mnuSectionsRightSaveAll", 158},
    {"mnuSectionsRightEditLogFile", 161},
    {"mnuSectionsRightRenumber", 159},
    {"mnuSectionsRightEmail", 160},
    {"mnuSectionsRightRename", 162},
    {"mnuSectionsRightDelete", 163},
    {"mnuSectionsRightOverwrite", 164},
    {"mnuSectionsRightEditAsWQuill", 166},
    {"mnuSectionsRightCvtSpec", 167},
    {"mnuSectionsRightPrint", 169},
    {"mnuSectionsRightColHeaders", 171},
    {"mnuSectionsRightSecProps", 173},
    {"mnuSectionsRightSecClr", 175},
    {"mnuSectionsRightSecClrDef", kKeepCurrent},
    {"mnuSectionsRightSecClrTur", kKeepCurrent},
    {"mnuSectionsRightSecClrMag", kKeepCurrent},
    {"mnuSectionsRightSecClrRed", kKeepCurrent},
    {"mnuSectionsRightSecClrBlu", kKeepCurrent},
    {"mnuSectionsRightSecClrYel", kKeepCurrent},
    {"mnuSectionsRightSecClrGre", kKeepCurrent},
    {"mnuSectionsRightSecClrBla", kKeepCurrent},
});

}  // namespace

// The name must match in full, including case and any number in brackets: mnuListViewMode(2) gives
// 79, while mnuListViewMode alone gives -1.
int MenuHelpIndex(const std::string& name) {
    // The first matching row wins, so a second row with the same name would never be reached. With
    // unique names the row order does not affect the result.
    for (const MenuHelpIndexRow& row : kIndexes)
        if (row.name == name) return row.index;
    // The table's indexes start at 1, so -1 cannot be mistaken for one. An empty name also ends
    // here, and callers must test for -1 before using the result as a position.
    return -1;
}

}  // namespace MainWindow
