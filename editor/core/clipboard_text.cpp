/*
 * Moves text between strings and the clipboard's global memory. Once the clipboard is open, both
 * functions run on to their CloseClipboard call, so a failure part way does not leave it open.
 */
#include "editor/core/clipboard_text.h"

#include <cstring>

#include "platform/clipboard.h"
#include "platform/memory.h"

namespace editor {

bool PutClipboardText(const std::string& text) {
    if (!win::OpenClipboard(0)) return false;
    bool done = false;
    if (win::EmptyClipboard()) {
        win::HGLOBAL block = win::GlobalAlloc(win::GHND, text.size() + 1);
        if (auto* p = static_cast<char*>(win::GlobalLock(block))) {
            std::memcpy(p, text.c_str(), text.size() + 1);
            win::GlobalUnlock(block);
            // On success the block belongs to the clipboard; it is freed below only when it was
            // not handed over.
            done = win::SetClipboardData(win::CF_TEXT, win::GlobalHandleValue(block)) != 0;
        }
        if (!done && block != nullptr) win::GlobalFree(block);
    }
    win::CloseClipboard();
    return done;
}

std::optional<std::string> ClipboardText() {
    if (!win::OpenClipboard(0)) return std::nullopt;
    std::optional<std::string> text;
    if (win::HANDLE handle = win::GetClipboardData(win::CF_TEXT)) {
        win::HGLOBAL data = win::GlobalFromHandleValue(handle);
        if (const auto* p = static_cast<const char*>(win::GlobalLock(data))) {
            // The length is bounded by the block's size, since another program's text may lack its
            // terminating zero.
            text = std::string(p, strnlen(p, win::GlobalSize(data)));
            win::GlobalUnlock(data);
        }
    }
    win::CloseClipboard();
    return text;
}

}  // namespace editor
