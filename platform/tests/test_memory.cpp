#include <gtest/gtest.h>

#include <cstring>

#include "platform/last_error.h"
#include "platform/memory.h"

namespace {

using namespace win;

bool AllZero(const void* block, std::size_t bytes) {
    const auto* p = static_cast<const unsigned char*>(block);
    for (std::size_t i = 0; i < bytes; ++i)
        if (p[i] != 0) return false;
    return true;
}

TEST(Memory, ZeroInitBlocksOfEachFamilyAreZeroFilledAndFreed) {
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
    EXPECT_EQ(nullptr, GlobalFree(global));
    EXPECT_EQ(nullptr, LocalFree(local));
    EXPECT_EQ(TRUE, HeapFree(GetProcessHeap(), 0, heap));
}

TEST(Memory, ZeroByteBlocksAreDistinctAndNullFreesAreFine) {
    void* a = GlobalAlloc(GMEM_FIXED, 0);
    void* b = GlobalAlloc(GMEM_FIXED, 0);
    ASSERT_NE(nullptr, a);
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
    EXPECT_EQ(FALSE, HeapFree(GetProcessHeap() + 1, 0, nullptr));
}

}  // namespace
