#include "platform/shell_desktop.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "platform/drive_map.h"
#include "platform/fault.h"
#include "platform/file_io.h"
#include "platform/last_error.h"
#include "platform/modules.h"
#include "platform/paths.h"
#include "platform/read_cache.h"
#include "platform/shell.h"

namespace win {

namespace fs = std::filesystem;

namespace {

// A host path as the desktop files write it: every byte but letters, digits, "-._~"
// and "/" as %XX.
std::string UrlEncoded(const fs::path& host) {
    std::string out;
    for (unsigned char c : host.string()) {
        bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                     std::string_view("-._~/").find(static_cast<char>(c)) != std::string_view::npos;
        if (plain) {
            out += static_cast<char>(c);
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        }
    }
    return out;
}

std::string TimeText(const char* format, bool utc) {
    std::time_t now = std::time(nullptr);
    std::tm parts{};
    if (utc) ::gmtime_r(&now, &parts);
    else ::localtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, format, &parts);
    return text;
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

bool HostExists(const fs::path& host) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(host, ec));
}

// ---- The Trash ---------------------------------------------------------------------

struct Trash {
    fs::path files;
    fs::path info;
};

// The home Trash, its folders made private (0700) when they are new.
std::optional<Trash> OpenTrash() {
    fs::path root = DataHome() / "Trash";
    std::error_code ec;
    fs::create_directories(DataHome(), ec);
    Trash trash{root / "files", root / "info"};
    for (const fs::path& folder : {root, trash.files, trash.info})
        if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return std::nullopt;
    return trash;
}

// A name of the Trash taken for an entry: its info file, created new, open for writing.
struct TrashSlot {
    std::string name;
    int infoFd = -1;
};

TrashSlot TakeSlot(const Trash& trash, const std::string& leaf) {
    for (int n = 1; n < 100000; ++n) {
        std::string name = n == 1 ? leaf : leaf + "." + std::to_string(n);
        if (HostExists(trash.files / name)) continue;
        int fd = ::open((trash.info / (name + ".trashinfo")).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) return {name, fd};
        if (errno != EEXIST) break;
    }
    return {};
}

// Copies an entry into the Trash and removes the original: the move across file systems.
// A copy that fails is taken out of the Trash again; once it is whole it stays there.
DWORD CopyIntoTrash(const fs::path& host, const fs::path& slot) {
    std::error_code ec;
    fs::copy(host, slot, fs::copy_options::recursive | fs::copy_options::copy_symlinks, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove_all(slot, ignored);
        return ErrorFromErrno(ec.value());
    }
    fs::remove_all(host, ec);
    return ec ? ErrorFromErrno(ec.value()) : ERROR_SUCCESS;
}

DWORD MoveIntoTrash(const fs::path& host, const fs::path& slot) {
    if (fault::Fire("trash.rename")) return CopyIntoTrash(host, slot);
    if (::rename(host.c_str(), slot.c_str()) == 0) return ERROR_SUCCESS;
    return errno == EXDEV ? CopyIntoTrash(host, slot) : ErrorFromErrno(errno);
}

// ---- The recently-used list --------------------------------------------------------

constexpr std::string_view kEmptyList =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<xbel version=\"1.0\"\n"
    "      xmlns:bookmark=\"http://www.freedesktop.org/standards/desktop-bookmarks\"\n"
    "      xmlns:mime=\"http://www.freedesktop.org/standards/shared-mime-info\"\n"
    ">\n"
    "</xbel>\n";

struct MimeType {
    std::string_view extension;
    std::string_view type;
};
constexpr MimeType kMimeTypes[] = {
    {".pdf", "application/pdf"}, {".rtf", "application/rtf"}, {".txt", "text/plain"},
    {".htm", "text/html"},       {".html", "text/html"},      {".xml", "application/xml"},
};

std::string_view MimeTypeOf(const fs::path& host) {
    std::string extension = host.extension().string();
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const MimeType& m : kMimeTypes)
        if (m.extension == extension) return m.type;
    return "application/octet-stream";
}

// The entry of one file, as desktop programs write it.
std::string Bookmark(const std::string& uri, std::string_view mime) {
    std::string time = TimeText("%Y-%m-%dT%H:%M:%SZ", true);
    std::string program = ModuleHostFile(0).filename().string();
    return "  <bookmark href=\"" + uri + "\" added=\"" + time + "\" modified=\"" + time + "\" visited=\"" + time +
           "\">\n"
           "    <info>\n"
           "      <metadata owner=\"http://freedesktop.org\">\n"
           "        <mime:mime-type type=\"" +
           std::string(mime) +
           "\"/>\n"
           "        <bookmark:applications>\n"
           "          <bookmark:application name=\"Quillmark\" exec=\"&apos;" +
           program + " %u&apos;\" modified=\"" + time +
           "\" count=\"1\"/>\n"
           "        </bookmark:applications>\n"
           "      </metadata>\n"
           "    </info>\n"
           "  </bookmark>\n";
}

// Takes the entry of that address out of the list, with its indentation and line end.
void DropBookmark(std::string& list, const std::string& uri) {
    std::size_t at = list.find("<bookmark href=\"" + uri + "\"");
    if (at == std::string::npos) return;
    constexpr std::string_view kClose = "</bookmark>";
    std::size_t end = list.find(kClose, at);
    if (end == std::string::npos) return;
    end += kClose.size();
    if (end < list.size() && list[end] == '\n') ++end;
    std::size_t start = list.find_last_not_of(" \t", at - 1) + 1;
    list.erase(start, end - start);
}

// Replaces a host file of the desktop's through a temporary file renamed over it.
bool ReplaceHostFile(const fs::path& file, std::string_view bytes) {
    std::string temp = file.string() + ".XXXXXX";
    int fd = ::mkstemp(temp.data());
    if (fd < 0) return false;
    bool written = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    written = ::close(fd) == 0 && written;
    if (written && ::rename(temp.c_str(), file.c_str()) == 0) return true;
    ::unlink(temp.c_str());
    return false;
}

std::string ReadHostFile(const fs::path& file) {
    std::string bytes;
    if (std::FILE* in = std::fopen(file.c_str(), "rb")) {
        char chunk[8192];
        std::size_t n;
        while ((n = std::fread(chunk, 1, sizeof chunk, in)) > 0) bytes.append(chunk, n);
        std::fclose(in);
    }
    return bytes;
}

}  // namespace

namespace {

// A copy of the entry placed in the Trash, the original left where it is.
DWORD CopyKeepingOriginal(const fs::path& host, const fs::path& slot) {
    std::error_code ec;
    fs::copy(host, slot, fs::copy_options::recursive | fs::copy_options::copy_symlinks, ec);
    if (!ec) return ERROR_SUCCESS;
    std::error_code ignored;
    fs::remove_all(slot, ignored);
    return ErrorFromErrno(ec.value());
}

// Puts the entry into a slot of the Trash with its info file, through place.
DWORD PutInTrash(std::string_view winPath, DWORD (*place)(const fs::path&, const fs::path&)) {
    std::string full = FullWindowsPath(winPath);
    if (full.empty()) return ERROR_PATH_NOT_FOUND;
    if (!MayWrite(full.substr(0, 3))) return GetLastError();
    fs::path host = HostPath(full);
    if (!HostExists(host)) return ERROR_FILE_NOT_FOUND;
    std::optional<Trash> trash = OpenTrash();
    if (!trash) return ErrorFromErrno(errno);
    TrashSlot slot = TakeSlot(*trash, host.filename().string());
    if (slot.infoFd < 0) return ErrorFromErrno(errno);
    std::string info =
        "[Trash Info]\nPath=" + UrlEncoded(host) + "\nDeletionDate=" + TimeText("%Y-%m-%dT%H:%M:%S", false) + "\n";
    bool written = WriteAll(slot.infoFd, info);
    written = ::close(slot.infoFd) == 0 && written;
    fs::path slotFile = trash->files / slot.name;
    DWORD result = written ? place(host, slotFile) : ERROR_WRITE_FAULT;
    NoteNameChange();
    // The info file stays with whatever reached the Trash.
    if (result != ERROR_SUCCESS && !HostExists(slotFile)) ::unlink((trash->info / (slot.name + ".trashinfo")).c_str());
    return result;
}

}  // namespace

DWORD MoveToRecycleBin(std::string_view winPath) { return PutInTrash(winPath, &MoveIntoTrash); }

DWORD CopyToRecycleBin(std::string_view winPath) { return PutInTrash(winPath, &CopyKeepingOriginal); }

void SHAddToRecentDocs(UINT flags, const void* path) {
    if (flags != SHARD_PATHA || path == nullptr) return;
    fs::path host = HostPath(static_cast<const char*>(path));
    std::error_code ec;
    if (host.empty() || !fs::is_regular_file(host, ec)) return;
    fs::path file = DataHome() / "recently-used.xbel";
    std::string list = ReadHostFile(file);
    if (list.empty()) list = kEmptyList;
    // A list this code cannot read is another program's to mend: it is left alone.
    if (list.find("</xbel>") == std::string::npos) return;
    std::string uri = "file://" + UrlEncoded(host);
    DropBookmark(list, uri);
    list.insert(list.rfind("</xbel>"), Bookmark(uri, MimeTypeOf(host)));
    fs::create_directories(file.parent_path(), ec);
    ReplaceHostFile(file, list);
    NoteNameChange();
}

}  // namespace win
