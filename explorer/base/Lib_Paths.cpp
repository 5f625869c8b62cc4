/*
 * Tests, splits, joins and creates Windows paths, reads and writes small files, and copies one
 * file with a check of the room at the destination. The splitting functions build on each other:
 * drive and directory come from a library call, the file name is what is left behind their
 * combined length, and the folder is what is left before the file name. The existence tests read
 * the file attributes, and the probe, the folder listing, the path creation and the copy rely on
 * them. Failure comes back as an empty text, false or 0; MakePath and CheckSpaceAndCopy also catch
 * VB errors and show them.
 */
#include "explorer/base/Lib_Paths.h"

#include <cctype>
#include <cstdio>
#include <memory>

#include "explorer/base/BlankTrim.h"
#include "explorer/base/FileIO.h"
#include "explorer/base/Lib.h"
#include "explorer/base/Print_Trim.h"
#include "explorer/base/StartupGlobals.h"
#include "explorer/base/Tools_FileOps.h"
#include "explorer/base/TraceScope.h"
#include "explorer/base/boundary/ExternalPrograms_Quillmark.h"
#include "explorer/base/boundary/ExternalPrograms_Windows.h"
#include "platform/clock.h"
#include "platform/cp1252.h"
#include "platform/file_io.h"
#include "platform/files.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "platform/vb_datetime.h"
#include "platform/vb_error.h"

namespace Lib {

namespace {

using DebugTrace::DATA;
using DebugTrace::TraceMsg;
using DebugTrace::TraceScope;
namespace Q = ExternalPrograms_Quillmark;
namespace W = ExternalPrograms_Windows;

const char* Word(bool value) { return value ? "True" : "False"; }

using win::EndsWithBackslash;

win::DWORD Attributes(const std::string& path) { return win::GetFileAttributes(path.c_str()); }

bool IsFolderAttr(win::DWORD a) {
    // The invalid value has all bits set, the directory bit among them, so it must be ruled out
    // first or a missing path would pass for a folder.
    return a != win::INVALID_FILE_ATTRIBUTES && (a & win::FILE_ATTRIBUTE_DIRECTORY) != 0;
}

using textutil::TrimBlanks;

// VB's IsNumeric of a short text: blanks around an optional sign, digits and one point.
bool IsNumeric(const std::string& text) {
    std::string t = TrimBlanks(text);
    // The sign goes after the outer blanks, so " -5" is numeric, but "- 5" is not: the blank left
    // behind the sign fails in the loop.
    if (!t.empty() && (t[0] == '+' || t[0] == '-')) t.erase(0, 1);
    bool digit = false;
    bool point = false;
    for (char c : t) {
        if (std::isdigit(static_cast<unsigned char>(c))) digit = true;
        else if (c == '.' && !point) point = true;
        else return false;
    }
    // A sign or a point alone reaches this line without a digit and is no number.
    return digit;
}

int MsgBox(const std::string& text, win::UINT type, const std::string& title = Startup::AppTitle()) {
    return ui::ShowMessage(text, title, type);
}

// unique_ptr does not call its deleter for a null pointer, so a file that failed to open never
// reaches fclose.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// The name of a probe file that does not exist yet in the folder.
std::string FreeProbePath(const std::string& path) {
    // The name grows from "xyz.y" to "xyz.yy" and so on until no file has it. The caller
    // overwrites and then deletes this file, so an existing file must never be chosen.
    std::string probe = (EndsWithBackslash(path) ? "" : "\\") + std::string("xyz.y");
    while (ExistsFile(path + probe)) probe += 'y';
    return path + probe;
}

bool WriteProbe(const std::string& file) {
    File f(win::OpenFile(file, "wb"));
    if (!f) return false;
    const std::string line = "*****\r\n";
    const bool written = std::fwrite(line.data(), 1, line.size(), f.get()) == line.size();
    // The file is closed even after a short write, because fclose stands first in the condition.
    // Its result counts too: buffered bytes may reach the disk only here, so a full disk can show
    // up as late as this.
    return std::fclose(f.release()) == 0 && written;
}

}  // namespace

bool ExistsFile(const std::string& path) {
    TraceScope trace(8, "Lib:Function ExistsFile");
    if (path.empty()) {
        TraceMsg(3, "File Path to check is empty", DATA);
        return false;
    }
    const win::DWORD a = Attributes(path);
    // IsFolderAttr is false for a missing path as well as for a file, so the invalid value needs
    // its own test here.
    const bool exists = a != win::INVALID_FILE_ATTRIBUTES && !IsFolderAttr(a);
    TraceMsg(3, "File:   " + path + " exists = " + Word(exists), DATA);
    return exists;
}

bool ExistsFolder(const std::string& path) {
    TraceScope trace(8, "Lib:Function ExistsFolder");
    if (path.empty()) {
        TraceMsg(3, "Folder Path to check is empty", DATA);
        return false;
    }
    const bool exists = IsFolderAttr(Attributes(path));
    TraceMsg(3, "Folder: " + path + " exists = " + Word(exists), DATA);
    return exists;
}

// The two results together tell three cases apart: no such folder (false, folderExists false), a
// folder that cannot be written (false, folderExists true) and a writable one (both true).
bool ExistsWritableFolder(const std::string& path, bool& folderExists) {
    TraceScope trace(3, "Lib:ExistsWritableFolder");
    TraceMsg(3, "path = " + path, DATA);
    folderExists = false;
    vb::Err().Clear();
    if (!ExistsFolder(path)) return false;
    folderExists = true;
    const std::string probe = FreeProbePath(path);
    if (!WriteProbe(probe)) {
        TraceMsg(3, path + " folder is NOT writeable", DATA);
        return false;
    }
    TraceMsg(3, path + " folder is writeable", DATA);
    win::DeleteFile(probe.c_str());
    return true;
}

bool FolderIsEmpty(std::string folder, const std::string& pattern, std::string& firstName, bool filesOnly) {
    TraceScope trace(3, "Lib:FolderIsEmpty");
    vb::Err().Clear();
    bool empty = true;
    try {
        // A folder that does not exist counts as empty, and firstName then keeps whatever the
        // caller had in it.
        if (!ExistsFolder(folder)) return true;
        if (!EndsWithBackslash(folder)) folder += '\\';
        win::WIN32_FIND_DATA data{};
        const std::int32_t handle = W::FindFirstFile_ZZ(folder + pattern, data);
        // The value -1 is the Windows invalid handle: nothing matched the pattern or the listing
        // could not start. It must not be passed to the calls that go on with or close the search.
        bool found = handle != -1;
        firstName.clear();
        while (found) {
            firstName = win::FoldCase(data.cFileName);
            const std::string name = data.cFileName;
            // Windows lists "." and ".." in ordinary folders, so they do not make a folder
            // non-empty. With filesOnly, subfolders are passed over in the same way.
            if (name != "." && name != ".." && (!filesOnly || !IsFolderAttr(data.dwFileAttributes))) {
                empty = false;
                break;
            }
            found = W::FindNextFile_ZZ(handle, data) != 0;
            // firstName holds the last entry that was passed over, so it is cleared when the
            // listing runs out. A name that stays behind is the one that ended the search.
            if (!found) firstName.clear();
        }
        if (handle != -1) W::FindClose_ZZ(handle);
    } catch (const vb::Error&) {
        // A failed listing ends the search with what it found so far.
    }
    vb::Err().Clear();
    return empty;
}

bool MoveFile(const std::string& source, const std::string& destination) {
    TraceScope trace(3, "Lib:MoveFile");
    if (source.empty() || destination.empty()) return false;
    return win::MoveFile(source.c_str(), destination.c_str()) != 0;
}

// Measures the 8.3 form of the path, which Windows can give only for a path that exists; otherwise
// the answer is false. Example: a short path of 100 characters plus its NUL counts 101, so an
// extraLength of 21 gives 122 and passes, while 22 gives 123 and fails.
bool Check16BitPath(const std::string& path, std::int16_t extraLength) {
    TraceScope trace(3, "Lib:Check16BitPath");
    if (path.empty()) return false;
    std::string buffer(260, ' ');
    if (W::GetShortPathName_ZZ(path, buffer, 260) <= 0) return false;
    // The trimmed buffer holds the short path and its terminating NUL.
    return static_cast<std::int32_t>(TrimBlanks(buffer).size()) + extraLength < 123;
}

std::string GetFileExt(std::string name) {
    TraceScope trace(3, "Lib:GetFileExt");
    std::string ext;
    const std::size_t dot = name.rfind('.');
    if (!name.empty() && dot != std::string::npos) ext = name.substr(dot);
    // Two numeric characters after the dot may be the last level of a section number instead of an
    // extension. The library decides, seeing the name with ".sec" added; kinds 3 and 4 mean a
    // section number, so no extension is reported. For ".prn" the test on "pr" fails and the
    // library is not asked.
    if (ext.size() > 2 && IsNumeric(ext.substr(1, 2))) {
        const std::int32_t kind = Q::IsValidSectionName_ZZ(name + ".sec");
        if (kind == 3 || kind == 4) ext.clear();
    }
    TraceMsg(3, "RESULT = " + ext, DATA);
    return ext;
}

// The comparison is exact, so the extension must come in lower case with its dot. Anything not in
// the table, an empty extension included, is a "Section"; only ".doc" depends on the folder kind.
std::string GetFileTypeFromExt(std::string ext, std::int16_t folderKind) {
    TraceScope trace(3, "Lib:GetFileTypeFromExt");
    struct Row {
        const char* ext;
        const char* type;
    };
    static constexpr Row kTypes[] = {{".prn", "Processed Section"}, {".rpt", "Report"},
                                     {".toc", "Table of Contents"}, {".scp", "Table of Contents"},
                                     {".tpl", "QM Document"},       {".pdf", "PDF File"}};
    if (ext == ".doc") return folderKind == 1 ? "QM Document" : "Word Document";
    for (const Row& row : kTypes)
        if (ext == row.ext) return row.type;
    return "Section";
}

// Target type 1 takes ".tpl" as it is and ".doc" only from source kind 0, to be renamed. Every
// other target type takes ".doc" alone. The extension is lowered first, so "A.DOC" is treated like
// "a.doc".
std::int16_t IsSupportedFile(std::int32_t targetType, std::int32_t sourceKind, const std::string& name) {
    TraceScope trace(3, "Lib:IsSupportedFile");
    const std::string ext = win::LowerCase(GetFileExt(name));
    if (targetType == 1) {
        if (ext == ".tpl") return 1;
        if (ext == ".doc") return sourceKind == 0 ? -1 : 0;
        return 0;
    }
    return ext == ".doc" ? 1 : 0;
}

std::string GetFileNameNoExt(std::string path) {
    TraceScope trace(3, "Lib:Function GetFileNameNoExt");
    return Print::FileNameFromPath(path, 0, 1);
}

std::string GetDriveFromPath(const std::string& pth, bool withBackslash) {
    TraceScope trace(3, "Lib:GetDriveFromPath");
    TraceMsg(3, "pth = " + pth, DATA);
    // Three characters hold a drive letter, the colon and the closing NUL. After trimming, two
    // characters are the normal case; another non-empty length is reported to the user and gives
    // an empty result.
    std::string drive(3, ' ');
    if (Q::SplitPath_ZZ(pth, drive, nullptr, nullptr, nullptr) == 0) return {};
    drive = Print::MyTrim(drive);
    if (drive.empty()) return {};
    if (drive.size() == 2) return win::LowerCase(drive) + (withBackslash ? "\\" : "");
    MsgBox("Unsupported drive designation (" + drive + ") in path '" + pth + "'.", win::MB_OK);
    return {};
}

std::string GetDirectoryFromPath(const std::string& path) {
    TraceScope trace(3, "Lib:GetDirectoryFromPath");
    std::string dir(260, ' ');
    if (Q::SplitPath_ZZ(path, nullptr, dir, nullptr, nullptr) == 0) return {};
    return Print::MyTrim(dir);
}

std::string GetFileFromPath(const std::string& path, bool withoutExt) {
    TraceScope trace(3, "Lib:GetFileFromPath");
    if (path.empty()) return {};
    // Only the lengths of the two parts are used, so the lower-casing of the drive does no harm.
    // For "c:\a\b.txt" the head is 2 + 3 = 5 characters and "b.txt" remains.
    const std::size_t head = GetDriveFromPath(path, false).size() + GetDirectoryFromPath(path).size();
    std::string file = head < path.size() ? path.substr(head) : std::string();
    // GetFileExt gives nothing for the dotted level of a section number, so such a name stays
    // whole here.
    if (withoutExt && !file.empty()) file.resize(file.size() - GetFileExt(file).size());
    return file;
}

std::string GetFolderFromPath(const std::string& path) {
    TraceScope trace(3, "Lib:GetFolderFromPath");
    if (path.empty()) return {};
    const std::size_t file = GetFileFromPath(path, false).size();
    // A bare file name has no folder, and this test also keeps the length below from going under
    // zero. For "c:\a\b.txt" the length is 10 - 5 - 1 = 4, which leaves "c:\a"; for "c:\b.txt" it
    // is 2, which leaves "c:".
    if (file + 1 >= path.size()) return {};
    return path.substr(0, path.size() - file - 1);
}

std::string CreatePathName(std::string sFolder, std::string sFile) {
    TraceScope trace(3, "Lib:CreatePathName");
    TraceMsg(3, "sFolder = " + sFolder, DATA);
    TraceMsg(3, "sFile = " + sFile, DATA);
    // Adds the backslash only where it is needed: "c:\" and "a.txt" give "c:\a.txt", and "c:\b"
    // gives "c:\b\a.txt".
    return sFolder + (EndsWithBackslash(sFolder) ? "" : "\\") + sFile;
}

std::string GetVolLabel(const std::string& path) {
    TraceScope trace(3, "Lib:GetVolLabel");
    // Windows wants the root with its trailing backslash for this query, hence the true.
    const std::string root = GetDriveFromPath(path, true);
    std::string name(30, ' ');
    std::int32_t serial = 0, maxLength = 0, flags = 0;
    if (W::GetVolumeInformation_ZZ(root, name, 30, serial, maxLength, flags, nullptr, 0) == 0) return {};
    return Print::MyTrim(name);
}

std::int32_t QMGetDiskFreeSpace(const std::string& path) {
    TraceScope trace(3, "Lib:QMGetDiskFreeSpace");
    const std::int32_t result = Q::QMGetFreeSpaceAsLong_ZZ(path);
    TraceMsg(3, "path = " + path, DATA);
    TraceMsg(3, "RESULT = " + std::to_string(result), DATA);
    return result;
}

// "m/d/yy h:mm ampm" in the en-US settings the system runs with, in lower case.
std::string MyDateTime(const std::string& pth) {
    TraceScope trace(3, "Lib:MyDateTime");
    std::string result;
    win::SYSTEMTIME t{};
    if (vb::FileDateTime(pth, t)) {
        char text[40];
        // Hours 0 and 12 both show as 12, and 13 shows as 1. A file changed on 5 March 2004 at
        // 00:07 gives "3/5/04 12:07 am".
        const int hour = t.wHour % 12 == 0 ? 12 : t.wHour % 12;
        std::snprintf(text, sizeof text, "%d/%d/%02d %d:%02d %s", t.wMonth, t.wDay, t.wYear % 100, hour, t.wMinute,
                      t.wHour < 12 ? "am" : "pm");
        result = text;
    }
    TraceMsg(3, "pth = " + pth, DATA);
    TraceMsg(3, "Result = " + result, DATA);
    return result;
}

std::string Read1LineFromFile(const std::string& path) {
    TraceScope trace(3, "Lib:Read1LineFromFile");
    File f(win::OpenFile(path, "rb"));
    if (!f) return {};
    // The buffer starts as NULs, so the content of a file shorter than 260 bytes is ended by the
    // first byte not read.
    std::string buffer(260, '\0');
    std::fread(buffer.data(), 1, buffer.size(), f.get());
    return Print::MyTrim(buffer);
}

bool Write1LineToFile(const std::string& path, const std::string& text) {
    TraceScope trace(3, "Lib:Write1LineToFile");
    // Replaced through a temporary file, so a failed write leaves the old file whole.
    if (win::ReplaceFileBytes(path, text)) return true;
    FileIO::PendWriteError();
    MyErr(" while writing the data file " + path);
    return false;
}

bool MakePath(std::string path) {
    TraceScope trace(3, "Lib:MakePath");
    try {
        bool result = ExistsFolder(path);
        if (!result) {
            const std::size_t slash = path.rfind('\\');
            // Creates the parents first, since CreateDirectory makes just one level. The recursion
            // stops at a level that exists or has no backslash left. The parent's result is not
            // needed: if a parent failed, the folder is missing afterwards and the test below
            // returns false.
            if (slash != std::string::npos) MakePath(path.substr(0, slash));
            win::CreateDirectory(path.c_str(), nullptr);
            result = ExistsFolder(path);
        }
        TraceMsg(3, "path = " + path, DATA);
        TraceMsg(3, std::string("RESULT = ") + Word(result), DATA);
        return result;
    } catch (const vb::Error& error) {
        vb::Err().SetFrom(error);
        MyErr(" while attempting to create directory " + path);
        return false;
    }
}

std::string QuoteIt(const std::string& Str) {
    TraceScope trace(3, "Lib:QuoteIt");
    const std::string& q = Startup::Globals().sQuote;
    TraceMsg(3, "Str = " + Str, DATA);
    return q + Str + q;
}

namespace {

struct DiskState {
    // A negative value means that no disk is remembered yet. An unknown free space (-1) counts the
    // same, so the next pass takes the state afresh.
    std::int32_t freeSpace = -2;
    std::string label;
};

void WarnInsufficient(const std::string& prefix) {
    MsgBox(prefix + " Insufficient Disk Space.", win::MB_ICONEXCLAMATION | win::MB_OK);
}

// One pass of the removable-disk loop (prompt, Cancel, same-disk question, clean-up of the
// fresh disk); returns the new result code.
std::int16_t AskForDisk(const std::string& destination, const std::string& prefix, const std::string& title,
                        const std::string& extraPrompt, const std::string& pattern1, const std::string& pattern2,
                        const std::string& cleanupFolder, DiskState& remembered) {
    const std::string drive = GetDriveFromPath(destination, false);
    std::string prompt = remembered.freeSpace < 0 ? "The disk in drive " + drive + " is full.  " : "";
    prompt += "Please insert a new disk to continue.";
    if (!extraPrompt.empty()) prompt += "  " + extraPrompt;
    // The state of the full disk must be taken before the box opens, because the user changes
    // disks while it is shown.
    if (remembered.freeSpace < 0) remembered = {QMGetDiskFreeSpace(destination), GetVolLabel(destination)};
    if (MsgBox(prompt, win::MB_ICONEXCLAMATION | win::MB_OKCANCEL, title) == win::IDCANCEL) {
        WarnInsufficient(prefix);
        return 0;
    }
    const std::int32_t freeNow = QMGetDiskFreeSpace(destination);
    // Label and free bytes must both match. Two different disks can still look alike, for instance
    // two blank ones of the same size, so the user is asked instead of being refused.
    const bool sameDisk = GetVolLabel(destination) == remembered.label && freeNow == remembered.freeSpace;
    remembered.freeSpace = freeNow;
    if (sameDisk && MsgBox("The disk in drive " + drive + " appears to be the same " +
                               "one just used.  Are you sure you want to use this disk?",
                           win::MB_ICONQUESTION | win::MB_YESNO, "Disk Not Changed?") == win::IDNO)
        return 1;
    // Reached with a changed disk or after the user insisted on the same one. Returning 1 from
    // this function means ask again, 0 means cancelled and -1 means go on with the copy.
    const std::string folder = cleanupFolder.empty() ? destination : cleanupFolder;
    if (ExistsFolder(folder)) {
        // Folder and pattern are joined as they are, so one of them must bring the backslash. An
        // empty pattern is skipped, which keeps the bare folder path from being passed for
        // deletion.
        for (const std::string* pattern : {&pattern1, &pattern2})
            if (!pattern->empty()) Tools::DeleteFiles(folder + *pattern, 0x454, "");
    }
    // A fresh disk may lack the destination folder. If it cannot be created, the user is asked for
    // another disk.
    if (!ExistsFolder(destination) && !FileIO::MkAllDirs(destination)) return 1;
    return -1;
}

}  // namespace

std::int16_t CheckSpaceAndCopy(const std::string& source, const std::string& destination, bool removable,
                               const std::string& errorPrefix, const std::string& title, const std::string& extraPrompt,
                               const std::string& pattern1, const std::string& pattern2, std::string cleanupFolder) {
    TraceScope trace(3, "Lib:CheckSpaceAndCopy");
    // The code 1 stands for a copy without a disk change and, on a full removable disk, also keeps
    // the loop below running. With enough room it stays 1; a new disk turns it into -1 and the
    // copy still runs; Cancel or a full fixed disk makes it 0 and the copy is skipped.
    std::int16_t result = 1;
    try {
        DiskState remembered;
        // Thrown inside the try so that a missing source ends in the same box and the same result
        // 0 as a failed copy.
        if (!ExistsFile(source)) throw vb::Error(vb::vbObjectError, "Source file does not exist");
        if (Q::Check4Space_ZZ(destination, source) == 0) {
            if (!removable) {
                WarnInsufficient(errorPrefix);
                result = 0;
            }
            while (removable && result == 1)
                result = AskForDisk(destination, errorPrefix, title, extraPrompt, pattern1, pattern2, cleanupFolder,
                                    remembered);
        }
        // A copy the shell could not finish is no copy, whatever room there was.
        if (result != 0 && Tools::XFerFiles(source, destination, 2, 0, "") != 0) throw vb::Error(75);
        TraceMsg(3, "RESULT = " + std::to_string(result), DATA);
    } catch (const vb::Error& error) {
        vb::Err().SetFrom(error);
        MsgBox("Error copying file from " + source + " to " + destination + ": " + error.Description(), win::MB_OK);
        result = 0;
    }
    return result;
}

}  // namespace Lib
