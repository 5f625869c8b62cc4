/*
 * Walks a section's text from tag to tag and records its Parts and titled subparts by offset,
 * label and depth, advancing the outline number at the opening and closing tags. StartNumbering
 * must prepare the state before BuildSubpartIndex runs, because automatic numbering decides where
 * labels come from and whether a placeholder title is inserted. VisitPart and VisitSubpart add the
 * entries, while CloseArticles and NoteArticle keep the bounds of the REFERENCES and SUBMITTALS
 * articles. Positions are kept as offsets because an insertion can move the text.
 */
#include "libs/prep/subpart_index.h"

#include <cstring>
#include <vector>

#include "libs/common/cp1252_text.h"
#include "libs/common/format.h"
#include "libs/prep/prep_settings.h"
#include "libs/prep/shared/bounded_copy.h"
#include "libs/prep/subpart_title.h"
#include "libs/prep/tag_strip.h"
#include "libs/prep/text_checks.h"
#include "platform/state.h"

namespace qmprep {
namespace {

constexpr std::size_t kLabelSize = 121;

// What one pass over the section keeps beside the index.
struct IndexWalk {
    SectionBuffer& section;
    OutlineNumberState& state;
    SubpartIndex& index;
    // Counts the subparts open at the walk's position, so 1 is an article directly under its Part.
    int32_t depth = 0;
    int32_t parts = 0;
};

void Add(SubpartIndex& index, std::size_t offset, std::string label, int32_t level) {
    index.entries.push_back(SubpartEntry{offset, std::move(label), level});
}

// The new entry ends an open REFERENCES or SUBMITTALS article.
void CloseArticles(SubpartIndex& index) {
    // Must run after Add, so that the last entry is the new one, and before NoteArticle, or an
    // article would end at itself.
    const std::size_t last = index.entries.size() - 1;
    if (index.submittalsEntry != 0 && index.submittalsEnd == 0) index.submittalsEnd = last;
    if (index.referencesEntry != 0 && index.referencesEnd == 0) index.referencesEnd = last;
}

std::string Trimmed(std::string text) {
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back('\0');
    TrimWS(buffer.data());
    return buffer.data();
}

// The title words, normalised and trimmed.
std::string TitleWords(std::string title, bool checking) {
    // May insert an "<ADD>" into the title, so the offset holds only for the changed copy.
    const std::size_t words = ParseNumberPrefix(title, nullptr, checking);
    std::vector<char> buffer(title.begin() + static_cast<std::ptrdiff_t>(words), title.end());
    buffer.resize(buffer.size() * 6 + 1, '\0');
    StripTagsAndNormalize(buffer.data(), static_cast<int32_t>(buffer.size()), Flags().xmlForm);
    return Trimmed(buffer.data());
}

void NoteArticle(SubpartIndex& index, const std::string& words) {
    const std::size_t entry = index.entries.size() - 1;
    // Both names have ten letters, so other lengths cannot match. Only the first article of each
    // name is kept.
    if (words.size() != 10) return;
    if (qmcommon::Stricmp(words.c_str(), "REFERENCES") == 0 && index.referencesEntry == 0)
        index.referencesEntry = entry;
    else if (qmcommon::Stricmp(words.c_str(), "SUBMITTALS") == 0 && index.submittalsEntry == 0)
        index.submittalsEntry = entry;
}

void VisitPart(IndexWalk& walk, std::size_t at) {
    // Subparts left unclosed in the previous Part must not deepen this one's.
    walk.depth = 0;
    NextOutlineNumber(true, false, &walk.state);
    char title[kTitleSize] = {};
    const char* ttl = FindSubpartTitle(walk.section.text + at, title, 1);
    // Counted before the title check, so an untitled first Part still makes the next one "Part 2".
    ++walk.parts;
    if (ttl == nullptr) return;
    Add(walk.index, static_cast<std::size_t>(ttl - walk.section.text), qmcommon::Format("Part %d", walk.parts), 0);
    CloseArticles(walk.index);
}

void VisitSubpart(IndexWalk& walk, std::size_t at) {
    ++walk.depth;
    char title[kTitleSize] = {};
    const char* ttl = FindSubpartTitle(walk.section.text + at, title, 2);
    const bool numbered = walk.state.enabled != 0;
    // Advances before any return, so untitled subparts also use up a number.
    NextOutlineNumber(false, false, &walk.state);
    std::size_t ttlOffset = ttl != nullptr ? static_cast<std::size_t>(ttl - walk.section.text) : 0;
    if (ttl == nullptr && numbered) {
        const std::size_t after = at + std::strlen("<SPT>");
        if (!InsertInSection(walk.section, after, qmcommon::Format("<TTL>%s</TTL>", kPlaceholderTitle))) return;
        BoundedCopy(title, kPlaceholderTitle, sizeof title);
        ttlOffset = after;
        // The insertion may have moved the buffer, so the pointer is taken afresh from the offset.
        ttl = walk.section.text + after;
    }
    if (ttl == nullptr) return;
    std::string label = walk.state.number;
    // Without automatic numbering the typed number is the label: "1.2 SUBMITTALS" gives "1.2".
    if (!numbered) {
        std::string text = title;
        std::string prefix;
        ParseNumberPrefix(text, &prefix, false);
        label = Trimmed(prefix.substr(0, kLabelSize - 1));
    }
    Add(walk.index, ttlOffset, label, walk.depth);
    // Deeper subparts belong to the open article and neither end it nor start one.
    if (walk.depth != 1) return;
    CloseArticles(walk.index);
    if (walk.parts == 1) NoteArticle(walk.index, TitleWords(title, numbered));
}

}  // namespace

OutlineNumberState& NumberState() {
    static OutlineNumberState state{};
    static const win::ModuleState reset([] { state = {}; });
    return state;
}

SubpartIndex& Index() {
    static SubpartIndex index;
    static const win::ModuleState reset([] { index = {}; });
    return index;
}

void StartNumbering(OutlineNumberState& state, const char* text, uint32_t option) {
    // Clears what the previous section left, so it must come before mode and enabled are set.
    std::memset(&state, 0, sizeof state);
    state.mode = GetAutoNumberMode(text, option);
    state.enabled = state.mode > 1 ? 1 : 0;
}

void BuildSubpartIndex(SectionBuffer& section, OutlineNumberState& state, SubpartIndex& index) {
    FreeSubpartIndex(index);
    state.counters[0] = 0;
    if (section.text == nullptr) return;
    IndexWalk walk{section, state, index};
    // Takes entry 0, which lets 0 mean "none" in the article fields.
    Add(index, 0, "Before Part 1", -1);
    std::size_t at = 0;
    // From tag to tag; a visit may grow the text, so the walk keeps its offset.
    for (const char* here = std::strchr(section.text, '<'); here != nullptr;
         here = std::strchr(section.text + at + 1, '<')) {
        at = static_cast<std::size_t>(here - section.text);
        if (At(here, "<PRT>")) {
            VisitPart(walk, at);
        } else if (At(here, "<SPT>")) {
            VisitSubpart(walk, at);
        } else if (At(here, "</SPT")) {
            // A stray closing tag cannot take the depth below zero.
            if (walk.depth > 0) --walk.depth;
            NextOutlineNumber(false, true, &state);
        } else if (At(here, "</PRT")) {
            walk.depth = 0;
            NextOutlineNumber(true, true, &state);
        }
    }
    // Measured after the walk, since placeholders may have lengthened the text; 500 characters put
    // "End" at 499.
    const std::size_t length = std::strlen(section.text);
    Add(index, length > 0 ? length - 1 : 0, "End", -1);
}

void FreeSubpartIndex(SubpartIndex& index) { index = SubpartIndex{}; }

}  // namespace qmprep
