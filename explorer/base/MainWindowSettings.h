#pragma once
// The main window's per-user settings: the behaviour options, the window's place, size and
// splitter, the icon colours, and the two switches of the main settings file shared with
// the editor. The main window reads them once at load (InitMain) and resets them to defaults
// on request (InitMainDefaults); every layer reads them here.
#include <array>
#include <cstdint>

#include "explorer/base/Tools_SettingDescriptor.h"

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

// Where the settings above are stored, with their defaults.
namespace Persisted {

using Tools::SettingDescriptor;
using Tools::SettingKind;

// The behaviour options, "True" or "False".
inline constexpr SettingDescriptor kReOpenLast{"Settings", "Re-Open Last", "True", SettingKind::TrueFalse};
inline constexpr SettingDescriptor kPostFiles{"Settings", "Post Files", "True", SettingKind::TrueFalse};
inline constexpr SettingDescriptor kAllowDrag{"Settings", "Allow Drag", "True", SettingKind::TrueFalse};
inline constexpr SettingDescriptor kKeep16Current{"Settings", "Keep16Current", "True", SettingKind::TrueFalse};
inline constexpr SettingDescriptor kForceSource{"Settings", "ForceSource", "False", SettingKind::TrueFalse};
inline constexpr SettingDescriptor kEnableSaveAll{"Settings", "EnableSaveAll", "True", SettingKind::TrueFalse};
inline constexpr SettingDescriptor kEnableConvertToAutomaticNumbering{"Settings", "EnableConvertToAutomaticNumbering",
                                                                      "True", SettingKind::TrueFalse};
inline constexpr SettingDescriptor kConfirmFileOps{"Settings", "ConfirmFileOps", "True", SettingKind::TrueFalse};
inline constexpr SettingDescriptor kTailorAddedSecs{"Settings", "TailorAddedSecs", "True", SettingKind::TrueFalse};
inline constexpr SettingDescriptor kNoSpecsForUnusedDivs{"Settings", "NoSpecsForUnusedDivs", "True",
                                                         SettingKind::TrueFalse};

// The window's place and size in twips, its state and the splitter.
inline constexpr SettingDescriptor kMainLeft{"Settings", "MainLeft", "1000", SettingKind::Number};
inline constexpr SettingDescriptor kMainTop{"Settings", "MainTop", "1000", SettingKind::Number};
inline constexpr SettingDescriptor kMainWidth{"Settings", "MainWidth", "6500", SettingKind::Number};
inline constexpr SettingDescriptor kMainHeight{"Settings", "MainHeight", "6500", SettingKind::Number};
inline constexpr SettingDescriptor kMainState{"Settings", "MainState", "0", SettingKind::Number};
inline constexpr SettingDescriptor kSplitter{"Settings", "Splitter", "2000", SettingKind::Number};

// The icon colours.
inline constexpr SettingDescriptor kSections{"IconColors", "Sections", "26", SettingKind::Number};
inline constexpr SettingDescriptor kPrintFiles{"IconColors", "PrintFiles", "27", SettingKind::Number};
inline constexpr SettingDescriptor kReports{"IconColors", "Reports", "28", SettingKind::Number};
inline constexpr SettingDescriptor kTableContents{"IconColors", "TableContents", "29", SettingKind::Number};
inline constexpr SettingDescriptor kOtherDocs{"IconColors", "OtherDocs", "30", SettingKind::Number};
inline constexpr SettingDescriptor kPDFFiles{"IconColors", "PDFFiles", "32", SettingKind::Number};
inline constexpr SettingDescriptor kWordDocs{"IconColors", "WordDocs", "31", SettingKind::Number};
inline constexpr SettingDescriptor kJobFolders{"IconColors", "JobFolders", "12", SettingKind::Number};
inline constexpr SettingDescriptor kMasterFolders{"IconColors", "MasterFolders", "3", SettingKind::Number};
inline constexpr SettingDescriptor kDisconnectedMasters{"IconColors", "DisconnectedMasters", "21", SettingKind::Number};
inline constexpr SettingDescriptor kPRNFolders{"IconColors", "PRNFolders", "0", SettingKind::Number};
inline constexpr SettingDescriptor kPDFFolders{"IconColors", "PDFFolders", "0", SettingKind::Number};
inline constexpr SettingDescriptor kWQUILLFolders{"IconColors", "WQUILLFolders", "0", SettingKind::Number};

// Each colour's setting and the member that holds it, in the order they are read and saved.
struct IconColorSetting {
    SettingDescriptor setting;
    std::int16_t IconColors::*member;
};
inline constexpr std::array<IconColorSetting, 13> kIconColorSettings{{
    {kSections, &IconColors::Sections},
    {kPrintFiles, &IconColors::PrintFiles},
    {kReports, &IconColors::Reports},
    {kTableContents, &IconColors::TableContents},
    {kOtherDocs, &IconColors::OtherDocs},
    {kPDFFiles, &IconColors::PDFFiles},
    {kWordDocs, &IconColors::WordDocs},
    {kJobFolders, &IconColors::JobFolders},
    {kMasterFolders, &IconColors::MasterFolders},
    {kDisconnectedMasters, &IconColors::DisconnectedMasters},
    {kPRNFolders, &IconColors::PRNFolders},
    {kPDFFolders, &IconColors::PDFFolders},
    {kWQUILLFolders, &IconColors::WQUILLFolders},
}};

// What the window was showing when it closed; the list of masters stays connected-only
// unless this says "ReallyFalse".
inline constexpr SettingDescriptor kMastersNode{"Settings", "Masters Node", "False", SettingKind::TrueFalse};
inline constexpr SettingDescriptor kJobsNode{"Settings", "Jobs Node", "False", SettingKind::TrueFalse};
inline constexpr SettingDescriptor kViewMode{"Settings", "ViewMode", "", SettingKind::Number};
inline constexpr SettingDescriptor kProjectView{"Settings", "ProjectView", "", SettingKind::Number};
inline constexpr SettingDescriptor kConnectedMastersOnly{"Settings", "Connected Masters Only", "True"};
inline constexpr SettingDescriptor kLastUsedProject{"Settings", "Last-Used Project"};

inline constexpr std::array kTable{kReOpenLast,
                                   kPostFiles,
                                   kAllowDrag,
                                   kKeep16Current,
                                   kForceSource,
                                   kEnableSaveAll,
                                   kEnableConvertToAutomaticNumbering,
                                   kConfirmFileOps,
                                   kTailorAddedSecs,
                                   kNoSpecsForUnusedDivs,
                                   kMainLeft,
                                   kMainTop,
                                   kMainWidth,
                                   kMainHeight,
                                   kMainState,
                                   kSplitter,
                                   kSections,
                                   kPrintFiles,
                                   kReports,
                                   kTableContents,
                                   kOtherDocs,
                                   kPDFFiles,
                                   kWordDocs,
                                   kJobFolders,
                                   kMasterFolders,
                                   kDisconnectedMasters,
                                   kPRNFolders,
                                   kPDFFolders,
                                   kWQUILLFolders,
                                   kMastersNode,
                                   kJobsNode,
                                   kViewMode,
                                   kProjectView,
                                   kConnectedMastersOnly,
                                   kLastUsedProject};

}  // namespace Persisted

}  // namespace MainWindow
