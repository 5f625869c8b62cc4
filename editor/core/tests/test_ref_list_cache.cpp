// The reference list cache: lists loaded on workers, picked up with and without waiting,
// the 50-list limit, reloads in place and a cache destroyed while its workers run. A
// gate holds the workers until the test releases them.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "editor/core/ref_list_cache.h"
#include "editor/core/reference_dump.h"
#include "editor/core/tests/reference_fixture.h"

namespace {

using editor::QmRef;
using editor::RefListCache;
using editor::RefListHooks;

// Holds every worker before it reads its file until opened.
class Gate {
public:
    // Counts the worker before it blocks, so the test thread can learn that it has arrived. Both
    // sides share one condition variable, hence notify_all: a single wake-up could go to another
    // worker instead of the test. Waiting releases the mutex, which lets further workers in. The
    // count does not go down again, so it tells how many have arrived in total.
    void Pass() {
        std::unique_lock lock(mutex_);
        ++waiting_;
        changed_.notify_all();
        changed_.wait(lock, [this] { return open_; });
    }
    // The gate stays open once opened, so workers that arrive later pass straight through.
    void Open() {
        std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }
    // Blocks until `n` workers wait at the gate.
    void AwaitWaiting(int n) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return waiting_ >= n; });
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool open_ = false;
    int waiting_ = 0;
};

class EditorRefListCache : public editor_test::ReferenceListTest {
protected:
    std::string List(const std::string& name, const std::string& org = "Alpha Board") {
        return WriteList("C:\\Lists\\" + name, "<REF><ORG>" + org + "</ORG><RID>" + name + "</RID><RTL>T</RTL></REF>");
    }
    // The hook captures this and runs on worker threads, so the fixture must outlive the cache. It
    // does, because each cache is destroyed within the test body.
    RefListHooks Gated() {
        RefListHooks hooks;
        hooks.beforeLoad = [this](const std::string&) { gate.Pass(); };
        return hooks;
    }
    Gate gate;
};

// While the worker is held, the list is pending: it has a place among the preloads, but Find
// without waiting gives -1. Paths match whatever their letter case. Waiting moves the list into
// slot 0 and takes it off the pending ones, and a later Load of the same path returns that same
// object instead of reading the file again.
TEST_F(EditorRefListCache, APreloadIsPickedUpOnlyWhenDoneOrWaitedFor) {
    const std::string path = List("a.ref");
    RefListCache cache(Gated());
    EXPECT_EQ(nullptr, cache.Load(path, 1, false, false));
    gate.AwaitWaiting(1);
    EXPECT_EQ(-1, cache.Find(path, false));
    EXPECT_EQ(nullptr, cache.GetList("C:\\LISTS\\A.REF", false));
    EXPECT_EQ(0, cache.FindPending("c:\\lists\\A.ref"));
    gate.Open();
    EXPECT_EQ(0, cache.Find(path, true));
    EXPECT_EQ(1, cache.Count());
    EXPECT_EQ(-1, cache.FindPending(path));
    EXPECT_EQ("ORG\tAlpha Board\t\nRID\ta.ref\tT\n", editor::DumpReferenceList(*cache.List(0)));
    EXPECT_EQ(cache.List(0), cache.Load(path, 2, true, false));
    EXPECT_EQ(1, cache.Count());
}

// There is no gate here, so the worker may finish before or after the first look; asking
// repeatedly without waiting covers both.
TEST_F(EditorRefListCache, AFinishedPreloadIsTakenWithoutWaiting) {
    const std::string path = List("b.ref");
    RefListCache cache;
    cache.Load(path, 2, false, false);
    while (cache.Find(path, false) < 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(2, cache.List(0)->Kind());
}

TEST_F(EditorRefListCache, TwoPreloadsOfOnePathStartTwoLoadersAndTheFirstIsTaken) {
    const std::string path = List("c.ref");
    auto cache = std::make_unique<RefListCache>(Gated());
    cache->Load(path, 1, false, false);
    cache->Load(path, 2, false, false);
    // Returns only when two workers have arrived, which proves that the second preload did not
    // join the first.
    gate.AwaitWaiting(2);
    EXPECT_EQ(0, cache->FindPending(path));
    gate.Open();
    EXPECT_EQ(0, cache->Find(path, true));
    EXPECT_EQ(1, cache->List(0)->Kind());
    // Taking the first preload leaves the second at its own index 1, with no shift down to 0.
    EXPECT_EQ(1, cache->FindPending(path));
    // Destroys the cache while the second preload has not been picked up, so its list has to be
    // freed here.
    cache.reset();
}

TEST_F(EditorRefListCache, EmptyPathsAndMissingFilesGiveNone) {
    RefListCache cache;
    EXPECT_EQ(nullptr, cache.Load("", 1, true, false));
    EXPECT_EQ(nullptr, cache.Load("C:\\Lists\\none.ref", 1, true, false));
    // A missing file leaves nothing pending even when the caller does not wait.
    EXPECT_EQ(nullptr, cache.Load("C:\\Lists\\none.ref", 1, false, false));
    EXPECT_EQ(-1, cache.FindPending("C:\\Lists\\none.ref"));
    EXPECT_EQ(0, cache.Count());
}

TEST_F(EditorRefListCache, TheFiftyFirstListIsRefusedAndAReloadStillWorks) {
    RefListCache cache;
    std::vector<std::string> paths;
    for (int i = 0; i < 51; ++i) paths.push_back(List("l" + std::to_string(i) + ".lst"));
    // The kinds alternate, so list 7 gets 7 % 2 + 1 = 2. The reload below passes no kind and must
    // keep that 2.
    for (int i = 0; i < 50; ++i) ASSERT_NE(nullptr, cache.Load(paths[i], i % 2 + 1, true, false)) << i;
    EXPECT_EQ(nullptr, cache.Load(paths[50], 1, true, false));
    EXPECT_EQ(nullptr, cache.Load(paths[50], 1, false, false));
    EXPECT_EQ(-1, cache.FindPending(paths[50]));
    // Rewrites the file with another organization, so the reloaded list can be told from the old
    // one. The reload works in a full cache because it reuses slot 7.
    List("l7.lst", "Beta Guild");
    QmRef* fresh = cache.Reload(paths[7]);
    ASSERT_NE(nullptr, fresh);
    EXPECT_EQ(fresh, cache.List(7));
    EXPECT_EQ(2, fresh->Kind());
    EXPECT_EQ("Beta Guild", fresh->Organizations()[0].name);
    EXPECT_EQ(50, cache.Count());
}

// When the file has gone, Reload drops the list and moves the later ones down, so z goes from slot
// 2 to slot 1 and indexes held from before are no longer valid. Reloading a path the cache does
// not hold adds it at the end with kind 1.
TEST_F(EditorRefListCache, AFailedReloadClosesTheGapInOrder) {
    RefListCache cache;
    for (const char* name : {"x.ref", "y.ref", "z.ref"}) cache.Load(List(name), 1, true, false);
    std::filesystem::remove(box.HostOf("C:\\Lists\\y.ref"));
    EXPECT_EQ(nullptr, cache.Reload("C:\\Lists\\Y.REF"));
    ASSERT_EQ(2, cache.Count());
    EXPECT_EQ("c:\\lists\\x.ref", cache.List(0)->Path());
    EXPECT_EQ("c:\\lists\\z.ref", cache.List(1)->Path());
    EXPECT_EQ(nullptr, cache.List(2));
    QmRef* added = cache.Reload(List("w.ref"));
    ASSERT_NE(nullptr, added);
    EXPECT_EQ(1, added->Kind());
    EXPECT_EQ(added, cache.List(2));
}

TEST_F(EditorRefListCache, AnOpenDocumentsListAnswersWhenTheCacheHasNone) {
    // Declared before the cache, as is the vector below, because the hook refers to both for as
    // long as the cache lives.
    QmRef own("C:\\Jobs\\A\\01 10 00.sec", 20);
    const std::string path = List("d.ref");
    std::vector<bool> asked;
    RefListHooks hooks;
    hooks.openDocumentList = [&](const std::string& p, bool wait) -> QmRef* {
        asked.push_back(wait);
        return p == path || p == "C:\\Jobs\\A\\01 10 00.sec" ? &own : nullptr;
    };
    RefListCache cache(hooks);
    EXPECT_EQ(&own, cache.GetList("C:\\Jobs\\A\\01 10 00.sec", false));
    QmRef* cached = cache.Load(path, 1, true, true);
    ASSERT_NE(nullptr, cached);
    EXPECT_EQ(cached, cache.GetList(path, true));
    // One entry means the hook was asked just for the first path. For the second the cache's own
    // list won, although the hook would have answered that path too.
    EXPECT_EQ(std::vector<bool>{false}, asked);
}

// The check compares the whole path without regard to case: a file of the same name in another
// folder is not checked. The hook receives the path as the caller wrote it, here in lower case.
// With checking switched off, the reload must not add a second entry.
TEST_F(EditorRefListCache, TheAgenciesListIsCheckedForUpdatesFirstWhenAsked) {
    const std::string orxl = WriteList("C:\\Program\\orxl\\ORXL.ref", "<REF><ORG>Agency</ORG></REF>");
    const std::string other = List("orxl.ref");
    bool checkOn = true;
    std::vector<std::string> checked;
    RefListHooks hooks;
    hooks.checkForNewOrxl = [&] { return checkOn; };
    hooks.orxlPath = [&] { return orxl; };
    hooks.checkOrxlUpdate = [&](const std::string& p) { checked.push_back(p); };
    RefListCache cache(hooks);
    cache.Load(other, 2, true, false);
    EXPECT_TRUE(checked.empty());
    cache.Load("c:\\program\\orxl\\orxl.ref", 2, true, false);
    EXPECT_EQ(std::vector<std::string>{"c:\\program\\orxl\\orxl.ref"}, checked);
    checkOn = false;
    cache.Reload(orxl);
    EXPECT_EQ(1u, checked.size());
}

TEST_F(EditorRefListCache, DestroyingTheCacheWaitsForRunningWorkersAndFreesTheirLists) {
    auto cache = std::make_unique<RefListCache>(Gated());
    for (const char* name : {"p.ref", "q.ref", "r.ref"}) cache->Load(List(name), 1, false, false);
    gate.AwaitWaiting(3);
    // The gate opens from a second thread because this one blocks in reset() until the workers
    // finish. The delay lets the destructor start while all three are still held.
    std::thread opener([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        gate.Open();
    });
    cache.reset();
    opener.join();
}

}  // namespace
