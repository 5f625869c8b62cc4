#pragma once
// Files made durable together: Windows has no such call (a program flushes each file or
// none); here one sync pass stands where each AtomicWriter commit would wait for the disk.
#include <string>
#include <string_view>

namespace win {

// While one lives, an AtomicWriter below the folder commits without waiting for its file to
// reach the disk; Sync then makes every file committed there durable at once. A staged
// restore or an add of sections writes its files so and calls Sync before it puts its work
// in place or drops its journal, so the disk waits once instead of once a file.
class SyncBatch {
public:
    explicit SyncBatch(std::string_view winFolder);
    ~SyncBatch();
    SyncBatch(const SyncBatch&) = delete;
    SyncBatch& operator=(const SyncBatch&) = delete;

    // Makes every file committed below the folder since the batch began durable, with the
    // folders holding them, by one sync of each file system they lie on; a folder gone since
    // is passed over. False, with the last error set, when a sync failed. Fault point
    // "batch.sync" fails it.
    bool Sync();
};

// For AtomicWriter's commit: true when a batch alive holds the host file, which it then
// syncs at its Sync.
bool TakenIntoSyncBatch(const std::string& host);

}  // namespace win
