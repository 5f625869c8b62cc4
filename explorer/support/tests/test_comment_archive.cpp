// The batch operations on the Comment Archive without windows: the folder browsed to when
// the archive is missing or empty, the selection dialog as it is set up, deletion with the
// backups, a failed deletion listing again, and printing with its summary.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "explorer/base/CommonForms.h"
#include "explorer/base/MainWindowSettings.h"
#include "explorer/common/Print_Printers.h"
#include "explorer/projects/Lib_SupportLocations.h"
#include "explorer/support/CommentArchive.h"
#include "explorer/support/tests/support_fixture.h"
#include "tagformat/tag_format.h"
#include "testkit/golden.h"
#include "testkit/program_runner.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kArchive = "C:\\QMSGML\\TEMPLATE\\Comment Archive";
// A window handle for the printing library, which refuses to print without an owner.
constexpr win::HWND kOwner = 5;

// frmHitSections without a window: the test's answer picks the names.
class HeadlessHits : public CommonForms::HitSectionsForm {
public:
    // The name under which Pick queues its answers.
    std::string FormName() const override { return "frmHitSections"; }
    std::string FormTitle() const override { return sCaption; }
    int RunModal() override { return 0; }
    bool FirstOptionSelected() const override { return true; }

protected:
    void Form_Load() override {}
};

// What a selection dialog was set up with.
struct Shown {
    // Holds copies, because Pick overwrites the dialog's list right after recording it. Pick fills
    // this struct by position, so the order of the members must match the list there.
    std::vector<std::string> names;
    std::string sCaption, sOp, sType, sPrompt, sNote;
    bool bNoneSelected, bHelpHidden;
    std::int32_t iOKLeft, iCancelLeft;
};

class SupportCommentArchive : public support_test::SupportTest {
protected:
    void SetUp() override {
        SupportTest::SetUp();
        // The archive path is given only when this folder exists; without it, the requests placed
        // in the archive would not be found.
        MakeFolder("C:\\QMSGML\\TEMPLATE\\WFORMAT");
        // RegisterMakers and SetDirBrowser both return what was registered before, which is kept
        // for TearDown to put back.
        makers_ = CommonForms::RegisterMakers({.frmHitSections = [] { return std::make_unique<HeadlessHits>(); }});
        browser_ = Lib::SetDirBrowser([this](const Lib::DirBrowseRequest& request) {
            browsed.push_back(request);
            // With no answer queued the browser acts as if the user had cancelled. Otherwise the
            // answers are used up in the order BrowseTo added them.
            if (answers_.empty()) return std::optional<std::string>();
            std::optional<std::string> answer = answers_.front();
            answers_.erase(answers_.begin());
            return answer;
        });
    }
    void TearDown() override {
        // The browser's lambda refers to this fixture, so it has to be replaced before the fixture
        // is gone.
        Lib::SetDirBrowser(std::move(browser_));
        CommonForms::RegisterMakers(std::move(makers_));
        SupportTest::TearDown();
    }
    void BrowseTo(std::optional<std::string> folder) { answers_.push_back(std::move(folder)); }
    // The next selection dialog: OK with these names, or Cancel for none given.
    void Pick(std::optional<std::vector<std::string>> names) {
        // The names are captured by value, since the dialog opens long after Pick has returned.
        box.Ui().AnswerForm("frmHitSections", [this, names](ui::ModalForm& form) {
            auto& hits = dynamic_cast<CommonForms::HitSectionsForm&>(form);
            // Recorded before the answer changes anything, so that the test sees the list as it
            // was offered.
            shown.push_back({*hits.Seclist, hits.sCaption, hits.sOp, hits.sType, hits.sPrompt, hits.sNote,
                             hits.bNoneSelected, hits.bHelpHidden, hits.iOKLeft, hits.iCancelLeft});
            if (!names) return win::IDCANCEL;
            *hits.Seclist = *names;
            // An accepted dialog sets its own OK flag as well as returning IDOK; a cancelled one
            // leaves both the flag and the list untouched.
            hits.OK = true;
            return win::IDOK;
        });
    }
    // Directory listings come in no fixed order, so names are sorted before they are compared.
    static std::vector<std::string> Sorted(std::vector<std::string> names) {
        std::sort(names.begin(), names.end());
        return names;
    }
    // Requests that each hold the saved pump request.
    void Requests(const std::string& folder, std::initializer_list<const char*> names) {
        // Each file gets the same complete request, so it can be printed as well as listed, and
        // any one of the printed files shows the same text.
        const std::string text =
            testkit::Sandbox::ReadHost(testkit::SourcePath("explorer/support/tests/fixtures/Pump noise.tpl"));
        for (const char* name : names) Write(folder + "\\" + name, text);
    }

    std::vector<Lib::DirBrowseRequest> browsed;
    std::vector<Shown> shown;

private:
    CommonForms::Makers makers_;
    Lib::DirBrowser browser_;
    std::vector<std::optional<std::string>> answers_;
};

TEST_F(SupportCommentArchive, WithoutAnArchiveTheBrowserOpensOnTheProgramFolder) {
    // Removes the WFORMAT folder made in SetUp, which leaves no archive path to look in.
    fs::remove_all(box.HostOf("C:\\QMSGML\\TEMPLATE"));
    Support::ExistChgReq(kOwner, true);
    ASSERT_EQ(browsed.size(), 1u);
    const std::string program = Startup::Globals().sProgramFolder;
    EXPECT_EQ(browsed[0].caption, "Browse for Comment Archive Directory");
    // The drive is the first three characters of the program folder, such as "C:\".
    EXPECT_EQ(browsed[0].drive, program.substr(0, 3));
    EXPECT_EQ(browsed[0].dirListPath, program);
    EXPECT_EQ(browsed[0].filePattern, "*.tpl");
    EXPECT_EQ(browsed[0].helpID, 8400);
    // No folder was queued, so browsing counts as cancelled and the selection dialog must not
    // open.
    EXPECT_TRUE(shown.empty());
}

TEST_F(SupportCommentArchive, AnEmptyArchiveAsksThenListsTheFolderBrowsedTo) {
    MakeFolder(kArchive);
    Requests("C:\\ELSEWHERE", {"Pump noise.tpl", "Valve.tpl", "Notes.txt"});
    // A folder whose name ends in .tpl. Neither it nor Notes.txt may be offered, so the list needs
    // regular files with the right extension.
    MakeFolder("C:\\ELSEWHERE\\Old.tpl");
    box.Ui().AnswerMessage(win::IDYES,
                           "The Comments Archive is empty.  Would you like to find Change Request Forms in some "
                           "location?");
    BrowseTo("C:\\ELSEWHERE");
    Pick(std::nullopt);
    // The second argument chooses the operation: false prints, true deletes. The captions and
    // prompts follow from it.
    Support::ExistChgReq(kOwner, false);
    ASSERT_EQ(shown.size(), 1u);
    const Shown& hits = shown[0];
    EXPECT_EQ(Sorted(hits.names), (std::vector<std::string>{"Pump noise.tpl", "Valve.tpl"}));
    EXPECT_EQ(hits.sCaption, "Confirm Selections for Printing");
    EXPECT_EQ(hits.sOp, "print");
    EXPECT_EQ(hits.sType, "Change Request");
    EXPECT_EQ(hits.sPrompt, "Please select the Change Request Forms to be printed:");
    EXPECT_EQ(hits.sNote, "Note: Selections made will be printed to your default printer.");
    EXPECT_TRUE(hits.bNoneSelected);
    EXPECT_TRUE(hits.bHelpHidden);
    EXPECT_EQ(hits.iOKLeft, 703);
    EXPECT_EQ(hits.iCancelLeft, 2267);
}

TEST_F(SupportCommentArchive, NoToTheEmptyArchiveEndsWithoutBrowsing) {
    MakeFolder(kArchive);
    box.Ui().AnswerMessage(win::IDNO, "The Comments Archive is empty.");
    Support::ExistChgReq(kOwner, true);
    EXPECT_TRUE(browsed.empty());
}

TEST_F(SupportCommentArchive, DeletingTakesTheBackupsAlongToTheTrash) {
    Requests(kArchive, {"Pump noise.tpl", "Pump noise.BAK", "Valve.tpl", "Gauge.tpl", "Gauge.BAK"});
    // Gauge is not picked, so both its files must stay. Valve has no backup, which must not count
    // as a failure.
    Pick(std::vector<std::string>{"Pump noise.tpl", "Valve.tpl"});
    box.Ui().AnswerMessage(win::IDOK, "Change Request Forms successfully deleted");
    Support::ExistChgReq(kOwner, true);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].sCaption, "Confirm Selections for Deletion");
    EXPECT_EQ(shown[0].sPrompt, "Please select the Change Request Forms to be removed from the Comments Archive:");
    EXPECT_EQ(shown[0].sNote,
              "Note: Selections made will be removed, as will any file of the same name with a .BAK extention.");
    for (const char* gone : {"Pump noise.tpl", "Pump noise.BAK", "Valve.tpl"})
        EXPECT_FALSE(Exists(std::string(kArchive) + "\\" + gone)) << gone;
    for (const char* kept : {"Gauge.tpl", "Gauge.BAK"}) EXPECT_TRUE(Exists(std::string(kArchive) + "\\" + kept));
    // Two requests and one backup make three files: deletion moves them to the trash and does not
    // erase them.
    EXPECT_EQ(std::distance(fs::directory_iterator(TrashFiles()), fs::directory_iterator()), 3);
}

TEST_F(SupportCommentArchive, AFailedDeletionListsTheRequestsAgain) {
    // The drive is read-only, so the request on it can be listed but not deleted.
    const fs::path drive = box.AddDrive('R', {.label = "ARCHIVE", .readOnly = true});
    testkit::Sandbox::WriteHost(drive / "REQUESTS" / "Valve.tpl", "<DOC>Valve</DOC>\r\n");
    // The archive is empty so that the operation asks for a folder and can be sent to the
    // read-only drive.
    MakeFolder(kArchive);
    box.Ui().AnswerMessage(win::IDYES, "The Comments Archive is empty.");
    BrowseTo("R:\\REQUESTS");
    Pick(std::vector<std::string>{"Valve.tpl"});
    // The shell's own report of the write-protected drive.
    box.Ui().AnswerMessage(win::IDOK, "Cannot delete Valve.tpl: The media is write protected.");
    // The list opens again after the failed deletion. This cancel ends the round; picking
    // Valve.tpl again would only repeat the failure.
    Pick(std::nullopt);
    Support::ExistChgReq(kOwner, true);
    ASSERT_EQ(shown.size(), 2u);
    // The request is offered a second time because it is still in the folder.
    EXPECT_EQ(shown[1].names, std::vector<std::string>{"Valve.tpl"});
    EXPECT_TRUE(fs::exists(drive / "REQUESTS" / "Valve.tpl"));
}

class SupportCommentArchivePrint : public SupportCommentArchive {
protected:
    void SetUp() override {
        SupportCommentArchive::SetUp();
        // The saved requests name DOCUMENT.INI in their DOCTYPE line, so the real file is copied
        // to where the tag format library looks for it.
        Put(tagformat::LocateIniFile("DOCUMENT.INI"),
            testkit::Sandbox::ReadHost(testkit::SourcePath("data/IniFiles/DOCUMENT.INI")));
        MainWindow::Settings().bUseXMLFormat = false;
        // The current printer: the PDF printer, chosen once as the user would.
        box.Ui().AnswerPrint(ui::PrintSetup{.printer = "Quillmark PDF"});
        // Stops the test here if the printer was not accepted, as nothing after it could print.
        ASSERT_EQ(Print::SetUpPrinter(kOwner, nullptr, Print::ThePrinterInfo()), "Quillmark PDF");
    }
    void Put(const std::string& winPath, const std::string& bytes) const { Write(winPath, bytes); }
    // Searches the whole sandbox, so a test need not know where the PDF printer puts its files.
    std::vector<fs::path> Pdfs() const {
        std::vector<fs::path> pdfs;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(box.Root()))
            if (entry.path().extension() == ".pdf") pdfs.push_back(entry.path());
        return pdfs;
    }
};

TEST_F(SupportCommentArchivePrint, ThreeRequestsPrintedEndWithTheirCountInWords) {
    Requests(kArchive, {"Pump noise.tpl", "Valve.tpl", "Gauge.tpl"});
    Pick(std::vector<std::string>{"Gauge.tpl", "Pump noise.tpl", "Valve.tpl"});
    // The count is spelled out as a word, here with the plural "forms were".
    box.Ui().AnswerMessage(win::IDOK, "Three Change Request forms were printed on your default printer.");
    Support::ExistChgReq(kOwner, false);
    const std::vector<fs::path> pdfs = Pdfs();
    ASSERT_EQ(pdfs.size(), 3u);
    // The search order decides which file comes first, but all three hold the same request, so the
    // check works with any of them.
    const std::string text = testkit::RunProgram("/usr/bin/pdftotext", {"-layout", pdfs[0].string(), "-"}).out;
    for (const char* shown : {"Pump noise", "1.1   DESCRIPTION", "Page 1"})
        EXPECT_NE(text.find(shown), std::string::npos) << shown << "\n" << text;
}

TEST_F(SupportCommentArchivePrint, OnePrintedOfTwoReportsTheOtherAndSaysOneWas) {
    Requests(kArchive, {"Valve.tpl"});
    // The missing file comes first, so the test also shows that a failure does not stop the
    // requests after it.
    Pick(std::vector<std::string>{"Missing.tpl", "Valve.tpl"});
    // One failure gives two messages, first that the file was not found and then that this request
    // could not be printed. The summary follows and counts only what was printed, with the
    // singular "form was".
    box.Ui().AnswerMessage(win::IDOK, "Missing.tpl' not printed.\nFile not found.");
    box.Ui().AnswerMessage(win::IDOK, std::string("Unable to print Change Request ") + kArchive +
                                          "\\Missing.tpl.  Please check to be sure that your default Windows printer "
                                          "is working properly.");
    box.Ui().AnswerMessage(win::IDOK, "One Change Request form was printed on your default printer.");
    Support::ExistChgReq(kOwner, false);
    EXPECT_EQ(Pdfs().size(), 1u);
}

}  // namespace
