#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "libs/abi/QMExtend.h"
#include "platform/clock.h"
#include "platform/last_error.h"
#include "testkit/library.h"
#include "testkit/row_name.h"
#include "testkit/sandbox.h"

namespace {

namespace fs = std::filesystem;

// The exports of the built libQMExtend.so, bound by name as the programs bind them.
class QMExtend : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(lib_.Loaded()) << win::GetLastError(); }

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
void PrintTo(const ZeroCase& c, std::ostream* os) {
    *os << c.label;
}

class ZeroFileCase : public QMExtend, public ::testing::WithParamInterface<ZeroCase> {};

TEST_P(ZeroFileCase, EmptiesTheFile) {
    const ZeroCase& c = GetParam();
    fs::path host = sandbox_.HostOf("C:\\ini\\section.ini");
    fs::create_directories(host.parent_path());
    if (c.before != nullptr) testkit::Sandbox::WriteHost(host, c.before);
    if (c.readOnlyDrive) sandbox_.SetDrive('C', {.readOnly = true});
    EXPECT_EQ(QM_BIND(lib_, ZeroFile)(c.path), c.result);
    if (c.readOnlyDrive) sandbox_.SetDrive('C', {});
    EXPECT_EQ(fs::exists(host), c.after != nullptr);
    if (c.after != nullptr) {
        EXPECT_EQ(testkit::Sandbox::ReadHost(host), c.after);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, ZeroFileCase,
    ::testing::Values(
        ZeroCase{"FileWithText", "C:\\ini\\section.ini", "[DESKTOP]\r\nUNITS=1\r\n", false, 1, ""},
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
    EXPECT_LE(got - before, after - before);  // within [before, after], across a wrap too
}

}  // namespace
