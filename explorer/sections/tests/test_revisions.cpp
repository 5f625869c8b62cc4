/*
 * Checks the pass that settles revision marks in section files, both over a list of sections and
 * on one file at a time. The fixture makes the sandbox's job the current project, then a test lays
 * out a prepared case or writes its own files into the pull folder. After the run it compares what
 * the pass leaves behind: the files, the result codes, the names still in the list, the trash, the
 * backup and the status text. Texts that the pass rewrites have to be read before it starts.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "explorer/common/MainWindowCalls.h"
#include "explorer/projects/ProjRec.h"
#include "explorer/sections/FileIO_Revisions.h"
#include "explorer/sections/tests/sections_fixture.h"
#include "platform/ui.h"

namespace {

using sections_test::SectionsTest;
namespace fs = std::filesystem;

constexpr const char* kRevisionsFolder = "C:\\QM\\Jobs\\HOSPITAL\\pulldata";

class SectionsRevisions : public SectionsTest {
protected:
    void SetUp() override {
        SectionsTest::SetUp();
        // The current project is state shared outside the fixture, so it is set anew before each
        // test.
        Projects::CurProj() = job_;
    }
    // Gives the contents of the trashed files, not their names. They are sorted because a
    // directory iterator promises no order, and a trash folder that was never made counts as
    // empty.
    std::vector<std::string> Trash() const {
        std::vector<std::string> files;
        const fs::path folder = sandbox_.Root() / "data" / "Trash" / "files";
        if (!fs::exists(folder)) return files;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder))
            files.push_back(testkit::Sandbox::ReadHost(entry.path()));
        std::sort(files.begin(), files.end());
        return files;
    }
    static std::vector<std::string> Names(SortCollection& list) {
        std::vector<std::string> names;
        for (const SortObjectRef& item : list) names.push_back(item->SValue());
        return names;
    }
};

// The date and time of the last run's begin entry blanked out.
std::string WithoutRunDate(const std::string&, std::string bytes) {
    // Both searches run backwards, so only the last run's entry changes and earlier entries must
    // match the expected log byte for byte. What stands between the lead and the closing SRF tag
    // is replaced: "... - Execute Revisions - 1/2/2000</SRF>" becomes "... - Execute Revisions -
    // DATE</SRF>". When either mark is missing, the bytes come back as they were.
    const std::string lead = " - Execute Revisions - ";
    const std::size_t begin = bytes.rfind("</SRF>\r\n<TXT>Begin file processing");
    const std::size_t date = begin == std::string::npos ? begin : bytes.rfind(lead, begin);
    if (date == std::string::npos) return bytes;
    return bytes.replace(date + lead.size(), begin - date - lead.size(), "DATE");
}

TEST_F(SectionsRevisions, ExecutedWithTheLogAndTheOriginalsInTheTrash) {
    LayOut("revisions_log");
    // Taken before the run, which rewrites these files in place; afterwards their old text is
    // found only in the trash.
    const std::string added = Read(std::string(kRevisionsFolder) + "\\01010.sec");
    const std::string unclosed = Read(std::string(kRevisionsFolder) + "\\01030.sec");
    MainWindowCalls::SetStatusPanelText("title", "Ready");
    SortCollection list;
    List(list, {"01010", "01020", "01030", "01040", "01050"});
    FileIO::ExecuteReviseMatchingSections(kRevisionsFolder, 1, list, "", false);
    // The list is input and result at once: five names go in, and only the two counted as revised
    // remain. 01030 is gone from it although its original did reach the trash.
    EXPECT_EQ(Names(list), (std::vector<std::string>{"01010", "01020"}));
    ExpectCase("revisions_log", &WithoutRunDate);
    EXPECT_EQ(MainWindowCalls::StatusPanelText("title"), "Ready");
    // Each rewrite sent the text it replaced: the originals, and the one without added tags.
    const std::vector<std::string> trash = Trash();
    EXPECT_EQ(trash.size(), 4u);
    EXPECT_EQ(std::count(trash.begin(), trash.end(), added), 1);
    EXPECT_EQ(std::count(trash.begin(), trash.end(), unclosed), 1);
}

TEST_F(SectionsRevisions, ASecondRunDoesNotGrowTheFile) {
    const std::string path = std::string(kRevisionsFolder) + "\\01010.sec";
    // The text already ends in a line end, and the rewrite must not add another. The second call
    // finds no tags left, hence its different code.
    Put(path, "<!DOCTYPE SEC SYSTEM \"SECTION.INI\">\r\n<SEC><TXT>a<ADD>b</ADD></TXT></SEC>\r\n");
    EXPECT_EQ(FileIO::UpdateRevisedSections(path, "", "", false), FileIO::kRevised);
    EXPECT_EQ(Get(path), "<!DOCTYPE SEC SYSTEM \"SECTION.INI\">\r\n<SEC><TXT>ab</TXT></SEC>\r\n");
    EXPECT_EQ(FileIO::UpdateRevisedSections(path, "", "", false), FileIO::kNoRevisions);
}

TEST_F(SectionsRevisions, CodesForOtherFilesAndTheBackupKeepsTheOldest) {
    // Both files hold a deletion, so neither code can come from a lack of revisions. The first is
    // turned down for its extension, the second for lacking the document type at its start.
    Put("C:\\w\\a.txt", "<DEL>x</DEL>");
    Put("C:\\w\\a.sec", "plain <DEL>x</DEL>");
    EXPECT_EQ(FileIO::UpdateRevisedSections("C:\\w\\a.txt", "", "", false), FileIO::kNotRevisedKind);
    EXPECT_EQ(FileIO::UpdateRevisedSections("C:\\w\\a.sec", "", "", false), FileIO::kNotOurFile);
    const std::string path = std::string(kRevisionsFolder) + "\\01010.sec";
    const std::string first = "<!DOCTYPE SEC SYSTEM \"SECTION.INI\">\r\n<SEC>a<DEL>b</DEL></SEC>";
    Put(path, first);
    EXPECT_EQ(FileIO::UpdateRevisedSections(path, "", "", true), FileIO::kRevised);
    // New text under the same name makes the second backup collide with the first. The copy in bak
    // must still hold the first text, with the line end it lacked.
    Put(path, "<!DOCTYPE SEC SYSTEM \"SECTION.INI\">\r\n<SEC>c<DEL>d</DEL></SEC>");
    EXPECT_EQ(FileIO::UpdateRevisedSections(path, "", "", true), FileIO::kRevised);
    EXPECT_EQ(Get(std::string(kRevisionsFolder) + "\\bak\\01010.sec"), first + "\r\n");
}

TEST_F(SectionsRevisions, AFailedWriteIsReportedAndNotCounted) {
    LayOut("revisions_log");
    // The case has to be laid out first, since nothing can be written to the drive from here on.
    sandbox_.SetDrive('C', {.type = "fixed", .readOnly = true});
    const std::string folder = kRevisionsFolder;
    // Five messages are expected in all: two for the first log entry, one for the section itself
    // and two more for later log entries. The run carries on after each of them.
    sandbox_.Ui().AnswerMessage(win::IDOK, "while attempting to write to file " + folder + "\\HOSPITAL.LOG");
    sandbox_.Ui().AnswerMessage(win::IDOK, "Could not write to " + folder + "\\HOSPITAL.log file");
    sandbox_.Ui().AnswerMessage(win::IDOK, "while attempting to write to file " + folder + "\\01010.sec");
    for (int i = 0; i < 2; ++i)
        sandbox_.Ui().AnswerMessage(win::IDOK,
                                    "Could not write to C:\\QM\\Jobs\\HOSPITAL\\pulldata\\HOSPITAL.log file");
    SortCollection list;
    List(list, {"01010"});
    FileIO::ExecuteReviseMatchingSections(kRevisionsFolder, 1, list, "", false);
    // A section whose write failed leaves the list, so the count of revised files stays at zero.
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(Read(std::string(kRevisionsFolder) + "\\01010.sec"),
              testkit::Sandbox::ReadHost(CaseFolder("revisions_log") / "input/QM/Jobs/HOSPITAL/pulldata/01010.sec"));
}

}  // namespace
