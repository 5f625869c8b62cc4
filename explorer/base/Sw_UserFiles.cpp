/*
 * Moves the user's settings files and reference lists to per-user folders when a new version first
 * runs, and keeps the three tag definition files filled. CheckIniFiles drives it: when bNewVersion
 * is set it relocates the files, empties the tag files and records the version, then it refills or
 * copies the tag files and sets sKnownTags. The steps share the start-up globals, above all
 * sIniFolder, which EstablishNew_INI_FileLocation changes and the later steps read, so their order
 * matters. Entries under "Settings" remember what has been moved, so a later version does not move
 * it again.
 */
#include "explorer/base/Sw_UserFiles.h"

#include <cstdint>
#include <string>

#include "explorer/base/FileIO.h"
#include "explorer/base/Lib.h"
#include "explorer/base/Lib_Paths.h"
#include "explorer/base/Lib_SupportFiles.h"
#include "explorer/base/Print_Trim.h"
#include "explorer/base/StartupGlobals.h"
#include "explorer/base/Tools_FileOps.h"
#include "explorer/base/Tools_SettingsStore.h"
#include "explorer/base/TraceScope.h"
#include "explorer/base/boundary/ExternalPrograms_Quillmark.h"
#include "explorer/base/boundary/ExternalPrograms_Windows.h"
#include "platform/paths.h"
#include "platform/ui.h"
#include "platform/vb_error.h"
#include "platform/volumes.h"

namespace Sw {

namespace {

using DebugTrace::DATA;
using DebugTrace::TraceScope;
namespace Q = ExternalPrograms_Quillmark;
namespace W = ExternalPrograms_Windows;

// Serves as the default of a settings read: getting this text back means that there is no entry,
// while a stored empty text differs from it and counts as an entry.
constexpr const char* kMissing = "REGISTRY_ENTRY_DOES_NOT_EXIST";
// The first three letters of each name matter, because CodeKey makes the key that RefillTagFile
// looks up from them: SEC, DOC and OTH.
constexpr const char* kTagFiles[] = {"section.ini", "document.ini", "other.ini"};
// Deleted for good: silent, without confirmation or error boxes.
constexpr std::int32_t kDeleteQuietly = 0x414;
constexpr std::int32_t kCopy = 2;

// Stands in when the print-preparation library gives no tags. The tags follow each other without
// separators, so KnownTagList can append the table tags by plain joining.
constexpr const char* kBuiltInTags =
    "<ADD><&AST><AST><ATT><CHG><DEL><DOC><DTE><&END><END><ENG><&EOD><EOD><HDR><HL1><HL2><HL3>"
    "<HL4><&INC><INC><ITM><LST><MET><MTA><NED><NPR><NTE><OAD><ORG><OTH><PGE><PRT><REF><RID>"
    "<RTL><SBM><SBS><SCN><SCP><SEC><SPS><SPT><SRF><STL><SUB><TAB><TAI><TBL><THD><TOC><TST>"
    "<TTL><TXT><URL>";
// The table tags the explorer knows, as its own fixed text: not the table markup's rows,
// since it names the reserved-line and line-break forms (BRK, BRL) and STL, and leaves
// out SHE, FNT and NFM.
constexpr const char* kTableTags = "<ALN><BRK><BRL><CEL><COL><DTA><INT><ROW><STS><STL><STY><TDA><WBK>";

StartupGlobals& G() { return Startup::Globals(); }

void Note(const std::string& text) { DebugTrace::TraceMsg(3, text, DATA); }

void Warn(const std::string& text, const std::string& title) {
    ui::ShowMessage(text, title, win::MB_OK | win::MB_ICONEXCLAMATION);
}

// The data line of a location test, and its result.
bool Tell(bool changed, const char* what) {
    Note(std::string(changed ? "User has changed" : "User has NEVER changed") + " the location of the " + what + ".");
    // Handing the answer back lets a location test trace and return it in one statement.
    return changed;
}

// The per-user application-data folder, asked for afresh; on failure the box with the
// caller's text.
bool AppData(std::string& appData, const std::string& failure) {
    Note("Retrieving User Application Data Path (CSIDL_APPDATA).");
    // SHGetFolderPath writes up to MAX_PATH (260) characters into the buffer it is given, so the
    // room must be there before the call.
    std::string buffer(260, '\0');
    // Zero is success. On any other result appData keeps its old value, so callers must stop on
    // false instead of building a path from it.
    if (W::SHGetFolderPath_ZZ(0, win::CSIDL_APPDATA, 0, 0, buffer) != 0) {
        ui::ShowMessage(failure, Startup::AppTitle(), win::MB_OK);
        return false;
    }
    appData = Print::MyTrim(buffer);
    return true;
}

constexpr const char* kAppDataFailure =
    "Error retrieving User Application Data Path (CSIDL_APPDATA) using the SHGetFolderPath "
    "function.";

// Makes the per-user folder when it is missing; false with a data line when it cannot.
bool MakeUserFolder(const std::string& folder) {
    if (Lib::ExistsFolder(folder)) return true;
    Note(folder + " doesn't exist, so we need to create it.");
    if (Lib::MakePath(folder)) return true;
    Note(folder + " folder creation failed.");
    return false;
}

// Copies source to the new supp.ref and records it; the warning box otherwise.
bool CopySuppRef(const std::string& source, const std::string& newFile, const std::string& verb) {
    const bool copyFailed = Tools::XFerFiles(source, newFile, kCopy, 0, "") > 0;
    // A success code is not enough: the setting is written only once the new file is seen on disk,
    // so that it does not point to a missing list. The box title ending in "(2)" marks the case
    // where the shell reported success but the file is not there.
    if (!copyFailed && Lib::ExistsFile(newFile)) {
        Tools::WriteSetting(kSuppRefPath, newFile);
        return true;
    }
    Warn("Error in " + verb + " " + source + " to " + newFile,
         copyFailed ? "Specify Supplemental Reference List File Path"
                    : "Specify Supplemental Reference List File Path(2)");
    return false;
}

// Ends with a backslash, so file names can be appended directly.
std::string ProgramCopies() { return G().sProgramFolder + "\\IniFiles\\"; }

// Joins folder and file, leaving out the backslash where the folder ends with one.
std::string Join(const std::string& folder, const std::string& file) {
    // Both forms occur: ProgramCopies ends with a backslash, while the folder set by
    // EstablishNew_INI_FileLocation does not and gets one here.
    if (!folder.empty() && folder.back() == '\\') return folder + file;
    return folder + "\\" + file;
}

// The code key of a tag definition file: the first three letters of its name, in upper case.
std::string CodeKey(const std::string& file) {
    // A name shorter than three letters is taken whole. Only a to z are raised, so "section.ini"
    // gives "SEC" whatever the locale.
    std::string key = file.substr(0, 3);
    for (char& c : key)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return key;
}

bool RefillTagFile(const std::string& target, const std::string& source, const std::string& sFil) {
    std::string code(128, '\0');
    W::GetPrivateProfileString_ZZ("CODES", CodeKey(sFil), "", code, 128, target);
    // A value under the file's own key in [CODES] shows that the file is filled, and it is left as
    // it is. A file just emptied for a new version has no such key and goes on to be refilled.
    if (!Print::MyTrim(code).empty()) return true;
    const std::string text = FileIO::GetFileBuf(source, false);
    // An empty text from the program copy stops here, before the target is written.
    return !text.empty() && FileIO::PutFileBuf(target, text, true);
}

bool CopyTagFile(const std::string& source, const std::string& sTo) {
    bool folderExists = false;
    if (!Lib::ExistsWritableFolder(sTo, folderExists) || !Lib::ExistsFile(source)) return false;
    // The destination is the folder, so the copy keeps the name of its source.
    return Tools::XFerFiles(source, sTo, kCopy, 0, "") == 0;
}

// The relocations a new version makes in the check; false at the first failure.
bool RelocateForNewVersion() {
    // The order inside the condition counts: the first call sets sIniFolder and makes the folder,
    // and the second moves quillsgml.ini into it. Both are skipped once an INI path is stored,
    // whether by the user or by an earlier run of this step.
    if (!HasUserEverChangedTheLocationOf_INI_Files() &&
        (!EstablishNew_INI_FileLocation() || !Relocate_Quillsgml_INI_IfNeeded()))
        return false;
    if (!HasUserEverChangedTheLocationOfSuppRefFile() && !RelocateSuppRefFileOrCreateFromTemplate()) return false;
    const std::string drive = Lib::GetDriveFromPath(G().sProgramFolder, true);
    const bool fixed = W::GetDriveType_ZZ(drive) == static_cast<std::int32_t>(win::DRIVE_FIXED);
    const bool workstation = Lib::ExistsFile(G().sProgramFolder + "\\verdll.lib");
    const bool orxlChanged = HasUserEverChangedTheLocationOfORXLFile();
    // A list that an earlier start already moved out of the program folder leaves nothing to
    // move; the tag definition files must still be set up for this user.
    const bool listShipped = Lib::ExistsFile(ShippedOrxlList());
    if (!listShipped) Note(ShippedOrxlList() + " doesn't exist, so there is no list to move.");
    // The list moves only from a fixed drive, from a program folder without verdll.lib, and while
    // no ORXL path is stored. When one of these does not hold, the list stays where it is and the
    // remaining steps still run.
    if (fixed && !workstation && !orxlChanged && listShipped && !RelocateORXLFile()) return false;
    // Emptying must come before CheckIniFiles populates the files, since RefillTagFile replaces
    // only a file without its code. This is how the new version's definitions take the place of
    // the old ones.
    if (!EmptyOut_INI_FilesOrCreateIfMissing()) return false;
    // Recorded last, so that after a failed step above the stored version still differs and
    // AreWeUsingNewVersionOfQuillmark goes on answering true.
    SaveTheNewQuillmarkVersionNumberToRegistry();
    return true;
}

}  // namespace

// A step that returns false ends the check at once, before the known tags are set. The warning box
// below is for an error number left in vb::Err, such as one from a caught vb::Error.
bool CheckIniFiles(bool bClearTagsBar) {
    vb::Err().Clear();
    TraceScope trace(3, "SW:Function CheckIniFiles");
    try {
        if (G().bNewVersion && !RelocateForNewVersion()) return false;
        if (!PopulateEmpty_INI_FilesAndCreateIfMissing()) return false;
        // With a null key the Windows call deletes the whole section, not a single entry.
        if (bClearTagsBar)
            W::WritePrivateProfileString_ZZ("TAGSBAR", nullptr, nullptr,
                                            Lib::CreatePathName(G().sIniFolder, "quillsgml.ini"));
    } catch (const vb::Error& error) {
        vb::Err().SetFrom(error);
    }
    const bool result = vb::Err().Number == 0;
    if (!result)
        Warn("Unable to update Quillmark initialization files in Windows directory " + G().sIniFolder + ".",
             "Quillmark Initialization Files");
    // Cleared after the result is taken, so that the caller does not find an error already
    // reported here.
    vb::Err().Clear();
    G().sKnownTags = KnownTagList();
    return result;
}

std::string ShippedOrxlList() { return G().sProgramFolder + "\\ORXL\\ORXL.REF"; }

std::string StoredIniFolder() { return Tools::ReadSetting(kIniFilesPath, G().sWindowsFolder); }

bool AreWeUsingNewVersionOfQuillmark() {
    TraceScope trace(3, "SW:Function AreWeUsingNewVersionOfQuillmark");
    // Any difference counts, so an older version started after a newer one also answers true.
    const bool isNew = Tools::ReadSetting(kQuillmarkVersion) != G().sVersion;
    Note(isNew ? "We are using a new version of Quillmark" : "We are NOT using a new version of Quillmark");
    return isNew;
}

bool DoesRegistryEntryForPathExist(const std::string& key) {
    TraceScope trace(3, "SW:Function DoesRegistryEntryForPathExist()");
    // The section is taken from kSuppRefPath for every key, which works because the path settings
    // share "Settings". A setting in another section would need its own lookup.
    return Tools::QMGetSetting(Tools::kAppName, kSuppRefPath.section, key, kMissing) != kMissing;
}

bool HasUserEverChangedTheLocationOf_INI_Files() {
    TraceScope trace(3, "SW:Function HasUserEverChangedTheLocationOf_INI_Files");
    return Tell(DoesRegistryEntryForPathExist(kIniFilesPath.key), "INI files");
}

bool HasUserEverChangedTheLocationOfSuppRefFile() {
    TraceScope trace(3, "SW:Function HasUserEverChangedTheLocationOfSuppRefFile()");
    // A stored path that is just the old place in the Windows folder counts as unchanged, so that
    // file is still moved.
    const bool changed = DoesRegistryEntryForPathExist(kSuppRefPath.key) &&
                         Tools::ReadSetting(kSuppRefPath, kMissing) != G().sWindowsFolder + "\\SUPP.REF";
    return Tell(changed, "supplemental reference file");
}

bool HasUserEverChangedTheLocationOfORXLFile() {
    TraceScope trace(3, "SW:Function HasUserEverChangedTheLocationOfORXLFile()");
    return Tell(DoesRegistryEntryForPathExist(kOrxlPath.key), "ORXL file");
}

bool EstablishNew_INI_FileLocation() {
    TraceScope trace(3, "SW:Function EstablishNew_INI_FileLocation()");
    std::string appData;
    if (!AppData(appData, kAppDataFailure)) return false;
    G().sIniFolder = appData + "\\Quillmark\\INI_Files";
    if (!Lib::ExistsFolder(G().sIniFolder)) {
        Note("Making path: " + G().sIniFolder);
        if (!Lib::MakePath(G().sIniFolder)) return false;
    }
    // Written only once the folder exists, because from then on
    // HasUserEverChangedTheLocationOf_INI_Files answers true and this step is not repeated.
    Tools::WriteSetting(kIniFilesPath, G().sIniFolder);
    return true;
}

bool Relocate_Quillsgml_INI_IfNeeded() {
    TraceScope trace(3, "SW:Function Relocate_Quillsgml_INI_IfNeeded()");
    const std::string old = G().sWindowsFolder + "\\quillsgml.ini";
    // No old file is a success, as there is nothing to move.
    if (!Lib::ExistsFile(old)) {
        Note("Quillsgml.ini file didn't exist, so we could not move it.");
        return true;
    }
    Note(old + " " + "exists, so we need to move it.");
    if (Lib::MoveFile(old, G().sIniFolder + "\\quillsgml.ini")) return true;
    Note(old + " " + "exists, but the move failed.");
    return false;
}

bool RelocateSuppRefFileOrCreateFromTemplate() {
    TraceScope trace(3, "SW:Function RelocateSuppRefFileOrCreateFromTemplate()");
    std::string appData;
    if (!AppData(appData, std::string(kAppDataFailure) + " (2)")) return false;
    const std::string newFolder = appData + "\\Quillmark\\Supp_Ref";
    const std::string newFile = newFolder + "\\supp.ref";
    const std::string oldFile = G().sWindowsFolder + "\\supp.ref";
    if (!MakeUserFolder(newFolder)) return false;
    if (!Lib::ExistsFile(oldFile)) return CopySuppRef(G().sProgramFolder + "\\Templates\\Supp.TPL", newFile, "copying");
    if (!CopySuppRef(oldFile, newFile, "moving")) return false;
    // The old file goes only after CopySuppRef has seen and recorded the new one. The result is
    // not looked at, so a file that cannot be deleted does not fail the step.
    Tools::DeleteFiles(oldFile, kDeleteQuietly, "");
    return true;
}

bool RelocateORXLFile() {
    TraceScope trace(3, "SW:Function RelocateORXLFile()");
    std::string appData;
    if (!AppData(appData, std::string(kAppDataFailure) + " (2)")) return false;
    const std::string oldFile = ShippedOrxlList();
    if (!Lib::ExistsFile(oldFile)) return false;
    const std::string newFolder = appData + "\\Quillmark\\ORXL";
    const std::string newFile = newFolder + "\\ORXL.REF";
    if (!MakeUserFolder(newFolder)) return false;
    if (Lib::MoveORXLFile(oldFile, newFile)) return true;
    Warn("Error moving " + oldFile + " to " + newFile, "Specify ORXL File Path");
    return false;
}

bool EmptyOut_INI_FilesOrCreateIfMissing() {
    TraceScope trace(3, "SW:Function EmptyOut_INI_FilesOrCreateIfMissing()");
    for (const char* name : kTagFiles) {
        // A file without a program copy is not emptied, since there would be nothing to refill it
        // from. ZeroFile_ZZ answers 0 on failure.
        if (Lib::ExistsFile(ProgramCopies() + name) && Q::ZeroFile_ZZ(G().sIniFolder + "\\" + name) == 0) return false;
    }
    return true;
}

void SaveTheNewQuillmarkVersionNumberToRegistry() {
    TraceScope trace(3, "SW:Sub SaveTheNewQuillmarkVersionNumberToRegistry()");
    for (const char* name : kTagFiles)
        if (!Lib::ExistsFile(ProgramCopies() + name)) return;
    Tools::WriteSetting(kQuillmarkVersion, G().sVersion);
}

bool PopulateEmpty_INI_FilesAndCreateIfMissing() {
    TraceScope trace(3, "SW:Function PopulateEmpty_INI_FilesAndCreateIfMissing()");
    for (const char* name : kTagFiles)
        if (!UpdateIniFiles(name, ProgramCopies(), G().sIniFolder)) return false;
    return true;
}

bool UpdateIniFiles(const std::string& sFil, const std::string& sFrom, const std::string& sTo) {
    vb::Err().Clear();
    TraceScope trace(3, "SW:Function UpdateIniFiles()");
    bool result = false;
    try {
        const std::string target = Join(sTo, sFil);
        const std::string source = Join(sFrom, sFil);
        // An existing file is refilled only if its code is missing, and a missing file is copied
        // whole.
        result = Lib::ExistsFile(target) ? RefillTagFile(target, source, sFil) : CopyTagFile(source, sTo);
        Note("sFil = " + sFil);
        Note("sFrom = " + source);
        Note("sTo = " + sTo);
        Note(std::string("RESULT = ") + (result ? "True" : "False"));
    } catch (const vb::Error& error) {
        // The error is placed in vb::Err before MyErr and cleared after it, so it ends here and
        // the caller learns of it only through false.
        vb::Err().SetFrom(error);
        Lib::MyErr(" while attempting to update initialization file " + sFil);
        vb::Err().Clear();
        result = false;
    }
    return result;
}

std::string KnownTagList() {
    std::string tags = kBuiltInTags;
    try {
        std::string buffer(512, '\0');
        // The built-in list is replaced only when the library reports more than zero, so a zero
        // result and a thrown error both leave it standing.
        if (Q::GetAllTokens_ZZ(buffer, 512) > 0) tags = Print::MyTrim(buffer);
    } catch (const vb::Error&) {
        // A print-preparation library that cannot be called lists no tags.
    }
    return tags + kTableTags;
}

}  // namespace Sw
