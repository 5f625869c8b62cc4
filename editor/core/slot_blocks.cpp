/*
 * Hands out raw slots of one size and takes them back, either carved from blocks or, without
 * carving, one allocation per slot. Freed slots form a list threaded through their own memory, so
 * it needs no storage besides. The caller constructs and destroys the objects; a lock guards the
 * shared state when carving.
 */
#include "editor/core/slot_blocks.h"

#include <algorithm>
#include <new>

namespace editor {

namespace {

constexpr std::size_t kSlotAlign = alignof(std::max_align_t);

}  // namespace

SlotBlocks::SlotBlocks(std::size_t slotSize, std::size_t slotsPerBlock, bool carve)
    : slotSize_((std::max(slotSize, sizeof(FreeSlot)) + kSlotAlign - 1) / kSlotAlign * kSlotAlign),
      slotsPerBlock_(std::max<std::size_t>(slotsPerBlock, 1)),
      carve_(carve) {}

void* SlotBlocks::Take() {
    if (!carve_) return ::operator new(slotSize_);
    const std::lock_guard lock(mutex_);
    if (free_ != nullptr) {
        FreeSlot* slot = free_;
        free_ = slot->next;
        ++inUse_;
        return slot;
    }
    if (blocks_.empty() || carved_ == slotsPerBlock_) {
        // Left uninitialised: each slot is constructed when taken. new[] aligns for any
        // fundamental type and slots are multiples of that alignment.
        std::unique_ptr<std::byte[]> block(new std::byte[slotSize_ * slotsPerBlock_]);
        blocks_.push_back(std::move(block));
        carved_ = 0;
    }
    ++inUse_;
    return blocks_.back().get() + slotSize_ * carved_++;
}

void SlotBlocks::Give(void* slot) noexcept {
    if (slot == nullptr) return;
    if (!carve_) return ::operator delete(slot);
    const std::lock_guard lock(mutex_);
    if (--inUse_ == 0) {
        // The free list lies inside the blocks, so it has to be dropped with them.
        blocks_.clear();
        carved_ = 0;
        free_ = nullptr;
        return;
    }
    free_ = new (slot) FreeSlot{free_};
}

}  // namespace editor
