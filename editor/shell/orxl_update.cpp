/*
 * Replaces the reference list with a newer one from the web. CheckOrxlUpdate first makes sure that
 * the list can be replaced at all, then downloads the date file and compares it with the one kept
 * from the last installation. After consent it downloads the archive, copies the old list aside
 * and lets InstallList unpack and swap. The working files sit in the list's own folder, and the
 * kept date moves on only after a successful installation.
 */
#include "editor/shell/orxl_update.h"

#include <ctime>

#include "editor/core/editor_app.h"
#include "editor/shell/editor_application.h"
#include "libs/common/format.h"
#include "platform/file_io.h"
#include "platform/files.h"
#include "platform/processes.h"
#include "platform/shell.h"
#include "platform/ui.h"

namespace editor::shell {

namespace {

bool Exists(const std::string& path) { return win::GetFileAttributes(path.c_str()) != win::INVALID_FILE_ATTRIBUTES; }

bool IsFile(const std::string& path) {
    const win::DWORD a = win::GetFileAttributes(path.c_str());
    return a != win::INVALID_FILE_ATTRIBUTES && (a & win::FILE_ATTRIBUTE_DIRECTORY) == 0;
}

void MakeWritable(const std::string& path) {
    if (Exists(path)) win::SetFileAttributes(path.c_str(), win::FILE_ATTRIBUTE_NORMAL);
}

void Remove(const std::string& path) {
    // Windows refuses to delete a read-only file, so the attributes are reset first; a missing
    // file passes through without effect.
    MakeWritable(path);
    win::DeleteFile(path.c_str());
}

// The first line of a file, at most 100 characters; empty when there is none.
std::string FirstLine(const std::string& path) {
    const std::optional<std::string> bytes = win::ReadFileBytes(path);
    if (!bytes) return {};
    return bytes->substr(0, std::min<std::size_t>(bytes->find_first_of("\r\n"), 100));
}

void RemoveFolder(const std::string& folder) {
    if (!Exists(folder)) return;
    // pFrom is a list of names closed by an extra null, so one is added here to the null that
    // c_str supplies.
    const std::string names = folder + '\0';
    win::SHFILEOPSTRUCT op{};
    op.wFunc = win::FO_DELETE;
    op.pFrom = names.c_str();
    op.fFlags = win::FOF_NOCONFIRMATION | win::FOF_NOERRORUI | win::FOF_SILENT;
    win::SHFileOperation(&op);
}

// Extracts the archive into a folder of its own and renames its "orxl.ref" over the
// list; anything else in the archive is never taken.
bool InstallList(CQMExtendCalls& extend, const std::string& archive, const std::string& folder,
                 const std::string& list) {
    // The folder argument must end with a backslash. The process number keeps two running editors
    // apart, and a leftover of the same name is removed because CreateDirectory fails on an
    // existing folder.
    const std::string unpack = folder + qmcommon::Format("orxl-%d.tmp", static_cast<int>(win::GetCurrentProcessId()));
    RemoveFolder(unpack);
    if (!win::CreateDirectory(unpack.c_str(), nullptr)) return false;
    const std::string member = unpack + "\\orxl.ref";
    // The tests run left to right, so the list is touched only once the archive was extracted and
    // holds the member as a file. Unpacking beside the list lets the move be a rename, as
    // MoveFileEx without its copy flag does not cross volumes.
    const bool ok = extend.ExtractZipFile(archive.c_str(), unpack.c_str(), 0) != 0 && IsFile(member) &&
                    win::MoveFileEx(member.c_str(), list.c_str(), win::MOVEFILE_REPLACE_EXISTING);
    RemoveFolder(unpack);
    return ok;
}

}  // namespace

int CQMExtendCalls::DownloadURLToFileDialog(const char* url, const char* file) {
    // A function that cannot be bound gives 0, the same result as a failed download, so one test
    // covers both.
    auto fn = download_.Get(lib_);
    return fn != nullptr ? fn(url, file) : 0;
}

int CQMExtendCalls::ExtractZipFile(const char* archive, const char* folder, int flag) {
    auto fn = extract_.Get(lib_);
    return fn != nullptr ? fn(archive, folder, flag) : 0;
}

bool CheckOrxlUpdate(const std::string& listPath, CQMExtendCalls& extend, EditorOptions& options,
                     const WebAddresses& addresses, const OrxlQuestion& ask) {
    if (listPath.empty()) return false;
    const win::DWORD attributes = win::GetFileAttributes(listPath.c_str());
    // INVALID_FILE_ATTRIBUTES has all bits set and would look read-only, so it is ruled out first;
    // a missing list can thus be installed anew.
    if (attributes != win::INVALID_FILE_ATTRIBUTES && (attributes & win::FILE_ATTRIBUTE_READONLY) != 0) return false;
    const std::size_t slash = listPath.rfind('\\');
    if (slash == std::string::npos) return false;
    const std::string folder = listPath.substr(0, slash + 1);
    if (!editor::CQMEditorApp::IsFolderWritable(folder)) return false;
    const std::string dateFile = folder + "ORXLDate.txt";
    const std::string localDate = folder + "locORXLDate.txt";
    const std::string archive = folder + "orxl.zip";
    const std::string oldList = folder + "orxlOld.ref";
    const std::string noCache = qmcommon::Format("?nocache=%d", static_cast<int>(std::time(nullptr)));

    if (extend.DownloadURLToFileDialog((addresses.orxlDate + noCache).c_str(), dateFile.c_str()) == 0) {
        return false;
    }
    bool result = false;
    const std::string newest = FirstLine(dateFile);
    const std::string local = FirstLine(localDate);
    // The lines are compared as text, so their format must sort in date order, such as year,
    // month, day. A missing local line counts as older; an empty downloaded one ends the check.
    if (!newest.empty() && (local.empty() || local < newest)) {
        bool dontAsk = false;
        const int answer = ask(dontAsk);
        if (dontAsk) {
            options.checkForNewOrxl = 0;
            editor::CQMEditorApp::WriteProfileString("QMEditor", "CHECKFORNEWORXL", "0", "quillsgml.ini");
        }
        if (answer == win::IDYES) {
            if (extend.DownloadURLToFileDialog((addresses.orxlArchive + noCache).c_str(), archive.c_str()) != 0) {
                // CopyFile cannot overwrite a read-only file, so the earlier copy goes first. When
                // the present list cannot be copied, it is not replaced.
                Remove(oldList);
                const bool kept = !IsFile(listPath) || win::CopyFile(listPath.c_str(), oldList.c_str(), win::FALSE);
                if (kept && InstallList(extend, archive, folder, listPath)) {
                    Remove(localDate);
                    ui::ShowMessage("Quillmark Editor successfully obtained a new ORXL file.", "ORXL Updated",
                                    win::MB_OK | win::MB_ICONINFORMATION);
                    result = true;
                }
            }
            // Runs after a failed download too, to clear away a partial archive.
            Remove(archive);
            if (!result) {
                ui::ShowMessage(
                    "Quillmark Editor was unable to download a new ORXL file in place of older file " + listPath + ".",
                    "ORXL Not Updated", win::MB_OK | win::MB_ICONWARNING);
            }
        }
    }
    // The kept date makes the next check find nothing newer. After a refusal or a failure it stays
    // as it was, so the question can come again.
    if (result) win::MoveFileEx(dateFile.c_str(), localDate.c_str(), win::MOVEFILE_REPLACE_EXISTING);
    if (Exists(dateFile)) win::DeleteFile(dateFile.c_str());
    return result;
}

}  // namespace editor::shell
