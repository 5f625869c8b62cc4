/*
 * Loads reference list files on worker threads and serves them by path, ignoring case. A
 * background load sits in pending_ until a later Find sees it finished and appends its list to
 * lists_; a waiting load uses a loader local to LoadNow and never enters pending_. Both ways go
 * through MakeLoader, Start and RefListThreadProc. The cache owns the lists in lists_, so a
 * pointer to one is good only until that list is reloaded or the cache is destroyed.
 */
#include "editor/core/ref_list_cache.h"

#include <chrono>
#include <new>
#include <system_error>

#include "platform/cp1252.h"
#include "platform/files.h"
#include "platform/state.h"

namespace editor {

namespace {

constexpr auto kPollInterval = std::chrono::milliseconds(30);
constexpr int kFileReserve = 300;
constexpr int kSmallReserve = 20;

// A list file's name ends in ".ref" (lower case, trailing white space ignored).
bool IsReferenceFile(const std::string& path) {
    // The position of the last character that is not white space; the four characters ending there
    // are compared. The loader has lower-cased its path, so "LIST.REF" passes as well.
    const std::size_t end = path.find_last_not_of(" \t\r\n");
    return end != std::string::npos && end >= 3 && path.compare(end - 3, 4, ".ref") == 0;
}

bool IsFile(const std::string& path) {
    const win::DWORD attributes = win::GetFileAttributes(path.c_str());
    return attributes != win::INVALID_FILE_ATTRIBUTES && (attributes & win::FILE_ATTRIBUTE_DIRECTORY) == 0;
}

RefListCache*& FrameCache() {
    static RefListCache* cache = nullptr;
    // A static initialiser runs once, so the reset that clears the pointer is registered on the
    // first call only.
    static const bool registered = [] {
        win::RegisterModuleStateReset([] { cache = nullptr; });
        return true;
    }();
    (void)registered;
    return cache;
}

// Polls the loader's done flag; no messages are pumped meanwhile.
void AwaitDone(const threadObj& loader) {
    while (loader.done.load(std::memory_order_acquire) == 0) std::this_thread::sleep_for(kPollInterval);
}

}  // namespace

threadObj::threadObj(const std::string& listPath, int listKind) : path(win::LowerCase(listPath)), kind(listKind) {}

threadObj::~threadObj() {
    // The worker uses this object through a raw pointer, so it must have ended before the members
    // go; destroying a joinable std::thread would also terminate the program.
    if (worker.joinable()) worker.join();
}

int RefListThreadProc(threadObj* loader) {
    int status = 0;
    try {
        if (loader->beforeLoad) loader->beforeLoad(loader->path);
        const int reserve = IsReferenceFile(loader->path) || loader->kind == 1 ? kFileReserve : kSmallReserve;
        // An exception leaving a thread's procedure would end the program, so each failure is
        // turned into an empty result. The done flag is set in both cases, or a waiting caller
        // would poll forever.
        loader->result = std::make_unique<QmRef>(loader->path, reserve, true, loader->kind);
    } catch (...) {
        loader->result.reset();
        status = -1;
    }
    loader->done.store(1, std::memory_order_release);
    return status;
}

RefListCache::~RefListCache() {
    for (auto& list : lists_) list.reset();
    count_ = 0;
    for (int slot = 0; slot < kRefListSlots; ++slot) {
        // A running load cannot be cancelled, so destruction lasts until the slowest pending one
        // has finished.
        if (pending_[slot] != nullptr) WaitForLoader(slot);
    }
}

int RefListCache::Find(const std::string& path, bool wait) {
    for (int slot = 0; slot < count_ && lists_[slot] != nullptr; ++slot) {
        if (win::EqualNoCase(lists_[slot]->Path(), path)) return slot;
    }
    // A full cache has no slot to adopt into, so a finished loader is left pending rather than
    // losing its list.
    if (count_ >= kRefListSlots) return -1;
    const int pending = FindPending(path);
    if (pending < 0) return -1;
    // Past this test the loader is done or the caller agreed to wait. A failed load empties its
    // pending slot and yields -1, so a later Load can try again.
    if (!wait && pending_[pending]->done.load(std::memory_order_acquire) == 0) return -1;
    std::unique_ptr<QmRef> list = WaitForLoader(pending);
    return list == nullptr ? -1 : Adopt(std::move(list));
}

QmRef* RefListCache::GetList(const std::string& path, bool wait) {
    const int slot = Find(path, wait);
    if (slot >= 0) return lists_[slot].get();
    return hooks_.openDocumentList ? hooks_.openDocumentList(path, wait) : nullptr;
}

int RefListCache::FindPending(const std::string& path) const {
    for (int slot = 0; slot < kRefListSlots; ++slot) {
        if (pending_[slot] != nullptr && win::EqualNoCase(pending_[slot]->path, path)) return slot;
    }
    return -1;
}

std::unique_ptr<QmRef> RefListCache::WaitForLoader(int slot) {
    std::unique_ptr<threadObj> loader = std::move(pending_[slot]);
    AwaitDone(*loader);
    // The result is moved out before the local loader is destroyed, and that destruction joins the
    // worker.
    return std::move(loader->result);
}

QmRef* RefListCache::Load(const std::string& path, int kind, bool wait, bool force) {
    if (path.empty()) return nullptr;
    if (!force) {
        if (QmRef* list = GetList(path, wait)) return list;
    }
    if (count_ >= kRefListSlots) return nullptr;
    if (wait) {
        std::unique_ptr<QmRef> list = LoadNow(path, kind);
        return list == nullptr ? nullptr : lists_[Adopt(std::move(list))].get();
    }
    std::unique_ptr<threadObj> loader = MakeLoader(path, kind);
    if (loader == nullptr) return nullptr;
    // The loader must be in its slot before it starts; if all slots are taken, it is dropped
    // without having been started.
    for (auto& slot : pending_) {
        if (slot != nullptr) continue;
        slot = std::move(loader);
        Start(*slot);
        break;
    }
    return nullptr;
}

QmRef* RefListCache::Reload(const std::string& path) {
    const int slot = Find(path, true);
    if (slot < 0) return Load(path, 1, true, true);
    // The kind is read before the old list is freed, since the new load needs it.
    const int kind = lists_[slot]->Kind();
    lists_[slot].reset();
    lists_[slot] = LoadNow(path, kind);
    if (lists_[slot] != nullptr) return lists_[slot].get();
    // Closes the gap, because Find stops at the first empty slot. With five lists and slot 2
    // failing, 3 moves to 2, 4 moves to 3, and the count becomes 4.
    for (int i = slot; i + 1 < count_; ++i) lists_[i] = std::move(lists_[i + 1]);
    lists_[--count_].reset();
    return nullptr;
}

std::unique_ptr<threadObj> RefListCache::MakeLoader(const std::string& path, int kind) {
    // The update check comes before the file test, so whatever it does to the file is seen by that
    // test and by the load.
    if (hooks_.checkForNewOrxl && hooks_.orxlPath && hooks_.checkOrxlUpdate && hooks_.checkForNewOrxl() &&
        win::LowerCase(path).find("\\orxl.ref") != std::string::npos && win::EqualNoCase(path, hooks_.orxlPath())) {
        hooks_.checkOrxlUpdate(path);
    }
    if (!IsFile(path)) return nullptr;
    try {
        auto loader = std::make_unique<threadObj>(path, kind);
        loader->beforeLoad = hooks_.beforeLoad;
        return loader;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void RefListCache::Start(threadObj& loader) {
    try {
        loader.worker = std::thread(RefListThreadProc, &loader);
    } catch (const std::system_error&) {
        // No thread to be had: the loader ends at once without a list.
        loader.done.store(1, std::memory_order_release);
    }
}

std::unique_ptr<QmRef> RefListCache::LoadNow(const std::string& path, int kind) {
    std::unique_ptr<threadObj> loader = MakeLoader(path, kind);
    if (loader == nullptr) return nullptr;
    Start(*loader);
    AwaitDone(*loader);
    return std::move(loader->result);
}

// The caller must have checked that count_ is below kRefListSlots; Find and Load both do so before
// they call this.
int RefListCache::Adopt(std::unique_ptr<QmRef> list) {
    lists_[count_] = std::move(list);
    return count_++;
}

RefListCache* FrameRefLists() { return FrameCache(); }
void SetFrameRefLists(RefListCache* cache) { FrameCache() = cache; }

}  // namespace editor
