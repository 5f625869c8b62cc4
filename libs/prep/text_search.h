#pragma once
// Small searches and edits of zero-terminated tagged text.
#include <cstddef>

namespace qmprep {

// The first character of the text that differs from `c`.
const char* SkipChars(const char* text, char c);

// The start of the last occurrence of `search`; the text itself for an empty search
// text; null when it does not occur or for a null or empty text.
const char* FindLast(const char* text, const char* search);

// As FindLast, for the last occurrence that ends at or before `position` in the text.
const char* FindLastBefore(const char* text, const char* search, const char* position);

// 0 when both hold the same letters and digits in the same order, ignoring case and all
// other characters; -1 otherwise. Two null texts are equal, one null text is not.
int CompareAlphanumeric(const char* a, const char* b);

// True for a file name that names no other folder: not empty, without "\", "/", ":"
// and "..".
bool IsBareFileName(const char* name);

// Removes every "<DEL>" ... "</DEL>" span (an unclosed "<DEL>" ends the text there),
// then every "<ADD>" and "</ADD>" tag, keeping the added text.
void RemoveDelAndAddTags(char* text);

// Copies the text between the first opening tag and the closing tag after it into `out`
// (room for `maxLength` bytes) and returns the opening tag; null with `out` empty when
// the opening tag is missing or behind the stop tag, the closing tag is missing, another
// opening tag comes first, or the text is `maxLength` or longer. With `dropCr`, carriage
// returns are left out of `out`.
const char* FindTagText(const char* text, char* out, const char* openTag, const char* closeTag, const char* stopTag,
                        std::size_t maxLength, bool dropCr);

}  // namespace qmprep
