// The update check against the local TLS server as the web host: the master set's message
// and offer by the version file and the last installed master, the refusals, the quiet
// start-up check, the About box's dialog, and the unattended download through a recording
// helper.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "explorer/projects/LoadData_Masters.h"
#include "explorer/support/UpdateCheck.h"
#include "explorer/support/tests/support_fixture.h"
#include "testkit/row_name.h"
#include "testkit/scoped_env.h"

namespace {

namespace fs = std::filesystem;

// Announced in the version text and expected back in the settings in the same lower-case form; no
// archive with this digest is served by these tests.
constexpr const char* kDigest = "9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08";
// The check appends "?nocache=" and a changing part to this path, so the tests compare only the
// start of the request.
constexpr const char* kVersionPath = "/qmdownloads/qmversion/qmversion2.txt";

class SupportUpdateCheck : public support_test::SupportTest {
protected:
    void SetUp() override {
        SupportTest::SetUp();
        Startup::Globals().sVersion = "4.1.0.610";
        // The port is known only once the base fixture has its server, so this follows the base
        // SetUp.
        Set("Settings", "Web Host", Host());
    }
    void TearDown() override {
        // The form registration is emptied before the base fixture goes down, so that it does not
        // carry over into the next test.
        Support::RegisterVerInfoForm({});
        SupportTest::TearDown();
    }
    std::string Host() const { return "https://localhost:" + std::to_string(server_.Port()); }
    std::string Archive() const { return Host() + "/qmdownloads/rvdm/RVDM_M.zip"; }
    // The markers stand in the order in which the reader looks for them, with the software version
    // first. Passing false for the digest drops only the last line, which makes an archive that
    // cannot be verified.
    std::string VersionText(const std::string& software, const std::string& url, bool digest = true) const {
        return software + "\r\nRVDM: 2026.03.15\r\nURL: " + url + "\r\nSIZE: 1000\r\n" +
               (digest ? std::string("SHA256: ") + kDigest + "\r\n" : "");
    }
    // A connected master RVDM, with the Date of its last installation when given.
    void ConnectMaster(const std::string& lastDate) {
        // With an empty date the folder is made but no Rvdm_Last.qmb is written, which gives a
        // connected master of unknown age.
        MakeFolder("C:\\QM\\Masters\\RVDM");
        if (!lastDate.empty())
            Write("C:\\QM\\Masters\\RVDM\\Rvdm_Last.qmb", "<META NAME=\"Date\" DATA=\"" + lastDate + "\"/>\r\n");
        Set("Masters", "RVDM", "C:\\QM\\Masters\\RVDM,n,n,n");
        // The connection is stored as a setting and takes effect when the masters are read, so
        // this must come after Set.
        LoadData::ReadMasters();
    }
    bool Check(bool showAlways, bool unattended) {
        // The unattended flag is passed twice, so these tests switch both arguments together. The
        // two members in braces receive the paths the check reports.
        return Tools::CheckSoftwareVersion(0, showAlways, unattended, unattended, {filePath, errorPath});
    }

    std::string filePath, errorPath;
};

// The result is 1 when an update is offered, 0 when there is nothing to offer and -1 when the
// archive cannot be verified.
struct UpdateCheckInfoRow {
    const char* name;
    const char* lastDate;  // nullptr: no master connected; "": none installed
    // False puts the archive on another host than the Web Host setting, which is enough to have it
    // refused.
    bool onHost;
    int result;
    const char* message;
    int adjust;
};

class SupportUpdateInfo : public SupportUpdateCheck, public ::testing::WithParamInterface<UpdateCheckInfoRow> {};

TEST_P(SupportUpdateInfo, TheMastersMessageAndOffer) {
    const UpdateCheckInfoRow& row = GetParam();
    // A null pointer and an empty string differ here: the first connects no master at all, the
    // second connects one without a date.
    if (row.lastDate != nullptr) ConnectMaster(row.lastDate);
    std::string message, url;
    // Starting at -1 makes sure that the 1000 checked below was really written by the call.
    std::int32_t size = -1;
    std::int16_t adjust = 0;
    const std::string text = VersionText("4.1.0.610", row.onHost ? Archive() : "https://elsewhere.test/m.zip");
    EXPECT_EQ(row.result, Tools::GetRVDMUpdateInfo(text, message, url, size, adjust));
    EXPECT_EQ(row.message, message);
    EXPECT_EQ(row.adjust, adjust);
    // For a refused archive the address and size are not checked, only the message, the result and
    // the adjustment.
    if (row.result >= 0) {
        EXPECT_EQ(Archive(), url);
        EXPECT_EQ(1000, size);
    }
}

// The master's date is shown just as stored, "3/14/26" or "3/15/2026", while the web date
// 2026.03.15 is shown as 03/15/26. "OffTheHost" has the same dates as "Older", so the address
// alone turns its result from 1 into -1 and adds the last sentence.
INSTANTIATE_TEST_SUITE_P(
    Rows, SupportUpdateInfo,
    ::testing::Values(
        UpdateCheckInfoRow{"NoMaster", nullptr, true, 0,
                           "You are not currently using a RVDM Master.  The current web version is dated 03/15/26.", 0},
        UpdateCheckInfoRow{
            "AgeUnknown", "", true, 1,
            "You have a RVDM Master, but Quillmark cannot determine how old it is.  The current web version is "
            "dated 03/15/26.",
            0},
        UpdateCheckInfoRow{"Older", "3/14/26", true, 1,
                           "Your RVDM Master (dated 3/14/26) is older than the current web release (dated 03/15/26).",
                           0},
        UpdateCheckInfoRow{"Current", "3/15/2026", true, 0,
                           "Your RVDM Master (dated 3/15/2026) is the most current available.", 1},
        UpdateCheckInfoRow{
            "OffTheHost", "3/14/26", false, -1,
            "Your RVDM Master (dated 3/14/26) is older than the current web release (dated 03/15/26).  Quillmark "
            "cannot verify the current web version's archive, so it cannot obtain it.",
            0}),
    testkit::RowName());

// Software and master both equal what the web offers, and the caller did not ask to be shown the
// result either way, so the single request must pass without any prompt.
TEST_F(SupportUpdateCheck, AQuietCheckWithNothingNewShowsNothing) {
    ConnectMaster("3/15/26");
    server_.Serve(kVersionPath, VersionText("4.1.0.610", Archive()));
    EXPECT_FALSE(Check(false, false));
    EXPECT_TRUE(box.Ui().Prompts().empty());
    ASSERT_EQ(1u, server_.Requests().size());
    // Position 0 means that the request begins with the path; what follows "nocache=" is left
    // open.
    EXPECT_EQ(0u, server_.Requests()[0].find(std::string(kVersionPath) + "?nocache="));
}

TEST_F(SupportUpdateCheck, TheAboutBoxSeesTheDialogWithTheVersionsCompared) {
    ConnectMaster("3/15/26");
    // The last field is compared as a number: 99 is less than 610, so the installed version is the
    // newer one, although as text "99" would sort after "610".
    server_.Serve(kVersionPath, VersionText("4.1.0.99", Archive()));
    Support::VerInfoForm seen;
    box.Ui().AnswerForm("frmVerInfo", [&](ui::ModalForm& form) {
        // The form is copied while it is open, so that its state can be examined after the check
        // has returned. The cast to a reference throws if another kind of form turns up.
        seen = dynamic_cast<Support::VerInfoForm&>(form);
        return win::IDCANCEL;
    });
    EXPECT_FALSE(Check(true, false));
    EXPECT_EQ(
        "Your Quillmark software (version 4.1.0.610) is newer than the current web release (version "
        "4.1.0.99).\r\nYour RVDM Master (dated 3/15/26) is the most current available.",
        seen.sVerStr);
    EXPECT_TRUE(seen.bReadme);
    EXPECT_TRUE(seen.bWeb);
    // The master is current, so its download is not preselected, yet its check box stays available
    // to the user.
    EXPECT_FALSE(seen.bGetRVDM);
    EXPECT_TRUE(seen.chkRVDM.enabled);
    EXPECT_EQ(1, seen.iAdjustLines);
}

// No master is connected, and the unattended run still fetches the archive: it does not wait for
// an offer to be accepted.
TEST_F(SupportUpdateCheck, TheUnattendedRunStartsTheHelperOnTheArchive) {
    server_.Serve(kVersionPath, VersionText("9.0", Archive()));
    // The drive is given far more free space than the 1000 bytes the version file announces.
    box.SetDrive('C', {.free = 100000000});
    // The helper's record is read next and means nothing if no helper was started, so a failure
    // here ends the test.
    ASSERT_TRUE(Check(true, true));
    const std::string helper = Helper();
    // The leading line break ties the match to the start of a recorded line, and the one in the
    // next check ties it to the end. The part between them varies with the nocache value.
    EXPECT_NE(std::string::npos, helper.find("\nline /progress URL:" + Archive() + "?nocache=")) << helper;
    EXPECT_NE(std::string::npos, helper.find(" RVDM_M.zip/RVDM_M_ERR.txt\n")) << helper;
    EXPECT_EQ("C:\\QMSGML\\Downloads\\RVDM_M.zip", filePath);
    // The path and the expected digest are stored in the settings, where they remain available
    // after this call has returned.
    EXPECT_EQ(filePath, Tools::QMGetSetting(Tools::kAppName, "Settings", "DownloadFile", ""));
    EXPECT_EQ(kDigest, Tools::QMGetSetting(Tools::kAppName, "Settings", "DownloadFileSHA256", ""));
    EXPECT_TRUE(box.Ui().Prompts().empty());
}

// Refused in either run, and said alike: in the About box's dialog and, unattended, in a box.
TEST_F(SupportUpdateCheck, AnArchiveWithoutDigestIsNeverFetchedAndTheUserIsToldWhy) {
    // The served file lacks only the digest line; its version is newer and its address is on the
    // host, so the missing digest is the sole reason for refusal.
    server_.Serve(kVersionPath, VersionText("9.0", Archive(), false));
    const std::string why =
        "You are not currently using a RVDM Master.  The current web version is dated 03/15/26.  Quillmark cannot "
        "verify the current web version's archive, so it cannot obtain it.";
    box.Ui().AnswerMessage(win::IDOK, why);
    EXPECT_FALSE(Check(true, true));
    ASSERT_EQ(1u, box.Ui().Prompts().size());
    EXPECT_EQ(why, box.Ui().Prompts().at(0).text);
    EXPECT_EQ("Unable to Download RVDM Master", box.Ui().Prompts().at(0).title);
    // No helper may have been started, and the reported path stays empty.
    EXPECT_EQ(Support::HelperState::None, Support::DownloadHelperState());
    EXPECT_EQ("", filePath);

    // The second run meets the same version file with a user present. The reason now follows the
    // sentence about the software, on a line of its own in the dialog.
    std::string shown;
    box.Ui().AnswerForm("frmVerInfo", [&shown](ui::ModalForm& form) {
        shown = dynamic_cast<Support::VerInfoForm&>(form).sVerStr;
        return win::IDCANCEL;
    });
    EXPECT_FALSE(Check(true, false));
    EXPECT_NE(std::string::npos, shown.find("\r\n" + why)) << shown;
    EXPECT_EQ(Support::HelperState::None, Support::DownloadHelperState());
}

TEST_F(SupportUpdateCheck, AFailedFetchOffersTheSoftwarePage) {
    // Nothing is expected to listen on this loopback port, so the connection itself fails and no
    // answer arrives.
    Set("Settings", "Web Host", "https://127.0.0.1:1");
    // Answering No turns down the page that is offered in place of the version information.
    box.Ui().AnswerMessage(win::IDNO,
                           "Quillmark was unable to obtain version information from "
                           "https://127.0.0.1:1/qmdownloads/qmversion/qmversion2.txt.\r\r");
    EXPECT_FALSE(Check(true, false));
    EXPECT_EQ("QM Version Information", box.Ui().Prompts().at(0).title);
}

// Ways a connection ends a body before its end.
struct CutDeliveryRow {
    const char* name;
    testkit::Delivery delivery;
};

// Each row leaves a different sign of the cut. Without a length or chunks, only the missing TLS
// close tells that the body is incomplete; with a length, the count falls short; with chunks, the
// connection may close in good order but the final chunk never came.
const CutDeliveryRow kCutDeliveries[] = {
    {"UnannouncedAndClosed", {.announceLength = false, .sent = 5, .cleanClose = false}},
    {"AnnouncedAndClosed", {.sent = 5, .cleanClose = false}},
    {"ChunksCutThenClosedByTls", {.announceLength = false, .sent = 12, .chunked = true}},
};

class SupportUpdateCutVersion : public SupportUpdateCheck, public ::testing::WithParamInterface<CutDeliveryRow> {};

// A version file cut short (its first bytes, "9.0\r\n", would read as a newer release) is
// not read: the check says it could not obtain the version information.
TEST_P(SupportUpdateCutVersion, IsNotReadAndTheUserIsTold) {
    // With a current master, nothing but the served version could give this check something to
    // report.
    ConnectMaster("3/15/26");
    server_.Serve(kVersionPath, VersionText("9.0", Archive()), GetParam().delivery);
    box.Ui().AnswerMessage(
        win::IDNO, "Quillmark was unable to obtain version information from " + Host() + kVersionPath + ".\r\r");
    EXPECT_FALSE(Check(true, false));
    ASSERT_EQ(1u, box.Ui().Prompts().size());
    EXPECT_EQ("QM Version Information", box.Ui().Prompts().at(0).title);
    EXPECT_EQ(Support::HelperState::None, Support::DownloadHelperState());
}

INSTANTIATE_TEST_SUITE_P(Rows, SupportUpdateCutVersion, ::testing::ValuesIn(kCutDeliveries), testkit::RowName());

// The last member says whether the delivery is complete, which decides both what is opened and
// what the cache holds afterwards.
struct NotesRow {
    const char* name;
    testkit::Delivery delivery;
    bool whole;
};

class SupportReleaseNotes : public SupportUpdateCheck, public ::testing::WithParamInterface<NotesRow> {
protected:
    // The one argument the opener was started with, once it wrote it.
    std::string Opened() const {
        const fs::path out = box.Root() / "helper.txt";
        // The opener runs as a separate process, so its output is awaited for up to 500 steps of
        // 10 ms, about five seconds. The further 50 ms lets a file that has just appeared be
        // written to its end.
        for (int i = 0; i < 500 && !fs::exists(out); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        const std::string text = testkit::Sandbox::ReadHost(out);
        const std::size_t at = text.find("\narg ");
        // The marker is five characters long, hence the offset. Without a marker the whole text is
        // returned, so that a failed comparison shows what was written.
        return at == std::string::npos ? text : text.substr(at + 5, text.find('\n', at + 5) - at - 5);
    }
};

// The release notes asked for in the dialog open from the cache folder only when they came
// whole; a cut download leaves the notes of an earlier check unopened and opens the page.
TEST_P(SupportReleaseNotes, OpenFromTheCacheOnlyWhenWhole) {
    ScopedEnv opener;
    // A program that records its arguments takes the opener's place, so the test sees what would
    // have been opened.
    opener.Set("QM_OPENER", (testkit::TestProgramFolder() / "echo_args").string());
    ConnectMaster("3/15/26");
    const fs::path cached = fs::path(std::getenv("XDG_CACHE_HOME")) / "Quillmark" / "Readme.txt";
    fs::create_directories(cached.parent_path());
    // Older notes are put in the cache first, so that a cut download can be seen to leave them
    // unchanged.
    testkit::Sandbox::WriteHost(cached, "Notes of an earlier check");
    // This makes 15 + 6000 = 6015 bytes, so the rows that send 5000 stop well inside the body.
    const std::string notes = "Release notes\r\n" + std::string(6000, 'n');
    server_.Serve(kVersionPath, VersionText("4.1.0.99", Archive()));
    server_.Serve("/qmdownloads/qmversion/Readme.txt", notes, GetParam().delivery);
    box.Ui().AnswerForm("frmVerInfo", [](ui::ModalForm& form) {
        auto& info = dynamic_cast<Support::VerInfoForm&>(form);
        // The handler plays the user, asking for the notes but not the web page before pressing
        // OK.
        info.bReadme = true;
        info.bWeb = false;
        return win::IDOK;
    });
    // The result is false although the dialog was accepted, as no archive download was started.
    EXPECT_FALSE(Check(true, false));
    const std::string address = Host() + "/qmdownloads/qmversion/Readme.txt";
    // Complete notes are opened from the cache; after a cut download the web address is opened
    // instead.
    EXPECT_EQ(GetParam().whole ? cached.string() : address, Opened());
    EXPECT_EQ(GetParam().whole ? notes : "Notes of an earlier check", testkit::Sandbox::ReadHost(cached));
}

// The two complete rows differ only in how the length is conveyed, so chunked delivery must not be
// mistaken for a cut one.
INSTANTIATE_TEST_SUITE_P(
    Rows, SupportReleaseNotes,
    ::testing::Values(
        NotesRow{"Whole", {}, true}, NotesRow{"WholeInChunks", {.announceLength = false, .chunked = true}, true},
        NotesRow{"UnannouncedAndClosed", {.announceLength = false, .sent = 5000, .cleanClose = false}, false},
        NotesRow{"AnnouncedAndClosed", {.sent = 5000, .cleanClose = false}, false},
        NotesRow{"ChunksCutThenClosedByTls", {.announceLength = false, .sent = 5000, .chunked = true}, false}),
    testkit::RowName());

}  // namespace
