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

// Compares a produced file with a golden file. With QM_UPDATE_GOLDEN=1 in the
// environment the golden file is written instead (to make or refresh a fixture).
::testing::AssertionResult MatchesGolden(const std::filesystem::path& golden,
                                         std::string_view actual);

// The source tree's path of a fixture: $QM_SOURCE_DIR/<relative>.
std::filesystem::path SourcePath(std::string_view relative);

// Shows bytes readably: "\r", "\n", "\0", "\xNN" for bytes outside printable ASCII.
std::string Visible(std::string_view bytes);

}  // namespace testkit
