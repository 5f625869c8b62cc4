#include "platform/zip.h"

#include <zip.h>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

#include "platform/cp1252.h"
#include "platform/file_io.h"
#include "platform/file_links.h"
#include "platform/files.h"
#include "platform/find.h"
#include "platform/last_error.h"
#include "platform/paths.h"
#include "platform/ui.h"
#include "platform/vb_error.h"
#include "platform/volumes.h"
#include "platform/zip_deflate.h"

namespace win::zip {

namespace fs = std::filesystem;

namespace {

// ---- Property values, converted as automation converts them.

std::optional<long> ParseNumber(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    long number = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return number;
}

std::optional<bool> BooleanWord(std::string_view text) {
    if (EqualNoCase(text, "True")) return true;
    if (EqualNoCase(text, "False")) return false;
    return std::nullopt;
}

bool ToBool(const Value& value) {
    if (const bool* b = std::get_if<bool>(&value)) return *b;
    if (const std::int16_t* n = std::get_if<std::int16_t>(&value)) return *n != 0;
    const std::string& text = std::get<std::string>(value);
    if (auto word = BooleanWord(text)) return *word;
    if (auto number = ParseNumber(text)) return *number != 0;
    throw vb::Error(13);
}

std::int16_t ToShort(const Value& value) {
    if (const bool* b = std::get_if<bool>(&value)) return *b ? -1 : 0;
    if (const std::int16_t* n = std::get_if<std::int16_t>(&value)) return *n;
    const std::string& text = std::get<std::string>(value);
    if (auto word = BooleanWord(text)) return *word ? -1 : 0;
    auto number = ParseNumber(text);
    if (!number) throw vb::Error(13);
    if (*number < -32768 || *number > 32767) throw vb::Error(6);
    return static_cast<std::int16_t>(*number);
}

std::string ToText(const Value& value) {
    if (const bool* b = std::get_if<bool>(&value)) return *b ? "True" : "False";
    if (const std::int16_t* n = std::get_if<std::int16_t>(&value)) return std::to_string(*n);
    return std::get<std::string>(value);
}

// The value converted to the type of `like`.
Value ConvertLike(const Value& value, const Value& like) {
    if (std::holds_alternative<bool>(like)) return ToBool(value);
    if (std::holds_alternative<std::int16_t>(like)) return ToShort(value);
    return ToText(value);
}

// ---- Archives and folders.

struct ArchiveCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;

// Opens an archive for reading, its central directory checked; kOk or the failure.
std::int16_t OpenArchive(const std::string& winPath, Archive& archive) {
    if (winPath.empty()) return kBadArguments;
    const fs::path host = HostPath(winPath);
    std::error_code ec;
    if (host.empty() || !fs::is_regular_file(host, ec)) return kArchiveNotFound;
    int error = 0;
    archive.reset(zip_open(host.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error));
    return archive ? kOk : kCorruptArchive;
}

bool IsFolder(const std::string& winPath) {
    const DWORD attributes = GetFileAttributes(winPath.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// The folder path without trailing backslashes, a drive root ("C:\\") kept whole.
std::string WithoutTrailingBackslash(std::string winFolder) {
    while (winFolder.size() > 3 && winFolder.back() == '\\') winFolder.pop_back();
    return winFolder;
}

std::string ParentOf(const std::string& winPath) {
    const std::size_t at = winPath.find_last_of('\\');
    return at == std::string::npos ? std::string() : winPath.substr(0, at);
}

// The last part of a path or member name ("\\" or "/" between parts).
std::string LeafOf(const std::string& path) {
    const std::size_t at = path.find_last_of("\\/");
    return at == std::string::npos ? path : path.substr(at + 1);
}

// Creates the folder and its missing parents through the layer, which refuses writes on
// read-only drives; true when the folder exists afterwards.
bool MakeFolders(const std::string& winFolder) {
    if (IsFolder(winFolder)) return true;
    const std::string parent = ParentOf(winFolder);
    if (parent.empty() || parent == winFolder || !MakeFolders(parent)) return false;
    return CreateDirectory(winFolder.c_str(), nullptr) || IsFolder(winFolder);
}

// The host path with every link resolved (the part that does not exist yet as written);
// nothing when it cannot be resolved.
std::optional<fs::path> Resolved(const fs::path& host) {
    std::error_code ec;
    fs::path resolved = fs::weakly_canonical(host, ec);
    if (ec) return std::nullopt;
    return resolved;
}

// True when a resolved path lies inside a resolved folder.
bool Below(const fs::path& resolved, const fs::path& base) {
    auto [baseEnd, ignored] = std::mismatch(base.begin(), base.end(), resolved.begin(), resolved.end());
    return baseEnd == base.end();
}

// True when the host path, with every link resolved, lies inside the root folder.
bool InsideFolder(const fs::path& host, const fs::path& root) {
    const std::optional<fs::path> resolved = Resolved(host);
    const std::optional<fs::path> base = resolved ? Resolved(root) : std::nullopt;
    return base && Below(*resolved, *base);
}

// Tells the progress handler of the item about to be done (the flag property set); true
// when it answers cancel.
bool CancelledAt(const Control& control, DispId statusFlag, const std::string& item, std::size_t done,
                 std::size_t total) {
    if (!control.GetBool(statusFlag) || !control.onProgress) return false;
    return control.onProgress(item, static_cast<std::int16_t>(done * 100 / total)) != 0;
}

// ---- Extraction.

// A part of a member's name as Windows names it: trailing dots and blanks dropped.
std::string_view WindowsNamePart(std::string_view part) {
    while (!part.empty() && (part.back() == '.' || part.back() == ' ')) part.remove_suffix(1);
    return part;
}

// The member's name as a relative Windows path, each part under its Windows name, or
// nothing when the name is absolute, names a drive (or a stream), or has a part that
// Windows name rules leave empty ("..", "...", ". ", "x/..."): such a part would name the
// folder above, or the folder itself.
std::optional<std::string> RelativePath(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.front() == '\\') return std::nullopt;
    if (name.find(':') != std::string_view::npos) return std::nullopt;
    std::string path;
    std::size_t from = 0;
    while (from <= name.size()) {
        const std::size_t end = std::min(name.find_first_of("/\\", from), name.size());
        const std::string_view raw = name.substr(from, end - from);
        from = end + 1;
        if (raw.empty()) continue;  // doubled separators, or the "/" that ends a folder
        const std::string_view part = WindowsNamePart(raw);
        if (part.empty()) return std::nullopt;
        path += (path.empty() ? "" : "\\") + std::string(part);
    }
    if (path.empty()) return std::nullopt;
    return path;
}

bool IsLink(zip_t* archive, zip_uint64_t index) {
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0) return false;
    return system == ZIP_OPSYS_UNIX && ((attributes >> 16) & S_IFMT) == S_IFLNK;
}

std::vector<std::string> Patterns(const std::string& filespec) {
    std::vector<std::string> patterns;
    std::size_t from = 0;
    while (from < filespec.size()) {
        const std::size_t end = std::min(filespec.find(' ', from), filespec.size());
        if (end > from) patterns.push_back(filespec.substr(from, end - from));
        from = end + 1;
    }
    if (patterns.empty()) patterns.push_back("*.*");
    return patterns;
}

struct Member {
    zip_uint64_t index = 0;
    std::string path;  // relative Windows path
    bool folder = false;
    time_t modified = 0;
    zip_uint64_t size = 0;  // as the archive declares it
};

class Extraction {
public:
    explicit Extraction(UnzipControl& control) : control_(control) {}

    std::int16_t Run() {
        destination_ = WithoutTrailingBackslash(control_.GetText(UnzipControl::Destination));
        if (destination_.empty()) return kBadArguments;
        Archive archive;
        if (std::int16_t code = OpenArchive(control_.GetText(UnzipControl::ZIPFile), archive)) return code;
        archive_ = archive.get();
        if (std::int16_t code = Select()) return code;
        if (!FitsOnDrive()) return kWriteFailed;
        if (std::int16_t code = Verify()) return code;
        if (!MakeFolders(destination_)) return kWriteFailed;
        destinationResolved_ = Resolved(HostPath(destination_));
        for (std::size_t i = 0; i < members_.size(); ++i) {
            if (std::int16_t code = Extract(members_[i], i)) return code;
        }
        return kOk;
    }

private:
    // The members matching the filter; any of them unsafe refuses the whole extraction.
    std::int16_t Select() {
        const std::vector<std::string> patterns = Patterns(control_.GetText(UnzipControl::Filespec));
        const bool flat = control_.GetBool(UnzipControl::NoDirectoryNamesFlag);
        const bool noFolders = control_.GetBool(UnzipControl::NoDirectoryItemsFlag) || flat;
        const zip_int64_t count = zip_get_num_entries(archive_, 0);
        for (zip_int64_t i = 0; i < count; ++i) {
            const char* raw = zip_get_name(archive_, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
            if (raw == nullptr) return kCorruptArchive;
            const std::string name = Utf8ToCp1252(raw);
            Member member{.index = static_cast<zip_uint64_t>(i),
                          .folder = !name.empty() && (name.back() == '/' || name.back() == '\\')};
            std::optional<std::string> path = RelativePath(name);
            const std::string leaf = path ? LeafOf(*path) : LeafOf(name);
            const bool matches = std::any_of(patterns.begin(), patterns.end(),
                                             [&](const std::string& p) { return MatchesPattern(p, leaf); });
            if (!matches || (member.folder && noFolders)) continue;
            if (!path || IsLink(archive_, member.index)) return kUnsafeMember;
            member.path = flat ? LeafOf(*path) : *path;
            // The whole target must fit the Windows path limit the rest of the system has.
            if (destination_.size() + 1 + member.path.size() >= MAX_PATH) return kUnsafeMember;
            zip_stat_t stat;
            if (zip_stat_index(archive_, member.index, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE))
                return kCorruptArchive;
            member.size = stat.size;
            if (stat.valid & ZIP_STAT_MTIME) member.modified = stat.mtime;
            members_.push_back(std::move(member));
        }
        return members_.empty() ? kNothingMatched : kOk;
    }

    // What the members declare must fit in the free space of the destination's drive
    // (its capacity in the drive map, else its host file system) before anything is
    // written; a refusal is a full disk.
    bool FitsOnDrive() const {
        zip_uint64_t total = 0;
        for (const Member& member : members_) {
            if (member.size > ~zip_uint64_t{0} - total) return Fail(ERROR_DISK_FULL);
            total += member.size;
        }
        const std::string root = FullWindowsPath(destination_).substr(0, 3);
        std::uint64_t free = 0;
        if (!GetDiskFreeSpaceEx(root.c_str(), &free, nullptr, nullptr)) return true;
        return total <= free || Fail(ERROR_DISK_FULL);
    }

    static bool Fail(DWORD code) {
        SetLastError(code);
        return false;
    }

    // Makes the member's folders walking once down from the destination; a folder made or
    // found earlier in this extraction is not looked at again.
    bool MakeMemberFolders(const std::string& relative) {
        std::string folder = destination_;
        std::size_t from = 0;
        while (from < relative.size()) {
            const std::size_t end = std::min(relative.find('\\', from), relative.size());
            folder += "\\" + relative.substr(from, end - from);
            from = end + 1;
            if (!made_.insert(FoldCase(folder)).second) continue;
            if (!IsFolder(folder) && !CreateDirectory(folder.c_str(), nullptr) && !IsFolder(folder)) return false;
        }
        return true;
    }

    // Reads every selected member through once, so a member that fails its check stops
    // the extraction before anything is written.
    std::int16_t Verify() {
        for (const Member& member : members_) {
            if (member.folder) continue;
            if (std::int16_t code = Read(member, [](std::string_view) { return true; })) return code;
        }
        return kOk;
    }

    template <class Sink>
    std::int16_t Read(const Member& member, Sink&& sink) {
        zip_file_t* file = zip_fopen_index(archive_, member.index, 0);
        if (file == nullptr) return kCorruptArchive;
        std::int16_t code = kOk;
        std::vector<char> buffer(1 << 16);
        zip_uint64_t total = 0;
        for (;;) {
            const zip_int64_t read = zip_fread(file, buffer.data(), buffer.size());
            if (read < 0) code = kCorruptArchive;
            if (read <= 0) break;
            // A member that gives more than it declared is damaged (or made to flood).
            total += static_cast<zip_uint64_t>(read);
            if (total > member.size) {
                code = kCorruptArchive;
                break;
            }
            if (!sink(std::string_view(buffer.data(), static_cast<std::size_t>(read)))) {
                code = kWriteFailed;
                break;
            }
        }
        if (zip_fclose(file) != 0 && code == kOk) code = kCorruptArchive;
        return code;
    }

    std::int16_t Extract(const Member& member, std::size_t done) {
        const std::string target = destination_ + "\\" + member.path;
        if (CancelledAt(control_, UnzipControl::MinorStatusFlag, member.path, done, members_.size())) return kCancelled;
        const fs::path targetHost = HostPath(target);
        struct stat st {};
        const bool present = ::lstat(targetHost.c_str(), &st) == 0;
        if (!InsideDestination(targetHost, present && S_ISLNK(st.st_mode))) return kUnsafeMember;
        const std::string folders = member.folder ? member.path : ParentOf(member.path);
        if (!MakeMemberFolders(folders)) return kWriteFailed;
        if (member.folder) return kOk;
        // Making the folders above the target cannot make the target: a name missing on the
        // host needs no lookup of its attributes.
        const DWORD attributes = present ? GetFileAttributes(target.c_str()) : INVALID_FILE_ATTRIBUTES;
        if (attributes != INVALID_FILE_ATTRIBUTES) {
            if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return kWriteFailed;
            const std::int16_t answer = OverwriteAnswer(target);
            if (answer == IDCANCEL) return kCancelled;
            if (answer != IDYES) return kOk;
        }
        return Write(member, target, targetHost);
    }

    // A link already lying in the destination must not lead the member out of it. The
    // folders resolved are kept for the extraction (its members share a few folders, and
    // what it makes in them is never a link): only a link in the member's own place is
    // resolved again.
    bool InsideDestination(const fs::path& targetHost, bool link) {
        if (!destinationResolved_) return false;
        const fs::path folder = targetHost.parent_path();
        auto [at, fresh] = resolvedFolders_.try_emplace(folder.native());
        if (fresh) at->second = Resolved(folder);
        if (!at->second) return false;
        const std::optional<fs::path> resolved = link ? Resolved(targetHost) : *at->second / targetHost.filename();
        return resolved && Below(*resolved, *destinationResolved_);
    }

    std::int16_t Write(const Member& member, const std::string& target, const fs::path& targetHost) {
        AtomicWriter writer(target);
        if (!writer.IsOpen()) return kWriteFailed;
        if (std::int16_t code = Read(member, [&](std::string_view bytes) { return writer.Write(bytes); })) return code;
        if (!writer.Commit()) return kWriteFailed;
        if (member.modified != 0) {
            std::error_code ignored;
            const auto since = std::chrono::system_clock::from_time_t(member.modified);
            fs::last_write_time(targetHost, std::chrono::file_clock::from_sys(since), ignored);
        }
        return kOk;
    }

    // Replace an existing file? Without the overwrite flag the caller's handler is asked,
    // and when it leaves the answer open (0), the user.
    std::int16_t OverwriteAnswer(const std::string& target) {
        if (control_.GetBool(UnzipControl::OverwriteFlag)) return IDYES;
        Question question{.messageId = kOverwriteMessage,
                          .boxType = kOverwriteBoxType,
                          .text = target + kOverwriteText,
                          .title = "Confirm File Overwrite"};
        std::int16_t answer = 0;
        if (control_.GetBool(UnzipControl::MessageCallbackFlag) && control_.onQuestion)
            answer = control_.onQuestion(question);
        if (answer != 0) return answer;
        return static_cast<std::int16_t>(
            MessageBox(0, question.text.c_str(), question.title.c_str(), MB_YESNO | MB_ICONQUESTION));
    }

    UnzipControl& control_;
    zip_t* archive_ = nullptr;
    std::string destination_;
    std::optional<fs::path> destinationResolved_;
    std::map<std::string, std::optional<fs::path>> resolvedFolders_;  // by host folder
    std::vector<Member> members_;
    std::set<std::string> made_;  // folded Windows paths of the folders that exist
};

// ---- Writing an archive.

struct Item {
    std::string winPath;
    std::string member;  // name in the archive, "/" between folders
    bool folder = false;
    fs::path host;
};

struct ItemSearch {
    std::string pattern;
    bool recurse = false;
    bool flat = false;
    bool hidden = false;
    std::string archiveFolded;  // the archive itself is never taken into itself
    fs::path rootHost;          // the folder zipped, its links resolved
};

// A folder's identity on the host, so that one reached again through a link is known.
using FolderId = std::pair<dev_t, ino_t>;

// Walks the folder tree as archivers do: a link is followed only when it stays inside the
// folder zipped, and no folder is entered twice (two links to "." would never end).
class Collector {
public:
    Collector(const ItemSearch& search, std::vector<Item>& items) : search_(search), items_(items) {}

    void Folder(const std::string& folder, const fs::path& folderHost, const std::string& prefix) {
        if (!Enter(folderHost)) return;
        WIN32_FIND_DATA data{};
        const std::string all = folder + "\\*";
        const HANDLE handle = FindFirstFile(all.c_str(), &data);
        if (handle == INVALID_HANDLE_VALUE) return;
        do {
            const std::string name = data.cFileName;
            if (name == "." || name == "..") continue;
            if (!search_.hidden && (data.dwFileAttributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM))) continue;
            const std::string path = folder + "\\" + name;
            const fs::path host = HostPath(path);
            // The search marks a link as a reparse point.
            if ((data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 && !InsideFolder(host, search_.rootHost))
                continue;
            if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                if (!search_.recurse || Visited(host)) continue;
                if (!search_.flat) items_.push_back({path, prefix + name + "/", true, host});
                Folder(path, host, search_.flat ? prefix : prefix + name + "/");
            } else if (MatchesPattern(search_.pattern, name) && FoldCase(path) != search_.archiveFolded) {
                items_.push_back({path, prefix + name, false, host});
            }
        } while (FindNextFile(handle, &data));
        FindClose(handle);
    }

private:
    static std::optional<FolderId> IdOf(const fs::path& host) {
        struct stat st {};
        if (::stat(host.c_str(), &st) != 0) return std::nullopt;
        return FolderId{st.st_dev, st.st_ino};
    }

    bool Visited(const fs::path& host) const {
        const auto id = IdOf(host);
        return !id || visited_.count(*id) != 0;
    }

    // True the first time a folder is entered.
    bool Enter(const fs::path& host) {
        const auto id = IdOf(host);
        return id && visited_.insert(*id).second;
    }

    const ItemSearch& search_;
    std::vector<Item>& items_;
    std::set<FolderId> visited_;
};

// The item list split into its folder and its file pattern: a folder alone stands for
// every file in it.
std::pair<std::string, std::string> SplitItemList(const std::string& list) {
    if (IsFolder(list)) return {WithoutTrailingBackslash(list), "*.*"};
    return {ParentOf(list), LeafOf(list)};
}

// The bytes a buffer source holds after its archive was closed.
std::int16_t Contents(zip_source_t* buffer, std::string& bytes) {
    zip_stat_t stat;
    if (zip_source_stat(buffer, &stat) != 0 || zip_source_open(buffer) != 0) return kWriteFailed;
    bytes.resize(static_cast<std::size_t>(stat.size));
    const zip_int64_t read = zip_source_read(buffer, bytes.data(), bytes.size());
    zip_source_close(buffer);
    return read == static_cast<zip_int64_t>(bytes.size()) ? kOk : kWriteFailed;
}

// An archive built in memory by `add`: kOk with its bytes, or the failure's code.
std::int16_t BuildInMemory(const std::function<std::int16_t(zip_t*)>& add, std::string& bytes) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_t* archive = buffer ? zip_open_from_source(buffer, ZIP_TRUNCATE, &error) : nullptr;
    zip_error_fini(&error);
    if (archive == nullptr) {
        if (buffer) zip_source_free(buffer);
        return kWriteFailed;
    }
    zip_source_keep(buffer);
    std::int16_t code = add(archive);
    if (code == kOk && zip_close(archive) != 0) code = kReadFailed;
    if (code != kOk) zip_discard(archive);
    if (code == kOk) code = Contents(buffer, bytes);
    zip_source_free(buffer);
    return code;
}

// An archive written to its file through an AtomicWriter as libzip makes it: libzip writes
// the members in turn and goes back only to complete each one's local header. The file is
// put in place when the archive is closed; a failure leaves the old file whole.
struct WriterSink {
    AtomicWriter& writer;
    zip_error_t error{};

    zip_int64_t Command(void* data, zip_uint64_t length, zip_source_cmd_t cmd) {
        std::FILE* stream = writer.Stream();
        switch (cmd) {
            case ZIP_SOURCE_STAT:
                // No archive to read: the one written is new.
                zip_error_set(&error, ZIP_ER_READ, ENOENT);
                return -1;
            case ZIP_SOURCE_BEGIN_WRITE:
                return writer.IsOpen() ? 0 : Failed(ZIP_ER_OPEN);
            case ZIP_SOURCE_WRITE:
                return writer.Write({static_cast<const char*>(data), static_cast<std::size_t>(length)})
                           ? static_cast<zip_int64_t>(length)
                           : Failed(ZIP_ER_WRITE);
            case ZIP_SOURCE_TELL_WRITE: {
                const off_t at = ::ftello(stream);
                return at < 0 ? Failed(ZIP_ER_TELL) : static_cast<zip_int64_t>(at);
            }
            case ZIP_SOURCE_SEEK_WRITE: {
                const auto* seek = ZIP_SOURCE_GET_ARGS(zip_source_args_seek_t, data, length, &error);
                if (seek == nullptr) return -1;
                return ::fseeko(stream, static_cast<off_t>(seek->offset), seek->whence) == 0 ? 0 : Failed(ZIP_ER_SEEK);
            }
            case ZIP_SOURCE_COMMIT_WRITE:
                return writer.Commit() ? 0 : Failed(ZIP_ER_WRITE);
            case ZIP_SOURCE_ROLLBACK_WRITE:
            case ZIP_SOURCE_FREE:
                // The writer drops its temporary file when it goes uncommitted.
                return 0;
            case ZIP_SOURCE_ERROR:
                return zip_error_to_data(&error, data, length);
            case ZIP_SOURCE_SUPPORTS:
                // libzip opens for writing only a source that could be read as well.
                return zip_source_make_command_bitmap(
                    ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_SEEK, ZIP_SOURCE_TELL,
                    ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, ZIP_SOURCE_BEGIN_WRITE, ZIP_SOURCE_WRITE,
                    ZIP_SOURCE_SEEK_WRITE, ZIP_SOURCE_TELL_WRITE, ZIP_SOURCE_COMMIT_WRITE, ZIP_SOURCE_ROLLBACK_WRITE,
                    ZIP_SOURCE_REMOVE, -1);
            default:
                return Failed(ZIP_ER_OPNOTSUPP);
        }
    }

    zip_int64_t Failed(int code) {
        zip_error_set(&error, code, errno);
        return -1;
    }
};

// An archive built by `add` and written through the writer as it is built: kOk once it is in
// place, or the failure's code.
std::int16_t BuildThrough(const std::function<std::int16_t(zip_t*)>& add, AtomicWriter& writer) {
    WriterSink sink{writer};
    zip_error_init(&sink.error);
    const zip_source_callback command = [](void* opaque, void* data, zip_uint64_t length,
                                           zip_source_cmd_t cmd) -> zip_int64_t {
        return static_cast<WriterSink*>(opaque)->Command(data, length, cmd);
    };
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* file = zip_source_function_create(command, &sink, &error);
    zip_t* archive = file ? zip_open_from_source(file, ZIP_CREATE | ZIP_TRUNCATE, &error) : nullptr;
    zip_error_fini(&error);
    std::int16_t code = kWriteFailed;
    if (archive == nullptr) {
        if (file) zip_source_free(file);
    } else {
        code = add(archive);
        if (code == kOk && zip_close(archive) != 0) code = kWriteFailed;
        if (code != kOk) zip_discard(archive);
    }
    zip_error_fini(&sink.error);
    return code;
}

constexpr time_t kStamp = 315532800;  // 1980-01-01, the first time a zip entry can hold

// A pieced member's bytes as a libzip source: its pieces asked for in turn as the archive
// reads, with their declared total.
struct PiecedSource {
    const PiecedMember& member;
    std::string piece;
    std::size_t next = 0;  // the index of the piece asked for next
    std::size_t at = 0;    // what of `piece` was read
    std::uint64_t given = 0;
    bool ended = false;
    zip_error_t error{};

    zip_int64_t Open() {
        piece.clear();
        next = at = 0;
        given = 0;
        ended = false;
        return 0;
    }

    // The last piece goes: the archive keeps its sources until it is closed.
    zip_int64_t Close() {
        LetGo(piece);
        return 0;
    }

    // The next bytes into `data`; 0 at the end, -1 when the pieces fail or miss their total.
    zip_int64_t Read(void* data, zip_uint64_t length) {
        while (at == piece.size() && !ended) {
            piece.clear();
            at = 0;
            if (!member.piece(next++, piece)) return Failed();
            given += piece.size();
            ended = piece.empty();
            if (given > member.size || (ended && given != member.size)) return Failed();
        }
        const std::size_t count = std::min<std::size_t>(static_cast<std::size_t>(length), piece.size() - at);
        std::copy_n(piece.data() + at, count, static_cast<char*>(data));
        at += count;
        return static_cast<zip_int64_t>(count);
    }

    zip_int64_t Failed() {
        zip_error_set(&error, ZIP_ER_READ, EIO);
        return -1;
    }

    zip_int64_t Stat(void* data, zip_uint64_t length) {
        zip_stat_t* stat = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, length, &error);
        if (stat == nullptr) return -1;
        zip_stat_init(stat);
        stat->valid = ZIP_STAT_SIZE | ZIP_STAT_MTIME;
        stat->size = member.size;
        stat->mtime = kStamp;
        return sizeof(zip_stat_t);
    }
};

// A member of the source, deflated at the level, with a fixed time stamp.
std::int16_t AddMember(zip_t* archive, const std::string& name, zip_source_t* source, int level) {
    if (source == nullptr) return kWriteFailed;
    const zip_int64_t index = zip_file_add(archive, Cp1252ToUtf8(name).c_str(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        zip_source_free(source);
        return kWriteFailed;
    }
    zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE,
                             static_cast<zip_uint32_t>(std::clamp(level, 1, 9)));
    zip_file_set_mtime(archive, static_cast<zip_uint64_t>(index), kStamp, 0);
    return kOk;
}

// A member from memory, deflated through the thread's kept stream as the archive reads it,
// its stream let go once the archive has copied it.
std::int16_t AddFromMemory(zip_t* archive, const std::string& name, const std::string& content, int level) {
    auto bytes = std::make_shared<DeflatedBytes>();
    const auto deflate = [bytes, &content, level]() -> const DeflatedBytes& {
        DeflateAsArchive(content, level, *bytes);
        bytes->modified = kStamp;
        return *bytes;
    };
    const auto taken = [bytes] { LetGo(bytes->deflated); };
    return AddDeflatedMember(archive, Cp1252ToUtf8(name), std::clamp(level, 1, 9), deflate, taken) ? kOk : kWriteFailed;
}

// Members from memory and pieced members in their places.
std::int16_t AddMembers(zip_t* archive, const std::vector<std::pair<std::string, std::string>>& members, int level,
                        const std::vector<PiecedMember>& pieced) {
    for (std::size_t i = 0; i <= members.size(); ++i) {
        for (const PiecedMember& member : pieced)
            if (std::min(member.place, members.size()) == i)
                if (const std::int16_t code = AddMember(
                        archive, member.name,
                        StateSource(archive, std::make_unique<PiecedSource>(PiecedSource{.member = member})), level))
                    return code;
        if (i == members.size()) break;
        const auto& [name, content] = members[i];
        if (const std::int16_t code = AddFromMemory(archive, name, content, level)) return code;
    }
    return kOk;
}

}  // namespace

static_assert(DeflatedMember::kWhole == Deflater::kWholeLimit);

struct DeflatedMember::Stream {
    std::string name;
    Deflater deflater;
    DeflatedBytes bytes;
};

DeflatedMember::DeflatedMember(std::string name, int level)
    : stream_(new Stream{std::move(name), Deflater(level), {}}) {
    stream_->deflater.Begin(stream_->bytes);
    stream_->bytes.modified = kStamp;
}

DeflatedMember::~DeflatedMember() = default;

void DeflatedMember::Write(std::string_view bytes) { stream_->deflater.Write(bytes); }

bool DeflatedMember::Finish(std::string_view last) { return stream_->deflater.Finish(last); }

namespace {

std::int16_t AddDeflated(zip_t* archive, const std::vector<const DeflatedMember*>& members) {
    for (const DeflatedMember* member : members) {
        const DeflatedMember::Stream& stream = member->Deflated();
        if (!stream.bytes.ok) return kWriteFailed;
        const DeflatedBytes& bytes = stream.bytes;
        if (!AddDeflatedMember(
                archive, Cp1252ToUtf8(stream.name), stream.deflater.Level(),
                [&bytes]() -> const DeflatedBytes& { return bytes; }, nullptr))
            return kWriteFailed;
    }
    return kOk;
}

class ArchiveWriter {
public:
    explicit ArchiveWriter(ZipControl& control) : control_(control) {}

    std::int16_t Run() {
        const std::string archive = control_.GetText(ZipControl::ZIPFile);
        const std::string list = control_.GetText(ZipControl::ItemList);
        if (archive.empty() || list.empty()) return kBadArguments;
        auto [folder, pattern] = SplitItemList(list);
        if (folder.empty() || !IsFolder(folder)) return kNothingMatched;
        const ItemSearch search{.pattern = pattern,
                                .recurse = control_.GetBool(ZipControl::RecurseFlag),
                                .flat = control_.GetBool(ZipControl::NoDirectoryNamesFlag),
                                .hidden = control_.GetBool(ZipControl::IncludeSysandHiddenFlag),
                                .archiveFolded = FoldCase(FullWindowsPath(archive)),
                                .rootHost = HostPath(folder)};
        std::vector<Item> items;
        Collector(search, items).Folder(folder, search.rootHost, "");
        if (std::none_of(items.begin(), items.end(), [](const Item& i) { return !i.folder; })) return kNothingMatched;
        std::string bytes;
        if (std::int16_t code = Build(items, bytes)) return code;
        // Spanning removable disks is not offered: the archive is written whole.
        return ReplaceFileBytes(archive, bytes) ? kOk : kWriteFailed;
    }

private:
    // The archive built in memory, so that the file itself is written once, atomically,
    // with the refusals of the layer.
    std::int16_t Build(const std::vector<Item>& items, std::string& bytes) {
        const std::int16_t code = BuildInMemory([&](zip_t* archive) { return AddAll(archive, items); }, bytes);
        deflaters_.reset();
        return code;
    }

    // The members in the items' order; files are deflated by the workers (stored as they
    // are at level 0), which begin at once.
    std::int16_t AddAll(zip_t* archive, const std::vector<Item>& items) {
        const std::int16_t level = std::clamp<std::int16_t>(control_.GetShort(ZipControl::CompressionFactor), 0, 9);
        if (level > 0) {
            std::vector<fs::path> files;
            for (const Item& item : items)
                if (!item.folder) files.push_back(item.host);
            deflaters_ = std::make_unique<FileDeflaters>(std::move(files), level);
        }
        std::size_t file = 0;
        for (std::size_t i = 0; i < items.size(); ++i) {
            const Item& item = items[i];
            if (CancelledAt(control_, ZipControl::MinorStatusFlag, item.winPath, i, items.size())) return kCancelled;
            const std::string name = Cp1252ToUtf8(item.member);
            if (item.folder) {
                if (zip_dir_add(archive, name.c_str(), ZIP_FL_ENC_UTF_8) < 0) return kWriteFailed;
                continue;
            }
            if (level > 0) {
                FileDeflaters& deflaters = *deflaters_;
                const std::size_t index = file++;
                if (!AddDeflatedMember(
                        archive, name, level,
                        [&deflaters, index]() -> const DeflatedBytes& { return deflaters.Await(index); },
                        [&deflaters, index] { deflaters.Taken(index); }))
                    return kWriteFailed;
                continue;
            }
            zip_source_t* source = zip_source_file_create(item.host.c_str(), 0, -1, nullptr);
            if (source == nullptr) return kReadFailed;
            const zip_int64_t index = zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8);
            if (index < 0) {
                zip_source_free(source);
                return kWriteFailed;
            }
            zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
        }
        return kOk;
    }

    ZipControl& control_;
    std::unique_ptr<FileDeflaters> deflaters_;
};

// ---- The property tables of the two controls.

constexpr DispId kUnzipBooleans[] = {5, 19, 20, 18, 8, 6, 22, 7, 10, 11, 12, 9, 35, 15, 13, 14};
constexpr DispId kUnzipShorts[] = {34, 24, 16, 23, 33, 28, 29, 30, 27, 25, 26, 50, 49, 3};
constexpr DispId kUnzipTexts[] = {21, 4, 2, 17, 31, 32, 1, 42};

constexpr DispId kZipBooleans[] = {19, 21, 3,  18, 15, 32, 30, 6,  33, 26, 12, 13, 16,
                                   24, 29, 14, 4,  35, 5,  28, 17, 23, 10, 9,  7,  51};
constexpr DispId kZipShorts[] = {39, 8, 36, 37, 38};
constexpr DispId kZipTexts[] = {20, 22, 34, 27, 25, 2, 31, 11, 1, 53, 57};

}  // namespace

Control::Control(const PropertyTypes& types, DispId action, DispId errorCode) : action_(action), errorCode_(errorCode) {
    DispId last = 0;
    for (std::span<const DispId> ids : {types.booleans, types.shorts, types.texts})
        for (DispId id : ids) last = std::max(last, id);
    values_.resize(static_cast<std::size_t>(last) + 1);
    for (DispId id : types.booleans) values_[static_cast<std::size_t>(id)] = false;
    for (DispId id : types.shorts) values_[static_cast<std::size_t>(id)] = std::int16_t{0};
    for (DispId id : types.texts) values_[static_cast<std::size_t>(id)] = std::string();
}

Value* Control::Find(DispId id) {
    if (id < 0 || static_cast<std::size_t>(id) >= values_.size()) return nullptr;
    std::optional<Value>& value = values_[static_cast<std::size_t>(id)];
    return value ? &*value : nullptr;
}

const Value* Control::Find(DispId id) const { return const_cast<Control*>(this)->Find(id); }

void Control::Put(DispId id, const Value& value) {
    Value* property = Find(id);
    if (property == nullptr) throw vb::Error(438);
    *property = ConvertLike(value, *property);
    if (id != action_) return;
    const std::int16_t action = std::get<std::int16_t>(*property);
    if (action != 0) *Find(errorCode_) = Run(action);
}

const Value& Control::Get(DispId id) const {
    const Value* property = Find(id);
    if (property == nullptr) throw vb::Error(438);
    return *property;
}

bool Control::GetBool(DispId id) const { return ToBool(Get(id)); }
std::int16_t Control::GetShort(DispId id) const { return ToShort(Get(id)); }
std::string Control::GetText(DispId id) const { return ToText(Get(id)); }

UnzipControl::UnzipControl() : Control({kUnzipBooleans, kUnzipShorts, kUnzipTexts}, ActionDZ, ErrorCode) {}

std::int16_t UnzipControl::Run(std::int16_t action) {
    if (action == kCheck) {
        Archive archive;
        return OpenArchive(GetText(ZIPFile), archive);
    }
    if (action == kExtract) return Extraction(*this).Run();
    return kUnknownAction;
}

ZipControl::ZipControl() : Control({kZipBooleans, kZipShorts, kZipTexts}, ActionDZ, ErrorCode) {}

std::int16_t ZipControl::Run(std::int16_t action) {
    if (action == kAdd) return ArchiveWriter(*this).Run();
    return kUnknownAction;
}

namespace {

// The members, the pieced ones in their places, then the finished deflated ones.
std::function<std::int16_t(zip_t*)> AddingAll(const std::vector<std::pair<std::string, std::string>>& members,
                                              int level, const std::vector<const DeflatedMember*>& deflated,
                                              const std::vector<PiecedMember>& pieced) {
    return [&members, level, &deflated, &pieced](zip_t* archive) {
        const std::int16_t code = AddMembers(archive, members, level, pieced);
        return code != kOk ? code : AddDeflated(archive, deflated);
    };
}

}  // namespace

std::optional<std::string> PackMembers(const std::vector<std::pair<std::string, std::string>>& members, int level,
                                       const std::vector<const DeflatedMember*>& deflated,
                                       const std::vector<PiecedMember>& pieced) {
    std::string bytes;
    if (BuildInMemory(AddingAll(members, level, deflated, pieced), bytes) != kOk) return std::nullopt;
    return bytes;
}

bool PackMembersInto(std::string_view winPath, const std::vector<std::pair<std::string, std::string>>& members,
                     int level, const std::vector<const DeflatedMember*>& deflated,
                     const std::vector<PiecedMember>& pieced) {
    AtomicWriter writer(winPath);
    return writer.IsOpen() && BuildThrough(AddingAll(members, level, deflated, pieced), writer) == kOk;
}

std::optional<std::string> ReadMember(std::string_view archiveBytes, const std::string& name) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(archiveBytes.data(), archiveBytes.size(), 0, &error);
    zip_t* archive = source ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
    zip_error_fini(&error);
    if (archive == nullptr) {
        if (source) zip_source_free(source);
        return std::nullopt;
    }
    std::optional<std::string> content;
    zip_stat_t stat;
    const std::string member = Cp1252ToUtf8(name);
    if (zip_stat(archive, member.c_str(), 0, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE) != 0) {
        if (zip_file_t* file = zip_fopen(archive, member.c_str(), 0)) {
            std::string bytes(static_cast<std::size_t>(stat.size), '\0');
            if (zip_fread(file, bytes.data(), bytes.size()) == static_cast<zip_int64_t>(bytes.size()))
                content = std::move(bytes);
            zip_fclose(file);
        }
    }
    zip_discard(archive);
    return content;
}

}  // namespace win::zip
