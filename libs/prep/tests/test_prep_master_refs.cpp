// The master reference list through the library's exports: MASTER.REF gathered from the
// master's sections in both forms, its index records pointing at the organisation tag and
// at each identifier line, the index of an existing list by line starts, and a master
// folder that refuses files.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "libs/abi/QmPrep32.h"
#include "libs/prep/prep_settings.h"
#include "platform/profile.h"
#include "testkit/golden.h"
#include "testkit/library.h"
#include "testkit/sandbox.h"

namespace {

namespace fs = std::filesystem;

// Both numbers are byte offsets into the reference list, not line numbers.
struct IndexEntry {
    std::string identifier;
    int32_t organization;
    int32_t line;
};

// Reads four bytes with the lowest first, so 01 02 00 00 gives 513. The cast to unsigned char
// keeps bytes of 0x80 and above from spreading their sign into the higher bits.
int32_t Number(const std::string& bytes, std::size_t at) {
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return static_cast<int32_t>(value);
}

// A record has 39 bytes: the identifier in the first 31, ended by a NUL, then the two offsets at
// 31 and 35. A tail shorter than a record is ignored, so callers that care check the size
// themselves.
std::vector<IndexEntry> Records(const std::string& bytes) {
    std::vector<IndexEntry> records;
    for (std::size_t at = 0; at + 39 <= bytes.size(); at += 39)
        records.push_back({std::string(bytes.c_str() + at), Number(bytes, at + 31), Number(bytes, at + 35)});
    return records;
}

class PrepMasterRefs : public ::testing::Test {
protected:
    static constexpr const char* kMaster = "C:\\MASTERS\\REFS";

    // The sources are copied into the sandbox because the library writes its list and index into
    // the master folder, which must not touch the fixtures.
    PrepMasterRefs() {
        folder_ = sandbox_.HostOf(kMaster);
        fs::create_directories(folder_);
        fs::copy(testkit::SourcePath("libs/prep/tests/fixtures/master_refs/sources"), folder_,
                 fs::copy_options::recursive);
    }
    std::string Read(const char* name) { return testkit::Sandbox::ReadHost(folder_ / name); }

    testkit::Sandbox sandbox_;
    testkit::Library lib_{"QmPrep32"};
    fs::path folder_;
};

class PrepMasterRefsForm : public PrepMasterRefs, public ::testing::WithParamInterface<const char*> {};

// Runs once for each form, chosen in the settings file before the list is built. The list is
// compared whole with its golden file, then each index record is followed into it.
TEST_P(PrepMasterRefsForm, TheListGathersEveryBlockAndTheIndexPointsIntoIt) {
    const bool xml = std::strcmp(GetParam(), "xml") == 0;
    win::WritePrivateProfileString("QMEditor", "USEXMLFORMAT", xml ? "1" : "0", qmprep::MainSettingsFile().c_str());
    EXPECT_EQ(1, QM_BIND(lib_, BuildMRL)(kMaster));
    const std::string list = Read("MASTER.REF");
    EXPECT_TRUE(testkit::MatchesGolden(
        testkit::SourcePath("libs/prep/tests/fixtures/master_refs/expected") / (std::string(GetParam()) + ".REF"),
        list));
    const std::string index = Read("MASTER.WKY");
    ASSERT_EQ(0u, index.size() % 39);
    const std::vector<IndexEntry> records = Records(index);
    ASSERT_EQ(7u, records.size());
    // This identifier has 30 characters, which with its NUL fills the 31-byte field exactly.
    EXPECT_EQ("AMTB 1234567890123456789012345", records[1].identifier);
    for (const IndexEntry& record : records) {
        EXPECT_EQ(0, list.compare(static_cast<std::size_t>(record.organization), 5, "<ORG>")) << record.identifier;
        const std::string line = list.substr(static_cast<std::size_t>(record.line), 120);
        // Only the start is compared, so the identifier in the list may go on beyond what the
        // index holds. In the list the line may begin with an ENG tag before the identifier.
        EXPECT_TRUE(line.starts_with("<RID>" + record.identifier) || line.starts_with("<ENG><RID>" + record.identifier))
            << record.identifier;
    }
    EXPECT_FALSE(fs::exists(folder_ / "~relproc.tmp"));
}

INSTANTIATE_TEST_SUITE_P(Forms, PrepMasterRefsForm, ::testing::Values("sgml", "xml"),
                         [](const auto& info) { return std::string(info.param); });

// RefIndex works from a finished list, so one is built first and its own index removed. With 1 as
// the second argument the records go to SUPP.WKY and MASTER.WKY is not made again. Success is 0
// here, whereas BuildMRL returns 1.
TEST_F(PrepMasterRefs, TheIndexOfAListGivesTheStartsOfItsLines) {
    ASSERT_EQ(1, QM_BIND(lib_, BuildMRL)(kMaster));
    const std::string list = Read("MASTER.REF");
    fs::remove(folder_ / "MASTER.WKY");
    const std::string path = std::string(kMaster) + "\\MASTER.REF";
    EXPECT_EQ(0, QM_BIND(lib_, RefIndex)(path.c_str(), 1));
    EXPECT_FALSE(fs::exists(folder_ / "MASTER.WKY"));
    const std::vector<IndexEntry> records = Records(Read("SUPP.WKY"));
    ASSERT_EQ(7u, records.size());
    for (const IndexEntry& record : records) {
        // An offset starts a line if it is 0 or follows a newline. These offsets therefore need
        // not hit the tags themselves, which are only looked for within a short stretch after
        // them.
        const auto start = [&](int32_t at) { return at == 0 || list[static_cast<std::size_t>(at) - 1] == '\n'; };
        EXPECT_TRUE(start(record.organization) && start(record.line)) << record.identifier;
        EXPECT_NE(std::string::npos, list.substr(static_cast<std::size_t>(record.organization), 40).find("<REF>"));
        EXPECT_NE(std::string::npos, list.substr(static_cast<std::size_t>(record.line), 60).find("<RID>"));
    }
}

// The answer given to the message comes back as the result, so a failure returns IDOK where a
// success returns 0.
TEST_F(PrepMasterRefs, AListThatCannotBeOpenedIsNamedInAMessage) {
    sandbox_.Ui().AnswerMessage(win::IDOK, "C:\\MASTERS\\REFS\\NONE.REF");
    EXPECT_EQ(win::IDOK, QM_BIND(lib_, RefIndex)("C:\\MASTERS\\REFS\\NONE.REF", 0));
    EXPECT_FALSE(fs::exists(folder_ / "MASTER.WKY"));
}

// The sources are placed on the read-only drive through its host path, and the library then meets
// the drive as M:. It must show the message, return 0 and leave no list behind.
TEST_F(PrepMasterRefs, AMasterThatRefusesFilesIsToldAndLeftAlone) {
    const fs::path cd = sandbox_.AddDrive('M', {.type = "cdrom", .readOnly = true});
    fs::copy(folder_, cd / "REFS", fs::copy_options::recursive);
    sandbox_.Ui().AnswerMessage(win::IDOK, "Cannot write to master directory.\nMaster may be on CD.");
    EXPECT_EQ(0, QM_BIND(lib_, BuildMRL)("M:\\REFS"));
    EXPECT_FALSE(fs::exists(cd / "REFS" / "MASTER.REF"));
    EXPECT_TRUE(sandbox_.Ui().Done());
}

}  // namespace
