// Reference lists of any bytes read as the editor's loaders read them: the organizations
// and their identifiers must come out sorted, and every stored name and key must be found
// again by the binary searches.
#include <cstdint>
#include <string>

#include "editor/core/editor_app.h"
#include "editor/core/library_bindings.h"
#include "editor/core/reference_list.h"
#include "fuzz/scratch.h"

namespace {

// Names the same file that each run writes through DriveC() / "Fuzz" / "list.ref"; change both
// together.
constexpr const char* kList = "C:\\Fuzz\\list.ref";

// True for non-empty text with no space, tab, CR or LF at either end: "A 1" passes, "A1 " and ""
// do not. CheckSearches looks up just the names and keys that pass.
bool Untrimmed(const std::string& text) {
    const std::string white = " \t\r\n";
    return !text.empty() && white.find(text.front()) == std::string::npos &&
           white.find(text.back()) == std::string::npos;
}

// Compares neighbours ignoring case. Equal neighbours pass, so duplicates are allowed, and empty
// fields must come last: "A", "b", "" passes, while "", "A" is a finding.
template <class Records, class Field>
void CheckSorted(const Records& records, Field field, const char* what) {
    for (std::size_t i = 1; i < records.size(); ++i) {
        const std::string& a = field(records[i - 1]);
        const std::string& b = field(records[i]);
        if (a.empty() ? !b.empty() : !b.empty() && editor::CompareNoCase(a, b) > 0)
            qmfuzz::Finding(what, a + " | " + b);
    }
}

void CheckSearches(const editor::QmRef& list) {
    CheckSorted(
        list.Organizations(), [](const editor::ORGRECORD& o) -> const std::string& { return o.name; },
        "organizations out of order");
    editor::RefPair pairs[8];
    for (const editor::ORGRECORD& org : list.Organizations()) {
        CheckSorted(
            org.keys, [](const editor::KEYRECORD& k) -> const std::string& { return k.key; },
            "identifiers out of order");
        const editor::ORGRECORD* found = list.FindOrganization(org.name, nullptr);
        // The name is compared rather than the record's address, so with duplicates, or names
        // differing just in case, a hit on another of them counts as found.
        if (Untrimmed(org.name) && (found == nullptr || editor::CompareNoCase(found->name, org.name) != 0))
            qmfuzz::Finding("an organization not found again", org.name);
        for (const editor::KEYRECORD& key : org.keys) {
            if (!Untrimmed(key.key)) continue;
            int count = 0;
            if (org.FindKey(key.key, &count, nullptr) == nullptr || count < 1)
                qmfuzz::Finding("an identifier not found again", key.key);
            // The same key is now sought through the whole list instead of within its
            // organization. The limit of 8 is the length of pairs.
            if (list.FindReference(key.key, nullptr, &count) == nullptr ||
                list.CollectReferences(key.key, 8, pairs) < 1)
                qmfuzz::Finding("a reference not found again", key.key);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    qmfuzz::KeepTagLibraryLoaded();
    // Static because SetPrep is given its address, which must stay valid for the inputs run after
    // this function returns.
    static editor::CQmPrep32Dll prep;
    editor::CQMEditorApp::SetPrep(&prep);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    qmfuzz::WriteHost(qmfuzz::DriveC() / "Fuzz" / "list.ref", std::string(reinterpret_cast<const char*>(data), size));
    const editor::QmRef list(kList, 300, true, 1);
    CheckSearches(list);
    return 0;
}
