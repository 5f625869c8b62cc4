/*
 * Builds the path lists and the operation record for the shell's delete, copy and move. The
 * collection functions join folder, name and suffix into a list and pass it to DeleteFiles or
 * XFerFiles, which end it with NULs, fill in the default title and go through RunOperation to
 * SHFileOP. The shell's result code comes back unchanged from the single calls, and as true for 0
 * from the collection calls.
 */
#include "explorer/base/Tools_FileOps.h"

#include "explorer/base/Lib_Paths.h"
#include "explorer/base/TraceScope.h"
#include "platform/cp1252.h"
#include "platform/files.h"

namespace Tools {

namespace {

constexpr std::int32_t kDefaultFlags = 0x54;
// The shell reads paths until it meets an empty one, so a single path needs a second NUL after its
// own. A list from BuildList already ends each path with one, and the surplus does no harm.
const std::string kTwoNuls(2, '\0');

// Each name as folder + name + suffix followed by a NUL.
std::string BuildList(const std::string& folder, const std::vector<std::string>& names, const std::string& suffix) {
    std::string list;
    // The NUL is added as a character, because a "\0" literal would append nothing. Folder
    // "C:\A\", names x and y and suffix ".ini" give C:\A\x.ini, NUL, C:\A\y.ini, NUL.
    for (const std::string& name : names) list += folder + name + suffix + '\0';
    return list;
}

int RunOperation(win::UINT operation, const std::string& from, const std::string* to, std::int32_t flags,
                 const std::string& title) {
    win::SHFILEOPSTRUCT op{};
    op.hwnd = 0;
    op.wFunc = operation;
    // The record holds bare pointers into the caller's strings, which must live until the shell
    // returns.
    op.pFrom = from.c_str();
    op.pTo = to == nullptr ? nullptr : to->c_str();
    // Flags of 0 mean the defaults, so an operation with no flags at all cannot be asked for.
    op.fFlags = static_cast<win::WORD>(flags == 0 ? kDefaultFlags : flags);
    op.hNameMappings = nullptr;
    op.lpszProgressTitle = title.c_str();
    return SHFileOP(op);
}

void ClearReadOnly(const std::string& path) {
    const win::DWORD attributes = win::GetFileAttributes(path.c_str());
    // A file whose attributes cannot be read, such as a missing one, is passed over.
    if (attributes == win::INVALID_FILE_ATTRIBUTES) return;
    if ((attributes & win::FILE_ATTRIBUTE_READONLY) == 0) return;
    // Only the read-only bit is dropped: 0x21 (read-only and archive) becomes 0x20.
    win::SetFileAttributes(path.c_str(), attributes & ~win::FILE_ATTRIBUTE_READONLY);
}

}  // namespace

// The shell is called directly: this is the one place the explorer calls it.
int SHFileOP(win::SHFILEOPSTRUCT& op) {
    DebugTrace::TraceScope trace(3, "Tools:Function SHFileOP");
    return win::SHFileOperation(&op);
}

int DeleteFiles(const std::string& paths, std::int32_t flags, const std::string& title) {
    DebugTrace::TraceScope trace(3, "Tools:Function DeleteFiles");
    return RunOperation(win::FO_DELETE, paths + kTwoNuls, nullptr, flags, title.empty() ? "Deleting Files..." : title);
}

int XFerFiles(const std::string& source, const std::string& destination, std::int32_t operation, std::int32_t flags,
              const std::string& title) {
    DebugTrace::TraceScope trace(3, "Tools:Function XFerFiles");
    const std::string to = destination + kTwoNuls;
    const char* defaultTitle = operation == 2 ? "Copying files..." : "Moving files...";
    return RunOperation(static_cast<win::UINT>(operation), source + kTwoNuls, &to, flags,
                        title.empty() ? defaultTitle : title);
}

bool DeleteFileCollection(std::string folder, const std::vector<std::string>& names, const std::string& suffix,
                          std::int32_t flags) {
    DebugTrace::TraceScope trace(3, "Tools:Function DeleteFileCollection");
    folder = Lib::WithTrailingBackslash(folder);
    // Stops before the shell is handed a list without a path.
    if (names.empty()) return false;
    return DeleteFiles(win::FoldCase(BuildList(folder, names, suffix)), flags, "") == 0;
}

bool XFerFileCollection(std::string sourceFolder, std::string destFolder, const std::vector<std::string>& sourceNames,
                        const std::vector<std::string>* destNames, const std::string& sourceSuffix,
                        const std::string& destSuffix, std::int32_t operation, std::int32_t& flags,
                        bool clearReadOnly) {
    DebugTrace::TraceScope trace(3, "Tools:Function XFerFileCollection");
    if (sourceNames.empty()) return false;
    sourceFolder = Lib::WithTrailingBackslash(sourceFolder);
    destFolder = Lib::WithTrailingBackslash(destFolder);
    const std::string source = BuildList(sourceFolder, sourceNames, sourceSuffix);
    // A missing list, or one of another length, falls back to the plain folder, and the files keep
    // their source names.
    const bool multiDest = destNames != nullptr && destNames->size() == sourceNames.size();
    std::string destination = destFolder;
    if (multiDest) {
        // Without this flag the shell would not pair each source with its own target. It is set in
        // the caller's variable and stays there after the call.
        flags |= win::FOF_MULTIDESTFILES;
        destination = BuildList(destFolder, *destNames, destSuffix);
    }
    const std::string title =
        std::string(operation == 2 ? "Copying files" : "Moving files") + " from " + sourceFolder + " to " + destFolder;
    const bool ok = XFerFiles(win::FoldCase(source), win::FoldCase(destination), operation, flags, title) == 0;
    if (ok && clearReadOnly) {
        // The copies carry the destination names and suffix when a list was used, else
        // the source names and suffix.
        const std::vector<std::string>& names = multiDest ? *destNames : sourceNames;
        const std::string& suffix = multiDest ? destSuffix : sourceSuffix;
        for (const std::string& name : names) ClearReadOnly(destFolder + name + suffix);
    }
    return ok;
}

}  // namespace Tools
