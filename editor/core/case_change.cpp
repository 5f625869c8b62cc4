/*
 * Changes letter case one character at a time, driven by two flags that say whether the next
 * letter starts a word or a sentence. The caller owns the flags: LookBackForCase can set them from
 * the characters before a selection, and ApplyCaseChange takes them on and leaves them ready for a
 * following piece of text.
 */
#include "editor/core/case_change.h"

#include <cctype>

#include "editor/core/sgml_buffer.h"

namespace editor {

namespace {

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// A cell's editing text breaks its lines with CR LF where the text has its mark.
bool IsSentenceEnd(char c) { return c == '.' || c == '!' || c == '?' || c == ':' || c == kLineBreak || c == '\n'; }

bool IsWordSeparator(char c) {
    const auto u = static_cast<unsigned char>(c);
    // Tested before ispunct, which counts the apostrophe as punctuation: "don't" stays one word
    // and title case gives "Don't", not "Don'T".
    if (c == '\'') return false;
    return c == ' ' || std::isdigit(u) || (u < 0x80 && std::ispunct(u)) || c == kTab || c == kHiddenToken;
}

char Changed(int mode, char c, bool word, bool sentence) {
    const auto u = static_cast<unsigned char>(c);
    switch (mode) {
        case kLowerCase:
            return static_cast<char>(std::tolower(u));
        case kUpperCase:
            return static_cast<char>(std::toupper(u));
        case kOppositeCase:
            return static_cast<char>(std::isupper(u) ? std::tolower(u) : std::toupper(u));
        case kTitleCase:
            return static_cast<char>(word || sentence ? std::toupper(u) : std::tolower(u));
        case kSentenceCase:
            return static_cast<char>(sentence ? std::toupper(u) : std::tolower(u));
        default:
            return c;
    }
}

}  // namespace

void ApplyCaseChange(int mode, std::string& text, bool& wordStart, bool& sentenceStart) {
    for (char& c : text) {
        if (IsSentenceEnd(c)) {
            wordStart = sentenceStart = true;
        } else if (IsWordSeparator(c)) {
            wordStart = true;
        } else if (IsLetter(c)) {
            // With both flags set at first, "end. new day" becomes "End. New Day" in title case
            // and "End. New day" in sentence case.
            c = Changed(mode, c, wordStart, sentenceStart);
            wordStart = sentenceStart = false;
        }
    }
}

bool LookBackForCase(char c, bool& wordStart, bool& sentenceStart) {
    if (IsSentenceEnd(c)) {
        wordStart = sentenceStart = true;
        return true;
    }
    // A letter ends the look but leaves a word start already found: going back over "a " sets only
    // wordStart.
    if (IsLetter(c)) return true;
    if (IsWordSeparator(c)) wordStart = true;
    return false;
}

}  // namespace editor
