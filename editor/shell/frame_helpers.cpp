/*
 * Gives dialogs and other callers a file prompt, file loading into global memory and the opening
 * of web addresses. The memory functions belong together: LoadFileToGlobalMemory gets its block
 * from GlobalAllocLocked, and the caller gives the locked pointer back through FreeGlobalBuffer.
 * No state is kept between calls.
 */
#include "editor/shell/frame_helpers.h"

#include "libs/common/format.h"
#include "platform/cp1252.h"
#include "platform/files.h"
#include "platform/memory.h"
#include "platform/shell.h"
#include "platform/ui.h"
#include "platform/ui_dialogs.h"

namespace editor::shell {

bool PromptForFileName(std::string& name, int maximum, const std::string& title, const std::string& filter,
                       const std::string& folder, win::DWORD flags, bool save) {
    // Copied now because name is overwritten with "*.*" before the dialog runs.
    const std::string proposed = save ? name : std::string();
    std::string text = !filter.empty() && filter.size() <= 299 ? filter : std::string(kDefaultFilter);
    // Both choices above are non-empty, so there is a last character. "A|*.a|" becomes two
    // null-ended strings, and the extra null added below closes the list as the Windows dialog
    // expects.
    const char separator = text.back();
    for (char& c : text) {
        if (c == separator) c = '\0';
    }
    ui::FileRequest request;
    request.title = title.empty() ? "Specify File" : title.substr(0, 79);
    request.filter = text + '\0';
    request.initialFolder = folder;
    request.fileName = proposed;
    request.flags = flags != 0 ? flags : win::OFN_HIDEREADONLY | win::OFN_PATHMUSTEXIST | win::OFN_FILEMUSTEXIST;
    name = "*.*";
    const std::optional<ui::FileChoice> choice = save ? ui::AskSaveFile(request) : ui::AskOpenFile(request);
    if (!choice || choice->paths.empty()) return false;
    const std::string& path = choice->paths.front();
    // The maximum includes the terminating null: with 261, a path of 260 characters passes and one
    // of 261 is refused.
    if (static_cast<int>(path.size()) < maximum) {
        name = path;
        return true;
    }
    ui::ShowMessage(
        qmcommon::Format("Path specified is too long.  Please specify a path shorter than %d characters.", maximum),
        "Path Too Long", win::MB_OK | win::MB_ICONWARNING);
    return false;
}

void* GlobalAllocLocked(std::size_t size) {
    win::HGLOBAL block = win::GlobalAlloc(win::GHND | win::GMEM_DISCARDABLE, size);
    if (block == nullptr) return nullptr;
    void* locked = win::GlobalLock(block);
    // The caller only ever gets the pointer, so a block that can't be locked has to be freed here
    // or it would leak.
    if (locked == nullptr) win::GlobalFree(block);
    return locked;
}

char* LoadFileToGlobalMemory(const std::string& name, int size, const char* format, const std::string& argument,
                             bool terminate) {
    std::string path = name;
    if (format != nullptr && format[0] != '\0') {
        const std::optional<std::string> filled = qmcommon::FormatTexts(format, {name.c_str(), argument.c_str()});
        if (!filled) return nullptr;
        path = *filled;
    }
    const win::HANDLE file =
        win::CreateFile(path.c_str(), win::GENERIC_READ, win::FILE_SHARE_READ | win::FILE_SHARE_WRITE, nullptr,
                        win::OPEN_EXISTING, win::FILE_ATTRIBUTE_NORMAL, 0);
    if (file == win::INVALID_HANDLE_VALUE) return nullptr;
    if (terminate || size <= 0) {
        const int length = static_cast<int>(win::GetFileSize(file, nullptr));
        // For a file of 1000 bytes, size 0 becomes 1100 and size -50 becomes 1050.
        if (size == 0) size = length + 100;
        else if (size < 0) size = length - size;
    }
    // The extra byte leaves room for the terminator even when all size bytes are read.
    auto* block = static_cast<char*>(GlobalAllocLocked(static_cast<std::size_t>(size) + 1));
    if (block != nullptr) {
        win::DWORD read = 0;
        // A failed read counts as zero bytes and the block is still returned, so null means only a
        // bad format, a file that didn't open or no memory.
        if (win::ReadFile(file, block, static_cast<win::DWORD>(size), &read, nullptr) == win::FALSE) read = 0;
        if (terminate) block[read] = '\0';
    }
    win::CloseHandle(file);
    return block;
}

void FreeGlobalBuffer(void* locked) {
    // The handle is recovered from the pointer, so callers need not keep it.
    win::HGLOBAL block = locked != nullptr ? win::GlobalHandle(locked) : nullptr;
    if (block == nullptr) return;
    win::GlobalUnlock(block);
    win::GlobalFree(block);
}

bool OpenWebAddress(const std::string& address) {
    const bool web = (address.size() > 7 && win::EqualNoCase(address.substr(0, 7), "http://")) ||
                     (address.size() > 8 && win::EqualNoCase(address.substr(0, 8), "https://"));
    if (!web) return false;
    // ShellExecute reports success with a value above 32; lower values are error codes.
    return win::ShellExecute(0, "open", address.c_str(), nullptr, nullptr, 1) > 32;
}

}  // namespace editor::shell
