/*
 * Edits a section's reference article in a string copy of its text and stores the result back in
 * the section buffer. Two sets of marks, which must be set beforehand, steer it: those of the
 * section's references say what is cited and may stay, those of the supplemental references say
 * what is still to be added. Uncited blocks and entries go first, then marked ones are inserted in
 * sorted order and leftover organisations follow at the end. An insertion clears its mark, so
 * later steps see only what is left. Last, line breaks are evened out and an empty article may be
 * removed.
 */
#include "libs/prep/reference_reconcile.h"

#include <cstring>
#include <string_view>

#include "libs/abi/print_format_bits.h"
#include "libs/common/format.h"
#include "libs/prep/progress.h"
#include "libs/prep/region_mask.h"
#include "libs/prep/reports.h"
#include "libs/prep/section_outline.h"
#include "libs/prep/tag_fields.h"
#include "libs/prep/tag_table.h"
#include "platform/ui.h"

namespace qmprep {
namespace {

constexpr char kMarker = '\x14';
constexpr std::size_t npos = std::string::npos;
constexpr uint32_t kKeepEmptyArticle = 0x10000000;

// An element read at `from`: its cleaned text and the offset after its closing tag.
struct Read {
    std::string text;
    // npos says that the element was not found or not closed; callers test this, not the text.
    std::size_t end = npos;
};

// The result is an offset into `s`, good only until the text before it changes. At most `maxLen`
// characters are asked for, and the buffer has two more for the end.
Read ReadElement(std::string& s, std::size_t from, const char* open, const char* close, const char* stop,
                 int32_t maxLen) {
    std::string buffer(static_cast<std::size_t>(maxLen) + 2, '\0');
    char* end = GetWord(s.data() + from, buffer.data(), open, close, stop, maxLen, 1, 1);
    if (end == nullptr) return {};
    return {Cleaned(buffer.data(), buffer.size()), static_cast<std::size_t>(end - s.data())};
}

// Checks the bound itself, so callers may ask about a position at or past the end.
bool MarkerAt(const std::string& s, std::size_t at) { return at < s.size() && s[at] == kMarker; }

// Carries two line-break markers on either side; the callers cut off those that the surrounding
// text already has.
std::string Entry(const std::string& identifier, const std::string& title) {
    return qmcommon::Format("\x14\x14<RID>%s</RID><RTL>%s</RTL>\x14\x14", identifier, title);
}

// Where an entry that is removed ends: at the first "<" after its title (or its units
// wrapper), past the closing tags of elements opened between its identifier and title.
std::size_t EntryEnd(const std::string& s, std::size_t& start, std::size_t identifierEnd, std::size_t titleEnd) {
    std::size_t after = titleEnd;
    const std::size_t next = s.find('<', titleEnd);
    // A wrapper counts only when its opening tag stands directly before the entry and its closing
    // tag is the next one after the title. `start` then moves back 5, the length of "<MET>", so
    // that the pair goes with the entry and no half of it stays.
    for (const char* wrapper : {"MET", "ENG", "CHG"}) {
        const std::string open = std::string("<") + wrapper + ">";
        const std::string close = std::string("</") + wrapper + ">";
        if (next != npos && s.compare(next, close.size(), close) == 0 && start >= 5 &&
            s.compare(start - 5, 5, open) == 0) {
            start -= 5;
            after = next + close.size();
        }
    }
    std::size_t end = s.find('<', after);
    if (end == npos) end = s.size();
    const std::size_t title = s.find("<RTL>", identifierEnd);
    for (std::size_t tag = s.find('<', identifierEnd); tag != npos && tag < title; tag = s.find('<', tag + 1)) {
        if (s.compare(tag, 2, "</") == 0 || NonEmptyTagNumber(s.c_str() + tag) == 0) continue;
        const std::size_t nameEnd = s.find_first_of("> ", tag + 1);
        if (nameEnd == npos) break;
        const std::string close = "</" + s.substr(tag + 1, nameEnd - tag - 1) + ">";
        const std::size_t limit = std::min(s.find("<RID>", end), s.find("</REF>", end));
        const std::size_t closing = s.find(close, tag);
        if (closing != npos && closing > end && closing <= limit) {
            end = s.find('<', closing + close.size());
            if (end == npos) end = s.size();
        }
    }
    return end;
}

// The block's entries whose identifiers the text does not cite go.
void RemoveUncitedEntries(std::string& s, std::size_t block, ReferenceOrganization& organization) {
    std::size_t at = block;
    while (true) {
        // Looked up again on every pass, since a removal moves the block's end.
        const std::size_t blockEnd = s.find("</REF>", block);
        const std::size_t rid = s.find("<RID>", at);
        if (blockEnd == npos || rid == npos || rid > blockEnd) return;
        const Read identifier = ReadElement(s, rid, "<RID>", "</RID>", "</REF>", 79);
        if (identifier.end == npos) return;
        // The keys are pairs of identifier and title. An empty title sorts before any other, so
        // this lands on the first pair with the identifier, whatever its title.
        const auto node = organization.identifiers.lower_bound({identifier.text, std::string()});
        const bool cited =
            node != organization.identifiers.end() && node->first.first == identifier.text && node->second;
        // A cited entry gets an empty result on purpose: its end is npos, so it takes the same way
        // out below as an entry whose title cannot be read, and both stay.
        const Read title = cited ? Read{} : ReadElement(s, identifier.end, "<RTL>", "</RTL>", "</REF>", 300);
        if (title.end == npos) {
            at = identifier.end;
            continue;
        }
        std::size_t start = rid;
        const std::size_t end = EntryEnd(s, start, identifier.end, title.end);
        s.erase(start, end - start);
        // The text after the removed entry has moved down to `start`, so the search goes on from
        // there.
        at = start;
    }
}

// A block goes whole when its organisation cannot be read, is unknown to the section's references
// or is not marked. Otherwise it stays and only its uncited entries are dropped.
void RemoveUnused(std::string& s, std::size_t article) {
    std::size_t at = article;
    for (std::size_t block = s.find("<REF>", at); block != npos; block = s.find("<REF>", at)) {
        const std::size_t close = s.find("</REF>", block);
        if (close == npos) return;
        const Read organization = ReadElement(s, block, "<ORG>", "</ORG>", "</REF>", 512);
        auto found = organization.end == npos ? SectionReferences().end() : SectionReferences().find(organization.text);
        if (found == SectionReferences().end() || !found->second.mark) {
            std::size_t start = block;
            const std::size_t stop = close + 6;
            // With a marker on both sides, the one before the block goes too, so the removal does
            // not leave their two runs of breaks joined at full length.
            if (start > 0 && MarkerAt(s, start - 1) && MarkerAt(s, stop)) --start;
            s.erase(start, stop - start);
            at = start;
            continue;
        }
        RemoveUncitedEntries(s, block, found->second);
        // The closing tag is searched again because removed entries have moved it since `close`
        // was taken.
        at = s.find("</REF>", block) + 6;
    }
}

// Inserts each marked identifier of the supplemental organisation before the first
// "</REF>" from `from` (or before the "</SPT>" after "REFERENCES" when there is none).
std::size_t InsertMarkedIdentifiers(std::string& s, std::size_t from, ReferenceOrganization& organization) {
    std::size_t inserted = 0;
    for (auto& [key, mark] : organization.identifiers) {
        if (!mark) continue;
        // Cleared before a place is sought, so an identifier that finds none is reported once and
        // not tried again.
        mark = false;
        std::size_t point = s.find("</REF>", from);
        if (point == npos) {
            const std::size_t heading = s.find("REFERENCES", from);
            point = heading == npos ? npos : s.find("</SPT>", heading);
        }
        if (point == npos) {
            ui::ShowMessage(
                qmcommon::Format("Could not determine the correct location to insert Reference %s, titled %s. "
                                 "This Reference will not be added.",
                                 key.first, key.second),
                "Inserting Supplemental Reference", win::MB_OK);
            continue;
        }
        std::string entry = Entry(key.first, key.second);
        // The entry brings two leading markers; as many are cut as the text already has before the
        // point. In a new block the two after "</ORG>" serve the first entry, and the two that end
        // this entry serve the next.
        if (point > 0 && MarkerAt(s, point - 1)) entry.erase(0, point > 1 && MarkerAt(s, point - 2) ? 2 : 1);
        s.insert(point, entry);
        inserted += entry.size();
    }
    return inserted;
}

std::string NewBlock(const std::string& name) { return "<REF><ORG>" + name + "</ORG>\x14\x14</REF>"; }

// Inserts the marked identifiers of the supplemental organisation that sort before each
// entry of the block, and the rest before the block's end.
void CompleteBlock(std::string& s, std::size_t block, ReferenceOrganization& supplemental) {
    // Keeps a sorted block sorted. The order is that of the characters, not of numbers: "C 1000"
    // comes before "C 90".
    std::size_t at = block;
    while (true) {
        const std::size_t blockEnd = s.find("</REF>", block);
        const std::size_t rid = s.find("<RID>", at);
        if (blockEnd == npos || rid == npos || rid > blockEnd) break;
        const Read identifier = ReadElement(s, rid, "<RID>", "</RID>", "</REF>", 79);
        // The point is moved back over the markers before the entry, so a new entry lands between
        // the previous text and those breaks.
        std::size_t point = rid;
        while (point > block && MarkerAt(s, point - 1)) --point;
        for (auto& [key, mark] : supplemental.identifiers) {
            if (!mark || identifier.end == npos || !(key.first < identifier.text)) continue;
            mark = false;
            std::string entry = Entry(key.first, key.second);
            // Here the markers follow the point, so the entry loses trailing ones: two when the
            // text has two, one when it has one.
            if (MarkerAt(s, point)) entry.erase(entry.size() - (MarkerAt(s, point + 1) ? 2 : 1));
            s.insert(point, entry);
            point += entry.size();
        }
        // The search starts behind the insertions and so finds the entry just compared; 5 is the
        // length of "<RID>" and takes the next pass beyond it.
        at = s.find("<RID>", point) + 5;
    }
    // What is still marked sorts after the block's entries or could not be compared, and goes to
    // the end.
    InsertMarkedIdentifiers(s, block, supplemental);
}

// Merges the supplemental organisations into the blocks as they stand. Organisations that sort
// before a block get a new one in front of it, and one with the same name has its identifiers
// added to the block. Those sorting after the last block keep their marks for the appending step.
void InsertCited(std::string& s, std::size_t article) {
    std::size_t at = article;
    for (std::size_t block = s.find("<REF>", at); block != npos; block = s.find("<REF>", at)) {
        const Read organization = ReadElement(s, block, "<ORG>", "</ORG>", "</REF>", 512);
        if (organization.end == npos) {
            at = block + 5;
            continue;
        }
        for (auto& [name, node] : SupplementalReferences()) {
            if (!node.mark || !(name < organization.text)) continue;
            node.mark = false;
            s.insert(block, NewBlock(name));
            // The first "</REF>" from `block` is now that of the new block, so its identifiers go
            // there. Adding the full length then brings `block` back to the existing one.
            const std::size_t length = NewBlock(name).size() + InsertMarkedIdentifiers(s, block, node);
            block += length;
        }
        auto found = SupplementalReferences().find(organization.text);
        if (found != SupplementalReferences().end() && found->second.mark) {
            CompleteBlock(s, block, found->second);
            found->second.mark = false;
        }
        const std::size_t close = s.find("</REF>", block);
        if (close == npos) return;
        at = close + 6;
    }
}

// Runs after InsertCited, whose leftover marks it takes. In an article without blocks the new one
// goes before the first "</SPT>".
void AppendMarkedOrganizations(std::string& s, std::size_t article) {
    for (auto& [name, node] : SupplementalReferences()) {
        if (!node.mark) continue;
        node.mark = false;
        const std::size_t last = s.rfind("</REF>");
        // Found again for each organisation, so the next one follows the block just added; a block
        // before the article does not count.
        const std::size_t from = last == npos || last < article ? article : last + 6;
        const std::size_t subpartEnd = s.find("</SPT>", from);
        if (subpartEnd == npos) continue;
        std::size_t point = subpartEnd;
        // When only line breaks lie between the last block and the subpart's end, the new block
        // goes straight after the last one. Other text there stays in front of it.
        if (from != article && s.find_first_not_of("\x14\r\n", from) == subpartEnd) point = from;
        s.insert(point, NewBlock(name) + "\x14\x14");
        InsertMarkedIdentifiers(s, point, node);
    }
}

// The "</SPT>" that closes the article: as many as the index has entries from the
// references entry to its end.
std::size_t ArticleEnd(const std::string& s, std::size_t article, const SubpartIndex& index) {
    // A zero `referencesEnd` means the article runs to the last index entry. With the references
    // at entry 4 and the end at 7, three closing tags are counted, so nested subparts are passed.
    // An empty range gives npos, and the article is then kept.
    const std::size_t last = index.entries.empty() ? 0 : index.entries.size() - 1;
    const std::size_t endEntry = index.referencesEnd != 0 ? index.referencesEnd : last;
    std::size_t at = article;
    std::size_t found = npos;
    for (std::size_t n = index.referencesEntry; n < endEntry; ++n) {
        found = s.find("</SPT>", at);
        if (found == npos) return npos;
        at = found + 6;
    }
    return found;
}

// Removes the article when no block is left in it; true when it went.
bool RemoveEmptyArticle(std::string& s, std::size_t article, const SubpartIndex& index) {
    const std::size_t close = ArticleEnd(s, article, index);
    if (close == npos || s.find("<REF>", article) < close) return false;
    // The opening tag must not lie before the previous entry, or the search backwards could take
    // the start of an earlier subpart and delete that as well.
    const std::size_t previous = index.referencesEntry > 0 ? index.entries[index.referencesEntry - 1].offset : 0;
    const std::size_t open = s.rfind("<SPT>", article);
    if (open == npos || open < previous) return false;
    s.erase(open, close + 6 - open);
    return true;
}

// Characters that end a run of line breaks. Blanks and square brackets do not, so breaks on both
// sides of them count as one run.
bool Visible(unsigned char c) { return ((c > ' ' && c < 127) || c >= 160) && c != '[' && c != ']'; }

// Writes the working text back into the section buffer.
void Store(SectionBuffer& section, const std::string& s) { ReplaceInSection(section, 0, std::strlen(section.text), s); }

}  // namespace

void NormalizeArticleBreaks(std::string& s, std::size_t article) {
    std::size_t end;
    // The range ends just behind the next "<SPT>" after the last block, so that the breaks before
    // the following subpart are put right too.
    const std::size_t last = s.rfind("</REF>");
    if (last != npos && last >= article) {
        const std::size_t next = s.find("<SPT>", last);
        end = next != npos ? next + 5 : last;
    } else {
        const std::size_t next = s.find("<SPT>", article);
        end = next != npos ? next + 5 : s.size();
    }
    int breaks = 0;
    std::size_t i = article;
    while (i < end && i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        // Known tags leave the count alone, so breaks before a "</REF>" still count for the
        // "<REF>" after it. An unknown "<" is ordinary visible text and resets the count.
        if (c == '<' && TagNumber(s.c_str() + i) != 0) {
            if (s.compare(i, 5, "<REF>") == 0 || s.compare(i, 5, "<RID>") == 0 || s.compare(i, 5, "<SPT>") == 0) {
                // Fills up to two breaks before a block, an entry or a subpart: none so far adds
                // two, one adds one, two add nothing.
                const std::string lineBreaks = breaks == 0 ? "\x14\r\n\x14\r\n" : breaks == 1 ? "\x14\r\n" : "";
                s.insert(i, lineBreaks);
                i += lineBreaks.size();
                // The end moves with the text, or the last part of the range would go unvisited.
                end += lineBreaks.size();
                breaks = 0;
            }
            const std::size_t close = s.find('>', i);
            i = close == npos ? s.size() : close + 1;
            continue;
        }
        if (c == static_cast<unsigned char>(kMarker)) {
            if (breaks < 2) {
                ++breaks;
                ++i;
                continue;
            }
            // A third break in a run goes together with the carriage return and line feed that
            // belong to it.
            std::size_t length = 1;
            if (i + length < s.size() && s[i + length] == '\r') ++length;
            if (i + length < s.size() && s[i + length] == '\n') ++length;
            s.erase(i, length);
            // The removed characters can reach past the range; the limit keeps the end from
            // falling below `i`.
            end -= std::min(end - i, length);
            continue;
        }
        if (Visible(c)) breaks = 0;
        ++i;
    }
}

void ReconcileReferenceArticle(SectionBuffer& section, std::size_t article, const SubpartIndex& index,
                               bool removeUnused, const PrintFormat& record) {
    SetProgressText(kProgressReport, "Reconcile References");
    std::string s(section.text);
    if (article >= s.size()) return;
    // Removal comes before insertion, so only what already stood in the article is measured
    // against the section's marks.
    if (removeUnused) RemoveUnused(s, article);
    InsertCited(s, article);
    AppendMarkedOrganizations(s, article);
    const bool showDeleted = (record.Format & print_bits::kFmtNoRevisions) == 0;
    // Unmasking works on the section buffer and not on the string, so the text is stored first and
    // read back after. The break pass then sees the "<DEL>" regions unmasked, and they are masked
    // again once its result is stored.
    Store(section, s);
    if (showDeleted) UnmaskRegion(section.text, "<DEL>", "</DEL>");
    s = section.text;
    NormalizeArticleBreaks(s, article);
    Store(section, s);
    if (showDeleted) MaskRegion(section.text, "<DEL>", "</DEL>");
    if ((record.Option & kKeepEmptyArticle) != 0) return;
    s = section.text;
    // The edits so far work from `article` onwards, so the offset still points into the article
    // here.
    if (!RemoveEmptyArticle(s, article, index)) return;
    Store(section, s);
    // Needed only now that an article has gone and the ones behind it have moved up.
    if ((record.Option & print_bits::kOptRenumber) != 0) RenumberParagraphs(section);
}

}  // namespace qmprep
