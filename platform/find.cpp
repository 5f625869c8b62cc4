#include "platform/find.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "platform/cp1252.h"
#include "platform/drive_map.h"
#include "platform/file_io.h"
#include "platform/files.h"
#include "platform/folder_cache.h"
#include "platform/handles.h"
#include "platform/last_error.h"
#include "platform/paths.h"

namespace win {

namespace fs = std::filesystem;

namespace {

// The pattern's parts after the Windows reading: a '*' before a dot may not run past
// the name's last dot, '?' matches nothing at a dot or the end, a dot before a
// wildcard or at the end matches the end of the name too.
enum class Token { Literal, Star, StarBeforeDot, AnyChar, DotOrEnd };

struct PatternToken {
    Token kind;
    char folded = 0;
};

std::vector<PatternToken> Tokens(std::string_view pattern) {
    std::vector<PatternToken> tokens;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        char next = i + 1 < pattern.size() ? pattern[i + 1] : '\0';
        switch (pattern[i]) {
            case '*':
                tokens.push_back({next == '.' ? Token::StarBeforeDot : Token::Star});
                break;
            case '?':
                tokens.push_back({Token::AnyChar});
                break;
            case '.':
                if (next == '*' || next == '?' || next == '\0') tokens.push_back({Token::DotOrEnd});
                else tokens.push_back({Token::Literal, '.'});
                break;
            default:
                tokens.push_back({Token::Literal, FoldChar(pattern[i])});
        }
    }
    return tokens;
}

// Whether token `t` at name position `j` leads to a match, given whether the rest of
// the pattern matches from j (`here`) and from j + 1 (`after`), and whether this token
// matches from j + 1 (`again`, for the stars).
bool Step(const PatternToken& t, std::string_view name, std::size_t j, std::size_t lastDot, bool here, bool after,
          bool again) {
    bool end = j == name.size();
    char c = end ? '\0' : name[j];
    switch (t.kind) {
        case Token::Literal:
            return !end && FoldChar(c) == t.folded && after;
        case Token::Star:
            return here || (!end && again);
        case Token::StarBeforeDot:
            return here || (!end && j != lastDot && again);
        case Token::AnyChar:
            return end || c == '.' ? here : after;
        case Token::DotOrEnd:
            return end ? here : c == '.' && after;
    }
    return false;
}

// Whether the tokens of a pattern match the whole name.
bool Matches(const std::vector<PatternToken>& tokens, std::string_view name) {
    std::size_t lastDot = name.rfind('.');
    // rest[j]: whether the tokens from i + 1 on match the name from j; built from the end.
    std::vector<char> rest(name.size() + 1, 0), cur(name.size() + 1, 0);
    rest[name.size()] = 1;
    for (std::size_t i = tokens.size(); i-- > 0;) {
        for (std::size_t j = name.size() + 1; j-- > 0;) {
            bool after = j < name.size() && rest[j + 1];
            bool again = j < name.size() && cur[j + 1];
            cur[j] = Step(tokens[i], name, j, lastDot, rest[j], after, again);
        }
        std::swap(rest, cur);
    }
    return rest[0] != 0;
}

// The object behind a search handle: every match, found at FindFirstFile.
struct Search : HandleObject {
    std::vector<WIN32_FIND_DATA> entries;
    std::size_t next = 0;
};

std::optional<WIN32_FIND_DATA> Record(const fs::path& host, const Drive& drive, const std::string& name) {
    WIN32_FILE_ATTRIBUTE_DATA info{};
    if (name.empty() || name.size() >= MAX_PATH || !HostFileData(host, drive, name, info)) return std::nullopt;
    WIN32_FIND_DATA r{};
    r.dwFileAttributes = info.dwFileAttributes;
    r.ftCreationTime = info.ftCreationTime;
    r.ftLastAccessTime = info.ftLastAccessTime;
    r.ftLastWriteTime = info.ftLastWriteTime;
    r.nFileSizeHigh = info.nFileSizeHigh;
    r.nFileSizeLow = info.nFileSizeLow;
    std::memcpy(r.cFileName, name.data(), name.size());
    return r;
}

// The entries of a folder (its host names given) whose Windows names match, in NTFS order.
std::vector<WIN32_FIND_DATA> ListMatches(const fs::path& folder, const std::vector<std::string>& hostNames,
                                         const Drive& drive, std::string_view leaf, bool driveRoot) {
    std::vector<std::pair<std::string, WIN32_FIND_DATA>> found;
    const std::vector<PatternToken> pattern = Tokens(leaf);
    // Names are matched first; only the entries that match are looked at on the disk.
    const bool programFolder = IsProgramHostFolder(folder);
    for (const std::string& hostName : hostNames) {
        if (IsWorkFileName(hostName)) continue;
        std::string name = programFolder ? WindowsLeafName(folder, hostName) : Utf8ToCp1252(hostName);
        if (!Matches(pattern, name)) continue;
        if (auto r = Record(folder / hostName, drive, name)) found.emplace_back(FoldCase(name), *r);
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first < b.first : std::strcmp(a.second.cFileName, b.second.cFileName) < 0;
    });
    std::vector<WIN32_FIND_DATA> out;
    // The file system puts its "." and ".." first in every folder but a root.
    const std::pair<const char*, fs::path> dots[] = {{".", folder}, {"..", folder.parent_path()}};
    for (const auto& [dot, host] : dots)
        if (!driveRoot && MatchesPattern(leaf, dot))
            if (auto r = Record(host, drive, dot)) out.push_back(*r);
    for (auto& entry : found) out.push_back(entry.second);
    return out;
}

// The one entry a pattern without wildcards names, found as every path is.
std::vector<WIN32_FIND_DATA> FindNamed(const std::string& folder, std::string_view leaf, const Drive& drive) {
    fs::path host = HostPath(folder + "\\" + std::string(leaf));
    auto r = Record(host, drive, WindowsLeafName(host.parent_path(), host.filename().string()));
    if (!r) return {};
    return {*r};
}

struct PatternParts {
    std::string folder;
    std::string leaf;
};

PatternParts SplitPattern(std::string_view pattern) {
    auto slash = pattern.find_last_of("\\/");
    if (slash != std::string_view::npos)
        return {std::string(pattern.substr(0, slash + 1)), std::string(pattern.substr(slash + 1))};
    if (DriveLetterOf(pattern) != 0) return {std::string(pattern.substr(0, 2)), std::string(pattern.substr(2))};
    return {".", std::string(pattern)};
}

HANDLE FailSearch(DWORD code) {
    SetLastError(code);
    return INVALID_HANDLE_VALUE;
}

}  // namespace

bool MatchesPattern(std::string_view pattern, std::string_view name) { return Matches(Tokens(pattern), name); }

HANDLE FindFirstFile(const char* pattern, WIN32_FIND_DATA* data) {
    if (pattern == nullptr || data == nullptr) return FailSearch(ERROR_INVALID_PARAMETER);
    PatternParts parts = SplitPattern(pattern);
    if (parts.leaf.empty()) return FailSearch(ERROR_FILE_NOT_FOUND);
    std::string folder = FullWindowsPath(parts.folder);
    const Drive* drive = folder.empty() ? nullptr : FindDrive(folder[0]);
    if (drive == nullptr) return FailSearch(ERROR_PATH_NOT_FOUND);
    auto search = std::make_shared<Search>();
    if (parts.leaf.find_first_of("*?") != std::string::npos) {
        // The folder's names come from its listing, kept by the layer while it is current.
        const fs::path host = HostPath(folder);
        std::optional<std::vector<std::string>> names = FolderNames(host);
        if (!names) return FailSearch(ERROR_PATH_NOT_FOUND);
        search->entries = ListMatches(host, *names, *drive, parts.leaf, folder.size() == 3);
    } else {
        // A name found shows its folder there; only a name not found asks which is missing.
        search->entries = FindNamed(folder, parts.leaf, *drive);
        std::error_code ec;
        if (search->entries.empty() && !fs::is_directory(HostPath(folder), ec)) return FailSearch(ERROR_PATH_NOT_FOUND);
    }
    if (search->entries.empty()) return FailSearch(ERROR_FILE_NOT_FOUND);
    *data = search->entries[search->next++];
    return AddHandle(HandleKind::FindSearch, search);
}

BOOL FindNextFile(HANDLE handle, WIN32_FIND_DATA* data) {
    auto search = FindHandleAs<Search>(HandleKind::FindSearch, handle);
    if (search == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (search->next >= search->entries.size()) {
        SetLastError(ERROR_NO_MORE_FILES);
        return FALSE;
    }
    *data = search->entries[search->next++];
    return TRUE;
}

BOOL FindClose(HANDLE handle) {
    if (RemoveHandle(HandleKind::FindSearch, handle)) return TRUE;
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
}

}  // namespace win
