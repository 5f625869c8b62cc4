#pragma once
// Starting the editor on one file: finding the editor program, building its switches from a
// project's view preferences and the caller's wishes, and starting it either at once through
// the shell's "open" or waiting until it has ended; and the default view preferences of the
// section tag-definition file.
#include <cstdint>
#include <string>

namespace Lib {

// What the main window keeps that the launch reads: the "Post Files" setting, the main
// window's handle, and the view word of the project selected in its tree.
struct EditorLaunchContext {
    bool bPostFiles = true;
    std::int32_t hMainWindow = 0;
    std::int32_t lCurrentViewPrefs = 0;
};
EditorLaunchContext& EditorContext();

// View kind 0: no view switches; 1: the full view options; other: units and revisions.
// Wait mode 0: start and return; 1 save; 3 replace; other non-zero: search.
// Result: the shell's answer in mode 0, the launch-and-wait answer in a wait mode, 0 when
// nothing was started.
std::int32_t RunEditor(const std::string& path, const std::int32_t& hWnd, const std::int16_t& noNewFiles,
                       const std::int16_t& viewKind, const std::int32_t& viewPrefs, const std::int16_t& waitMode);

// The switch string: one blank, then the switches run together.
std::string EditorSwitches(std::int16_t noNewFiles, std::int16_t viewKind, std::int32_t viewPrefs,
                           std::int32_t currentViewPrefs);

// Sets the revision and unit bits of the word from "section.ini" of the INI folder and
// returns the changed word.
std::int32_t GetEditorDefaults(std::int32_t& viewPrefs);

}  // namespace Lib
