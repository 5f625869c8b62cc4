/*
 * Edits the subpart titles of a tagged section text, either giving each subpart the number of its
 * nesting or taking the numbers away. RenumberSection walks the text once with one counter per
 * level and has NumberSubpart edit the title, turn a numbered first line into one, or insert a new
 * one. ConvertSectionToAutoNumbering settles the meta tags first and strips the titles only after
 * that. Both hold positions as offsets across an edit and take pointers anew from the buffer.
 */
#include "libs/prep/renumber.h"

#include <cstring>
#include <string>

#include "libs/common/format.h"
#include "libs/prep/progress.h"
#include "libs/prep/subpart_title.h"
#include "libs/prep/tag_fields.h"
#include "libs/prep/tagged_files.h"
#include "libs/prep/text_checks.h"
#include "libs/prep/text_search.h"

namespace qmprep {
namespace {

constexpr int32_t kNumberedLevels = 7;
constexpr int32_t kFirstLineLimit = 250;

// Counters 0 to 6 as "1.3.2.0.0.0.0", cut at the first ".0", and ".#" below level 6.
std::string NumberOf(const int32_t* counters, int32_t depth) {
    std::string number = std::to_string(counters[0]);
    for (int32_t level = 1; level < kNumberedLevels; ++level) number += "." + std::to_string(counters[level]);
    // Counters have no leading zeros, so ".0" can only be a level that stands at zero: 1, 3, 2, 0
    // is cut to "1.3.2", while "1.10" stays whole. The first counter is never cut, so a subpart
    // ahead of the first "<PRT>" gets "0.1".
    if (const std::size_t zero = number.find(".0"); zero != std::string::npos) number.erase(zero);
    if (depth >= kNumberedLevels) number += ".#";
    return number;
}

std::string TitleText(const std::string& number, const std::string& words) {
    return qmcommon::Format("%s   %s", number, words.empty() ? std::string(kPlaceholderTitle) : words);
}

// Whether the first line begins with an old number: a blank, and only digits, "#" and "."
// before the first one.
bool BeginsWithNumber(const std::string& line) {
    const std::size_t blank = line.find(' ');
    // The blank is itself outside the set, so the search stops there at the latest. In "1.2
    // General" both positions are 3; in "2x4 lumber" the "x" at 1 comes first, and the line does
    // not count as numbered.
    return blank != std::string::npos && line.find_first_not_of("0123456789#.") >= blank;
}

// Numbers one subpart at `at` ("<SPT>").
void NumberSubpart(SectionBuffer& section, std::size_t at, const std::string& number) {
    char title[kTitleSize] = {};
    if (const char* ttl = FindSubpartTitle(section.text + at, title, 2)) {
        std::string text = title;
        const std::size_t words = ParseNumberPrefix(text, nullptr, false);
        const std::size_t start = static_cast<std::size_t>(ttl - section.text) + std::strlen("<TTL>");
        ReplaceInSection(section, start, std::strlen(title), TitleText(number, text.substr(words)));
        return;
    }
    const std::size_t after = at + std::strlen("<SPT>");
    // The extra byte is for the closing NUL, by which the resize below finds the real length.
    std::string line(static_cast<std::size_t>(kFirstLineLimit) + 1, '\0');
    const std::string marker(1, kBreakMarker);
    const char* end =
        GetWord(section.text + at, line.data(), "<SPT>", marker.c_str(), nullptr, kFirstLineLimit, false, false);
    line.resize(std::strlen(line.c_str()));
    if (end != nullptr && BeginsWithNumber(line)) {
        const std::size_t rest = line.find_first_not_of(' ', line.find(' '));
        const std::string words = rest == std::string::npos ? std::string() : line.substr(rest);
        // `end` lies one past the break marker, so one byte is taken off to keep the marker in the
        // text. For "1.2 General" the 11 characters of the line are replaced.
        const std::size_t lineLength = static_cast<std::size_t>(end - section.text) - 1 - after;
        ReplaceInSection(section, after, lineLength, "<TTL>" + TitleText(number, words) + "</TTL>");
        return;
    }
    InsertInSection(section, after, "<TTL>" + TitleText(number, std::string()) + "</TTL>");
}

// Whether the text up to `end` leaves a deletion open.
bool InOpenDeletion(const char* text, const char* end) {
    const char* deletion = FindLastBefore(text, "<DEL>", end);
    if (deletion == nullptr) return false;
    const char* closed = std::strstr(deletion, "</DEL>");
    return closed == nullptr || closed >= end;
}

// Whether the TRUE meta tag is in the text outside an open deletion.
bool HasAutoNumberTag(const char* text) {
    const char* tag = std::strstr(text, kAutoNumberTrue);
    return tag != nullptr && !InOpenDeletion(text, tag + std::strlen(kAutoNumberTrue));
}

// Inserts the TRUE meta tag after "<SEC ...>", or after the first meta tag behind it
// unless that one is deleted (the new tag would go with it).
bool PlaceAutoNumberTag(SectionBuffer& section) {
    const char* sec = std::strstr(section.text, "<SEC");
    const char* close = sec != nullptr ? std::strchr(sec, '>') : nullptr;
    if (close == nullptr) return false;
    if (const char* meta = std::strstr(close, "<MTA")) {
        const char* metaClose = std::strchr(meta, '>');
        if (metaClose != nullptr && !InOpenDeletion(section.text, metaClose + 1)) close = metaClose;
    }
    return InsertInSection(section, static_cast<std::size_t>(close - section.text) + 1, kAutoNumberTrue);
}

}  // namespace

void RenumberSection(SectionBuffer& section, const OutlineNumberState& state) {
    if (state.enabled != 0 || section.text == nullptr) return;
    SetProgressText(kProgressReport, "Renumbering Section");
    // One slot more than the numbered levels, because a subpart at level 6 clears slot 7.
    int32_t counters[kNumberedLevels + 1] = {};
    int32_t depth = 0;
    for (std::size_t at = 0; section.text[at] != '\0'; ++at) {
        const char* here = section.text + at;
        if (*here != '<') continue;
        if (At(here, "<PRT>")) {
            depth = 0;
            ++counters[0];
            std::fill(counters + 1, counters + kNumberedLevels + 1, 0);
        } else if (At(here, "<SPT>")) {
            ++depth;
            if (depth < kNumberedLevels) {
                ++counters[depth];
                counters[depth + 1] = 0;
            }
            // The edit falls behind `at`, so the offset still marks this "<SPT>" and the next pass
            // works out its pointer from the text as it then stands.
            NumberSubpart(section, at, NumberOf(counters, depth));
        } else if ((At(here, "</SPT") || At(here, "</PRT")) && depth > 0) {
            --depth;
        }
    }
}

int32_t ConvertSectionToAutoNumbering(SectionBuffer& section) {
    if (section.text == nullptr || section.text[0] == '\0') return 1;
    if (const char* meta = std::strstr(section.text, kAutoNumberFalse))
        ReplaceInSection(section, static_cast<std::size_t>(meta - section.text), std::strlen(kAutoNumberFalse), "");
    // Leaving here keeps the titles as they were, but a FALSE tag may already be gone from the
    // buffer; ConvertOne does not write the file after a 0.
    if (!HasAutoNumberTag(section.text) && !PlaceAutoNumberTag(section)) return 0;
    bool changed = false;
    for (const char* spt = std::strstr(section.text, "<SPT>"); spt != nullptr; spt = std::strstr(spt + 1, "<SPT>")) {
        char title[kTitleSize] = {};
        const char* ttl = FindSubpartTitle(spt, title, 2);
        if (ttl == nullptr) continue;
        std::string text = title;
        const std::string words = text.substr(ParseNumberPrefix(text, nullptr, true));
        // A title that is nothing but a number keeps it, since taking it out would leave the title
        // empty.
        if (words.empty() || words == title) continue;
        const std::size_t sptOffset = static_cast<std::size_t>(spt - section.text);
        const std::size_t start = static_cast<std::size_t>(ttl - section.text) + std::strlen("<TTL>");
        ReplaceInSection(section, start, std::strlen(title), words);
        spt = section.text + sptOffset;
        changed = true;
    }
    return changed ? 1 : 0;
}

}  // namespace qmprep
