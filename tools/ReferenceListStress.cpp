/*
 * Generates reference lists and stresses the list cache against results obtained without it.
 * RunReferenceListStress first dumps each list read directly, then runs rounds that each build a
 * new cache and compare what it hands out with those dumps. The cache reaches the open documents
 * through a hook into the round's own map, so a round has to outlive its cache. The first mismatch
 * found by a round ends the run and is returned as text.
 */
#include "tools/ReferenceListStress.h"

#include <chrono>
#include <map>
#include <memory>

#include "editor/core/qm_editor_doc.h"
#include "editor/core/ref_list_cache.h"
#include "editor/core/reference_dump.h"
#include "platform/cp1252.h"

namespace tools {

// The multipliers scatter the numbers so that identifiers don't arrive in ascending order, yet the
// same seed repeats the same list. For i = 41 and seed 1, org is 1, the name is "Org 7920" and the
// identifier is "OB1 293890", from 4293890 % 1000000.
std::string GeneratedReferenceList(int identifiers, int seed) {
    std::string text = "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<DOC>\n";
    for (int i = 0; i < identifiers; ++i) {
        const int org = i / 40;
        if (i % 40 == 0) {
            // A new organization closes the one before it; the last is closed after the loop, and
            // with no identifiers the DOC element stays empty.
            if (i > 0) text += "</REF>\n";
            text += "<REF><ORG>Org " + std::to_string((org * 7919 + seed) % 100000) +
                    " <TXT>Testing</TXT> &amp; Board (OB" + std::to_string(org) + ")</ORG><BRK/>\n";
        }
        text += "<RID>OB" + std::to_string(org) + " " + std::to_string((i * 104729 + seed) % 1000000) +
                "</RID><RTL>Method of test<BRK/>number " + std::to_string(i) + " &lt;rev. " + std::to_string(seed) +
                "&gt;</RTL><BRK/>\n";
    }
    if (identifiers > 0) text += "</REF>\n";
    return text + "</DOC>\n";
}

namespace {

using Clock = std::chrono::steady_clock;

// State of one round. The vectors are references to the caller's data, and `open` owns the
// documents under their lower-case paths.
struct Round {
    const std::vector<std::string>& lists;
    const std::vector<std::string>& documents;
    const std::vector<std::string>& expected;
    std::map<std::string, std::unique_ptr<editor::CQMEditorDoc>> open;
    std::string mismatch;

    // The hook captures `this`, so the Round must neither move nor die while a cache holds it. A
    // path that isn't open yields null.
    editor::RefListHooks Hooks() {
        editor::RefListHooks hooks;
        hooks.openDocumentList = [this](const std::string& path, bool wait) -> editor::QmRef* {
            auto doc = open.find(win::LowerCase(path));
            return doc == open.end() ? nullptr : doc->second->GetArticleReferences(wait, !wait);
        };
        return hooks;
    }
    void Check(editor::RefListCache& cache, std::size_t i) {
        editor::QmRef* list = cache.GetList(lists[i], true);
        if (list == nullptr) {
            mismatch = "no list for " + lists[i];
        } else if (editor::DumpReferenceList(*list) != expected[i]) {
            mismatch = "a list differs from its dump: " + lists[i];
        }
    }
    void Documents(editor::RefListCache& cache) {
        for (const std::string& path : documents) {
            auto doc = std::make_unique<editor::CQMEditorDoc>();
            if (doc->OpenFile(path.c_str()) != 1) {
                mismatch = "the document does not open: " + path;
                return;
            }
            editor::CQMEditorDoc* shown = doc.get();
            // The document must be in the map before the cache is asked, as the hook finds it only
            // there. `shown` was taken earlier because the move empties `doc`.
            open[win::LowerCase(path)] = std::move(doc);
            // Compares pointers, not contents: the cache has to return the document's own list
            // object.
            if (cache.GetList(path, true) != shown->GetArticleReferences(false, true))
                mismatch = "the cache does not hand out the document's list: " + path;
        }
        // Destroys the documents, so from here the hook finds none and the cache must answer null
        // for their paths.
        open.clear();
        for (const std::string& path : documents) {
            if (cache.GetList(path, false) != nullptr) mismatch = "a closed document's list is handed out: " + path;
        }
    }
    void Run(int number) {
        auto cache = std::make_unique<editor::RefListCache>(Hooks());
        for (const std::string& path : lists) cache->Load(path, 1, false, false);
        for (const std::string& path : lists) cache->GetList(path, false);
        Documents(*cache);
        // The round number picks the list in turn: with three lists, round 4 reloads index 1. The
        // guard avoids a modulo by zero.
        if (!lists.empty()) cache->Reload(lists[static_cast<std::size_t>(number) % lists.size()]);
        // Comes after the reload so that the reloaded list is checked too; skipped once Documents
        // has reported a mismatch.
        for (std::size_t i = 0; i < lists.size() && mismatch.empty(); ++i) Check(*cache, i);
        // Nothing waits for these loads: `cache` is local and is destroyed on return, while this
        // Round and its hook target still exist.
        for (const std::string& path : lists) cache->Load(path, 2, false, true);
    }
};

}  // namespace

StressOutcome RunReferenceListStress(const std::vector<std::string>& lists, const std::vector<std::string>& documents,
                                     double seconds, int minRounds) {
    std::vector<std::string> expected;
    for (const std::string& path : lists)
        expected.push_back(editor::DumpReferenceList(editor::QmRef(path, 300, true, 1)));
    StressOutcome outcome;
    // The clock starts after the expected dumps are made, so reading them takes nothing from
    // `seconds`.
    const Clock::time_point end =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    // Both limits must be met: 0 seconds with minRounds 3 gives three rounds. A started round is
    // never cut short, and a failing one is counted too.
    while (outcome.mismatch.empty() && (outcome.rounds < minRounds || Clock::now() < end)) {
        Round round{lists, documents, expected, {}, {}};
        round.Run(outcome.rounds);
        outcome.mismatch = round.mismatch;
        ++outcome.rounds;
    }
    return outcome;
}

}  // namespace tools
