#pragma once
#include <cstddef>

namespace qmprep {

// A zero-filled block of movable, discardable global memory, locked; identified by the
// pointer locking gave. Null when the block cannot be had.
char* AllocGlobalBuffer(std::size_t size);

// Unlocks and frees the block whose pointer AllocGlobalBuffer gave; nothing for a
// pointer that names no block.
void FreeGlobalBuffer(void* buffer);

}  // namespace qmprep
