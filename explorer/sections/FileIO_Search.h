#pragma once
// Searching the section and document files of a project folder for a text and replacing
// it with respect for their markup: text in tags and deleted regions stays, text in added
// regions is replaced plainly, elsewhere the replacement may be written as a revision.
// Replacements whose texts hold a blank are handed to the editor in its batch mode.
#include <array>
#include <cstdint>
#include <string>

#include "explorer/base/SortCollection.h"
#include "explorer/base/Tools_SettingDescriptor.h"
#include "platform/win_types.h"

namespace FileIO {

// The texts of the last search and replacement, which the editor's batch run takes.
inline constexpr Tools::SettingDescriptor kLastSearch{"Settings", "LastSearch"};
inline constexpr Tools::SettingDescriptor kLastReplace{"Settings", "LastReplace"};
// "1" when the editor's batch search or replace found the text; cleared before each run.
inline constexpr Tools::SettingDescriptor kSearchResult{"Settings", "SearchResult", "0", Tools::SettingKind::OneZero};

inline constexpr std::array kSearchSettings{kLastSearch, kLastReplace, kSearchResult};

// Modes of GetMatchingSections.
constexpr std::int16_t kSearchOnly = 0;
constexpr std::int16_t kSearchReplace = 1;
constexpr std::int16_t kRenameFirstPass = 2;
constexpr std::int16_t kRenameSecondPass = 3;

// Removes from the list (names, ".sec" added with kind 1 to names without an extension)
// every existing file that does not hold the text; with a mode above 0 replaces it in the
// files that do. True when a file holds the text.
bool GetMatchingSections(std::string folder, std::int16_t kind, const std::string& search, SortCollection& files,
                         const std::string& replacement, std::int16_t mode, bool matchCase, bool unused, bool wholeWord,
                         bool& markRevisions);

// Whether the tagged file holds the text (escaped for the XML form); with blanks, line
// ends are removed and blanks are tried again as no-break spaces.
bool FileHasString(const std::string& path, const std::string& search, bool matchCase, bool wholeWord, bool blanks);

// Runs the editor in its batch mode on the file (replace: mode 3, else the search mode)
// and reads its report; true when it reported success and, for a replacement, wrote the
// file after it started.
bool EditorSearchReplace(const std::string& path, bool replace);

// True when the file's times can be read and its last write is not earlier than started.
bool WrittenSince(const std::string& path, const win::FILETIME& started);

}  // namespace FileIO

namespace Lib {

// The tagged text with the hits of search replaced (positions found in a tag map of the
// text, which this builds); xml escapes both texts first. The text behind the closing tag
// of the file's root is dropped, all but the line end that closes the tag's line.
std::string ReplaceInText(const std::string& text, std::string search, std::string replacement, bool matchCase,
                          bool wholeWord, bool markRevisions, bool xml);

// Replaces in the file (handed to the editor when blankCode is above 0); 0 when it was done,
// -1 when not. The file is rewritten only when its text changed.
std::int16_t ReplaceText(const std::string& path, const std::string& search, const std::string& replacement,
                         bool matchCase, bool wholeWord, bool markRevisions, std::int16_t blankCode);

}  // namespace Lib
