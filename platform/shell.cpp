/*
 * Carries out shell file operations (move, copy, delete, rename) for SHFileOperation, which finds
 * the requested function in a table of actions and shows the closing error message. Move, copy and
 * delete first expand every source name into entries, then ask the user where the flags call for
 * it, and only then touch the disk, walking folders recursively. One Operation goes through all
 * the steps and carries the caller's record, where skips and cancels are noted, and the name of
 * the first failure. Each step returns 0 to go on, and a nonzero code ends the loops above it at
 * once. Nothing is rolled back, so entries handled before a failure stay moved, copied or deleted.
 */
#include "platform/shell.h"

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cp1252.h"
#include "platform/files.h"
#include "platform/find.h"
#include "platform/last_error.h"
#include "platform/paths.h"
#include "platform/shell_desktop.h"
#include "platform/text.h"
#include "platform/ui.h"

namespace win {

namespace {

// A file or folder an operation works on, by its full Windows path with its name as found.
struct Entry {
    std::string path;
    bool folder = false;
    // The default stands for "not known". RemoveFile tests for it before looking at single bits,
    // because this value has the read-only bit set as well.
    DWORD attributes = INVALID_FILE_ATTRIBUTES;  // as the search found them
};

// One file operation in progress: its record and the name its first failure concerns.
struct Operation {
    // A reference to the caller's own record, so what is set in fAnyOperationsAborted reaches the
    // caller directly.
    SHFILEOPSTRUCT& record;
    std::string failedName = {};

    bool Has(WORD flag) const { return (record.fFlags & flag) != 0; }
    bool Moves() const { return record.wFunc == FO_MOVE; }
    // Passes the code through, so a call's result can be wrapped whether it failed or not: 0
    // records nothing. Only the first failing name is kept, and that is the one the error message
    // shows.
    int Fail(const std::string& path, int code) {
        if (code != 0 && failedName.empty()) failedName = path;
        return code;
    }
    // Belongs straight after the failing call, before another system call can replace the last
    // error.
    int LastError(const std::string& path) { return Fail(path, static_cast<int>(GetLastError())); }
    // Both signals are needed: the flag tells the caller, and the nonzero code stops the loops.
    // SHFileOperation shows no error message for this code.
    int Cancelled() {
        record.fAnyOperationsAborted = TRUE;
        return ERROR_CANCELLED;
    }
};

// The names of a NUL-separated list ended by an empty name.
std::vector<std::string> NameList(const char* list) {
    std::vector<std::string> names;
    // Each step skips one name and its terminator, so "a\0b\0\0" gives a and b. A null list gives
    // no names, which lets an operation without targets leave pTo null.
    for (const char* p = list; p != nullptr && *p != '\0'; p += std::strlen(p) + 1) names.emplace_back(p);
    return names;
}

// Looks at the last part of the path only; a wildcard character in a folder name above it does not
// count.
bool HasWildcards(std::string_view path) { return LeafName(path).find_first_of("*?") != std::string::npos; }

DWORD AttributesOf(const std::string& path) { return GetFileAttributes(path.c_str()); }

bool IsFolder(const std::string& path) {
    DWORD attributes = AttributesOf(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Compares the host paths, so two spellings that HostPath maps to the same string count as one
// file.
bool SameFile(const std::string& a, const std::string& b) { return HostPath(a) == HostPath(b); }

bool Inside(const std::string& path, const std::string& folder) {
    // The added separator keeps a sibling with the same beginning out: C:\Docs\x is not inside
    // C:\Doc. The folder itself is not inside either. `folder` has to be a full path already, as
    // only `path` is completed here.
    std::string p = FoldCase(FullWindowsPath(path)), f = FoldCase(folder) + "\\";
    return p.compare(0, f.size(), f) == 0;
}

// ---- Finding the entries -------------------------------------------------------------

// The entries a pattern (or the one entry a plain name) finds, "." and ".." left out;
// false with the last error set when the search fails.
bool FindEntries(const std::string& pattern, bool filesOnly, std::vector<Entry>& out) {
    WIN32_FIND_DATA data;
    HANDLE search = FindFirstFile(pattern.c_str(), &data);
    if (search == INVALID_HANDLE_VALUE) return false;
    std::string folder = ParentFolder(pattern);
    do {
        std::string_view name = data.cFileName;
        bool folderEntry = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        // In a do-while loop `continue` goes on to the FindNextFile condition, so skipped entries
        // still advance the search.
        if (name == "." || name == ".." || (folderEntry && filesOnly)) continue;
        out.push_back({JoinPath(folder, name), folderEntry, data.dwFileAttributes});
    } while (FindNextFile(search, &data));
    FindClose(search);
    return true;
}

// Returns a finished list with the search closed, so callers can delete or move the entries while
// they loop over it.
std::vector<Entry> Children(const std::string& folder) {
    std::vector<Entry> children;
    FindEntries(JoinPath(folder, "*"), false, children);
    return children;
}

// The entries one source name stands for; a pattern matching nothing stands for none.
int Expand(Operation& op, const std::string& name, std::vector<Entry>& out) {
    std::string full = FullWindowsPath(name);
    if (full.empty()) return op.Fail(name, ERROR_PATH_NOT_FOUND);
    bool wildcards = HasWildcards(full);
    // FOF_FILESONLY filters only what a pattern finds; a folder given by its plain name is still
    // taken.
    if (FindEntries(full, wildcards && op.Has(FOF_FILESONLY), out)) return 0;
    DWORD error = GetLastError();
    // A missing plain name is an error, but a pattern without matches succeeds and adds nothing to
    // `out`.
    return wildcards && error == ERROR_FILE_NOT_FOUND ? 0 : op.Fail(full, static_cast<int>(error));
}

// Gives one list per name at the same index, which TransferAll relies on to pair sources with
// targets. Since all names are expanded before anything changes, a missing source stops the
// operation with the disk untouched.
int ExpandAll(Operation& op, const std::vector<std::string>& names, std::vector<std::vector<Entry>>& out) {
    out.resize(names.size());
    for (std::size_t i = 0; i < names.size(); ++i)
        if (int r = Expand(op, names[i], out[i])) return r;
    return 0;
}

// ---- Questions -------------------------------------------------------------------------

bool Ask(const std::string& text, const char* title) {
    return ui::ShowMessage(text, title, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

// Asks once for the whole operation, not per entry. `entries` must not be empty; DeleteAll returns
// before this when nothing was found.
bool ConfirmDelete(const Operation& op, const std::vector<Entry>& entries) {
    if (op.Has(FOF_NOCONFIRMATION)) return true;
    bool one = entries.size() == 1;
    std::string what =
        one ? "'" + LeafName(entries[0].path) + "'" : "these " + std::to_string(entries.size()) + " items";
    const char* title = !one                ? "Confirm Multiple File Delete"
                        : entries[0].folder ? "Confirm Folder Delete"
                                            : "Confirm File Delete";
    return Ask(op.Has(FOF_ALLOWUNDO) ? "Are you sure you want to send " + what + " to the Recycle Bin?"
                                     : "Are you sure you want to permanently delete " + what + "?",
               title);
}

// IDYES to replace the file, IDNO to skip it, IDCANCEL to stop.
int ConfirmReplace(const Operation& op, const std::string& target) {
    if (op.Has(FOF_NOCONFIRMATION)) return IDYES;
    return ui::ShowMessage("This folder already contains a file named '" + LeafName(target) +
                               "'.\n\nWould you like to replace the existing file?",
                           "Confirm File Replace", MB_YESNOCANCEL | MB_ICONQUESTION);
}

// ---- Delete ----------------------------------------------------------------------------

// A read-only file loses the attribute first, as the search found it.
int RemoveFile(Operation& op, const Entry& entry) {
    const std::string& path = entry.path;
    const DWORD attributes = entry.attributes;
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0 &&
        !SetFileAttributes(path.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY))
        return op.LastError(path);
    return DeleteFile(path.c_str()) ? 0 : op.LastError(path);
}

// Works depth first, because RemoveDirectory takes only an empty folder. The first failure stops
// the walk and leaves the folders above it in place.
int RemoveTree(Operation& op, const Entry& entry) {
    if (!entry.folder) return RemoveFile(op, entry);
    for (const Entry& child : Children(entry.path))
        if (int r = RemoveTree(op, child)) return r;
    return RemoveDirectory(entry.path.c_str()) ? 0 : op.LastError(entry.path);
}

// The unnamed parameter is there for the Action signature; deleting has no targets.
int DeleteAll(Operation& op, const std::vector<std::string>& sources, const std::vector<std::string>&) {
    std::vector<std::vector<Entry>> found;
    if (int r = ExpandAll(op, sources, found)) return r;
    std::vector<Entry> entries;
    for (const auto& list : found) entries.insert(entries.end(), list.begin(), list.end());
    if (entries.empty()) return 0;
    if (!ConfirmDelete(op, entries)) return op.Cancelled();
    for (const Entry& e : entries) {
        // The Recycle Bin takes an entry as a whole, so only permanent deletion walks the tree.
        int r = op.Has(FOF_ALLOWUNDO) ? op.Fail(e.path, static_cast<int>(MoveToRecycleBin(e.path))) : RemoveTree(op, e);
        if (r != 0) return r;
    }
    return 0;
}

// ---- Copy and move ---------------------------------------------------------------------

// The first free name of "X - Copy.ext", "X - Copy (2).ext", ... beside `target`.
std::string FreeName(const std::string& target, bool folder) {
    std::string leaf = LeafName(target);
    // Only a file's last dot starts an extension: "a.tar.gz" gives "a.tar - Copy.gz", while a
    // folder "v1.2" gives "v1.2 - Copy". With npos the stem below is the whole name.
    std::size_t dot = folder ? std::string::npos : leaf.rfind('.');
    std::string stem = leaf.substr(0, dot), extension = dot == std::string::npos ? "" : leaf.substr(dot);
    for (int n = 1;; ++n) {
        std::string name = stem + " - Copy" + (n == 1 ? "" : " (" + std::to_string(n) + ")");
        std::string candidate = JoinPath(ParentFolder(target), name + extension);
        if (AttributesOf(candidate) == INVALID_FILE_ATTRIBUTES) return candidate;
    }
}

// Declared ahead because TransferFolder and Transfer call each other for nested entries.
int Transfer(Operation& op, const Entry& entry, std::string target);

int TransferFile(Operation& op, const Entry& entry, const std::string& target) {
    // Both calls overwrite an existing target, so the question about replacing must be settled in
    // Transfer before this. MOVEFILE_COPY_ALLOWED lets a file move to another drive.
    BOOL done = op.Moves()
                    ? MoveFileEx(entry.path.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED)
                    : CopyFile(entry.path.c_str(), target.c_str(), FALSE);
    return done ? 0 : op.LastError(entry.path);
}

// A folder is renamed in one step when it can be; else (a merge into an existing folder,
// a move to another drive, a copy) its entries go one by one.
int TransferFolder(Operation& op, const Entry& entry, const std::string& target) {
    // Taken before the folder is created below, as afterwards the target would always exist.
    bool merge = AttributesOf(target) != INVALID_FILE_ATTRIBUTES;
    if (op.Moves() && !merge) {
        if (MoveFileEx(entry.path.c_str(), target.c_str(), 0)) return 0;
        // Only a move across drives falls through to going entry by entry; other errors end the
        // operation.
        if (GetLastError() != ERROR_NOT_SAME_DEVICE) return op.LastError(entry.path);
    }
    if (!merge && !CreateDirectory(target.c_str(), nullptr)) return op.LastError(target);
    // Children go through Transfer again, so name collisions deeper in a merge get the same checks
    // and questions as those at the top.
    for (const Entry& child : Children(entry.path))
        if (int r = Transfer(op, child, JoinPath(target, LeafName(child.path)))) return r;
    if (!op.Moves() || RemoveDirectory(entry.path.c_str())) return 0;
    // Entries the user chose to skip stay in the source folder.
    return GetLastError() == ERROR_DIR_NOT_EMPTY ? 0 : op.LastError(entry.path);
}

// Settles every conflict over the target name before handing on to the file or folder step.
// `target` is taken by value because FOF_RENAMEONCOLLISION may replace it with a free name. An
// existing folder met by a folder is merged without a question; only files ask.
int Transfer(Operation& op, const Entry& entry, std::string target) {
    if (SameFile(entry.path, target)) {
        if (!op.Has(FOF_RENAMEONCOLLISION)) return op.Fail(entry.path, DE_SAMEFILE);
        target = FreeName(target, entry.folder);
    } else if (entry.folder && Inside(target, entry.path)) {
        // Without this stop, a folder copied into itself would keep finding the copy being made
        // among its own children.
        return op.Fail(entry.path, DE_DESTSUBTREE);
    }
    DWORD there = AttributesOf(target);
    if (there != INVALID_FILE_ATTRIBUTES) {
        bool folderThere = (there & FILE_ATTRIBUTE_DIRECTORY) != 0;
        if (folderThere != entry.folder) return op.Fail(entry.path, entry.folder ? DE_FLDDESTISFILE : DE_FILEDESTISFLD);
        if (op.Has(FOF_RENAMEONCOLLISION)) {
            target = FreeName(target, entry.folder);
        } else if (!entry.folder) {
            int answer = ConfirmReplace(op, target);
            if (answer == IDCANCEL) return op.Cancelled();
            if (answer != IDYES) {
                // Skipping one file is noted for the caller but returns 0, so the remaining
                // entries still go on; only Cancel ends the operation.
                op.record.fAnyOperationsAborted = TRUE;
                return 0;
            }
        }
    }
    return entry.folder ? TransferFolder(op, entry, target) : TransferFile(op, entry, target);
}

// Makes a destination folder with the folders above it, after asking.
int MakeFolder(Operation& op, const std::string& folder) {
    if (IsFolder(folder)) return 0;
    if (!op.Has(FOF_NOCONFIRMATION) && !op.Has(FOF_NOCONFIRMMKDIR) &&
        !Ask("The folder '" + folder + "' does not exist.\n\nDo you want to create it?", "Confirm Folder Create"))
        return op.Cancelled();
    std::vector<std::string> missing;
    for (std::string f = folder; !IsFolder(f) && f.size() > 3; f = ParentFolder(f)) missing.push_back(f);
    for (auto it = missing.rbegin(); it != missing.rend(); ++it)
        if (!CreateDirectory(it->c_str(), nullptr)) return op.LastError(*it);
    return 0;
}

// Entries to one destination: into it when it is a folder or several entries go there
// (a pattern counts as several), else to that name.
int TransferTo(Operation& op, const std::vector<Entry>& entries, const std::string& destination, bool several) {
    // With nothing to transfer, no folder is made and no question is asked.
    if (entries.empty()) return 0;
    std::string dest = FullWindowsPath(destination);
    if (dest.empty()) return op.Fail(destination, ERROR_PATH_NOT_FOUND);
    const bool destIsFolder = IsFolder(dest);
    const bool into = several || destIsFolder;
    // A single plain source going to C:\New\b.txt needs only C:\New made, and b.txt becomes its
    // new name. With several sources the destination itself is the folder to make.
    if (!destIsFolder)
        if (int r = MakeFolder(op, into ? dest : ParentFolder(dest))) return r;
    for (const Entry& e : entries)
        if (int r = Transfer(op, e, into ? JoinPath(dest, LeafName(e.path)) : dest)) return r;
    return 0;
}

int TransferAll(Operation& op, const std::vector<std::string>& sources, const std::vector<std::string>& targets) {
    bool perSource = op.Has(FOF_MULTIDESTFILES);
    // sources[0] exists here, because SHFileOperation rejects an empty source list.
    if (perSource && targets.size() < sources.size()) return op.Fail(sources[0], DE_MANYSRC1DEST);
    std::vector<std::vector<Entry>> found;
    if (int r = ExpandAll(op, sources, found)) return r;
    if (perSource) {
        for (std::size_t i = 0; i < sources.size(); ++i)
            if (int r = TransferTo(op, found[i], targets[i], HasWildcards(sources[i]))) return r;
        return 0;
    }
    std::vector<Entry> entries;
    // Decided by what was asked for, not by what was found: "*.txt" matching one file still treats
    // the destination as a folder.
    bool several = sources.size() > 1;
    for (std::size_t i = 0; i < sources.size(); ++i) {
        entries.insert(entries.end(), found[i].begin(), found[i].end());
        several = several || HasWildcards(sources[i]);
    }
    // Without a target the entries go to the current folder. Targets after the first are not used
    // unless FOF_MULTIDESTFILES is set.
    return TransferTo(op, entries, targets.empty() ? "." : targets[0], several);
}

// ---- Rename ----------------------------------------------------------------------------

int Rename(Operation& op, const std::vector<std::string>& sources, const std::vector<std::string>& targets) {
    if (sources.size() != 1 || targets.size() != 1) return op.Fail(sources[0], DE_MANYSRC1DEST);
    std::string from = FullWindowsPath(sources[0]);
    // A bare new name stays in the source's folder.
    bool bare = targets[0].find_first_of("\\/:") == std::string::npos;
    std::string to = bare ? JoinPath(ParentFolder(from), targets[0]) : FullWindowsPath(targets[0]);
    // Compared without case, so a target folder spelled differently in case still counts as the
    // same folder.
    if (!EqualNoCase(ParentFolder(from), ParentFolder(to))) return op.Fail(from, DE_DIFFDIR);
    // With no flags the move does not replace an existing file; it fails and the error is
    // reported.
    return MoveFileEx(from.c_str(), to.c_str(), 0) ? 0 : op.LastError(from);
}

// ---- The operation ---------------------------------------------------------------------

using Action = int (*)(Operation&, const std::vector<std::string>&, const std::vector<std::string>&);

// One row per operation: the code in the record, the function that does it, and the words for its
// error message.
struct OperationKind {
    UINT func;
    Action act;
    const char* verb;
    const char* errorTitle;
};

// Move and copy share TransferAll; the steps below it tell them apart through Operation::Moves.
constexpr OperationKind kOperations[] = {
    {FO_MOVE, TransferAll, "move", "Error Moving File or Folder"},
    {FO_COPY, TransferAll, "copy", "Error Copying File or Folder"},
    {FO_DELETE, DeleteAll, "delete", "Error Deleting File or Folder"},
    {FO_RENAME, Rename, "rename", "Error Renaming File or Folder"},
};

struct ErrorText {
    int code;
    const char* text;
};

constexpr ErrorText kErrorTexts[] = {
    {ERROR_FILE_NOT_FOUND, "The system cannot find the file specified."},
    {ERROR_PATH_NOT_FOUND, "The system cannot find the path specified."},
    {ERROR_ACCESS_DENIED, "Access is denied."},
    {ERROR_WRITE_PROTECT, "The media is write protected."},
    {ERROR_DISK_FULL, "There is not enough space on the disk."},
    {ERROR_ALREADY_EXISTS, "Cannot create a file when that file already exists."},
    {ERROR_DIR_NOT_EMPTY, "The directory is not empty."},
    {DE_SAMEFILE, "The source and destination file names are the same."},
    {DE_MANYSRC1DEST, "There are more source files than destination files."},
    {DE_DIFFDIR, "A file cannot be renamed into another folder."},
    {DE_DESTSUBTREE, "The destination folder is a subfolder of the source folder."},
    {DE_FLDDESTISFILE, "A file with the name of the folder already exists."},
    {DE_FILEDESTISFLD, "A folder with the name of the file already exists."},
};

// For a copy that failed on C:\A\a.txt with ERROR_ACCESS_DENIED this gives "Cannot copy a.txt:
// Access is denied." A code without a row in kErrorTexts shows as its number, and an empty name is
// left out.
std::string ErrorMessage(const OperationKind& kind, const std::string& name, int code) {
    std::string reason = "Error " + std::to_string(code) + ".";
    for (const ErrorText& e : kErrorTexts)
        if (e.code == code) reason = e.text;
    return "Cannot " + std::string(kind.verb) + (name.empty() ? "" : " " + LeafName(name)) + ": " + reason;
}

}  // namespace

// A null record, an unknown function or an empty source list returns ERROR_INVALID_PARAMETER
// without a message box and leaves the record unchanged. Otherwise the result is 0, also when the
// user skipped files, or the code of the step that stopped the operation.
int SHFileOperation(SHFILEOPSTRUCT* record) {
    const OperationKind* kind = nullptr;
    for (const OperationKind& k : kOperations)
        if (record != nullptr && k.func == record->wFunc) kind = &k;
    if (kind == nullptr) return ERROR_INVALID_PARAMETER;
    std::vector<std::string> sources = NameList(record->pFrom);
    if (sources.empty()) return ERROR_INVALID_PARAMETER;
    record->fAnyOperationsAborted = FALSE;
    Operation op{*record};
    int result = kind->act(op, sources, NameList(record->pTo));
    // A cancel was the user's own choice and gets no error message.
    if (result != 0 && result != ERROR_CANCELLED && !op.Has(FOF_NOERRORUI))
        ui::ShowMessage(ErrorMessage(*kind, op.failedName, result), kind->errorTitle, MB_OK | MB_ICONERROR);
    return result;
}

}  // namespace win
