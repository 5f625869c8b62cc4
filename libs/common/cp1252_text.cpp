#include "libs/common/cp1252_text.h"

#include "platform/cp1252.h"

namespace qmcommon {

namespace {

// Widening through unsigned char keeps bytes from 0x80 up positive, so they sort after ASCII where
// char is signed.
int Lowered(char c) { return static_cast<unsigned char>(win::LowerChar(c)); }

char* Convert(char* text, char (*convert)(char)) {
    if (text == nullptr) return nullptr;
    for (char* p = text; *p != '\0'; ++p) *p = convert(*p);
    return text;
}

}  // namespace

// Folds both texts to lower case one byte at a time and returns the first difference, so "ab"
// against "AC" gives 98 - 99 = -1.
int Strnicmp(const char* a, const char* b, std::size_t count) {
    if (a == nullptr || b == nullptr) return (a != nullptr) - (b != nullptr);
    for (std::size_t i = 0; i < count; ++i) {
        const int diff = Lowered(a[i]) - Lowered(b[i]);
        // Equal bytes that are both NUL end the comparison with 0, so neither text is read past
        // its end.
        if (diff != 0 || a[i] == '\0') return diff;
    }
    return 0;
}

int Stricmp(const char* a, const char* b) { return Strnicmp(a, b, static_cast<std::size_t>(-1)); }

char* CharUpper(char* text) { return Convert(text, win::FoldChar); }

char* CharLower(char* text) { return Convert(text, win::LowerChar); }

// Goes by length alone, so the buffer must hold that many writable bytes.
std::size_t CharUpperBuff(char* text, std::size_t length) {
    if (text == nullptr) return 0;
    for (std::size_t i = 0; i < length; ++i) text[i] = win::FoldChar(text[i]);
    return length;
}

}  // namespace qmcommon
