#include "platform/sync_batch.h"

#include <fcntl.h>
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

// fsync of a host file or folder; one gone since it was written has nothing to keep.
bool SyncHost(const std::string& host, int flags) {
    const int fd = ::open(host.c_str(), flags | O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT || errno == ENOTDIR;
    const bool ok = ::fsync(fd) == 0;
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
    std::vector<std::string> folders;
    for (const std::string& file : Sorted(std::move(files))) {
        if (!SyncHost(file, 0)) return Failed(ErrorFromErrno(errno));
        folders.push_back(std::filesystem::path(file).parent_path().string());
    }
    for (const std::string& folder : Sorted(std::move(folders)))
        if (!SyncHost(folder, O_DIRECTORY)) return Failed(ErrorFromErrno(errno));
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
