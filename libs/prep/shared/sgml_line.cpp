#include "libs/prep/shared/sgml_line.h"

namespace qmprep {

namespace {

constexpr char kLineBreakMarker = '\x14';
constexpr char kBrk[] = "<BRK/>";
constexpr int kBrkLength = sizeof(kBrk) - 1;

// Moves the count of matched "<BRK/>" characters on by one character: on when it
// continues the pattern, else back to 0.
int AdvanceBrkMatch(int matched, char c) { return c == kBrk[matched] ? matched + 1 : 0; }

}  // namespace

char* ReadSgmlLine(char* buffer, int size, std::FILE* stream) {
    if (buffer == nullptr || stream == nullptr || size < 1) return nullptr;
    int stored = 0;
    int matched = 0;
    while (stored < size - 1) {
        const int c = std::fgetc(stream);
        if (c == EOF) break;
        const char ch = static_cast<char>(c);
        buffer[stored++] = ch;
        matched = AdvanceBrkMatch(matched, ch);
        if (ch == kLineBreakMarker || ch == '\n' || matched == kBrkLength) break;
    }
    if (stored == 0 && size > 1) return nullptr;
    buffer[stored] = '\0';
    return buffer;
}

}  // namespace qmprep
