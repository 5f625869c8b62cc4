#pragma once
// The main window's load: its settings, the working directories and connected masters it
// cannot run without, the options and the explorer view, the support files of a new
// version and the pending master download; and its close, which writes the settings back.
#include <cstdint>

#include "explorer/base/MainWindowSettings.h"
#include "explorer/mainwindow/MainExplorer.h"
#include "explorer/mainwindow/MainWindowView.h"

namespace MainWindow {

// The user declined to go on at start-up: the main window is unloaded and the program ends.
struct ProgramEnds {};

// The active working directories from the settings, else an older version's, else the
// Working Directories dialog until one is active; the count, negated after an import.
// Raises ProgramEnds when the user cancels with none active.
std::int16_t InitWorkingDirs(bool& bForcedSetup, std::int16_t iImportMode, MainWindowView& view);

// The connected masters, else those of the main settings file, else the no-master prompt;
// raises ProgramEnds when none is connected afterwards. Then the default master.
void InitMasters(MainWindowView& view);

// Review stages, the explorer view and the last-used project.
void InitOptions(MainWindowSettings& settings, ExplorerState& state, MainWindowView& view);

// After a new version: file types and section templates; then the user count.
void InitSupportFiles(std::int16_t iWorkDirResult, bool bNewVersion, ExplorerState& state, MainWindowView& view);
// While the user is uncounted: one more try, and the user-count dialog up to eleven times.
void QMCountNewUser();
// Copies the program's section templates into the default working directory.
bool CopySecTemplates();
// Takes over a pending master download and checks for newer software.
void CheckQMUpdates(ExplorerState& state);

// Form_Load: the six start-up steps in order; false when the program is to end.
bool Form_Load(MainWindowSettings& settings, ExplorerState& state, MainWindowView& view);

// What the close needs to know of the window.
struct CloseState {
    std::int16_t windowState = 0;  // 0 normal, 1 minimised, 2 maximised
    double left = 0, top = 0, width = 0, height = 0, splitter = 0;
    std::int16_t viewMode = 3;
};
// Form_Unload: writes the window's settings back.
void Form_Unload(const MainWindowSettings& settings, ExplorerState& state, const CloseState& window);

}  // namespace MainWindow
