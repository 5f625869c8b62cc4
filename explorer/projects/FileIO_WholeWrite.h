#pragma once
// A project file replaced whole through a temporary file beside it, telling a failed write
// from a failed rename so that each caller can report them as it does.
#include <string>

namespace FileIO {

enum class WriteResult { Written, WriteFailed, RenameFailed };

// Puts the text in place of the file; on failure the old file stays whole and the cause
// is the pending error.
WriteResult WriteWhole(const std::string& path, const std::string& text);

}  // namespace FileIO
