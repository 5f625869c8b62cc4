#pragma once
// Reading the backup information file (BackupDataFile) that every backup carries. A reader
// relies only on the value lines
//   <META NAME="key" DATA="value"/>
// found by searching the whole text; the head line and the indentation play no part. A
// key counts only where a line begins (after its blanks), so that a value holding such a
// text (a title, say) cannot stand for a key.
#include <string>
#include <string_view>

namespace BackupDataFile {

// The value of the key in the file's text: the opening "<META NAME=" + quote + key + quote
// + " DATA=" + quote is found without regard to case (the first occurrence that begins a
// line counts), and the value runs to the next quote that is followed by "/>" (an exact
// match). Empty when the key or the end is missing.
std::string Value(std::string_view info, std::string_view key);

}  // namespace BackupDataFile
