/*
 * Supplies the built-in tag definitions and tag rules for three sets of files, told apart by a
 * base number. DefaultTagBase turns a file name into its base; a caller then asks for rows 1 to
 * DefaultTagCount() by base and index. The section table holds every row in full, and the other
 * two sets are derived from it on each call: RowOf copies a section row, overlays the margins and
 * colors that differ, and replaces the rules. The tables are constant, so calls share no changing
 * state.
 */
#include "libs/common/tag_defaults.h"

#include <array>

#include "platform/cp1252.h"

namespace qmcommon {

namespace {

// One tag's defaults. An empty text means the part has no value. The parts from `margins` to
// `entities` are written in this order in the definition, and `rules` is handed out separately.
struct DefaultRow {
    const char* tag;
    const char* codes;
    const char* margins;
    const char* fonts;
    const char* colors;
    const char* attributes;
    const char* entities;
    // Used as it stands for base 21000 only; the other bases take theirs from a RuleOf table.
    const char* rules;
};

constexpr const char* kAsterisks = "**************************************************************************";
// Shared by the ITM, LST and TXT rows, so a change here alters all three.
constexpr const char* kParaRules = "PCDATA,ATT,RID,SRF,SUB,NED,PGE,TAB,TBL";

// The section defaults; documents and other files differ in the rows listed below.
constexpr std::array<DefaultRow, 56> kSectionRows{{
    {"ADD", "Addition,TRANSPARENT", "", "Inherit,0,UNDERLINE,PERSIST", "GREEN,WHITE", "", "", ""},
    {"&AST", "Asterisk,EMPTY", "", "", "", "", kAsterisks, ""},
    {"AST", "Asterisk,EMPTY", "", "", "", "", kAsterisks, ""},
    {"ATT", "Attachment", "", "", "", "", "", "PCDATA,NED,RID,SUB"},
    {"CHG", "Change Notice,TRANSPARENT", "", "", "", "", "", ""},
    {"DTE", "Date", "0,0,CENTER", "Inherit,0,BOLD", "BLACK,WHITE", "", "", "PCDATA"},
    {"DEL", "Deletion,TRANSPARENT", "", "Inherit,0,STRIKEOUT,PERSIST", "LIGHTRED,WHITE", "", "", ""},
    {"DOC", "Document File", "1,1", "Courier New,10", "BLACK,WHITE", "", "", "ALLTAGS"},
    {"&END", "End of Section,EMPTY", "", "", "", "", "-- End of Section --", ""},
    {"END", "End of Section,EMPTY", "", "", "", "", "-- End of Section --", ""},
    {"ENG", "English Units,TRANSPARENT", "", "", "BLUE,WHITE", "", "", ""},
    {"&EOD", "End of Document,EMPTY", "", "", "", "", "-- End of Document --", ""},
    {"EOD", "End of Document,EMPTY", "", "", "", "", "-- End of Document --", ""},
    {"HDR", "Header", "0.13,0.13", "Inherit,0,BOLD", "", "", "", "PCDATA,&AST,AST,PRA,PGE"},
    {"HL1", "Highlight Underline,TRANSPARENT", "", "Inherit,0,UNDERLINE,INHERIT", "", "", "", ""},
    {"HL2", "Highlight Italic,TRANSPARENT", "", "Inherit,0,ITALIC,INHERIT", "", "", "", ""},
    {"HL3", "Highlight Bold,TRANSPARENT", "", "Inherit,0,BOLD,INHERIT", "", "", "", ""},
    {"HL4", "Highlight Center,TRANSPARENT", "0,0,CENTER", "", "", "", "", ""},
    {"HLS", "Highlight,TRANSPARENT", "", "", "ORANGE,WHITE", "", "", ""},
    {"&INC", "Include,TRANSPARENT", "", "", "", "FILE,BMP", "", ""},
    {"INC", "Include,TRANSPARENT", "", "", "", "FILE,BMP", "", ""},
    {"ITM", "Item", "0.85,0", "", "", "INDENT,JUSTIFY,STYLE", "", kParaRules},
    {"LST", "List", "0.50,0", "", "", "INDENT,JUSTIFY,STYLE", "", kParaRules},
    {"MET", "Metric Units,TRANSPARENT", "", "", "RED,WHITE", "", "", ""},
    {"MTA", "Meta Data,EMPTY", "", "", "", "NAME,CONTENT", "", ""},
    {"NED", "Need,EMPTY", "", "", "", "", "", ""},
    {"NTE", "Note", "0.13,0.13", "Inherit,0,BOLD", "", "", "", "PCDATA,ATT,NPR,TAB,TBL,&AST,AST,NED,PRA,PGE"},
    {"NPR", "Note Paragraph", "0.89,0.89", "Inherit,0,BOLD", "", "", "", "PCDATA,ATT,SCP,NED,PRA,PGE,SRF,TAB"},
    {"OAD", "Organization Address", "0.7,0", "", "", "", "", "PCDATA"},
    {"ORG", "Organization", "0.7,0", "", "", "", "", "PCDATA"},
    {"OTH", "Other File", "1,1", "Courier New,10", "BLACK,WHITE", "", "", "ALLTAGS"},
    {"PGE", "Page Break,EMPTY", "", "", "", "", "", ""},
    {"PRA", "Preparing Activity", "", "", "", "", "", "PCDATA"},
    {"PRT", "Part", "", "", "", "", "", "NTE,SPT,TTL,TXT,LST,ITM,NED,PGE"},
    {"REF", "Reference", "0.16,0", "", "", "", "", "PGE,ORG,RID,RTL,NTE,OAD"},
    {"RID", "Reference Identifier", "", "", "LIGHTMAGENTA,WHITE", "", "", "PCDATA"},
    {"RTL", "Reference Title", "2.7,0", "", "", "", "", "PCDATA"},
    {"SEC", "Section File", "1,1", "Courier New,10", "BLACK,WHITE", "", "",
     "HDR,DTE,NTE,SCN,STL,PRT,&END,END,&EOD,EOD,MTA,NTE,TOC,PGE"},
    {"SCN", "Section Number", "0,0,CENTER", "", "", "", "", "PCDATA"},
    {"SRF", "Section Reference", "", "", "MAGENTA,WHITE", "", "", "PCDATA"},
    {"SCP", "Section Scope", "", "", "", "", "", "PCDATA"},
    {"STL", "Section Title", "0,0,CENTER", "", "", "", "", "PCDATA"},
    {"SBM", "Submittal", "", "", "", "", "", "SUB,TXT,LST,ITM"},
    {"SUB", "Submittal Key", "", "", "LIGHTBLUE,WHITE", "", "", "PCDATA,RID"},
    {"SPT", "Subpart", "0,0", "", "", "", "", "ITM,LST,NED,NTE,PGE,REF,SBM,SPT,TAB,TBL,TTL,TXT"},
    {"SBS", "Subscript,TRANSPARENT", "", "Inherit,8,SUBSCRIPT,INHERIT", "", "", "", ""},
    {"SPS", "Superscript,TRANSPARENT", "", "Inherit,8,SUPERSCRIPT,INHERIT", "", "", "", ""},
    {"TAB", "Table (Formatted)", "", "", "", "WIDTH,HEADERROWS,BORDERS,BSTYLE", "", "PCDATA,ATT,RID,SRF,SUB"},
    {"TAI", "Tailoring Options,TRANSPARENT", "", "", "CYAN,WHITE", "OPT", "", ""},
    {"TBL", "Table (Unformatted)", "", "", "", "", "", "PCDATA,ATT,THD,RID,SRF,SUB,PGE"},
    {"THD", "Table Header", "", "", "", "", "", "PCDATA,RID,PGE"},
    {"TOC", "Table of Contents", "", "", "", "", "", "PCDATA,HDR,HL4,SCN,STL,DTE,LST,ITM,TXT,PGE"},
    {"TST", "Test Requirement,TRANSPARENT", "", "", "", "", "", ""},
    {"TXT", "Text", "0.16,0", "", "", "INDENT,JUSTIFY,STYLE", "", kParaRules},
    {"TTL", "Title", "", "", "", "", "", "PCDATA,SUB"},
    {"URL", "Universal Resource Locator,TRANSPARENT", "", "Inherit,0,UNDERLINE", "YELLOW,WHITE", "HREF", "", ""},
}};

// A change to one section row. Null and "" differ: null keeps the section's value, while "" would
// clear it.
struct Difference {
    const char* tag;
    const char* margins;  // null: as the section row
    const char* colors;   // null: as the section row
};

// Applied for base 23000 as well as 22000, so a change here reaches both sets.
constexpr std::array<Difference, 6> kDocumentDiffs{{
    {"HDR", "0.16,0.16", nullptr},
    {"LST", "0.60,0", nullptr},
    {"NTE", "0.16,0.16", nullptr},
    {"NPR", "0.97,0.97", nullptr},
    {"RTL", "2.0,0", nullptr},
    {"TST", nullptr, "RED,WHITE"},
}};

// Laid over the document differences, not in place of them. The RTL margins go from "2.7,0" to
// "2.0,0" and end as "1.0,0", while HDR keeps the "0.16,0.16" of the document step.
constexpr std::array<Difference, 3> kOtherDiffs{{
    {"ITM", "0.18,0", nullptr},
    {"ORG", "0.6,0", nullptr},
    {"RTL", "1.0,0", nullptr},
}};

// The whole rules of a tag outside the section set; nothing is merged with the section row's
// rules.
struct RuleOf {
    const char* tag;
    const char* rules;
};

// A tag not listed here has no rules in this set, even when its section row has some: DTE has
// "PCDATA" for base 21000 and "" for 22000.
constexpr std::array<RuleOf, 18> kDocumentRules{{
    {"DOC", "ALLTAGS"},
    {"HDR", "ALLTAGS"},
    {"ITM", "ALLTAGS"},
    {"LST", "ALLTAGS"},
    {"NTE", "ALLTAGS"},
    {"NPR", "ALLTAGS"},
    {"OTH", "ALLTAGS"},
    {"PRT", "ALLTAGS"},
    {"REF", "ALLTAGS"},
    {"SEC", "ALLTAGS"},
    {"SCP", "ALLTAGS"},
    {"SPT", "ALLTAGS"},
    {"TBL", "ALLTAGS"},
    {"THD", "ALLTAGS"},
    {"TOC", "ALLTAGS"},
    {"TXT", "ALLTAGS"},
    {"PRA", "PCDATA"},
    {"TAB", "PCDATA,ATT,RID,SRF,SUB"},
}};

// Stands alone, without falling back on the document rules: PRT has "ALLTAGS" for base 22000 and
// "" for 23000.
constexpr std::array<RuleOf, 4> kOtherRules{{
    {"DOC", "ALLTAGS"},
    {"OTH", "ALLTAGS"},
    {"SEC", "ALLTAGS"},
    {"PRA", "PCDATA"},
}};

template <std::size_t N>
void ApplyDifferences(DefaultRow& row, const std::array<Difference, N>& diffs) {
    for (const Difference& d : diffs) {
        // Through string_view the characters are compared; two plain pointers would compare
        // addresses.
        if (std::string_view(d.tag) != row.tag) continue;
        if (d.margins != nullptr) row.margins = d.margins;
        if (d.colors != nullptr) row.colors = d.colors;
    }
}

template <std::size_t N>
const char* RulesFrom(const char* tag, const std::array<RuleOf, N>& table) {
    for (const RuleOf& r : table) {
        if (std::string_view(r.tag) == tag) return r.rules;
    }
    // Empty and not null, since DefaultTagRules makes a std::string of the result.
    return "";
}

DefaultRow RowOf(int base, int i) {
    // `i` counts from 1. For 0 the cast gives a huge index, and at() throws std::out_of_range, as
    // it does for an index past the last row. The row is a copy, so the overlays leave the table
    // as it is.
    DefaultRow row = kSectionRows.at(static_cast<std::size_t>(i - 1));
    if (base == 21000) return row;
    ApplyDifferences(row, kDocumentDiffs);
    // Any base other than 21000 and 23000 is treated as the document set.
    if (base == 23000) {
        // Must follow the document differences, since the later overlay wins for a tag in both,
        // such as RTL.
        ApplyDifferences(row, kOtherDiffs);
        row.rules = RulesFrom(row.tag, kOtherRules);
    } else {
        row.rules = RulesFrom(row.tag, kDocumentRules);
    }
    return row;
}

}  // namespace

// The same for every base, because the differences alter rows and neither add nor remove them.
int DefaultTagCount() { return static_cast<int>(kSectionRows.size()); }

// A name that matches neither gets 21000, the base whose rows are used unchanged.
int DefaultTagBase(std::string_view fileName) {
    if (win::EqualNoCase(fileName, "DOCUMENT.INI")) return 22000;
    if (win::EqualNoCase(fileName, "OTHER.INI")) return 23000;
    return 21000;
}

// Gives "TAG=codes" and then the parts, each after a "|". Empty parts at the end are left out, but
// those before a filled one keep their bar, so a part's position tells which it is. TST for base
// 22000 gives "TST=Test Requirement,TRANSPARENT|||RED,WHITE", and NED, with no parts,
// "NED=Need,EMPTY".
std::string DefaultTagDefinition(int base, int i) {
    DefaultRow row = RowOf(base, i);
    std::string text = std::string(row.tag) + "=" + row.codes;
    const char* parts[] = {row.margins, row.fonts, row.colors, row.attributes, row.entities};
    // One past the last filled part, or 0 when all are empty.
    std::size_t last = 0;
    for (std::size_t p = 0; p < 5; ++p) {
        if (*parts[p] != '\0') last = p + 1;
    }
    for (std::size_t p = 0; p < last; ++p) text += std::string("|") + parts[p];
    return text;
}

// The rules point to string literals, so they outlive the temporary row and are copied into the
// result.
std::string DefaultTagRules(int base, int i) { return RowOf(base, i).rules; }

}  // namespace qmcommon
