#pragma once
// The whole-file writes of tailoring: a section rewritten, the report, the work file.
#include <cstdint>
#include <string>

namespace Tailoring {

// VB's "Permission denied", the error ReplaceOrRaise raises for a file it may not write.
inline constexpr std::int32_t kPermissionDenied = 70;

// Replaces the file with the text through the atomic writer. A file another handle holds
// without sharing writes (as the editor holds an open section) raises VB error 70, as do a
// read-only drive or file; other refusals raise the VB error of the platform's last error.
// The old file stays whole on any failure.
void ReplaceOrRaise(const std::string& path, const std::string& text);

}  // namespace Tailoring
