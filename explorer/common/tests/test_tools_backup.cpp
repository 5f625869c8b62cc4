/*
 * Checks three helpers: GetMeta, which finds a value by key in the text of a backup information
 * file; ZeroPad, which formats numbers; and QMPromptBackup on its failure path. GetMeta takes its
 * text from the info argument or, when that is empty and reading is asked for, from the file, and
 * then leaves the text in info for later calls.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <utility>

#include "explorer/base/CommonForms.h"
#include "explorer/common/Tools_BackupPrompt.h"
#include "explorer/projects/ProjRec.h"
#include "platform/vb_error.h"
#include "testkit/row_name.h"
#include "testkit/sandbox.h"

namespace {

namespace fs = std::filesystem;

// The samples cover the awkward cases: two leading blanks, a value with quotes inside it, a key
// that occurs twice, where the first value wins, and an entry without its closing "/>, which
// yields an empty value.
const char* const kInfo =
    "  <QMBACKUP>\r\n"
    "<META NAME=\"Project Name\" DATA=\"HOSPITAL\"/>\r\n"
    "<META NAME=\"Title\" DATA=\"The \"new\" wing\"/>\r\n"
    "<META NAME=\"Title\" DATA=\"second\"/>\r\n"
    "<META NAME=\"Open\" DATA=\"no end\r\n";

struct MetaRow {
    const char* name;
    const char* key;
    std::string value;
};

class GetMetaTable : public ::testing::TestWithParam<MetaRow> {
protected:
    testkit::Sandbox box;
};

TEST_P(GetMetaTable, FindsTheValueOfTheKey) {
    std::string info = kInfo;
    EXPECT_EQ(Tools::GetMeta(info, GetParam().key, "", false), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(Rows, GetMetaTable,
                         ::testing::Values(MetaRow{"ExactKey", "Project Name", "HOSPITAL"},
                                           MetaRow{"KeyInAnotherCase", "project name", "HOSPITAL"},
                                           MetaRow{"QuoteInsideTheValue", "Title", "The \"new\" wing"},
                                           MetaRow{"MissingKey", "Version", ""}, MetaRow{"MissingEnd", "Open", ""}),
                         testkit::RowName());

TEST(GetMeta, ReadsTheFileOnceAndHandsItsTextBack) {
    testkit::Sandbox box;
    const fs::path host = box.HostOf("C:\\Backup\\qmbackup.dat");
    fs::create_directories(host.parent_path());
    testkit::Sandbox::WriteHost(host, kInfo);
    std::string info;
    EXPECT_EQ(Tools::GetMeta(info, "Project Name", "C:\\Backup\\qmbackup.dat", true), "HOSPITAL");
    // The text handed back has lost its two leading blanks, hence substr(2); the line break at the
    // end stays.
    EXPECT_EQ(info, std::string(kInfo).substr(2));
    // With the file gone, the next call can succeed only from the text already in info, although
    // it still asks for reading.
    fs::remove(host);
    EXPECT_EQ(Tools::GetMeta(info, "title", "C:\\Backup\\qmbackup.dat", true), "The \"new\" wing");
    EXPECT_TRUE(box.Ui().Prompts().empty());
}

TEST(GetMeta, AMissingFileGivesAnEmptyValue) {
    testkit::Sandbox box;
    std::string info;
    EXPECT_EQ(Tools::GetMeta(info, "Project Name", "C:\\Backup\\none.dat", true), "");
    EXPECT_EQ(info, "");
}

struct PadRow {
    std::int32_t number;
    std::int16_t width;
    const char* text;
};

TEST(ZeroPad, PadsOnlyPositiveNumbersShorterThanTheWidth) {
    testkit::Sandbox box;
    // 7 at width 3 gets two zeros. 1234 is longer than its width and is not cut; 0 and -5 stay
    // unpadded although they are shorter than 3.
    const PadRow rows[] = {{7, 3, "007"}, {1234, 3, "1234"}, {0, 3, "0"}, {-5, 3, "-5"}, {42, 2, "42"}, {5, 0, "5"}};
    for (const PadRow& row : rows)
        EXPECT_EQ(Tools::ZeroPad(row.number, row.width), row.text) << row.number << " " << row.width;
}

// Without the forms library no box can be made: the failure is reported and the prompt
// answers 0, so the caller goes on. The form tests of this executable register the forms,
// so they are taken away here.
TEST(QMPromptBackup, AFailureIsReportedAndAnswersZero) {
    testkit::Sandbox box;
    // Without the forms; the makers of the process come back as the test ends.
    struct NoForms {
        // RegisterMakers returns the makers it replaces. The initializer thus both removes the
        // forms and keeps them for the destructor, which puts them back when the test's scope
        // ends.
        CommonForms::Makers previous = CommonForms::RegisterMakers({});
        ~NoForms() { CommonForms::RegisterMakers(std::move(previous)); }
    } noForms;
    Projects::ResetProjects();
    Projects::CurProj().Name = "ABC";
    // Type 0 is what makes the reported message say "Master ABC".
    Projects::CurProj().PType = 0;
    box.Ui().AnswerMessage(win::IDOK, " while attempting to backup Master ABC");
    EXPECT_EQ(Tools::QMPromptBackup(Tools::kBackupPromptSaveAll, "Settings", 0), 0);
    EXPECT_EQ(vb::Err().Number, 429);
    EXPECT_TRUE(box.Ui().Done());
    // The error stays set after the prompt returns, so it is cleared here, like the project, to
    // keep it out of later tests.
    vb::Err().Clear();
    Projects::ResetProjects();
}

}  // namespace
