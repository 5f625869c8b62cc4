#pragma once
// The folder list: the names of the files of one extension in a folder, sorted, as the
// processing steps walk them.
#include <cstddef>
#include <cstdint>
#include <initializer_list>

namespace qmprep {

// Names of this length or more are never listed.
constexpr std::size_t kListedNameLimit = 22;

// Lists the files "<folder>\*.<ext>" (folders and names of 22 characters or more left
// out) in ascending byte order; with `digitsFirst`, a leading run of names that begin
// with a digit is moved behind the names that follow it. Returns the count.
int32_t ListSectionFiles(const char* folder, const char* extension, bool digitsFirst);

// The name at that index of the folder list; null outside 0 .. count-1.
const char* SectionFileAt(int32_t index, int32_t count);

// Deletes every file that ListSectionFiles lists for the folder and any of the extensions,
// from one listing of the folder.
void DeleteFilesOfTypes(const char* folder, std::initializer_list<const char*> extensions);

}  // namespace qmprep
