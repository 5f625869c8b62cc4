/*
 * Hands out locked global memory by pointer alone; freeing asks the system for the handle again,
 * so callers need not keep it.
 */
#include "libs/prep/shared/global_buffer.h"

#include "platform/memory.h"

namespace qmprep {

char* AllocGlobalBuffer(std::size_t size) {
    win::HGLOBAL block = win::GlobalAlloc(win::GHND | win::GMEM_DISCARDABLE, size);
    if (block == nullptr) return nullptr;
    void* pointer = win::GlobalLock(block);
    // Without a pointer the caller could never free the block.
    if (pointer == nullptr) win::GlobalFree(block);
    return static_cast<char*>(pointer);
}

void FreeGlobalBuffer(void* buffer) {
    if (buffer == nullptr) return;
    win::HGLOBAL block = win::GlobalHandle(buffer);
    if (block == nullptr) return;
    win::GlobalUnlock(block);
    win::GlobalFree(block);
}

}  // namespace qmprep
