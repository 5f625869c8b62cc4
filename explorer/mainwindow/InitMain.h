#pragma once
// The main window's reading of its settings at load and their reset to defaults.
#include <cstdint>
#include <string>

#include "explorer/base/MainWindowSettings.h"
#include "explorer/mainwindow/MainWindowView.h"

namespace MainWindow {

// The reset bits that InitMainDefaults acts on.
constexpr std::int16_t kResetIconColors = 0x01;
constexpr std::int16_t kResetOtherSettings = 0x20;
constexpr std::int16_t kResetAll = 63;

// The main settings file of the INI folder.
std::string MainIni();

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
