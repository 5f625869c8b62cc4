// Working directories: the settings, the layout a check creates, the conflicts it refuses,
// the work folders of projects (with a read-only master's shadow folder), the lookup by
// name and the folder operations.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "explorer/projects/Lib_WorkDirs.h"
#include "explorer/projects/tests/workdirs_fixture.h"
#include "platform/profile.h"
#include "testkit/row_name.h"

namespace {

namespace fs = std::filesystem;
using workdirs_test::ProjectFolderTest;

// Adds nothing to its base; it names the suite, and the parameterized suites and ReadOnlyMaster
// below derive from it, so they share the same set-up and tear-down.
class WorkDirs : public ProjectFolderTest {};

// Settings -------------------------------------------------------------------------------

TEST_F(WorkDirs, ListsStopAtTheFirstEmptyIndex) {
    // Index 2 is left out, so reading ends after Active1: three active entries are stored, two
    // come back, and Active3 is not reached.
    Setting("Working Directories", "Active0", "C:\\QM");
    Setting("Working Directories", "Active1", "D:\\Specs");
    Setting("Working Directories", "Active3", "E:\\Lost");
    Setting("Working Directories", "Inactive0", "C:\\Old");
    EXPECT_EQ(WorkDirSettings::ReadList(WorkDirSettings::kActive), (std::vector<std::string>{"C:\\QM", "D:\\Specs"}));
    EXPECT_EQ(WorkDirSettings::ReadList(WorkDirSettings::kInactive), (std::vector<std::string>{"C:\\Old"}));
    WorkDirSettings::DeleteAll();
    EXPECT_TRUE(WorkDirSettings::ReadList(WorkDirSettings::kActive).empty());
}

TEST_F(WorkDirs, Keep16CurrentIsOnUnlessSetOff) {
    EXPECT_TRUE(WorkDirSettings::Keep16Current());
    // Both spellings of "off" must be understood. The expectation before the loop covers the unset
    // key, which counts as on.
    for (const char* off : {"0", "False"}) {
        Setting("Settings", "Keep16Current", off);
        EXPECT_FALSE(WorkDirSettings::Keep16Current()) << off;
    }
    Setting("Settings", "Keep16Current", "True");
    EXPECT_TRUE(WorkDirSettings::Keep16Current());
}

TEST_F(WorkDirs, QmWorkGoesToTheProgramFoldersSectionAndIsReadFromDriveSections) {
    // The folder ends in a backslash here, while the section name expected below has none, so the
    // writer has to drop it.
    Startup::Globals().sProgramFolder = "C:\\Program Files\\Quillmark\\";
    // Two sections hold a QMWORK key, but only [D:\Other] is named after a drive path; the value
    // under [Masters] must not turn up in the list read back.
    Write("C:\\INI\\QUILLSGML.INI", "[Masters]\r\nQMWORK=C:\\NotAFolderSection\r\n[D:\\Other]\r\nQMWORK=D:\\Work\r\n");
    ASSERT_TRUE(WorkDirSettings::WriteQmWork("C:\\QM"));
    // The old text stays byte for byte, and the new section is appended after a blank line. That
    // puts D:\Work ahead of C:\QM when all values are read in file order.
    EXPECT_EQ(Read("C:\\INI\\QUILLSGML.INI"),
              "[Masters]\r\nQMWORK=C:\\NotAFolderSection\r\n[D:\\Other]\r\nQMWORK=D:\\Work\r\n"
              "\r\n[C:\\Program Files\\Quillmark]\r\nQMWORK=C:\\QM\r\n");
    EXPECT_EQ(WorkDirSettings::ReadAllQmWork(), (std::vector<std::string>{"D:\\Work", "C:\\QM"}));
}

// Checks and layout ------------------------------------------------------------------------

struct FolderNameRow {
    const char* name;
    const char* path;
    const char* folder;
    bool expected;
};

class ChkForFolderTable : public WorkDirs, public ::testing::WithParamInterface<FolderNameRow> {};

TEST_P(ChkForFolderTable, MatchesWholeComponents) {
    EXPECT_EQ(Lib::ChkForFolder(GetParam().path, GetParam().folder), GetParam().expected);
}

// A hit needs a backslash before the name and the end of the component after it. In
// c:\jobsite\jobs\x the first "\jobs" runs on into "jobsite", so the search must go on to the next
// one; the bare "jobs" has no backslash in front and does not match. The folder may be given with
// or without its own backslash.
INSTANTIATE_TEST_SUITE_P(Paths, ChkForFolderTable,
                         ::testing::Values(FolderNameRow{"LongerName", "c:\\work\\jobs2", "jobs", false},
                                           FolderNameRow{"LastComponentAnyCase", "C:\\Work\\Jobs", "jobs", true},
                                           FolderNameRow{"MiddleComponent", "c:\\jobs\\x", "jobs", true},
                                           FolderNameRow{"LaterHitCounts", "c:\\jobsite\\jobs\\x", "jobs", true},
                                           FolderNameRow{"LeadingBackslashGiven", "c:\\a\\masters", "\\masters", true},
                                           FolderNameRow{"DriveOnly", "jobs", "jobs", false}),
                         testkit::RowName());

TEST_F(WorkDirs, CheckCreatesTheLayoutInTheCaseShown) {
    // The answer has to be in place before the call, because the question comes up inside it.
    box.Ui().AnswerMessage(win::IDYES, "The specified folder does not exist.  Do you want to create it?");
    EXPECT_TRUE(Lib::CheckQMWorkDirs("C:\\QM\\", true, true));
    const fs::path root = box.DriveFolder('C') / "QM";
    // The folders are looked up below the drive's real folder instead of through Exists, so on a
    // case-sensitive host the spelling, such as wSection, is checked as well.
    for (const char* sub : {"Jobs", "Masters", "Template", "Template/wSection", "Template/wFormat"})
        EXPECT_TRUE(fs::is_directory(root / sub)) << sub;
    EXPECT_EQ(box.Ui().Prompts().at(0).title, "Create Directory");
    EXPECT_EQ(box.Ui().Prompts().at(0).type, win::MB_ICONQUESTION | win::MB_YESNO);
}

TEST_F(WorkDirs, CheckRefusesAMissingFolderOnNo) {
    box.Ui().AnswerMessage(win::IDNO, "Do you want to create it?");
    EXPECT_FALSE(Lib::CheckQMWorkDirs("C:\\QM", true, true));
    EXPECT_FALSE(Exists("C:\\QM"));
}

// The third argument decides about the question: false here, so no answer is prepared and the
// missing C:\QM is simply made.
TEST_F(WorkDirs, CheckWithoutAskingCreatesSilently) {
    EXPECT_TRUE(Lib::CheckQMWorkDirs("C:\\QM", true, false));
    EXPECT_TRUE(Exists("C:\\QM\\Template\\wFormat"));
}

TEST_F(WorkDirs, NestedFolderIsRefusedOnlyWithTheNestingCheck) {
    box.Ui().AnswerMessage(win::IDOK);
    // The second argument switches the nesting check on. The path has Masters as a middle
    // component, which is enough for the refusal.
    EXPECT_FALSE(Lib::CheckQMWorkDirs("C:\\Specs\\Masters\\Work", true, false));
    const ui::Prompt& refusal = box.Ui().Prompts().at(0);
    EXPECT_EQ(refusal.text,
              "Quillmark working directories should contain neither a Jobs nor a Masters folder.  "
              "Working Directory 'C:\\Specs\\Masters\\Work' cannot be used.\r\n\r\n"
              "Please choose another Working Directory.");
    EXPECT_EQ(refusal.title, "Working Directory Conflict");
    EXPECT_EQ(refusal.type, win::MB_ICONEXCLAMATION | win::MB_OK);
    // The refusal comes before anything is created, so not even the topmost folder of the path is
    // there.
    EXPECT_FALSE(Exists("C:\\Specs"));
    // The same path passes once the check is off, and then gets a Jobs folder of its own inside
    // the outer Masters.
    EXPECT_TRUE(Lib::CheckQMWorkDirs("C:\\Specs\\Masters\\Work", false, false));
    EXPECT_TRUE(Exists("C:\\Specs\\Masters\\Work\\Jobs"));
}

TEST_F(WorkDirs, ReadOnlyDriveFailsAtTheFirstFolderWithItsReport) {
    AddReadOnlyDrive('R');
    // Jobs is already present, so Masters is the first folder that has to be made, and the report
    // must name that one.
    MakeFolder("R:\\QM\\Jobs");
    box.Ui().AnswerMessage(win::IDOK, " attempting to create the folder R:\\QM\\Masters");
    EXPECT_FALSE(Lib::CheckQMWorkDirs("R:\\QM", true, false));
    EXPECT_FALSE(Exists("R:\\QM\\Masters"));
}

struct InUseRow {
    const char* name;
    // The names already in the job list when the check runs; the folders on disk are the same for
    // both rows.
    std::vector<std::string> loaded;
    const char* message;
};

class JobsInUse : public WorkDirs, public ::testing::WithParamInterface<InUseRow> {};

// Line breaks of this message are LF CR.
TEST_P(JobsInUse, AreRefusedWithTheirNamesInTheRightNumber) {
    for (const std::string& name : GetParam().loaded) AddJob(name, "C:\\QM\\Jobs\\" + name);
    // "school" is in small letters on disk and must still clash with the loaded SCHOOL. ZOO is
    // loaded in neither row, so it may not appear in the message.
    for (const char* job : {"HOSPITAL", "school", "ZOO"}) MakeFolder(std::string("C:\\New\\Jobs\\") + job);
    // AddJob puts a blank record first, so this is 2 for the row One and 3 for the row Two. A
    // refusal must leave the list alone, without adding even the free name ZOO.
    const std::size_t before = Projects::gJobs().size();
    box.Ui().AnswerMessage(win::IDOK);
    EXPECT_FALSE(Lib::CheckQMWorkDirs("C:\\New", true, false));
    EXPECT_EQ(Prompt(0), GetParam().message);
    EXPECT_EQ(box.Ui().Prompts().at(0).title, "Working Directories");
    EXPECT_EQ(Projects::gJobs().size(), before);
    // The job names are checked before the rest of the layout is made.
    EXPECT_FALSE(Exists("C:\\New\\Masters"));
}

// One clash gives "Job whose name is", two give "Jobs whose names are". In the row One the folder
// school is not a clash, because only HOSPITAL is loaded. The names are listed in capitals
// whatever their case on disk.
INSTANTIATE_TEST_SUITE_P(
    Names, JobsInUse,
    ::testing::Values(InUseRow{"One",
                               {"HOSPITAL"},
                               "Quillmark cannot use C:\\New as a working directory, because it contains the "
                               "following Job whose name is already in use: \n\r\n\rHOSPITAL\n\r"},
                      InUseRow{"Two",
                               {"HOSPITAL", "SCHOOL"},
                               "Quillmark cannot use C:\\New as a working directory, because it contains the "
                               "following Jobs whose names are already in use: \n\r\n\rHOSPITAL\n\rSCHOOL\n\r"}),
    testkit::RowName());

TEST_F(WorkDirs, AcceptedJobsAreAppendedToTheJobList) {
    for (const char* job : {"HOSPITAL", "school"}) MakeFolder(std::string("C:\\New\\Jobs\\") + job);
    // A plain file among the job folders is not a job; counting it would make the list one longer
    // than expected.
    Write("C:\\New\\Jobs\\notes.txt", "x");
    EXPECT_TRUE(Lib::CheckQMWorkDirs("C:\\New", true, false));
    const auto& jobs = Projects::gJobs();
    // The list was empty, so a blank record takes index 0 and the two folders follow at 1 and 2.
    ASSERT_EQ(jobs.size(), 3u);
    EXPECT_EQ(jobs[0].Name, "");
    EXPECT_EQ(jobs[1].Name, "HOSPITAL");
    // The folder is called "school" on disk, but the list holds names in capitals.
    EXPECT_EQ(jobs[2].Name, "SCHOOL");
    EXPECT_EQ(jobs[2].PType, Projects::kJob);
    // Appended records carry no path, so code that reads gJobs cannot count on one being there.
    EXPECT_EQ(jobs[2].path, "");
}

TEST_F(WorkDirs, AConnectedMasterNameAlsoCountsAsInUse) {
    Connect("HOSPITAL", "C:\\M\\HOSPITAL", "C:\\M\\HOSPITAL", ",n,n,n");
    MakeFolder("C:\\New\\Jobs\\HOSPITAL");
    // No job is loaded, so only the connected master can make the name taken. That happens with
    // the second and fourth arguments true; with both false the same folder is free, and neither
    // call shows a message.
    EXPECT_TRUE(Lib::InUseWDJobs("C:\\New\\Jobs", true, false, true));
    EXPECT_FALSE(Lib::InUseWDJobs("C:\\New\\Jobs", false, false, false));
    EXPECT_TRUE(box.Ui().Prompts().empty());
}

// Lookup by name ---------------------------------------------------------------------------

TEST_F(WorkDirs, NameLookupBeforeTheFirstLoadFindsNothingAndSaysNothing) {
    // A hit would overwrite these values, so finding them unchanged afterwards shows that a miss
    // leaves all three outputs as the caller set them.
    std::int32_t type = 7;
    std::string work = "keep", path = "keep";
    EXPECT_EQ(Lib::ProjNameInUse("HOSPITAL", true, type, work, path), 0);
    EXPECT_EQ(Lib::ProjNameInUse("HOSPITAL", false, type, work, path), 0);
    EXPECT_EQ(type, 7);
    EXPECT_EQ(work, "keep");
    EXPECT_EQ(path, "keep");
    EXPECT_TRUE(box.Ui().Prompts().empty());
}

TEST_F(WorkDirs, NameLookupPrefersTheMasterWhenMastersAreConsulted) {
    // OTHER and SCHOOL stand in front of HOSPITAL so that the result tells a position and not just
    // success. HOSPITAL is the second master added, giving 2; among the jobs it has index 2, after
    // the blank record at 0 and SCHOOL at 1.
    Connect("OTHER", "C:\\M\\OTHER", "C:\\M\\OTHER", ",n,n,n");
    Connect("HOSPITAL", "R:\\M\\HOSPITAL", "C:\\QM\\Masters\\HOSPITAL", ",n,n,y");
    AddJob("SCHOOL", "C:\\QM\\Jobs\\SCHOOL");
    AddJob("HOSPITAL", "C:\\QM\\Jobs\\HOSPITAL");
    std::int32_t type = -1;
    std::string work, path;
    EXPECT_EQ(Lib::ProjNameInUse("HOSPITAL", true, type, work, path), 2);
    EXPECT_EQ(type, Projects::kMaster);
    // For the master the two outputs differ: work is the shadow folder on C:, path the read-only
    // original on R:. For the job below both are the same folder.
    EXPECT_EQ(work, "C:\\QM\\Masters\\HOSPITAL");
    EXPECT_EQ(path, "R:\\M\\HOSPITAL");
    EXPECT_EQ(Lib::ProjNameInUse("HOSPITAL", false, type, work, path), 2);
    EXPECT_EQ(type, Projects::kJob);
    EXPECT_EQ(work, "C:\\QM\\Jobs\\HOSPITAL");
    EXPECT_EQ(path, "C:\\QM\\Jobs\\HOSPITAL");
    // The name is compared with its case, so callers have to pass capitals. An empty name finds
    // nothing, although the blank first job record has an empty name too.
    EXPECT_EQ(Lib::ProjNameInUse("hospital", true, type, work, path), 0);
    EXPECT_EQ(Lib::ProjNameInUse("", true, type, work, path), 0);
}

// Project folders ----------------------------------------------------------------------------

struct SectionsRow {
    const char* name;
    // 1 is a job and 0 a master, as the row names tell.
    std::int32_t type;
    bool trailing;
    const char* expected;
};

class SectionsDir : public WorkDirs, public ::testing::WithParamInterface<SectionsRow> {};

TEST_P(SectionsDir, FollowsTheProjectType) {
    const ProjRec proj = Project("X", GetParam().type, "C:\\QM\\Jobs\\X");
    EXPECT_EQ(Lib::GetSectionsDir(proj, GetParam().trailing), GetParam().expected);
}

// Only a job keeps its sections in pulldata; for a master they lie in the project folder itself.
// The flag decides about the closing backslash and nothing else.
INSTANTIATE_TEST_SUITE_P(Types, SectionsDir,
                         ::testing::Values(SectionsRow{"JobWithBackslash", 1, true, "C:\\QM\\Jobs\\X\\pulldata\\"},
                                           SectionsRow{"JobWithout", 1, false, "C:\\QM\\Jobs\\X\\pulldata"},
                                           SectionsRow{"MasterWithout", 0, false, "C:\\QM\\Jobs\\X"},
                                           SectionsRow{"MasterWithBackslash", 0, true, "C:\\QM\\Jobs\\X\\"}),
                         testkit::RowName());

struct TrimRow {
    const char* name;
    const char* path;
    const char* expected;
};

class TrimToWorkDir : public WorkDirs, public ::testing::WithParamInterface<TrimRow> {};

TEST_P(TrimToWorkDir, CutsTheLastTwoComponents) {
    EXPECT_EQ(Lib::TrimProjPathToWDir(GetParam().path), GetParam().expected);
}

// C:\qm\Jobs\ABC loses \ABC and then \Jobs. When two components cannot be cut with something left
// over, the path comes back whole: C:\ABC has only one after the drive, and \Jobs\ABC would end up
// empty.
INSTANTIATE_TEST_SUITE_P(Paths, TrimToWorkDir,
                         ::testing::Values(TrimRow{"Job", "C:\\qm\\Jobs\\ABC", "C:\\qm"},
                                           TrimRow{"OneLevel", "C:\\ABC", "C:\\ABC"},
                                           TrimRow{"LeadingBackslash", "\\Jobs\\ABC", "\\Jobs\\ABC"},
                                           TrimRow{"Empty", "", ""}),
                         testkit::RowName());

TEST_F(WorkDirs, JobsAndWritableMastersAreTheirOwnWorkFolders) {
    Write("C:\\QM\\Masters\\SPEC\\01 10 00.sec", "<SEC>");
    const ProjRec job = Project("HOSPITAL", 1, "C:\\QM\\Jobs\\HOSPITAL");
    const ProjRec master = Project("SPEC", 0, "C:\\QM\\Masters\\SPEC");
    std::string path;
    std::int32_t type = -1;
    EXPECT_EQ(Lib::QmWorkDir(job, path, type, true), "C:\\QM\\Jobs\\HOSPITAL");
    EXPECT_EQ(path, "C:\\QM\\Jobs\\HOSPITAL");
    EXPECT_EQ(type, 1);
    // The first call filled path with the job's folder; it is emptied so that the call for the
    // master starts from its own record again.
    path.clear();
    EXPECT_EQ(Lib::QmWorkDir(master, path, type, false), "C:\\QM\\Masters\\SPEC");
    EXPECT_EQ(type, 0);
    EXPECT_EQ(Lib::QmPrintDir(job, true), "C:\\QM\\Jobs\\HOSPITAL\\prntdata\\");
    EXPECT_EQ(Lib::QmPrintDir(master, false), "C:\\QM\\Masters\\SPEC\\prntdata");
    EXPECT_TRUE(box.Ui().Prompts().empty());
}

// A read-only master on drive R: whose shadow folder must live under a working directory.
class ReadOnlyMaster : public WorkDirs {
protected:
    // The base set-up has to run first, as it clears the lists and settles the folders that the
    // tests then fill.
    void SetUp() override {
        WorkDirs::SetUp();
        AddReadOnlyDrive('R');
        Write("R:\\SPECS\\SPEC\\01 10 00.sec", "<SEC>");
    }
    // Built together with the test object, before SetUp runs; this works because Project only
    // fills a record and touches neither disk nor lists.
    const ProjRec master = Project("SPEC", 0, "R:\\SPECS\\SPEC");
    // Starts with an empty path, so that the folder is found from the master's record, and drops
    // the path and type handed back.
    std::string WorkDir(bool useCnMasters) {
        std::string path;
        std::int32_t type = 0;
        return Lib::QmWorkDir(master, path, type, useCnMasters);
    }
};

TEST_F(ReadOnlyMaster, GetsANewShadowFolderInTheDefaultWorkingDirectory) {
    SetDefaultDir("C:\\QM");
    // The active list has the folder in small letters, while the result below keeps the spelling
    // of the default directory.
    Projects::gWorkDirs() = {"c:\\qm"};
    // The connected entry has an empty work path, so it cannot supply the shadow folder and a new
    // one has to be made.
    Connect("SPEC", "R:\\SPECS\\SPEC", "", ",n,n,y");
    box.Ui().AnswerMessage(win::IDOK);
    EXPECT_EQ(WorkDir(true), "C:\\QM\\Masters\\SPEC");
    EXPECT_EQ(Prompt(0),
              "Master working directory for SPEC could not be located among the active Quillmark "
              "working directories.  New Master working directory created as C:\\QM\\Masters\\SPEC");
    EXPECT_EQ(box.Ui().Prompts().at(0).type, win::MB_OK);
    EXPECT_TRUE(fs::is_directory(box.DriveFolder('C') / "QM" / "Masters" / "SPEC" / "prntdata"));
    // The second lookup finds the folder just made, so the count of messages checked next stays at
    // one.
    EXPECT_EQ(Lib::QmPrintDir(master, false), "C:\\QM\\Masters\\SPEC\\prntdata");
    EXPECT_EQ(box.Ui().Prompts().size(), 1u);
}

TEST_F(ReadOnlyMaster, IsFoundByTheFolderProbeWithoutConnectedMasters) {
    SetDefaultDir("C:\\QM");
    // No master is connected and no active directory is listed; the existing folder under the
    // default directory is enough, and no message is prepared for.
    MakeFolder("C:\\QM\\Masters\\SPEC");
    EXPECT_EQ(WorkDir(false), "C:\\QM\\Masters\\SPEC");
}

TEST_F(ReadOnlyMaster, UsesAnExistingShadowUnderAnotherActiveWorkingDirectory) {
    SetDefaultDir("C:\\QM");
    MakeFolder("C:\\QM");
    // The directories are tried for an existing Masters\SPEC: c:\qm has none, c:\empty is not on
    // disk, and d:\other has it. The result is built from the list's spelling, hence the small
    // letters, and nothing is created in the default directory.
    Projects::gWorkDirs() = {"c:\\qm", "c:\\empty", "d:\\other"};
    box.AddDrive('D', {});
    MakeFolder("D:\\Other\\Masters\\SPEC");
    Connect("SPEC", "R:\\SPECS\\SPEC", "", ",n,n,y");
    EXPECT_EQ(WorkDir(true), "d:\\other\\masters\\SPEC");
    EXPECT_FALSE(Exists("C:\\QM\\Masters\\SPEC"));
}

TEST_F(ReadOnlyMaster, TakesTheWorkPathOfTheConnectedMaster) {
    SetDefaultDir("C:\\QM");
    // The path is in small letters here and in capitals in the master's record, so the two are
    // matched without regard to case. C:\Elsewhere\SPEC is not made by the test: the entry's work
    // path is returned as it stands.
    Connect("SPEC", "r:\\specs\\spec", "C:\\Elsewhere\\SPEC", ",n,n,y");
    EXPECT_EQ(WorkDir(true), "C:\\Elsewhere\\SPEC");
}

// With neither a work path nor a default directory the result is an empty string, which callers
// have to test for.
TEST_F(ReadOnlyMaster, HasNoWorkFolderWithoutADefaultWorkingDirectory) {
    Connect("SPEC", "R:\\SPECS\\SPEC", "", ",n,n,y");
    EXPECT_EQ(WorkDir(true), "");
}

TEST_F(ReadOnlyMaster, WarnsWhenTheShadowCannotBeMade) {
    box.AddDrive('S', {.readOnly = true});
    MakeFolder("S:\\QM");
    SetDefaultDir("S:\\QM");
    Connect("SPEC", "R:\\SPECS\\SPEC", "", ",n,n,y");
    box.Ui().AnswerMessage(win::IDOK);
    // The path is returned even though the folder could not be made, so a result that is not empty
    // does not prove that the folder exists.
    EXPECT_EQ(WorkDir(true), "S:\\QM\\Masters\\SPEC");
    EXPECT_EQ(Prompt(0),
              "Master working directory for SPEC could not be located among the active Quillmark "
              "working directories, and could not be created in default working directory S:\\QM.  "
              "You will likely experience problems using this Master.");
}

TEST_F(WorkDirs, MakeProjectDirsCreatesTheFoldersOfTheType) {
    const ProjRec job = Project("HOSPITAL", 1, "C:\\QM\\Jobs\\HOSPITAL");
    // An empty path means the project's own: the call fills path and type from the record, which
    // is why type can start as the wrong value 0.
    std::string path;
    std::int32_t type = 0;
    EXPECT_TRUE(FileIO::MakeProjectDirs(job, path, type));
    EXPECT_EQ(path, "C:\\QM\\Jobs\\HOSPITAL");
    EXPECT_EQ(type, 1);
    EXPECT_TRUE(Exists("C:\\QM\\Jobs\\HOSPITAL\\pulldata"));
    EXPECT_TRUE(Exists("C:\\QM\\Jobs\\HOSPITAL\\prntdata"));
    // A path that is already set wins over the record, together with its type. The same job is
    // passed again, but type 0 yields a master's folders, with prntdata and without pulldata.
    std::string master = "C:\\QM\\Masters\\SPEC";
    type = 0;
    EXPECT_TRUE(FileIO::MakeProjectDirs(job, master, type));
    EXPECT_TRUE(Exists("C:\\QM\\Masters\\SPEC\\prntdata"));
    EXPECT_FALSE(Exists("C:\\QM\\Masters\\SPEC\\pulldata"));
}

TEST_F(WorkDirs, MakeProjectDirsOnAReadOnlyDriveFailsWithoutAMessage) {
    AddReadOnlyDrive('R');
    MakeFolder("R:\\QM\\Jobs\\HOSPITAL");
    std::string path = "R:\\QM\\Jobs\\HOSPITAL";
    std::int32_t type = 1;
    // The record is blank, so the path and type alone decide what is made. The failure shows in
    // the result only, and telling the user is left to the caller.
    EXPECT_FALSE(FileIO::MakeProjectDirs(Project("", 0, ""), path, type));
    EXPECT_TRUE(box.Ui().Prompts().empty());
}

TEST_F(WorkDirs, CheckWorkDirMakesTheCurrentProjectsFolders) {
    Projects::CurProj() = Project("HOSPITAL", 1, "C:\\QM\\Jobs\\HOSPITAL");
    std::string path;
    std::int32_t type = 0;
    EXPECT_TRUE(Lib::CheckWorkDir(path, type));
    EXPECT_TRUE(Exists("C:\\QM\\Jobs\\HOSPITAL\\pulldata"));
    // A second run finds the folders in place and must succeed as well.
    EXPECT_TRUE(Lib::CheckWorkDir(path, type));
}

TEST_F(ReadOnlyMaster, CheckWorkDirFailsWithoutAnyWorkFolder) {
    Projects::CurProj() = Project("HOSPITAL", 1, "C:\\QM\\Jobs\\HOSPITAL");
    Connect("SPEC", "R:\\SPECS\\SPEC", "", ",n,n,y");
    // The given path names the read-only master, not the current job. No work folder can be found
    // for it, and the call must not fall back on the job, whose folder stays unmade.
    std::string path = "R:\\SPECS\\SPEC";
    std::int32_t type = 0;
    EXPECT_FALSE(Lib::CheckWorkDir(path, type));
    EXPECT_EQ(type, 0);
    EXPECT_FALSE(Exists("C:\\QM\\Jobs\\HOSPITAL"));
}

TEST_F(WorkDirs, TemplateFoldersAreGivenOnlyWhenTheyExist) {
    EXPECT_EQ(Lib::GetSecTemplateDir("C:\\QM"), "");
    MakeFolder("C:\\QM\\Template\\wSection");
    // The path is returned in capitals, not as spelled on disk.
    EXPECT_EQ(Lib::GetSecTemplateDir("C:\\QM"), "C:\\QM\\TEMPLATE\\WSECTION");
    // Template exists by now, but wFormat does not, and the answer depends on the innermost
    // folder.
    EXPECT_EQ(Lib::GetOthDocTemplateDir("C:\\QM"), "");
}

TEST_F(WorkDirs, DownloadFolderDefaultsToTheDefaultWorkingDirectory) {
    SetDefaultDir("C:\\QM");
    // The argument asks for the closing backslash, and the folder is made by the mere question for
    // its name.
    EXPECT_EQ(Lib::GetDefDownloadDir(true), "C:\\QM\\Downloads\\");
    EXPECT_TRUE(Exists("C:\\QM\\Downloads"));
    Setting("Settings", "QMDownloadDir", "C:\\Get\\");
    EXPECT_EQ(Lib::GetDefDownloadDir(false), "C:\\Get");
    // The backslash is taken off the result only; the stored setting keeps the one it had.
    EXPECT_EQ(GetSetting("Settings", "QMDownloadDir"), "C:\\Get\\");
}

TEST_F(WorkDirs, DownloadFolderWithoutAnyWorkingDirectoryIsNotMade) {
    EXPECT_EQ(Lib::GetDefDownloadDir(false), "\\Downloads");
    // The returned name has no drive, so the root of C: is where a folder made by mistake is
    // looked for.
    EXPECT_FALSE(fs::exists(box.DriveFolder('C') / "Downloads"));
}

TEST_F(WorkDirs, DownloadFolderThatCannotBeMadeIsReturnedAndTheSettingCleared) {
    AddReadOnlyDrive('R');
    Setting("Settings", "QMDownloadDir", "R:\\Get");
    EXPECT_EQ(Lib::GetDefDownloadDir(false), "R:\\Get");
    // The setting is emptied, not removed: a missing key would be read as "<unset>" by the
    // fixture.
    EXPECT_EQ(GetSetting("Settings", "QMDownloadDir"), "");
}

// Copying and renaming --------------------------------------------------------------------

TEST_F(WorkDirs, CopyWithAMissingSourceOrADeclinedTargetCopiesNothing) {
    // Starts as true so that the false checked below must come from the call. The result is true
    // even for a missing source, so found is what tells the two apart.
    bool found = true;
    std::string source = "C:\\Nowhere";
    EXPECT_TRUE(FileIO::CopyFolderContents(source, "C:\\To", found, "", true, false, 2, true));
    EXPECT_FALSE(found);
    Write("C:\\From\\a.pdf", "a");
    source = "C:\\From";
    box.Ui().AnswerMessage(win::IDNO, "Folder C:\\To does not exist. Do you want to create it?");
    // Declining the new folder is not a failure either: the result is true and nothing is created.
    EXPECT_TRUE(FileIO::CopyFolderContents(source, "C:\\To", found, "", true, false, 2, true));
    EXPECT_EQ(box.Ui().Prompts().at(0).title, "Copy Folder");
    EXPECT_FALSE(Exists("C:\\To"));
}

TEST_F(WorkDirs, CopyTakesTheEndingAndReportsSkippedSubfolders) {
    Write("C:\\From\\a.pdf", "a");
    Write("C:\\From\\b.PDF", "b");
    Write("C:\\From\\c.doc", "c");
    Write("C:\\From\\sub\\d.pdf", "d");
    std::string source = "C:\\From";
    bool found = false;
    EXPECT_TRUE(FileIO::CopyFolderContents(source, "C:\\To\\", found, ".pdf", false, false, 1, false));
    // The source is passed by reference and comes back with a closing backslash added.
    EXPECT_EQ(source, "C:\\From\\");
    EXPECT_TRUE(found);
    EXPECT_EQ(Read("C:\\To\\a.pdf"), "a");
    // The ending is compared without regard to case, so ".pdf" takes b.PDF too, and the copy keeps
    // its name.
    EXPECT_EQ(Read("C:\\To\\b.PDF"), "b");
    EXPECT_FALSE(Exists("C:\\To\\c.doc"));
    EXPECT_FALSE(Exists("C:\\To\\sub"));
    // With these arguments the files are moved: a.pdf is gone from the source, while c.doc, which
    // has another ending, stays.
    EXPECT_FALSE(Exists("C:\\From\\a.pdf"));
    EXPECT_TRUE(Exists("C:\\From\\c.doc"));
}

TEST_F(WorkDirs, CopyKeepsSectionNamesAndNeverCopiesTheTargetIntoItself) {
    Write("C:\\From\\01 10 00.doc", "s");
    Write("C:\\From\\letter.doc", "l");
    Write("C:\\From\\To\\x.doc", "x");
    std::string source = "C:\\From";
    bool found = false;
    // The sixth argument is true here and false in the test above; with it only the file named
    // like a section number is taken, and letter.doc is left out. The target lies inside the
    // source and is given in capitals, so it has to be recognised without regard to case, or To
    // would be copied into itself.
    EXPECT_TRUE(FileIO::CopyFolderContents(source, "C:\\FROM\\TO", found, ".doc", true, true, 2, false));
    EXPECT_EQ(Read("C:\\From\\To\\01 10 00.doc"), "s");
    EXPECT_FALSE(Exists("C:\\From\\To\\letter.doc"));
    EXPECT_FALSE(Exists("C:\\From\\To\\To"));
}

TEST_F(WorkDirs, RenameChangesTheLastFolderOnly) {
    // JOB1 occurs twice in the path. Replacing every occurrence would point to C:\JOB2\Jobs\JOB2,
    // while only the last component may change; the files inside go along.
    Write("C:\\JOB1\\Jobs\\JOB1\\pulldata\\wjob.hdr", "h");
    EXPECT_TRUE(FileIO::RenameProjectDir("C:\\JOB1\\Jobs\\JOB1", "JOB1", "JOB2"));
    EXPECT_EQ(Read("C:\\JOB1\\Jobs\\JOB2\\pulldata\\wjob.hdr"), "h");
    EXPECT_FALSE(Exists("C:\\JOB1\\Jobs\\JOB1"));
}

TEST_F(WorkDirs, RenameOnAReadOnlyDriveTellsOfTheAccessViolation) {
    AddReadOnlyDrive('R');
    MakeFolder("R:\\QM\\Jobs\\JOB1");
    box.Ui().AnswerMessage(win::IDOK);
    EXPECT_FALSE(FileIO::RenameProjectDir("R:\\QM\\Jobs\\JOB1", "JOB1", "JOB2"));
    // The message names the project by its old name, not by its path.
    EXPECT_EQ(Prompt(0),
              "There has been an Access Violation error while attempting to rename \"JOB1\".  Make "
              "sure the project is not on a read-only device and that you have the rights necessary "
              "to rename directories.");
    EXPECT_EQ(box.Ui().Prompts().at(0).type, win::MB_ICONSTOP | win::MB_OK);
    EXPECT_TRUE(Exists("R:\\QM\\Jobs\\JOB1"));
}

TEST_F(WorkDirs, RenameOntoAnExistingFolderIsReported) {
    MakeFolder("C:\\QM\\Jobs\\JOB1");
    MakeFolder("C:\\QM\\Jobs\\JOB2");
    // A target that is already there has a report of its own, different from the access violation
    // text above.
    box.Ui().AnswerMessage(win::IDOK, " while attempting to rename the Project Directory");
    EXPECT_FALSE(FileIO::RenameProjectDir("C:\\QM\\Jobs\\JOB1", "JOB1", "JOB2"));
}

}  // namespace
