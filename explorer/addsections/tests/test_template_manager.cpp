// The template manager's list over two working directories, its sort, Delete, the copy of
// a template and the rules of a template name.
#include <gtest/gtest.h>

#include "explorer/addsections/SectionTemplate.h"
#include "explorer/addsections/TemplateManager.h"
#include "explorer/addsections/tests/addsections_fixture.h"
#include "platform/fault.h"

namespace {

using AddSecs::TemplateColumn;
using AddSecs::TemplateList;
using AddSecs::TemplateWrite;
using addsections_test::AddSectionsTest;

// Upper case, as the list shows folders, while kWd2Sections keeps mixed case. The tests move
// between both spellings of a path, so they depend on file names being matched without regard to
// case.
constexpr const char* kTemplateManagerWd1Sections = "C:\\WD1\\TEMPLATE\\WSECTION";
constexpr const char* kWd2Sections = "C:\\WD2\\Template\\wSection";

class TemplateManager : public AddSectionsTest {
protected:
    void SetUp() override {
        AddSectionsTest::SetUp();
        Projects::gWorkDirs() = {"C:\\WD1", "C:\\WD2\\"};
        Put(std::string(kTemplateManagerWd1Sections) + "\\DOORS.tpl", Tpl("DOORS AND FRAMES"));
        Put(std::string(kTemplateManagerWd1Sections) + "\\ROOF.tpl", Tpl("ROOFING"));
        Put(std::string(kTemplateManagerWd1Sections) + "\\notes.txt", "not a template");
        Put(std::string(kWd2Sections) + "\\DOORS.tpl", Tpl("STEEL DOORS"));
        Put("C:\\WD2\\Template\\wFormat\\LETTER.tpl", "<!DOCTYPE DOC SYSTEM \"DOCUMENT.INI\"><DOC></DOC>");
    }
    static std::string Tpl(const std::string& title) {
        return "<!DOCTYPE SEC SYSTEM \"SECTION.INI\"><SEC><STL>" + title + "</STL></SEC>";
    }
    // Joins name, title and folder with bars so that one comparison covers three fields of each
    // row; a missing title leaves two bars together, as in "LETTER||C:\WD2\TEMPLATE\WFORMAT".
    static std::vector<std::string> Names(const TemplateList& list) {
        std::vector<std::string> out;
        for (const AddSecs::TemplateRow& row : list.rows) out.push_back(row.name + "|" + row.title + "|" + row.folder);
        return out;
    }
    static TemplateList Loaded(int kind) {
        TemplateList list;
        list.kind = kind;
        list.Load();
        return list;
    }
};

TEST_F(TemplateManager, ListsEachWorkingDirectorysTemplatesOfTheKind) {
    TemplateList sections = Loaded(1);
    std::vector<std::string> names = Names(sections);
    // Sorted here so that the comparison does not depend on the order in which Load puts the rows.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"DOORS|DOORS AND FRAMES|C:\\WD1\\TEMPLATE\\WSECTION",
                                               "DOORS|STEEL DOORS|C:\\WD2\\TEMPLATE\\WSECTION",
                                               "ROOF|ROOFING|C:\\WD1\\TEMPLATE\\WSECTION"}));
    EXPECT_FALSE(sections.rows.front().modified.empty());
    EXPECT_FALSE(sections.RowChosen());
    EXPECT_EQ(Names(Loaded(2)), (std::vector<std::string>{"LETTER||C:\\WD2\\TEMPLATE\\WFORMAT"}));
    // A working directory without template folders adds no rows and raises no message.
    Projects::gWorkDirs() = {"C:\\EMPTY"};
    EXPECT_TRUE(Loaded(1).rows.empty());
}

// One direction is shared by the columns. The first click sorts by name descending (ROOF first),
// the second by title ascending (DOORS AND FRAMES), the third by title descending (STEEL DOORS);
// changing the column does not start again at ascending.
TEST_F(TemplateManager, AHeaderClickReversesTheOrderWhateverTheColumn) {
    TemplateList list = Loaded(1);
    list.ColumnClick(TemplateColumn::Template);
    EXPECT_EQ(list.rows.front().name, "ROOF");
    list.ColumnClick(TemplateColumn::Title);
    EXPECT_EQ(list.rows.front().title, "DOORS AND FRAMES");
    list.ColumnClick(TemplateColumn::Title);
    EXPECT_EQ(list.rows.front().title, "STEEL DOORS");
}

TEST_F(TemplateManager, DeleteAsksAndTakesOnlyTheSelectedRowsFile) {
    TemplateList list = Loaded(1);
    list.ColumnClick(TemplateColumn::Path);
    list.ColumnClick(TemplateColumn::Path);  // ascending: the two of WD1 first
    // Rows count from 0, so after the two of WD1 this is the WD2 row, whose name DOORS also occurs
    // in WD1.
    list.selected = 2;
    // Answering No must leave the list as it was, so that the same row can be deleted in the
    // second attempt.
    Answer(win::IDNO, "Delete Template C:\\WD2\\TEMPLATE\\WSECTION\\DOORS?");
    EXPECT_FALSE(list.DeleteSelected());
    EXPECT_EQ(list.rows.size(), 3u);
    Answer(win::IDYES, "Delete Template C:\\WD2\\TEMPLATE\\WSECTION\\DOORS?");
    EXPECT_TRUE(list.DeleteSelected());
    EXPECT_FALSE(Exists(std::string(kWd2Sections) + "\\DOORS.tpl"));
    EXPECT_TRUE(Exists(std::string(kTemplateManagerWd1Sections) + "\\DOORS.tpl"));
    // One of three rows is gone and the selection is cleared with it; otherwise the old index 2
    // would point past the two rows left.
    EXPECT_EQ(list.rows.size(), 2u);
    EXPECT_FALSE(list.RowChosen());
}

TEST_F(TemplateManager, AFileThatRefusesDeletionKeepsItsRow) {
    sandbox_.AddDrive('R', {});
    Put("R:\\WD\\Template\\wSection\\X.tpl", Tpl("X"));
    // The drive becomes read-only only after the template has been put there, since the setup
    // itself has to write to it.
    sandbox_.SetDrive('R', {.readOnly = true});
    Projects::gWorkDirs() = {"R:\\WD"};
    TemplateList list = Loaded(1);
    list.selected = 0;
    // Two boxes follow one another, the question and then the error, and the replies are given in
    // that order. The row has to stay because its file still exists.
    Answer(win::IDYES, "Delete Template R:\\WD\\TEMPLATE\\WSECTION\\X?");
    Answer(win::IDOK, "while trying to delete the template R:\\WD\\TEMPLATE\\WSECTION\\X.tpl");
    EXPECT_FALSE(list.DeleteSelected());
    EXPECT_EQ(list.rows.size(), 1u);
    EXPECT_TRUE(Exists("R:\\WD\\Template\\wSection\\X.tpl"));
}

TEST_F(TemplateManager, ACopyGoesToTheChosenDirectoryUnderItsNewName) {
    const std::string source = std::string(kTemplateManagerWd1Sections) + "\\DOORS.tpl";
    // Only part of the message is given as the expected text. The name is taken in C:\WD1 because
    // the source itself lies there.
    Answer(win::IDOK, "A Template named DOORS already exists at C:\\WD1.\r\n\r\nPlease enter");
    EXPECT_EQ(AddSecs::CopyTemplate(source, "C:\\WD1", "DOORS", 1), TemplateWrite::Refused);
    // Nothing in the fixture puts files under C:\WD3, so the copy has to create Template\wSection
    // itself, and it must accept the directory with its trailing backslash.
    EXPECT_EQ(AddSecs::CopyTemplate(source, "C:\\WD3\\", "GATES", 1), TemplateWrite::Written);
    EXPECT_EQ(Get("C:\\WD3\\Template\\wSection\\GATES.tpl"), Get(source));
    // Kind 2 sends the copy to wFormat instead of wSection; the kind comes from the argument.
    EXPECT_EQ(AddSecs::CopyTemplate("C:\\WD2\\Template\\wFormat\\LETTER.tpl", "C:\\WD3", "MEMO", 2),
              TemplateWrite::Written);
    EXPECT_TRUE(Exists("C:\\WD3\\Template\\wFormat\\MEMO.tpl"));
}

TEST_F(TemplateManager, AFailedCopyLeavesNothingAndSaysSo) {
    // Makes the write of the new file fail, so that the error path runs although source and target
    // are in order.
    win::fault::Arm("atomic.write");
    Answer(win::IDOK,
           "The following error occurred while copying the new Template:\r\nGATES at C:\\WD1\\Template\\wSection\\"
           "GATES.tpl\r\n\r\n75: Path/File access error");
    EXPECT_EQ(AddSecs::CopyTemplate(std::string(kTemplateManagerWd1Sections) + "\\DOORS.tpl", "C:\\WD1", "GATES", 1),
              TemplateWrite::Failed);
    win::fault::Clear();
    // Exactly the three files of SetUp may remain: neither a partial GATES.tpl nor a temporary
    // file.
    EXPECT_EQ(Files(kTemplateManagerWd1Sections), (std::vector<std::string>{"DOORS.tpl", "ROOF.tpl", "notes.txt"}));
}

TEST_F(TemplateManager, ANameTakesNoBlankOrIllegalCharacterAndIsCapitalisedWhenLeft) {
    Answer(win::IDOK,
           "A Template Name can not contain spaces or any of the following characters:\r\n\\ / : * ? . \" < > |");
    // Two characters are refused here, the blank and the point, but one message covers them. The
    // hyphen and the digit in the next name pass without any.
    EXPECT_EQ(AddSecs::TakeTemplateNameChars("a b.c"), "abc");
    EXPECT_EQ(AddSecs::TakeTemplateNameChars("ab-1"), "ab-1");
    // Leaving the box trims and capitalises, with no message for the outer blanks.
    EXPECT_EQ(AddSecs::LeftTemplateName(" ab "), "AB");
}

}  // namespace
