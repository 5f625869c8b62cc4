// Every export of the utility library that fills a caller's buffer: those given a size are
// called with a buffer the text fills exactly, one byte larger and one too small; those
// of a fixed size with their longest result. Every buffer is guarded by canaries.
#include <gtest/gtest.h>

#include <string>

#include "libs/tagutil/tests/taglib_binding.h"
#include "testkit/buffer_contract.h"
#include "testkit/guarded_buffer.h"
#include "testkit/sandbox.h"

namespace {

using namespace testkit;

// The row functions capture nothing, so they reach the running test's library through this
// pointer. SetUp sets it and TearDown clears it, so Lib() may only be called between the two.
const tagutil_test::TagLib* theLib = nullptr;

const tagutil_test::TagLib& Lib() { return *theLib; }

constexpr char kIni[] = "CONTRACT.INI";

// The exports take their sizes as signed 32-bit numbers, while the rows are handed unsigned ones.
std::int32_t Size(std::uint32_t n) { return static_cast<std::int32_t>(n); }

// The expected texts must match what SetUp stores: "stored text", "a value" and the ORXL path
// stand in both places, and a change to one without the other fails the row. The QMRegFolder text
// instead ends in the two names its own call passes.
const BufferContract kRows[] = {
    {"GetIniPath", nullptr,
     [](char* b, std::uint32_t n) -> std::int64_t { return QM_BIND(Lib(), GetIniPath)(kIni, b, Size(n)); }, 1, 0,
     Overflow::Parent, 1},
    {"GetSupRefPath", nullptr,
     [](char* b, std::uint32_t n) -> std::int64_t { return QM_BIND(Lib(), GetSupRefPath)(b, Size(n)); }, 0, -1,
     Overflow::Emptied},
    {"GetORXLPath", [] { return std::string("C:\\orxl\\orxl.ref"); },
     [](char* b, std::uint32_t n) -> std::int64_t { return QM_BIND(Lib(), GetORXLPath)(b, Size(n)); }, 0, 0,
     Overflow::Emptied},
    {"GetOurProfileString", [] { return std::string("a value"); },
     [](char* b, std::uint32_t n) -> std::int64_t {
         // SetUp writes this section and key. With its terminator "a value" takes 8 bytes, so a
         // buffer of 7 has room for only 6 of its characters.
         return QM_BIND(Lib(), GetOurProfileString)("Sect", "key", "", b, Size(n), kIni);
     },
     kLength, kSizeLess1, Overflow::Cut},
    {"ReadRegistryString", [] { return std::string("stored text"); },
     [](char* b, std::uint32_t n) -> std::int64_t {
         return QM_BIND(Lib(), ReadRegistryString)("Contract", "Folder", "Name", b, Size(n));
     },
     1, 0, Overflow::Untouched},
    {"QMRegFolder", [] { return std::string("Software\\Quillmark\\Contract\\Folder"); },
     [](char* b, std::uint32_t n) -> std::int64_t {
         // This export takes the size by pointer, so each call gets a local of its own and nothing
         // written to it can reach another call.
         std::int32_t length = Size(n);
         return QM_BIND(Lib(), QMRegFolder)("Contract", "Folder", b, &length);
     },
     1, 0, Overflow::Untouched},
};

// Stores the values that the rows read back before each test. A failed ASSERT here ends the test
// before its body runs, so a row is never checked against a value that was not stored.
class TagUtilBufferContract : public ::testing::TestWithParam<std::tuple<BufferContract, BufferFit>> {
protected:
    void SetUp() override {
        theLib = &lib_;
        ASSERT_EQ(1, QM_BIND(lib_, WriteRegistryString)("Contract", "Folder", "Name", "stored text"));
        ASSERT_EQ(1, QM_BIND(lib_, WriteRegistryString)("FrontEnd", "Settings", "ORXL Path", "C:\\orxl\\orxl.ref"));
        char path[300] = {};
        // The library itself is asked where the file belongs, so the file lies on the path it
        // gives for kIni; HostOf turns that path into one the host can write.
        ASSERT_EQ(1, QM_BIND(lib_, GetIniPath)(kIni, path, sizeof path));
        Sandbox::WriteHost(box_.HostOf(path), "[Sect]\r\nkey=a value\r\n");
    }
    void TearDown() override { theLib = nullptr; }

    // Declared before lib_, so the sandbox is built first and destroyed last, and the library
    // lives wholly within it.
    Sandbox box_;
    tagutil_test::TagLib lib_;
};

TEST_P(TagUtilBufferContract, WritesNoMoreThanTheSizeAndCutsOrFailsAsDefined) {
    CheckBufferContract(std::get<0>(GetParam()), std::get<1>(GetParam()));
}

// Pairs each row with each fit, so a new row is tested with all the fits without further code.
INSTANTIATE_TEST_SUITE_P(Rows, TagUtilBufferContract,
                         ::testing::Combine(::testing::ValuesIn(kRows), ::testing::ValuesIn(kBufferFits)),
                         [](const auto& info) {
                             return BufferContractName(std::get<0>(info.param), std::get<1>(info.param));
                         });

class TagUtilFixedBuffer : public ::testing::Test {
protected:
    Sandbox box_;
    tagutil_test::TagLib lib_;
};

// The directory part has 302 characters and is cut to 255 plus the terminator. The extension keeps
// its dot within that limit, which leaves 254 of its letters, and "C:" fills the 3 drive bytes
// exactly.
TEST_F(TagUtilFixedBuffer, SplitPathCutsEachPartToItsFixedSize) {
    const std::string longDir = "\\" + std::string(300, 'd') + "\\";
    const std::string path = "C:" + longDir + std::string(300, 'n') + "." + std::string(300, 'e');
    GuardedBuffer drive(3), dir(256), name(256), ext(256);
    EXPECT_EQ(1, QM_BIND(lib_, SplitPath)(path.c_str(), drive.Data(), dir.Data(), name.Data(), ext.Data()));
    for (const GuardedBuffer* part : {&drive, &dir, &name, &ext}) EXPECT_TRUE(part->Intact());
    EXPECT_EQ("C:", drive.Text());
    EXPECT_EQ(longDir.substr(0, 255), dir.Text());
    EXPECT_EQ(std::string(255, 'n'), name.Text());
    EXPECT_EQ("." + std::string(254, 'e'), ext.Text());
}

// A section number such as "01 33 00" has 8 characters, so with its terminator it fills 9 bytes
// exactly. Only the first file holds an <SCN> line; the second is the one HasAddSec is expected to
// name.
TEST_F(TagUtilFixedBuffer, SectionNumbersFitTheirNineAndFifteenBytes) {
    const std::string folder = "C:\\job\\sections";
    Sandbox::WriteHost(box_.HostOf(folder + "\\01 33 00.sec"), "<SCN>01 33 00\r\n");
    Sandbox::WriteHost(box_.HostOf(folder + "\\01 42 00.sec"), "x");
    GuardedBuffer sub(9), add(9), used(15);
    EXPECT_EQ(1, QM_BIND(lib_, HasSubSec)("", folder.c_str(), sub.Data()));
    EXPECT_EQ(1, QM_BIND(lib_, HasAddSec)("", folder.c_str(), add.Data()));
    QM_BIND(lib_, ChekSubFmtAnySec)("job", folder.c_str(), used.Data());
    for (const GuardedBuffer* b : {&sub, &add, &used}) EXPECT_TRUE(b->Intact());
    EXPECT_EQ("01 33 00", sub.Text());
    EXPECT_EQ("01 42 00", add.Text());
    EXPECT_EQ("01 33 00", used.Text());
}

// The expected name starts after the first 6 characters of the file and is cut to 9, which with
// the terminator fills the 10 bytes.
TEST_F(TagUtilFixedBuffer, TheDefaultMasterFitsItsTenBytes) {
    Sandbox::WriteHost(box_.HostOf("C:\\job\\wjob.drv"), "123456MASTERNAMEXYZ");
    GuardedBuffer master(10);
    QM_BIND(lib_, QMJobDefaultMaster)(master.Data(), "C:\\job");
    EXPECT_TRUE(master.Intact());
    EXPECT_EQ("MASTERNAM", master.Text());
}

// The line of 100 characters is longer than the 40 asked for, so all 40 bytes hold text and no
// room is left for a terminator. That is why the check compares Bytes().
TEST_F(TagUtilFixedBuffer, AFileReadFillsAtMostTheLengthGiven) {
    Sandbox::WriteHost(box_.HostOf("C:\\long.txt"), std::string(100, 'x') + "\r\n");
    GuardedBuffer kept(40), whole(40);
    EXPECT_EQ(40, QM_BIND(lib_, QMGetFile)("C:\\long.txt", whole.Data(), 40, 0));
    EXPECT_EQ(40, QM_BIND(lib_, QMGetFile)("C:\\long.txt", kept.Data(), 40, 1));
    EXPECT_TRUE(whole.Intact());
    EXPECT_TRUE(kept.Intact());
    EXPECT_EQ(std::string(40, 'x'), whole.Bytes());
}

}  // namespace
