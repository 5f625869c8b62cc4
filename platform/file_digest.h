#pragma once
// The SHA-256 digest of a file, so a download can be checked against the digest its
// publisher announced before anything uses it.
#include <optional>
#include <string>
#include <string_view>

namespace win {

// The digest of the file at the Windows path as 64 lower-case hex digits; nothing when the
// file cannot be read.
std::optional<std::string> FileSha256(std::string_view winPath);

}  // namespace win
