/*
 * Follows the submittal register from its resources to the drawn page. Forms are built from string
 * table records for rows, columns and labels, and data lines are split into fields. The Option and
 * Format words choose an edition, which supplies both the form id and the name of the data file.
 * The case tests join these steps, draw onto a surface that records its calls as text, and compare
 * that text with a stored drawing.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "libs/print/register_forms.h"
#include "libs/print/tagged_layout.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/print_job.h"
#include "platform/gdi/recording_surface.h"
#include "platform/profile.h"
#include "testkit/golden.h"
#include "testkit/row_name.h"
#include "testkit/sandbox.h"

namespace {

using namespace qmprint;
namespace fs = std::filesystem;

// The counts and the data row span that a form must load with; footer is the text of its last
// label, with its parts divided by bars.
struct FormRow {
    const char* label;
    int id;
    std::size_t rows, columns;
    int firstData, lastData;
    const char* footer;
};

class PrintRegisterForms : public ::testing::TestWithParam<FormRow> {};

TEST_P(PrintRegisterForms, LoadFromTheStringTable) {
    const RegisterForm form = LoadRegisterForm(GetParam().id);
    EXPECT_EQ(form.rows.size(), GetParam().rows);
    EXPECT_EQ(form.columns.size(), GetParam().columns);
    EXPECT_EQ(form.firstDataRow, GetParam().firstData);
    EXPECT_EQ(form.lastDataRow, GetParam().lastData);
    // An empty list has to end the test here, since back() below is undefined on one.
    ASSERT_FALSE(form.labels.empty());
    EXPECT_LE(form.labels.size(), 79u);
    EXPECT_EQ(form.labels.back().text, GetParam().footer);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, PrintRegisterForms,
    ::testing::Values(FormRow{"dret", 1227, 35, 26, 4, 32, "DRET FORM 4710, Jul 96|QUILLMARK|PAGE %d OF %d PAGES"},
                      FormRow{"vora", 2196, 38, 15, 5, 36,
                              "         Blank: Contracting Officer|(Others may be prescribed by the Transmittal "
                              "Form)|PAGE %d OF %d PAGES"},
                      FormRow{"bexo", 3194, 32, 18, 5, 30,
                              "SUBMITTAL FORM,Jan 96|PREVIOUS EDITION IS OBSOLETE|PAGE %d OF %d PAGES"}),
    testkit::RowName());

// Pins the values read from two records of this form, a thick column and a split label, so that a
// stricter or looser reader can't shift their fields unnoticed.
TEST(PrintRegisterRecords, TheTwoIrregularRecordsReadAsMeant) {
    const RegisterForm form = LoadRegisterForm(kVoraForm);
    ASSERT_GE(form.columns.size(), 2u);
    EXPECT_EQ(form.columns[1].x, 440);
    EXPECT_EQ(form.columns[1].r1, 2);
    EXPECT_EQ(form.columns[1].r2, 37);
    EXPECT_TRUE(form.columns[1].thick);
    const auto lead = std::find_if(form.labels.begin(), form.labels.end(),
                                   [](const FormLabel& l) { return l.text == "Lead Designer:"; });
    // Stops before the iterator is read, because a search without a match gives end().
    ASSERT_NE(lead, form.labels.end());
    EXPECT_EQ(lead->row, 1);
    EXPECT_EQ(lead->c1, 10);
    EXPECT_EQ(lead->c2, -1);
    EXPECT_EQ(lead->dx, 10);
    EXPECT_EQ(lead->dy, 10);
    EXPECT_EQ(lead->kind, LabelKind::Split);
    EXPECT_EQ(lead->size, LabelSize::Small);
}

// The string under the form's own id, "10 14 0 0", starts with the first and last record ids. Id
// 13 is absent and XYZ is an unknown kind; neither adds anything nor keeps the label at 14 from
// loading.
TEST(PrintRegisterRecords, ALabelRecordKeepsItsBlanksAndTurnsTildesIntoCommas) {
    constexpr qmcommon::StringResource kForm[] = {
        {10, "ROW,100,0,3150,TRUE"}, {11, "COL,72,0,1,FALSE"},
        {12, "XYZ,1,2,3"},           {14, "LBL,4,4,5,0,-15,SD NO~ AND|TYPE,VERT,MEDIUM"},
        {20, "10 14 0 0"},
    };
    const RegisterForm form = LoadRegisterForm(20, kForm);
    ASSERT_EQ(form.labels.size(), 1u);
    // Commas divide the fields of a record, so a comma inside the text is written as a tilde.
    EXPECT_EQ(form.labels[0].text, "SD NO, AND|TYPE");
    // The record says -15 and the loaded offset is -10, so the value is converted on the way in
    // and not copied.
    EXPECT_EQ(form.labels[0].dy, -10);
    EXPECT_EQ(form.labels[0].size, LabelSize::Medium);
    EXPECT_EQ(form.labels[0].kind, LabelKind::Vertical);
    EXPECT_EQ(form.rows.size(), 1u);
    EXPECT_EQ(form.columns.size(), 1u);
}

// The comma inside the quotes doesn't split, which gives 7 fields with the quoted one at index 5
// and its quotes removed.
TEST(PrintRegisterData, AQuotedFieldKeepsItsCommasAndMissingFieldsAreEmpty) {
    const std::vector<std::string> f = SplitRegisterFields("01000,,T1,,1.2,\"Schedule, of values\",1");
    ASSERT_EQ(f.size(), 7u);
    EXPECT_EQ(f[5], "Schedule, of values");
    EXPECT_EQ(f[1], "");
    // Thirty commas would make 31 fields, but the result stops at 22.
    EXPECT_EQ(SplitRegisterFields(std::string(30, ',')).size(), 22u);
}

// 0x300000 contains the bit of 0x100000 and still gives another form, so that bit alone can't
// decide. A Format of 0x100 moves 0x100000 from the dret to the bexo form. Numbers outside a
// description list, such as 0 or 12 in the second list, give an empty text.
TEST(PrintRegisterData, EditionsAndDescriptionsFollowTheSwitches) {
    EXPECT_EQ(ChooseRegisterEdition(0x600000, 0).form, kVoraForm);
    EXPECT_EQ(ChooseRegisterEdition(0x300000, 0).form, kBexoForm);
    EXPECT_EQ(ChooseRegisterEdition(0x100000, 0).form, kDretForm);
    EXPECT_EQ(ChooseRegisterEdition(0x100000, 0x100).form, kBexoForm);
    EXPECT_EQ(SubmittalDescription(1, false), "SD-01 Data");
    EXPECT_EQ(SubmittalDescription(19, false), "SD-19 Operation and Maintenance Manuals");
    EXPECT_EQ(SubmittalDescription(11, true), "SD-11 Closeout Submittals");
    EXPECT_EQ(SubmittalDescription(12, true), "");
    EXPECT_EQ(SubmittalDescription(0, false), "");
}

// A register of the case's data file drawn on the recording surface at 300 dpi.
class PrintRegisterCase : public ::testing::TestWithParam<std::string> {
protected:
    // The parameter is a folder name; the folder holds the files in input and the drawing in
    // expected.
    fs::path CaseFolder() const { return testkit::SourcePath("libs/print/tests/registers") / GetParam(); }
};

TEST_P(PrintRegisterCase, DrawsTheExpectedPages) {
    testkit::Sandbox sandbox;
    // Copies the whole input folder to C:\print, where the case.ini read below and the register
    // data are expected.
    for (const auto& entry : fs::directory_iterator(CaseFolder() / "input"))
        testkit::Sandbox::WriteHost(sandbox.HostOf("C:\\print\\" + entry.path().filename().string()),
                                    testkit::Sandbox::ReadHost(entry.path()));
    const char* ini = "C:\\print\\case.ini";
    PrintFormat format{};
    format.Option = win::GetPrivateProfileInt("case", "Option", 0, ini);
    format.Format = win::GetPrivateProfileInt("case", "Format", 0, ini);
    format.Type = int16_t(int(win::GetPrivateProfileInt("case", "Type", 1, ini)));
    win::GetPrivateProfileString("case", "Header1", "", format.Header1, sizeof format.Header1, ini);
    std::strcpy(format.Contract, "W912-01");
    std::strcpy(format.Title, "Hospital Wing");
    std::string data;
    // The edition decides which data file is read, so Option and Format must be set first. A
    // failed load ends the test before anything is drawn.
    ASSERT_EQ(
        LoadPrintFile(std::string("C:\\print\\") + ChooseRegisterEdition(format.Option, format.Format).dataFile, data),
        1);
    // The surface writes into this string, so it is declared first and outlives the device
    // context.
    std::string drawn;
    const win::HDC dc = win::CreateSurfaceDC(win::gdi::MakeRecordingSurface(drawn));
    // The 20 is the size of the structure in its 32-bit layout, five members of 4 bytes.
    win::DOCINFOA doc{20, "Register", nullptr, nullptr, 0};
    ASSERT_GT(win::StartDoc(dc, &doc), 0);
    const int result = PrintSubmittalRegister(RegisterJob{dc, 0, &format, false}, data);
    win::EndDoc(dc);
    win::DeleteDC(dc);
    // Adding the return value to the text lets the stored drawing cover it as well.
    drawn += "result " + std::to_string(result) + "\n";
    EXPECT_TRUE(testkit::MatchesGolden(CaseFolder() / "expected" / "drawing.txt", drawn));
}

// Each name must match a folder under registers; a new folder isn't run until it is listed here.
INSTANTIATE_TEST_SUITE_P(Cases, PrintRegisterCase,
                         ::testing::Values("dret_two_sections", "empty_data", "bexo_other_folder",
                                           "vora_descriptions"));

}  // namespace
