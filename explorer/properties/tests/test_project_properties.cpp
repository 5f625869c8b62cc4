// The properties dialog's model: the load of new and existing jobs and masters, the view
// preferences, the format rules, OK with its checks, writers and the move, the schedule,
// the cover page, the specifiers and the report.
#include <filesystem>

#include "explorer/base/BlankTrim.h"
#include "explorer/base/Lib_Paths.h"
#include "explorer/base/PrinterInfo.h"
#include "explorer/base/Tools_SettingsStore.h"
#include "explorer/projects/LoadData_Lists.h"
#include "explorer/properties/DateText.h"
#include "explorer/properties/tests/properties_fixture.h"
#include "platform/ui.h"
#include "testkit/row_name.h"

namespace properties_test {
namespace {

using Properties::ProjProps;

// Mode 0 opens the dialog for something new and PType picks job or master. A new job starts on
// page 1. The master's general page (0) and the schedule (2) are hidden, although the schedule
// does show for an existing job.
TEST_F(PropertiesTest, NewJobOpensWithItsDefaults) {
    auto d = Open(0, Projects::kJob);
    EXPECT_EQ("Create New Job", d->caption);
    EXPECT_EQ("Job Options", d->C("Label4").caption);
    EXPECT_EQ(1, d->tabProps);
    EXPECT_FALSE(d->pageVisible[0]);
    EXPECT_FALSE(d->pageVisible[2]);
    EXPECT_TRUE(d->pageVisible[5]);
    EXPECT_FALSE(d->C("Frame3").visible);
    EXPECT_FALSE(d->C("btnPrint").visible);
    // Option index 3 is the default format. While it is chosen chkUniformat is ticked and locked,
    // and choosing another format unlocks it, as NewJobFormatRulesAndPrimaryMasterNote shows.
    EXPECT_TRUE(d->Checked("optFormat(3)"));
    EXPECT_TRUE(d->Checked("chkUniformat"));
    EXPECT_FALSE(d->C("chkUniformat").enabled);
    EXPECT_TRUE(d->Checked("optUnit(1)"));
    EXPECT_EQ("c:\\qm", d->C("cbJDirs").text);
    EXPECT_EQ("c:\\qm", d->sOrigWorkDir);
    EXPECT_EQ("RVDMMAIN", d->C("cbMaster").text);
    EXPECT_EQ("Use this setting when printing this Job", d->C("chkViewForPrint").caption);
    // The load sets many controls itself and runs under the shared click guard. The guard has to
    // be down again by now, since the tests that follow rely on their clicks being acted on.
    EXPECT_FALSE(Print::SharedClicks().Raised());
    // Only the current page's frame is enabled.
    EXPECT_EQ((std::array<bool, 6>{false, true, false, false, false, false}), d->frameEnabled);
}

// A master differs from a job in its start page and its units: it opens on page 0 with both units
// chosen, where a job opens on page 1 with English. No warning about both units may come up for
// this default.
TEST_F(PropertiesTest, NewMasterOpensWithBothUnitsAndNoSource) {
    auto d = Open(0, Projects::kMaster);
    EXPECT_EQ("Create New Master", d->caption);
    EXPECT_EQ(0, d->tabProps);
    EXPECT_TRUE(d->Checked("optUnit(3)"));
    EXPECT_FALSE(d->C("txtMDisc").visible);
    EXPECT_FALSE(d->C("btnPrint").visible);
    EXPECT_TRUE(d->Checked("optMformat(3)"));
}

// The walk skips hidden pages and wraps round. A new master goes 0, 3, 4 and back to 0, and a new
// job goes 1, 3, 4, 5 and back to 1. The second argument of Form_KeyDown reverses the direction.
TEST_F(PropertiesTest, CtrlTabWalksTheVisiblePages) {
    auto master = Open(0, Projects::kMaster);
    std::vector<int> pages;
    for (int i = 0; i < 3; ++i) {
        master->Form_KeyDown(true, false, true);
        pages.push_back(master->tabProps);
    }
    EXPECT_EQ((std::vector<int>{3, 4, 0}), pages);
    // Going backwards from page 0 wraps to 4 and not to 5, because the comments page is not among
    // a new master's visible pages.
    master->Form_KeyDown(true, true, true);
    EXPECT_EQ(4, master->tabProps);
    auto job = Open(0, Projects::kJob);
    pages.clear();
    for (int i = 0; i < 4; ++i) {
        job->Form_KeyDown(true, false, true);
        pages.push_back(job->tabProps);
    }
    EXPECT_EQ((std::vector<int>{3, 4, 5, 1}), pages);
}

// One page of the dialog with the help number it must give. In type, 0 is a master and 1 is a job;
// in mode, 0 is new and 1 is existing.
struct HelpRow {
    const char* name;
    std::int16_t mode;
    std::int32_t type;
    int page;
    std::int32_t context;
};

class PropertiesHelp : public PropertiesTest, public ::testing::WithParamInterface<HelpRow> {};

// HelpContext works from Mode, PType and tabProps alone, so the dialog is not loaded and the three
// fields are set by hand.
TEST_P(PropertiesHelp, PageHasItsContext) {
    ProjProps d;
    d.Mode = GetParam().mode;
    d.PType = GetParam().type;
    d.tabProps = GetParam().page;
    EXPECT_EQ(GetParam().context, d.HelpContext());
}

INSTANTIATE_TEST_SUITE_P(Contexts, PropertiesHelp,
                         ::testing::Values(HelpRow{"ScheduleOfJob", 1, 1, 2, 1400},
                                           HelpRow{"OptionsOfNewJob", 0, 1, 4, 1575},
                                           HelpRow{"GeneralOfNewMaster", 0, 0, 0, 1050},
                                           HelpRow{"SpecifiersOfJob", 1, 1, 3, 1450},
                                           HelpRow{"CommentsOfMaster", 1, 0, 5, 1500}),
                         [](const auto& info) { return std::string(info.param.name); });

// A stored preference word and the controls it must set: the unit button, the MasterFormat edition
// and the alphanumeric numbering.
struct ViewRow {
    const char* name;
    std::int32_t word;
    const char* unit;
    bool mf2010;
    bool alpha;
};

class PropertiesViewPrefs : public PropertiesTest, public ::testing::WithParamInterface<ViewRow> {};

// Loads a word into the controls and writes the controls back into a word, so a bit lost or
// invented in either direction shows up.
TEST_P(PropertiesViewPrefs, WordShowsAndComesBack) {
    ProjProps d;
    d.PType = Projects::kJob;
    d.Mode = 1;
    std::int32_t word = GetParam().word;
    d.LoadProjectViewPrefs(word, 'F');
    EXPECT_TRUE(d.Checked(GetParam().unit));
    EXPECT_EQ(GetParam().mf2010, d.Checked("optMF04"));
    EXPECT_EQ(GetParam().alpha, d.Checked("optAlphaNum"));
    // back starts as the original word because SetProjectViewPrefs changes only the bits the
    // dialog shows and must keep the others, such as 0x100 in the last row. print starts at 0, so
    // it ends up holding only what the call puts there.
    std::int32_t back = GetParam().word;
    std::int32_t print = 0;
    ASSERT_TRUE(d.SetProjectViewPrefs(back, print, 'J'));
    // Both unit bits read as Metric and come back as Metric alone.
    const std::int32_t units = GetParam().word & (ViewPrefs::English | ViewPrefs::Metric);
    // No unit bit is a valid state that means both units, so it stays 0. Only the word with both
    // bits set changes, losing its English bit on the way back.
    const std::int32_t expectedUnits = units == (ViewPrefs::English | ViewPrefs::Metric) ? ViewPrefs::Metric : units;
    EXPECT_EQ((GetParam().word & ~(ViewPrefs::English | ViewPrefs::Metric)) | expectedUnits, back);
    // The print word receives units and numbering only. In the row NeitherIsBoth it ends as
    // AlphaNumbering alone, while the Revisions bit stays in back and does not reach print.
    EXPECT_EQ(expectedUnits | (GetParam().alpha ? ViewPrefs::AlphaNumbering : 0), print);
}

INSTANTIATE_TEST_SUITE_P(
    Words, PropertiesViewPrefs,
    ::testing::Values(ViewRow{"English", 0x2, "optUnit(1)", false, false},
                      ViewRow{"BothBitsAreMetric", 0x6 | ViewPrefs::MF2010, "optUnit(2)", true, false},
                      ViewRow{"NeitherIsBoth", ViewPrefs::AlphaNumbering | ViewPrefs::Revisions, "optUnit(3)", false,
                              true},
                      ViewRow{"OtherBitsKept", 0x2 | 0x100 | ViewPrefs::PrintWithView, "optUnit(1)", false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// With JUOMSpecified on, a job without a unit is refused and its word is left at 0. A master under
// the same setting falls back to English. The job has to be tried first, because the master's call
// ticks optUnit(1) and there would then be a unit to find.
TEST_F(PropertiesTest, NoUnitChosenFollowsTheSetting) {
    ProjProps d;
    std::int32_t word = 0, print = 0;
    Setting("Settings", "JUOMSpecified", "True");
    EXPECT_FALSE(d.SetProjectViewPrefs(word, print, 'J'));
    EXPECT_EQ(0, word);
    EXPECT_TRUE(d.SetProjectViewPrefs(word, print, 'M'));
    EXPECT_TRUE(d.Checked("optUnit(1)"));
    EXPECT_EQ(ViewPrefs::English, print);
}

TEST_F(PropertiesTest, OptionToSubFmtCodes) {
    // The code is the index plus one, except that 1 and 2 change places: index 1 gives 3 and index
    // 2 gives 2. An index of -1 gives 4, the same code as index 3.
    const std::vector<std::pair<int, int>> rows = {{0, 1}, {1, 3}, {2, 2}, {-1, 4}, {3, 4}, {7, 8}};
    for (const auto& [index, code] : rows) EXPECT_EQ(code, ProjProps::OptionToSubFmt(index)) << index;
}

// Follows the format in both directions: the user leaves the format that suits the primary master,
// then choosing that master again brings the format back. Each answer is queued before the action
// because the message comes up inside the click.
TEST_F(PropertiesTest, NewJobFormatRulesAndPrimaryMasterNote) {
    auto d = Open(0, Projects::kJob);
    // The primary master's name holds "RVDM": choosing another format says it may be changed.
    box.Ui().AnswerMessage(win::IDOK, "If this is not correct you may change it");
    d->Click("optFormat(0)");
    EXPECT_TRUE(d->Checked("chkUniformat"));
    EXPECT_TRUE(d->C("chkUniformat").enabled);
    // The tag holds the code from OptionToSubFmt and not the button's index, so button 0 reads "1"
    // here and button 3 reads "4" below.
    EXPECT_EQ("1", d->fraFormatTag);
    box.Ui().AnswerMessage(win::IDOK, "Quillmark will change the Submittal Format accordingly.");
    d->Choose("cbMaster", 0);
    EXPECT_TRUE(d->Checked("optFormat(3)"));
    EXPECT_EQ("4", d->fraFormatTag);
}

// The same click warns on a job and stays silent on a master, for which both units are the normal
// default. The single prompt counted at the end is the job's.
TEST_F(PropertiesTest, BothUnitsWarnOnAJobOnly) {
    auto job = Open(0, Projects::kJob);
    box.Ui().AnswerMessage(win::IDOK, "Displaying both English and Metric");
    job->Click("optUnit(3)");
    auto master = Open(0, Projects::kMaster);
    // A new master already has optUnit(3) chosen, so English is clicked first to make the next
    // click a real change.
    master->Click("optUnit(1)");
    master->Click("optUnit(3)");
    EXPECT_EQ(1u, box.Ui().Prompts().size());
}

// The amendment level can be typed only while status 6 is chosen. Choosing another status locks
// the box and leaves it reading "A".
TEST_F(PropertiesTest, AmendmentEnablesTheLevel) {
    ProjProps d;
    d.Click("optStatus(6)");
    EXPECT_TRUE(d.C("txtAmdLev").enabled);
    EXPECT_EQ("6", d.fraStatusTag);
    d.Click("optStatus(2)");
    EXPECT_FALSE(d.C("txtAmdLev").enabled);
    EXPECT_EQ("A", d.C("txtAmdLev").text);
}

// A name and title that OK must refuse, with the message shown and the control that gets the
// focus. An empty focus means that the refusal moves it nowhere.
struct RefusalRow {
    const char* name;
    const char* jobName;
    const char* title;
    const char* message;
    const char* focus;
};

class PropertiesNewJobRefusals : public PropertiesTest, public ::testing::WithParamInterface<RefusalRow> {};

// A refused OK has to leave no trace: the dialog stays open, no project becomes current and no job
// folder appears. TAKEN is made for every row, though only the last one uses it.
TEST_P(PropertiesNewJobRefusals, StopsWithItsTextAndMakesNothing) {
    MakeFolder("C:\\QM\\Jobs\\TAKEN");
    auto d = Open(0, Projects::kJob);
    d->C("txtJName").text = GetParam().jobName;
    d->C("txtJTitle").text = GetParam().title;
    box.Ui().AnswerMessage(win::IDOK, GetParam().message);
    d->btnOK_Click();
    EXPECT_FALSE(d->OK);
    EXPECT_FALSE(d->hidden);
    EXPECT_EQ(GetParam().focus, d->focus);
    EXPECT_TRUE(Projects::CurProj().Name.empty());
    const std::string name = GetParam().jobName;
    // Two names are left out of the folder check. TAKEN was made by the test itself, and an empty
    // name would ask about the Jobs folder instead of a job.
    if (!name.empty() && name != "TAKEN") {
        EXPECT_FALSE(Exists("C:\\QM\\Jobs\\" + name));
    }
}

// Each row passes the checks that come before its own, so the message tells which check stopped
// the save. NameOfAMaster clashes with a connected master although no job folder of that name
// exists.
INSTANTIATE_TEST_SUITE_P(
    Stops, PropertiesNewJobRefusals,
    ::testing::Values(
        RefusalRow{"NoName", "", "A title", "Please enter a Name for the new Job before clicking 'OK'.", "txtJName"},
        RefusalRow{"NoTitle", "HOSP", "", "Please enter a Title for the new Job before clicking 'OK'.", "txtJTitle"},
        RefusalRow{"NameOfAMaster", "RVDMMAIN", "A title",
                   "RVDMMAIN is already in use as a Connected Job or Master Name.\r\nTo alleviate confusion please "
                   "select a unique name for this project",
                   ""},
        RefusalRow{"FolderExists", "TAKEN", "A title",
                   "TAKEN already exists in c:\\qm.  Please select a different name or Working Directory.",
                   "txtJName"}),
    [](const auto& info) { return std::string(info.param.name); });

// Saves a new job and then reads its header back, so both the project in memory and the files are
// checked. The title is typed with blanks around it to show that the save trims them.
TEST_F(PropertiesTest, NewJobIsWrittenWholeAndBecomesCurrent) {
    auto d = Open(0, Projects::kJob);
    d->C("txtJName").text = "HOSP";
    d->C("txtJTitle").text = "  Clinic Wing  ";
    d->C("txtContract").text = "C-100";
    d->C("txtDisc").text = "WEB";
    d->btnOK_Click();
    ASSERT_TRUE(d->OK);
    EXPECT_TRUE(d->hidden);
    EXPECT_EQ("HOSP", Projects::CurProj().Name);
    // The path is built from the chosen directory "c:\qm" but kept in capitals. Tests that compare
    // CurProj().path must use that form.
    EXPECT_EQ("C:\\QM\\JOBS\\HOSP", Projects::CurProj().path);
    EXPECT_EQ("Clinic Wing", Projects::CurProj().Title);
    for (const char* file : {"wjob.hdr", "wjob.drv", "wjob2.hdr", "wjob.dft"})
        EXPECT_TRUE(Lib::ExistsFile(std::string("C:\\QM\\Jobs\\HOSP\\pulldata\\") + file)) << file;
    // No folder with this suffix may be left beside the finished job.
    EXPECT_FALSE(Exists("C:\\QM\\Jobs\\HOSP.~new"));
    JobInfo info;
    FileIO::GetJobInfo(Projects::CurProj(), info);
    // The fields are trimmed before comparing, so the test does not depend on blanks that the
    // header may hold after a value.
    EXPECT_EQ("Clinic Wing", textutil::TrimBlanks(info.Title));
    EXPECT_EQ("C-100", textutil::TrimBlanks(info.Contract));
    // Nobody touched the format, so this is the default button 3 stored as its code 4.
    EXPECT_EQ("4", textutil::TrimBlanks(info.SubFmt));
    EXPECT_EQ("RVDMMAIN", textutil::TrimBlanks(info.DefMaster));
    // The primary master has no header: its word is 0, so MasterFormat 1995 and numeric.
    EXPECT_EQ(ViewPrefs::English | ViewPrefs::PrintWithView | ViewPrefs::Revisions, info.ViewPrefs);
}

// Changes a job, saves it and opens it a second time. Whatever the second dialog shows must have
// gone through the job's files, since it is a new object.
TEST_F(PropertiesTest, ExistingJobShowsWhatItsSaveWrote) {
    MakeJob("HOSP", "Clinic Wing");
    auto d = Open(1, Projects::kJob);
    EXPECT_EQ("Properties for Job: HOSP", d->caption);
    EXPECT_EQ("HOSP", d->C("txtJName").text);
    EXPECT_EQ("c:\\qm", d->sOrigWorkDir);
    EXPECT_TRUE(d->pageVisible[2]);
    // Every division gets a text that is too long to be stored whole, with its own number in it,
    // so a value saved under the wrong division would be noticed.
    for (int i = 0; i < Properties::kDivisions; ++i)
        d->C(ProjProps::Indexed("cbSpec", i)).text = "Specifier number " + std::to_string(i) + " of a long list";
    d->C("txtJTitle").text = "New Wing";
    d->Click("optUnit(2)");
    // Cell 0 of a schedule row is the operator. Row 1 has one, with a trailing blank that must be
    // gone after the save. Row 2 has none, though its percentage, date and last cell are filled.
    d->grid[1] = {"Smith ", "50", "3/7/06", "", "", "4"};
    d->grid[2] = {"", "10", "1/1/06", "", "", "1"};
    d->btnOK_Click();
    ASSERT_TRUE(d->OK);
    auto again = Open(1, Projects::kJob);
    EXPECT_EQ("New Wing", again->C("txtJTitle").text);
    EXPECT_TRUE(again->Checked("optUnit(2)"));
    EXPECT_EQ("Specifier number 0 of a long", again->C("cbSpec(0)").text.substr(0, 28));
    // Division 49 was given 34 characters and comes back with 29, which is the text up to and
    // including "long".
    EXPECT_EQ(29u, again->C("cbSpec(49)").text.size());
    EXPECT_EQ((std::array<std::string, 6>{"Smith", "50", "3/7/06", "", "", "4"}), again->grid[1]);
    // A row without an operator is saved empty.
    EXPECT_EQ((std::array<std::string, 6>{}), again->grid[2]);
}

// "c:\qm" is also the beginning of "c:\qm2\jobs\far" and comes first in the list. A plain
// comparison of beginnings would therefore put the job in the wrong directory when it is opened
// again.
TEST_F(PropertiesTest, WorkingDirectoryMatchesWholePathElements) {
    Projects::gWorkDirs() = {"c:\\qm", "c:\\qm2"};
    MakeFolder("C:\\QM2\\Jobs");
    auto d = Open(0, Projects::kJob);
    d->Choose("cbJDirs", 1);
    d->C("txtJName").text = "FAR";
    d->C("txtJTitle").text = "Far away";
    d->btnOK_Click();
    ASSERT_TRUE(d->OK);
    auto again = Open(1, Projects::kJob);
    EXPECT_EQ("c:\\qm2", again->sOrigWorkDir);
}

// A new master gets the folder prntdata but no pulldata, unlike a job, whose header files are kept
// in pulldata. It is also entered in the settings under Masters, so that it counts as connected.
TEST_F(PropertiesTest, NewMasterHasItsFolderPullTableAndEntry) {
    auto d = Open(0, Projects::kMaster);
    d->C("txtMName").text = "OFFICE";
    d->C("txtMTitle").text = "Office master";
    d->btnOK_Click();
    ASSERT_TRUE(d->OK);
    // The row of stars is the end mark of the section list. With nothing before it, the new master
    // has no sections yet.
    EXPECT_EQ("*****", Read("C:\\QM\\Masters\\OFFICE\\pull.tbl"));
    EXPECT_TRUE(Exists("C:\\QM\\Masters\\OFFICE\\wmaster.hdr"));
    EXPECT_TRUE(Exists("C:\\QM\\Masters\\OFFICE\\prntdata"));
    EXPECT_FALSE(Exists("C:\\QM\\Masters\\OFFICE\\pulldata"));
    EXPECT_NE("<unset>", GetSetting("Masters", "OFFICE"));
    EXPECT_EQ("C:\\QM\\MASTERS\\OFFICE", Projects::CurProj().path);
}

// A master whose name is taken is not only refused: the name turns red, OK is disabled and
// NameRecheck is set, so the user has to deal with the name before OK can be pressed again.
TEST_F(PropertiesTest, NewMasterNameInUseMakesNoFolder) {
    auto d = Open(0, Projects::kMaster);
    d->C("txtMName").text = "RVDMMAIN";
    box.Ui().AnswerMessage(win::IDOK, "is already in use as a Connected Job or Master Name. \r\n");
    d->btnOK_Click();
    EXPECT_FALSE(d->OK);
    EXPECT_TRUE(d->C("txtMName").red);
    EXPECT_FALSE(d->C("btnOK").enabled);
    EXPECT_TRUE(d->NameRecheck);
}

// The free key has to be looked for at the time of the save. Specifier1 was free when the dialog
// loaded but is taken by then, so the new name goes to the third place and "Jones" is not
// overwritten.
TEST_F(PropertiesTest, JobSpecifierGoesToTheFirstFreeKey) {
    Setting("Specifiers", "Specifier0", "Smith");
    auto d = Open(0, Projects::kJob);
    Setting("Specifiers", "Specifier1", "Jones");  // added after the load
    d->C("txtJName").text = "HOSP";
    d->C("txtJTitle").text = "Clinic";
    d->C("cbSpecs").text = "SMITH";
    d->btnOK_Click();
    ASSERT_TRUE(d->OK);
    // "SMITH" is stored beside "Smith": this path tells names apart by case, while btnSpAdd_Click
    // in the next test does not.
    EXPECT_EQ((std::vector<std::string>{"Smith", "Jones", "SMITH"}), LoadData::LoadSpecifiers());
}

TEST_F(PropertiesTest, AddSelectedIgnoresCaseAndBlanks) {
    Setting("Specifiers", "Specifier0", "Smith");
    auto d = Open(0, Projects::kJob);
    d->C("cbSpec(3)").text = "  smith ";
    // The focus event records which division's box is meant, and btnSpAdd_Click later takes its
    // name from that box. Without it the button would not know about box 3.
    d->cbSpec_GotFocus(3);
    d->btnSpAdd_Click();
    EXPECT_EQ((std::vector<std::string>{"Smith"}), LoadData::LoadSpecifiers());
    d->C("cbSpec(3)").text = "Brown";
    d->btnSpAdd_Click();
    EXPECT_EQ((std::vector<std::string>{"Smith", "Brown"}), LoadData::LoadSpecifiers());
    // Adding a name renews the lists of all the boxes, box 7 among them, but the text in the box
    // it came from has to survive.
    EXPECT_EQ("Brown", d->C("cbSpec(3)").text);
    EXPECT_EQ((std::vector<std::string>{"Smith", "Brown"}), d->C("cbSpec(7)").items);
}

// MasterFormat 1995 has no use for the higher divisions, so 15 stays open while 20 and the last
// two division pages are closed. Going back to the newer edition must open them again.
TEST_F(PropertiesTest, MasterFormatEditionDisablesUnusedDivisions) {
    auto d = Open(0, Projects::kJob);
    d->Click("optMF95");
    EXPECT_FALSE(d->divPageEnabled[1]);
    EXPECT_FALSE(d->divPageEnabled[2]);
    EXPECT_FALSE(d->C("cbSpec(20)").enabled);
    EXPECT_TRUE(d->C("cbSpec(15)").enabled);
    d->Click("optMF04");
    EXPECT_TRUE(d->divPageEnabled[1]);
    EXPECT_TRUE(d->C("cbSpec(21)").enabled);
    // With this setting off, the edition is clicked again so that its rules are applied anew, and
    // the box now explains itself through its tool tip.
    MainWindow::Settings().bNoSpecsForUnusedDivs = false;
    d->Click("optMF95");
    EXPECT_EQ("Division 20 is not used for MasterFormat 1995", d->C("cbSpec(20)").toolTip);
}

// A text as typed and the date expected from it. A month of 0 marks a text that must not be read
// as a date.
struct DateRow {
    const char* name;
    const char* typed;
    int month, day, year;
};

class PropertiesDates : public PropertiesTest, public ::testing::WithParamInterface<DateRow> {};

// Dates are read month first, unless the year leads as in 2006-03-07. So 3-7-06 is 7 March 2006,
// with the short year placed in the 2000s. A day that does not exist and two different separators
// in one text are both refused.
TEST_P(PropertiesDates, TypedDateReads) {
    const auto date = Properties::ParseDate(GetParam().typed);
    if (GetParam().month == 0) {
        EXPECT_FALSE(date);
        return;
    }
    ASSERT_TRUE(date);
    EXPECT_EQ(GetParam().month, date->month);
    EXPECT_EQ(GetParam().day, date->day);
    EXPECT_EQ(GetParam().year, date->year);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, PropertiesDates,
    ::testing::Values(DateRow{"Slashes", "12/31/2005", 12, 31, 2005}, DateRow{"TwoDigitYear", "3-7-06", 3, 7, 2006},
                      DateRow{"Points", "3.7.1999", 3, 7, 1999}, DateRow{"Iso", "2006-03-07", 3, 7, 2006},
                      DateRow{"NoSuchDay", "2/30/2006", 0, 0, 0}, DateRow{"Word", "tomorrow", 0, 0, 0},
                      DateRow{"MixedSeparators", "3/7-06", 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// While the entry box is open OK is disabled and the cell is shown in green. A bad date keeps it
// that way and selects the typed text for correction; a good one closes the box and frees OK.
TEST_F(PropertiesTest, TypedEntryOnADueCell) {
    ProjProps d;
    d.grdCycle_Click(2, 3);
    d.btnAdd_Click();
    EXPECT_TRUE(d.entryOpen);
    EXPECT_FALSE(d.C("btnOK").enabled);
    EXPECT_TRUE(d.green[2][3]);
    d.C("txtInputDate").text = "soon";
    box.Ui().AnswerMessage(win::IDOK, "Please specify a date in the format m/d/yy");
    d.cmd1Ok_Click();
    EXPECT_TRUE(d.entryOpen);
    EXPECT_EQ("txtInputDate", d.selection.box);
    // The whole of "soon" is selected, four characters, so the next key typed replaces it.
    EXPECT_EQ(4, d.selection.length);
    d.C("txtInputDate").text = "12/31/2005";
    d.cmd1Ok_Click();
    // The grid holds the short form, so the year 2005 typed in full becomes 05.
    EXPECT_EQ("12/31/05", d.grid[2][3]);
    EXPECT_FALSE(d.entryOpen);
    EXPECT_TRUE(d.C("btnOK").enabled);
}

// The calendar is replaced by a function that returns a fixed date. Where the date goes depends on
// what was entered last, the medDate box or a cell of the grid, so each press follows a GotFocus
// or a cell click.
TEST_F(PropertiesTest, CalendarPlacesDatesByTarget) {
    ProjProps d;
    d.calls.calendar = [] { return Properties::DatePick{3, 7, 2006}; };
    d.GotFocus("medDate");
    d.btnCalendar_Click();
    // The same pick is written with four year digits in this box and with two in the grid.
    EXPECT_EQ("3/7/2006", d.C("medDate").text);
    d.grdCycle_Click(1, 2);
    d.btnCalendar_Click();
    // Pressing the button twice without another cell click must write to the same cell and leave
    // row 1, column 2 current.
    d.btnCalendar_Click();
    EXPECT_EQ("3/7/06", d.grid[1][2]);
    EXPECT_EQ(1, d.gridRow);
    EXPECT_EQ(2, d.gridCol);
    EXPECT_FALSE(d.green[1][2]);
    // Column 1 is the percentage, so a date is refused there with a message.
    d.grdCycle_Click(1, 1);
    box.Ui().AnswerMessage(win::IDOK, "It inappropriate to place a date in the \"Percentage\" field.");
    d.btnCalendar_Click();
    // An empty result stands for a cancelled calendar, which must leave the cell as it was.
    d.calls.calendar = [] { return std::optional<Properties::DatePick>(); };
    d.grdCycle_Click(1, 4);
    d.btnCalendar_Click();
    EXPECT_EQ("", d.grid[1][4]);
}

// The two kinds of cover exclude each other. The kind is first taken from the stored name, here
// .rtf. Switching to the SGML kind clears the name, and switching back fills it in again from
// storedCover.
TEST_F(PropertiesTest, CoverKindFollowsTheBoxes) {
    ProjProps d;
    d.storedCover = "cover.rtf";
    d.C("txtCover").text = "cover.rtf";
    d.chkCoverLtr(true);
    EXPECT_TRUE(d.Checked("chkRCover"));
    d.Click("chkSGMLCover");
    EXPECT_FALSE(d.Checked("chkRCover"));
    EXPECT_EQ("", d.C("txtCover").text);
    d.Click("chkRCover");
    EXPECT_EQ("cover.rtf", d.C("txtCover").text);
    EXPECT_TRUE(d.C("btnEdit").enabled);
}

// KeyPress returns the key that is to take effect, and 0 swallows it. Letters of a job name are
// turned into capitals, and other signs such as '-' bring up the message.
TEST_F(PropertiesTest, NameAndCoverKeys) {
    ProjProps d;
    box.Ui().AnswerMessage(win::IDOK, "Project Names may only contain letters and numbers");
    EXPECT_EQ(0, d.KeyPress("txtJName", '-'));
    EXPECT_EQ('A', d.KeyPress("txtJName", 'a'));
    // A cover name of 64 characters is full, so one more is refused. Backspace, key 8, must still
    // work or the text could not be shortened.
    d.C("txtCover").text = std::string(64, 'c');
    EXPECT_EQ(0, d.KeyPress("txtCover", 'x'));
    EXPECT_EQ(8, d.KeyPress("txtCover", 8));
}

// The first click puts a stamp and a blank line before the old comments, with the caret right
// after " - ", ready to type. Further clicks add nothing until the box has been left.
TEST_F(PropertiesTest, CommentStampOnceUntilTheBoxIsLeft) {
    ProjProps d;
    d.C("txtCmnts").text = "old";
    d.CommentsClick("txtCmnts");
    const std::string first = d.C("txtCmnts").text;
    EXPECT_NE(std::string::npos, first.find(" - \r\n\r\nold"));
    EXPECT_EQ(static_cast<int>(first.find(" - ")) + 3, d.selection.start);
    d.CommentsClick("txtCmnts");
    EXPECT_EQ(first, d.C("txtCmnts").text);
    d.LostFocus("txtCmnts");
    d.CommentsClick("txtCmnts");
    EXPECT_NE(first, d.C("txtCmnts").text);
}

// The date is passed in, so the text does not depend on the day of the run. The same values are
// reported in both formats, because line breaks and special characters are handled separately for
// each.
TEST_F(PropertiesTest, JobReportPiecesOfTheEdgeCases) {
    auto d = Open(0, Projects::kJob);
    d->C("txtJName").text = "HOSP";
    d->C("txtContract").text = "ABC123";
    d->C("txtCmnts").text = "first\r\nsecond";
    d->Click("optStatus(6)");
    d->C("txtAmdLev").text = "B & C";
    const std::string B = Startup::Globals().sLineBreak;
    MainWindow::Settings().bUseXMLFormat = false;
    const std::string sgml = d->ReportText("12/13/2026");
    // Values are filled up with blanks to keep the columns in line: the six characters of the
    // contract number are followed by 20 blanks before the next label.
    EXPECT_NE(std::string::npos, sgml.find(" <LST>Contract Number:  ABC123" + std::string(20, ' ') + "DVX Disk #:  "));
    EXPECT_NE(std::string::npos, sgml.find("<LST>" + std::string(70, ' ') + B + std::string(70, ' ') + B));
    EXPECT_NE(std::string::npos, sgml.find("No Cover Letter"));
    EXPECT_NE(std::string::npos, sgml.find("Completion Status:  Amendment"));
    EXPECT_NE(std::string::npos, sgml.find("Last Ammendment:  B & C"));
    // Each line of the comments starts with a blank of its own, and its line end is replaced by
    // the report's line break.
    EXPECT_NE(std::string::npos, sgml.find(" first" + B + " second"));
    MainWindow::Settings().bUseXMLFormat = true;
    const std::string xml = d->ReportText("12/13/2026");
    EXPECT_EQ(0u, xml.find("<?xml"));
    // Only the XML form escapes the ampersand; the SGML text above keeps "B & C" as typed.
    EXPECT_NE(std::string::npos, xml.find("Last Ammendment:  B &amp; C"));
}

// The question must come before anything is written. No is tried first and has to leave no folder
// behind, which is also why the same job name can be used again for Yes.
TEST_F(PropertiesTest, AnEditionUnlikeThePrimaryMastersAsksBeforeTheJobIsMade) {
    for (const int answer : {win::IDNO, win::IDYES}) {
        SCOPED_TRACE(answer);
        auto d = Open(0, Projects::kJob);
        d->C("txtJName").text = "HOSP";
        d->C("txtJTitle").text = "Hospital";
        d->Click("optMF04");
        box.Ui().AnswerMessage(answer,
                               "You have selected MasterFormat 2010 for this Job, but the primary Master, RVDMMAIN, "
                               "uses MasterFormat 1995.  Are you sure that you want to continue?");
        d->btnOK_Click();
        EXPECT_EQ("MasterFormat Conflicts With Primary Master", box.Ui().Prompts().back().title);
        EXPECT_EQ(answer == win::IDYES, d->OK);
        EXPECT_EQ(answer == win::IDYES, Exists("C:\\QM\\Jobs\\HOSP"));
        if (answer == win::IDNO) {
            EXPECT_EQ("optMF04", d->focus);
        }
    }
}

// Cancel normally reports that nothing was done. With bOverrideOK set it reports OK all the same,
// so a caller that reads OK still gets true.
TEST_F(PropertiesTest, CancelReportsOverride) {
    ProjProps d;
    d.btnCancel_Click();
    EXPECT_FALSE(d.OK);
    d.bOverrideOK = true;
    d.btnCancel_Click();
    EXPECT_TRUE(d.OK);
    EXPECT_TRUE(d.hidden);
}

}  // namespace
}  // namespace properties_test

namespace properties_test {
namespace {

// PrintData paths are stored in files inside the job, so moving the folder alone would leave them
// pointing to the old place. The path below the job's own folder is rewritten, and the one that
// lies elsewhere is kept.
TEST_F(PropertiesTest, MovedJobTakesItsLocationFilesAlong) {
    MakeJob("HOSP", "Clinic Wing");
    Projects::gWorkDirs() = {"c:\\qm", "c:\\qm2"};
    MakeFolder("C:\\QM2\\Jobs");
    Write("C:\\QM\\Jobs\\HOSP\\pulldata\\QmPDFDir.hdr", "C:\\QM\\JOBS\\HOSP\\PRNTDATA\\PDF");
    Write("C:\\QM\\Jobs\\HOSP\\pulldata\\QmWQLDir.hdr", "C:\\QM2\\ELSEWHERE\\WORD");
    auto d = Open(1, Projects::kJob);
    // The question is asked when the directory is chosen. A Yes only sets bChangeWorkDir; the path
    // changes with btnOK_Click.
    box.Ui().AnswerMessage(win::IDYES, "Are you sure you want to change this job's working directory?");
    d->Choose("cbJDirs", 1);
    EXPECT_TRUE(d->bChangeWorkDir);
    d->btnOK_Click();
    ASSERT_TRUE(d->OK);
    EXPECT_EQ("C:\\QM2\\JOBS\\HOSP", Projects::CurProj().path);
    // The entry in the job list has to follow the move as well as the current project, or the list
    // would still lead to the deleted folder.
    EXPECT_EQ("C:\\QM2\\JOBS\\HOSP", Projects::gJobs().at(1).path);
    EXPECT_FALSE(Exists("C:\\QM\\Jobs\\HOSP"));
    EXPECT_EQ("C:\\QM2\\JOBS\\HOSP\\PRNTDATA\\PDF", Read("C:\\QM2\\Jobs\\HOSP\\pulldata\\QmPDFDir.hdr"));
    // A folder of another working directory that only begins with the same letters stays.
    EXPECT_EQ("C:\\QM2\\ELSEWHERE\\WORD", Read("C:\\QM2\\Jobs\\HOSP\\pulldata\\QmWQLDir.hdr"));
}

TEST_F(PropertiesTest, PrintConfigurationTakesUnitsOnlyWithTheBox) {
    MakeJob("HOSP", "Clinic Wing");
    // Unchecked first: the stored units stay; checked: they follow the dialog.
    for (const bool forPrint : {false, true}) {
        auto d = Open(1, Projects::kJob);
        d->Click("optUnit(2)");
        d->Click("optAlphaNum");
        d->SetCheck("chkViewForPrint", forPrint);
        d->btnOK_Click();
        ASSERT_TRUE(d->OK);
        const std::uint32_t format = Print::ThePFormat().Format;
        // Both passes choose Metric, so the metric bit shows whether the units were carried over.
        // It must equal the state of the box.
        EXPECT_EQ(forPrint, (format & ViewPrefs::Metric) != 0) << forPrint;
        // This bit is expected in both passes: unlike the units, it does not wait for the box to
        // be ticked.
        EXPECT_NE(0u, Print::ThePFormat().Option & 0x40000000u) << forPrint;
    }
}

// Gives the job a primary master that is not connected and takes its directory off the list. The
// dialog must still open, with nothing selected in either list.
TEST_F(PropertiesTest, PrimaryMasterNotConnectedAndWorkDirectoryGone) {
    MakeJob("HOSP", "Clinic Wing");
    JobInfo info;
    FileIO::GetJobInfo(Projects::CurProj(), info);
    info.DefMaster = "GONE";
    FileIO::SetJobInfo(Projects::CurProj(), info);
    Projects::gWorkDirs() = {"c:\\other"};
    // The message comes up during the load, so the answer has to be ready before Open.
    box.Ui().AnswerMessage(win::IDOK, "The Primary Master for this job is set to \"GONE\", which is not currently");
    auto d = Open(1, Projects::kJob);
    EXPECT_EQ(-1, d->C("cbMaster").listIndex);
    EXPECT_EQ(-1, d->C("cbJDirs").listIndex);
    // The empty original directory is what silences the question below: there is no known place to
    // move the job from.
    EXPECT_EQ("", d->sOrigWorkDir);
    // Choosing a directory now asks nothing.
    d->Choose("cbJDirs", 0);
    EXPECT_FALSE(d->bChangeWorkDir);
}

}  // namespace
}  // namespace properties_test

namespace properties_test {
namespace {

// The master is first made in the usual way so that it has a full header, then connected again
// with other flags. The path becomes a plain label, and the controls that would change directory
// or edition are hidden or disabled.
TEST_F(PropertiesTest, ReadOnlyMasterShowsItsPathAsALabel) {
    auto made = Open(0, Projects::kMaster);
    made->C("txtMName").text = "OFFICE";
    // No title was typed, and the master is saved all the same. A new job without one is refused.
    made->btnOK_Click();
    ASSERT_TRUE(made->OK);
    // The list is replaced so that OFFICE is in it once, with the new flags, and not also as the
    // entry its creation added.
    Projects::gCnMasters() = std::make_shared<CnMasters>();
    Connect("OFFICE", "C:\\QM\\MASTERS\\OFFICE", "C:\\QM\\MASTERS\\OFFICE", ",n,n,y");
    auto d = Open(1, Projects::kMaster);
    EXPECT_EQ("Properties for Master: OFFICE", d->caption);
    EXPECT_EQ("C:\\QM\\MASTERS\\OFFICE", d->C("lblMPath").caption);
    EXPECT_TRUE(d->C("lblMPath").visible);
    EXPECT_FALSE(d->C("cbMDirs").visible);
    EXPECT_FALSE(d->C("cmdMWorkingDirs").visible);
    EXPECT_FALSE(d->C("optMF04").enabled);
    EXPECT_FALSE(d->C("optMF95").enabled);
    EXPECT_TRUE(d->Checked("optUnit(3)"));
    // The header just written holds its own preferences, so the editor's defaults were not needed
    // and no note about them is due.
    EXPECT_FALSE(d->bDefaultViewPrefs);
}

}  // namespace
}  // namespace properties_test
