#pragma once
// Generating reference articles: the listed sections of a job or master get their
// Reference articles reconciled with a reference list (Flag 0), reconciled with what they
// do not cite removed (1), made anew (2) or emptied of every reference block (3), in place.
#include <cstdint>

#include "platform/win_types.h"

namespace qmprep {

// Removes the reference blocks ("<REF>" .. "</REF>" and the line breaks between
// consecutive blocks) of a section file, rewriting it whole; true when the section's end
// is still there and the file was written (or had no block).
bool StripReferenceBlocks(const char* sectionPath);

// Runs over the listed sections (a list of names without extension, each ended by a NUL,
// the list by one more); 1 when every listed section was handled, 0 after a cancel, an
// error or without memory.
int32_t GenerateReferenceArticles(win::HWND owner, const char* projectPath, const char* workingDirectory,
                                  const char* hitList, bool isJob, int32_t flag, const char* listPath);

}  // namespace qmprep
