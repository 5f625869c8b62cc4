/*
 * Drives the Windows-style clipboard calls against an in-memory store that the fixture installs as
 * the process-wide one. Data is checked in both directions: a test writes to the store and reads
 * it back through block handles, or hands in a block and looks at what reached the store. Reading
 * and setting data need the clipboard open, and the blocks it hands out last until it is emptied
 * or opened again.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/clipboard.h"
#include "platform/last_error.h"
#include "platform/memory.h"

namespace {

using namespace win;

// Each test on a fresh in-memory clipboard, closed at its end.
class ClipboardTest : public ::testing::Test {
protected:
    ClipboardTest() { previous_ = SetClipboardStore(store); }
    ~ClipboardTest() override {
        // Some tests end with the clipboard open, so it is closed here, while the test's store is
        // still installed; if it is closed already, the call just returns FALSE.
        CloseClipboard();
        SetClipboardStore(previous_);
    }
    std::shared_ptr<MemoryClipboard> store = std::make_shared<MemoryClipboard>();

private:
    std::shared_ptr<ClipboardStore> previous_;
};

// The block must hold NUL-terminated text, which is copied before the unlock gives up the pointer.
std::string BlockText(HANDLE handle) {
    HGLOBAL block = GlobalFromHandleValue(handle);
    std::string text(static_cast<const char*>(GlobalLock(block)));
    GlobalUnlock(block);
    return text;
}

// Allocates one byte more than the text for its terminator. The caller owns the block until
// SetClipboardData accepts it.
HANDLE MovableText(const std::string& text) {
    HGLOBAL block = GlobalAlloc(GHND, text.size() + 1);
    std::memcpy(GlobalLock(block), text.c_str(), text.size() + 1);
    GlobalUnlock(block);
    return GlobalHandleValue(block);
}

// Index 0xFFFFFFFF asks for the number of names. A null buffer asks for a length without
// terminator, so "C:\x.sec" gives 8, gets a buffer of 9, and the resize to the returned 8 drops
// the NUL.
std::vector<std::string> DroppedNames(HANDLE drop) {
    std::vector<std::string> names;
    const UINT count = DragQueryFile(drop, 0xFFFFFFFFu, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        std::string name(DragQueryFile(drop, i, nullptr, 0) + 1, '\0');
        name.resize(DragQueryFile(drop, i, name.data(), static_cast<UINT>(name.size())));
        names.push_back(name);
    }
    return names;
}

TEST_F(ClipboardTest, FilesComeAsADropBlockInTheirOrder) {
    // No text, two files, with b before a so that a sorted result would fail.
    store->Write({std::nullopt, {"C:\\Jobs\\b.sec", "C:\\Jobs\\a.sec"}});
    ASSERT_EQ(TRUE, OpenClipboard(0x104));
    EXPECT_EQ(CF_HDROP, EnumClipboardFormats(0));
    // Zero ends a listing but also reports failure; a stale error set first shows that a normal
    // end resets it to ERROR_SUCCESS.
    SetLastError(ERROR_INVALID_HANDLE);
    EXPECT_EQ(0u, EnumClipboardFormats(CF_HDROP));
    EXPECT_EQ(ERROR_SUCCESS, GetLastError());
    const HANDLE drop = GetClipboardData(CF_HDROP);
    ASSERT_NE(0u, drop);
    EXPECT_EQ(drop, GetClipboardData(CF_HDROP));
    EXPECT_EQ(0u, GetClipboardData(CF_TEXT));
    EXPECT_EQ((std::vector<std::string>{"C:\\Jobs\\b.sec", "C:\\Jobs\\a.sec"}), DroppedNames(drop));
    char shortBuffer[5];
    // Five bytes take four characters and the terminator, so the name is cut to "C:\J" and 4 is
    // returned.
    EXPECT_EQ(4u, DragQueryFile(drop, 1, shortBuffer, sizeof shortBuffer));
    EXPECT_EQ("C:\\J", std::string(shortBuffer));
    EXPECT_EQ(0u, DragQueryFile(drop, 2, shortBuffer, sizeof shortBuffer));
    EXPECT_EQ(TRUE, CloseClipboard());
}

TEST_F(ClipboardTest, TextIsSetAndReadInWindows1252) {
    ASSERT_EQ(TRUE, OpenClipboard(0));
    EXPECT_EQ(TRUE, EmptyClipboard());
    const HANDLE text = MovableText("Caf\xE9 01 10 00");
    EXPECT_EQ(text, SetClipboardData(CF_TEXT, text));
    EXPECT_EQ("Caf\xE9 01 10 00", store->Read().text.value_or(""));
    EXPECT_EQ(CF_TEXT, EnumClipboardFormats(0));
    EXPECT_EQ(0u, EnumClipboardFormats(CF_TEXT));
    EXPECT_EQ(text, GetClipboardData(CF_TEXT));
    CloseClipboard();
    EXPECT_EQ(TRUE, IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_EQ(FALSE, IsClipboardFormatAvailable(CF_HDROP));
    // Opening again lets go of the blocks of the earlier opening.
    ASSERT_EQ(TRUE, OpenClipboard(0));
    // A size of 0 shows that the block is gone, so the old handle is of no use from here on.
    EXPECT_EQ(0u, GlobalSize(GlobalFromHandleValue(text)));
    // The text outlived its first block in the store, and a new block is made from it.
    const HANDLE again = GetClipboardData(CF_TEXT);
    EXPECT_EQ("Caf\xE9 01 10 00", BlockText(again));
    EXPECT_EQ(TRUE, EmptyClipboard());
    EXPECT_EQ(FALSE, IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_EQ(0u, GlobalSize(GlobalFromHandleValue(again)));
}

TEST_F(ClipboardTest, TextAndFilesTogetherAreListedInFormatOrder) {
    store->Write({"names", {"C:\\a.sec"}});
    ASSERT_EQ(TRUE, OpenClipboard(0));
    std::vector<UINT> formats;
    // Each format found is passed back in to get the next; 0 both starts and ends the walk.
    for (UINT f = EnumClipboardFormats(0); f != 0; f = EnumClipboardFormats(f)) formats.push_back(f);
    EXPECT_EQ((std::vector<UINT>{CF_TEXT, CF_HDROP}), formats);
}

TEST_F(ClipboardTest, ClosedOrHeldClipboardIsRefused) {
    SetLastError(0);
    EXPECT_EQ(FALSE, CloseClipboard());
    EXPECT_EQ(ERROR_CLIPBOARD_NOT_OPEN, GetLastError());
    EXPECT_EQ(0u, EnumClipboardFormats(0));
    EXPECT_EQ(ERROR_CLIPBOARD_NOT_OPEN, GetLastError());
    EXPECT_EQ(0u, GetClipboardData(CF_TEXT));
    EXPECT_EQ(FALSE, EmptyClipboard());
    ASSERT_EQ(TRUE, OpenClipboard(0x104));
    // The window that holds the clipboard may open it again, while another window is refused.
    EXPECT_EQ(TRUE, OpenClipboard(0x104));
    SetLastError(0);
    EXPECT_EQ(FALSE, OpenClipboard(0x108));
    EXPECT_EQ(ERROR_ACCESS_DENIED, GetLastError());
}

TEST_F(ClipboardTest, BadBlocksAreRefused) {
    ASSERT_EQ(TRUE, OpenClipboard(0));
    SetLastError(0);
    EXPECT_EQ(0u, SetClipboardData(CF_TEXT, 0x7FFFFFF0u));
    EXPECT_EQ(ERROR_INVALID_HANDLE, GetLastError());
    const HANDLE text = MovableText("x");
    // Two bytes of text cannot hold the 20-byte header that a drop block starts with.
    EXPECT_EQ(0u, SetClipboardData(CF_HDROP, text));
    EXPECT_EQ(ERROR_INVALID_PARAMETER, GetLastError());
    EXPECT_EQ(0u, SetClipboardData(2, text));
    EXPECT_EQ(0u, DragQueryFile(text, 0xFFFFFFFFu, nullptr, 0));
    EXPECT_EQ(0u, DragQueryFile(0x7FFFFFF0u, 0xFFFFFFFFu, nullptr, 0));
    // A refused block still belongs to the caller, so the test frees it.
    GlobalFree(GlobalFromHandleValue(text));
}

TEST_F(ClipboardTest, DropBlockSetByTheProgramReachesTheStore) {
    // The length is given because the text has NULs inside: two names of 8 characters with a NUL
    // each make 18, and two more NULs end the list.
    const std::string names = std::string("C:\\x.sec\0C:\\y.sec\0\0", 20);
    std::string bytes(20, '\0');
    // The header's first field is the offset of the names, 20 in little-endian order; the zeros
    // after it include the wide-character flag, so the names are read as single bytes.
    bytes[0] = 20;
    bytes += names;
    HGLOBAL block = GlobalAlloc(GHND, bytes.size());
    std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
    GlobalUnlock(block);
    ASSERT_EQ(TRUE, OpenClipboard(0));
    EXPECT_NE(0u, SetClipboardData(CF_HDROP, GlobalHandleValue(block)));
    EXPECT_EQ((std::vector<std::string>{"C:\\x.sec", "C:\\y.sec"}), store->Read().files);
}

}  // namespace
