/*
 * Keeps a Windows-style clipboard for text and file lists. The contents live in a replaceable
 * ClipboardStore, while callers deal in global memory blocks, which are made from the store on
 * demand and kept by format. A caller opens the clipboard, reads, sets or empties it, and closes
 * it; asking whether a format is available needs no opening. The functions that use the shared
 * state hold its mutex for the whole call, and the helpers do not lock, because the mutex is not
 * recursive.
 */
#include "platform/clipboard.h"

#include <cstring>
#include <map>
#include <mutex>

#include "platform/last_error.h"
#include "platform/memory.h"

namespace win {

namespace {

// The layout of a CF_HDROP block: a DROPFILES header, then the names, each NUL-terminated,
// and one more NUL.
struct DropFilesHeader {
    // The distance in bytes from the start of the block to the first name.
    DWORD pFiles;
    LONG x;
    LONG y;
    BOOL fNC;
    BOOL fWide;
};
// The header is copied to and from blocks byte by byte, so its five 4-byte fields must lie without
// padding, as Windows lays them out.
static_assert(sizeof(DropFilesHeader) == 20);

struct Clipboard {
    std::mutex mutex;
    std::shared_ptr<ClipboardStore> store = std::make_shared<MemoryClipboard>();
    bool open = false;
    HWND owner = 0;
    // The clipboard owns these blocks and frees them itself; a caller must not free one it was
    // given.
    std::map<UINT, HANDLE> blocks;  // the blocks handed out or taken over, by format
};

Clipboard& TheClipboard() {
    static Clipboard clipboard;
    return clipboard;
}

// Handles that callers still hold from earlier calls are no longer valid after this.
void DropBlocks(Clipboard& c) {
    for (const auto& [format, block] : c.blocks) GlobalFree(GlobalFromHandleValue(block));
    c.blocks.clear();
}

void DropBlock(Clipboard& c, UINT format) {
    auto it = c.blocks.find(format);
    if (it == c.blocks.end()) return;
    GlobalFree(GlobalFromHandleValue(it->second));
    c.blocks.erase(it);
}

// An empty text counts as held, but an empty file list does not.
bool Holds(const ClipboardContents& contents, UINT format) {
    if (format == CF_TEXT) return contents.text.has_value();
    if (format == CF_HDROP) return !contents.files.empty();
    return false;
}

// Call only after Holds has agreed, since the text is read without a check. One file "C:\a" gives
// 20 bytes of header, 5 for the name with its NUL and 1 closing NUL, 26 in all.
std::string Serialise(const ClipboardContents& contents, UINT format) {
    if (format == CF_TEXT) return *contents.text + '\0';
    DropFilesHeader header{sizeof(DropFilesHeader), 0, 0, FALSE, FALSE};
    std::string bytes(reinterpret_cast<const char*>(&header), sizeof header);
    for (const std::string& file : contents.files) bytes += file + '\0';
    return bytes + '\0';
}

HANDLE BlockOf(const std::string& bytes) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    if (block == nullptr) return 0;
    std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
    GlobalUnlock(block);
    return GlobalHandleValue(block);
}

// The bytes of a movable block; nothing for a handle that is not one.
std::optional<std::string> BytesOf(HANDLE handle) {
    HGLOBAL block = GlobalFromHandleValue(handle);
    const std::size_t size = GlobalSize(block);
    const char* data = static_cast<const char*>(GlobalLock(block));
    if (data == nullptr) return std::nullopt;
    std::string bytes(data, size);
    GlobalUnlock(block);
    return bytes;
}

// The names of a CF_HDROP block's bytes; nothing when they are not such a block.
std::optional<std::vector<std::string>> DropNames(const std::string& bytes) {
    DropFilesHeader header{};
    if (bytes.size() < sizeof header) return std::nullopt;
    std::memcpy(&header, bytes.data(), sizeof header);
    // Wide names are refused, and so is an offset that points into the header or past the end.
    if (header.fWide != FALSE || header.pFiles < sizeof header || header.pFiles > bytes.size()) return std::nullopt;
    std::vector<std::string> names;
    std::size_t at = header.pFiles;
    // An empty name ends the list, so the bytes "a", NUL, "b", NUL, NUL give two names. A name
    // without its NUL refuses the whole block.
    while (at < bytes.size() && bytes[at] != '\0') {
        const std::size_t end = bytes.find('\0', at);
        if (end == std::string::npos) return std::nullopt;
        names.push_back(bytes.substr(at, end - at));
        at = end + 1;
    }
    return names;
}

template <class T>
T Refused(T answer, DWORD error) {
    SetLastError(error);
    return answer;
}

}  // namespace

// Returns the store used until now, so a caller can put it back later. A null store is replaced by
// a new, empty one in memory.
std::shared_ptr<ClipboardStore> SetClipboardStore(std::shared_ptr<ClipboardStore> store) {
    Clipboard& c = TheClipboard();
    std::lock_guard lock(c.mutex);
    if (!store) store = std::make_shared<MemoryClipboard>();
    std::swap(c.store, store);
    return store;
}

BOOL OpenClipboard(HWND owner) {
    Clipboard& c = TheClipboard();
    std::lock_guard lock(c.mutex);
    // The same owner may open again while it is open, and the blocks then stay valid.
    if (c.open && c.owner != owner) return Refused(FALSE, ERROR_ACCESS_DENIED);
    // Another program may have changed the clipboard since the blocks were handed out.
    if (!c.open) DropBlocks(c);
    c.open = true;
    c.owner = owner;
    return TRUE;
}

// Leaves the blocks alone, so a handle fetched before stays usable until the clipboard is next
// opened or emptied.
BOOL CloseClipboard() {
    Clipboard& c = TheClipboard();
    std::lock_guard lock(c.mutex);
    if (!c.open) return Refused(FALSE, ERROR_CLIPBOARD_NOT_OPEN);
    c.open = false;
    c.owner = 0;
    return TRUE;
}

BOOL EmptyClipboard() {
    Clipboard& c = TheClipboard();
    std::lock_guard lock(c.mutex);
    if (!c.open) return Refused(FALSE, ERROR_CLIPBOARD_NOT_OPEN);
    DropBlocks(c);
    c.store->Write({});
    return TRUE;
}

// Start with 0 and pass each answer back in to get the next. The formats are tried in rising
// order, and the closing 0 comes with ERROR_SUCCESS to set it apart from a failure.
UINT EnumClipboardFormats(UINT format) {
    Clipboard& c = TheClipboard();
    std::lock_guard lock(c.mutex);
    if (!c.open) return Refused(0u, ERROR_CLIPBOARD_NOT_OPEN);
    const ClipboardContents contents = c.store->Read();
    for (UINT next : {CF_TEXT, CF_HDROP})
        if (next > format && Holds(contents, next)) return next;
    return Refused(0u, ERROR_SUCCESS);
}

BOOL IsClipboardFormatAvailable(UINT format) {
    Clipboard& c = TheClipboard();
    std::lock_guard lock(c.mutex);
    return Holds(c.store->Read(), format) ? TRUE : FALSE;
}

HANDLE GetClipboardData(UINT format) {
    Clipboard& c = TheClipboard();
    std::lock_guard lock(c.mutex);
    if (!c.open) return Refused(0u, ERROR_CLIPBOARD_NOT_OPEN);
    // A second request gets the same block, so the first handle stays valid.
    if (auto it = c.blocks.find(format); it != c.blocks.end()) return it->second;
    const ClipboardContents contents = c.store->Read();
    if (!Holds(contents, format)) return 0;
    const HANDLE block = BlockOf(Serialise(contents, format));
    if (block != 0) c.blocks.emplace(format, block);
    return block;
}

// On success the clipboard takes over the block; when the call is refused, the block still belongs
// to the caller.
HANDLE SetClipboardData(UINT format, HANDLE block) {
    Clipboard& c = TheClipboard();
    std::lock_guard lock(c.mutex);
    if (!c.open) return Refused(0u, ERROR_CLIPBOARD_NOT_OPEN);
    if (format != CF_TEXT && format != CF_HDROP) return Refused(0u, ERROR_INVALID_PARAMETER);
    const std::optional<std::string> bytes = BytesOf(block);
    if (!bytes) return Refused(0u, ERROR_INVALID_HANDLE);
    // Starts from the present contents, so setting one format keeps the other.
    ClipboardContents contents = c.store->Read();
    if (format == CF_TEXT) {
        // The block may be larger than its text, so the text ends at the first NUL; without one,
        // all the bytes are taken.
        contents.text = bytes->substr(0, bytes->find('\0'));
    } else {
        auto names = DropNames(*bytes);
        if (!names) return Refused(0u, ERROR_INVALID_PARAMETER);
        contents.files = std::move(*names);
    }
    c.store->Write(contents);
    // When the same block is set again it must not be dropped, as that would free the very block
    // being returned.
    if (auto it = c.blocks.find(format); it == c.blocks.end() || it->second != block) {
        DropBlock(c, format);
        c.blocks.emplace(format, block);
    }
    return block;
}

// The index 0xFFFFFFFF asks for the number of files, and a null buffer for the length of a name
// without its NUL. A name that is too long is cut: "C:\a.txt" with a size of 5 gives "C:\a" and
// the answer 4.
UINT DragQueryFile(HANDLE drop, UINT index, LPSTR buffer, UINT size) {
    const std::optional<std::string> bytes = BytesOf(drop);
    const auto names = bytes ? DropNames(*bytes) : std::nullopt;
    if (!names) return Refused(0u, ERROR_INVALID_HANDLE);
    if (index == 0xFFFFFFFFu) return static_cast<UINT>(names->size());
    if (index >= names->size()) return 0;
    const std::string& name = (*names)[index];
    if (buffer == nullptr) return static_cast<UINT>(name.size());
    if (size == 0) return 0;
    const std::size_t copied = std::min<std::size_t>(name.size(), size - 1);
    std::memcpy(buffer, name.data(), copied);
    buffer[copied] = '\0';
    return static_cast<UINT>(copied);
}

}  // namespace win
