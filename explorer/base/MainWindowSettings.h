#pragma once
// The main window's per-user settings: the behaviour options, the window's place, size and
// splitter, the icon colours, and the two switches of the main settings file shared with
// the editor. The main window reads them once at load (InitMain) and resets them to defaults
// on request (InitMainDefaults); every layer reads them here.
#include <cstdint>

namespace MainWindow {

// The icon colours of the tree and the lists: positions in their pictures. A folder code c
// names three pictures (c closed, c + 1 open or selected, c + 2 the branch node); a file code
// 26 to 32 names one.
struct IconColors {
    std::int16_t Sections = 26;
    std::int16_t PrintFiles = 27;
    std::int16_t Reports = 28;
    std::int16_t TableContents = 29;
    std::int16_t OtherDocs = 30;
    std::int16_t PDFFiles = 32;
    std::int16_t WordDocs = 31;
    std::int16_t JobFolders = 12;
    std::int16_t MasterFolders = 3;
    std::int16_t DisconnectedMasters = 21;
    std::int16_t PRNFolders = 0;
    std::int16_t PDFFolders = 0;
    std::int16_t WQUILLFolders = 0;
};

struct MainWindowSettings {
    bool bReOpenLast = true;
    bool bPostFiles = true;
    bool bAllowDrag = true;
    bool bKeep16Current = true;
    bool bForceSource = false;
    bool bEnableSaveAll = true;
    bool bEnableConvertToAutomaticNumbering = true;
    bool bConfirmFileOps = true;
    bool bTailorAddedSecs = true;
    bool bNoSpecsForUnusedDivs = true;
    bool bUseXMLFormat = true;
    bool bConvertHex14ForXML = true;
    double MainLeft = 1000;
    double MainTop = 1000;
    double MainWidth = 6500;
    double MainHeight = 6500;
    std::int16_t MainState = 0;
    double Splitter = 2000;
    // Whether the store held the window's size and the splitter; the first start holds
    // neither, and the window then opens at a size of its own for the screen.
    bool bSizeStored = false;
    bool bSplitterStored = false;
    IconColors colors;
    // The "Masters" branch lists connected masters only.
    bool bConnectedMastersOnly = true;
    // A refresh is pending after section properties changed.
    bool bRefreshAfterProps = false;
};

// The program-wide settings of the main window.
MainWindowSettings& Settings();

}  // namespace MainWindow
