#pragma once
// Windows-1252, the system's 8-bit text encoding, and its case fold. Every text inside
// the system is Windows-1252 bytes; host names and Qt text are UTF-8/Unicode.
#include <string>
#include <string_view>

namespace win {

// Windows-1252 bytes to UTF-8. The five bytes that 1252 leaves undefined map to
// the C1 control of the same value, so every byte round-trips.
std::string Cp1252ToUtf8(std::string_view text);

// UTF-8 to Windows-1252. A character outside 1252 becomes '?'; malformed bytes too.
std::string Utf8ToCp1252(std::string_view utf8);

// The case fold used wherever Windows compares names without case (files, INI, registry):
// each letter to its upper-case form within Windows-1252.
char FoldChar(char c);
std::string FoldCase(std::string_view text);

// Lower-case form within Windows-1252.
char LowerChar(char c);
std::string LowerCase(std::string_view text);

// True when the two texts are equal after the case fold.
bool EqualNoCase(std::string_view a, std::string_view b);

// True when the text ends with `tail`, compared after the case fold.
inline bool EndsWithNoCase(std::string_view text, std::string_view tail) {
    return text.size() >= tail.size() && EqualNoCase(text.substr(text.size() - tail.size()), tail);
}

}  // namespace win
