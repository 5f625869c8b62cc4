#pragma once
// Where the explorer finds the support files the user may place elsewhere: the
// supplemental reference list ("Supp Ref Path"), the initialisation files ("Ini Files
// Path") and the ORXL list ("ORXL Path"), choosing a new place and moving the files there.
// Moving the ORXL list itself is Lib::MoveORXLFile (explorer/base/Lib_SupportFiles.h).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace Lib {

// What the choosing procedures hand to the folder browser.
struct DirBrowseRequest {
    std::string caption;
    std::string dirErrChk;    // folder to open on (may be empty)
    std::string driveErrChk;  // drive to open on, lower case with a backslash
    std::string sForcePath;   // proposed folder text (may be empty)
    bool ShowHiddenFolders_b_G = true;
    std::string dirListPath;  // drive and folder part of the current place, when it exists
    std::int32_t helpID = 0;
    bool bDoNotCreate = false;      // the browser offers no folder creation
    bool pathBoxEnabled = true;     // false: no folder name can be typed
    std::string drive;              // the drive list's drive as the browser loads ("c:"); one
                                    // that cannot be selected leaves the browser's own
    std::string filePattern = ".";  // the disabled file list's pattern ("." lists nothing)
    bool fileListEnabled = false;   // the file list can be picked from
    bool helpVisible = true;
    // With the file list enabled: runs on OK with the selected file's name (empty when none).
    std::function<void(const std::string& fileName)> fileChosen;
    // Runs with the drive list's text once the browser is loaded, before it is shown.
    std::function<void(const std::string& drive)> beforeShow;
};

// The modal folder browser: the chosen folder on OK, nothing on Cancel. The forms layer
// installs the real dialog; with none installed every choice is cancelled.
using DirBrowser = std::function<std::optional<std::string>(const DirBrowseRequest&)>;
DirBrowser SetDirBrowser(DirBrowser browser);
// Shows the installed browser; nothing when cancelled or when none is installed.
std::optional<std::string> BrowseForDir(const DirBrowseRequest& request);

// "Supp Ref Path", else (then stored) the application-data folder followed by
// "\Quillmark\Supp_Ref\supp.ref"; empty after a message when that folder is unknown.
std::string QMSuppRefPath();
// "ORXL Path" (default the program folder followed by "\ORXL\ORXL.REF"), in lower case.
std::string QMORXLPath();

// Let the user choose a new place; with moveNow the files are moved and the setting
// stored. The new path (list file or INI folder), or empty when nothing was chosen,
// nothing changed or the move failed.
std::string ChangeSuppRefPath(bool moveNow);
std::string ChangeIniFilesPath(bool moveNow);
std::string ChangeORXLFilePath(bool moveNow);

// Copies the four initialisation files into the new folder in one operation, stores
// "Ini Files Path", makes it the INI folder and deletes the old files; true when moved.
bool MoveIniFiles(std::string oldFolder, std::string newFolder);

}  // namespace Lib
