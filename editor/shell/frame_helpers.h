#pragma once
// The main frame's helpers that other dialogs use, without a window of their own: the
// file-name prompt and the opening of the maker's web site.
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

// Opens an http or https address with the shell's "open"; any other address is refused
// (false) without being handed on.
bool OpenWebAddress(const std::string& address);

}  // namespace editor::shell
