#pragma once
// The engine's user lexicons: text files of one entry a line (CR LF or LF). A line
// "wrong<TAB>right" is a change entry (the word is replaced without asking); any other
// line is a word to accept. Lines that are empty, longer than a word may be, or hold
// control bytes are left out.
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace ssce {

constexpr std::size_t kMaxWordLength = 80;

struct Lexicon {
    std::unordered_set<std::string> words;
    std::unordered_map<std::string, std::string> changes;
};

// Adds the entries of a lexicon file's bytes.
void ReadLexicon(std::string_view bytes, Lexicon& into);

// Whether a word may be stored in a lexicon: 1 to 80 bytes, no control bytes.
bool IsStorableWord(std::string_view word);

// The lexicon file's bytes with the word added as its last line (a line end first when
// the old bytes lack one).
std::string WithWordAdded(std::string_view bytes, std::string_view word);

}  // namespace ssce
