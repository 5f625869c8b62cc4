#pragma once
// Heap memory as GlobalAlloc, LocalAlloc and HeapAlloc hand it out: fixed blocks addressed
// by their pointer, all from one process heap over malloc/free. A block from one family is
// freed with the free of that family. Movable blocks are not offered.
#include <cstddef>

#include "platform/win_types.h"

namespace win {

using HGLOBAL = void*;
using HLOCAL = void*;

constexpr UINT GMEM_FIXED = 0x0000;
constexpr UINT GMEM_ZEROINIT = 0x0040;
constexpr UINT GPTR = GMEM_FIXED | GMEM_ZEROINIT;
constexpr UINT LMEM_FIXED = 0x0000;
constexpr UINT LMEM_ZEROINIT = 0x0040;
constexpr UINT LPTR = LMEM_FIXED | LMEM_ZEROINIT;
constexpr DWORD HEAP_ZERO_MEMORY = 0x00000008;

// GlobalAlloc / LocalAlloc: a fixed block of that many bytes (a block of 0 bytes is still a
// distinct block), zero-filled with GMEM_ZEROINIT / LMEM_ZEROINIT. Null with
// ERROR_NOT_ENOUGH_MEMORY when no memory can be had.
HGLOBAL GlobalAlloc(UINT flags, std::size_t bytes);
HLOCAL LocalAlloc(UINT flags, std::size_t bytes);

// GlobalFree / LocalFree: frees the block; null on success (a null block included).
HGLOBAL GlobalFree(HGLOBAL block);
HLOCAL LocalFree(HLOCAL block);

// GetProcessHeap: the handle of the one process heap.
HANDLE GetProcessHeap();

// HeapAlloc: a block from the process heap, zero-filled with HEAP_ZERO_MEMORY. Null with
// ERROR_NOT_ENOUGH_MEMORY, or ERROR_INVALID_HANDLE for another heap handle.
void* HeapAlloc(HANDLE heap, DWORD flags, std::size_t bytes);

// HeapFree: frees a block of the process heap (a null block is fine); FALSE with
// ERROR_INVALID_HANDLE for another heap handle.
BOOL HeapFree(HANDLE heap, DWORD flags, void* block);

}  // namespace win
