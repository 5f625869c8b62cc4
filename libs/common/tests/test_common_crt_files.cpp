// The run-time library's file calls by Windows path: _open's flags and refusals, and
// fopen's text mode writing and reading CR LF.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "libs/common/crt_files.h"
#include "testkit/sandbox.h"

namespace {

namespace crt = qmcommon::crt;
using testkit::Sandbox;

// c stays an int until it is known not to be EOF; as a char, the byte 0xFF could be taken for the
// end of the file. The caller still has to close the stream.
std::string ReadAll(std::FILE* file) {
    std::string text;
    for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) text += static_cast<char>(c);
    return text;
}

TEST(CommonCrtFiles, TextModeWritesAndReadsCrLf) {
    Sandbox box;
    std::FILE* out = qmcommon::FOpen("C:\\Text.txt", "w");
    ASSERT_NE(nullptr, out);
    std::fputs("one\ntwo\n", out);
    // Closing flushes the stream's buffer, so this must come before the bytes are read from the
    // host file.
    std::fclose(out);
    EXPECT_EQ("one\r\ntwo\r\n", Sandbox::ReadHost(box.HostOf("C:\\Text.txt")));

    // The path differs from the written one in case only and must still find the same file.
    // Reading as text turns each CR LF back into one line feed.
    std::FILE* in = qmcommon::FOpen("c:\\TEXT.TXT", "rt");
    ASSERT_NE(nullptr, in);
    EXPECT_EQ("one\ntwo\n", ReadAll(in));
    std::fclose(in);

    // Binary mode leaves the bytes alone, so the CR LF pairs show up here.
    std::FILE* binary = qmcommon::FOpen("C:\\Text.txt", "rb");
    ASSERT_NE(nullptr, binary);
    EXPECT_EQ("one\r\ntwo\r\n", ReadAll(binary));
    std::fclose(binary);
}

TEST(CommonCrtFiles, StreamRefusals) {
    Sandbox box;
    // A call that succeeds need not clear errno, so it is zeroed first; otherwise an older value
    // could satisfy the EINVAL check.
    errno = 0;
    EXPECT_EQ(nullptr, qmcommon::FOpen(nullptr, "r"));
    EXPECT_EQ(EINVAL, errno);
    EXPECT_EQ(nullptr, qmcommon::FOpen("C:\\x.txt", nullptr));
    EXPECT_EQ(nullptr, qmcommon::FOpen("C:\\Missing.txt", "r"));
    // A drive of type cdrom refuses to open a file for writing, so the new file is not created.
    box.AddDrive('R', {.type = "cdrom"});
    EXPECT_EQ(nullptr, qmcommon::FOpen("R:\\New.txt", "w"));
}

struct OpenCase {
    const char* label;
    const char* path;
    // Flags in the run-time library's own values (crt::k...), not those of the host's open().
    int32_t flags;
    int err;  // 0: opens
};

class CommonCrtOpen : public ::testing::TestWithParam<OpenCase> {};

// Each row gets a sandbox of its own, so a file created by one row cannot change what another
// finds.
TEST_P(CommonCrtOpen, OpensOrSetsErrno) {
    Sandbox box;
    Sandbox::WriteHost(box.HostOf("C:\\Old.txt"), "old");
    box.AddDrive('R', {.readOnly = true});
    // The file is put there by its host path, because the Windows path of this drive refuses
    // writing. The drive must be added before its folder can be asked for.
    Sandbox::WriteHost(box.DriveFolder('R') / "Old.txt", "old");
    errno = 0;
    const int32_t fd = qmcommon::Open(GetParam().path, GetParam().flags, 0);
    // errno counts only after a failed open; an opened file is taken as 0, whatever errno holds.
    EXPECT_EQ(GetParam().err, fd < 0 ? errno : 0);
    if (fd >= 0) ::close(fd);
}

// Truncating changes the file, so kTrunc is refused on the read-only drive even with read access.
// The access value 3 is none of the three modes (read, write, both), and text and binary exclude
// each other; both are refused with EINVAL although the file exists.
INSTANTIATE_TEST_SUITE_P(
    Table, CommonCrtOpen,
    ::testing::Values(OpenCase{"ReadExisting", "C:\\old.TXT", crt::kRdOnly, 0},
                      OpenCase{"CreateNew", "C:\\New.txt", crt::kWrOnly | crt::kCreat, 0},
                      OpenCase{"ExclusiveOverExisting", "C:\\Old.txt", crt::kWrOnly | crt::kCreat | crt::kExcl, EEXIST},
                      OpenCase{"ReadMissing", "C:\\Missing.txt", crt::kRdOnly, ENOENT},
                      OpenCase{"ReadOnReadOnlyDrive", "R:\\Old.txt", crt::kRdOnly, 0},
                      OpenCase{"WriteOnReadOnlyDrive", "R:\\Old.txt", crt::kRdWr, EACCES},
                      OpenCase{"TruncateOnReadOnlyDrive", "R:\\Old.txt", crt::kRdOnly | crt::kTrunc, EACCES},
                      OpenCase{"BadAccess", "C:\\Old.txt", 3, EINVAL},
                      OpenCase{"TextAndBinary", "C:\\Old.txt", crt::kText | crt::kBinary, EINVAL},
                      OpenCase{"NullPath", nullptr, crt::kRdOnly, EINVAL}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
