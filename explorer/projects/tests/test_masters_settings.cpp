// The connected masters in the settings store and in the main settings file: saving,
// removing, the default master, and rebuilding the connected masters from either place.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "explorer/base/Screen.h"
#include "explorer/base/StartupGlobals.h"
#include "explorer/base/Tools_SettingsStore.h"
#include "explorer/base/tests/file_ops_fixture.h"
#include "explorer/projects/CnMasters.h"
#include "explorer/projects/Lib_WorkDirs.h"
#include "explorer/projects/LoadData_Masters.h"
#include "explorer/projects/ProjRec.h"
#include "platform/profile.h"
#include "platform/vb_error.h"
#include "testkit/row_name.h"

namespace {

namespace fs = std::filesystem;

// Checks the two places that hold the connected masters, the settings store and the main settings
// file, and the calls that move masters between them and the collection in memory. Both hold a
// folder path followed by three letters, under the master's name. Saving writes the store and,
// while Keep16Current is on, copies into the file. ReadMasters rebuilds the collection from the
// store; ReadMastersFromINI rebuilds it from the file and writes the usable entries back to the
// store.
constexpr const char* kIniFolder = "C:\\QMINI";
constexpr const char* kIni = "C:\\QMINI\\QUILLSGML.INI";

// Points the main settings file at C:\QMINI and resets the process-wide state before each test.
// The helpers read and write both places directly, so a test need not rely on the calls it checks.
class MastersSettings : public fileops_test::FileTest {
protected:
    void SetUp() override {
        FileTest::SetUp();
        Startup::Globals() = StartupGlobals{};
        Startup::Globals().sIniFolder = kIniFolder;
        MakeFolder(kIniFolder);
        ResetMasters();
        Projects::ResetProjects();
        Projects::sDefMaster().clear();
    }
    void TearDown() override {
        ResetMasters();
        Projects::ResetProjects();
        FileTest::TearDown();
    }
    static void ResetMasters() { Projects::gCnMasters() = std::make_shared<CnMasters>(); }

    static std::string Stored(const std::string& key) {
        return Tools::QMGetSetting("Quillmark", "Masters", key, "<none>");
    }
    static void Store(const std::string& key, const std::string& value) {
        Tools::QMSaveSetting("Quillmark", "Masters", key, value);
    }
    static std::string Ini(const std::string& section, const std::string& key) {
        std::string buffer(300, '\0');
        // The call returns the length without the closing null, so the resize cuts the buffer down
        // to the value, which can have up to 299 characters.
        buffer.resize(win::GetPrivateProfileString(section.c_str(), key.c_str(), "<none>", buffer.data(), 300, kIni));
        return buffer;
    }
    static void WriteIni(const std::string& section, const std::string& key, const std::string& value) {
        win::WritePrivateProfileString(section.c_str(), key.c_str(), value.c_str(), kIni);
    }
    static void SetKeep16(const char* value) { Tools::QMSaveSetting("Quillmark", "Settings", "Keep16Current", value); }
    // A master folder; with the submittal section its letters are ",y,n,n".
    void MakeMaster(const std::string& folder, bool submittal) const {
        MakeFolder(folder);
        if (submittal) Write(folder + "\\01330.sec", "<SEC>");
    }
    static void AddJob(const std::string& name, SortCollectionRef found) {
        auto& jobs = Projects::gJobs();
        // The first slot is filled with an empty record, so jobs start at index 1.
        if (jobs.empty()) jobs.emplace_back();
        jobs.push_back(
            {.Name = name, .PType = Projects::kJob, .path = "C:\\QM\\Jobs\\" + name, .FoundFiles = std::move(found)});
    }
    // Compares the name with its case and gives nullptr when no master has it.
    static ConnectedMasterRef Connected(const std::string& name) {
        for (const ConnectedMasterRef& master : *Projects::gCnMasters())
            if (master->Master() == name) return master;
        return nullptr;
    }
};

// An unset Keep16Current counts as on, as do 1 and True; 0 and False turn the copy off.
struct KeepCase {
    const char* name;
    const char* keep16;  // null: unset
    bool iniCopy;
};

class SaveMasterInfoCopies : public MastersSettings, public ::testing::WithParamInterface<KeepCase> {};

TEST_P(SaveMasterInfoCopies, IntoTheMainSettingsFileWhileKeep16CurrentIsOn) {
    if (GetParam().keep16 != nullptr) SetKeep16(GetParam().keep16);
    MakeMaster("C:\\M\\Hospital\\pulldata", true);
    EXPECT_TRUE(FileIO::SaveMasterInfo("C:\\M\\Hospital\\pulldata"));
    // The key is the folder above pulldata in upper case, while the value keeps the path as given.
    // The section file inside pulldata gives the first y.
    EXPECT_EQ(Stored("HOSPITAL"), "C:\\M\\Hospital\\pulldata,y,n,n");
    EXPECT_EQ(Ini("Masters", "HOSPITAL"), GetParam().iniCopy ? "C:\\M\\Hospital\\pulldata,y,n,n" : "<none>");
}

INSTANTIATE_TEST_SUITE_P(MastersSettings, SaveMasterInfoCopies,
                         ::testing::Values(KeepCase{"Unset", nullptr, true}, KeepCase{"One", "1", true},
                                           KeepCase{"True", "True", true}, KeepCase{"Zero", "0", false},
                                           KeepCase{"False", "False", false}),
                         testkit::RowName());

TEST_F(MastersSettings, SaveMasterInfoReportsAFailedIniWriteButKeepsTheSetting) {
    box.AddDrive('R', {.readOnly = true});
    Startup::Globals().sIniFolder = "R:\\";
    MakeMaster("C:\\M\\CLINIC", false);
    // False tells of the failed copy alone: the store already holds the master, so the result does
    // not mean that nothing was saved.
    EXPECT_FALSE(FileIO::SaveMasterInfo("C:\\M\\CLINIC"));
    EXPECT_EQ(Stored("CLINIC"), "C:\\M\\CLINIC,n,n,n");
}

TEST_F(MastersSettings, ReadMastersTakesStoredLettersAndSkipsOtherValues) {
    MakeMaster("C:\\M\\HOSPITAL", false);
    MakeMaster("C:\\M\\CLINIC\\pulldata", false);
    // This entry sits in the same section as the masters and must not become one. Neither must a
    // value with no path before its letters or one with no letters, so five entries leave two
    // masters.
    Store("Default Master", "HOSPITAL");
    Store("HOSPITAL", "C:\\M\\HOSPITAL,y,n,y");
    Store("CLINIC", "C:\\M\\CLINIC\\pulldata,n,y,n");
    Store("BROKEN", ",n,n,n");
    Store("BARE", "C:\\M\\BARE");
    LoadData::ReadMasters();
    ASSERT_EQ(Projects::gCnMasters()->Count(), 2);
    const ConnectedMasterRef hospital = Connected("HOSPITAL");
    const ConnectedMasterRef clinic = Connected("CLINIC");
    ASSERT_NE(hospital, nullptr);
    ASSERT_NE(clinic, nullptr);
    // The folder is writable and has no section files, so measuring would give 0; 5 shows that the
    // stored letters were taken.
    EXPECT_EQ(hospital->Flags(), 5);
    EXPECT_EQ(hospital->path(), "C:\\M\\HOSPITAL");
    // The work folder comes from probing the folder, which is writable.
    EXPECT_EQ(hospital->WorkPath(), "C:\\M\\HOSPITAL");
    EXPECT_EQ(clinic->Flags(), ConnectedMaster::kHasAddSec);
    EXPECT_EQ(clinic->path(), "C:\\M\\CLINIC\\pulldata");
}

TEST_F(MastersSettings, ReadMastersKeepsSearchResultsOfMastersThatStay) {
    MakeMaster("C:\\M\\HOSPITAL", false);
    MakeMaster("C:\\M\\CLINIC", false);
    auto masterHits = std::make_shared<SortCollection>();
    auto jobHits = std::make_shared<SortCollection>();
    // The old record is held here so that it can be checked after the rebuild has replaced it.
    ConnectedMasterRef before = Projects::gCnMasters()->Add("C:\\M\\HOSPITAL", "C:\\M\\HOSPITAL,n,n,n", "HOSPITAL");
    before->FoundFiles(masterHits);
    before->LastFound("pump");
    before->RevisedFiles(masterHits);
    AddJob("CLINIC", jobHits);
    Store("HOSPITAL", "C:\\M\\HOSPITAL,n,n,n");
    Store("CLINIC", "C:\\M\\CLINIC,n,n,n");

    LoadData::ReadMasters();

    const ConnectedMasterRef hospital = Connected("HOSPITAL");
    const ConnectedMasterRef clinic = Connected("CLINIC");
    ASSERT_NE(hospital, nullptr);
    ASSERT_NE(clinic, nullptr);
    // The rebuild makes a new record and hands over the found files and the last search text by
    // name. The revised files are not carried over, and the old record lets go of its found files.
    EXPECT_NE(hospital, before);
    EXPECT_EQ(hospital->FoundFiles(), masterHits);
    EXPECT_EQ(hospital->LastFound(), "pump");
    EXPECT_EQ(hospital->RevisedFiles(), nullptr);
    EXPECT_EQ(before->FoundFiles(), nullptr);
    // A job of the same name lends the new master nothing.
    EXPECT_EQ(clinic->FoundFiles(), nullptr);
    EXPECT_EQ(clinic->LastFound(), "");
}

TEST_F(MastersSettings, ReadMastersWithNoSectionLeavesNoMasterConnected) {
    Projects::gCnMasters()->Add("C:\\M\\A", "C:\\M\\A,n,n,n", "A");
    // The store holds no masters here, and the rebuild still drops the one in memory.
    LoadData::ReadMasters();
    EXPECT_EQ(Projects::gCnMasters()->Count(), 0);
}

TEST_F(MastersSettings, RemoveMasterRefusesTheDefaultMasterInAnyCase) {
    // Stored as Hospital while the key is HOSPITAL: the comparison ignores case, and a refusal
    // leaves both places as they were.
    Store("Default Master", "Hospital");
    Store("HOSPITAL", "C:\\M\\HOSPITAL,n,n,n");
    Store("CLINIC", "C:\\M\\CLINIC,n,n,n");
    WriteIni("Masters", "HOSPITAL", "C:\\M\\HOSPITAL,n,n,n");
    WriteIni("Masters", "CLINIC", "C:\\M\\CLINIC,n,n,n");
    for (const char* name : {"HOSPITAL", "hospital", "HoSpItAl"}) EXPECT_FALSE(FileIO::RemoveMaster(name)) << name;
    EXPECT_EQ(Stored("HOSPITAL"), "C:\\M\\HOSPITAL,n,n,n");
    EXPECT_EQ(Ini("Masters", "HOSPITAL"), "C:\\M\\HOSPITAL,n,n,n");

    EXPECT_TRUE(FileIO::RemoveMaster("clinic"));
    EXPECT_EQ(Stored("CLINIC"), "<none>");
    EXPECT_EQ(Ini("Masters", "CLINIC"), "<none>");
}

struct DefaultCase {
    const char* name;
    const char* stored;
    const char* ini;
    const char* expected;
};

class GetDefMasterFallsBack : public MastersSettings, public ::testing::WithParamInterface<DefaultCase> {};

TEST_P(GetDefMasterFallsBack, ToTheMainSettingsFileAndStoresWhatItFinds) {
    const DefaultCase& row = GetParam();
    // An empty row value leaves the setting unstored, so the lookup goes on to DEFMSTR in the
    // file. What it finds there is written to the store; when it finds nothing, the setting stays
    // missing.
    if (*row.stored != '\0') Store("Default Master", row.stored);
    WriteIni("MSTRINFO", "DEFMSTR", row.ini);
    EXPECT_EQ(FileIO::GetDefMaster(), row.expected);
    EXPECT_EQ(Stored("Default Master"), *row.expected != '\0' ? row.expected : "<none>");
}

// The file gives at most eleven characters: the fourteen of ABCDEFGHIJKLMN come back as
// ABCDEFGHIJK. The case is kept, as clinic shows.
INSTANTIATE_TEST_SUITE_P(MastersSettings, GetDefMasterFallsBack,
                         ::testing::Values(DefaultCase{"SettingWins", "HOSPITAL", "CLINIC", "HOSPITAL"},
                                           DefaultCase{"IniWhenSettingEmpty", "", "clinic", "clinic"},
                                           DefaultCase{"IniCutToEleven", "", "ABCDEFGHIJKLMN", "ABCDEFGHIJK"},
                                           DefaultCase{"NoneAnywhere", "", "", ""}),
                         testkit::RowName());

TEST_F(MastersSettings, SaveDefMasterUpperCasesAndCopiesIntoTheMainSettingsFile) {
    Projects::sDefMaster() = "Hospital";
    EXPECT_TRUE(FileIO::SaveDefMaster());
    // The global itself is raised to upper case, not just the stored copies.
    EXPECT_EQ(Projects::sDefMaster(), "HOSPITAL");
    EXPECT_EQ(Stored("Default Master"), "HOSPITAL");
    EXPECT_EQ(Ini("MSTRINFO", "DEFMSTR"), "HOSPITAL");

    SetKeep16("0");
    Projects::sDefMaster() = "clinic";
    EXPECT_TRUE(FileIO::SaveDefMaster());
    EXPECT_EQ(Stored("Default Master"), "CLINIC");
    // With the copy off, the file keeps the earlier name and the two places now differ.
    EXPECT_EQ(Ini("MSTRINFO", "DEFMSTR"), "HOSPITAL");
}

TEST_F(MastersSettings, SaveDefMasterFailsWhenTheMainSettingsFileCannotBeWritten) {
    box.AddDrive('R', {.readOnly = true});
    Startup::Globals().sIniFolder = "R:\\";
    Projects::sDefMaster() = "clinic";
    // As with SaveMasterInfo, the store is written even though the call gives false.
    EXPECT_FALSE(FileIO::SaveDefMaster());
    EXPECT_EQ(Stored("Default Master"), "CLINIC");
}

TEST_F(MastersSettings, ReadMastersFromIniCountsEveryKeyAndConnectsTheUsableOnes) {
    MakeMaster("C:\\M\\Hospital", true);
    MakeMaster("C:\\M\\CLINIC", false);
    // A job of this name makes the clinic entry below a conflict, since names clash whatever their
    // case.
    AddJob("CLINIC", nullptr);
    WriteIni("Masters", "HOSPITAL", "C:\\M\\Hospital,n,n,n");
    WriteIni("Masters", "GONE", "C:\\M\\GONE,n,n,n");
    WriteIni("Masters", "clinic", "C:\\M\\CLINIC,n,n,n");
    Projects::gCnMasters()->Add("C:\\OLD", "C:\\OLD,n,n,n", "OLD");
    box.Ui().AnswerMessage(win::IDOK, "Error!  The following Connected Master cannot be located:\r\rC:\\M\\GONE");
    box.Ui().AnswerMessage(win::IDOK,
                           "The name of the following Connected Master conflicts with a Job or Master "
                           "Name already in use:\r\n\r\nCLINIC");

    // The argument -1 asks for messages. The result counts the keys in the file, 3, not the
    // masters connected, 1: GONE has no folder and clinic clashes with the job. OLD goes too, as
    // the reading rebuilds the collection.
    EXPECT_EQ(LoadData::ReadMastersFromINI(-1), 3);

    ASSERT_EQ(Projects::gCnMasters()->Count(), 1);
    const ConnectedMasterRef hospital = Projects::gCnMasters()->Item(1);
    EXPECT_EQ(hospital->Master(), "HOSPITAL");
    EXPECT_EQ(hospital->path(), "C:\\M\\Hospital");
    // The work folder comes back in lower case here, while the path keeps its case.
    EXPECT_EQ(hospital->WorkPath(), "c:\\m\\hospital");
    EXPECT_EQ(hospital->Flags(), ConnectedMaster::kHasSubSec);  // measured, not the stored letters
    // The store gets the letters of the file, not the measured ones, so a record and its setting
    // can differ: kHasSubSec in memory, ,n,n,n in the store.
    EXPECT_EQ(Stored("HOSPITAL"), "C:\\M\\Hospital,n,n,n");
    EXPECT_EQ(Stored("GONE"), "<none>");
    EXPECT_EQ(Stored("clinic"), "<none>");
}

TEST_F(MastersSettings, ReadMastersFromIniIsSilentWithoutMessages) {
    WriteIni("Masters", "GONE", "C:\\M\\GONE,n,n,n");
    // With 0 no message comes up, so no answer is queued; the unusable key is still counted.
    EXPECT_EQ(LoadData::ReadMastersFromINI(0), 1);
    EXPECT_EQ(Projects::gCnMasters()->Count(), 0);
}

TEST_F(MastersSettings, ReadMastersFromIniRaisesAValueWithoutCommaToTheCaller) {
    MakeMaster("C:\\M\\HOSPITAL", false);
    WriteIni("Masters", "HOSPITAL", "C:\\M\\HOSPITAL,n,n,n");
    WriteIni("Masters", "BARE", "C:\\M\\BARE");
    std::vector<int> pointers;
    Screen::SetPointerDisplay([&pointers](int pointer) { pointers.push_back(pointer); });
    try {
        // The error ends the reading partway: HOSPITAL, written to the file first, is connected by
        // then and stays so.
        LoadData::ReadMastersFromINI(0);
        ADD_FAILURE() << "no error";
    } catch (const vb::Error& error) {
        EXPECT_EQ(error.Number(), 5);
    }
    // The recorder refers to the local vector, so it is taken off before the vector goes away.
    Screen::SetPointerDisplay(nullptr);
    // The hourglass goes again although the error left the reading.
    EXPECT_EQ(pointers, (std::vector<int>{Screen::vbHourglass, Screen::vbDefault}));
    ASSERT_EQ(Projects::gCnMasters()->Count(), 1);
    EXPECT_EQ(Projects::gCnMasters()->Item(1)->Master(), "HOSPITAL");
}

TEST_F(MastersSettings, TheMainSettingsFileCopyRestoresLostSettings) {
    MakeMaster("C:\\M\\HOSPITAL", true);
    MakeMaster("C:\\M\\CLINIC", false);
    ASSERT_TRUE(FileIO::SaveMasterInfo("C:\\M\\HOSPITAL"));
    ASSERT_TRUE(FileIO::SaveMasterInfo("C:\\M\\CLINIC"));
    // Keep16Current is unset, so both saves also went into the file, and the reading below works
    // from that copy.
    Tools::QMDeleteSetting("Quillmark", "Masters", "");

    EXPECT_EQ(LoadData::ReadMastersFromINI(0), 2);
    EXPECT_EQ(Stored("HOSPITAL"), "C:\\M\\HOSPITAL,y,n,n");
    EXPECT_EQ(Stored("CLINIC"), "C:\\M\\CLINIC,n,n,n");
    // The collection is emptied so that what ReadMasters connects comes from the restored
    // settings.
    ResetMasters();
    LoadData::ReadMasters();
    ASSERT_NE(Connected("HOSPITAL"), nullptr);
    EXPECT_EQ(Connected("HOSPITAL")->Flags(), ConnectedMaster::kHasSubSec);
    ASSERT_NE(Connected("CLINIC"), nullptr);
    EXPECT_EQ(Connected("CLINIC")->Flags(), 0);
}

TEST_F(MastersSettings, AReadOnlyMasterWorksInAShadowFolderOfTheDefaultWorkingDirectory) {
    const fs::path root = box.AddDrive('R', {});
    fs::create_directories(root / "HOSPITAL");
    // The folder is made while the drive can be written; the switch to cdrom then gives the y in
    // third place.
    box.SetDrive('R', {.type = "cdrom"});
    // The shadow folder is built from this directory, then Masters, then the master's name.
    Tools::QMSaveSetting("Quillmark", "Working Directories", "Default Directory", "C:\\QM");
    MakeFolder("C:\\QM");
    ASSERT_TRUE(FileIO::SaveMasterInfo("R:\\HOSPITAL"));
    EXPECT_EQ(Stored("HOSPITAL"), "R:\\HOSPITAL,n,n,y");

    box.Ui().AnswerMessage(win::IDOK, "New Master working directory created as C:\\QM\\Masters\\HOSPITAL");
    LoadData::ReadMasters();
    const ConnectedMasterRef hospital = Connected("HOSPITAL");
    ASSERT_NE(hospital, nullptr);
    EXPECT_EQ(hospital->Flags(), ConnectedMaster::kReadOnly);
    EXPECT_EQ(hospital->path(), "R:\\HOSPITAL");
    EXPECT_EQ(hospital->WorkPath(), "C:\\QM\\Masters\\HOSPITAL");
    EXPECT_TRUE(Exists("C:\\QM\\Masters\\HOSPITAL\\prntdata"));
    EXPECT_EQ(Lib::GetMasterDir("HOSPITAL", true), "C:\\QM\\Masters\\HOSPITAL");

    // Found again on the next rebuild, without a message.
    LoadData::ReadMasters();
    EXPECT_EQ(Connected("HOSPITAL")->WorkPath(), "C:\\QM\\Masters\\HOSPITAL");
}

}  // namespace
