#pragma once
// Looking at tagged text held in a string: the end tag that closes a start tag, the map of
// the known tags and of the added and deleted regions of a text, whether a position lies
// inside a tag or a region, whole words, escaping for the XML form and revision marks.
// Positions are 1-based; 0 means not found.
#include <cstdint>
#include <string>
#include <vector>

namespace Lib {

struct TagMapEntry {
    std::string Tag;
    std::int32_t StartPos = 0;
    // The "<" of the end tag that closes the region; 0 while none matched.
    std::int32_t EndPos = 0;
};

// The maps of the text last given to CreateTagMap. Each holds its n entries and one empty
// entry behind them, so that UpperIndex is n (0 when there are none).
struct TagMaps {
    std::vector<TagMapEntry> TagMap;
    std::vector<TagMapEntry> DelMap;
    std::vector<TagMapEntry> AddMap;
};
TagMaps& Maps();
inline std::int32_t UpperIndex(const std::vector<TagMapEntry>& map) {
    return static_cast<std::int32_t>(map.size()) - 1;
}

// The position of the end tag that closes the known start tag at position, nested starts
// counted; 0 when there is none.
std::int32_t FindMate(std::int32_t position, const std::string& text);

// Rebuilds the maps from the text; an empty text is first read from the file at path.
void CreateTagMap(const std::string& path, std::string& text);

// Whether the position lies inside a tag ("<>") or strictly inside a closed region of the
// maps ("<DEL>", "<ADD>").
bool EmbeddedInTag(const std::string& regionTag, std::int32_t position, const std::string& word,
                   const std::string& text);

// The first occurrence of the word at or after start with no ASCII letter or digit on
// either side; 0 when there is none.
std::int32_t LocateWholeWord(std::int32_t start, const std::string& text, const std::string& word, bool matchCase);

// Whether the word found at position lies inside a tag or is the name of a known tag
// written after "<" or "</".
bool IsATagWord(const std::string& word, std::int32_t position, const std::string& text);

// Replaces every occurrence of the character by the replacement; false when none was or
// an argument is empty.
bool ReplaceChar(std::string& text, const std::string& character, const std::string& replacement);

// The text with "&", "<" and ">" escaped, known tags and entities kept; blanks at its ends
// are kept too. The text unchanged when the library cannot escape it.
std::string QMCreateXMLEntities(const std::string& text);

// Removes the "<ADD>" and "</ADD>" tags of the text (read from the file at path when given);
// a file is rewritten, its old text sent to the recycle bin. False, after its message, when
// there is nothing to work on or the file cannot be written.
bool StripAddTags(const std::string& path, const std::string& unused, std::string& text);

// Removes each deleted region with its text, nested regions matched by depth (an unclosed
// "<DEL>" stays), then the added-region tags; the result also stays in text.
std::string XRevisions(std::string& text);

}  // namespace Lib
