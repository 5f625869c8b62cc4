#include "platform/memory.h"

#include <cstdlib>

#include "platform/last_error.h"

namespace win {

namespace {

// The one process heap; any other value is not a heap of this process.
constexpr HANDLE kProcessHeap = 0x00010000u;

void* Allocate(bool zeroed, std::size_t bytes) {
    const std::size_t size = bytes == 0 ? 1 : bytes;
    void* block = zeroed ? std::calloc(1, size) : std::malloc(size);
    if (block == nullptr) SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return block;
}

}  // namespace

HGLOBAL GlobalAlloc(UINT flags, std::size_t bytes) {
    return Allocate((flags & GMEM_ZEROINIT) != 0, bytes);
}

HLOCAL LocalAlloc(UINT flags, std::size_t bytes) {
    return Allocate((flags & LMEM_ZEROINIT) != 0, bytes);
}

HGLOBAL GlobalFree(HGLOBAL block) {
    std::free(block);
    return nullptr;
}

HLOCAL LocalFree(HLOCAL block) {
    std::free(block);
    return nullptr;
}

HANDLE GetProcessHeap() { return kProcessHeap; }

void* HeapAlloc(HANDLE heap, DWORD flags, std::size_t bytes) {
    if (heap != kProcessHeap) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return Allocate((flags & HEAP_ZERO_MEMORY) != 0, bytes);
}

BOOL HeapFree(HANDLE heap, DWORD /*flags*/, void* block) {
    if (heap != kProcessHeap) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    std::free(block);
    return TRUE;
}

}  // namespace win
