#pragma once
// The desktop's default program for a MIME type, found the freedesktop way: the
// "[Default Applications]" of the mimeapps.list files of $XDG_CONFIG_HOME, $XDG_CONFIG_DIRS,
// then the "applications" folders of $XDG_DATA_HOME and $XDG_DATA_DIRS; else their
// "[Added Associations]"; else the desktop entries of those folders whose MimeType lists the
// type, less the "[Removed Associations]". Stands where a program registered for a document
// type stood, and starts it on a file as the desktop would.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win_types.h"

namespace win {

// The type of Word documents (.docx).
inline constexpr std::string_view kWordDocumentType =
    "application/vnd.openxmlformats-officedocument.wordprocessingml.document";

struct DesktopProgram {
    std::string id;                 // the desktop file's name, "writer.desktop"
    std::filesystem::path entry;    // the desktop file
    std::string name;               // its Name=
    std::vector<std::string> exec;  // its Exec= split into arguments, field codes kept
    std::filesystem::path program;  // the program of exec's head, found along $PATH when bare
};

// The default program for the type; nothing when the desktop has none, or when its entry is
// hidden or names a program that is not there.
std::optional<DesktopProgram> DefaultDesktopProgram(std::string_view mimeType);

// The program's command for the host file: the Exec arguments with %f, %F, %u and %U standing
// for the file, "%%" for "%", the other field codes left out.
std::vector<std::string> DesktopCommand(const DesktopProgram& program, const std::filesystem::path& hostFile);

// Starts the program on the file (a Windows path), in the file's folder, without a shell;
// the process handle, 0 when it did not start (the last error set).
HANDLE StartDesktopProgram(const DesktopProgram& program, std::string_view winFile);

}  // namespace win
