#pragma once
// Where a section's references are looked up beside its own Reference Article: the
// frame's checking list, and for a section in a job the user's supplemental list.
#include <string>
#include <vector>

#include "editor/core/ref_list_cache.h"

namespace editor {

inline constexpr const char* kSupplementalListName = "Supplemental Reference List";
inline constexpr const char* kOrxlListName = "Orvex Reference Ledger";

// A reference list within reach: its label, the folder it lies in and its file.
struct ReferenceSource {
    std::string name;
    std::string folder;
    std::string path;
};

// The masters of FrontEnd\Masters ("Default Master" skipped) whose folder holds
// master.ref, sorted by name; folders and paths lower-cased.
std::vector<ReferenceSource> MasterReferenceLists();

// The agencies' list's path from the utility library; empty when it knows none.
std::string OrxlListPath();

// Whether the document's path lies in a job folder ("\jobs\" in it, without case).
bool IsInJobFolder(const std::string& path);

// The supplemental list's path from the utility library; empty when it knows none.
std::string SupplementalListPath();

// The name of the checking list ("Master Reference File To Load"); empty without a frame.
std::string CheckingListName();

// The frame's checking list when reference checking is on ("Preload Reference File"),
// from the cache without waiting unless asked; null otherwise.
QmRef* CheckingList(bool wait);

// The supplemental list for a document of that path: only in a job, when the checking
// list is not the supplemental list itself and its path is known; null otherwise.
QmRef* SupplementalListFor(const std::string& documentPath, bool wait);

}  // namespace editor
