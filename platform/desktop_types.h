#pragma once
// The desktop's file types for the current user, the freedesktop way: each extension that a
// program of ours opens gets a MIME type of ours from a shared-mime-info package in
// $XDG_DATA_HOME/mime/packages, and the program a desktop entry in
// $XDG_DATA_HOME/applications that lists the types it opens. The desktop's own answer for
// an extension comes from the glob lists of $XDG_DATA_HOME/mime and $XDG_DATA_DIRS/mime.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace win {

// $XDG_DATA_HOME, then the folders of $XDG_DATA_DIRS (by default /usr/local/share and
// /usr/share).
std::vector<std::filesystem::path> XdgDataFolders();

// The MIME type of ours for the extension (".sec" -> "application/x-quillmark-sec").
std::string DesktopMimeType(std::string_view extension);

// The MIME type that the desktop gives files of the extension ("*.ext" in a glob list, or
// a package of ours not yet in the database); empty when it gives none.
std::string DesktopTypeOfExtension(std::string_view extension);

// Registers the extension for the program (a Windows path "...\X.exe"): writes the package
// (its glob weighted to win over other types when takeOver), adds the type to the program's
// desktop entry and refreshes the desktop's MIME database when update-mime-database is
// there. True when package and entry were written.
bool RegisterDesktopType(std::string_view extension, std::string_view description, std::string_view winProgram,
                         bool takeOver);

}  // namespace win
