#pragma once
// Executing the revision marks of sections (deleted elements removed with their text,
// added-text tags removed) and the project's log of revision runs.
#include <cstdint>
#include <string>

#include "explorer/base/SortCollection.h"

namespace FileIO {

// Codes of UpdateRevisedSections.
constexpr std::int16_t kRevised = 0;
constexpr std::int16_t kNotRevisedKind = -4;
constexpr std::int16_t kNotOurFile = -5;
constexpr std::int16_t kNoRevisions = 6;
constexpr std::int16_t kUnclosedDeletion = -1;
// The file could not be rewritten (reported); the section is not counted as revised.
constexpr std::int16_t kNotWritten = -2;

// Executes the revisions of the listed files of the folder (names, ".sec" added with kind 1
// to names without an extension) from the last to the first, logging each; the list keeps
// only the revised files.
bool ExecuteReviseMatchingSections(std::string folder, std::int16_t kind, SortCollection& files,
                                   const std::string& unused, bool backup);

// Executes the revisions of one file; one of the codes above.
std::int16_t UpdateRevisedSections(const std::string& path, const std::string& unused1, const std::string& unused2,
                                   bool backup);

// The end of the deleted element at position of the text last mapped: true with endPos set
// when its end tag is known; status -1 when it is not.
bool FindMateXStatus(std::int32_t position, std::int32_t& endPos, const std::string& text, const std::string& unused1,
                     std::int16_t& status, const std::string& unused2);

// Appends an entry to the log basePath + ".LOG" (a begin entry reopens a closed log); false,
// after its message, when it could not be written.
bool WriteLogFile(const std::string& basePath, const std::string& message, const std::string& title,
                  const std::string& detail);

// The text without its deleted elements, each closed at the end the tag map of the text
// (CreateTagMap) gives it; false at an element that is not closed.
bool RemoveDeletedElements(const std::string& text, std::string& output);

}  // namespace FileIO
