// The storage of the element list's entries: slots carved in order from blocks, freed ones
// taken again first, and each slot its own allocation when carving is off.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

#include "editor/core/slot_blocks.h"

namespace {

using editor::SlotBlocks;

std::uintptr_t SlotAddress(const void* p) { return reinterpret_cast<std::uintptr_t>(p); }

struct SlotShape {
    std::size_t slotSize;
    std::size_t perBlock;
    std::size_t stride;  // the slot size rounded up to the fundamental alignment
};

class SlotBlocksShapes : public ::testing::TestWithParam<SlotShape> {};

TEST_P(SlotBlocksShapes, SlotsOfOneBlockFollowEachOtherAlignedAndApart) {
    const SlotShape shape = GetParam();
    SlotBlocks blocks(shape.slotSize, shape.perBlock, true);
    std::vector<void*> slots;
    for (std::size_t i = 0; i < 3 * shape.perBlock + 1; ++i) slots.push_back(blocks.Take());
    for (std::size_t i = 0; i < slots.size(); ++i) {
        EXPECT_EQ(0u, SlotAddress(slots[i]) % alignof(std::max_align_t)) << i;
        if (i % shape.perBlock != 0) {
            EXPECT_EQ(SlotAddress(slots[i - 1]) + shape.stride, SlotAddress(slots[i])) << i;
        }
        std::memset(slots[i], static_cast<int>(i & 0x7F), shape.slotSize);
    }
    // Every slot still holds what was written into it: none overlaps another.
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const auto* bytes = static_cast<const unsigned char*>(slots[i]);
        for (std::size_t b = 0; b < shape.slotSize; ++b) ASSERT_EQ(i & 0x7F, bytes[b]) << i << " " << b;
    }
    for (void* slot : slots) blocks.Give(slot);
}

INSTANTIATE_TEST_SUITE_P(Shapes, SlotBlocksShapes,
                         ::testing::Values(SlotShape{1, 4, alignof(std::max_align_t)},
                                           SlotShape{20, 3, 2 * alignof(std::max_align_t)}, SlotShape{144, 1, 144},
                                           SlotShape{144, 64, 144}));

TEST(SlotBlocks, AFreedSlotIsTakenAgainBeforeANewOne) {
    SlotBlocks blocks(64, 8, true);
    void* a = blocks.Take();
    void* b = blocks.Take();
    void* c = blocks.Take();
    blocks.Give(b);
    blocks.Give(a);
    EXPECT_EQ(a, blocks.Take());
    EXPECT_EQ(b, blocks.Take());
    EXPECT_EQ(SlotAddress(c) + 64, SlotAddress(blocks.Take()));
}

TEST(SlotBlocks, SlotsOutliveEverySlotGivenBackBeforeThem) {
    SlotBlocks blocks(32, 2, true);
    std::vector<void*> kept{blocks.Take()};
    for (int round = 0; round < 3; ++round) {
        std::vector<void*> passing;
        for (int i = 0; i < 5; ++i) passing.push_back(blocks.Take());
        for (void* slot : passing) blocks.Give(slot);
        kept.push_back(blocks.Take());
    }
    std::set<void*> distinct(kept.begin(), kept.end());
    EXPECT_EQ(kept.size(), distinct.size());
    for (void* slot : kept) std::memset(slot, 0x5A, 32);
    for (void* slot : kept) blocks.Give(slot);
    // With none in use the blocks went back; taking again starts afresh.
    void* fresh = blocks.Take();
    std::memset(fresh, 0, 32);
    blocks.Give(fresh);
}

TEST(SlotBlocks, WithoutCarvingEachSlotIsItsOwnAllocation) {
    SlotBlocks blocks(24, 1000, false);
    void* a = blocks.Take();
    void* b = blocks.Take();
    EXPECT_NE(a, b);
    std::memset(a, 1, 24);
    std::memset(b, 2, 24);
    blocks.Give(a);
    blocks.Give(b);
}

}  // namespace
