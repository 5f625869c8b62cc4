#include "platform/handles.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <unordered_map>

namespace win {

namespace {

struct Entry {
    HandleKind kind;
    std::shared_ptr<HandleObject> object;
    std::uint64_t serial;  // the order of handing out, which survives the values wrapping
};

struct Table {
    std::mutex mutex;
    std::unordered_map<DWORD, Entry> entries;
    DWORD next = 0x100;
    std::uint64_t serial = 0;
    std::atomic<std::uint64_t> removals{0};  // changed under the lock by every removal
};

// The handles of each kind this thread found last: drawing asks for the same few device
// contexts and fonts many times in a row. They keep no object alive, and any removal from
// the table makes them stale, so a handle closed and handed out again is looked up anew.
struct Found {
    DWORD handle = 0;
    std::uint64_t removals = 0;
    std::weak_ptr<HandleObject> object;
};
struct LastFound {
    std::array<Found, 4> entries;
    std::size_t next = 0;  // the entry a new one replaces
};
constexpr std::size_t kKinds = static_cast<std::size_t>(HandleKind::Printer) + 1;
thread_local std::array<LastFound, kKinds> lastFound;

Table& TheTable() {
    static Table table;
    return table;
}

bool Usable(DWORD h) { return h != 0 && h != INVALID_HANDLE_VALUE && (h & 0x80000000u) == 0; }

}  // namespace

DWORD AddHandle(HandleKind kind, std::shared_ptr<HandleObject> object) {
    Table& t = TheTable();
    std::lock_guard lock(t.mutex);
    // Handles are multiples of 4, as Windows hands them out.
    do {
        t.next += 4;
        if (!Usable(t.next)) t.next = 0x104;
    } while (t.entries.count(t.next) != 0);
    t.entries.emplace(t.next, Entry{kind, std::move(object), ++t.serial});
    return t.next;
}

std::shared_ptr<HandleObject> FindHandle(HandleKind kind, DWORD handle) {
    Table& t = TheTable();
    LastFound& last = lastFound[static_cast<std::size_t>(kind)];
    const std::uint64_t removals = t.removals.load(std::memory_order_acquire);
    for (const Found& found : last.entries)
        if (handle != 0 && found.handle == handle && found.removals == removals)
            if (std::shared_ptr<HandleObject> object = found.object.lock()) return object;
    std::lock_guard lock(t.mutex);
    auto it = t.entries.find(handle);
    if (it == t.entries.end() || it->second.kind != kind) return nullptr;
    last.entries[last.next] = {handle, t.removals.load(std::memory_order_relaxed), it->second.object};
    last.next = (last.next + 1) % last.entries.size();
    return it->second.object;
}

std::vector<DWORD> HandlesOf(HandleKind kind) {
    std::vector<std::pair<std::uint64_t, DWORD>> found;
    Table& t = TheTable();
    {
        std::lock_guard lock(t.mutex);
        for (const auto& [handle, entry] : t.entries)
            if (entry.kind == kind) found.emplace_back(entry.serial, handle);
    }
    std::sort(found.begin(), found.end());
    std::vector<DWORD> handles;
    for (const auto& item : found) handles.push_back(item.second);
    return handles;
}

bool RemoveHandle(HandleKind kind, DWORD handle) {
    std::shared_ptr<HandleObject> doomed;
    Table& t = TheTable();
    {
        std::lock_guard lock(t.mutex);
        auto it = t.entries.find(handle);
        if (it == t.entries.end() || it->second.kind != kind) return false;
        doomed = std::move(it->second.object);
        t.entries.erase(it);
        t.removals.fetch_add(1, std::memory_order_release);
    }
    return true;  // the object is destroyed outside the lock
}

}  // namespace win
