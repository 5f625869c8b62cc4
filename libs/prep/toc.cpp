/*
 * Builds tables of contents as tagged text and writes them to a stream piece by piece. The project
 * table walks the pull table, puts a heading wherever the division changes, fills in "Not Used"
 * lines on request and loads each section's text just long enough to write its entry. The section
 * table works on a text already loaded and takes its entries either from the prepared outline or
 * from the titles found in the text. Both read fields through a few helpers that fetch a tag's
 * text and normalise it. The section table also switches a shared break flag, which it must put
 * back before it returns.
 */
#include "libs/prep/toc.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <optional>
#include <string>

#include "libs/abi/print_format_bits.h"
#include "libs/prep/division.h"
#include "libs/prep/job_tables.h"
#include "libs/prep/prep_settings.h"
#include "libs/prep/print_file.h"
#include "libs/prep/progress.h"
#include "libs/prep/report_strings.h"
#include "libs/prep/shared/global_buffer.h"
#include "libs/prep/tag_fields.h"
#include "libs/prep/tag_strip.h"
#include "libs/prep/tag_table.h"
#include "libs/prep/tagged_files.h"
#include "libs/prep/tagged_writer.h"
#include "libs/prep/text_search.h"

namespace qmprep {
namespace {

constexpr int32_t kProjectTocSlice = 5000;
constexpr int32_t kLast1995 = 16;
constexpr int32_t kLast2004 = 49;
constexpr int32_t kFirstGroup = 50;
constexpr std::size_t kOutlineLevels = 30;
constexpr std::size_t kOutlineLine = 1023;
constexpr std::size_t kFirstWord = 14;
constexpr int32_t kDecimalMode = 2;

bool Uses2004(uint32_t format) { return (format & kMasterFormat2004) != 0; }

// A tag's text before the section end, as GetWord gives it; nothing when missing.
std::optional<std::string> TagText(char* text, const char* open, const char* close, int32_t maxLength, bool flatten,
                                   bool join = false) {
    // One byte more than the longest text, for the NUL; the resize below then drops the unused
    // zeros, so that size() is the length of the text.
    std::string out(static_cast<std::size_t>(maxLength) + 1, '\0');
    if (GetWord(text, out.data(), open, close, "</SEC>", maxLength, flatten ? 1 : 0, join ? 1 : 0) == nullptr)
        return std::nullopt;
    out.resize(std::strlen(out.c_str()));
    return out;
}

// The text stripped and normalised in the given form (-1 the library's).
std::string Normalized(std::string text, int32_t xml, bool trim) {
    // Normalising works in place and may lengthen the text, so it gets six times its length and at
    // least 64 bytes: 10 characters get 64 bytes, 100 get 601.
    text.resize(std::max<std::size_t>(text.size() * 6 + 1, 64), '\0');
    StripTagsAndNormalize(text.data(), static_cast<int32_t>(text.size()), xml);
    if (trim) TrimWS(text.data());
    text.resize(std::strlen(text.c_str()));
    return text;
}

void NotUsed(std::FILE* stream, int32_t division, uint32_t format) {
    if (Uses2004(format)) WriteTagged(stream, "\x14\n<TXT><HL3>DIVISION %02d - Not Used</HL3></TXT>\x14\n", division);
    else WriteTagged(stream, "\x14\n<TXT>DIVISION %02d - Not Used</TXT>\x14\n", division);
}

// The "Not Used" lines before a new division heading; the new last division considered.
int32_t UnusedBefore(std::FILE* stream, int32_t division, int32_t last, uint32_t format) {
    const bool use2004 = Uses2004(format);
    const int32_t lastNumbered = use2004 ? kLast2004 : kLast1995;
    // A jump to division 50 or above leaves the numbered range, so the rest of that range is
    // listed first. In the 2004 numbering, going from 33 to 50 considers 34 to 49 and makes `last`
    // 50.
    if (last >= 1 && last < lastNumbered && division >= kFirstGroup)
        last = ListUnusedDivisionsToEnd(stream, last, format);
    if (division < 1 || division > lastNumbered) return last;
    // Going from 3 to 7 writes lines for 4, 5 and 6 and returns 7. In the 2004 numbering a number
    // without a title is passed over, as it is no division there.
    for (int32_t d = last + 1; d < division; ++d)
        if (!use2004 || HasTitle2004(d)) NotUsed(stream, d, format);
    return division > last ? division : last + 1;
}

void ProjectEntry(std::FILE* stream, const char* name, char* text, bool withScope, bool masterLayout) {
    SetProgressText(kProgressAction, (std::string("Project Table of Contents - ") + name).c_str());
    const std::string date = Normalized(TagText(text, "<DTE>", "</DTE>", 200, true).value_or(""), -1, false);
    const std::optional<std::string> found = TagText(text, "<STL>", "</STL>", 400, true, true);
    const bool titled = found.has_value();
    const std::string title = Normalized(found.value_or(""), -1, false);
    // With a scope wanted, the title line leaves its "<TXT>" open; either the scope line or the
    // bare closing tag at the end closes it. Without one, the title line closes it at once.
    if (titled) {
        // The date column is cut or padded to five characters, so "01/15/99" shows as "01/15".
        if (masterLayout && withScope)
            WriteTagged(stream, "<TXT>%s<LST><ITM>%-5.5s<ITM>%s</ITM></ITM></LST>", name, date, title);
        else if (masterLayout)
            WriteTagged(stream, "<TXT>%s<LST><ITM>%-5.5s<ITM>%s</ITM></ITM></LST></TXT>\x14\n", name, date, title);
        else if (withScope) WriteTagged(stream, "<TXT>%s <LST><ITM>%s</ITM></LST>", name, title);
        else WriteTagged(stream, "<TXT>%s <LST><ITM>%s</ITM></LST></TXT>\x14\n", name, title);
    }
    if (!withScope) return;
    char scope[1000] = {};
    // A scope of 1000 bytes or more counts as missing, and the title's line is then closed without
    // it.
    if (FindTagText(text, scope, "<SCP>", "</SCP>", "</SEC>", sizeof scope, true) != nullptr) {
        // Without a title no "<TXT>" is open yet, so the scope opens its own; after a title it
        // needs just a line break, in the form the break flag asks for.
        const char* lead = !titled ? "<TXT>" : Flags().convertBreaks != 0 ? "<BRK/>\n" : "\x14\n";
        WriteTagged(stream, "%s<LST><ITM>%s</ITM></LST></TXT>\x14\n\x14\n", lead, Normalized(scope, -1, false));
    } else if (titled) {
        WriteTagged(stream, "</TXT>\x14\n\x14\n");
    }
}

// The number label as a subpart's line shows it: whole in the decimal form and at the
// first level, else two blanks and its last component.
std::string OutlineLabel(const std::string& label, int32_t level, int32_t mode) {
    if (mode == kDecimalMode || level == 1 || label.empty()) return label;
    std::size_t start = 0;
    // The last character is left out of the search, so that closing punctuation does not count as
    // a separator: "1.A." gives "  A.", not two bare blanks.
    for (std::size_t i = 0; i + 1 < label.size(); ++i) {
        const auto c = static_cast<unsigned char>(label[i]);
        if (std::isalnum(c) == 0) start = i + 1;
    }
    return "  " + label.substr(start);
}

void EntriesFromOutline(std::FILE* stream, const SectionOutline& outline, uint32_t format, int32_t xml,
                        const char* quote) {
    for (const IndexEntryView& entry : outline.index) {
        if (entry.level < 0) continue;
        char title[301] = {};
        if (GetWord(const_cast<char*>(entry.position), title, "<TTL>", "</TTL>", "</SEC>", 300, 1, 0) == nullptr)
            continue;
        CleanTocTitle(title, sizeof title, format, xml);
        if (entry.level == 0) {
            WriteTagged(stream, "\x14\n<ITM INDENT=%s-0.69%s>%s</ITM>\x14\n\x14\n", quote, quote, title);
            continue;
        }
        // Two blanks a level, at most 60. At level 2 the label "1.A." gives four blanks, then "
        // A.", three blanks and the title; the whole line is cut at 1023 characters further down.
        std::string line(2 * std::min<std::size_t>(static_cast<std::size_t>(entry.level), kOutlineLevels), ' ');
        line += OutlineLabel(entry.label == nullptr ? "" : entry.label, entry.level, outline.mode);
        line += "   ";
        line += title;
        line.resize(std::min(line.size(), kOutlineLine));
        WriteTagged(stream, "<ITM INDENT=%s-0.69%s>%s</ITM>\x14\n", quote, quote, line);
    }
}

void EntriesFromTitles(std::FILE* stream, char* text, uint32_t format, int32_t xml, const char* quote) {
    char title[301] = {};
    // GetWord's result is both the place to go on from and the end test: it is null once no title
    // is left before the section end.
    for (char* at = text; (at = GetWord(at, title, "<TTL>", "</TTL>", "</SEC>", 300, 1, 0)) != nullptr;) {
        CleanTocTitle(title, sizeof title, format, xml);
        // The first word ends at the first blank or after 14 characters. A title without a blank
        // gives npos, the largest value, which the minimum ignores.
        const std::string_view first(title,
                                     std::min({std::strlen(title), kFirstWord, std::string_view(title).find(' ')}));
        // The points in the first word stand for the depth: "1.2 SUMMARY" has one and is indented
        // by two blanks, "1.2.1 Scope" has two and gets four. "PART 1 GENERAL" has none and is set
        // apart as a heading.
        const auto points = static_cast<std::size_t>(std::count(first.begin(), first.end(), '.'));
        if (points == 0) WriteTagged(stream, "\x14\n<ITM INDENT=%s-0.69%s>%s</ITM>\x14\n\x14\n", quote, quote, title);
        else
            WriteTagged(stream, "<ITM INDENT=%s-0.69%s>%s</ITM>\x14\n", quote, quote,
                        std::string(2 * points, ' ') + title);
    }
}

void Attachments(std::FILE* stream, char* text, int32_t xml, const char* quote) {
    std::string attachment(5001, '\0');
    // The heading waits for the first attachment, so a section without attachments gets none.
    bool first = true;
    for (char* at = text; (at = GetWord(at, attachment.data(), "<ATT>", "</ATT>", "</SEC>", 5000, 1, 1)) != nullptr;) {
        if (first) WriteTagged(stream, "\x14\n<ITM INDENT=%s-0.69%s>ATTACHMENTS:</ITM>\x14\n", quote, quote);
        first = false;
        // Going through c_str() takes just the text up to its NUL, not the whole 5001-byte buffer,
        // which is used again for the next attachment.
        const std::string cleaned = Normalized(attachment.c_str(), xml, false);
        WriteTagged(stream, "\x14\n<ITM INDENT=%s-0.69%s>%s</ITM>\x14\n", quote, quote, cleaned);
    }
}

// Removes the first span of a tag with its tags.
void RemoveFirstSpan(char* text, const char* open, const char* close) {
    char* start = std::strstr(text, open);
    if (start == nullptr) return;
    char* end = std::strstr(start, close);
    // Without its closing tag the span has no known end, so the text is left as it is.
    if (end == nullptr) return;
    end += std::strlen(close);
    std::memmove(start, end, std::strlen(end) + 1);
}

}  // namespace

int32_t ListUnusedDivisionsToEnd(std::FILE* stream, int32_t lastConsidered, uint32_t format) {
    if ((format & print_bits::kFmtUnusedDivisions) == 0) return lastConsidered;
    const bool use2004 = Uses2004(format);
    const int32_t lastNumbered = use2004 ? kLast2004 : kLast1995;
    for (int32_t d = lastConsidered + 1; d <= lastNumbered; ++d)
        if (!use2004 || HasTitle2004(d)) NotUsed(stream, d, format);
    // The result lies past the numbering, so a second call with it writes nothing: from 3 in the
    // older numbering, 4 to 16 are written and 17 is returned.
    return lastConsidered >= lastNumbered ? lastConsidered + 1 : lastNumbered + 1;
}

void WriteProjectToc(const char* fileName, const char* titleWord, const char* sourceFolder, const char* printFolder,
                     bool withScope, bool masterLayout, uint32_t format) {
    SetProgressText(kProgressAction, withScope ? "Project Table of Contents w/Scope" : "Project Table of Contents");
    PrintFile file;
    if (!file.Open(PathAt("%s\\%s", printFolder, fileName))) return;
    std::FILE* stream = file.Stream();
    const bool use2004 = Uses2004(format);
    if (Flags().xmlForm != 0) WriteTagged(stream, "%s\n<TOC>", XmlHead("DOC", false, ""));
    else WriteTagged(stream, "<!DOCTYPE DOC SYSTEM \"DOCUMENT.INI\">\n<DOC><TOC>");
    if (use2004) WriteTagged(stream, "<STL><HL3>%s TABLE OF CONTENTS</HL3></STL>\x14\n", titleWord);
    else WriteTagged(stream, "<STL>%s TABLE OF CONTENTS</STL>\x14\n", titleWord);
    // Divisions at or below this are skipped: with the Format bit division 0 is listed, without it
    // the list begins at 1.
    const int32_t lowest = (format & print_bits::kFmtDivision00) != 0 ? -1 : 0;
    const bool listUnused = (format & print_bits::kFmtUnusedDivisions) != 0;
    int32_t lastHeading = kNoDivision - 1;
    int32_t lastConsidered = 0;
    for (const std::string& name : PullTableList()) {
        const int32_t division = DivisionNumber(name.c_str());
        if (division <= lowest) continue;
        // Only the heading before is compared, so the pull table must hold a division's sections
        // together; one that comes back later would get its heading again.
        if (division != lastHeading) {
            if (listUnused) lastConsidered = UnusedBefore(stream, division, lastConsidered, format);
            if (use2004)
                WriteTagged(stream, "\x14\n<TXT><HL3>%s</HL3></TXT>\x14\n\x14\n", DivisionHeading(division, format));
            else WriteTagged(stream, "\x14\n<TXT>%s</TXT>\x14\n\x14\n", DivisionHeading(division, format));
            lastHeading = division;
        }
        // Set anew for each section, because LoadTextFile is given its address and may change it.
        int32_t size = kProjectTocSlice;
        char* text = LoadTextFile("%s\\%s.SEC", sourceFolder, name.c_str(), &size, true);
        // A section whose text cannot be loaded gets no entry, but the heading of its division is
        // already written.
        if (text == nullptr) continue;
        ProjectEntry(stream, name.c_str(), text, withScope, masterLayout);
        FreeGlobalBuffer(text);
    }
    if (listUnused) ListUnusedDivisionsToEnd(stream, lastConsidered, format);
    WriteTagged(stream, "\x14\n<TXT>-- End of %s Table of Contents --</TXT>\x14\n</TOC></DOC>",
                masterLayout ? "Master" : "Project");
    file.Commit();
}

void CleanTocTitle(char* title, int32_t size, uint32_t format, int32_t xml) {
    if (title == nullptr) return;
    // The unit spans go first: once the tags are stripped, nothing would show which words belong
    // to which system of units.
    if ((format & print_bits::kFmtEnglishOnly) != 0) RemoveFirstSpan(title, "<MET>", "</MET>");
    if ((format & print_bits::kFmtMetricOnly) != 0) RemoveFirstSpan(title, "<ENG>", "</ENG>");
    StripTagsAndNormalize(title, size, xml);
    TrimWS(title);
}

void WriteSectionToc(std::FILE* stream, char* text, const char* name, bool withScope, bool sectionHead, uint32_t format,
                     const SectionOutline& outline) {
    SetProgressText(kProgressReport, withScope ? "Section Table of Contents w/Scope" : "Section Table of Contents");
    if (stream == nullptr || text == nullptr) return;
    const char* kind = sectionHead ? "SEC" : "DOC";
    const int32_t useXsl = ReadSetting(Setting::XmlUseXsl, 1);
    // Only the first 35 bytes are looked at, and strnlen keeps a shorter text from being read past
    // its NUL. The result also serves as the 0 or 1 for the break flag.
    const int32_t xml = std::string_view(text, strnlen(text, 35)).find("<?xml version=") != std::string_view::npos;
    // From here on there must be no early return, or the flag would stay changed for the tables
    // and reports written later; it is put back on the last line.
    const int32_t savedConvert = Flags().convertBreaks;
    Flags().convertBreaks = xml;  // the XML form always writes its breaks as "<BRK/>"
    const char* quote = xml != 0 ? "\"" : "";
    if (xml != 0) WriteTagged(stream, "%s", XmlHead(kind, sectionHead && useXsl != 0, "<TOC>"));
    else
        WriteTagged(stream, "<!DOCTYPE %s SYSTEM \"%s\"><%s><TOC>", kind, sectionHead ? "SECTION.INI" : "DOCUMENT.INI",
                    kind);
    if (std::optional<std::string> header = TagText(text, "<HDR>", "</HDR>", 1024, false)) {
        // The header is read unflattened and keeps its line breaks, so its carriage returns are
        // taken out here.
        std::erase(*header, '\r');
        WriteTagged(stream, "<HDR>%s</HDR>\x14\n\x14\n", *header);
    }
    const int32_t division = DivisionNumber(name);
    const bool isSection = division > 0 || Uses2004(format);
    WriteTagged(stream, "<HL4>%s TABLE OF CONTENTS</HL4>\x14\n\x14\n", isSection ? "SECTION" : "DOCUMENT");
    WriteTagged(stream, "<HL4>%s</HL4>\x14\n\x14\n", DivisionHeading(division, format));
    if (auto number = TagText(text, "<SCN>", "</SCN>", 1023, true))
        WriteTagged(stream, "<SCN>%s</SCN>\x14\n\x14\n", *number);
    if (auto title = TagText(text, "<STL>", "</STL>", 400, true))
        WriteTagged(stream, "<STL>%s</STL>\x14\n\x14\n", *title);
    if (auto date = TagText(text, "<DTE>", "</DTE>", 100, true))
        WriteTagged(stream, "<DTE>%s</DTE>\x14\n\x14\n", *date);
    if (withScope) {
        if (auto scope = TagText(text, "<SCP>", "</SCP>", 1000, true))
            WriteTagged(stream, "<HL4>%s</HL4>\x14\n\x14\n\x14\n", Normalized(*scope, xml, true));
    }
    // The outline supplies levels and labels by itself; without it the depth has to be read from
    // the numbers typed into the titles.
    if (outline.automatic) EntriesFromOutline(stream, outline, format, xml, quote);
    else EntriesFromTitles(stream, text, format, xml, quote);
    Attachments(stream, text, xml, quote);
    WriteTagged(stream, "\x14\n<TXT>-- End of %s Table of Contents --</TXT>\x14\n</TOC>",
                isSection ? "Section" : "Document");
    // With a section head the "<SEC>" stays open, because the section's own text follows in the
    // same stream after the page break.
    if (!sectionHead) WriteTagged(stream, "</DOC>");
    else if (xml != 0) WriteTagged(stream, "<PGE/>\x14\n");
    else WriteTagged(stream, "<PGE>\x14\n");
    Flags().convertBreaks = savedConvert;
}

}  // namespace qmprep
