#include "platform/profile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <iterator>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/cp1252.h"
#include "platform/drive_map.h"
#include "platform/file_io.h"
#include "platform/folder_cache.h"
#include "platform/last_error.h"
#include "platform/paths.h"
#include "platform/read_cache.h"
#include "platform/state.h"
#include "platform/text.h"

namespace win {

struct ParsedProfile {
    struct Section {
        std::vector<std::pair<std::string, std::string>> entries;  // every entry, in file order
        std::vector<std::string> keyNames;                         // each key once, as first spelt
        std::unordered_map<std::string, std::string> values;       // by folded key, the first entry's
    };
    std::vector<std::string> sectionNames;              // each section once, as first spelt
    std::unordered_map<std::string, Section> sections;  // by folded name, the first of the name
    const Section* Find(std::string_view app) const;
    const std::string* Find(std::string_view app, std::string_view key) const;
};

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kBlanks = " \t";
constexpr const char* kWindowsProfile = "WIN.INI";
constexpr std::size_t kNone = std::string_view::npos;

std::string_view Trim(std::string_view s) { return TrimChars(s, kBlanks); }

std::string_view TrimEnd(std::string_view s) {
    std::size_t end = s.find_last_not_of(kBlanks);
    return end == kNone ? std::string_view{} : s.substr(0, end + 1);
}

// One line of an INI file. The text is kept as read, so a rewrite leaves every line it
// does not change as it was.
struct Line {
    enum class Kind { Blank, Comment, Section, Entry, Other };
    Kind kind = Kind::Other;
    std::string name;   // section or key name, trimmed
    std::string value;  // an entry's value, trimmed
    std::string text;   // the line without its line end
};
using Lines = std::vector<Line>;

// A line's kind with its name and value trimmed, as views into its text.
struct LineParts {
    Line::Kind kind = Line::Kind::Other;
    std::string_view name;
    std::string_view value;
};

LineParts PartsOf(std::string_view text) {
    std::string_view t = Trim(text);
    std::size_t eq = t.find('=');
    if (t.empty()) return {Line::Kind::Blank};
    if (t[0] == '[') return {Line::Kind::Section, Trim(t.substr(1, t.find(']') - 1))};
    if (t[0] == ';') return {Line::Kind::Comment};
    if (eq != kNone) return {Line::Kind::Entry, Trim(t.substr(0, eq)), Trim(t.substr(eq + 1))};
    return {};
}

Line Classify(std::string text) {
    const LineParts parts = PartsOf(text);
    Line line{parts.kind, std::string(parts.name), std::string(parts.value)};
    line.text = std::move(text);
    return line;
}

// Each line of a file's bytes, in order; lines end in LF or CR LF.
template <class Use>
void ForEachLine(std::string_view bytes, Use use) {
    for (std::size_t start = 0; start < bytes.size();) {
        std::size_t end = std::min(bytes.find('\n', start), bytes.size());
        std::string_view text = bytes.substr(start, end - start);
        if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
        use(text);
        start = end + 1;
    }
}

Lines Parse(std::string_view bytes) {
    Lines lines;
    ForEachLine(bytes, [&](std::string_view text) { lines.push_back(Classify(std::string(text))); });
    return lines;
}

std::string Serialize(const Lines& lines) {
    std::size_t size = 0;
    for (const Line& line : lines) size += line.text.size() + 2;
    std::string out;
    out.reserve(size);
    for (const Line& line : lines) out.append(line.text).append("\r\n");
    return out;
}

// The text of an entry line.
std::string EntryText(std::string_view key, std::string_view value) {
    std::string text;
    text.reserve(key.size() + 1 + value.size());
    text.append(key).append(1, '=').append(value);
    return text;
}

// The first section of that name: index of its header, or kNone.
std::size_t FindSection(const Lines& lines, std::string_view app) {
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].kind == Line::Kind::Section && EqualNoCase(lines[i].name, app)) return i;
    return kNone;
}

// The index past the section's last line (the next header, or the end).
std::size_t SectionEnd(const Lines& lines, std::size_t header) {
    std::size_t i = header + 1;
    while (i < lines.size() && lines[i].kind != Line::Kind::Section) ++i;
    return i;
}

// Past the last line before `end` that is not blank, never before the header's next line.
std::size_t TrimmedEnd(const Lines& lines, std::size_t header, std::size_t end) {
    while (end > header + 1 && lines[end - 1].kind == Line::Kind::Blank) --end;
    return end;
}

// The index past the section's last line that is not blank.
std::size_t BodyEnd(const Lines& lines, std::size_t header) {
    return TrimmedEnd(lines, header, SectionEnd(lines, header));
}

std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && (v[0] == '"' || v[0] == '\'') && v.back() == v[0]) return v.substr(1, v.size() - 2);
    return v;
}

// A profile list: each text followed by its NUL (the closing NUL is added on copying).
void AddToList(std::string& list, std::string_view text) { (list += text) += '\0'; }

std::string JoinList(const std::vector<std::string>& texts) {
    std::string list;
    for (const std::string& t : texts) AddToList(list, t);
    return list;
}

// A value into a caller's buffer (size >= 1): cut to size-1 characters and terminated.
DWORD CopyValue(std::string_view text, char* buf, DWORD size) {
    std::size_t n = std::min<std::size_t>(text.size(), size - 1);
    std::copy_n(text.data(), n, buf);
    buf[n] = '\0';
    return static_cast<DWORD>(n);
}

// A list into a caller's buffer (size >= 1), closed by a second NUL. A list that does
// not fit is cut to size-2 characters and closed by two NULs, returning size-2.
DWORD CopyList(const std::string& list, char* buf, DWORD size) {
    if (list.size() + 1 <= size) {
        std::copy(list.begin(), list.end(), buf);
        buf[list.size()] = '\0';
        if (list.empty() && size > 1) buf[1] = '\0';
        return static_cast<DWORD>(list.size());
    }
    if (size < 2) {
        buf[0] = '\0';
        return 0;
    }
    std::copy_n(list.begin(), size - 2, buf);
    buf[size - 2] = '\0';
    buf[size - 1] = '\0';
    return size - 2;
}

int DigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The number at the head of a text as GetPrivateProfileInt reads it; wraps at 32 bits.
UINT LeadingNumber(std::string_view text) {
    std::size_t i = text.find_first_not_of(kBlanks);
    if (i == kNone) return 0;
    bool negative = text[i] == '-';
    if (text[i] == '-' || text[i] == '+') ++i;
    UINT base = 10;
    if (text.substr(i, 2) == "0x" || text.substr(i, 2) == "0X") {
        base = 16;
        i += 2;
    }
    UINT n = 0;
    for (; i < text.size(); ++i) {
        int digit = DigitValue(text[i]);
        if (digit < 0 || static_cast<UINT>(digit) >= base) break;
        n = n * base + static_cast<UINT>(digit);
    }
    return negative ? 0u - n : n;
}

// The sections and keys of a file's bytes: only the first section of each name is read, and
// in it the first entry of each key, as Windows reads them. The lines are classified where
// they lie, without a copy of each.
ParsedProfile IndexOf(std::string_view bytes) {
    ParsedProfile parsed;
    ParsedProfile::Section* current = nullptr;  // none before the first header or in a repeated section
    ForEachLine(bytes, [&](std::string_view text) {
        const LineParts line = PartsOf(text);
        if (line.kind == Line::Kind::Section) {
            auto [it, first] = parsed.sections.try_emplace(FoldCase(line.name));
            current = first ? &it->second : nullptr;
            if (first) parsed.sectionNames.emplace_back(line.name);
        } else if (line.kind == Line::Kind::Entry && current != nullptr) {
            current->entries.emplace_back(line.name, line.value);
            if (current->values.try_emplace(FoldCase(line.name), line.value).second)
                current->keyNames.emplace_back(line.name);
        }
    });
    return parsed;
}

// The Windows path of a profile file: a bare name is in the Windows folder.
std::string ProfilePath(const char* file) {
    std::string_view name = file != nullptr ? file : kWindowsProfile;
    if (name.find_first_of("\\/:") != kNone) return FullWindowsPath(name);
    char folder[MAX_PATH];
    GetWindowsDirectory(folder, MAX_PATH);
    return std::string(folder) + "\\" + std::string(name);
}

// Parsed files are kept by Windows path with the stamp of the host file they were read
// from (device, inode, size, change time); a read that finds the same stamp again (the
// usual case when a file's keys are read one by one) neither reads nor parses the file.
// Every rewrite renames a new file over the old one, so it shows as a new stamp; a write
// of this process drops the entry at once. Within a read run a file is stamped once, at
// its first read in the run.
using Parsed = std::shared_ptr<const ParsedProfile>;

struct ParsedCache {
    static constexpr std::size_t kFiles = 64;
    struct File {
        FileStamp stamp;
        Parsed lines;
        bool settled = false;   // the stamp was settled when read, so it shows the next change
        std::uint64_t run = 0;  // the read run that trusts it unchecked
    };
    std::mutex mutex;
    std::unordered_map<std::string, File> files;  // by Windows path
};

ParsedCache& TheCache() {
    static ParsedCache cache;
    static const bool registered = [] {
        RegisterStateReset([] {
            std::lock_guard lock(TheCache().mutex);
            TheCache().files.clear();
        });
        return true;
    }();
    (void)registered;
    return cache;
}

void DropParsed(const std::string& winPath) {
    ParsedCache& cache = TheCache();
    std::lock_guard lock(cache.mutex);
    cache.files.erase(winPath);
}

Parsed ParseBytes(const std::optional<std::string>& bytes) {
    return std::make_shared<const ParsedProfile>(IndexOf(bytes ? std::string_view(*bytes) : std::string_view()));
}

Parsed ParseFile(const std::string& winPath) { return ParseBytes(ReadFileBytes(winPath)); }

// The kept lines the read run in force trusts, or those whose stamp is unchanged and was
// settled when read (then trusted by the run); null when there are none.
Parsed KeptLines(const std::string& winPath, const std::optional<FileStamp>& stamp, std::uint64_t run) {
    ParsedCache& cache = TheCache();
    std::lock_guard lock(cache.mutex);
    auto it = cache.files.find(winPath);
    if (it == cache.files.end()) return nullptr;
    ParsedCache::File& file = it->second;
    if (run != 0 && file.run == run) return file.lines;
    if (!stamp || file.stamp != *stamp || !file.settled) return nullptr;
    file.run = run;
    return file.lines;
}

// The lines of a profile file for reading; reads need no lock since a rewrite is atomic.
// A file changed so lately that a later change could keep its stamp is kept only for the
// read run in force.
Parsed ReadProfile(const std::string& winPath) {
    if (!ReadCaching()) return ParseFile(winPath);
    const std::uint64_t run = CurrentReadRun();
    if (Parsed kept = KeptLines(winPath, std::nullopt, run)) return kept;
    const Drive* drive = FindDrive(winPath[0]);
    const HostLookup found = drive != nullptr ? LookUpHost(*drive, winPath) : HostLookup{};
    std::optional<FileStamp> stamp;
    if (found.leaf != Presence::Missing && !found.host.empty()) stamp = StampOf(found.host);
    if (!stamp) return std::make_shared<const ParsedProfile>();
    if (Parsed kept = KeptLines(winPath, stamp, run)) return kept;
    Parsed lines = ParseBytes(ReadHostFileBytes(found.host));
    const bool settled = IsSettled(*stamp);
    if ((!settled && run == 0) || StampOf(found.host) != stamp) return lines;
    ParsedCache& cache = TheCache();
    std::lock_guard lock(cache.mutex);
    if (cache.files.size() >= ParsedCache::kFiles) cache.files.clear();
    cache.files.insert_or_assign(winPath, ParsedCache::File{*stamp, lines, settled, run});
    return lines;
}

// An exclusive lock for one read-modify-write of a profile file: flock on a hidden file
// beside it, named by the folded file name so every spelling of the name shares it. The
// holder removes it on release, so no file is left behind; a waiter that then holds a
// removed file tries again on the current one.
class WriteLock {
public:
    explicit WriteLock(const std::string& winPath) : path_(LockPath(winPath)) { Acquire(); }
    ~WriteLock() {
        if (fd_ < 0) return;
        ::unlink(path_.c_str());
        ::close(fd_);
    }
    WriteLock(const WriteLock&) = delete;
    WriteLock& operator=(const WriteLock&) = delete;

private:
    static std::string LockPath(const std::string& winPath) {
        fs::path host = HostPath(winPath);
        if (host.empty()) return {};
        std::string leaf = winPath.substr(winPath.rfind('\\') + 1);
        return (host.parent_path() / ("." + Cp1252ToUtf8(FoldCase(leaf)) + std::string(kLockFileSuffix))).string();
    }

    bool StillNamed(int fd) const {
        struct stat held {};
        struct stat named {};
        return ::fstat(fd, &held) == 0 && ::stat(path_.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
               held.st_ino == named.st_ino;
    }

    // Without a lock file to be had (no folder, no rights) the write goes on unlocked and
    // reports its own failure.
    void Acquire() {
        while (!path_.empty()) {
            int fd = ::open(path_.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644);
            if (fd < 0) return;
            bool locked = ::flock(fd, LOCK_EX) == 0;
            if (!locked && errno != EINTR) {
                ::close(fd);
                return;
            }
            if (locked && StillNamed(fd)) {
                fd_ = fd;
                return;
            }
            ::close(fd);
        }
    }

    std::string path_;
    int fd_ = -1;
};

// Changes the lines of a profile file; returns false when nothing changed.
using Edit = std::function<bool(Lines&)>;

BOOL EditProfile(const char* file, const Edit& edit) {
    std::string path = ProfilePath(file);
    if (!MayWrite(path)) return FALSE;
    WriteLock lock(path);
    std::optional<std::string> bytes = ReadFileBytes(path);
    std::error_code ec;
    if (!bytes && fs::exists(HostPath(path), ec)) return FALSE;
    Lines lines = Parse(bytes.value_or(""));
    if (!edit(lines)) return TRUE;
    AtomicWriter writer(path);
    bool ok = writer.IsOpen() && writer.Write(Serialize(lines)) && writer.Commit();
    DropParsed(path);
    return ok ? TRUE : FALSE;
}

// A new section goes at the end, after a blank line; returns its header's index.
std::size_t AppendSection(Lines& lines, std::string_view app) {
    if (!lines.empty() && lines.back().kind != Line::Kind::Blank) lines.push_back(Classify(""));
    lines.push_back(Classify("[" + std::string(app) + "]"));
    return lines.size() - 1;
}

std::size_t FindOrAppendSection(Lines& lines, std::string_view app) {
    std::size_t header = FindSection(lines, app);
    return header != kNone ? header : AppendSection(lines, app);
}

bool DeleteSection(Lines& lines, std::string_view app) {
    std::size_t header = FindSection(lines, app);
    if (header == kNone) return false;
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(header),
                lines.begin() + static_cast<std::ptrdiff_t>(SectionEnd(lines, header)));
    return true;
}

bool ReplaceSection(Lines& lines, std::string_view app, const Lines& body) {
    std::size_t header = FindOrAppendSection(lines, app);
    auto first = lines.begin() + static_cast<std::ptrdiff_t>(header + 1);
    auto at = lines.erase(first, lines.begin() + static_cast<std::ptrdiff_t>(BodyEnd(lines, header)));
    lines.insert(at, body.begin(), body.end());
    return true;
}

// The lines of a profile cut at its section headers, for the edits of keys: an edit finds
// its section and its key through an index, not by a pass over every line, so that one
// rewrite of many keys costs no more than a pass for each.
class SectionedLines {
public:
    explicit SectionedLines(Lines lines) {
        blocks_.emplace_back();
        for (Line& line : lines) {
            if (line.kind == Line::Kind::Section) blocks_.emplace_back();
            blocks_.back().lines.push_back(std::move(line));
        }
        IndexSections();
    }

    // The key's entry in the first section of the name (made when missing) set to the value;
    // false when the line stays as it was.
    bool SetValue(std::string_view app, std::string_view key, std::string_view value) {
        const std::size_t b = FindOrAppendSection(app);
        Block& block = blocks_[b];
        if (const std::size_t k = block.FindKey(key); k != kNone) {
            Line changed = Classify(EntryText(block.lines[k].name, value));
            // The same line again leaves the file as it is: nothing to rewrite. A changed
            // entry keeps its name, so the key index holds.
            if (changed.text == block.lines[k].text) return false;
            block.lines[k] = std::move(changed);
            return true;
        }
        // A new entry follows the section's last line that is not blank.
        const std::size_t at = block.BodyEnd();
        Line added = Classify(EntryText(key, value));
        if (added.kind == Line::Kind::Section) {
            // A key that reads as a header starts a section of its own, with the blank
            // lines that followed it.
            Block split;
            split.lines.push_back(std::move(added));
            std::move(block.lines.begin() + static_cast<std::ptrdiff_t>(at), block.lines.end(),
                      std::back_inserter(split.lines));
            block.lines.resize(at);
            blocks_.insert(blocks_.begin() + static_cast<std::ptrdiff_t>(b + 1), std::move(split));
            IndexSections();
            return true;
        }
        if (added.kind == Line::Kind::Entry && block.indexed) block.keys.try_emplace(FoldCase(added.name), at);
        block.lines.insert(block.lines.begin() + static_cast<std::ptrdiff_t>(at), std::move(added));
        return true;
    }

    // The key's entry in the first section of the name removed; false when there is none.
    bool DeleteKey(std::string_view app, std::string_view key) {
        const auto section = sections_.find(FoldCase(app));
        if (section == sections_.end()) return false;
        Block& block = blocks_[section->second];
        const std::size_t k = block.FindKey(key);
        if (k == kNone) return false;
        block.lines.erase(block.lines.begin() + static_cast<std::ptrdiff_t>(k));
        block.indexed = false;
        return true;
    }

    Lines Joined() && {
        Lines lines;
        for (Block& block : blocks_) std::move(block.lines.begin(), block.lines.end(), std::back_inserter(lines));
        return lines;
    }

private:
    // A section's header and its lines (the first block: the lines before any header).
    struct Block {
        Lines lines;
        std::unordered_map<std::string, std::size_t> keys;  // by folded name, the first entry's line
        bool indexed = false;

        // Past the last line that is not blank: a block's only header is its first line, so
        // only its trailing blank lines are passed over.
        std::size_t BodyEnd() const { return TrimmedEnd(lines, 0, lines.size()); }

        std::size_t FindKey(std::string_view key) {
            if (!indexed) {
                keys.clear();
                for (std::size_t i = 1; i < lines.size(); ++i)
                    if (lines[i].kind == Line::Kind::Entry) keys.try_emplace(FoldCase(lines[i].name), i);
                indexed = true;
            }
            const auto found = keys.find(FoldCase(key));
            return found == keys.end() ? kNone : found->second;
        }
    };

    void IndexSections() {
        sections_.clear();
        for (std::size_t b = 1; b < blocks_.size(); ++b) sections_.try_emplace(FoldCase(blocks_[b].lines[0].name), b);
    }

    std::size_t FindOrAppendSection(std::string_view app) {
        if (const auto found = sections_.find(FoldCase(app)); found != sections_.end()) return found->second;
        Lines& last = blocks_.back().lines;
        const std::size_t header = AppendSection(last, app);
        Block added;
        added.lines.push_back(std::move(last[header]));
        last.pop_back();
        blocks_.push_back(std::move(added));
        sections_.try_emplace(FoldCase(blocks_.back().lines[0].name), blocks_.size() - 1);
        return blocks_.size() - 1;
    }

    std::vector<Block> blocks_;
    std::unordered_map<std::string, std::size_t> sections_;  // by folded name, the first header's block
};

// Edits the keys of a profile file through its sectioned lines.
template <class KeyEdit>
BOOL EditKeys(const char* file, const KeyEdit& edit) {
    return EditProfile(file, [&](Lines& l) {
        SectionedLines sectioned(std::move(l));
        const bool changed = edit(sectioned);
        l = std::move(sectioned).Joined();
        return changed;
    });
}

// The lines of a list of texts (NUL-separated, ended by an empty text).
Lines ListLines(const char* list) {
    Lines lines;
    for (const char* p = list; *p != '\0'; p += std::char_traits<char>::length(p) + 1) lines.push_back(Classify(p));
    return lines;
}

BOOL InvalidParameter() {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
}

}  // namespace

const ParsedProfile::Section* ParsedProfile::Find(std::string_view app) const {
    auto it = sections.find(FoldCase(app));
    return it == sections.end() ? nullptr : &it->second;
}

const std::string* ParsedProfile::Find(std::string_view app, std::string_view key) const {
    const Section* section = Find(app);
    if (section == nullptr) return nullptr;
    auto it = section->values.find(FoldCase(key));
    return it == section->values.end() ? nullptr : &it->second;
}

ProfileReader::ProfileReader(const char* file) : parsed_(ReadProfile(ProfilePath(file))) {}

DWORD ProfileReader::GetString(const char* app, const char* key, const char* def, char* buf, DWORD size) const {
    if (buf == nullptr || size == 0) return 0;
    if (app == nullptr) return CopyList(JoinList(parsed_->sectionNames), buf, size);
    if (key == nullptr) {
        const ParsedProfile::Section* section = parsed_->Find(app);
        return CopyList(section != nullptr ? JoinList(section->keyNames) : std::string(), buf, size);
    }
    return CopyValue(Value(app, key, def, size), buf, size);
}

std::string ProfileReader::Value(const char* app, const char* key, const char* def, DWORD size) const {
    if (size == 0) return {};
    const std::string* value = parsed_->Find(app, key);
    const std::string_view text = value != nullptr ? Unquote(*value) : TrimEnd(def != nullptr ? def : "");
    return std::string(text.substr(0, size - 1));
}

UINT ProfileReader::GetInt(const char* app, const char* key, int def) const {
    if (app == nullptr || key == nullptr) return static_cast<UINT>(def);
    const std::string* value = parsed_->Find(app, key);
    std::string_view text = value != nullptr ? Unquote(*value) : std::string_view{};
    return text.empty() ? static_cast<UINT>(def) : LeadingNumber(text);
}

DWORD ProfileReader::GetSection(const char* app, char* buf, DWORD size) const {
    if (buf == nullptr || size == 0) return 0;
    if (app == nullptr) return CopyList({}, buf, size);
    const ParsedProfile::Section* section = parsed_->Find(app);
    std::string list;
    if (section != nullptr)
        for (const auto& [name, value] : section->entries) AddToList(list, name + "=" + value);
    return CopyList(list, buf, size);
}

DWORD GetPrivateProfileString(const char* app, const char* key, const char* def, char* buf, DWORD size,
                              const char* file) {
    if (buf == nullptr || size == 0) return 0;
    return ProfileReader(file).GetString(app, key, def, buf, size);
}

UINT GetPrivateProfileInt(const char* app, const char* key, int def, const char* file) {
    if (app == nullptr || key == nullptr) return static_cast<UINT>(def);
    return ProfileReader(file).GetInt(app, key, def);
}

DWORD GetPrivateProfileSectionNames(char* buf, DWORD size, const char* file) {
    return GetPrivateProfileString(nullptr, nullptr, nullptr, buf, size, file);
}

DWORD GetPrivateProfileSection(const char* app, char* buf, DWORD size, const char* file) {
    if (buf == nullptr || size == 0) return 0;
    return ProfileReader(file).GetSection(app, buf, size);
}

BOOL WritePrivateProfileString(const char* app, const char* key, const char* value, const char* file) {
    if (app == nullptr) return key == nullptr && value == nullptr ? TRUE : InvalidParameter();
    if (key == nullptr) return EditProfile(file, [&](Lines& l) { return DeleteSection(l, app); });
    if (value == nullptr) return EditKeys(file, [&](SectionedLines& s) { return s.DeleteKey(app, key); });
    return EditKeys(file, [&](SectionedLines& s) { return s.SetValue(app, key, value); });
}

BOOL WritePrivateProfileSection(const char* app, const char* lines, const char* file) {
    if (app == nullptr) return InvalidParameter();
    if (lines == nullptr) return EditProfile(file, [&](Lines& l) { return DeleteSection(l, app); });
    Lines body = ListLines(lines);
    return EditProfile(file, [&](Lines& l) { return ReplaceSection(l, app, body); });
}

BOOL WritePrivateProfileEntries(const std::vector<ProfileEntry>& entries, const char* file) {
    return EditKeys(file, [&](SectionedLines& s) {
        bool changed = false;
        for (const ProfileEntry& e : entries)
            changed |= e.value ? s.SetValue(e.app, e.key, *e.value) : s.DeleteKey(e.app, e.key);
        return changed;
    });
}

DWORD GetProfileString(const char* app, const char* key, const char* def, char* buf, DWORD size) {
    return GetPrivateProfileString(app, key, def, buf, size, kWindowsProfile);
}

UINT GetProfileInt(const char* app, const char* key, int def) {
    return GetPrivateProfileInt(app, key, def, kWindowsProfile);
}

BOOL WriteProfileString(const char* app, const char* key, const char* value) {
    return WritePrivateProfileString(app, key, value, kWindowsProfile);
}

}  // namespace win
