#pragma once
#include <cstdio>

namespace qmprep {

// Reads one line of tagged text into buffer: at most size - 1 characters, stopping
// after the line-break marker (character 20), a line feed, or the ">" of a complete
// "<BRK/>"; the stop character stays in the buffer, which is terminated. Every byte
// value is data. Returns buffer, or null (buffer untouched) when the stream ends
// before any character, or for a null buffer or stream or a size below 1.
char* ReadSgmlLine(char* buffer, int size, std::FILE* stream);

}  // namespace qmprep
