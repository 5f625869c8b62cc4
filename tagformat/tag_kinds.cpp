/*
 * Turns a tag name into the kind bits that follow from the name alone. Both public lookups scan
 * the same constant table and differ in the column they hand back, so a tag's drawing bits and its
 * editor bits stay side by side in one row.
 */
#include "tagformat/tag_kinds.h"

namespace tagformat {
namespace {

struct NamedKinds {
    std::string_view name;
    uint32_t format;      // TagKind bits
    uint32_t definition;  // DefinitionKind bits
};

// A 0 means the name gives no bits in that set, which a caller cannot tell from an unlisted name:
// CHG yields 0 as a format and kDefRevisionMark as a definition. SPT carries kDefPart too, so a
// test of that bit catches PRT and SPT, while the format bits keep them apart.
constexpr NamedKinds kNamedKinds[] = {
    {"INC", kKindInclude, 0},
    {"&INC", kKindInclude, 0},
    {"NED", kKindNeed, kDefNed},
    {"DEL", kKindDeleted, kDefDel | kDefRevisionMark},
    {"ADD", kKindAdded, kDefAdd | kDefRevisionMark},
    {"CHG", 0, kDefRevisionMark},
    {"HL1", 0, kDefRevisionMark},
    {"PGE", kKindPageBreak, kDefPge},
    {"NTE", kKindNote, kDefNoteOrHeader},
    {"HDR", kKindNote, kDefNoteOrHeader | kDefHdr},
    {"TAI", kKindTailoring, kDefTai},
    {"TBL", kKindTable, kDefTbl},
    {"THD", kKindTableHead, kDefThd},
    {"PRT", kKindPart, kDefPart},
    {"SPT", kKindSubpart, kDefPart | kDefSpt},
    {"STL", kKindSectionTitle, kDefStl},
    {"TTL", kKindTitle, kDefTtl},
    {"ORG", kKindOrganisation, kDefOrg},
    {"RID", kKindReferenceId, kDefRid},
    {"SUB", kKindSubmittal, 0},
    {"SRF", 0, kDefSrf},
    {"REF", 0, kDefRef},
    {"RTL", 0, kDefRtl},
    {"TAB", kKindGrid, kDefTab},
    {"URL", kKindLink, kDefUrl},
    {"MET", kKindMetric, 0},
    {"ENG", kKindEnglish, 0},
    {"MTA", kKindMeta, kDefMta},
    {"TXT", kKindNumbered, kDefParagraph},
    {"LST", kKindNumbered, kDefParagraph},
    {"ITM", kKindNumbered, kDefParagraph},
};

const NamedKinds* RowOf(std::string_view tagName) {
    for (const NamedKinds& row : kNamedKinds)
        if (row.name == tagName) return &row;
    return nullptr;
}

}  // namespace

uint32_t FormatKindsOfName(std::string_view tagName) {
    const NamedKinds* row = RowOf(tagName);
    return row != nullptr ? row->format : 0;
}

uint32_t DefinitionKindsOfName(std::string_view tagName) {
    const NamedKinds* row = RowOf(tagName);
    return row != nullptr ? row->definition : 0;
}

}  // namespace tagformat
