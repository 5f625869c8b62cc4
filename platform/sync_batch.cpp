#include "platform/sync_batch.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/fault.h"
#include "platform/last_error.h"
#include "platform/paths.h"
#include "platform/state.h"

namespace win {

namespace {

// The files committed below the folder of each SyncBatch alive, by its batch.
struct SyncBatches {
    struct Entry {
        const SyncBatch* batch;
        std::string host;  // no trailing "/"
        std::vector<std::string> files;
    };
    std::mutex mutex;
    std::vector<Entry> entries;
};

SyncBatches& TheSyncBatches() {
    static SyncBatches batches;
    return batches;
}

const bool kSyncBatchesRegistered = [] {
    RegisterStateReset([] {
        SyncBatches& batches = TheSyncBatches();
        const std::lock_guard lock(batches.mutex);
        batches.entries.clear();
    });
    return true;
}();

std::vector<std::string> Sorted(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

// Syncs the file system holding the host folder unless one of `done` holds it; a folder
// gone since a file was written there has nothing to keep.
bool SyncFileSystemOf(const std::string& folder, std::vector<dev_t>& done) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT || errno == ENOTDIR;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0;
    if (ok && std::find(done.begin(), done.end(), st.st_dev) == done.end()) {
        ok = ::syncfs(fd) == 0;
        if (ok) done.push_back(st.st_dev);
    }
    const int error = errno;
    ::close(fd);
    errno = error;
    return ok;
}

bool Failed(DWORD code) {
    SetLastError(code);
    return false;
}

}  // namespace

SyncBatch::SyncBatch(std::string_view winFolder) {
    std::string host = HostPath(winFolder).string();
    while (host.size() > 1 && host.back() == '/') host.pop_back();
    SyncBatches& batches = TheSyncBatches();
    const std::lock_guard lock(batches.mutex);
    batches.entries.push_back({this, std::move(host), {}});
}

SyncBatch::~SyncBatch() {
    SyncBatches& batches = TheSyncBatches();
    const std::lock_guard lock(batches.mutex);
    std::erase_if(batches.entries, [this](const SyncBatches::Entry& entry) { return entry.batch == this; });
}

bool SyncBatch::Sync() {
    std::vector<std::string> files;
    {
        SyncBatches& batches = TheSyncBatches();
        const std::lock_guard lock(batches.mutex);
        for (SyncBatches::Entry& entry : batches.entries)
            if (entry.batch == this) files = std::exchange(entry.files, {});
    }
    if (fault::Fire("batch.sync")) return Failed(ERROR_WRITE_FAULT);
    // Each fsync would wait for the disk to flush its cache: one sync of the file system
    // writes back every file of the batch and flushes once.
    std::vector<std::string> folders;
    for (const std::string& file : files) folders.push_back(std::filesystem::path(file).parent_path().string());
    std::vector<dev_t> done;
    for (const std::string& folder : Sorted(std::move(folders)))
        if (!SyncFileSystemOf(folder, done)) return Failed(ErrorFromErrno(errno));
    return true;
}

bool TakenIntoSyncBatch(const std::string& host) {
    SyncBatches& batches = TheSyncBatches();
    const std::lock_guard lock(batches.mutex);
    for (SyncBatches::Entry& entry : batches.entries) {
        const std::string& folder = entry.host;
        if (host.size() <= folder.size() || host.compare(0, folder.size(), folder) != 0 || host[folder.size()] != '/')
            continue;
        entry.files.push_back(host);
        return true;
    }
    return false;
}

}  // namespace win
