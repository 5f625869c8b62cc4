#pragma once
// Readers of tagged text from a stream, line by line, for tag texts that may run on over
// the next lines.
#include <cstddef>
#include <cstdio>

namespace qmprep {

// The lines read on at once when a tag text runs on.
constexpr int kRunOnLineSize = 256;

// Reads lines (into `line`, of `size` bytes) from the current position until one holds
// `search`, and returns it in the line; the stream then stands after that line. Null,
// with the stream put back, at the end or when a line holds `stop` without `search` or
// before it.
char* FindInStream(std::FILE* stream, char* line, int size, const char* search, const char* stop);

// The text of the tag that opens in `line` into `out` (room for `outSize` bytes): from
// the line itself when it closes there (the result points after the closing tag), else
// from the rest of the line and the next one or two lines (the stream is left where it
// was, and the result points to the end of the line). The text is cut at its last
// line-break marker and its last "<BRK/>". Null with `out` empty when the tag does not
// open in the line, or does not close within the next two lines.
const char* GetTagTextFromStream(std::FILE* stream, const char* line, const char* openTag, const char* closeTag,
                                 char* out, std::size_t outSize);

// Finds the tag that opens in `line` or a later line (before a line with `stopTag`) and
// puts its text into `line` (of `lineSize` bytes, at least kRunOnLineSize), reading on
// until the closing tag; the stream then stands just after the closing tag. A text that
// would pass `maxLength` (or the line) is not found. Below 512 the text is cut at its
// first line-break marker and "<BRK/>" and its first line feed joins the lines. 1 found;
// 0 with the stream put back to the line's start and the line read again.
int ReadTagTextAcrossLines(std::FILE* stream, char* line, std::size_t lineSize, const char* openTag,
                           const char* closeTag, const char* stopTag, std::size_t maxLength, bool skipBlanks);

}  // namespace qmprep
