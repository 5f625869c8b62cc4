#pragma once
// Heap memory as GlobalAlloc, LocalAlloc and HeapAlloc hand it out. A fixed global block is
// addressed by its pointer; a movable one by a 32-bit handle of the platform's handle table,
// so records that carry it (a printer's settings block) keep their Windows sizes. A block
// from one family is freed with the free of that family.
#include <cstddef>

#include "platform/win_types.h"

namespace win {

// A fixed global block's pointer, or a movable block's 32-bit handle widened to a pointer.
using HGLOBAL = void*;
using HLOCAL = void*;

constexpr UINT GMEM_FIXED = 0x0000;
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_ZEROINIT = 0x0040;
constexpr UINT GMEM_DISCARDABLE = 0x0100;
constexpr UINT GPTR = GMEM_FIXED | GMEM_ZEROINIT;
constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;
constexpr UINT LMEM_FIXED = 0x0000;
constexpr UINT LMEM_ZEROINIT = 0x0040;
constexpr UINT LPTR = LMEM_FIXED | LMEM_ZEROINIT;
constexpr DWORD HEAP_ZERO_MEMORY = 0x00000008;

// GlobalAlloc: a block of that many bytes (a block of 0 bytes is still a distinct block),
// fixed or with GMEM_MOVEABLE movable, zero-filled with GMEM_ZEROINIT. GMEM_DISCARDABLE is
// accepted; no block is ever discarded. Null with ERROR_NOT_ENOUGH_MEMORY when no memory can
// be had.
HGLOBAL GlobalAlloc(UINT flags, std::size_t bytes);

// GlobalLock: the block's first byte; a movable block's lock count goes up by one. Null with
// ERROR_INVALID_HANDLE for a freed or foreign handle.
void* GlobalLock(HGLOBAL block);

// GlobalUnlock: lowers a movable block's lock count; TRUE while it stays locked, FALSE with
// ERROR_SUCCESS when it became unlocked and with ERROR_NOT_LOCKED when it was not locked. A
// fixed block answers TRUE; a freed or foreign handle FALSE with ERROR_INVALID_HANDLE.
BOOL GlobalUnlock(HGLOBAL block);

// GlobalSize: the block's size in bytes; 0 with ERROR_INVALID_HANDLE for a freed or
// foreign handle.
std::size_t GlobalSize(HGLOBAL block);

// GlobalReAlloc: the block resized, its contents kept up to the smaller size, the bytes
// added zero-filled with GMEM_ZEROINIT. A movable block keeps its handle; while it is locked
// it may only move with GMEM_MOVEABLE given. A fixed block moves only with GMEM_MOVEABLE, else
// it may only shrink. Null with ERROR_NOT_ENOUGH_MEMORY (the block untouched) or
// ERROR_INVALID_HANDLE.
HGLOBAL GlobalReAlloc(HGLOBAL block, std::size_t bytes, UINT flags);

// GlobalHandle: the block whose first byte the pointer is (what GlobalLock gave); null with
// ERROR_INVALID_HANDLE for any other pointer.
HGLOBAL GlobalHandle(const void* pointer);

// GlobalFree: frees the block, also while it is locked; null on success (a null block
// included), the block itself with ERROR_INVALID_HANDLE for a freed or foreign handle.
HGLOBAL GlobalFree(HGLOBAL block);

// A movable block's handle as a 32-bit field of a record carries it, and back.
DWORD GlobalHandleValue(HGLOBAL block);
HGLOBAL GlobalFromHandleValue(DWORD value);

// LocalAlloc: a fixed block of that many bytes, zero-filled with LMEM_ZEROINIT. Null with
// ERROR_NOT_ENOUGH_MEMORY when no memory can be had.
HLOCAL LocalAlloc(UINT flags, std::size_t bytes);

// LocalFree: frees the block; null on success (a null block included).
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
