#pragma once
// The letter-case rules of Change Case, shared by the text and a table cell's text: five
// modes, and the word-start and sentence-start flags carried from character to character.
#include <string>

namespace editor {

enum CaseMode { kLowerCase = 1, kUpperCase = 2, kOppositeCase = 3, kTitleCase = 4, kSentenceCase = 5 };

// Changes the case of the text in place by the mode: a sentence end (".", "!", "?", ":",
// a line break) sets both flags, a word separator (a blank, a digit, punctuation but the
// apostrophe, a tab or hidden mark) the word-start flag; a letter is changed and clears
// both; any other character keeps them.
void ApplyCaseChange(int mode, std::string& text, bool& wordStart, bool& sentenceStart);

// One character met while looking back from a selection's start for title and sentence
// case: true when the look stops there (a sentence end, which sets both flags, or a
// letter); a word separator sets the word-start flag.
bool LookBackForCase(char c, bool& wordStart, bool& sentenceStart);

}  // namespace editor
