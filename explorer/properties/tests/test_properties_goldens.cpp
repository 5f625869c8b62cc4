// The files a save writes and the report's text, byte for byte: a job's three header files
// and a master's header (with its markers) after a new and an edited save, and the report
// of a job and of a master in both markup forms.
#include "explorer/properties/tests/properties_fixture.h"
#include "testkit/golden.h"

namespace properties_test {
namespace {

// Turns a name relative to the cases folder, such as "new_job/wjob.hdr", into its path in the
// source tree.
std::filesystem::path Golden(const std::string& name) {
    return testkit::SourcePath("explorer/properties/tests/cases/" + name);
}

class PropertiesGoldens : public PropertiesTest {
protected:
    // A job with a value in each saved field.
    std::unique_ptr<Properties::ProjProps> FilledJob() {
        // Mode 0 opens the dialog for a new project; nothing is on disk until a test clicks OK.
        auto d = Open(0, Projects::kJob);
        d->C("txtJName").text = "HOSP";
        d->C("txtJTitle").text = "Clinic Wing";
        d->C("txtContract").text = "ABC123";
        d->C("txtLocation").text = "North Campus";
        d->C("txtDisc").text = "WEB";
        d->C("cbSpecs").text = "Lead Writer";
        d->C("cbSpec(3)").text = "Concrete Team";
        d->C("txtCmnts").text = "first line\r\nsecond line";
        // A fixed caption keeps the clock out of the saved files and the report, which are
        // compared byte for byte.
        d->C("lblDate(1)").caption = "12/13/26 10:17 pm";
        return d;
    }
};

// The second half edits the job the first half saved, so a change in what a new save writes can
// show up in the edited files as well.
TEST_F(PropertiesGoldens, JobFilesAfterANewAndAnEditedSave) {
    auto d = FilledJob();
    d->btnOK_Click();
    ASSERT_TRUE(d->OK);
    const std::string folder = "C:\\QM\\Jobs\\HOSP\\pulldata\\";
    for (const char* file : {"wjob.hdr", "wjob.drv", "wjob2.hdr"})
        EXPECT_TRUE(testkit::MatchesGolden(Golden(std::string("new_job/") + file), Read(folder + file)));
    // A second dialog in mode 1 works on the saved job, so fields not touched below come from the
    // files and not from the first dialog's memory.
    auto edit = Open(1, Projects::kJob);
    edit->C("txtJTitle").text = "Clinic Wing East";
    edit->Click("optUnit(2)");
    edit->Click("optStatus(6)");
    edit->C("txtAmdLev").text = "B";
    // One row of the schedule grid is replaced whole, with its fifth cell left empty, so the
    // golden files also cover a blank cell between filled ones.
    edit->grid[1] = {"Ann Lee", "50", "3/7/06", "3/9/06", "", "4"};
    edit->btnOK_Click();
    ASSERT_TRUE(edit->OK);
    for (const char* file : {"wjob.hdr", "wjob.drv", "wjob2.hdr"})
        EXPECT_TRUE(testkit::MatchesGolden(Golden(std::string("edited_job/") + file), Read(folder + file)));
}

TEST_F(PropertiesGoldens, MasterHeaderAfterANewSave) {
    auto d = Open(0, Projects::kMaster);
    d->C("txtMName").text = "OFFICE";
    d->C("txtMTitle").text = "Office master";
    d->C("txtVersion").text = "2.1";
    d->C("cbMSpecs").text = "Lead Writer";
    d->btnOK_Click();
    ASSERT_TRUE(d->OK);
    EXPECT_TRUE(testkit::MatchesGolden(Golden("new_master/wmaster.hdr"), Read("C:\\QM\\Masters\\OFFICE\\wmaster.hdr")));
    // The marker is there after a new save in which the test never touched the unified submittal
    // check box.
    EXPECT_TRUE(Exists("C:\\QM\\Masters\\OFFICE\\newsubfm.hdr"));
}

TEST_F(PropertiesGoldens, MasterHeaderAndMarkersAfterAnEditedSave) {
    MakeMaster("OFFICE", "Office master");
    auto edit = Open(1, Projects::kMaster);
    edit->C("txtMTitle").text = "Office master revised";
    edit->C("txtVersion").text = "3.0";
    edit->C("txtMComments").text = "kept for the east wing";
    edit->SetCheck("chkMUniformat", false);
    edit->Select("optMF04");
    edit->Click("optUnit(1)");
    edit->btnOK_Click();
    ASSERT_TRUE(edit->OK);
    const std::string folder = "C:\\QM\\Masters\\OFFICE\\";
    EXPECT_TRUE(testkit::MatchesGolden(Golden("edited_master/wmaster.hdr"), Read(folder + "wmaster.hdr")));
    // Unified submittals off removes its marker; MasterFormat 2004 writes its own.
    EXPECT_FALSE(Exists(folder + "newsubfm.hdr"));
    // An assert, because the next line reads the file and would say nothing useful if it were
    // absent.
    ASSERT_TRUE(Exists(folder + "mf2004.hdr"));
    // rfind with position 0 can match only at the start, so this is a prefix test. What follows
    // the dash is not compared, but is printed on failure.
    EXPECT_EQ(0u, Read(folder + "mf2004.hdr").rfind("MasterFormat 2010 - ", 0)) << Read(folder + "mf2004.hdr");
}

// Nothing is saved here: the reports are built from the values held in the two dialogs.
TEST_F(PropertiesGoldens, ReportsInBothForms) {
    auto job = FilledJob();
    job->Click("optMF95");
    auto master = Open(0, Projects::kMaster);
    master->C("txtMName").text = "OFFICE";
    master->C("txtMTitle").text = "Office master";
    master->C("lblDate(0)").caption = "12/13/26 10:17 pm";
    master->C("lblMPath").caption = "C:\\QM\\MASTERS\\OFFICE";
    for (const bool xml : {false, true}) {
        // The setting is switched between calls on the same dialogs, so ReportText has to follow
        // its current value and not the one in force when they were opened. The report date is
        // passed in, which keeps the goldens stable.
        MainWindow::Settings().bUseXMLFormat = xml;
        const std::string form = xml ? "xml" : "sgml";
        EXPECT_TRUE(testkit::MatchesGolden(Golden("reports/job_" + form + ".rpt"), job->ReportText("12/13/2026")));
        EXPECT_TRUE(
            testkit::MatchesGolden(Golden("reports/master_" + form + ".rpt"), master->ReportText("12/13/2026")));
    }
}

}  // namespace
}  // namespace properties_test
