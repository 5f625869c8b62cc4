#pragma once
// Opening what a link in a document names. Links come from documents, so only web and
// mail addresses and existing document files (after the user agreed) are opened; anything
// else, a program or a script above all, is refused with a warning.
#include <string>
#include <string_view>

namespace editor::view {

// Whether a name read from a document is a plain section name: letters, digits, blanks,
// ".", "-" and "_", never "..", a separator, a drive or a wildcard.
bool IsPlainSectionName(std::string_view name);

// Whether a path names an existing file (not a folder).
bool FileExists(const std::string& path);

// Whether the path's extension is one of the editor's own kinds (.sec .prn .rpt .toc).
bool IsEditorFileKind(std::string_view path);

// Opens a hyperlink's address: http, https and mailto addresses through the shell's
// "open"; an existing file of a document kind after Yes to "Open the file %s?" (the
// editor's kinds in an editor window, the others with another application). 1 when
// something was opened, 0 when it was refused, declined or could not be opened.
int OpenHyperlink(std::string_view address);

}  // namespace editor::view
