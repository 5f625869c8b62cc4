/*
 * Drives AddSecs::CarryOut, which turns the rows of a ContentsList into section files in a job
 * folder, and RecoverInterruptedAdd, which tidies up after a run that was cut short. A test lays
 * projects or templates on the sandbox drive, builds the list with SaveItem, runs it, then checks
 * the .sec files and the row actions, and in several tests the pull table and job outline as well.
 * Message boxes are queued with Answer before the call that shows them. The pending file links the
 * two functions: CarryOut must be able to write it before touching any section, and recovery works
 * from one that was left behind.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string_view>

#include "explorer/addsections/AddExecute.h"
#include "explorer/addsections/SectionTemplate.h"
#include "explorer/addsections/tests/addsections_fixture.h"
#include "explorer/projects/PullTable.h"
#include "explorer/sections/FileIO_SectionFiles.h"
#include "platform/clock.h"
#include "platform/fault.h"
#include "testkit/golden.h"
#include "testkit/program_runner.h"
#include "testkit/section_check.h"

namespace {

using AddSecs::ContentsList;
using AddSecs::OutlineColumn;
using addsections_test::AddSectionsTest;
using addsections_test::kMaster2Path;

class AddExecute : public AddSectionsTest {
protected:
    // The second value says that the rows are sections; it would be false for QM documents.
    AddSecs::ExecuteTarget Exec() const { return {job_, true, "MAST1"}; }
    std::string JobFile(const std::string& name) const {
        return std::string(sections_test::kJobSections) + "\\" + name;
    }
    // Gives the section numbers in the order the pull table holds them, trimmed so that they
    // compare equal to bare numbers such as "01100".
    std::vector<std::string> PullNumbers() {
        std::vector<PullTblEntry> pull;
        FileIO::ReadPullTable(sections_test::kJobSections, pull, nullptr);
        std::vector<std::string> out;
        for (const PullTblEntry& entry : pull) out.push_back(Print::MyTrim(entry.Section));
        return out;
    }
    // A job holding 01100 from MAST1; MAST2 offers a new 01100 and 01200.
    ContentsList Replacement(OutlineColumn order) {
        // The titles are chosen to work against the replacement: an ascending sort puts "AA NEW"
        // before "ZZ OLD", and by action "Add Section" comes before "Delete". If the deletion did
        // not still go first, the new 01100 would be written and then deleted.
        Lay(sections_test::kJobSections, {{"01100", "OLD"}});
        Lay(kMaster2Path, {{"01100", "NEW"}, {"01200", "ADDED"}});
        ContentsList list;
        list.SaveItem("Delete", "MAST1", "01100", "ZZ OLD", "");
        list.SaveItem("Add Section", "MAST2", "01100", "AA NEW", kMaster2Path);
        list.SaveItem("Add Section", "MAST2", "01200", "ADDED", kMaster2Path);
        list.ColumnClick(order);
        return list;
    }
};

// In every order of the list the deletion of a number goes before its addition.
TEST_F(AddExecute, AReplacementFromAnotherMasterHoldsInEverySortOrder) {
    for (OutlineColumn order :
         {OutlineColumn::Action, OutlineColumn::Source, OutlineColumn::Section, OutlineColumn::Title}) {
        // Laying the projects again puts the OLD 01100 back, so finding NEW below cannot be the
        // result of an earlier pass.
        ContentsList list = Replacement(order);
        ASSERT_TRUE(AddSecs::CarryOut(list, Exec())) << static_cast<int>(order);
        EXPECT_NE(Get(JobFile("01100.sec")).find("<STL>NEW</STL>"), std::string::npos);
        EXPECT_TRUE(Exists(JobFile("01200.sec")));
        // Three rows go in and two come back, one for each section the job now holds, both marked
        // Done.
        EXPECT_EQ(list.rows.size(), 2u);
        for (const AddSecs::OutlineRow& row : list.rows) EXPECT_EQ(row.Action, "Done");
        EXPECT_EQ(PullNumbers(), (std::vector<std::string>{"01100", "01200"}));
        std::vector<JobOtlEntry> outline;
        FileIO::ReadJobOutline(sections_test::kJobSections, outline, nullptr);
        ASSERT_EQ(outline.size(), 2u);
        // The outline must name the master the new 01100 came from, not MAST1, which the deleted
        // one came from.
        EXPECT_EQ(Print::MyTrim(outline[0].Source), "MAST2");
        EXPECT_FALSE(Exists(AddSecs::PendingFile(job_)));
    }
}

// The sixteen demonstration sections, some in each form, added to the job from a master:
// each copy holds every byte of its master's file, its closing line end included.
TEST_F(AddExecute, AddedDemoSectionsKeepEveryByte) {
    namespace fs = std::filesystem;
    const fs::path demo = testkit::BuiltProgramFolder() / "Masters" / "DEMO";
    ContentsList list;
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(demo)) {
        const std::string name = entry.path().filename().string();
        // pull.tbl is copied because it belongs to the master's folder, but it gets no row: only
        // .sec files are added as sections.
        if (entry.path().extension() != ".sec" && name != "pull.tbl") continue;
        Put(std::string(kMaster2Path) + "\\" + name, testkit::Sandbox::ReadHost(entry.path()));
        if (name == "pull.tbl") continue;
        names.push_back(name);
        list.SaveItem("Add Section", "MAST2", entry.path().stem().string(), "DEMO", kMaster2Path);
    }
    // Without this count an empty or partly built DEMO folder would let the byte comparison below
    // pass with little or nothing compared.
    ASSERT_EQ(16u, names.size());
    ASSERT_TRUE(AddSecs::CarryOut(list, Exec()));
    for (const std::string& name : names)
        EXPECT_TRUE(testkit::SameBytes(testkit::Sandbox::ReadHost(demo / name), Get(JobFile(name)))) << name;
}

// The sixteen demonstration sections kept as section templates and added to the job from
// them: each new section holds every byte of its template (they hold no placeholder).
TEST_F(AddExecute, SectionsFromTemplatesOfTheDemoSectionsKeepEveryByte) {
    namespace fs = std::filesystem;
    const fs::path demo = testkit::BuiltProgramFolder() / "Masters" / "DEMO";
    const std::string folder = AddSecs::TemplateFolder("C:\\QM", AddSecs::kSectionTemplate);
    MakeFolder(folder);
    ContentsList list;
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(demo)) {
        if (entry.path().extension() != ".sec") continue;
        const std::string name = entry.path().stem().string();
        // A file 01100.sec would become the template T01100.tpl, and its row then names T01100 as
        // the source, 01100 as the section to make and the template folder as the origin.
        Put(folder + "\\T" + name + ".tpl", testkit::Sandbox::ReadHost(entry.path()));
        names.push_back(name);
        list.SaveItem(AddSecs::kAddTemplate, "T" + name, name, "FROM A TEMPLATE", folder);
    }
    ASSERT_EQ(16u, names.size());
    ASSERT_TRUE(AddSecs::CarryOut(list, Exec()));
    for (const std::string& name : names) {
        const std::string before = testkit::Sandbox::ReadHost(demo / (name + ".sec"));
        EXPECT_TRUE(testkit::SameBytes(before, Get(JobFile(name + ".sec")))) << name;
        // Only some of the demonstration sections are in XML form, so the others skip the check
        // for well-formedness. XmlFaults reads a host file, hence HostOf, and returns an empty
        // string when it finds nothing.
        if (testkit::IsXmlForm(before)) {
            EXPECT_EQ("", testkit::XmlFaults(sandbox_.HostOf(JobFile(name + ".sec")))) << name;
        }
    }
}

// The new templates of every header style in both forms, and the sections added from
// them: an XML-form one is well-formed, and the section holds every byte of its template
// but the placeholders filled for its number and the date.
TEST_F(AddExecute, SectionsFromNewTemplatesOfEveryStyleInBothFormsKeepAllButTheirPlaceholders) {
    const std::string folder = AddSecs::TemplateFolder("C:\\QM", AddSecs::kSectionTemplate);
    ContentsList list;
    std::vector<std::pair<std::string, std::string>> made;  // template name, section number
    for (bool xml : {false, true}) {
        // The bound is taken from the table itself, so a style added to kHeaderStyles is tested
        // without a change here.
        for (int style = 0; style < static_cast<int>(std::size(AddSecs::kHeaderStyles)); ++style) {
            const std::string name = std::string(xml ? "X" : "S") + std::to_string(style);
            // The title and the scope text hold &, < and >, which have to be escaped in XML; the
            // XML-form templates would not be well-formed if they were written raw.
            const AddSecs::TemplateSpec spec{
                AddSecs::kSectionTemplate, AddSecs::HeaderStyleAt(style),        "SIGNS & PLATES",
                "Room <signs> and plates", {"GENERAL", "PRODUCTS", "EXECUTION"}, xml};
            ASSERT_EQ(AddSecs::TemplateWrite::Written, AddSecs::WriteNewTemplate("C:\\QM", name, spec));
            // The number encodes form and style, so no two rows collide: style 2 gives 10320 in
            // the plain form and 10420 in the XML form. It stays at five digits only while the
            // style index has one digit.
            const std::string number = std::string(xml ? "104" : "103") + std::to_string(style) + "0";
            made.emplace_back(name, number);
            list.SaveItem(AddSecs::kAddTemplate, name, number, "SIGNS", folder);
        }
    }
    ASSERT_TRUE(AddSecs::CarryOut(list, Exec()));
    win::SYSTEMTIME today{};
    win::GetLocalTime(&today);
    for (const auto& [name, number] : made) {
        const std::string before = Get(folder + "\\" + name + ".tpl");
        const std::string after = Get(JobFile(number + ".sec"));
        // FillTemplate applied to the template must give the section exactly, so any change beyond
        // the placeholders fails. SectionDifference then compares the two again, with the same
        // filling passed in as a function on the text.
        EXPECT_TRUE(testkit::SameBytes(FileIO::FillTemplate(before, number, today), after)) << name;
        EXPECT_EQ("", testkit::SectionDifference(before, after,
                                                 [&](std::string_view text) {
                                                     return FileIO::FillTemplate(std::string(text), number, today);
                                                 }))
            << name;
        if (testkit::IsXmlForm(before)) {
            EXPECT_EQ("", testkit::XmlFaults(sandbox_.HostOf(JobFile(number + ".sec")))) << name;
        }
    }
}

// Nothing is laid in MAST2, so the overwrite has no source file. The old section must not be
// removed before its replacement is known to exist.
TEST_F(AddExecute, AnOverwriteWhoseSourceVanishedKeepsTheOldSection) {
    Lay(sections_test::kJobSections, {{"01100", "OLD"}, {"01300", "KEPT"}});
    const std::string pullBefore = Get(JobFile("pull.tbl"));
    ContentsList list;
    list.SaveItem("Overwrite Section", "MAST2", "01100", "OLD", kMaster2Path);
    // A row with an empty action stands for a section the job already holds and asks for no work.
    list.SaveItem("", "MAST1", "01300", "KEPT", "");
    // The boxes are queued in the order they appear: first the one for the failed row, then the
    // summary at the end of the run.
    Answer(win::IDOK, "Error: Could not find Section file C:\\QM\\Masters\\MAST2\\01100.sec.");
    Answer(win::IDOK, "Some actions were not successful");
    EXPECT_FALSE(AddSecs::CarryOut(list, Exec()));
    EXPECT_NE(Get(JobFile("01100.sec")).find("<STL>OLD</STL>"), std::string::npos);
    EXPECT_EQ(list.rows[0].Action, "Error");
    // The table is compared byte for byte because a failed run must not reach the after-steps that
    // rewrite the lists.
    EXPECT_EQ(Get(JobFile("pull.tbl")), pullBefore);
    // A second OK has nothing left to do and runs the after-steps.
    EXPECT_TRUE(AddSecs::CarryOut(list, Exec()));
    EXPECT_EQ(PullNumbers(), (std::vector<std::string>{"01100", "01300"}));
}

TEST_F(AddExecute, RowsWhoseNamesWouldLeaveTheFolderFail) {
    Lay(kMaster2Path, {{"01100", "NEW"}});
    Put("C:\\QM\\Jobs\\victim.sec", Sec("01100", "VICTIM"));
    ContentsList list;
    // From the job's PullData folder, two steps up lead to C:\QM\Jobs, where victim.sec lies, so a
    // deletion that simply joined the name to the folder would remove it.
    list.SaveItem("Delete", "MAST1", "..\\..\\victim", "", "");
    list.SaveItem("Add Section", "MAST2", "..\\01100", "", kMaster2Path);
    Answer(win::IDOK, "Some actions were not successful");
    EXPECT_FALSE(AddSecs::CarryOut(list, Exec()));
    EXPECT_TRUE(Exists("C:\\QM\\Jobs\\victim.sec"));
    // Both rows stay in the list with their names unchanged, and only the summary box is shown for
    // them.
    EXPECT_EQ(Actions(list), (std::vector<std::string>{"Error|MAST1|..\\..\\victim", "Error|MAST2|..\\01100"}));
}

// The record of the add cannot be written: no section is copied or deleted and the user
// is told why.
TEST_F(AddExecute, AnUnwritableRecordCarriesOutNothing) {
    Lay(sections_test::kJobSections, {{"01100", "OLD"}});
    ContentsList list = Replacement(OutlineColumn::Action);
    const std::string pullBefore = Get(JobFile("pull.tbl"));
    Answer(win::IDOK, "No Sections were added: Quillmark could not write the file " + AddSecs::PendingFile(job_) +
                          ", which lets it finish an interrupted Add Sections.  Check that the folder can be "
                          "written to and has space.");
    // Armed only after the projects are laid and the table is read, so that the failure strikes
    // the writing of the record inside CarryOut; it is cleared again before the results are
    // checked.
    win::fault::Arm("atomic.write");
    EXPECT_FALSE(AddSecs::CarryOut(list, Exec()));
    win::fault::Clear();
    EXPECT_NE(Get(JobFile("01100.sec")).find("<STL>OLD</STL>"), std::string::npos);
    EXPECT_FALSE(Exists(JobFile("01200.sec")));
    EXPECT_EQ(Get(JobFile("pull.tbl")), pullBefore);
    EXPECT_FALSE(Exists(AddSecs::PendingFile(job_)));
    for (const AddSecs::OutlineRow& row : list.rows) EXPECT_NE(row.Action, "Done");
}

TEST_F(AddExecute, AnInterruptedAddIsRecoveredAtTheNextStart) {
    Lay(sections_test::kJobSections, {{"01100", "ONE"}});
    // This is the state a kill leaves: 01200.sec is already copied, but the job's lists still know
    // only 01100.
    Put(JobFile("01200.sec"), Sec("01200", "COPIED BEFORE THE KILL"));
    // The record holds one line for each row, with action, source, section, title and origin
    // separated by tabs. The first line has an empty action, for the section the job already had.
    Put(AddSecs::PendingFile(job_),
        "\tMAST1\t01100\tONE\t\r\nAdd Section\tMAST2\t01200\tTWO\tC:\\QM\\Masters\\MAST2\r\n");
    Answer(win::IDOK,
           "Adding Sections to Job HOSPITAL was interrupted. Its list of Sections now shows the Sections "
           "it holds; use Add Sections to add any that are missing.");
    EXPECT_TRUE(AddSecs::RecoverInterruptedAdd(job_));
    EXPECT_EQ(PullNumbers(), (std::vector<std::string>{"01100", "01200"}));
    std::vector<JobOtlEntry> outline;
    FileIO::ReadJobOutline(sections_test::kJobSections, outline, nullptr);
    ASSERT_EQ(outline.size(), 2u);
    // The section file alone does not tell which master it came from; the source MAST2 is in the
    // record.
    EXPECT_EQ(Print::MyTrim(outline[1].Source), "MAST2");
    EXPECT_FALSE(Exists(AddSecs::PendingFile(job_)));
    // With the record gone there is nothing to recover, so a second start returns false and shows
    // no box.
    EXPECT_FALSE(AddSecs::RecoverInterruptedAdd(job_));
}

}  // namespace
