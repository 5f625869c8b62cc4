/*
 * Tests renaming a section within a project through FileIO::RenameSection, and the offer to rename
 * sections of the other MasterFormat through FileIO::PromptRenameSections. The fixture registers a
 * windowless rename form, so a scripted callback can fill in the new number where a user would
 * type it. Questions are answered from a queue that must be filled before the call. The checks
 * then look at the section files, the rows of pull.tbl and, for a replaced file, the trash folder.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "explorer/common/MainWindowCalls.h"
#include "explorer/sections/FileIO_Rename.h"
#include "explorer/sections/SectionForms.h"
#include "explorer/sections/tests/sections_fixture.h"
#include "platform/ui.h"
#include "testkit/row_name.h"

namespace {

using sections_test::SectionsTest;
namespace fs = std::filesystem;

constexpr const char* kRenameFolder = "C:\\QM\\Jobs\\HOSPITAL\\pulldata";

std::string File(const std::string& name) { return std::string(kRenameFolder) + "\\" + name; }

// The title also contains the number, so a rename that touched more than the <SCN> element would
// show up in the comparisons.
std::string Section(const std::string& number) {
    return "<!DOCTYPE SEC SYSTEM \"SECTION.INI\">\r\n<SEC><SCN>" + number + "</SCN><STL>T" + number +
           "</STL>\r\n</SEC>\r\n";
}

// frmRename without a window: the scripted answer fills its members.
class HeadlessRename : public SectionForms::RenameForm {
public:
    std::string FormName() const override { return "frmRename"; }
    std::string FormTitle() const override { return "Rename Section " + sSection; }
    int RunModal() override { return 0; }
    void Load() override {}
};

class SectionsRename : public SectionsTest {
protected:
    // The maker is registered once the base fixture is ready and cleared before the base is torn
    // down, so that later tests do not get this form.
    void SetUp() override {
        SectionsTest::SetUp();
        SectionForms::RegisterMakers({.frmRename = [] { return std::make_unique<HeadlessRename>(); }});
    }
    void TearDown() override {
        SectionForms::RegisterMakers({});
        SectionsTest::TearDown();
    }
    // Returns the contents of the trashed files, not their names. The folder may not exist yet,
    // and iterating over a missing folder would throw, so that case gives an empty list. The
    // directory order is unspecified, which matters as soon as more than one file is expected.
    std::vector<std::string> Trash() const {
        std::vector<std::string> files;
        const fs::path folder = sandbox_.Root() / "data" / "Trash" / "files";
        if (!fs::exists(folder)) return files;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder))
            files.push_back(testkit::Sandbox::ReadHost(entry.path()));
        return files;
    }
};

// With the three options on, the number changes in the section itself, in the tables and in the
// references of other sections. The closing box counts the sections whose references were updated.
TEST_F(SectionsRename, NumberChangesInTheSectionTablesAndBothReferenceForms) {
    LayOut("rename_references");
    SetJobHeaders(0);
    Answer(win::IDYES, "Are you sure you want to rename Section 01330 to 01335?");
    Answer(win::IDOK,
           "Section 01330 renamed to 01335.  Quillmark updated section references in 2 sections in Job HOSPITAL.   "
           "Please note, however, that Quillmark did not change any referenced Section titles.");
    EXPECT_TRUE(FileIO::RenameSection(job_, "01330", "01335", true, true, true, false));
    EXPECT_EQ(sandbox_.Ui().Prompts().at(1).title, "Rename Section");
    EXPECT_FALSE(Exists(File("01330.sec")));
    ExpectCase("rename_references");
}

// The first two options are off, so the file is moved to its new name and the table row changes
// while the text inside still says 01330. The third option searches for references, which leads to
// the "found no references" wording. The last argument is true and no opening question is
// scripted.
TEST_F(SectionsRename, NoReferencesFoundIsSaidAndNoTextChangesWithoutTheOptions) {
    SetJobHeaders(0);
    Put(File("01330.sec"), Section("01330"));
    Put(File("pull.tbl"), "01330^ \r\n*****\r\n");
    Answer(win::IDOK,
           "Section 01330 renamed to 01335.  Quillmark found no references to Section 01330 in Job HOSPITAL.");
    EXPECT_TRUE(FileIO::RenameSection(job_, "01330", "01335", false, false, true, true));
    EXPECT_EQ(Get(File("01335.sec")), Section("01330"));
    EXPECT_EQ(Read(File("pull.tbl")), "01335^ \r\n*****\r\n");
}

// Renaming onto an existing number asks first. After a Yes the old 01335 goes to the trash instead
// of being lost, and the table keeps one row for the number, not two.
TEST_F(SectionsRename, AnExistingNumberIsReplacedAfterTheOverwriteQuestion) {
    SetJobHeaders(0);
    MainWindow::Settings().bConfirmFileOps = false;
    Put(File("01330.sec"), Section("01330"));
    Put(File("01335.sec"), Section("01335"));
    Put(File("pull.tbl"), "01330^ \r\n01335^ \r\n*****\r\n");
    bool allowAll = true;
    sandbox_.Ui().AnswerForm("dlgConfirmOverwrite", [&](ui::ModalForm& form) {
        auto& overwrite = dynamic_cast<sections_test::HeadlessOverwrite&>(form);
        // Just one file is at stake, so the form must not be offered the answers that apply to
        // all.
        allowAll = overwrite.filled.allowAll;
        overwrite.answer = 1;
        return 0;
    });
    EXPECT_TRUE(FileIO::RenameSection(job_, "01330", "01335", false, true, false, false));
    EXPECT_FALSE(allowAll);
    // The ten characters replaced are "<SCN>01330". The title stays T01330, since a rename does
    // not touch it.
    EXPECT_EQ(Get(File("01335.sec")), Section("01330").replace(Section("01330").find("<SCN>01330"), 10, "<SCN>01335"));
    EXPECT_EQ(Trash(), std::vector<std::string>{Section("01335")});
    EXPECT_EQ(Read(File("pull.tbl")), "01335^ \r\n*****\r\n");
}

// Two refusals in turn: the user's No, and a master on a read-only drive. Both end in the "not
// renamed" box and return false, and the job's file and table must be as they were.
TEST_F(SectionsRename, RefusedRenamesChangeNothing) {
    SetJobHeaders(0);
    Put(File("01330.sec"), Section("01330"));
    Put(File("pull.tbl"), "01330^ \r\n*****\r\n");
    Answer(win::IDNO, "Are you sure you want to rename Section 01330 to 01335?");
    Answer(win::IDOK, "Section 01330 not renamed");
    EXPECT_FALSE(FileIO::RenameSection(job_, "01330", "01335", true, true, false, false));
    sandbox_.AddDrive('R', {.type = "fixed", .readOnly = true});
    const ProjRec readOnly{.Name = "MAST9", .PType = Projects::kMaster, .path = "R:\\MAST9"};
    // Creates the folder but no section in it, so the refusal must name the device and not a
    // missing file.
    fs::create_directories(sandbox_.HostOf(readOnly.path));
    Answer(win::IDOK, "Master MAST9 is on a read-only device.  The Sections cannot be renamed.");
    Answer(win::IDOK, "Section 01330 not renamed");
    EXPECT_FALSE(FileIO::RenameSection(readOnly, "01330", "01335", true, true, false, true));
    EXPECT_EQ(Get(File("01330.sec")), Section("01330"));
    EXPECT_EQ(Read(File("pull.tbl")), "01330^ \r\n*****\r\n");
}

// Of the four listed sections two are offered. 01 30 00 has no file in the job, and 01010 already
// has the 1995 form.
TEST_F(SectionsRename, OfferedOnlyForSectionsOfTheOtherForm) {
    SetJobHeaders(0);
    MainWindow::Settings().bConfirmFileOps = false;
    for (const char* number : {"01 10 00", "01 20 00", "01010"})
        Put(File(std::string(number) + ".sec"), Section(number));
    Put(File("pull.tbl"), "01 10 00^ \r\n01 20 00^ \r\n01010^ \r\n*****\r\n");
    Answer(win::IDYES, "Would you like to rename the new Section(s) to MasterFormat 1995 to match your Job HOSPITAL?");
    std::vector<std::string> offered;
    // Queues one answer per expected dialog, in list order. The number is captured by value
    // because the loop variable is gone by the time the callback runs. The current project is
    // recorded as well, since the dialog must see the target job.
    for (const char* number : {"01110", "01120"})
        sandbox_.Ui().AnswerForm("frmRename", [&, number](ui::ModalForm& form) {
            auto& rename = dynamic_cast<SectionForms::RenameForm&>(form);
            offered.push_back(rename.sSection + " as " + Projects::CurProj().Name);
            rename.sNewSection = number;
            rename.OK = true;
            return 0;
        });
    SortCollection list;
    List(list, {"01 10 00", "01 20 00", "01 30 00", "01010"});
    FileIO::PromptRenameSections(job_, list);
    EXPECT_EQ(offered, (std::vector<std::string>{"01 10 00 as HOSPITAL", "01 20 00 as HOSPITAL"}));
    // The rows come out sorted by number, so 01010 moves from last to first.
    EXPECT_EQ(Read(File("pull.tbl")), "01010^ \r\n01110^ \r\n01120^ \r\n*****\r\n");
    // The caption is left at the last section handled, under its old number.
    EXPECT_EQ(MainWindowCalls::StatusPanelText("title"), "Renaming Section 01 20 00");
}

// No form answer is queued, because a No must end the offer before a dialog is opened. The file
// keeps its name.
TEST_F(SectionsRename, OfferAnsweredNoShowsNoDialog) {
    Put(File("01 10 00.sec"), Section("01 10 00"));
    Answer(win::IDNO, "Would you like to rename the new Section(s) to MasterFormat 1995");
    SortCollection list;
    List(list, {"01 10 00"});
    FileIO::PromptRenameSections(job_, list);
    EXPECT_EQ(sandbox_.Ui().Prompts().at(0).title, "Rename Section to MasterFormat 1995?");
    EXPECT_TRUE(Exists(File("01 10 00.sec")));
}

}  // namespace
