#pragma once
// Helpers on the text of section files, shared by the renumbering and the submittal
// format checks: case-blind search, loading a file named by a path format, keeping the
// header columns when a number changes length, and the two line readers.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

namespace tagutil {

// Offset of the first occurrence of pattern in text, letters compared without case; -1
// when absent, or for a missing or empty pattern or a missing text.
int32_t FindTextNoCase(const char* text, const char* pattern);
// The same as a position in the text, or null.
const char* FindTextNoCasePtr(const char* text, const char* pattern);

// A zero-filled local-heap work copy (free with win::LocalFree), always terminated: at
// most `count` bytes of the file, or with a count of 0 or less the whole file plus 200
// bytes of room. Null when the path cannot be formed, the file cannot be opened in binary
// mode or no memory is had.
char* LoadFileByFormat(const char* fmt, const char* first, const char* second, int32_t count);

// Before an occurrence of a number at `pos` changes from oldLen to newLen characters,
// widens or narrows the run of blanks in front of the word holding it, so a header line
// keeps its columns; one blank always stays as the separator. Only for occurrences more
// than 20 characters from the start; `pos` and `end` move with the text.
void AdjustLeadingBlanks(std::string& text, std::size_t& pos, std::size_t& end, std::size_t oldLen, std::size_t newLen);

// The next line (at most size - 1 characters, up to and including a line feed), or null
// at the end, for an empty read or a line beginning with 0x1A (the end of the text). A
// 0x1A inside the line is pushed back and the line cut there. With skipLayout, lines
// beginning with "..LAYOUT" are passed over.
char* ReadListLine(char* buffer, int size, std::FILE* stream, bool skipLayout);
// The same with the tagged-text reader, so a complete "<BRK/>" or 0x14 also ends a piece.
char* ReadSectionLine(char* buffer, int size, std::FILE* stream, bool skipLayout);

}  // namespace tagutil
