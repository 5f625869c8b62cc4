// Tools.DownloadFile against the local TLS server, and Tools.StartAsynchDownload with a
// recording helper in the program folder: the folder chosen by free space, the helper's
// line and working folder, the box when no folder has room, and refused requests.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "explorer/support/tests/support_fixture.h"
#include "testkit/row_name.h"

namespace {

namespace fs = std::filesystem;

// Fixture for the download tests: the base fixture supplies the sandbox, the environment and the
// local TLS server, and TempDrive adds a second place with room of its own. A test sets free space
// and old files first, then starts the download, then reads what the recording helper wrote down.
class SupportDownloads : public support_test::SupportTest {
protected:
    // The temporary folder on a drive of its own, with that room.
    void TempDrive(std::uint64_t capacity) {
        // The drive comes first because AddDrive returns the host folder that TMPDIR must point
        // at. The platform state is reset last, once the new value is in place.
        const fs::path temp = box.AddDrive('T', {.free = capacity});
        env_.Set("TMPDIR", temp.string());
        win::ResetPlatformState();
    }
};

// The same path is served by both servers, so the refusal of the second one cannot be put down to
// a missing page.
TEST_F(SupportDownloads, DownloadFileFetchesOnlyFromATrustedServer) {
    server_.Serve("/qmdownloads/ver.txt", "RVDM: 4.1.0.610");
    testkit::TlsServer other(box.Root() / "other.pem");
    other.Serve("/qmdownloads/ver.txt", "RVDM: 9");
    MakeFolder("C:\\dl");
    EXPECT_TRUE(Tools::DownloadFile(server_.Url("/qmdownloads/ver.txt"), "C:\\dl\\ver.txt"));
    EXPECT_EQ("RVDM: 4.1.0.610", Read("C:\\dl\\ver.txt"));
    EXPECT_FALSE(Tools::DownloadFile(server_.Url("/qmdownloads/missing.txt"), "C:\\dl\\missing.txt"));
    EXPECT_FALSE(Tools::DownloadFile(other.Url("/qmdownloads/ver.txt"), "C:\\dl\\other.txt"));
    // A failed download must also leave no file behind, neither for the missing page nor for the
    // other server.
    EXPECT_FALSE(Exists("C:\\dl\\missing.txt"));
    EXPECT_FALSE(Exists("C:\\dl\\other.txt"));
}

TEST_F(SupportDownloads, TheHelperStartsInTheDefaultDownloadFolderWithItsLine) {
    // A size of 0 means unknown and asks for 16 megabytes, so 20000000 free bytes let the default
    // folder on C: be chosen.
    box.SetDrive('C', {.free = 20000000});
    // Both old files must exist beforehand, or the checks at the end that they are gone would
    // prove nothing.
    Write("C:\\QMSGML\\Downloads\\RVDM_M.zip", "old");
    Write("C:\\QMSGML\\Downloads\\RVDM_M_ERR.txt", "old");
    const std::string url = "https://localhost:" + std::to_string(server_.Port()) + "/m.zip?nocache=123";
    ASSERT_TRUE(Tools::StartAsynchDownload(url, "RVDM_M.zip", "RVDM_M_ERR.txt", 0, true));
    const std::string helper = Helper();
    EXPECT_NE(std::string::npos, helper.find("cwd " + Host("C:\\QMSGML\\Downloads").string() + "\n")) << helper;
    // The leading and trailing line breaks pin the whole argument line, so an extra switch or name
    // would fail here. The last argument, true, accounts for /progress, and a slash joins the
    // target to its error file.
    EXPECT_NE(std::string::npos, helper.find("\nline /progress URL:" + url + " RVDM_M.zip/RVDM_M_ERR.txt\n")) << helper;
    EXPECT_FALSE(Exists("C:\\QMSGML\\Downloads\\RVDM_M.zip"));
    EXPECT_FALSE(Exists("C:\\QMSGML\\Downloads\\RVDM_M_ERR.txt"));
}

// An empty error name leaves the slash out of the helper's line, and the error file of an earlier
// run stays because the request does not name it.
TEST_F(SupportDownloads, WithoutAnErrorFileOnlyTheTargetIsNamedAndRemoved) {
    Write("C:\\QMSGML\\Downloads\\RVDM_M.zip", "old");
    Write("C:\\QMSGML\\Downloads\\RVDM_M_ERR.txt", "old");
    ASSERT_TRUE(Tools::StartAsynchDownload("https://localhost/m.zip", "RVDM_M.zip", "", 100, false));
    EXPECT_NE(std::string::npos, Helper().find("\nline URL:https://localhost/m.zip RVDM_M.zip\n"));
    EXPECT_FALSE(Exists("C:\\QMSGML\\Downloads\\RVDM_M.zip"));
    EXPECT_TRUE(Exists("C:\\QMSGML\\Downloads\\RVDM_M_ERR.txt"));
}

TEST_F(SupportDownloads, AFullDefaultFolderFallsBackToANewTemporaryFolder) {
    // With 1000 bytes C: cannot meet the 16 megabytes asked for an unknown size, while the
    // 20000000 on T: can.
    box.SetDrive('C', {.free = 1000});
    TempDrive(20000000);
    ASSERT_TRUE(Tools::StartAsynchDownload("https://localhost/m.zip", "RVDM_M.zip", "RVDM_M_ERR.txt", 0, false));
    // The new folder's name is not fixed, so the test reads it back from the setting and checks
    // only that it begins with T:\.
    const std::string folder = Tools::QMGetSetting(Tools::kAppName, "Settings", "QMDownloadDir", "");
    ASSERT_EQ(0u, folder.find("T:\\")) << folder;
    EXPECT_NE(std::string::npos, Helper().find("cwd " + Host(folder).string()));
}

// One request that fits nowhere. Both drives get the same room, so falling back to the temporary
// folder cannot help.
struct NoRoomRow {
    const char* name;
    std::int32_t size;
    std::uint64_t room;  // of C: and of the temporary folder's drive
    // Puts the temporary folder on C: as well, so that the box names one drive instead of two.
    bool tempOnC;
    const char* needs;
    const char* drives;
};

class SupportDownloadsNoRoom : public SupportDownloads, public ::testing::WithParamInterface<NoRoomRow> {};

TEST_P(SupportDownloadsNoRoom, TheBoxSaysHowMuchAndWhere) {
    // The room and the temporary folder are set and the answer to the box is queued before the
    // call, because the box comes up inside StartAsynchDownload.
    const NoRoomRow& row = GetParam();
    box.SetDrive('C', {.free = row.room});
    if (row.tempOnC) {
        MakeFolder("C:\\tmp");
        env_.Set("TMPDIR", Host("C:\\tmp").string());
        win::ResetPlatformState();
    } else {
        TempDrive(row.room);
    }
    box.Ui().AnswerMessage(win::IDOK, std::string("Quillmark needs at least ") + row.needs + " of free disk space");
    EXPECT_FALSE(Tools::StartAsynchDownload("https://localhost/m.zip", "RVDM_M.zip", "", row.size, false));
    const std::string text = box.Ui().Prompts().at(0).text;
    EXPECT_EQ("Insufficient Disk Space", box.Ui().Prompts().at(0).title);
    EXPECT_NE(std::string::npos, text.find(" in order to download file https://localhost/m.zip, but was unable"));
    EXPECT_NE(std::string::npos, text.find("your default working directory (C:\\QMSGML)")) << text;
    EXPECT_NE(std::string::npos, text.find("\r\n\r\nPlease free up space on disk drive " + std::string(row.drives) +
                                           ", or change your default"))
        << text;
    // A refused request must not leave a helper running or recorded.
    EXPECT_EQ(Support::HelperState::None, Support::DownloadHelperState());
}

// Each row with a size asks for more bytes than its room: 1 against 0, 524288 against 2000, 5000
// against 2000. The box speaks in whole megabytes, so 1 and 5000 bytes both read as 1 megabyte,
// while 524288, exactly half of 1048576, reads as 2.
INSTANTIATE_TEST_SUITE_P(Rows, SupportDownloadsNoRoom,
                         ::testing::Values(NoRoomRow{"Unknown", 0, 2000, false, "16 megabytes", "c: or t:"},
                                           NoRoomRow{"OneMegabyte", 1, 0, false, "1 megabyte", "c: or t:"},
                                           NoRoomRow{"HalfRoundsToEven", 524288, 2000, false, "2 megabytes",
                                                     "c: or t:"},
                                           NoRoomRow{"OneDrive", 5000, 2000, true, "1 megabyte", "c:"}),
                         testkit::RowName());

// Each row breaks one rule: a scheme other than https, a blank in the address, a step to the
// parent folder, a slash in the error name, a blank in the target name. Blanks and the slash are
// the separators of the helper's line, so inside a name they would change how that line is read.
TEST_F(SupportDownloads, UnsafeRequestsStartNothing) {
    for (const auto& [url, file, err] : std::vector<std::tuple<std::string, std::string, std::string>>{
             {"http://localhost/m.zip", "RVDM_M.zip", ""},
             {"https://localhost/m.zip x.zip", "RVDM_M.zip", ""},
             {"https://localhost/m.zip", "..\\RVDM_M.zip", ""},
             {"https://localhost/m.zip", "RVDM_M.zip", "a/b.txt"},
             {"https://localhost/m.zip", "RVDM M.zip", ""}})
        EXPECT_FALSE(Tools::StartAsynchDownload(url, file, err, 0, false)) << url << " " << file << " " << err;
    EXPECT_EQ(Support::HelperState::None, Support::DownloadHelperState());
}

}  // namespace
