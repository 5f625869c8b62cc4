#pragma once
// Byte-for-byte comparison against golden files, with a readable diff on mismatch.
#include <filesystem>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace testkit {

// Compares two byte strings; on a difference the message shows the first differing line
// of each side with visible CR, LF, NUL and high bytes.
::testing::AssertionResult SameBytes(std::string_view expected, std::string_view actual);

// Compares a produced file with a golden file. When the run asked for it (QM_UPDATE_GOLDEN=1
// as the run started) a golden file that differs is rewritten instead, and the comparison
// fails naming the file it rewrote, so an update never passes unseen.
::testing::AssertionResult MatchesGolden(const std::filesystem::path& golden, std::string_view actual);

// Whether golden files that differ are rewritten. The test main sets it from the
// environment the run started with; sandboxes clear QM_UPDATE_GOLDEN, so nothing a test
// or a program sets later turns updating on.
void SetGoldenUpdate(bool update);
bool GoldenUpdate();

// The source tree's path of a fixture: $QM_SOURCE_DIR/<relative>.
std::filesystem::path SourcePath(std::string_view relative);

// Shows bytes readably: "\r", "\n", "\0", "\xNN" for bytes outside printable ASCII.
std::string Visible(std::string_view bytes);

}  // namespace testkit
