#include "libs/common/crt_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/file_io.h"
#include "platform/paths.h"
#include "platform/read_cache.h"

namespace qmcommon {

namespace {

bool OpenWrites(int32_t flags) { return (flags & 3) != crt::kRdOnly || (flags & (crt::kCreat | crt::kTrunc)) != 0; }

int HostOpenFlags(int32_t flags) {
    static constexpr int kAccess[] = {O_RDONLY, O_WRONLY, O_RDWR};
    int host = kAccess[flags & 3] | O_CLOEXEC;
    if (flags & crt::kAppend) host |= O_APPEND;
    if (flags & crt::kCreat) host |= O_CREAT;
    if (flags & crt::kTrunc) host |= O_TRUNC;
    if (flags & crt::kExcl) host |= O_EXCL;
    return host;
}

// A stream in the run-time library's text mode over a binary one: CR LF reads as LF, LF
// is written as CR LF. Positions are those of the file, CR bytes counted.
ssize_t TextRead(void* cookie, char* data, size_t size) {
    auto* file = static_cast<std::FILE*>(cookie);
    size_t n = 0;
    while (n < size) {
        int c = std::fgetc(file);
        if (c == EOF) break;
        if (c == '\r') {
            int next = std::fgetc(file);
            if (next == '\n') c = '\n';
            else if (next != EOF) std::ungetc(next, file);
        }
        data[n++] = static_cast<char>(c);
    }
    return n == 0 && std::ferror(file) ? -1 : static_cast<ssize_t>(n);
}

// Writes the text between line ends as it is, each LF after a CR.
ssize_t TextWrite(void* cookie, const char* data, size_t size) {
    auto* file = static_cast<std::FILE*>(cookie);
    for (size_t at = 0; at < size;) {
        const void* lf = std::memchr(data + at, '\n', size - at);
        const size_t end = lf != nullptr ? static_cast<size_t>(static_cast<const char*>(lf) - data) : size;
        if (std::fwrite(data + at, 1, end - at, file) != end - at) return -1;
        if (end < size && std::fwrite("\r\n", 1, 2, file) != 2) return -1;
        at = end + 1;
    }
    // What the text stream passes on reaches the file, so its fflush does as a file's does.
    return std::fflush(file) == 0 ? static_cast<ssize_t>(size) : -1;
}

int TextSeek(void* cookie, off64_t* offset, int whence) {
    auto* file = static_cast<std::FILE*>(cookie);
    if (fseeko(file, *offset, whence) != 0) return -1;
    *offset = ftello(file);
    return 0;
}

int TextClose(void* cookie) { return std::fclose(static_cast<std::FILE*>(cookie)); }

// The C library mode of a stream mode: its deciding letter, "+" when it has one, "b".
std::string NormalMode(const char* mode) {
    const char* letter = "r";
    for (const char* candidate : {"r", "w", "a"})
        if (std::strchr(mode, candidate[0]) != nullptr) {
            letter = candidate;
            break;
        }
    return std::string(letter) + (std::strchr(mode, '+') ? "+" : "") + "b";
}

}  // namespace

int32_t Open(const char* path, int32_t flags, int32_t permission) {
    const bool bothModes = (flags & crt::kText) && (flags & crt::kBinary);
    if (path == nullptr || (flags & 3) == 3 || bothModes) {
        errno = EINVAL;
        return -1;
    }
    if (OpenWrites(flags) && !win::MayWrite(path)) {
        errno = EACCES;
        return -1;
    }
    std::filesystem::path host = win::HostPath(path);
    if (host.empty()) {
        errno = ENOENT;
        return -1;
    }
    const bool writable = permission == 0 || (permission & crt::kSWrite) != 0;
    // A file it creates is a new name in its folder, which the layer's listings learn of.
    std::optional<win::NameChange> change;
    if ((flags & crt::kCreat) != 0) change.emplace(host.parent_path());
    const int fd = ::open(host.c_str(), HostOpenFlags(flags), writable ? 0666 : 0444);
    if (fd >= 0 && change) change->Made(host);
    return fd;
}

std::FILE* TextStream(std::FILE* binary, const char* mode) {
    cookie_io_functions_t io{TextRead, TextWrite, TextSeek, TextClose};
    std::FILE* text = fopencookie(binary, mode, io);
    if (text == nullptr) std::fclose(binary);
    return text;
}

std::FILE* FOpen(const char* path, const char* mode) {
    if (path == nullptr || mode == nullptr) {
        errno = EINVAL;
        return nullptr;
    }
    const std::string normal = NormalMode(mode);
    std::FILE* file = win::OpenFile(path, normal.c_str());
    if (file == nullptr) return nullptr;
    return std::strchr(mode, 'b') != nullptr ? file : TextStream(file, normal.c_str());
}

}  // namespace qmcommon
