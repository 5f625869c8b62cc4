#pragma once
// Whole tagged files in global buffers, loaded and saved with the conversion of the
// line-break marker, and the streams and deletions by formatted path of the reports.
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace qmprep {

// The line-break marker of tagged text, and its tag form.
constexpr char kBreakMarker = '\x14';
constexpr const char* kBreakTag = "<BRK/>";

// The text with every line-break marker written as "<BRK/>".
std::string MarkersToBreakTags(std::string_view text);

// The same appended to `out`.
void AppendMarkersAsBreakTags(std::string& out, std::string_view text);

// The path a format names when filled with two texts (either may be null when the
// format does not use it); the first text itself for a null format; empty when the format
// does not fit its texts.
std::string PathAt(const char* format, const char* first, const char* second);

// The size argument's forms: no size given, and the slack of a quarter (at least 12,000).
constexpr int32_t kNoSize = 0;
constexpr int32_t kQuarterSlack = -1;

// The whole file in a new global buffer (zero-filled, so terminated), or null when it
// cannot be opened or the buffer cannot be had. `size` above 0 reads at most that many
// bytes; otherwise the buffer holds the file and a slack: a quarter of its length but at
// least 12,000 bytes for -1, 5,000 bytes for a null `size`, the negated value for others
// (none for 0). `size` receives the buffer size. With `convert`, every "<BRK/>" becomes
// the line-break marker. Free the buffer with FreeGlobalBuffer.
char* LoadTextFile(const char* format, const char* first, const char* second, int32_t* size, bool convert);

// Writes the text (cut after "</SEC>" and, when whole, the line end behind it) to the
// formatted path: a new version put in place when whole, or appended behind the head and
// "<SEC ...>" tag with `append`. In the XML form the marker is written as "<BRK/>".
// 1 written, 0 when the file cannot be written (the old file then stays whole).
int32_t SaveTextFile(const char* text, const char* format, const char* first, const char* second, bool append);

// Writes the text as SaveTextFile does (without `append`, and cut right after "</SEC>") to
// a file of the print folder, through PrintFile: put in place when whole, not synced. 1
// written, 0 when it cannot be.
int32_t SavePrintFile(const char* text, const std::string& path);

// The supplemental reference list ("Supp Ref Path" of the settings store, else SUPP.REF
// in the fallback folder) loaded with 5,000 bytes of slack and "<BRK/>" converted; null
// when neither loads.
char* ReadSuppRefPath(const char* fallbackFolder);

// The stream opened in text mode ("w", "a+", "r") on the formatted path, or null.
std::FILE* OpenFileAt(const char* mode, const char* format, const char* first, const char* second);

// Deletes the file at the formatted path.
void DeleteFileAt(const char* format, const char* first, const char* second);

}  // namespace qmprep
