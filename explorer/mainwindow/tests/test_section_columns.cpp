// The section list's slower columns: the section date, the preparing activity and the
// division's specifier, each read only when the list shows its column.
#include <gtest/gtest.h>

#include "explorer/base/Lib_ColumnLayout.h"
#include "explorer/mainwindow/tests/explorer_fixture.h"
#include "explorer/projects/ProjRec.h"
#include "explorer/projects/ProjectHeaders.h"
#include "testkit/row_name.h"

namespace {

// A division number, used as a position in a list of entries separated by bars, and the entry
// expected there.
struct SpecifierCase {
    const char* name;
    std::int32_t division;
    std::string list;
    std::string specifier;
};

class MainWindowSpecifiers : public testing::TestWithParam<SpecifierCase> {};

TEST_P(MainWindowSpecifiers, ExtractSpecifierTakesTheDivisionsEntry) {
    EXPECT_EQ(LoadData::ExtractSpecifier(GetParam().division, GetParam().list), GetParam().specifier);
}

// Positions count from zero, so division 1 of ANN|BOB|CAL is BOB and division 3 lies past the end
// and gives an empty text. An empty entry keeps its place: in ANN||CAL division 1 is empty and
// does not slide on to CAL. 49 bars followed by LAST make 50 entries, numbered 0 to 49, so
// division 49 gives LAST and division 50 nothing.
INSTANTIATE_TEST_SUITE_P(Entries, MainWindowSpecifiers,
                         testing::Values(SpecifierCase{"DivisionZero", 0, "ANN|BOB|CAL", "ANN"},
                                         SpecifierCase{"Middle", 1, "ANN|BOB|CAL", "BOB"},
                                         SpecifierCase{"LastWithoutBar", 2, "ANN|BOB|CAL", "CAL"},
                                         SpecifierCase{"BeyondTheList", 3, "ANN|BOB|CAL", ""},
                                         SpecifierCase{"EmptyEntry", 1, "ANN||CAL", ""},
                                         SpecifierCase{"FullListDivision49", 49, std::string(49, '|') + "LAST", "LAST"},
                                         SpecifierCase{"FullListDivision50", 50, std::string(49, '|') + "LAST", ""}),
                         testkit::RowName());

struct AgencyCase {
    const char* name;
    const char* file;
    const char* agency;
};

class MainWindowAgencies : public ExplorerTest, public testing::WithParamInterface<AgencyCase> {};

// The test writes none of these files, so the agency has to come from the name alone.
TEST_P(MainWindowAgencies, GetSecPRAReadsTheAgencyFromTheName) {
    EXPECT_EQ(LoadData::GetSecPRA(GetParam().file), GetParam().agency);
}

// Either a letter right after the number or a last group of two digits decides: 01010n and 01 33
// 00.00 20 both give KELDOR. The group 50 and a plain number decide nothing, and without a file to
// read the result is empty.
INSTANTIATE_TEST_SUITE_P(Names, MainWindowAgencies,
                         testing::Values(AgencyCase{"LetterA", "C:\\QM\\x\\01010A.sec", "DOLMA"},
                                         AgencyCase{"LetterLowerN", "C:\\QM\\x\\01010n.sec", "KELDOR"},
                                         AgencyCase{"LetterS", "C:\\QM\\x\\01010S.sec", "VORA"},
                                         AgencyCase{"Suffix10", "C:\\QM\\x\\01 33 00.00 10.sec", "DOLMA"},
                                         AgencyCase{"Suffix20", "C:\\QM\\x\\01 33 00.00 20.sec", "KELDOR"},
                                         AgencyCase{"Suffix30", "C:\\QM\\x\\01 33 00.00 30.sec", "MIRVAL"},
                                         AgencyCase{"Suffix40", "C:\\QM\\x\\01 33 00.00 40.sec", "VORA"},
                                         AgencyCase{"OtherSuffixAndNoFile", "C:\\QM\\x\\01 33 00.00 50.sec", ""},
                                         AgencyCase{"PlainNumberAndNoFile", "C:\\QM\\x\\01010.sec", ""}),
                         testkit::RowName());

class MainWindowSectionColumns : public ExplorerTest {
protected:
    // The master OTHER listed with the columns.
    std::vector<std::string> List(const std::string& layout) {
        MakeWorkDir();
        // Both sections are in the table, but only 01010 gets a file below, which is why the date
        // of 03300 comes out empty.
        MakeMaster("C:\\QM\\Masters\\OTHER", "01010^ OTHER SUMMARY\r\n03300^ CONCRETE\r\n*****\r\n");
        Write("C:\\QM\\Masters\\OTHER\\01010.sec",
              "<SEC><SCN>SECTION 01010</SCN><STL>OTHER SUMMARY</STL><DTE>  May 2026 </DTE></SEC>");
        ProjRec proj;
        proj.Name = "OTHER";
        proj.path = "C:\\QM\\MASTERS\\OTHER";
        proj.PType = Projects::kMaster;
        MainWindow::ExplorerList list;
        // The columns must be set before LoadSections runs, since it reads the slower values only
        // for columns the list shows.
        list.columns = Lib::ParseColumnLayout(layout);
        LoadData::LoadSections(proj, &list, 0, false, nullptr, nullptr);
        std::vector<std::string> rows;
        for (const auto& row : list.rows) {
            std::string line = row.text;
            // Each column adds its bar even when its value is empty, so a row with two empty
            // columns reads 01010|| and a missing column would show.
            for (const std::string& item : row.subItems) line += "|" + item;
            rows.push_back(line);
        }
        return rows;
    }
    // Writes a master header whose specifier list names divisions 1 and 3 only. It returns void
    // because ASSERT_TRUE requires that.
    static void Specifiers(const std::string& division1, const std::string& division3) {
        ProjRec proj;
        proj.Name = "OTHER";
        proj.path = "C:\\QM\\MASTERS\\OTHER";
        proj.PType = Projects::kMaster;
        MasterInfo info{};
        SetField(info.Title, "Other Master", ' ');
        // The leading bar leaves division 0 empty and the double bar division 2. The list |GENERAL
        // SPEC||CONCRETE SPEC| therefore gives 01010 entry 1 and 03300 entry 3.
        SetField(info.DivSpecs0to16, "|" + division1 + "||" + division3 + "|", '\0');
        ASSERT_TRUE(FileIO::SetMasterInfo(proj, info));
    }
};

TEST_F(MainWindowSectionColumns, SectionDateIsTheTrimmedDateElement) {
    EXPECT_EQ(List("Name,100,Section Date,100"), (std::vector<std::string>{"01010|May 2026", "03300|"}));
}

TEST_F(MainWindowSectionColumns, SpecifierIsTheEntryOfTheSectionsDivision) {
    // The master is made before its header is written. List makes it again later with the real
    // table, and the header has to outlast that.
    MakeMaster("C:\\QM\\Masters\\OTHER", "");
    Specifiers("GENERAL SPEC", "CONCRETE SPEC");
    EXPECT_EQ(List("Name,100,Specifier,100"), (std::vector<std::string>{"01010|GENERAL SPEC", "03300|CONCRETE SPEC"}));
}

// Specifiers is not called, so there is no header to read. The preparing activity is empty too, as
// 01010 has neither a deciding letter or suffix in its name nor a PRA element in its file.
TEST_F(MainWindowSectionColumns, WithoutAHeaderTheSpecifiersAreEmpty) {
    EXPECT_EQ(List("Name,100,Specifier,100,Preparing Activity,100"), (std::vector<std::string>{"01010||", "03300||"}));
}

TEST_F(MainWindowSectionColumns, PreparingActivityOfAPlainNumberComesFromItsHeader) {
    MakeWorkDir();
    // The name 01010 decides nothing, so the PRA element is used, without the blanks around it.
    Write("C:\\QM\\Masters\\OTHER\\01010.sec",
          "<SEC><SCN>SECTION 01010</SCN><STL>OTHER SUMMARY</STL><PRA> BUILDING OWNER </PRA></SEC>");
    EXPECT_EQ(LoadData::GetSecPRA("C:\\QM\\Masters\\OTHER\\01010.sec"), "BUILDING OWNER");
}

}  // namespace
