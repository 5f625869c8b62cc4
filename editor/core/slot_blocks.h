#pragma once
// Storage for many objects of one size: slots carved in order from large blocks, a freed
// slot taken again first, and every block given back once no slot is in use. Objects made
// one after the other lie one after the other, so a walk over them reads memory in order.
#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

namespace editor {

// Whether slots are carved from blocks unless told: not under AddressSanitizer, where each
// slot is an allocation of its own, so that its checks of freed memory stay in force.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kCarveSlots = false;
#elif defined(__has_feature)
inline constexpr bool kCarveSlots = !__has_feature(address_sanitizer);
#else
inline constexpr bool kCarveSlots = true;
#endif

class SlotBlocks {
public:
    SlotBlocks(std::size_t slotSize, std::size_t slotsPerBlock, bool carve = kCarveSlots);
    SlotBlocks(const SlotBlocks&) = delete;
    SlotBlocks& operator=(const SlotBlocks&) = delete;

    void* Take();
    void Give(void* slot) noexcept;

private:
    struct FreeSlot {
        FreeSlot* next;
    };

    const std::size_t slotSize_;
    const std::size_t slotsPerBlock_;
    const bool carve_;
    std::mutex mutex_;
    std::vector<std::unique_ptr<std::byte[]>> blocks_;
    std::size_t carved_ = 0;  // slots carved from the last block
    std::size_t inUse_ = 0;
    FreeSlot* free_ = nullptr;
};

}  // namespace editor
