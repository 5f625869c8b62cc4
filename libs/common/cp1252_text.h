#pragma once
// The C library's and user32's text calls the libraries make, over Windows-1252 bytes:
// comparison without case and conversion to upper and lower case in place.
#include <cstddef>

namespace qmcommon {

// _stricmp: compares the lower-case forms byte by byte (as unsigned); below 0, 0 or above
// 0. A null text sorts before any other.
int Stricmp(const char* a, const char* b);

// _strnicmp: the same over at most `count` bytes.
int Strnicmp(const char* a, const char* b, std::size_t count);

// CharUpper / CharLower: converts the NUL-terminated text in place and returns it.
char* CharUpper(char* text);
char* CharLower(char* text);

// CharUpperBuff: converts `length` bytes in place (NULs included) and returns `length`.
std::size_t CharUpperBuff(char* text, std::size_t length);

}  // namespace qmcommon
