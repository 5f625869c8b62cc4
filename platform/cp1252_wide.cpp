/*
 * Converts single characters and whole texts between Windows-1252 and UTF-16 by passing each
 * character through the UTF-8 converters, so the 1252 table exists in one place only. The text
 * versions call the character versions once per unit, which gives one unit out for each unit in.
 */
#include "platform/cp1252_wide.h"

#include "platform/cp1252.h"

namespace win {
namespace {

// UTF-8 of one character of the Basic Multilingual Plane.
std::string Utf8Of(char16_t wide) {
    std::string out;
    if (wide < 0x80) {
        out += static_cast<char>(wide);
    } else if (wide < 0x800) {
        out += static_cast<char>(0xC0 | (wide >> 6));
        out += static_cast<char>(0x80 | (wide & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (wide >> 12));
        out += static_cast<char>(0x80 | ((wide >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (wide & 0x3F));
    }
    return out;
}

}  // namespace

char16_t Cp1252ToWide(char byte) {
    // A 1252 byte is one character of at most three UTF-8 bytes.
    std::string utf8 = Cp1252ToUtf8(std::string_view(&byte, 1));
    auto b = [&](std::size_t i) { return static_cast<char16_t>(static_cast<unsigned char>(utf8[i])); };
    if (utf8.size() == 1) return b(0);
    // Joins the payload bits of the UTF-8 bytes: 0xE9 arrives as C3 A9 and gives (3 << 6) | 0x29 =
    // 0x00E9.
    if (utf8.size() == 2) return static_cast<char16_t>(((b(0) & 0x1F) << 6) | (b(1) & 0x3F));
    return static_cast<char16_t>(((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F));
}

char WideToCp1252(char16_t wide) {
    // A surrogate is half a character with no UTF-8 form of its own. A pair becomes two '?', which
    // keeps the lengths equal.
    if (wide >= 0xD800 && wide <= 0xDFFF) return '?';
    std::string byte = Utf8ToCp1252(Utf8Of(wide));
    return byte.size() == 1 ? byte[0] : '?';
}

std::u16string Cp1252ToWide(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (char c : text) out += Cp1252ToWide(c);
    return out;
}

std::string WideToCp1252(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char16_t c : text) out += WideToCp1252(c);
    return out;
}

}  // namespace win
