#pragma once
// The main window's per-user settings: the behaviour options, the window's place, size and
// splitter, the icon colours, and the two switches of the main settings file shared with
// the editor. Read once at load (InitMain) and reset to defaults on request (InitMainDefaults).
#include <cstdint>

#include "explorer/mainwindow/IconColors.h"
#include "explorer/mainwindow/MainWindowView.h"

namespace MainWindow {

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
    IconColors colors;
    // The "Masters" branch lists connected masters only.
    bool bConnectedMastersOnly = true;
    // A refresh is pending after section properties changed.
    bool bRefreshAfterProps = false;
};

// The program-wide settings of the main window.
MainWindowSettings& Settings();

// The reset bits that InitMainDefaults acts on.
constexpr std::int16_t kResetIconColors = 0x01;
constexpr std::int16_t kResetOtherSettings = 0x20;
constexpr std::int16_t kResetAll = 63;

// Reads the whole group into the settings and prepares the window; a value that does not
// convert keeps its default, any other error ends the reading with the standard error report.
void InitMain(MainWindowSettings& settings, MainWindowView& view);

// Reads "Allow Drag" again (the options dialog may have changed it) and blocks dragging
// from the lists while it is off.
void ReadAllowDrag(MainWindowSettings& settings, MainWindowView& view);

// Bit 0x20: options, switches, window and splitter to their defaults and the program folder
// stored as "AppPath"; bit 1: icon colours to their defaults; always clears the pending
// refresh.
void InitMainDefaults(MainWindowSettings& settings, MainWindowView& view, std::int16_t optSet);

}  // namespace MainWindow
