#pragma once
// The clipboard as the system uses it: text (CF_TEXT, Windows-1252) and dropped files
// (CF_HDROP, Windows paths), handed over in movable global memory blocks. The contents live
// in a store: the Qt layer installs the system clipboard, and a process without a GUI (and
// every test) has the in-memory one. DragQueryFile reads the names out of a CF_HDROP block.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/win_types.h"

namespace win {

constexpr UINT CF_TEXT = 1;
constexpr UINT CF_HDROP = 15;

// What the clipboard holds: a text, file names, both or neither.
struct ClipboardContents {
    std::optional<std::string> text;
    std::vector<std::string> files;
};

class ClipboardStore {
public:
    virtual ~ClipboardStore() = default;
    virtual ClipboardContents Read() const = 0;
    virtual void Write(const ClipboardContents& contents) = 0;
};

class MemoryClipboard : public ClipboardStore {
public:
    ClipboardContents Read() const override { return contents_; }
    void Write(const ClipboardContents& contents) override { contents_ = contents; }

private:
    ClipboardContents contents_;
};

// Installs the store (null: a new in-memory one) and returns the one it replaces.
std::shared_ptr<ClipboardStore> SetClipboardStore(std::shared_ptr<ClipboardStore> store);

// OpenClipboard: opens the clipboard for the window (0: for the program); FALSE with
// ERROR_ACCESS_DENIED while another window holds it open.
BOOL OpenClipboard(HWND owner);

// CloseClipboard: closes it; FALSE with ERROR_CLIPBOARD_NOT_OPEN when it was not open.
BOOL CloseClipboard();

// EmptyClipboard: removes all contents; FALSE with ERROR_CLIPBOARD_NOT_OPEN when not open.
BOOL EmptyClipboard();

// EnumClipboardFormats: the format held after the given one (0: the first), in the order
// CF_TEXT, CF_HDROP; 0 after the last (ERROR_SUCCESS) or when not open
// (ERROR_CLIPBOARD_NOT_OPEN).
UINT EnumClipboardFormats(UINT format);

// IsClipboardFormatAvailable: whether the clipboard holds that format; needs no opening.
BOOL IsClipboardFormatAvailable(UINT format);

// GetClipboardData: the contents in that format as a movable global block that the clipboard
// owns (the caller locks it but never frees it); it stays valid until the clipboard is
// emptied, set or opened again. 0 when the format is not held or the clipboard is not open.
HANDLE GetClipboardData(UINT format);

// SetClipboardData: puts the movable block's contents on the clipboard in that format (a
// NUL-terminated text, or a CF_HDROP file list); the clipboard owns the block from then on.
// The block back; 0 when not open (ERROR_CLIPBOARD_NOT_OPEN), for another format or a block
// that is not one (ERROR_INVALID_PARAMETER, ERROR_INVALID_HANDLE).
HANDLE SetClipboardData(UINT format, HANDLE block);

// DragQueryFile: with index 0xFFFFFFFF the number of files in the CF_HDROP block; else the
// length of that file's name without a buffer, or the name copied into the buffer (cut to
// size - 1 characters, NUL-terminated) and the count of characters copied. 0 for a block
// that is not one or an index past the last.
UINT DragQueryFile(HANDLE drop, UINT index, LPSTR buffer, UINT size);

}  // namespace win
