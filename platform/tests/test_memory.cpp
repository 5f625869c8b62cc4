/*
 * Checks the Windows allocation calls on global, local and process heap blocks, then the rules for
 * movable and fixed global memory. A movable block is reached through a handle and must be locked
 * to get at its bytes, while a fixed block's handle is its address. Lock counts decide whether a
 * block may grow, and freeing ends the handle. Where the last error matters, a test sets a known
 * value first and reads the error straight after the call.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "libs/abi/records.h"

#include "platform/last_error.h"
#include "platform/memory.h"

namespace {

using namespace win;

// True for a length of 0. The caller must pass a length that lies within the block.
bool AllZero(const void* block, std::size_t bytes) {
    const auto* p = static_cast<const unsigned char*>(block);
    for (std::size_t i = 0; i < bytes; ++i)
        if (p[i] != 0) return false;
    return true;
}

TEST(Memory, ZeroInitBlocksOfEachFamilyAreZeroFilledAndFreed) {
    // GPTR and LPTR ask for fixed, zero-filled memory, so the returned handles can be used
    // directly as pointers.
    void* global = GlobalAlloc(GPTR, 300);
    void* local = LocalAlloc(LPTR, 300);
    void* heap = HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, 300);
    ASSERT_NE(nullptr, global);
    ASSERT_NE(nullptr, local);
    ASSERT_NE(nullptr, heap);
    EXPECT_TRUE(AllZero(global, 300));
    EXPECT_TRUE(AllZero(local, 300));
    EXPECT_TRUE(AllZero(heap, 300));
    std::memset(global, 'x', 300);
    // Success reads differently by family: GlobalFree and LocalFree return null, HeapFree returns
    // TRUE.
    EXPECT_EQ(nullptr, GlobalFree(global));
    EXPECT_EQ(nullptr, LocalFree(local));
    EXPECT_EQ(TRUE, HeapFree(GetProcessHeap(), 0, heap));
}

TEST(Memory, ZeroByteBlocksAreDistinctAndNullFreesAreFine) {
    void* a = GlobalAlloc(GMEM_FIXED, 0);
    void* b = GlobalAlloc(GMEM_FIXED, 0);
    ASSERT_NE(nullptr, a);
    // Both blocks are still held here; had a been freed first, b could rightly have received the
    // same address.
    EXPECT_NE(a, b);
    GlobalFree(a);
    GlobalFree(b);
    EXPECT_EQ(nullptr, GlobalFree(nullptr));
    EXPECT_EQ(nullptr, LocalFree(nullptr));
    EXPECT_EQ(TRUE, HeapFree(GetProcessHeap(), 0, nullptr));
}

TEST(Memory, AnotherHeapHandleIsRefused) {
    SetLastError(0);
    EXPECT_EQ(nullptr, HeapAlloc(GetProcessHeap() + 1, 0, 8));
    EXPECT_EQ(ERROR_INVALID_HANDLE, GetLastError());
    // Refused even for a null block, which the right heap accepts in the test above, so the heap
    // handle is checked as well as the pointer.
    EXPECT_EQ(FALSE, HeapFree(GetProcessHeap() + 1, 0, nullptr));
}

}  // namespace

namespace {

using namespace win;

// Reads up to the first zero byte, so the block must hold a terminator.
std::string MemoryText(const void* block) { return static_cast<const char*>(block); }

TEST(MemoryMovable, LockedTwiceStaysLockedUntilTheSecondUnlock) {
    HGLOBAL block = GlobalAlloc(GHND, 16);
    ASSERT_NE(nullptr, block);
    EXPECT_NE(0u, GlobalHandleValue(block));
    void* first = GlobalLock(block);
    void* second = GlobalLock(block);
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(first, second);
    // The handle of a movable block is not the address of its bytes.
    EXPECT_NE(block, first);
    EXPECT_TRUE(AllZero(first, 16));
    // The count goes from 2 to 1 and the result is TRUE, meaning still locked. The next unlock
    // reaches 0 and returns FALSE with ERROR_SUCCESS; one more returns FALSE with
    // ERROR_NOT_LOCKED.
    EXPECT_EQ(TRUE, GlobalUnlock(block));
    // Set to a real error so that ERROR_SUCCESS afterwards shows the unlock itself cleared it.
    SetLastError(ERROR_INVALID_HANDLE);
    EXPECT_EQ(FALSE, GlobalUnlock(block));
    EXPECT_EQ(ERROR_SUCCESS, GetLastError());
    EXPECT_EQ(FALSE, GlobalUnlock(block));
    EXPECT_EQ(ERROR_NOT_LOCKED, GetLastError());
    EXPECT_EQ(16u, GlobalSize(block));
    EXPECT_EQ(nullptr, GlobalFree(block));
}

TEST(MemoryMovable, ReallocatedBlockKeepsItsHandleAndContents) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 6);
    std::memcpy(GlobalLock(block), "hello", 6);
    GlobalUnlock(block);
    // The block is unlocked, so its bytes may move while the handle stays the same. GMEM_ZEROINIT
    // clears just the added part, here the 99994 bytes after the first 6.
    EXPECT_EQ(block, GlobalReAlloc(block, 100000, GMEM_ZEROINIT));
    EXPECT_EQ(100000u, GlobalSize(block));
    // Locked afresh, because a pointer from before the reallocation may no longer be good.
    auto* bytes = static_cast<char*>(GlobalLock(block));
    EXPECT_EQ("hello", MemoryText(bytes));
    EXPECT_TRUE(AllZero(bytes + 6, 100000 - 6));
    GlobalUnlock(block);
    EXPECT_EQ(block, GlobalReAlloc(block, 3, 0));
    EXPECT_EQ(3u, GlobalSize(block));
    // Cut to 3 bytes the text has lost its terminator, so MemoryText would run past the end.
    EXPECT_EQ(0, std::memcmp("hel", GlobalLock(block), 3));
    GlobalUnlock(block);
    GlobalFree(block);
}

TEST(MemoryMovable, LockedBlockGrowsOnlyWhenAllowedToMove) {
    HGLOBAL block = GlobalAlloc(GHND, 8);
    // This lock is kept on purpose through both reallocations below.
    std::memcpy(GlobalLock(block), "abc", 4);
    SetLastError(0);
    EXPECT_EQ(nullptr, GlobalReAlloc(block, 1 << 20, 0));
    EXPECT_EQ(ERROR_NOT_ENOUGH_MEMORY, GetLastError());
    // A refused growth leaves the block at its old size.
    EXPECT_EQ(8u, GlobalSize(block));
    EXPECT_EQ(block, GlobalReAlloc(block, 1 << 20, GMEM_MOVEABLE));
    // The second lock. The TRUE and then FALSE from the unlocks show that the first one survived
    // the move.
    EXPECT_EQ("abc", MemoryText(GlobalLock(block)));
    EXPECT_EQ(TRUE, GlobalUnlock(block));
    EXPECT_EQ(FALSE, GlobalUnlock(block));
    GlobalFree(block);
}

TEST(MemoryMovable, GlobalHandleOfALockedPointerGivesTheBlock) {
    HGLOBAL movable = GlobalAlloc(GHND, 32);
    HGLOBAL fixed = GlobalAlloc(GPTR, 32);
    const void* data = GlobalLock(movable);
    EXPECT_EQ(movable, GlobalHandle(data));
    EXPECT_EQ(fixed, GlobalHandle(fixed));
    EXPECT_EQ(fixed, GlobalLock(fixed));
    // A fixed block keeps no lock count, so the unlock reports TRUE.
    EXPECT_EQ(TRUE, GlobalUnlock(fixed));
    SetLastError(0);
    // Only the start of a block is recognised, not an address inside it.
    EXPECT_EQ(nullptr, GlobalHandle(static_cast<const char*>(data) + 1));
    EXPECT_EQ(ERROR_INVALID_HANDLE, GetLastError());
    // A locked block is freed as well, as Windows frees it.
    EXPECT_EQ(nullptr, GlobalFree(movable));
    // data is compared as an address here and not read, since its block is gone.
    EXPECT_EQ(nullptr, GlobalHandle(data));
    GlobalFree(fixed);
}

TEST(MemoryFixed, GrowsOnlyWhenAllowedToMove) {
    HGLOBAL block = GlobalAlloc(GPTR, 4);
    std::memcpy(block, "xyz", 4);
    SetLastError(0);
    EXPECT_EQ(nullptr, GlobalReAlloc(block, 4096, 0));
    EXPECT_EQ(ERROR_NOT_ENOUGH_MEMORY, GetLastError());
    // Shrinking needs no permission to move and keeps the address.
    EXPECT_EQ(block, GlobalReAlloc(block, 2, 0));
    EXPECT_EQ(2u, GlobalSize(block));
    // Growth may give a fixed block a new address, and so a new handle; block must not be used
    // after this. Two bytes were left, so zero filling starts at offset 2 and covers 4094.
    HGLOBAL moved = GlobalReAlloc(block, 4096, GMEM_MOVEABLE | GMEM_ZEROINIT);
    ASSERT_NE(nullptr, moved);
    EXPECT_EQ(4096u, GlobalSize(moved));
    EXPECT_EQ(0, std::memcmp("xy", moved, 2));
    EXPECT_TRUE(AllZero(static_cast<char*>(moved) + 2, 4094));
    EXPECT_EQ(nullptr, GlobalFree(moved));
}

// A handle no longer, or never, of global memory: each call refuses it with the Windows
// error instead of touching memory.
struct RefusedHandle {
    const char* name;
    // A function rather than a value, so the handle is made inside the test; a freed address made
    // at registration could have been handed out again by then.
    HGLOBAL (*make)();
};

HGLOBAL FreedMovable() {
    HGLOBAL block = GlobalAlloc(GHND, 8);
    GlobalFree(block);
    return block;
}
HGLOBAL FreedFixed() {
    HGLOBAL block = GlobalAlloc(GPTR, 8);
    GlobalFree(block);
    return block;
}
// The array is static so that its address outlives the call: real memory, but not from
// GlobalAlloc.
HGLOBAL ForeignPointer() {
    static char local[8];
    return local;
}
HGLOBAL HeapHandleValue() { return GlobalFromHandleValue(GetProcessHeap()); }
HGLOBAL NeverIssued() { return GlobalFromHandleValue(0x7FFFFFF0u); }

class MemoryRefused : public ::testing::TestWithParam<RefusedHandle> {};

TEST_P(MemoryRefused, EveryCallFailsWithInvalidHandle) {
    HGLOBAL block = GetParam().make();
    // Reset before each call, so that an error left by the previous one cannot satisfy the next
    // check.
    SetLastError(0);
    EXPECT_EQ(nullptr, GlobalLock(block));
    EXPECT_EQ(ERROR_INVALID_HANDLE, GetLastError());
    SetLastError(0);
    EXPECT_EQ(FALSE, GlobalUnlock(block));
    EXPECT_EQ(ERROR_INVALID_HANDLE, GetLastError());
    SetLastError(0);
    EXPECT_EQ(0u, GlobalSize(block));
    EXPECT_EQ(ERROR_INVALID_HANDLE, GetLastError());
    SetLastError(0);
    EXPECT_EQ(nullptr, GlobalReAlloc(block, 64, GMEM_MOVEABLE));
    EXPECT_EQ(ERROR_INVALID_HANDLE, GetLastError());
    SetLastError(0);
    // GlobalFree signals failure by returning the handle it was given, where success is null.
    EXPECT_EQ(block, GlobalFree(block));
    EXPECT_EQ(ERROR_INVALID_HANDLE, GetLastError());
}

INSTANTIATE_TEST_SUITE_P(Handles, MemoryRefused,
                         ::testing::Values(RefusedHandle{"FreedMovable", &FreedMovable},
                                           RefusedHandle{"FreedFixed", &FreedFixed},
                                           RefusedHandle{"ForeignPointer", &ForeignPointer},
                                           RefusedHandle{"HeapHandle", &HeapHandleValue},
                                           RefusedHandle{"NeverIssued", &NeverIssued}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MemoryPrinterBlock, SettingsHandleRoundTripsThroughThePrinterRecord) {
    // The record is copied as raw bytes, so a change of its layout should stop the build here.
    static_assert(sizeof(PrinterInfo) == 792);
    HGLOBAL settings = GlobalAlloc(GHND, 220);
    // Twelve characters and the terminator make 13 bytes.
    std::memcpy(GlobalLock(settings), "Fake Printer", 13);
    GlobalUnlock(settings);
    PrinterInfo record{};
    // The record holds the handle as a number, not as a pointer, and GlobalFromHandleValue turns
    // it back.
    record.Settings = GlobalHandleValue(settings);
    PrinterInfo copy;
    std::memcpy(&copy, &record, sizeof record);
    HGLOBAL back = GlobalFromHandleValue(copy.Settings);
    EXPECT_EQ(settings, back);
    EXPECT_EQ(220u, GlobalSize(back));
    EXPECT_EQ("Fake Printer", MemoryText(GlobalLock(back)));
    GlobalUnlock(back);
    // Both records name the same block, so it is freed once.
    EXPECT_EQ(nullptr, GlobalFree(back));
}

}  // namespace
