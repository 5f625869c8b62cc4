#pragma once
// Wide (UTF-16) text and the system's ANSI code page, Windows-1252, one character for one
// byte, as MultiByteToWideChar and WideCharToMultiByte convert the records that hold
// wide text members in the explorer and 8-bit members where they cross to a library.
#include <string>
#include <string_view>

namespace win {

// The wide character of a Windows-1252 byte.
char16_t Cp1252ToWide(char byte);

// The Windows-1252 byte of a wide character; '?' for one that 1252 does not have
// (surrogate halves included), as WideCharToMultiByte's default character.
char WideToCp1252(char16_t wide);

// Whole texts, character by character, so both sides keep the same length.
std::u16string Cp1252ToWide(std::string_view text);
std::string WideToCp1252(std::u16string_view text);

}  // namespace win
