/*
 * Serves the Win32 global, local and heap calls from the C allocator. The global calls share one
 * GlobalBlocks record under its mutex: fixed blocks are listed by pointer, while movable ones live
 * in the handle table, with their data address mapped back to the handle. A call given a block
 * tries the fixed list first, then the handle. Local and heap blocks are not listed, so their
 * frees pass the pointer straight on.
 */
#include "platform/memory.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "platform/handles.h"
#include "platform/last_error.h"

namespace win {

namespace {

// The one process heap; any other value is not a heap of this process.
constexpr HANDLE kProcessHeap = 0x00010000u;

// Owns its storage and frees it when the last shared_ptr goes. It has no mutex of its own: the
// global calls use its fields under GlobalBlocks::mutex.
struct MovableBlock : HandleObject {
    ~MovableBlock() override { std::free(data); }
    void* data = nullptr;
    std::size_t size = 0;
    unsigned locks = 0;
};

// The live global blocks. Fixed blocks are heap pointers, far above the 31-bit handle
// range on a 64-bit host, so a pointer and a movable handle never look alike.
struct GlobalBlocks {
    std::mutex mutex;
    std::unordered_map<const void*, std::size_t> fixed;
    std::unordered_map<const void*, DWORD> movableData;  // first byte -> handle
};

GlobalBlocks& TheBlocks() {
    static GlobalBlocks blocks;
    return blocks;
}

void* Allocate(bool zeroed, std::size_t bytes) {
    // malloc(0) may return null, which would pass for lack of memory. Callers still record the
    // size asked for, so GlobalSize answers 0 for such a block.
    const std::size_t size = bytes == 0 ? 1 : bytes;
    void* block = zeroed ? std::calloc(1, size) : std::malloc(size);
    if (block == nullptr) SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return block;
}

// The block's storage grown or shrunk to bytes, the added bytes zeroed when asked; null
// (the old storage kept) when no memory can be had.
void* Resize(void* data, std::size_t old, std::size_t bytes, bool zeroed) {
    auto* moved = static_cast<unsigned char*>(std::realloc(data, bytes == 0 ? 1 : bytes));
    if (moved == nullptr) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    // Growing from 40 to 100 bytes clears 60 bytes from offset 40. Since old is the recorded size,
    // bytes given up by an earlier shrink are cleared as well.
    if (zeroed && bytes > old) std::memset(moved + old, 0, bytes - old);
    return moved;
}

// GlobalHandleValue answers 0 for null and for an address above 32 bits. Stopping there keeps a
// foreign pointer from being cut down to a number that happens to be a live handle.
std::shared_ptr<MovableBlock> Movable(HGLOBAL block) {
    const DWORD value = GlobalHandleValue(block);
    return value == 0 ? nullptr : FindHandleAs<MovableBlock>(HandleKind::GlobalMemory, value);
}

template <class T>
T Refused(T answer, DWORD error = ERROR_INVALID_HANDLE) {
    SetLastError(error);
    return answer;
}

HGLOBAL ReAllocFixed(GlobalBlocks& blocks, HGLOBAL block, std::size_t bytes, UINT flags) {
    auto it = blocks.fixed.find(block);
    // Shrinking lowers only the recorded size; storage and address stay, so no flag is needed. The
    // caller has already found the block, so it is valid.
    if (bytes <= it->second) {
        it->second = bytes;
        return block;
    }
    if ((flags & GMEM_MOVEABLE) == 0) return Refused<HGLOBAL>(nullptr, ERROR_NOT_ENOUGH_MEMORY);
    void* moved = Resize(block, it->second, bytes, (flags & GMEM_ZEROINIT) != 0);
    if (moved == nullptr) return nullptr;
    // Erased first because realloc may return the same address, and emplace would then keep the
    // existing entry with its old size.
    blocks.fixed.erase(it);
    blocks.fixed.emplace(moved, bytes);
    return moved;
}

HGLOBAL ReAllocMovable(GlobalBlocks& blocks, HGLOBAL block, MovableBlock& m, std::size_t bytes, UINT flags) {
    if (bytes <= m.size) {
        m.size = bytes;
        return block;
    }
    // Moving the storage would leave the pointer from GlobalLock stale, so a locked block grows
    // only if the flag allows it. Shrinking, handled above, moves nothing.
    if (m.locks > 0 && (flags & GMEM_MOVEABLE) == 0) return Refused<HGLOBAL>(nullptr, ERROR_NOT_ENOUGH_MEMORY);
    void* moved = Resize(m.data, m.size, bytes, (flags & GMEM_ZEROINIT) != 0);
    if (moved == nullptr) return nullptr;
    blocks.movableData.erase(m.data);
    blocks.movableData.emplace(moved, GlobalHandleValue(block));
    m.data = moved;
    m.size = bytes;
    return block;
}

}  // namespace

HGLOBAL GlobalAlloc(UINT flags, std::size_t bytes) {
    void* data = Allocate((flags & GMEM_ZEROINIT) != 0, bytes);
    if (data == nullptr) return nullptr;
    GlobalBlocks& blocks = TheBlocks();
    std::lock_guard lock(blocks.mutex);
    if ((flags & GMEM_MOVEABLE) == 0) {
        blocks.fixed.emplace(data, bytes);
        return data;
    }
    auto block = std::make_shared<MovableBlock>();
    block->data = data;
    block->size = bytes;
    const DWORD handle = AddHandle(HandleKind::GlobalMemory, block);
    blocks.movableData.emplace(data, handle);
    return GlobalFromHandleValue(handle);
}

void* GlobalLock(HGLOBAL block) {
    GlobalBlocks& blocks = TheBlocks();
    std::lock_guard lock(blocks.mutex);
    if (blocks.fixed.count(block) != 0) return block;
    auto m = Movable(block);
    if (!m) return Refused<void*>(nullptr);
    ++m->locks;
    return m->data;
}

BOOL GlobalUnlock(HGLOBAL block) {
    GlobalBlocks& blocks = TheBlocks();
    std::lock_guard lock(blocks.mutex);
    if (blocks.fixed.count(block) != 0) return TRUE;
    auto m = Movable(block);
    if (!m) return Refused(FALSE);
    // Tested before the decrement, as the unsigned count would wrap at 0. From a count of 2, three
    // calls give TRUE, FALSE with ERROR_SUCCESS, then FALSE with ERROR_NOT_LOCKED.
    if (m->locks == 0) return Refused(FALSE, ERROR_NOT_LOCKED);
    if (--m->locks > 0) return TRUE;
    return Refused(FALSE, ERROR_SUCCESS);
}

std::size_t GlobalSize(HGLOBAL block) {
    GlobalBlocks& blocks = TheBlocks();
    std::lock_guard lock(blocks.mutex);
    if (auto it = blocks.fixed.find(block); it != blocks.fixed.end()) return it->second;
    auto m = Movable(block);
    return m ? m->size : Refused<std::size_t>(0);
}

HGLOBAL GlobalReAlloc(HGLOBAL block, std::size_t bytes, UINT flags) {
    GlobalBlocks& blocks = TheBlocks();
    std::lock_guard lock(blocks.mutex);
    if (blocks.fixed.count(block) != 0) return ReAllocFixed(blocks, block, bytes, flags);
    auto m = Movable(block);
    if (!m) return Refused<HGLOBAL>(nullptr);
    return ReAllocMovable(blocks, block, *m, bytes, flags);
}

HGLOBAL GlobalHandle(const void* pointer) {
    GlobalBlocks& blocks = TheBlocks();
    std::lock_guard lock(blocks.mutex);
    if (blocks.fixed.count(pointer) != 0) return const_cast<void*>(pointer);
    auto it = blocks.movableData.find(pointer);
    if (it == blocks.movableData.end()) return Refused<HGLOBAL>(nullptr);
    return GlobalFromHandleValue(it->second);
}

HGLOBAL GlobalFree(HGLOBAL block) {
    if (block == nullptr) return nullptr;
    GlobalBlocks& blocks = TheBlocks();
    std::lock_guard lock(blocks.mutex);
    // The erase count tells whether the pointer was listed, so std::free gets only a live fixed
    // block; other values go on to the handle lookup.
    if (blocks.fixed.erase(block) != 0) {
        std::free(block);
        return nullptr;
    }
    auto m = Movable(block);
    if (!m) return Refused(block);
    // Done while m still gives the address that is the key. The storage itself goes with the last
    // shared_ptr, in ~MovableBlock.
    blocks.movableData.erase(m->data);
    RemoveHandle(HandleKind::GlobalMemory, GlobalHandleValue(block));
    return nullptr;
}

DWORD GlobalHandleValue(HGLOBAL block) {
    const auto value = reinterpret_cast<std::uintptr_t>(block);
    return value <= 0xFFFFFFFFu ? static_cast<DWORD>(value) : 0;
}

HGLOBAL GlobalFromHandleValue(DWORD value) { return reinterpret_cast<HGLOBAL>(static_cast<std::uintptr_t>(value)); }

HLOCAL LocalAlloc(UINT flags, std::size_t bytes) { return Allocate((flags & LMEM_ZEROINIT) != 0, bytes); }

HLOCAL LocalFree(HLOCAL block) {
    std::free(block);
    return nullptr;
}

HANDLE GetProcessHeap() { return kProcessHeap; }

void* HeapAlloc(HANDLE heap, DWORD flags, std::size_t bytes) {
    if (heap != kProcessHeap) return Refused<void*>(nullptr);
    return Allocate((flags & HEAP_ZERO_MEMORY) != 0, bytes);
}

BOOL HeapFree(HANDLE heap, DWORD /*flags*/, void* block) {
    // Returns before the free, so after a wrong heap handle the block is still allocated.
    if (heap != kProcessHeap) return Refused(FALSE);
    std::free(block);
    return TRUE;
}

}  // namespace win
