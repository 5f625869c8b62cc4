/*
 * Runs the transfers that put chosen sections, templates and browsed files on a job's contents
 * list, with the answers to their questions set beforehand. A test builds a list, sets the
 * answers, calls the transfer and then compares the rows, often as "action|source|number" text.
 * The list is changed in place and carries over from call to call, so later steps in a test depend
 * on the rows left by earlier ones. Nothing here looks at the job's folder: the expected results
 * are pending actions, return values and messages.
 */
#include <gtest/gtest.h>

#include "explorer/addsections/tests/addsections_fixture.h"

namespace {

using AddSecs::ContentsList;
using AddSecs::ItemRow;
using addsections_test::AddSectionsTest;
using addsections_test::kMaster2Path;

class AddTransfers : public AddSectionsTest {
protected:
    // The sections the tests choose, in both masters, and the template BASIC.
    void SetUp() override {
        AddSectionsTest::SetUp();
        // Both masters get the same numbers, so a test can change a section's source while its
        // number stays the same.
        for (const char* folder : {sections_test::kMasterPath, kMaster2Path})
            for (const char* number :
                 {"01100", "01200", "01330", "01 10 00", "01 20 00", "01 30 00", "01 40 00", "01 50 00"})
                Put(std::string(folder) + "\\" + number + ".sec", Sec(number, "T"));
        Put("C:\\QM\\Template\\wSection\\BASIC.tpl", Sec("00000", "A TEMPLATE"));
    }
    static ItemRow Item(const std::string& project, const std::string& number, const std::string& folder,
                        const std::string& marker = " ") {
        // The title is made from the number, as in T01100, while the section files carry the plain
        // title T. An expected T01100 therefore shows that the title came from the chosen row and
        // not from the file.
        return {project, number, marker, "T" + number, folder, true};
    }
    // A row saved with an empty action stands for a section the project already holds; Actions
    // prints it as "|MAST1|01100".
    static ContentsList Holding(const std::string& source, const std::string& number) {
        ContentsList list;
        list.SaveItem("", source, number, "OLD", "");
        return list;
    }
};

// A section the project holds, chosen again: the question, then by its source an overwrite
// in place or a deletion beside the new addition.
TEST_F(AddTransfers, ASectionTheProjectHoldsIsOverwrittenOrReplaced) {
    struct Row {
        const char* source;
        std::int16_t answer;
        std::vector<std::string> after;
    };
    // The list holds MAST1 01100 each time. Yes with the same source turns that row into an
    // overwrite; Yes with MAST2 marks it for deletion and adds a second row; No leaves it without
    // an action.
    const std::vector<Row> rows{
        {"MAST1", ConfirmOverwrite::kYes, {"Overwrite Section|MAST1|01100"}},
        {"MAST2", ConfirmOverwrite::kYes, {"Delete|MAST1|01100", "Add Section|MAST2|01100"}},
        {"MAST2", ConfirmOverwrite::kNo, {"|MAST1|01100"}},
    };
    for (const Row& row : rows) {
        ContentsList list = Holding("MAST1", "01100");
        std::vector<ItemRow> items{Item(row.source, "01100", kMaster2Path, "*")};
        AnswerOverwrite(row.answer);
        AddSecs::TransferSelectedSections(list, items, Target());
        EXPECT_EQ(Actions(list), row.after) << row.source << row.answer;
    }
}

TEST_F(AddTransfers, RepeatsAreReportedAndAnotherSourceTakesThePendingRowWhole) {
    ContentsList list;
    std::vector<ItemRow> items{Item("MAST1", "01100", sections_test::kMasterPath)};
    EXPECT_TRUE(AddSecs::TransferSelectedSections(list, items, Target()));
    // The transfer writes back into the caller's rows: the marker went in as a blank and comes out
    // as a star, so the second call below starts from a marked row.
    EXPECT_EQ(items[0].marker, "*");
    Answer(win::IDOK, "MAST1 01100 has already been selected for addition to HOSPITAL.");
    AddSecs::TransferSelectedSections(list, items, Target());
    // The pending MAST1 row was never in the project, so nothing needs deleting: one row remains,
    // now with the source and folder of MAST2.
    std::vector<ItemRow> other{Item("MAST2", "01100", kMaster2Path, "*")};
    AddSecs::TransferSelectedSections(list, other, Target());
    ASSERT_EQ(list.rows.size(), 1u);
    EXPECT_EQ(list.rows[0], (AddSecs::OutlineRow{"Add Section", "MAST2", "01100", "T01100", kMaster2Path}));
}

TEST_F(AddTransfers, ASecondProcedureSectionUnderAnotherNumberIsRefused) {
    // The two numbers differ, 01300 held and 01330 chosen, so a match on equal numbers would not
    // find this clash. The refusal leaves just the held row.
    ContentsList list = Holding("MAST1", "01300");
    std::vector<ItemRow> items{Item("MAST1", "01330", sections_test::kMasterPath)};
    sandbox_.Ui().AnswerMessage(win::IDOK,
                                "Cannot add Submittal Procedure Section 01330, because you already have a "
                                "Submittal Procedure Section 01300 in Job HOSPITAL. You cannot have two "
                                "Submittal Procedure Sections in the same Job.");
    AddSecs::TransferSelectedSections(list, items, Target());
    EXPECT_EQ(list.rows.size(), 1u);
}

TEST_F(AddTransfers, CancelInTheMasterFormatQuestionEndsTheRun) {
    ContentsList list;
    std::vector<ItemRow> items;
    for (const char* number : {"01 10 00", "01 20 00", "01 30 00", "01 40 00", "01 50 00"})
        items.push_back(Item("MAST1", number, sections_test::kMasterPath));
    // Five sections are offered but three answers are set. Cancel at the third ends the run before
    // 01 40 00 and 01 50 00 are asked about, and the two already accepted stay on the list.
    Answer(win::IDYES, "01 10 00 is a MasterFormat 2010 Section");
    Answer(win::IDYES, "01 20 00 is a MasterFormat 2010 Section");
    Answer(win::IDCANCEL, "01 30 00 is a MasterFormat 2010 Section");
    AddSecs::TransferSelectedSections(list, items, Target());
    EXPECT_EQ(Actions(list), (std::vector<std::string>{"Add Section|MAST1|01 10 00", "Add Section|MAST1|01 20 00"}));
}

TEST_F(AddTransfers, YesToAllHoldsForOneRunOnly) {
    ContentsList list = Holding("MAST1", "01100");
    list.SaveItem("", "MAST1", "01200", "OLD", "");
    std::vector<ItemRow> items{Item("MAST1", "01100", sections_test::kMasterPath, "*"),
                               Item("MAST1", "01200", sections_test::kMasterPath, "*")};
    // One counter serves both runs and is not reset: the first run asks once for two sections, and
    // the second run brings the total to 2, so the earlier Yes to All was not remembered.
    int asked = 0;
    AnswerOverwrite(ConfirmOverwrite::kYesToAll, &asked);
    AddSecs::TransferSelectedSections(list, items, Target());
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(Actions(list),
              (std::vector<std::string>{"Overwrite Section|MAST1|01100", "Overwrite Section|MAST1|01200"}));
    // Clearing the action turns the row back into a plain held section, so the second run meets
    // the same situation as the first.
    list.rows[0].Action.clear();
    AnswerOverwrite(ConfirmOverwrite::kNo, &asked);
    std::vector<ItemRow> again{Item("MAST1", "01100", sections_test::kMasterPath, "*")};
    AddSecs::TransferSelectedSections(list, again, Target());
    EXPECT_EQ(asked, 2);
}

TEST_F(AddTransfers, TemplateNumbersAreCheckedAndNamedByTheProjectsEdition) {
    const AddSecs::TemplateChoice choice{"BASIC", "A TEMPLATE", "C:\\QM\\Template\\wSection"};
    ContentsList list;
    Answer(win::IDOK, "You must specify a new Section number");
    // Blanks, a dot and an underscore alone count as no number at all, which gets a different
    // message from a malformed number.
    EXPECT_FALSE(AddSecs::TransferSecTemplate(list, choice, " ._ ", Target()));
    Answer(win::IDOK, "\\x is not a valid section number. Valid MasterFormat 1995 section numbers");
    EXPECT_FALSE(AddSecs::TransferSecTemplate(list, choice, "..\\x", Target()));
    // A separate target with only the view preference changed, so the calls that use Target()
    // again are still checked by the 1995 rules.
    AddSecs::TransferTarget mf2010 = Target();
    mf2010.proj.ViewPrefs = Lib::kMasterFormat2010;
    Answer(win::IDOK, "9 is not a valid section number. Valid MasterFormat 2010 section numbers");
    EXPECT_FALSE(AddSecs::TransferSecTemplate(list, choice, "9", mf2010));
    EXPECT_TRUE(AddSecs::TransferSecTemplate(list, choice, "01500", Target()));
    Answer(win::IDOK, "BASIC 01500 has already been selected for addition to HOSPITAL.");
    // A repeat is reported but still returns true, unlike the refused numbers above; the list
    // keeps a single row.
    EXPECT_TRUE(AddSecs::TransferSecTemplate(list, choice, "01500", Target()));
    EXPECT_EQ(Actions(list), (std::vector<std::string>{"Add Template|BASIC|01500"}));
}

TEST_F(AddTransfers, BrowsedFilesAreCheckedForNameAndContent) {
    // One fault per file: 01600 is good, 01700 has a proper name but no section content, and
    // notes.sec has proper content under a name that is no number.
    Put("C:\\in\\01600.sec", Sec("01600", "BROWSED"));
    Put("C:\\in\\01700.sec", "plain text");
    Put("C:\\in\\notes.sec", Sec("01800", "X"));
    Answer(win::IDOK,
           "The file 01700.sec does not appear to be a Quillmark Section.\r\n\r\n01700.sec will not be added");
    Answer(win::IDOK, "The file name for notes.sec is not valid for a Quillmark Section.");
    ContentsList list;
    AddSecs::TransferFileSections(list, "C:\\in", {"01600.sec", "01700.sec", "notes.sec"}, "c: [local]", Target());
    ASSERT_EQ(list.rows.size(), 1u);
    // The source column holds the shortened "C:\..." while the full folder sits in the last field,
    // and the title BROWSED was read from the file itself.
    EXPECT_EQ(list.rows[0], (AddSecs::OutlineRow{"Add Section", "C:\\...", "01600", "BROWSED", "C:\\in"}));
}

}  // namespace
