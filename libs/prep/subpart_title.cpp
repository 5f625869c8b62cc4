/*
 * Finds the title of a Part or subpart and separates its typed number from its words.
 * FindSubpartTitle limits the search to the element's own title, and ParseNumberPrefix uses
 * PrefixEnd to scan past number characters and revision marks. The scan gives an offset into the
 * title, which may gain an "<ADD>" at that point, so callers must use the offset with the changed
 * string.
 */
#include "libs/prep/subpart_title.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "libs/prep/tagged_files.h"
#include "libs/prep/text_search.h"

namespace qmprep {
namespace {

constexpr int kMaxNumberValue = 5;
constexpr std::size_t kPrefixLimit = 100;
constexpr int kBlanksOfAPrefix = 3;

bool StartsWith(const std::string& text, std::size_t at, const char* start) {
    return text.compare(at, std::strlen(start), start) == 0;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// In checking mode, whether the number at `at` is no number prefix.
bool RefusedNumber(const std::string& title, std::size_t at) {
    if (std::strtol(title.c_str() + at, nullptr, 10) > kMaxNumberValue) return true;
    const std::size_t dash = title.find('-', at);
    if (dash == std::string::npos) return false;
    const std::size_t blank = title.find(' ', at);
    const std::size_t point = title.find('.', at);
    // A hyphen counts when it comes before the first blank or the first point. "3-A TITLE" is
    // refused, while "1.1 NON-METALLIC" keeps its prefix.
    return blank == std::string::npos || dash < blank || (point != std::string::npos && dash < point);
}

// The offset where the number prefix ends.
std::size_t PrefixEnd(const std::string& title, bool checking) {
    std::size_t at = 0;
    int blanks = 0;
    bool digitSeen = false;
    while (at < title.size()) {
        const char c = title[at];
        if (IsDigit(c)) {
            // Only the first digit met is tested, so "1.12" passes although 12 is above the limit.
            if (checking && !digitSeen && RefusedNumber(title, at)) return at;
            digitSeen = true;
        } else if (c == ' ') {
            if (++blanks == kBlanksOfAPrefix) return at;
        } else if (c == '<') {
            if (StartsWith(title, at, "<DEL>")) {
                const std::size_t end = title.find("</DEL>", at);
                if (end == std::string::npos) return at;
                // Deleted text is skipped whole, so its digits and blanks do not count towards the
                // prefix.
                at = end + std::strlen("</DEL>");
                continue;
            }
            if (StartsWith(title, at, "<ADD>")) {
                at += std::strlen("<ADD>");
                continue;
            }
            if (StartsWith(title, at, "</ADD>")) {
                at += std::strlen("</ADD>");
                continue;
            }
            return at;
        } else if (c != '#' && c != '.' && c != '\n' && c != kBreakMarker) {
            return at;
        }
        ++at;
    }
    return at;
}

}  // namespace

const char* FindSubpartTitle(const char* tag, char* out, int kind) {
    if (out != nullptr) out[0] = '\0';
    if (tag == nullptr || out == nullptr || tag[0] == '\0') return nullptr;
    const char* closeTag = kind == 1 ? "</PRT>" : "</SPT>";
    const char* close = std::strstr(tag + 1, closeTag);
    if (close == nullptr) return nullptr;
    // Starting one character on keeps the subpart's own "<SPT>" from counting as nested. Stopping
    // at a nested one keeps an inner title from being taken for the outer.
    const char* nested = std::strstr(tag + 1, "<SPT>");
    const char* limit = nested != nullptr && nested <= close ? "<SPT>" : closeTag;
    return FindTagText(tag + 1, out, "<TTL>", "</TTL>", limit, kTitleSize, false);
}

std::size_t ParseNumberPrefix(std::string& title, std::string* prefix, bool checking) {
    const std::size_t stop = PrefixEnd(title, checking);
    const std::size_t closeAdd = title.find("</ADD>", stop);
    const std::size_t openAdd = title.find("<ADD>", stop);
    // The scan passed the opening mark, so the words need their own: "<ADD>1.2 TITLE</ADD>"
    // becomes "<ADD>1.2 <ADD>TITLE</ADD>".
    if (closeAdd != std::string::npos && (openAdd == std::string::npos || openAdd > closeAdd))
        title.insert(stop, "<ADD>");
    std::size_t words = stop;
    while (words < title.size() && title[words] == ' ') ++words;
    if (prefix != nullptr) {
        // The limit of 100 counts revision marks too, as they are removed only after the cut.
        std::vector<char> piece(title.begin(),
                                title.begin() + static_cast<std::ptrdiff_t>(std::min(stop, kPrefixLimit)));
        piece.push_back('\0');
        RemoveDelAndAddTags(piece.data());
        *prefix = piece.data();
    }
    return words;
}

}  // namespace qmprep
