#pragma once
// The editor's settings folder in a test's sandbox: the program's three tag definition
// files copied into it and its path in the registry, as the explorer leaves them.
#include <filesystem>
#include <string>

#include "editor/core/library_bindings.h"
#include "testkit/golden.h"
#include "testkit/sandbox.h"

namespace editor_shell_test {

// The settings folder the tests give the editor.
inline constexpr const char* kIniFolder = "C:\\QMSGML\\Settings";

inline void InstallSettingsFolder(testkit::Sandbox& box, const std::string& folder) {
    std::filesystem::create_directories(box.HostOf(folder));
    for (const char* name : {"SECTION.INI", "DOCUMENT.INI", "OTHER.INI"}) {
        std::filesystem::copy_file(testkit::SourcePath(std::string("data/IniFiles/") + name),
                                   box.HostOf(folder + "\\" + name));
    }
    editor::CQmTagLibDll tagLib;
    tagLib.WriteRegistryString("FrontEnd", "Settings", "Ini Files Path", folder.c_str());
}

}  // namespace editor_shell_test
