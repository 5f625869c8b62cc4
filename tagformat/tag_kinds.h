#pragma once
// The kinds a tag's name makes it, in the two bit sets that read them: the drawing
// format's kind flags (the table cells, printing, publishing) and the editor's kind bits
// of a tag definition. One table names every tag once with both.
#include <cstdint>
#include <string_view>

namespace tagformat {

// What kind of element a tag is (TagFormat::kindFlags).
enum TagKind : uint32_t {
    kKindSuperscript = 0x1,
    kKindSubscript = 0x2,
    kKindColours = 0x8,
    kKindInclude = 0x10,          // INC, &INC
    kKindNeed = 0x20,             // NED
    kKindDeleted = 0x40,          // DEL
    kKindAdded = 0x80,            // ADD
    kKindPageBreak = 0x100,       // PGE
    kKindNote = 0x200,            // NTE, HDR
    kKindTailoring = 0x400,       // TAI
    kKindTable = 0x800,           // TBL
    kKindTableHead = 0x1000,      // THD
    kKindPart = 0x2000,           // PRT
    kKindSubpart = 0x4000,        // SPT
    kKindSectionTitle = 0x8000,   // STL
    kKindTitle = 0x10000,         // TTL
    kKindOrganisation = 0x20000,  // ORG
    kKindReferenceId = 0x40000,   // RID
    kKindSubmittal = 0x80000,     // SUB
    kKindGrid = 0x100000,         // TAB
    kKindLink = 0x200000,         // URL
    kKindMetric = 0x400000,       // MET
    kKindEnglish = 0x800000,      // ENG
    kKindMeta = 0x1000000,        // MTA
    kKindNumbered = 0x2000000,    // TXT, LST, ITM
    kKindLinkLike = 0x4000000,    // URL, RID, TTL, TAI
    kKindEntity = 0x8000000,
    kKindEmpty = 0x10000000,
    kKindTransparent = 0x20000000,
};

// What kind of element a tag is to the editor (its tag definition's kind bits).
enum DefinitionKind : uint32_t {
    kDefSuperscript = 1u << 0,
    kDefSubscript = 1u << 1,
    kDefAttributes = 1u << 2,
    kDefColors = 1u << 3,
    kDefNed = 1u << 5,
    kDefDel = 1u << 6,
    kDefAdd = 1u << 7,
    kDefPge = 1u << 8,
    kDefNoteOrHeader = 1u << 9,  // NTE, HDR
    kDefHdr = 1u << 10,
    kDefTai = 1u << 11,
    kDefTbl = 1u << 12,
    kDefThd = 1u << 13,
    kDefPart = 1u << 14,  // PRT, SPT
    kDefSpt = 1u << 15,
    kDefRevisionMark = 1u << 16,  // ADD, DEL, CHG, HL1
    kDefSrf = 1u << 17,
    kDefTtl = 1u << 18,
    kDefMta = 1u << 19,
    kDefUrl = 1u << 20,
    kDefRef = 1u << 21,
    kDefRid = 1u << 22,
    kDefOrg = 1u << 23,
    kDefRtl = 1u << 24,
    kDefStl = 1u << 25,
    kDefParagraph = 1u << 26,  // TXT, LST, ITM
    kDefTab = 1u << 27,
    kDefEntity = 1u << 28,
    kDefEmpty = 1u << 29,
    kDefTransparent = 1u << 30,
};

// The TagKind bits that follow from the tag name alone (compared case-sensitively and
// whole); 0 for a name the table lacks.
uint32_t FormatKindsOfName(std::string_view tagName);

// The DefinitionKind bits that follow from the tag name alone; 0 for a name the table lacks.
uint32_t DefinitionKindsOfName(std::string_view tagName);

}  // namespace tagformat
