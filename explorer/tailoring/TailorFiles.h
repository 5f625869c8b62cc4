#pragma once
// The whole-file writes of tailoring: a section rewritten, the report, the work file.
#include <string>

namespace Tailoring {

// Replaces the file with the text through the atomic writer. A file another handle holds
// without sharing writes (as the editor holds an open section) raises VB error 70, as do a
// read-only drive or file; other refusals raise the VB error of the platform's last error.
// The old file stays whole on any failure.
void ReplaceOrRaise(const std::string& path, const std::string& text);

}  // namespace Tailoring
