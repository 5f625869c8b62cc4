#pragma once
// Where a section's references are looked up beside its own Reference Article: the
// frame's checking list, and for a section in a job the user's supplemental list.
#include <string>

#include "editor/core/ref_list_cache.h"

namespace editor {

inline constexpr const char* kSupplementalListName = "Supplemental Reference List";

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
