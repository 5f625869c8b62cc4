/*
 * Lets the user choose new places for three sets of support files and keeps the stored settings in
 * step with where the files lie. Each Change function reads the current place, fills a Choice and
 * hands it to ChooseNewPlace, which turns it into a browse request, runs the installed browser and
 * normalises the answer. An empty string stands for cancelled, unchanged and failed alike. The
 * moves of the reference list and the initialisation files copy first, store the setting next and
 * delete last, so a failed copy leaves the old place in force.
 */
#include "explorer/projects/Lib_SupportLocations.h"

#include <cstdint>

#include "explorer/base/Lib.h"
#include "explorer/base/Lib_Paths.h"
#include "explorer/base/Lib_SupportFiles.h"
#include "explorer/base/Print_Trim.h"
#include "explorer/base/StartupGlobals.h"
#include "explorer/base/Sw_UserFiles.h"
#include "explorer/base/Tools_FileOps.h"
#include "explorer/base/TraceScope.h"
#include "explorer/base/boundary/ExternalPrograms_Windows.h"
#include "platform/cp1252.h"
#include "platform/paths.h"
#include "platform/shell.h"
#include "platform/ui.h"
#include "platform/vb_error.h"

namespace Lib {

namespace {

using DebugTrace::TraceScope;
namespace W = ExternalPrograms_Windows;

constexpr const char* kSuppRefTitle = "Specify Supplemental Reference List File Path";
constexpr const char* kIniFiles[] = {"section.ini", "document.ini", "other.ini", "quillsgml.ini"};
constexpr std::int32_t kCopy = 2;
// FOF_ALLOWUNDO is left out, so these shell flags ask for real removal instead of the recycle bin;
// the others suppress questions and error boxes.
constexpr std::int32_t kDeleteForGood = win::FOF_NOCONFIRMATION | win::FOF_SILENT | win::FOF_NOERRORUI;
constexpr std::int32_t kShgfpTypeCurrent = 0;

StartupGlobals& G() { return Startup::Globals(); }

// The one installed browser. As a function-local static it is built on first use, so it can be set
// at any point of start-up; an empty function means none is installed.
DirBrowser& Browser() {
    static DirBrowser browser;
    return browser;
}

void Warn(const std::string& text, const std::string& title) {
    ui::ShowMessage(text, title, win::MB_OK | win::MB_ICONEXCLAMATION);
}

// How one choosing procedure asks for its place.
struct Choice {
    const char* caption;
    std::string current;  // the current place: a list file, or the INI folder
    // True when current is itself the folder to open on, false when its file name must be cut off
    // first.
    bool currentIsFolder;
    std::string fallback;  // the folder offered when the current place is unusable
    bool lowerCase;        // the chosen folder in lower case (else upper case)
    const char* fileName;  // appended to the chosen folder; null for the INI folder
};

// Opens on the current place's folder if it exists, else on the fallback. Only the fallback case
// fills sForcePath, and dirErrChk stays empty when the fallback is missing too.
DirBrowseRequest RequestFor(const Choice& choice) {
    DirBrowseRequest request;
    request.caption = choice.caption;
    const std::string folder = choice.currentIsFolder ? choice.current : GetFolderFromPath(choice.current);
    if (!choice.current.empty() && ExistsFolder(folder)) {
        request.dirErrChk = folder;
        request.driveErrChk = GetDriveFromPath(choice.current, true);
    } else {
        request.driveErrChk = GetDriveFromPath(choice.fallback, true);
        if (ExistsFolder(choice.fallback)) request.dirErrChk = choice.fallback;
        request.sForcePath = choice.fallback;
    }
    // The folder list opens on the current place's folder only where that folder exists.
    const std::string listed = GetDriveFromPath(choice.current, false) + GetDirectoryFromPath(choice.current);
    if (ExistsFolder(listed)) request.dirListPath = listed;
    return request;
}

// The place the user chose through the folder browser; empty when cancelled or when it
// is the current place.
std::string ChooseNewPlace(const Choice& choice) {
    const DirBrowser& browser = Browser();
    if (!browser) return {};
    const std::optional<std::string> chosen = browser(RequestFor(choice));
    if (!chosen) return {};
    // The case must match the one the caller gave current, or the comparison below would miss an
    // unchanged place. With lowerCase false, "C:\Lists" and "SUPP.REF" give "C:\LISTS\SUPP.REF".
    std::string place = choice.lowerCase ? win::LowerCase(*chosen) : win::FoldCase(*chosen);
    place = NoTrailingBackslash(place);
    if (choice.fileName != nullptr) place += std::string("\\") + choice.fileName;
    // An unchanged place counts as no choice; otherwise the move would copy the file onto itself
    // and then delete it.
    return place == choice.current ? std::string() : place;
}

// The application-data folder; empty after the message when the shell cannot say.
std::string AppDataFolder() {
    // SHGetFolderPath takes no buffer length and expects room for MAX_PATH, which is 260
    // characters.
    std::string buffer(260, '\0');
    if (W::SHGetFolderPath_ZZ(0, win::CSIDL_APPDATA, 0, kShgfpTypeCurrent, buffer) != 0) {
        ui::ShowMessage(
            "Error retrieving User Application Data Path (CSIDL_APPDATA) using the "
            "SHGetFolderPath function. (2)",
            Startup::AppTitle(), win::MB_OK);
        return {};
    }
    return Print::MyTrim(buffer);
}

// Copies the list file to its new path, stores it and deletes the old file; true when moved.
bool MoveSuppRefFile(const std::string& oldPath, const std::string& newPath) {
    if (!ExistsFile(oldPath)) return false;
    // The new file is looked for as well as the return code, because the old one is deleted below
    // and would be the only copy if nothing had arrived.
    if (Tools::XFerFiles(oldPath, newPath, kCopy, 0, "") != 0 || !ExistsFile(newPath)) {
        Warn("Error in moving " + oldPath + " to " + newPath, kSuppRefTitle);
        return false;
    }
    // Stored before the deletion: if this raises an error, the old setting still points to an
    // existing file.
    Tools::WriteSetting(Sw::kSuppRefPath, newPath);
    Tools::DeleteFiles(oldPath, kDeleteForGood, "");
    return true;
}

// The four initialisation files of the folder as one FileOpList.
std::string IniFileList(const std::string& folder) {
    std::string list;
    // Shell file lists end each name with a NUL and the list with one more. It has to be added as
    // a char, since the string literal "\0" would append nothing.
    for (const char* name : kIniFiles) list += CreatePathName(folder, name) + '\0';
    return list + '\0';
}

std::string IniMovePhrase(const std::string& oldFolder, const std::string& newFolder) {
    return " while moving Quillmark initialization files from " + oldFolder + " to " + newFolder;
}

}  // namespace

// Returns the browser installed before, so that a caller can put it back later.
DirBrowser SetDirBrowser(DirBrowser browser) {
    DirBrowser previous = std::move(Browser());
    Browser() = std::move(browser);
    return previous;
}

std::optional<std::string> BrowseForDir(const DirBrowseRequest& request) {
    const DirBrowser& browser = Browser();
    if (!browser) return std::nullopt;
    return browser(request);
}

// When the application-data folder is unknown nothing is stored, so the next call tries again.
std::string QMSuppRefPath() {
    TraceScope trace(3, "Lib:Function QMSuppRefPath");
    std::string path = Tools::ReadSetting(Sw::kSuppRefPath);
    if (!path.empty()) return path;
    const std::string appData = AppDataFolder();
    if (appData.empty()) return {};
    path = appData + "\\Quillmark\\Supp_Ref\\supp.ref";
    Tools::WriteSetting(Sw::kSuppRefPath, path);
    return path;
}

std::string QMORXLPath() {
    TraceScope trace(3, "Lib:Function QMORXLPath");
    return win::LowerCase(Tools::ReadSetting(Sw::kOrxlPath, Sw::ShippedOrxlList()));
}

// With moveNow false the chosen path is only returned; neither the file nor the setting changes.
std::string ChangeSuppRefPath(bool moveNow) {
    TraceScope trace(3, "Lib:Function ChangeSuppRefPath");
    // Declared outside the try so that the message can name the path; it is still empty if reading
    // the path failed.
    std::string current;
    try {
        current = win::FoldCase(QMSuppRefPath());
        const std::string chosen = ChooseNewPlace(
            {"Specify New Supplemental Reference File Folder", current, false, G().sWindowsFolder, false, "SUPP.REF"});
        if (chosen.empty() || !moveNow) return chosen;
        return MoveSuppRefFile(current, chosen) ? chosen : std::string();
    } catch (const vb::Error& error) {
        Warn("Error number " + std::to_string(error.Number()) + ".  Error message: " + error.Description() +
                 " in the the Lib:ChangeSuppRefPath function.  Path = " + current +
                 ".  You may have insufficient privileges to access this file.",
             kSuppRefTitle);
        return {};
    }
}

std::string ChangeIniFilesPath(bool moveNow) {
    TraceScope trace(3, "Lib:Function ChangeIniFilesPath");
    std::string current, chosen;
    try {
        current = win::FoldCase(Sw::StoredIniFolder());
        chosen = ChooseNewPlace(
            {"Specify Folder for QM Initialization Files", current, true, G().sWindowsFolder, false, nullptr});
        if (chosen.empty() || !moveNow) return chosen;
        return MoveIniFiles(current, chosen) ? chosen : std::string();
    } catch (const vb::Error& error) {
        // MyErr receives only the phrase, so the caught error is put into the global Err object
        // first.
        vb::Err().SetFrom(error);
        MyErr(IniMovePhrase(current, chosen));
        return {};
    }
}

// The two folders are compared as exact text, so they have to arrive in the same letter case, as
// ChangeIniFilesPath delivers them.
bool MoveIniFiles(std::string oldFolder, std::string newFolder) {
    TraceScope trace(3, "Lib:Function MoveIniFiles");
    oldFolder = NoTrailingBackslash(oldFolder);
    newFolder = NoTrailingBackslash(newFolder);
    try {
        if (oldFolder == newFolder) return false;
        bool folderExists = false;
        if (!ExistsWritableFolder(newFolder, folderExists)) return false;
        // Built once and used for both the copy and the deletion, so the files removed are exactly
        // those handed to the copy.
        const std::string oldFiles = IniFileList(oldFolder);
        if (Tools::XFerFiles(oldFiles, newFolder, kCopy, 0, "") != 0) {
            Warn("Error copying Quillmark initialization files from " + oldFolder + " to " + newFolder,
                 "Error Moving Initialization Files");
            return false;
        }
        Tools::WriteSetting(Sw::kIniFilesPath, newFolder);
        // The running session must switch too: WorkDirSettings::MainIniFile builds its path from
        // sIniFolder and would otherwise look in the folder emptied next.
        G().sIniFolder = newFolder;
        Tools::DeleteFiles(oldFiles, kDeleteForGood, "");
        return true;
    } catch (const vb::Error& error) {
        vb::Err().SetFrom(error);
        MyErr(IniMovePhrase(oldFolder, newFolder));
        return false;
    }
}

std::string ChangeORXLFilePath(bool moveNow) {
    TraceScope trace(3, "Lib:Function ChangeORXLFilePath");
    std::string current, chosen;
    try {
        // Already in lower case, which is why the choice below asks for lower case and names the
        // file "orxl.ref".
        current = QMORXLPath();
        chosen = ChooseNewPlace(
            {"Specify Folder for QM ORXL File", current, false, G().sProgramFolder + "\\orxl", true, "orxl.ref"});
        if (chosen.empty() || !moveNow) return chosen;
        return MoveORXLFile(current, chosen) ? chosen : std::string();
    } catch (const vb::Error& error) {
        vb::Err().SetFrom(error);
        MyErr(" while moving Quillmark ORXL file from " + current + " to " + chosen);
        return {};
    }
}

}  // namespace Lib
