/*
 * Maps 32-bit values to shared objects in one process-wide table under a mutex. FindHandle gives
 * out a shared pointer, so an object in use outlives the removal of its handle; RemoveHandle drops
 * just the table's own reference. A handle asked for under the wrong kind is treated as unknown.
 */
#include "platform/handles.h"

#include <algorithm>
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
};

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
        // The first value is 0x104. After 0x7FFFFFFC the step gives 0x80000000, which is not
        // usable, so the search starts over at 0x104 and passes over values still open.
        t.next += 4;
        if (!Usable(t.next)) t.next = 0x104;
    } while (t.entries.count(t.next) != 0);
    t.entries.emplace(t.next, Entry{kind, std::move(object), ++t.serial});
    return t.next;
}

std::shared_ptr<HandleObject> FindHandle(HandleKind kind, DWORD handle) {
    Table& t = TheTable();
    std::lock_guard lock(t.mutex);
    auto it = t.entries.find(handle);
    if (it == t.entries.end() || it->second.kind != kind) return nullptr;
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
    // The map has no order of its own; pairs compare by serial first, and no two entries share
    // one.
    std::sort(found.begin(), found.end());
    std::vector<DWORD> handles;
    for (const auto& item : found) handles.push_back(item.second);
    return handles;
}

bool RemoveHandle(HandleKind kind, DWORD handle) {
    // Declared outside the locked block because a destructor that used the table would deadlock on
    // the mutex.
    std::shared_ptr<HandleObject> doomed;
    Table& t = TheTable();
    {
        std::lock_guard lock(t.mutex);
        auto it = t.entries.find(handle);
        if (it == t.entries.end() || it->second.kind != kind) return false;
        doomed = std::move(it->second.object);
        t.entries.erase(it);
    }
    return true;  // the object is destroyed outside the lock
}

}  // namespace win
