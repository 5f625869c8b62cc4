/*
 * Turns lexicon bytes into accepted words and change pairs, and builds the new bytes when a word
 * is added; IsStorableWord decides in ReadLexicon what gets in, and no file is touched here.
 */
#include "libs/spell/lexicon.h"

#include <algorithm>

namespace ssce {

namespace {

bool IsControl(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }

}  // namespace

// Tab, CR and LF count as control bytes, so a storable word added as a line reads back as one
// accepted word, not as a change entry or two lines.
bool IsStorableWord(std::string_view word) {
    return !word.empty() && word.size() <= kMaxWordLength && std::none_of(word.begin(), word.end(), IsControl);
}

void ReadLexicon(std::string_view bytes, Lexicon& into) {
    std::size_t from = 0;
    while (from < bytes.size()) {
        std::size_t end = bytes.find('\n', from);
        if (end == std::string_view::npos) end = bytes.size();
        std::string_view line = bytes.substr(from, end - from);
        // After a last line without LF this passes the size and ends the loop.
        from = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const std::size_t tab = line.find('\t');
        if (tab == std::string_view::npos) {
            if (IsStorableWord(line)) into.words.emplace(line);
            continue;
        }
        const std::string_view wrong = line.substr(0, tab);
        const std::string_view right = line.substr(tab + 1);
        // A repeated wrong word takes its latest replacement.
        if (IsStorableWord(wrong) && IsStorableWord(right)) into.changes[std::string(wrong)] = std::string(right);
    }
}

std::string WithWordAdded(std::string_view bytes, std::string_view word) {
    std::string out(bytes);
    // A last line without its line end gets one; one ended by a lone CR gets the LF.
    if (!out.empty() && out.back() == '\r') out += '\n';
    else if (!out.empty() && out.back() != '\n') out += "\r\n";
    out += word;
    out += "\r\n";
    return out;
}

}  // namespace ssce
