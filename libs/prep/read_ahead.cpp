/*
 * Keeps whole files in memory between a first pass that needs only their heads and a later load.
 * The job names its files first; a head read of a named file then stores the full bytes while the
 * budget lasts, and the load takes them out, which frees their share. All functions share one
 * store without a lock.
 */
#include "libs/prep/read_ahead.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "platform/cp1252.h"
#include "platform/file_io.h"
#include "platform/state.h"

namespace qmprep {
namespace {

struct Store {
    std::unordered_set<std::string> wanted;  // by the folded path, as the layer looks names up
    std::unordered_map<std::string, std::string> kept;
    std::size_t used = 0;
};

Store& TheStore() {
    static Store store;
    static const win::ModuleState reset([] { store = {}; });
    return store;
}

}  // namespace

void BeginReadAhead(const std::vector<std::string>& paths) {
    Store& store = TheStore();
    store = {};
    for (const std::string& path : paths) store.wanted.insert(win::FoldCase(path));
}

void StopReadingAhead() { TheStore().wanted.clear(); }

void EndReadAhead() { TheStore() = {}; }

std::optional<std::string> ReadFileHead(const std::string& path, std::size_t limit) {
    Store& store = TheStore();
    // An empty key stands for no wanted files and sends the read straight to the disk.
    const std::string key = store.wanted.empty() ? std::string() : win::FoldCase(path);
    // Cannot wrap below zero, because bytes are kept only when they fit the room. With 2,000,000
    // of 2,097,152 bytes used, a file of 97,152 bytes is kept and one of 97,153 is not.
    const std::size_t room = kReadAheadBudget - store.used;
    if (key.empty() || store.wanted.count(key) == 0 || store.kept.count(key) != 0 || room <= limit)
        return win::ReadFileBytes(path, limit);
    // One byte more than the room tells a file that fits from one that does not.
    std::optional<std::string> bytes = win::ReadFileBytes(path, room + 1);
    if (!bytes) return bytes;
    std::string head = bytes->substr(0, std::min(limit, bytes->size()));
    if (bytes->size() <= room) {
        store.used += bytes->size();
        store.kept.emplace(key, std::move(*bytes));
    }
    return head;
}

std::optional<std::string> TakeReadAhead(const std::string& path) {
    Store& store = TheStore();
    if (store.kept.empty()) return std::nullopt;
    const auto it = store.kept.find(win::FoldCase(path));
    if (it == store.kept.end()) return std::nullopt;
    std::string bytes = std::move(it->second);
    store.kept.erase(it);
    // Counted from the moved-out string, since the store's entry is already gone.
    store.used -= bytes.size();
    return bytes;
}

}  // namespace qmprep
