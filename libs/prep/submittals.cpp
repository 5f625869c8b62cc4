/*
 * Reads the SUB texts of a section in three scans: before, in and after its submittal article.
 * Texts before the article wait as pending citations, the article supplies headings (groups) and
 * their items, and MatchPending then joins the two; citations after the article are attached to
 * the items directly. Only then are the register and the data file written. Headings from the
 * sections processed also gather in the shared list of Submittals() and set the used marks in
 * SubmittalTable(). ReconcileSubmittals, WriteSubmittalList and WriteNonstandardSubmittals read
 * these results, so they belong after the last section.
 */
#include "libs/prep/submittals.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "libs/abi/print_format_bits.h"
#include "libs/abi/submittal_register_fields.h"
#include "libs/prep/division.h"
#include "libs/prep/job_tables.h"
#include "libs/prep/print_paths.h"
#include "libs/prep/progress.h"
#include "libs/prep/shared/global_buffer.h"
#include "libs/prep/submittal_register_report.h"
#include "libs/prep/tag_fields.h"
#include "libs/prep/tag_strip.h"
#include "libs/prep/tagged_files.h"
#include "libs/prep/tagged_writer.h"
#include "libs/prep/text_search.h"
#include "libs/prep/xml_entities.h"
#include "platform/state.h"

namespace qmprep {
namespace {

using namespace print_bits;

// Classifications and items are checked with any of these bits; headings are compared
// with the submittal table and listed with any of the second.
constexpr uint32_t kCheckMask = kOptSubmittalVerification | kOptSubmittalRegisterReport | kOptRegister;
constexpr uint32_t kListMask = kOptReconcileSubmittals | kOptSubmittalVerification | kOptSubmittalList | kOptRegister;

constexpr int32_t kTextLength = 300;
constexpr int32_t kTitleLength = 200;
constexpr int32_t kDefinitionLength = 512;
// Limits the wording quoted in the verification report and the headings kept in the shared list.
constexpr std::size_t kReportedLength = 75;
// IsInsideSubmittalBlock sees only this many characters back, so a block opened earlier than that
// is not noticed.
constexpr std::size_t kBlockLookBack = 50;
// A set of single characters for find_first_of, not a sequence: the first one met ends the
// classification.
constexpr const char* kSplitters = "|, -";

// Room for a text that normalising may lengthen (entities written out).
constexpr std::size_t RoomFor(int32_t length) { return static_cast<std::size_t>(length) * 6 + 1; }

bool Has(uint32_t word, uint32_t bits) { return (word & bits) != 0; }

// ItemText also uses this as a test for equal names, by comparing the lengths first. The casts
// matter because toupper is undefined for negative char values.
bool StartsWithNoCase(const std::string& text, const char* prefix) {
    const std::size_t length = std::strlen(prefix);
    if (text.size() < length) return false;
    for (std::size_t i = 0; i < length; ++i)
        if (std::toupper(static_cast<unsigned char>(text[i])) != std::toupper(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}

bool HasAlphanumeric(const std::string& text) { return HasTextOrDigits(text.c_str()) != 0; }

// The integer after the first three characters ("SD-"), within 32 bits.
int32_t NumberAfterPrefix(const std::string& text) {
    // "SD-04 Samples" gives 4. A text without digits at that place gives 0, which the callers'
    // range checks reject; a shorter text must stop here, or the pointer would pass its end.
    if (text.size() < 3) return 0;
    const long value = std::strtol(text.c_str() + 3, nullptr, 10);
    // long may have 64 bits, so an oversized number is held at the limit instead of wrapping into
    // the valid range.
    return static_cast<int32_t>(std::clamp<long>(value, INT32_MIN, INT32_MAX));
}

const char* EditionWord(uint32_t option, bool unified) {
    if (unified) return "unified";
    if (Has(option, kOptRegisterSecondAgency)) return "Bexo";
    if (Has(option, kOptRegisterFirstAgency)) return "Dret";
    return "VORA";
}

// The cleaned text of the first `open`..`close` element from `at` before "</SEC>"; empty
// when there is none.
std::string ElementText(char* at, const char* open, const char* close, int32_t length) {
    std::string buffer(RoomFor(length), '\0');
    if (GetWord(at, buffer.data(), open, close, "</SEC>", length, true, true) == nullptr) return {};
    return Cleaned(buffer.data(), buffer.size());
}

// Writes the report pair of a text found where it should not be.
void WriteDiscrepancy(std::FILE* stream, const char* section, const std::string& label, const std::string& text,
                      const char* kind, const std::string& verdict) {
    // Callers pass their stream unchecked; a null one means that no verification report was asked
    // for.
    if (stream == nullptr) return;
    // The tags opened in this write are closed by the next one, so the two must stay together.
    WriteTagged(stream, "\x14\n<TXT><SRF>%s</SRF><LST><ITM>%s<TXT><ITM>%s \"<SUB>%s</SUB>\"\x14\n", section, label,
                kind, text);
    WriteTagged(stream, "%s</ITM></TXT></ITM></LST></TXT>\x14\n", verdict);
}

void WriteOutsideArticle(std::FILE* stream, const char* section, const std::string& label, const std::string& text,
                         const char* kind) {
    WriteDiscrepancy(stream, section, label, text, kind, "is not allowed outside the Submittal Article.");
}

// The last argument completes the sentence: "in" for a citation that no item takes, "outside" for
// an item that nothing cites.
void WriteNotFound(std::FILE* stream, const char* section, const std::string& label, const std::string& name,
                   const char* where) {
    if (stream == nullptr) return;
    WriteTagged(stream, "\x14\n<TXT><SRF>%s</SRF><LST><ITM>%s<TXT><ITM><SUB>%s</SUB>\x14\n", section, label, name);
    WriteTagged(stream, "was not found %s the Submittal Article.</ITM></TXT></ITM></LST></TXT>\x14\n", where);
}

// Splits a classification from the approver that follows it at its first "|", ",",
// blank or "-", when a letter or digit follows.
void SplitApprover(std::string& text, std::optional<std::string>& approver) {
    const std::size_t at = text.find_first_of(kSplitters);
    // A separator with only punctuation or blanks behind it is no split, and the text then stays
    // whole.
    if (at == std::string::npos || !HasAlphanumeric(text.substr(at))) return;
    // Taken before the text is shortened, since the resize drops this part. "G|RE" leaves "G" as
    // text and "RE" as approver.
    approver = text.substr(at + 1);
    text.resize(at);
}

// The stretch of the section being read. It decides the last GetWord flag and which entry's title
// goes into the project report.
enum class Scan { Before, Article, After };

// A citation read before the items are known. The name is the key for MatchPending, and the
// subpart is the label of the entry that cites it.
struct PendingCitation {
    std::string name;
    std::optional<std::string> classification;
    std::optional<std::string> approver;
    std::string subpart;
};

// The submittal processing of one section.
class SectionSubmittals {
public:
    // Text, name and subparts are borrowed, not copied, so they must outlive the object.
    SectionSubmittals(char* text, const char* name, IndexView index, const SubpartIndex& subparts,
                      const PrintFormat& record, bool procedures)
        : text_(text),
          name_(name),
          index_(index),
          subparts_(subparts),
          option_(record.Option),
          format_(record.Format),
          unified_(Has(record.Format, kFmtNewSubmittals)),
          dret_(Has(record.Option, kOptRegisterFirstAgency)),
          bexo_(Has(record.Option, kOptRegisterSecondAgency)),
          isJob_(record.Type == kProjectJob),
          procedures_(procedures) {}

    // Meant for one call per object: the lists and scan marks it fills are not cleared again.
    void Run(const char* printFolder);

private:
    bool Checking() const { return Has(option_, kCheckMask); }
    // Makes sense only for a section with an article; its uses are in the article scan or behind a
    // test that submittalsEntry is not 0.
    const std::string& ArticleLabel() const { return subparts_.entries[subparts_.submittalsEntry].label; }

    template <class Handle>
    void ForEachText(std::size_t first, std::size_t last, Scan scan, Handle&& handle);
    bool Prepared(char* buffer, std::size_t size, std::string& text) const;
    void WriteProjectReportText(std::size_t entry, Scan scan, const std::string& text);
    void WriteSectionHead();

    void BeforeArticle(std::string text, const IndexEntryView& entry);
    void InArticle(std::string text, std::size_t entry);
    void Heading(const std::string& text);
    void ItemText(std::string& text, const IndexEntryView& entry);
    void PendingInArticle(std::string& text, const IndexEntryView& entry);
    void MatchPending();
    void AfterArticle(std::string text, const IndexEntryView& entry);
    void WriteRegister();
    void WriteData(const char* printFolder);

    char* text_;
    const char* name_;
    IndexView index_;
    const SubpartIndex& subparts_;
    uint32_t option_;
    uint32_t format_;
    bool unified_;
    bool dret_;
    bool bexo_;
    bool isJob_;
    bool procedures_;
    // Both reports stay null unless their option is set, and the writers test for that before
    // printing.
    std::FILE* report_ = nullptr;
    std::FILE* verification_ = nullptr;

    // Filled by the first scan and by article texts before a heading; MatchPending reads it once,
    // between the second and third scans.
    std::deque<PendingCitation> pending_;
    // A deque because items_ and current_ hold pointers into the groups: adding at its end leaves
    // existing elements where they are, while a vector could move them.
    std::deque<SubmittalGroup> groups_;
    std::vector<SubmittalItem*> items_;  // in the order met; an item met twice is listed twice
    // The item that a following classification or approver belongs to.
    SubmittalItem* current_ = nullptr;
    std::optional<std::string>* lastCitation_ = nullptr;  // the newest citation's classification
    // Starts at a value no entry has, so the first article text counts as a new entry.
    std::size_t entry_ = SIZE_MAX;
    // Holds for one entry of the article: texts before its first heading are citations, texts
    // after it are items or their values.
    bool headingSeen_ = false;
    // Set right after the Dret edition stores a classification other than "FIO": the next short
    // text may then be its approver instead of a new item.
    bool dretApprover_ = false;
};

// Hands each SUB text of the entries first..last (exclusive) to `handle` with its entry;
// an element that ends at or after the next entry's start belongs to that entry, and the
// scan ends where no element can be read.
template <class Handle>
void SectionSubmittals::ForEachText(std::size_t first, std::size_t last, Scan scan, Handle&& handle) {
    // The loop reads the start of the entry after i, so last must itself be a valid index.
    if (first >= last || last >= index_.size()) return;
    // Set once, not per entry: the position runs on through the entries, so no element is handed
    // out twice.
    char* at = const_cast<char*>(index_[first].position);
    std::string buffer(RoomFor(kTextLength), '\0');
    for (std::size_t i = first; i < last; ++i) {
        const char* next = index_[i + 1].position;
        while (true) {
            // Zeroed before every read, so that nothing of a longer earlier text remains behind a
            // shorter one.
            std::fill(buffer.begin(), buffer.end(), '\0');
            char* end =
                GetWord(at, buffer.data(), "<SUB>", "</SUB>", "</SEC>", kTextLength, true, scan != Scan::Article);
            if (end == nullptr) return;
            // The position is not moved, so the same element is read again with the next entry and
            // judged against that entry's end.
            if (end >= next) break;
            // Looked up before the position moves on, because the block test needs the place of
            // the opening tag.
            const char* open = std::strstr(at, "<SUB>");
            at = end;
            // In the procedures section, texts inside an SBM block are passed over. The 5 skips
            // "<SUB>" itself. The position has already advanced, so continuing cannot read the
            // same element again.
            if (procedures_ && open != nullptr && IsInsideSubmittalBlock(open + 5, text_) != 0) continue;
            std::string text;
            if (!Prepared(buffer.data(), buffer.size(), text)) continue;
            // Must come before the handler, which takes the string over by move.
            WriteProjectReportText(i, scan, text);
            handle(std::move(text), i);
        }
    }
}

// The text without the other system of units, stripped, normalised and trimmed; false
// when it is to be skipped.
bool SectionSubmittals::Prepared(char* buffer, std::size_t size, std::string& text) const {
    // A metric print drops the ENG parts and an English one the MET parts; with neither bit both
    // stay in the text.
    if (Has(format_, kFmtMetricOnly)) StripThisTag(buffer, 0, "ENG>");
    else if (Has(format_, kFmtEnglishOnly)) StripThisTag(buffer, 0, "MET>");
    text = Cleaned(buffer, size);
    if (text.empty()) return false;
    // A project job keeps texts made only of punctuation; other records need at least one letter
    // or digit.
    return isJob_ || HasAlphanumeric(text);
}

void SectionSubmittals::WriteProjectReportText(std::size_t entry, Scan scan, const std::string& text) {
    if (report_ == nullptr) return;
    // Texts in the article are reported under the article's own title, even when they stand in one
    // of its lower entries.
    const std::size_t titled = scan == Scan::Article ? subparts_.submittalsEntry : entry;
    std::string title = ElementText(const_cast<char*>(index_[titled].position), "<TTL>", "</TTL>", kTitleLength);
    if (title.empty())
        title = scan == Scan::Before ? "No Title Found?" : scan == Scan::After ? "No Title Found!" : "No Title Found";
    WriteTagged(report_, "<TXT>%-61.61s |      |\x14</TXT>\n", title);
    WriteTagged(report_, "<TXT>                                                              |      |\x14</TXT>\n");
    WriteTagged(report_, "<TXT>  %-59.59s |      |\x14</TXT>\n", text);
    WriteTagged(report_, "<TXT>                                                              |      |\x14</TXT>\n");
}

void SectionSubmittals::WriteSectionHead() {
    if (report_ == nullptr) return;
    const std::string title = ElementText(text_, "<STL>", "</STL>", kTextLength);
    // Without a title the section number is not printed either.
    if (title.empty()) return;
    WriteTagged(report_,
                "<TXT>SECTION <SRF>%-6.6s</SRF>                                                 |  "
                "    |\x14</TXT>\n",
                name_);
    WriteTagged(report_, "<TXT>%-61.61s |      |\x14</TXT>\n", title);
    WriteTagged(report_, "<TXT>                                                              |      |\x14</TXT>\n");
}

void SectionSubmittals::BeforeArticle(std::string text, const IndexEntryView& entry) {
    if (!Checking()) return;
    // The call does two jobs: it tells whether the text is a valid classification, and it reports
    // one that is wrong for the edition.
    if (CheckClassification(text.c_str(), option_, unified_, verification_, name_, entry.label) != 0) {
        // Copied first because SplitApprover shortens the text, while the report quotes it with
        // its approver.
        const std::string read = text.substr(0, kReportedLength);
        if (!pending_.empty()) {
            SplitApprover(text, pending_.back().approver);
            // The value goes to the newest citation and is reported below as well: standing
            // outside the article does not stop it from being used.
            pending_.back().classification = text;
        }
        WriteOutsideArticle(verification_, name_, entry.label, read, "Classification");
    } else if (!StartsWithNoCase(text, "SD-")) {
        // The items are not known until the article has been read, so the text waits here for
        // MatchPending.
        pending_.push_back({text, {}, {}, entry.label});
    } else {
        WriteOutsideArticle(verification_, name_, entry.label, text, "Submittal Description");
    }
}

void SectionSubmittals::Heading(const std::string& text) {
    headingSeen_ = true;
    // A new heading ends whatever the texts before it had left open.
    dretApprover_ = false;
    lastCitation_ = nullptr;
    // Keeps the wording as written, for the shared list; the copy below is altered for the
    // register and the table comparison.
    const std::string read = text.substr(0, kReportedLength);
    std::string heading = text;
    // Index 5 is the place right after a two-digit number: "SD-04, Samples" becomes "SD-04
    // Samples".
    if (heading.size() > 5 && heading[5] == ',') {
        if (const std::size_t comma = heading.find(", "); comma != std::string::npos) heading.replace(comma, 2, " ");
    }
    if (const std::size_t quote = heading.find('"'); quote != std::string::npos) heading[quote] = '\'';
    if (Checking()) {
        heading.erase(std::remove(heading.begin(), heading.end(), ','), heading.end());
        // A repeated heading opens another group; groups are never merged. Items that follow go to
        // this newest one.
        groups_.push_back({heading, ArticleLabel(), {}});
    }
    // Runs on a wider set of options than the groups: reconciling and listing need the headings
    // even when items are not checked.
    if (!Has(option_, kListMask)) return;
    const int32_t number = NumberAfterPrefix(heading);
    int32_t standard = 0;
    // The number indexes the table, so it must be checked first; 0 from a heading without a number
    // stops here.
    if (number >= 1 && number <= kSubmittalNumbers) {
        SubmittalEntry& defined = SubmittalTable()[static_cast<std::size_t>(number)];
        // The number alone is not enough: the whole heading must equal the table's text, otherwise
        // it stays nonstandard with 0.
        if (defined.text != nullptr && heading == defined.text) {
            standard = number;
            // ReconcileSubmittals keeps the blocks of numbers marked here and removes the others.
            defined.used = 1;
        }
    }
    AddSubmittalDescription(read, name_, ArticleLabel(), standard);
}

// A text after a heading of the entry: a classification or approver of the current item,
// or an item of the last group.
void SectionSubmittals::ItemText(std::string& text, const IndexEntryView& entry) {
    const bool valid = CheckClassification(text.c_str(), option_, unified_, verification_, name_, entry.label) != 0;
    // A valid classification needs an item to belong to; without one the text is dropped further
    // down.
    if (valid && current_ != nullptr) {
        const std::size_t at = text.find_first_of(kSplitters);
        // What follows the separator may be the approver; it is taken before the text is cut down
        // to the classification.
        std::string after = at == std::string::npos ? std::string() : text.substr(at + 1);
        if (at != std::string::npos) text.resize(at);
        // In the Dret edition "FIO" carries no approver, so anything behind it is ignored.
        if (!(dret_ && text == "FIO")) {
            // Bexo approvers may have five characters, those of the other editions three.
            after = after.substr(0, bexo_ ? 5 : 3);
            if (HasAlphanumeric(after)) current_->approver = after;
        }
        // The first classification is the item's. Outside the unified format, a second one in a
        // row is read as the approver.
        if (!current_->classification) {
            current_->classification = text;
            if (dret_ && text != "FIO") dretApprover_ = true;
        } else {
            if (!unified_ && HasAlphanumeric(text)) current_->approver = text;
            dretApprover_ = false;
        }
        return;
    }
    if (valid) return;
    // Example for Dret in the older format: "GA" is stored as the classification, then "AE" is no
    // classification and has under four characters, so it becomes the approver. Without the mark,
    // "AE" would be listed as an item.
    if (!unified_ && dretApprover_ && current_ != nullptr && text.size() < 4 && HasAlphanumeric(text)) {
        current_->approver = text;
    } else if (!groups_.empty()) {
        auto& items = groups_.back().items;
        // Within a group a name is listed once, regardless of case; a repeat makes the existing
        // item current again.
        auto found = std::find_if(items.begin(), items.end(), [&](const SubmittalItem& item) {
            return item.name.size() == text.size() && StartsWithNoCase(item.name, text.c_str());
        });
        if (found == items.end()) {
            items.push_back({text, {}, {}, {}});
            // Adding to a deque invalidates its iterators, so the position is taken afresh.
            found = items.end() - 1;
        }
        // The address stays good as more items are added, because a deque does not move its
        // elements when it grows at the end.
        current_ = &*found;
        items_.push_back(current_);
    }
    // The approver must come directly after its classification; any other text ends the chance.
    dretApprover_ = false;
}

// A text of the article before the entry's first heading: a citation, or the
// classification or approver of the last one.
void SectionSubmittals::PendingInArticle(std::string& text, const IndexEntryView& entry) {
    if (CheckClassification(text.c_str(), option_, unified_, verification_, name_, entry.label) == 0) {
        pending_.push_back({text, {}, {}, entry.label});
        return;
    }
    // A classification with no citation before it has nothing to describe and is dropped.
    if (pending_.empty()) return;
    PendingCitation& last = pending_.back();
    // The approver is cut off first, so that only the bare classification is stored or compared
    // below.
    SplitApprover(text, last.approver);
    // As with items, the first value is the classification and, outside the unified format, a
    // second one is the approver.
    if (!last.classification) last.classification = text;
    else if (!unified_ && HasAlphanumeric(text)) last.approver = text;
}

void SectionSubmittals::InArticle(std::string text, std::size_t entry) {
    // Lower entries of the article start afresh: until a heading appears in them, their texts are
    // citations.
    if (entry != entry_) {
        entry_ = entry;
        headingSeen_ = false;
    }
    // Tested before the Checking() exit because the heading list is also built for options that do
    // not check items. Unlike the scans outside the article, this test is case-sensitive.
    if (text.rfind("SD-", 0) == 0) {
        Heading(text);
        return;
    }
    // WriteDataLine puts names between double quotes, so a double quote inside a name would end
    // the field early.
    std::replace(text.begin(), text.end(), '"', '\'');
    if (!Checking()) return;
    if (headingSeen_) ItemText(text, index_[entry]);
    else PendingInArticle(text, index_[entry]);
}

// Each pending citation goes to every listed item of its name; none taking it is
// reported.
void SectionSubmittals::MatchPending() {
    // Runs after the article scan, when the items are complete, and before the last scan, so that
    // an item's citations stay in the order of the text.
    for (const PendingCitation& citation : pending_) {
        bool taken = false;
        for (SubmittalItem* item : items_) {
            // The search does not stop at the first hit: a name listed under two headings receives
            // the citation in both.
            if (CompareAlphanumeric(item->name.c_str(), citation.name.c_str()) != 0) continue;
            // The citation's own values are copied even when missing; the register writers then
            // fall back on those of the item.
            item->citations.push_back({citation.subpart, citation.classification, citation.approver});
            taken = true;
        }
        if (!taken) WriteNotFound(verification_, name_, citation.subpart, citation.name, "in");
    }
}

// The items are known by now, so a citation is attached at once and needs no pending list.
void SectionSubmittals::AfterArticle(std::string text, const IndexEntryView& entry) {
    if (!Checking()) return;
    if (CheckClassification(text.c_str(), option_, unified_, verification_, name_, entry.label) != 0) {
        // A classification belongs to the citation just before it. The pointer is cleared after
        // one use, so a second classification cannot overwrite the first.
        if (lastCitation_ != nullptr) {
            *lastCitation_ = text;
            lastCitation_ = nullptr;
        }
        WriteOutsideArticle(verification_, name_, entry.label, text.substr(0, kReportedLength), "Classification");
        return;
    }
    // An entry without a label still needs something in the paragraph column.
    const std::string label = entry.label[0] == '\0' ? "???" : entry.label;
    bool taken = false;
    for (SubmittalItem* item : items_) {
        if (CompareAlphanumeric(item->name.c_str(), text.c_str()) != 0) continue;
        item->citations.push_back({label, {}, {}});
        // Taken anew after each addition, so it points at the citation added last.
        lastCitation_ = &item->citations.back().classification;
        taken = true;
    }
    if (taken) return;
    // Shortened only after the comparison, which needs the full name.
    text.resize(std::min(text.size(), kReportedLength));
    if (StartsWithNoCase(text, "SD-"))
        WriteOutsideArticle(verification_, name_, entry.label, text, "Submittal Description");
    else WriteNotFound(verification_, name_, entry.label, text, "in");
}

void SectionSubmittals::WriteRegister() {
    if (!Has(option_, kOptSubmittalRegisterReport)) return;
    AppendTo("SUBMREGS.RPT", [&](std::FILE* stream) {
        // Line numbers run on across the groups; the counters were set back by StartRegisterPages
        // in Run.
        for (const SubmittalGroup& group : groups_) {
            WriteRegisterGroupLine(stream, name_, group.heading, group.article);
            WriteRegisterItems(stream, group.items);
        }
    });
}

void SectionSubmittals::WriteData(const char* printFolder) {
    // Indexed by the value of the edition, so the order must follow that enum. The null entry
    // stands for None, which returns before the table is read.
    static constexpr const char* kFiles[] = {nullptr, "DRET4710.TXT", "BEXO4710.TXT", "VORA4710.TXT"};
    const RegisterEdition edition = EditionOf(option_);
    if (edition == RegisterEdition::None) return;
    std::FILE* stream = OpenJobData(PathAt("%s\\%s", printFolder, kFiles[static_cast<int>(edition)]));
    if (stream == nullptr) return;
    for (const SubmittalGroup& group : groups_) {
        const std::string number = group.heading.size() < 6 ? std::string("??") : group.heading.substr(3, 2);
        WriteRegisterData(stream, name_, number, group, edition, unified_);
    }
    std::fclose(stream);
}

void SectionSubmittals::Run(const char* printFolder) {
    SetProgressText(kProgressReport, "Process Submittals");
    // The page counters are shared by the sections, so they must be reset before this one writes
    // its register.
    StartRegisterPages();
    if (Has(option_, kOptSubmittalReport)) report_ = OpenReport("SUBMRPRT.RPT");
    if (Has(option_, kOptSubmittalVerification)) verification_ = OpenReport("SUBMVER.RPT");
    WriteSectionHead();
    // Entry 0 means that the section has no submittal article.
    const std::size_t article = subparts_.submittalsEntry;
    // The last entry only marks where the one before it ends; its own texts are not scanned.
    const std::size_t last = index_.empty() ? 0 : index_.size() - 1;
    // An article that no Part or level-1 subpart follows runs to the end of the section.
    const std::size_t articleEnd = article == 0 ? 0 : subparts_.submittalsEnd != 0 ? subparts_.submittalsEnd : last;
    // Without an article this scan and the next have an empty range and do nothing.
    ForEachText(0, article, Scan::Before,
                [&](std::string text, std::size_t entry) { BeforeArticle(std::move(text), index_[entry]); });
    ForEachText(article, articleEnd, Scan::Article,
                [&](std::string text, std::size_t entry) { InArticle(std::move(text), entry); });
    // Must stand between the two scans: the items have to be complete, and later citations must
    // come after the pending ones.
    MatchPending();
    // Without an article this covers the section from its start; there are no items then, so every
    // citation is reported as not found.
    ForEachText(article == 0 ? 0 : articleEnd, last, Scan::After,
                [&](std::string text, std::size_t entry) { AfterArticle(std::move(text), index_[entry]); });
    if (report_ != nullptr) std::fclose(report_);
    // In the unified format an item must also be cited; those that no scan gave a citation are
    // reported.
    if (unified_ && article != 0)
        for (const SubmittalItem* item : items_)
            if (item->citations.empty()) WriteNotFound(verification_, name_, ArticleLabel(), item->name, "outside");
    // Comes after the scans because citations behind the article still add lines to the items.
    WriteRegister();
    WriteData(printFolder);
    if (verification_ != nullptr) std::fclose(verification_);
}

// One register data line: every field with a classification, up to the classification
// (left empty) without one.
void WriteDataLine(std::FILE* stream, const char* section, const std::string& paragraph, const std::string& name,
                   const std::string& number, const std::optional<std::string>& classification,
                   const std::optional<std::string>& approver) {
    using submittal_register::Field;
    std::array<std::string, submittal_register::kFieldCount> fields;
    const auto put = [&fields](Field field, std::string value) {
        // The field numbers count from 1, the array from 0.
        fields[static_cast<std::size_t>(submittal_register::Number(field)) - 1] = std::move(value);
    };
    put(Field::Section, section);
    put(Field::Paragraph, paragraph);
    // Quoted because a name may contain commas, which separate the fields.
    put(Field::Items, "\"" + name + "\"");
    put(Field::SdNumber, number);
    put(Field::Classification, classification.value_or(""));
    put(Field::Approver, approver.value_or(""));
    // Without a classification the line stops at that field, left empty, so it ends in a comma and
    // the approver is not written.
    const std::size_t count = classification ? fields.size() : static_cast<std::size_t>(Number(Field::Classification));
    std::string line = fields[0];
    for (std::size_t i = 1; i < count; ++i) line += "," + fields[i];
    WriteTagged(stream, "%s\n", line);
}

}  // namespace

// One list for all sections, built at first use; it grows until ClearSubmittals empties it or the
// reset callback runs.
SubmittalList& Submittals() {
    static SubmittalList list;
    static const win::ModuleState reset([] { list = {}; });
    return list;
}

// Empties the list only; the used marks in the submittal table stay as they are.
void ClearSubmittals() { Submittals().clear(); }

void AddSubmittalDescription(const std::string& heading, const char* section, const std::string& article,
                             int32_t standard) {
    // A heading already listed keeps its node, so its standard number is the one given at its
    // first occurrence.
    auto [node, added] = Submittals().try_emplace(heading);
    if (added) node->second.standard = standard;
    auto& occurrences = node->second.occurrences;
    // Keeps the places sorted by section; upper_bound puts a new one behind equal sections, so
    // places within a section stay in the order met.
    const auto place =
        std::upper_bound(occurrences.begin(), occurrences.end(), std::string(section),
                         [](const std::string& name, const SubmittalOccurrence& o) { return name < o.section; });
    occurrences.insert(place, {section, article});
}

// Returns 1 only for a classification that the edition and format allow. A 0 means either an
// ordinary text or a classification that does not fit; the second kind is also reported when there
// is a stream.
int32_t CheckClassification(const char* text, uint32_t option, bool unified, std::FILE* verification,
                            const char* section, const char* label) {
    if (text == nullptr || text[0] == '\0') return 0;
    std::string word(text, std::min<std::size_t>(std::strlen(text), 9));
    // The classification ends at the first separator or bracket: "G|RE" gives "G". Without one,
    // find_first_of returns the largest value and the word keeps its length.
    word.resize(std::min(word.size(), word.find_first_of("|, -[")));
    const bool dret = Has(option, kOptRegisterFirstAgency);
    bool valid = false;
    if (word.size() == 1 && word[0] >= 'A' && word[0] <= 'Z') {
        const std::string_view rest(text + 1);
        const auto letters = std::count_if(rest.begin(), rest.end(),
                                           [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; });
        const bool digits = rest.find_first_of("0123456789") != std::string_view::npos;
        // Tells item names that start with a single letter from classifications: "A 325 bolts" has
        // digits after the "A", so it is a name. Six or more letters mean the same; a bracket
        // anywhere in the text turns this test off.
        if (std::strchr(text, '[') == nullptr && (digits || letters >= 6)) return 0;
        // The unified format takes any capital letter; the older one takes only "G", and not in
        // the Dret edition.
        valid = unified || (word[0] == 'G' && !dret);
    } else if (word == "GA" || word == "FIO") {
        // These two words belong to the Dret edition in its older format only.
        valid = dret && !unified;
    } else {
        // Any other word is an ordinary text, so nothing is reported.
        return 0;
    }
    if (valid) return 1;
    // Here the text looks like a classification but does not fit the edition. It is reported, and
    // the caller goes on as with any other text.
    if (verification != nullptr) {
        WriteDiscrepancy(verification, section, label, word, "Classification",
                         std::string("is invalid for the ") + EditionWord(option, unified) + " Submittal format.");
    }
    return 0;
}

int32_t IsInsideSubmittalBlock(const char* position, const char* start) {
    if (position == nullptr || start == nullptr || position < start) return 0;
    // Looks back 50 characters, or to the start of the section when that is nearer, so it never
    // reads before the text.
    const char* from = static_cast<std::size_t>(position - start) > kBlockLookBack ? position - kBlockLookBack : start;
    const std::string_view stretch(from, static_cast<std::size_t>(position - from));
    const std::size_t open = stretch.rfind("<SBM>");
    // Only the last opening tag counts: the position is inside when no closing tag stands between
    // that tag and the position.
    return open != std::string_view::npos && stretch.find("</SBM>", open) == std::string_view::npos ? 1 : 0;
}

// The order decides when several bits are set: Dret wins over Bexo, and Bexo over Vora.
RegisterEdition EditionOf(uint32_t option) {
    if (Has(option, kOptRegisterFirstAgency)) return RegisterEdition::Dret;
    if (Has(option, kOptRegisterSecondAgency)) return RegisterEdition::Bexo;
    if (Has(option, kOptRegisterMakerAgency)) return RegisterEdition::Vora;
    return RegisterEdition::None;
}

void WriteRegisterData(std::FILE* stream, const char* section, const std::string& number, const SubmittalGroup& group,
                       RegisterEdition edition, bool unified) {
    const bool bexo = edition == RegisterEdition::Bexo;
    const bool fio = edition == RegisterEdition::Dret && unified;
    for (const SubmittalItem& item : group.items) {
        // A copy, because the entities are converted in place and the item must keep its text.
        std::string name = item.name;
        ConvertXMLEntities(name.data(), 0);
        // The conversion can shorten the text; cutting at the terminator drops the leftover
        // characters behind it.
        name.resize(std::strlen(name.c_str()));
        // The item's own values: with a classification, or "FIO" for the Dret edition in
        // the unified format; else none.
        const auto own = [&](const std::string& paragraph) {
            if (item.classification)
                WriteDataLine(stream, section, paragraph, name, number, item.classification, item.approver);
            else if (fio) WriteDataLine(stream, section, paragraph, name, number, std::string("FIO"), item.approver);
            else WriteDataLine(stream, section, paragraph, name, number, std::nullopt, std::nullopt);
        };
        // An item without citations still gets one line. Its paragraph is the article in the older
        // Dret and Vora data and empty otherwise.
        if (item.citations.empty()) own(bexo || unified ? std::string() : group.article);
        for (const SubmittalCitation& citation : item.citations) {
            // Bexo data never names a paragraph, and the unified format leaves it empty when the
            // citation stands in the article itself.
            const std::string paragraph =
                bexo || (unified && citation.subpart == group.article) ? std::string() : citation.subpart;
            // The approver comes from the same place as the classification, so the two are not
            // mixed between citation and item.
            if (citation.classification)
                WriteDataLine(stream, section, paragraph, name, number, citation.classification, citation.approver);
            else own(paragraph);
        }
    }
}

void ProcessSubmittals(char* text, const char* name, IndexView index, const SubpartIndex& subparts,
                       const PrintFormat& record, bool isProceduresSection, const char* printFolder) {
    // Entry numbers are used in both lists, so lists of different length would pair texts with the
    // wrong labels or read past an end.
    if (text == nullptr || name == nullptr || index.size() != subparts.entries.size()) return;
    SectionSubmittals(text, name, index, subparts, record, isProceduresSection).Run(printFolder);
}

void ReconcileSubmittals(const char* printFolder, uint32_t format) {
    static constexpr const char* kMasterFormat2004Order[] = {"01 33 00.PRN", "01330.PRN", "01300.PRN"};
    static constexpr const char* kOlderOrder[] = {"01330.PRN", "01 33 00.PRN", "01300.PRN"};
    // The format bit only decides which file name is tried first; the first file that loads is the
    // one edited.
    const auto& order = Has(format, kMasterFormat2004) ? kMasterFormat2004Order : kOlderOrder;
    char* loaded = nullptr;
    const char* file = nullptr;
    for (const char* candidate : order) {
        int32_t size = -5000;
        loaded = LoadTextFile("%s\\%s", printFolder, candidate, &size, true);
        file = candidate;
        if (loaded != nullptr) break;
    }
    if (loaded == nullptr) return;
    SetProgressText(kProgressAction, "Reconciling Submittals");
    // Edited as a copy, so the loaded buffer can be released right away.
    std::string body(loaded);
    FreeGlobalBuffer(loaded);
    bool removed = false;
    std::string buffer(RoomFor(kDefinitionLength), '\0');
    // The loop has no step of its own: both ways through the body set the position.
    for (std::size_t at = body.find("<SBM>"); at != std::string::npos;) {
        const std::size_t close = body.find("</SBM>", at);
        const std::size_t next = body.find("<SBM>", at + 5);
        std::fill(buffer.begin(), buffer.end(), '\0');
        // A block not closed before the next one opens is left alone. For the last block, next is
        // npos, the largest value, so any closing tag passes.
        if (close != std::string::npos && close < next &&
            GetWord(body.data() + at, buffer.data(), "<SUB>", "</SUB>", "</SBM>", kDefinitionLength, true, false) !=
                nullptr) {
            // Deleted parts go first, since a DEL part in front would shift the number away from
            // the fourth character.
            StripThisTag(buffer.data(), 0, "DEL>");
            TrimWS(buffer.data());
            const int32_t number = NumberAfterPrefix(buffer.c_str());
            // Relies on the marks set by Heading, so a run before the sections are processed would
            // treat their numbers as unused.
            if (number >= 1 && number <= kSubmittalNumbers &&
                SubmittalTable()[static_cast<std::size_t>(number)].used == 0) {
                const std::size_t after = close + std::strlen("</SBM>");
                // The cut reaches to the next tag, so line breaks behind the block go with it; min
                // covers the case of no further tag.
                const std::size_t end = std::min(body.find('<', after), body.size());
                body.erase(at, end - at);
                removed = true;
                // After the erase the old value of next is out of date, so the search starts again
                // where the block stood.
                at = body.find("<SBM>", at);
                continue;
            }
        }
        at = next;
    }
    // The file is rewritten only when a block was removed.
    if (removed) SavePrintFile(body.c_str(), PathAt("%s\\%s", printFolder, file));
}

int32_t WriteSubmittalList(std::FILE* stream) {
    int32_t written = 0;
    for (const auto& [heading, node] : Submittals()) {
        // Nonstandard headings have 0 here and are left to WriteNonstandardSubmittals.
        if (node.standard == 0) continue;
        // Heading stores a number only after its range check and a match with the table, so the
        // index is valid and the text is present.
        const SubmittalEntry& entry = SubmittalTable()[static_cast<std::size_t>(node.standard)];
        WriteTagged(stream, "\x14\n<TXT><SUB>%s</SUB></TXT>\x14\n\x14\n", entry.text);
        WriteTagged(stream, "<TXT>%s</TXT>\x14\n\x14\n", entry.title != nullptr ? entry.title : "");
        for (const SubmittalOccurrence& place : node.occurrences)
            WriteTagged(stream,
                        "<TXT><HL3>SECTION:</HL3><ITM><SRF>%s</SRF><LST><ITM><HL3>SUBPART:</"
                        "HL3><ITM>%s</ITM></ITM></LST>"
                        "</ITM></TXT>\x14\n\x14\n",
                        place.section, place.article);
        written = 1;
    }
    // 1 when at least one standard heading was written, otherwise 0.
    return written;
}

int32_t WriteNonstandardSubmittals(std::FILE* stream) {
    int32_t result = 0;
    // Empty at first, not 0, because 0 is a possible number: a heading without digits must still
    // get its line.
    std::optional<int32_t> previous;
    for (const auto& [heading, node] : Submittals()) {
        // The result is made of bits: 0 for an empty list, 1 when the headings are all standard, 3
        // when at least one is not.
        result |= 1;
        if (node.standard != 0) continue;
        result |= 2;
        const int32_t number = NumberAfterPrefix(heading);
        // Nonstandard headings with the same number in a row share one introduction, either the
        // standard wording or the line that there is none.
        if (previous != number) {
            // The range is tested before the table is read, as this number comes straight from the
            // heading.
            const bool defined = number >= 1 && number <= kSubmittalNumbers &&
                                 SubmittalTable()[static_cast<std::size_t>(number)].text != nullptr;
            if (defined)
                WriteTagged(stream, "\x14\n<TXT><SUB>%s</SUB></TXT>\x14\n",
                            SubmittalTable()[static_cast<std::size_t>(number)].text);
            else
                WriteTagged(stream, "\x14\n<TXT>No Standard Submittal Description for SD-%d was found</TXT>\x14\n",
                            number);
            previous = number;
        }
        for (const SubmittalOccurrence& place : node.occurrences)
            WriteTagged(stream,
                        "\x14\n<TXT><SRF>%s</SRF><LST><ITM>%s<TXT><ITM><SUB>%s</SUB></ITM></TXT></"
                        "ITM></LST></TXT>\x14\n",
                        place.section, place.article, heading);
    }
    return result;
}

}  // namespace qmprep
