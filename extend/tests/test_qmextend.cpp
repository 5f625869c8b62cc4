/*
 * Runs the library's exports against a sandbox that stands in for the Windows drives, and judges
 * them by their return value and by the files found on the host afterwards. Tables of rows drive
 * the file emptying, the refused addresses and the archive extraction, while the tick count and
 * the closed port have a test each. Paths go to the exports in Windows form, and HostOf turns the
 * same path into the host file to check.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "libs/abi/QMExtend.h"
#include "platform/clock.h"
#include "platform/last_error.h"
#include "testkit/golden.h"
#include "testkit/library.h"
#include "testkit/row_name.h"
#include "testkit/sandbox.h"

namespace {

namespace fs = std::filesystem;

// The exports of the built libQMExtend.so, bound by name as the programs bind them.
class QMExtend : public ::testing::Test {
protected:
    // A failed assertion here keeps the test body from running, so no export is bound from a
    // library that did not load.
    void SetUp() override { ASSERT_TRUE(lib_.Loaded()) << win::GetLastError(); }

    // Members are built in this order and destroyed in reverse, so the sandbox exists before the
    // library is loaded and outlasts it.
    testkit::Sandbox sandbox_;
    testkit::Library lib_{"qmextend"};
};

struct ZeroCase {
    const char* label;
    const char* path;    // the path handed over
    const char* before;  // content placed at C:\ini\section.ini first, null for none
    bool readOnlyDrive;  // C: refuses writes
    int32_t result;      // 0 failure, 1 done
    const char* after;   // content afterwards, null when the file is not there
};
// GoogleTest finds this overload by the argument's type and prints the label in place of the raw
// bytes of the row.
void PrintTo(const ZeroCase& c, std::ostream* os) { *os << c.label; }

class ZeroFileCase : public QMExtend, public ::testing::WithParamInterface<ZeroCase> {};

TEST_P(ZeroFileCase, EmptiesTheFile) {
    const ZeroCase& c = GetParam();
    fs::path host = sandbox_.HostOf("C:\\ini\\section.ini");
    fs::create_directories(host.parent_path());
    if (c.before != nullptr) testkit::Sandbox::WriteHost(host, c.before);
    // The drive is locked only after the earlier content is in place, and unlocked again right
    // after the call, before the file is looked at.
    if (c.readOnlyDrive) sandbox_.SetDrive('C', {.readOnly = true});
    EXPECT_EQ(QM_BIND(lib_, ZeroFile)(c.path), c.result);
    if (c.readOnlyDrive) sandbox_.SetDrive('C', {});
    EXPECT_EQ(fs::exists(host), c.after != nullptr);
    if (c.after != nullptr) {
        EXPECT_EQ(testkit::Sandbox::ReadHost(host), c.after);
    }
}

// In the failing rows "keep" must survive, which shows that a refused call does not truncate
// first. MissingFolder names a folder other than the one the test creates, so the open itself
// fails.
INSTANTIATE_TEST_SUITE_P(
    Table, ZeroFileCase,
    ::testing::Values(ZeroCase{"FileWithText", "C:\\ini\\section.ini", "[DESKTOP]\r\nUNITS=1\r\n", false, 1, ""},
                      ZeroCase{"NameInOtherCase", "c:\\INI\\SECTION.INI", "x", false, 1, ""},
                      ZeroCase{"MissingFileIsCreated", "C:\\ini\\section.ini", nullptr, false, 1, ""},
                      ZeroCase{"MissingFolder", "C:\\nowhere\\section.ini", nullptr, false, 0, nullptr},
                      ZeroCase{"ReadOnlyDrive", "C:\\ini\\section.ini", "keep", true, 0, "keep"},
                      ZeroCase{"EmptyPath", "", "keep", false, 0, "keep"},
                      ZeroCase{"NullPath", nullptr, "keep", false, 0, "keep"}),
    testkit::RowName());

TEST_F(QMExtend, TickCountIsTheSystemTickCountIn32Bits) {
    auto* tick = QM_BIND(lib_, QMGetTickCount32);
    auto before = win::GetTickCount();
    auto got = static_cast<win::DWORD>(tick());
    auto after = win::GetTickCount();
    // The unsigned differences hold across a wrap: with before 0xFFFFFFFE, got 1 and after 3, the
    // check is 3 <= 5, where comparing the values directly would fail.
    EXPECT_LE(got - before, after - before);  // within [before, after], across a wrap too
}

}  // namespace

namespace {

struct RefusedAddress {
    const char* label;
    const char* url;
};
void PrintTo(const RefusedAddress& c, std::ostream* os) { *os << c.label; }

class DownloadRefused : public QMExtend, public ::testing::WithParamInterface<RefusedAddress> {};

// Only https is fetched: every other address fails before anything is sent or written.
TEST_P(DownloadRefused, FetchesNothingAndWritesNothing) {
    // The target folder exists, so a missing file cannot be put down to a missing folder.
    fs::create_directories(sandbox_.HostOf("C:\\dl"));
    EXPECT_EQ(0, QM_BIND(lib_, DownloadURLToFileDialog)(GetParam().url, "C:\\dl\\file.txt"));
    EXPECT_FALSE(fs::exists(sandbox_.HostOf("C:\\dl\\file.txt")));
}

// Empty passes the null test in Usable, which looks for an empty string only in the file name, so
// the address check has to refuse it.
INSTANTIATE_TEST_SUITE_P(Rows, DownloadRefused,
                         ::testing::Values(RefusedAddress{"Http", "http://127.0.0.1:9/orxl.zip"},
                                           RefusedAddress{"File", "file:///etc/passwd"},
                                           RefusedAddress{"Ftp", "ftp://127.0.0.1/x"},
                                           RefusedAddress{"SchemeOnly", "https://"}, RefusedAddress{"Empty", ""}),
                         [](const auto& info) { return std::string(info.param.label); });

// Here the scheme is https and a host is given, so the failure is expected from the connection and
// not from the scheme.
TEST_F(QMExtend, HttpsToAClosedPortFailsWithoutAFile) {
    fs::create_directories(sandbox_.HostOf("C:\\dl"));
    EXPECT_EQ(0, QM_BIND(lib_, DownloadURLToFileDialog)("https://127.0.0.1:9/orxl.zip", "C:\\dl\\file.txt"));
    EXPECT_FALSE(fs::exists(sandbox_.HostOf("C:\\dl\\file.txt")));
}

struct ArchiveCase {
    const char* label;
    const char* archive;  // fixture of the editor's list update
    int32_t result;
    const char* extracted;  // the member found afterwards in the folder, null for none
};
void PrintTo(const ArchiveCase& c, std::ostream* os) { *os << c.label; }

class ExtractArchive : public QMExtend, public ::testing::WithParamInterface<ArchiveCase> {};

TEST_P(ExtractArchive, ExtractsInsideTheFolderOnly) {
    const ArchiveCase& c = GetParam();
    fs::create_directories(sandbox_.HostOf("C:\\work\\into"));
    fs::copy_file(testkit::SourcePath(std::string("editor/shell/tests/fixtures/orxl/") + c.archive),
                  sandbox_.HostOf("C:\\work\\a.zip"));
    EXPECT_EQ(c.result, QM_BIND(lib_, ExtractZipFile)("C:\\work\\a.zip", "C:\\work\\into", 0));
    std::vector<std::string> found;
    // Only regular files are collected, by their path relative to the target, so the nested
    // archive gives "sub/orxl.ref" without a separate entry for "sub".
    for (const auto& e : fs::recursive_directory_iterator(sandbox_.HostOf("C:\\work\\into"))) {
        if (e.is_regular_file()) found.push_back(fs::relative(e.path(), sandbox_.HostOf("C:\\work\\into")).string());
    }
    // The whole list is compared, so an extra extracted file fails the row just as a missing one
    // does.
    EXPECT_EQ(c.extracted == nullptr ? std::vector<std::string>{} : std::vector<std::string>{c.extracted}, found);
    // This is the folder above the target, where a member named "../orxl.ref" would land.
    EXPECT_FALSE(fs::exists(sandbox_.HostOf("C:\\work\\orxl.ref")));
}

INSTANTIATE_TEST_SUITE_P(Rows, ExtractArchive,
                         ::testing::Values(ArchiveCase{"List", "good.zip", 1, "orxl.ref"},
                                           ArchiveCase{"Nested", "nested.zip", 1, "sub/orxl.ref"},
                                           ArchiveCase{"OutsideTheFolder", "escape.zip", 0, nullptr},
                                           ArchiveCase{"Damaged", "corrupt.zip", 0, nullptr}),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
