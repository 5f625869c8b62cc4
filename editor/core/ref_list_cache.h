#pragma once
// The main frame's cache of parsed reference lists. Each list file is read on a worker
// thread of its own; a caller either waits for it (polling every 30 ms) or starts it in
// the background and picks the list up later. Up to 50 lists are kept, in the order they
// were taken in; a loader hands its list over through a done flag written after the
// result (release) and read before it (acquire). Everything but the worker runs on the
// user-interface thread; the worker touches only its own loader and list.
#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "editor/core/reference_list.h"

namespace editor {

inline constexpr int kRefListSlots = 50;

// What the cache asks of the editor; an empty hook is skipped.
struct RefListHooks {
    // The reference list of an open document of that path (built when missing or stale
    // only when `wait` is set), owned by the document; null when none is open.
    std::function<QmRef*(const std::string& path, bool wait)> openDocumentList;
    // Whether the automatic check for a newer agencies' list is on, that list's path, and
    // the check itself, run before that list is loaded.
    std::function<bool()> checkForNewOrxl;
    std::function<std::string()> orxlPath;
    std::function<void(const std::string& path)> checkOrxlUpdate;
    // Runs on each worker before it reads its file (tests hold a worker there).
    std::function<void(const std::string& path)> beforeLoad;
};

// One loader: the worker thread reading one list file.
class threadObj {
public:
    threadObj(const std::string& listPath, int listKind);
    threadObj(const threadObj&) = delete;
    threadObj& operator=(const threadObj&) = delete;
    // Joins the worker when it was started.
    virtual ~threadObj();

    const std::string path;  // lower-cased
    const int kind;
    std::function<void(const std::string&)> beforeLoad;
    std::unique_ptr<QmRef> result;  // written by the worker before `done`
    std::atomic<int> done{0};
    std::thread worker;
};

// The worker's procedure: builds the loader's list and sets its done flag; 0, or -1 when
// building the list failed.
int RefListThreadProc(threadObj* loader);

class RefListCache {
public:
    RefListCache() = default;
    explicit RefListCache(RefListHooks hooks) : hooks_(std::move(hooks)) {}
    RefListCache(const RefListCache&) = delete;
    RefListCache& operator=(const RefListCache&) = delete;
    // Frees the loaded lists, then waits for every pending loader and frees its list.
    virtual ~RefListCache();

    void SetHooks(RefListHooks hooks) { hooks_ = std::move(hooks); }

    // The slot of the list of that path, taking a pending loader's list in (waiting for
    // it only when asked); -1 when none.
    int Find(const std::string& path, bool wait);
    // The cached list, else an open document's own list, else null.
    QmRef* GetList(const std::string& path, bool wait);
    // The first pending slot whose loader reads that path, or -1.
    int FindPending(const std::string& path) const;
    // Blocks until the slot's loader is done, takes its list and empties the slot.
    std::unique_ptr<QmRef> WaitForLoader(int slot);
    // The list of the path: cached (unless forced) or loaded now with `wait`; without it
    // a background load is started and null returned.
    virtual QmRef* Load(const std::string& path, int kind, bool wait, bool force);
    // Reads a cached list anew into its own slot (a list that fails to load leaves the
    // cache, the later ones moving down); an uncached one is loaded as kind 1.
    QmRef* Reload(const std::string& path);

    int Count() const { return count_; }
    QmRef* List(int slot) const { return slot >= 0 && slot < count_ ? lists_[slot].get() : nullptr; }

private:
    // The loader for an existing file, after the agencies' list update check; null when
    // the file is missing.
    std::unique_ptr<threadObj> MakeLoader(const std::string& path, int kind);
    void Start(threadObj& loader);
    std::unique_ptr<QmRef> LoadNow(const std::string& path, int kind);
    int Adopt(std::unique_ptr<QmRef> list);

    RefListHooks hooks_;
    std::array<std::unique_ptr<QmRef>, kRefListSlots> lists_{};
    int count_ = 0;
    std::array<std::unique_ptr<threadObj>, kRefListSlots> pending_{};
};

// The main frame's cache as the view and the tools reach it, as they reach the bindings;
// null without a frame.
RefListCache* FrameRefLists();
void SetFrameRefLists(RefListCache* cache);

}  // namespace editor
