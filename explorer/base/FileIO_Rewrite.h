#pragma once
// Rewriting a user's file whose old text goes to the recycle bin: a copy of the old file
// is put into the Trash, then the new text replaces the file atomically, so the path
// always holds the old or the new text whole.
#include <string>

namespace FileIO {

// True when the new text was written; a failed write leaves the old file and is reported
// by PutFileBuf. A file that cannot be copied into the Trash (a drive that takes no writes)
// is not written either.
bool RewriteToRecycleBin(const std::string& path, const std::string& text);

}  // namespace FileIO
