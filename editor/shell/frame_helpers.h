#pragma once
// The main frame's helpers that other dialogs use, without a window of their own: the
// file-name prompt, whole files read into global memory and the opening of the maker's
// web site.
#include <cstddef>
#include <string>

#include "platform/win_types.h"

namespace editor::shell {

// The editor's file filter (string 120).
constexpr const char* kDefaultFilter =
    "QM Section Files (*.sec,*.prn)|*.sec;*.prn|QM Document Files (*.rpt,*.toc,*.doc,*.ref)|"
    "*.rpt;*.toc;*.doc;*.ref|QM Other Files (*.oth)|*.oth|All Files (*.*)|*.*|";

// The Open or Save As dialog. The filter's last character is its separator (the default
// filter when it is empty or longer than 299 characters); the title "Specify File" and
// the flags hide-read-only, path-must-exist and file-must-exist when none are given.
// True with the path in `name` when one shorter than `maximum` was chosen; a longer one
// is refused with "Path Too Long"; a cancelled dialog leaves "*.*".
bool PromptForFileName(std::string& name, int maximum, const std::string& title, const std::string& filter,
                       const std::string& folder, win::DWORD flags, bool save);

// A movable, discardable, zero-filled global block of that size, returned locked; null
// when none can be had.
void* GlobalAllocLocked(std::size_t size);

// A file's bytes in a locked global block of size + 1 bytes, or null when the file cannot
// be read or no block had. The file is the format filled with the name and the argument
// (texts only) when a format is given, else the name. A size of 0 becomes the file's
// length plus 100, a negative size the length plus its absolute value. Up to size bytes
// are read; with `terminate` the text ends after them. Freed with FreeGlobalBuffer.
char* LoadFileToGlobalMemory(const std::string& name, int size, const char* format, const std::string& argument,
                             bool terminate);

// Unlocks and frees the block of a locked pointer; nothing for a pointer of no block.
void FreeGlobalBuffer(void* locked);

// Opens an http or https address with the shell's "open"; any other address is refused
// (false) without being handed on.
bool OpenWebAddress(const std::string& address);

}  // namespace editor::shell
