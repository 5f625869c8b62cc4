// The kinds a tag's name gives it: the drawing format's bits and the editor's, from the
// one table of names.
#include <gtest/gtest.h>

#include <cstdint>

#include "tagformat/tag_kinds.h"
#include "testkit/row_name.h"

namespace {

// Two masks for one name, because the drawing format and the editor number their kinds separately.
// NTE has the same bit in both (0x200 is 1 << 9), but TAI is 0x400, or 1 << 10, for the format and
// 1 << 11 for the editor, where 1 << 10 belongs to HDR. The masks cannot be exchanged.
struct KindRow {
    const char* label;
    const char* name;
    uint32_t format;
    uint32_t definition;
};

class TagKindsOfName : public ::testing::TestWithParam<KindRow> {};

TEST_P(TagKindsOfName, GivesTheFormatAndTheEditorBits) {
    // Whole masks are compared, so a kind too many fails like a missing one.
    EXPECT_EQ(tagformat::FormatKindsOfName(GetParam().name), GetParam().format);
    EXPECT_EQ(tagformat::DefinitionKindsOfName(GetParam().name), GetParam().definition);
}

// Some names share a kind: TXT, LST and ITM have one bit, and DEL, ADD, CHG and HL1 share 1 << 16.
// Others exist on one side only: SUB, MET and ENG for the format, SRF, REF and RTL for the editor.
// A name must match in full and in case; others give 0 on both sides.
INSTANTIATE_TEST_SUITE_P(
    Rows, TagKindsOfName,
    ::testing::Values(KindRow{"INC", "INC", 0x10, 0}, KindRow{"entity_INC", "&INC", 0x10, 0},
                      KindRow{"NED", "NED", 0x20, 1u << 5}, KindRow{"DEL", "DEL", 0x40, (1u << 6) | (1u << 16)},
                      KindRow{"ADD", "ADD", 0x80, (1u << 7) | (1u << 16)}, KindRow{"CHG", "CHG", 0, 1u << 16},
                      KindRow{"HL1", "HL1", 0, 1u << 16}, KindRow{"PGE", "PGE", 0x100, 1u << 8},
                      KindRow{"NTE", "NTE", 0x200, 1u << 9}, KindRow{"HDR", "HDR", 0x200, (1u << 9) | (1u << 10)},
                      KindRow{"TAI", "TAI", 0x400, 1u << 11}, KindRow{"TBL", "TBL", 0x800, 1u << 12},
                      KindRow{"THD", "THD", 0x1000, 1u << 13}, KindRow{"PRT", "PRT", 0x2000, 1u << 14},
                      KindRow{"SPT", "SPT", 0x4000, (1u << 14) | (1u << 15)}, KindRow{"STL", "STL", 0x8000, 1u << 25},
                      KindRow{"TTL", "TTL", 0x10000, 1u << 18}, KindRow{"ORG", "ORG", 0x20000, 1u << 23},
                      KindRow{"RID", "RID", 0x40000, 1u << 22}, KindRow{"SUB", "SUB", 0x80000, 0},
                      KindRow{"SRF", "SRF", 0, 1u << 17}, KindRow{"REF", "REF", 0, 1u << 21},
                      KindRow{"RTL", "RTL", 0, 1u << 24}, KindRow{"TAB", "TAB", 0x100000, 1u << 27},
                      KindRow{"URL", "URL", 0x200000, 1u << 20}, KindRow{"MET", "MET", 0x400000, 0},
                      KindRow{"ENG", "ENG", 0x800000, 0}, KindRow{"MTA", "MTA", 0x1000000, 1u << 19},
                      KindRow{"TXT", "TXT", 0x2000000, 1u << 26}, KindRow{"LST", "LST", 0x2000000, 1u << 26},
                      KindRow{"ITM", "ITM", 0x2000000, 1u << 26}, KindRow{"unknown_name", "DTE", 0, 0},
                      KindRow{"lower_case", "del", 0, 0}, KindRow{"longer_name", "DELX", 0, 0},
                      KindRow{"empty_name", "", 0, 0}),
    testkit::RowName());

}  // namespace
