/*
 * Reads reference blocks into ordered trees, checks a section's citations against them and writes
 * the reference reports. LoadReferenceArticles fills a tree with every mark false;
 * ProcessReferences then marks what the text cites, and those marks drive both the reconciling of
 * the article and the report lines. Citations are looked up in the section's tree first, so a mark
 * in the supplemental tree stands for an identifier the article lacks. Titles and places gather
 * across sections until cleared and are written out by functions of their own. ReconcileAddresses
 * works apart from the trees, on the address table and a print file.
 */
#include "libs/prep/references.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "libs/abi/print_format_bits.h"
#include "libs/prep/job_tables.h"
#include "libs/prep/progress.h"
#include "libs/prep/reference_reconcile.h"
#include "libs/prep/shared/global_buffer.h"
#include "libs/prep/tag_fields.h"
#include "libs/prep/tagged_files.h"
#include "libs/prep/tagged_writer.h"
#include "platform/state.h"

namespace qmprep {
namespace {

constexpr const char* kNoTitle = "-- Title Not Found --";
// Used both for the entries loaded into the trees and for the citations looked up in them; a
// different limit on one side could keep long identifiers from matching.
constexpr int32_t kIdentifierRead = 79;

// An identifier's titles in the job: by title, equal titles in the order entered, each
// with the differs flag as it stood once it was entered.
struct TitleOccurrence {
    std::string section;
    bool differs;
};
struct TitleEntry {
    bool differs = false;
    std::multimap<std::string, TitleOccurrence> occurrences;
};

struct Place {
    std::string section;
    std::string label;
};

std::map<std::string, TitleEntry>& Titles() {
    static std::map<std::string, TitleEntry> titles;
    static const win::ModuleState reset([] { titles = {}; });
    return titles;
}

std::map<std::string, std::vector<Place>>& Locations() {
    static std::map<std::string, std::vector<Place>> locations;
    static const win::ModuleState reset([] { locations = {}; });
    return locations;
}

// The cleaned text of the element opened by `open` from `at`, before `stop`; `end`
// receives where the element ends (null when it cannot be read).
std::string Element(char* at, const char* open, const char* close, const char* stop, int32_t maxLen, char*& end) {
    std::string buffer(static_cast<std::size_t>(maxLen) + 2, '\0');
    end = GetWord(at, buffer.data(), open, close, stop, maxLen, 1, 1);
    if (end == nullptr) return {};
    return Cleaned(buffer.data(), buffer.size());
}

// Occurrences are sorted by title, so comparing the new title with the first and the last tells
// whether any earlier one differs. With "A" and "A" stored, a new "B" sets the flag, and it stays
// set even if later titles are "A" again.
void AddReferenceTitle(const std::string& identifier, const char* section, const std::string& title) {
    TitleEntry& entry = Titles()[identifier];
    if (!entry.occurrences.empty() &&
        (entry.occurrences.begin()->first != title || entry.occurrences.rbegin()->first != title))
        entry.differs = true;
    entry.occurrences.emplace(title, TitleOccurrence{section, entry.differs});
}

// Reads the entries of one block (from its organisation to its "</REF>").
void LoadBlockEntries(char* at, ReferenceOrganization& organization, bool withTitles, const char* section) {
    while (true) {
        char* end = nullptr;
        const std::string identifier = Element(at, "<RID>", "</RID>", "</REF>", kIdentifierRead, end);
        if (end == nullptr) return;
        at = end;
        if (identifier.empty()) continue;
        char* titleEnd = nullptr;
        // The title search stops at the next "<RID>", so an entry without a title does not take
        // its neighbour's. The next round resumes after the identifier whether or not a title was
        // read, which is why titleEnd does not move `at`.
        std::string title = Element(at, "<RTL>", "</RTL>", "<RID>", 300, titleEnd);
        if (title.empty()) title = kNoTitle;
        // The key is the pair, so the same identifier with another title is a second entry, while
        // an exact repeat leaves the first one as it is.
        organization.identifiers.try_emplace({identifier, title}, false);
        if (withTitles) AddReferenceTitle(identifier, section, title);
    }
}

template <class Visit>
void ForEachIdentifier(ReferenceTree& tree, Visit&& visit) {
    for (auto& [organization, node] : tree)
        for (auto& [key, mark] : node.identifiers) visit(key.first, key.second, mark);
}

}  // namespace

bool NamesReferenceSources(const char* name) {
    return std::strstr(name, "01090") != nullptr || std::strstr(name, "01420") != nullptr ||
           std::strstr(name, "01 42 00") != nullptr;
}

ReferenceTree& SupplementalReferences() {
    static ReferenceTree tree;
    static const win::ModuleState reset([] { tree = {}; });
    return tree;
}

ReferenceTree& SectionReferences() {
    static ReferenceTree tree;
    static const win::ModuleState reset([] { tree = {}; });
    return tree;
}

void LoadReferenceArticles(char* text, ReferenceTarget target, const char* sectionName) {
    ReferenceTree& tree = target == ReferenceTarget::Supplemental ? SupplementalReferences() : SectionReferences();
    // Emptied before the null test, so a missing text leaves an empty tree and not the entries of
    // the previous load. The title list is not touched here and keeps growing from section to
    // section.
    tree.clear();
    SetProgressText(kProgressReport, "Load Reference Article");
    if (text == nullptr) return;
    for (char* block = std::strstr(text, "<REF>"); block != nullptr; block = std::strstr(block + 5, "<REF>")) {
        char* end = nullptr;
        const std::string organization = Element(block, "<ORG>", "</ORG>", "</REF>", 512, end);
        if (end == nullptr || organization.empty()) continue;
        // Blocks that name the same organisation share one node, so their entries are merged.
        LoadBlockEntries(end, tree[organization], target == ReferenceTarget::SectionWithTitles,
                         sectionName == nullptr ? "" : sectionName);
    }
}

bool FindAndMarkReference(ReferenceTree& tree, const std::string& identifier) {
    for (auto& [name, organization] : tree) {
        // An empty title sorts before every other, so this lands on the identifier's first title:
        // with {"A 1", "X"} and {"A 1", "Y"} stored it finds "X". Only that entry is marked; "Y",
        // and the same identifier under a later organisation, keep their marks.
        const auto found = organization.identifiers.lower_bound({identifier, std::string()});
        if (found == organization.identifiers.end() || found->first.first != identifier) continue;
        found->second = true;
        organization.mark = true;
        return true;
    }
    return false;
}

void ClearReferenceTrees() {
    SupplementalReferences().clear();
    SectionReferences().clear();
    Titles().clear();
    Locations().clear();
}

// Keeps the supplemental entries loaded and resets only their marks. The section's tree needs no
// such step, as LoadReferenceArticles refills it unmarked.
void ClearOrganizationMarks() {
    for (auto& [name, organization] : SupplementalReferences()) {
        organization.mark = false;
        for (auto& [key, mark] : organization.identifiers) mark = false;
    }
}

bool ProcessReferences(SectionBuffer& section, const char* name, IndexView index, const SubpartIndex& subparts,
                       const PrintFormat& record, bool reconcilingPass, bool removeUnused) {
    const std::size_t referencesEntry = subparts.referencesEntry;
    SetProgressText(kProgressReport, "Process References");
    const uint32_t option = record.Option;
    const bool verify = (option & (print_bits::kOptReferenceVerification | print_bits::kOptReconcileReferences)) != 0;
    std::FILE* unresolved = verify && !reconcilingPass ? OpenReport("REFVER.RPT") : nullptr;
    WalkEntries(index, [&](char* at, const IndexEntryView& entry, const char* next) -> char* {
        char* end = nullptr;
        const std::string identifier = Element(at, "<RID>", "</RID>", "</SEC>", kIdentifierRead, end);
        if (end == nullptr || end > next) return end;
        Findings().referenceStatus |= 1;
        if (identifier.empty()) return end;
        // Recorded before the verify test, so the location list works without the verification
        // options and also takes in identifiers inside the References entry.
        if ((option & print_bits::kOptReferenceLocationList) != 0) AddReferenceLocation(identifier, name, entry.label);
        // The number comes from the entry's address, so `entry` must be an element of `index`
        // itself and not a copy.
        const std::size_t entryNumber = static_cast<std::size_t>(&entry - index.data());
        // Identifiers inside the article are not citations; looked up here, they would mark
        // themselves and could no longer show up as uncited.
        if (!verify || entryNumber == referencesEntry) return end;
        // The lookups run in the reconciling pass too, because the article is reconciled from
        // their marks; only the report line and the finding are left out then.
        if (FindAndMarkReference(SectionReferences(), identifier) ||
            FindAndMarkReference(SupplementalReferences(), identifier) || reconcilingPass)
            return end;
        if (unresolved != nullptr)
            WriteTagged(
                unresolved,
                "<TXT><SRF>%s</SRF><LST><ITM>%s<LST><ITM><RID>%s</RID></ITM></LST></ITM></LST></TXT>\x14\n\x14\n", name,
                entry.label, identifier);
        Findings().referenceStatus |= 2;
        return end;
    });
    if (unresolved != nullptr) std::fclose(unresolved);
    bool reconciled = false;
    // Has to follow the walk, since it relies on the finished marks. A referencesEntry of 0 counts
    // as no References subpart.
    if ((option & print_bits::kOptReconcileReferences) != 0 && referencesEntry != 0 &&
        referencesEntry < subparts.entries.size()) {
        const std::size_t article = subparts.entries[referencesEntry].offset;
        char* end = nullptr;
        const std::string title = Element(section.text + article, "<TTL>", "</TTL>", "</SPT>", 200, end);
        // A second check on the index: the article is changed only if its title can be read and
        // holds "REFERENCES" in capitals.
        if (end != nullptr && title.find("REFERENCES") != std::string::npos) {
            ReconcileReferenceArticle(section, article, subparts, removeUnused, record);
            reconciled = true;
        }
    }
    if (reconcilingPass || !verify) return reconciled;
    // The article may have moved with the buffer; only the trees are read from here on.

    const char* label = referencesEntry != 0 && referencesEntry < index.size() ? index[referencesEntry].label : "";
    // Lists what the walk left unmarked in the section's tree. That includes a further title of a
    // cited identifier, because a citation marks one entry only.
    AppendTo("REFVER2.RPT", [&](std::FILE* stream) {
        ForEachIdentifier(SectionReferences(), [&](const std::string& identifier, const std::string& title, bool mark) {
            if (mark) return;
            WriteTagged(
                stream,
                "<TXT><SRF>%s</SRF></TXT><LST><ITM>%s<ITM><RID>%s</RID></ITM></ITM><ITM><ITM><RTL>%s</RTL></ITM>"
                "</ITM></LST>\x14\n\x14\n",
                name, label, identifier, title);
            Findings().referenceStatus |= 4;
        });
    });
    // Marks left from an earlier section would be listed again under this name, and nothing here
    // resets them, so ClearOrganizationMarks has to run between sections that share the
    // supplemental tree.
    AppendTo("DUPEREF.RPT", [&](std::FILE* stream) {
        ForEachIdentifier(
            SupplementalReferences(), [&](const std::string& identifier, const std::string& title, bool mark) {
                if (!mark) return;
                WriteTagged(stream, "<TXT><SRF>%s</SRF><LST><ITM><RID>%s</RID></ITM></LST></TXT>\x14\n\x14\n", name,
                            identifier);
                WriteTagged(stream, "<TXT><RID>%s</RID><RTL>%s</RTL></TXT>\x14\n", identifier, title);
                WriteTagged(stream, "<TXT>%s</TXT>\x14\n", std::string(70, '-'));
                Findings().duplicateFound = true;
            });
    });
    return reconciled;
}

void ClearReferenceLocations() { Locations().clear(); }

void AddReferenceLocation(const std::string& identifier, const char* section, const char* label) {
    Locations()[identifier].push_back({section, label});
}

void WriteReferenceLocations(std::FILE* stream) {
    for (const auto& [identifier, places] : Locations()) {
        WriteTagged(stream, "\x14\n<TXT><RID>%s</RID></TXT>\x14\n\x14\n", identifier);
        for (const Place& place : places)
            WriteTagged(
                stream,
                "<TXT><HL3>SECTION:</HL3><ITM><SRF>%s</SRF><LST><ITM><HL3>SUBPART:</HL3><ITM>%s</ITM></ITM></LST>"
                "</ITM></TXT>\x14\n\x14\n",
                place.section, place.label);
    }
}

// Lists every occurrence of an identifier whose titles differ, grouped by title, so the sections
// can be compared. The result is a flag, 1 if anything was written and 0 if not, and not a count.
int32_t WriteTitleDifferences(std::FILE* stream) {
    int32_t written = 0;
    for (const auto& [identifier, entry] : Titles()) {
        if (!entry.differs) continue;
        for (const auto& [title, occurrence] : entry.occurrences)
            WriteTagged(stream, "<TXT><SRF>%s</SRF><LST><ITM><RID>%s</RID><RTL>%s</RTL></ITM></LST></TXT>\x14\n\x14\n",
                        occurrence.section, identifier, title);
        written = 1;
    }
    return written;
}

void ReconcileAddresses(const char* printFolder, int32_t addressKind) {
    static constexpr const char* kFiles[] = {nullptr, "01090.PRN", "01420.PRN", "01 42 00.PRN"};
    // Keeps the kind within kFiles, whose slot 0 is null so that kinds 1 to 3 index it directly.
    if (addressKind <= 0 || addressKind > 3) return;
    int32_t size = -5000;
    char* text = LoadTextFile("%s\\%s", printFolder, kFiles[addressKind], &size, true);
    if (text == nullptr) return;
    SetProgressText(kProgressAction, "Reconciling Addresses");
    RelocateAddressBlocks(text);
    std::string body(text);
    // Only a block that names its organisation goes: an entry whose organisation the print
    // file no longer holds points at no block of its own. The spans go from the last.
    std::vector<std::pair<std::size_t, std::size_t>> spans;
    for (const AddressEntry& entry : AddressTable()) {
        if (entry.used != 0 || entry.name == nullptr || entry.offset < 0) continue;
        const std::size_t offset = static_cast<std::size_t>(entry.offset);
        // The bounds test comes first because std::string::compare throws when the offset lies
        // beyond the end.
        if (offset >= body.size() || body.compare(offset, 5, "<REF>") != 0) continue;
        const std::size_t close = body.find("</REF>", offset);
        if (close == std::string::npos || BlockOrganization(body.c_str() + offset) != entry.name) continue;
        spans.emplace_back(offset, close + 6);
    }
    std::sort(spans.begin(), spans.end());
    // Two table entries may point at one block; erasing its span twice would cut into the text
    // that moved up behind it.
    spans.erase(std::unique(spans.begin(), spans.end()), spans.end());
    // Erasing from the back keeps the earlier offsets valid. With spans 100-160 and 300-340,
    // removing the first one first would move the second to 240.
    for (auto span = spans.rbegin(); span != spans.rend(); ++span) body.erase(span->first, span->second - span->first);
    const bool changed = !spans.empty();
    FreeGlobalBuffer(text);
    // The file is written only if a block was removed; otherwise it stays untouched on disk.
    if (changed) SavePrintFile(body.c_str(), PathAt("%s\\%s", printFolder, kFiles[addressKind]));
}

}  // namespace qmprep
