#include <gtest/gtest.h>

#include <sys/stat.h>
#include <zip.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "explorer/backup/BackupProject.h"
#include "explorer/backup/RestoreInfo.h"
#include "explorer/backup/RestoreOther.h"
#include "explorer/backup/RestoreProject.h"
#include "explorer/backup/tests/backup_fixture.h"
#include "explorer/base/Tools_SettingsStore.h"
#include "platform/cp1252.h"
#include "platform/file_io.h"
#include "testkit/program_runner.h"
#include "testkit/row_name.h"
#include "testkit/section_check.h"

namespace {

namespace fs = std::filesystem;
using backup_test::BackupTest;
using backup_test::Tree;

// The files below a folder under folded names, as Windows compares them.
std::map<std::string, std::string> Folded(const std::map<std::string, std::string>& tree) {
    std::map<std::string, std::string> folded;
    for (const auto& [name, bytes] : tree) folded[win::FoldCase(name)] = bytes;
    return folded;
}

// An archive of members written with libzip; a member whose bytes start with "->" is a
// link to the rest.
void WriteArchive(const fs::path& host, const std::vector<std::pair<std::string, std::string>>& members) {
    int error = 0;
    zip_t* zip = zip_open(host.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(zip, nullptr);
    for (const auto& [name, bytes] : members) {
        const bool link = bytes.rfind("->", 0) == 0;
        const std::string content = link ? bytes.substr(2) : bytes;
        char* copy = static_cast<char*>(malloc(content.size() + 1));
        std::memcpy(copy, content.data(), content.size());
        zip_source_t* source = zip_source_buffer(zip, copy, content.size(), 1);
        const zip_int64_t index = zip_file_add(zip, name.c_str(), source, ZIP_FL_ENC_UTF_8);
        ASSERT_GE(index, 0) << name;
        if (link)
            zip_file_set_external_attributes(zip, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                             static_cast<zip_uint32_t>(S_IFLNK | 0777) << 16);
    }
    ASSERT_EQ(zip_close(zip), 0);
}

class Restore : public BackupTest {
protected:
    void SetUp() override {
        BackupTest::SetUp();
        original = Folded(Tree(Host(backup_test::kJob)));
    }
    void ZipTheJob() {
        sandbox_.Ui().AnswerMessage(win::IDOK, "completed.");
        ASSERT_TRUE(Backup::BackupAll(session, JobBackup("C:\\bk", false)));
    }
    Backup::RestoreRequest Request(const std::string& name, const std::string& file, const std::string& format) const {
        return {.name = name,
                .backupName = "ABC",
                .kind = "Job",
                .workDir = "C:\\QM",
                .folder = "C:\\bk",
                .file = file,
                .format = format};
    }
    // The job's folder backup in C:\bk merged into the job.
    Backup::RestoreRequest NormalMerge() const {
        Backup::RestoreRequest request = Request("ABC", "ABC_J.QMB", "Normal");
        request.overwrite = false;
        return request;
    }
    // The job folder as it was, and nothing of ours beside it.
    void ExpectJobUnchanged() {
        EXPECT_EQ(Folded(Tree(Host(backup_test::kJob))), original);
        std::vector<std::string> beside;
        for (const fs::directory_entry& entry : fs::directory_iterator(Host("C:\\QM\\Jobs")))
            beside.push_back(entry.path().filename());
        EXPECT_EQ(beside, std::vector<std::string>{"ABC"});
    }
    // The sections folder file for file the original's.
    void ExpectSectionsOfTheOriginal(const std::map<std::string, std::string>& restored) const {
        for (const auto& [name, bytes] : original) {
            if (name.rfind("PULLDATA/", 0) != 0) continue;
            EXPECT_EQ(restored.count(name) ? restored.at(name) : "<missing>", bytes) << name;
        }
    }
    bool Restored(Backup::RestoreRequest request) {
        bool refresh = false;
        const bool done = Backup::RestoreJobMaster(session, request, refresh);
        EXPECT_EQ(refresh, done);
        return done;
    }
    // A folder outside the backup holding private bytes, for links to point at.
    fs::path PrivateFolder() const {
        const fs::path outside = sandbox_.Root() / "private";
        testkit::Sandbox::WriteHost(outside / "secret.txt", "private bytes");
        return outside;
    }
    // The folder backup in C:\bk restored as job NEW, as a restore that refused some files
    // reports it: the original's sections are back, and no private byte.
    std::map<std::string, std::string> RestoredInPartWithoutPrivateBytes() {
        sandbox_.Ui().AnswerMessage(win::IDOK, "although some files could not be restored.");
        EXPECT_TRUE(Restored(Request("NEW", "ABC_J.QMB", "Normal")));
        EXPECT_TRUE(sandbox_.Ui().Done());
        const auto restored = Folded(Tree(Host("C:\\QM\\Jobs\\NEW")));
        ExpectSectionsOfTheOriginal(restored);
        for (const auto& [name, bytes] : restored) EXPECT_NE(bytes, "private bytes") << name;
        return restored;
    }

    std::map<std::string, std::string> original;
};

TEST_F(Restore, AZipUnderANewNameGivesTheSectionsBackWithoutInformationFiles) {
    ZipTheJob();
    sandbox_.Ui().AnswerMessage(win::IDOK, "Job \"NEW\" successfully restored to working directory C:\\QM.");
    ASSERT_TRUE(Restored(Request("NEW", "ABC_J.zip", "Zip")));
    const auto restored = Folded(Tree(Host("C:\\QM\\Jobs\\NEW")));
    ExpectSectionsOfTheOriginal(restored);
    for (const auto& [name, bytes] : restored) EXPECT_FALSE(win::EndsWithNoCase(name, ".qmb")) << name;
    EXPECT_EQ(restored.count("PRNTDATA/PDF/A/A.PDF"), 1u);
}

TEST_F(Restore, OverwritingAJobReplacesItWholeAndSendsTheOldToTheTrash) {
    ZipTheJob();
    Put(std::string(backup_test::kJob) + "\\pulldata\\01 40 00.sec", SectionText("Added later"));
    sandbox_.Ui().AnswerMessage(win::IDYES,
                                "The Job ABC already exists.  If you proceed, the existing Job will be overwritten.");
    sandbox_.Ui().AnswerMessage(win::IDOK, "successfully restored");
    ASSERT_TRUE(Restored(Request("ABC", "ABC_J.zip", "Zip")));
    EXPECT_FALSE(Exists(std::string(backup_test::kJob) + "\\pulldata\\01 40 00.sec"));
    EXPECT_TRUE(Exists(std::string(backup_test::kJob) + "\\pulldata\\01 10 00.sec"));
    bool inTrash = false;
    for (const auto& [name, bytes] : Tree(sandbox_.Root() / "data" / "Trash" / "files"))
        inTrash = inTrash || win::EndsWithNoCase(name, "01 40 00.sec");
    EXPECT_TRUE(inTrash);
}

TEST_F(Restore, NoToTheOverwriteQuestionIsAConflict) {
    ZipTheJob();
    sandbox_.Ui().AnswerMessage(win::IDNO, "Do you wish to continue? ");
    sandbox_.Ui().AnswerMessage(win::IDOK, "The name \"ABC\" is already is use as a Job name.  Job ABC not restored.");
    EXPECT_FALSE(Restored(Request("ABC", "ABC_J.zip", "Zip")));
    ExpectJobUnchanged();
}

struct HostileRow {
    const char* name;
    std::vector<std::pair<std::string, std::string>> members;  // empty: bytes that are no zip
};

class HostileArchive : public Restore, public ::testing::WithParamInterface<HostileRow> {};

TEST_P(HostileArchive, LosesNothingOfTheJob) {
    const fs::path archive = Host("C:\\bk\\ABC_J.zip");
    if (GetParam().members.empty()) testkit::Sandbox::WriteHost(archive, "PK\x03\x04 this is no archive");
    else WriteArchive(archive, GetParam().members);
    sandbox_.Ui().AnswerMessage(win::IDYES, "already exists");
    sandbox_.Ui().AnswerMessage(win::IDOK, "Errors encountered during restore.  Job ABC not fully restored");
    EXPECT_FALSE(Restored(Request("ABC", "ABC_J.zip", "Zip")));
    ExpectJobUnchanged();
    EXPECT_FALSE(fs::exists(Host("C:\\QM\\evil.sec")));
    EXPECT_FALSE(fs::exists(Host("C:\\evil.sec")));
}

INSTANTIATE_TEST_SUITE_P(
    Archives, HostileArchive,
    ::testing::Values(HostileRow{"Corrupt", {}},
                      HostileRow{"ParentMember", {{"pulldata/01 10 00.sec", "new"}, {"../../evil.sec", "x"}}},
                      HostileRow{"AbsoluteMember", {{"pulldata/01 10 00.sec", "new"}, {"/evil.sec", "x"}}},
                      HostileRow{"LinkMember",
                                 {{"pulldata/01 10 00.sec", "new"}, {"pulldata/out.sec", "->/etc/passwd"}}}),
    testkit::RowName());

TEST_F(Restore, ANormalFormatFolderRestoresItsFiles) {
    sandbox_.Ui().AnswerMessage(win::IDOK, "completed.");
    ASSERT_TRUE(Backup::BackupAll(session, JobBackup("C:\\bk", true)));
    sandbox_.Ui().AnswerMessage(win::IDOK, "Job \"NEW\" successfully restored to working directory C:\\QM.");
    ASSERT_TRUE(Restored(Request("NEW", "ABC_J.QMB", "Normal")));
    const auto restored = Folded(Tree(Host("C:\\QM\\Jobs\\NEW")));
    ExpectSectionsOfTheOriginal(restored);
    EXPECT_EQ(restored.count("PULLDATA/ABC_J.QMB"), 0u);
}

// Links among a Normal Format backup's print and Word folders, one a folder below the
// print folder and one the Word folder itself, point at a private folder outside the
// backup: neither is followed, each is reported as a file not restored, and the rest of
// the backup is restored.
TEST_F(Restore, ANormalFormatFolderFollowsNoLink) {
    sandbox_.Ui().AnswerMessage(win::IDOK, "completed.");
    ASSERT_TRUE(Backup::BackupAll(session, JobBackup("C:\\bk", true)));
    const fs::path outside = PrivateFolder();
    fs::create_directory_symlink(outside, Host("C:\\bk\\prntdata\\pdf") / "outside");
    fs::remove_all(Host("C:\\bk\\WordQuill"));
    fs::create_directory_symlink(outside, Host("C:\\bk") / "WordQuill");
    sandbox_.Ui().AnswerMessage(win::IDOK, "Error restoring file PRNTDATA\\PDF\\OUTSIDE.  Quillmark will attempt");
    sandbox_.Ui().AnswerMessage(win::IDOK, "Error restoring file WORDQUILL.  Quillmark will attempt");
    EXPECT_EQ(RestoredInPartWithoutPrivateBytes().count("PRNTDATA/PDF/A/A.PDF"), 1u);
}

// A file of a Normal Format backup beside a link to a private folder whose name differs from
// the file's only in case: Windows holds no two such names in one folder, and copied by the
// name both share the file would be the link, taking in the private files. Both are reported
// as not restored, and no private byte reaches the job.
TEST_F(Restore, ANormalFormatFileNamedAsALinkButForCaseIsNotRestored) {
    sandbox_.Ui().AnswerMessage(win::IDOK, "completed.");
    ASSERT_TRUE(Backup::BackupAll(session, JobBackup("C:\\bk", true)));
    fs::create_directory_symlink(PrivateFolder(), Host("C:\\bk") / "OUTSIDE");
    testkit::Sandbox::WriteHost(Host("C:\\bk") / "outside", "a file named as the link");
    sandbox_.Ui().AnswerMessage(win::IDOK, "Error restoring file OUTSIDE.  Quillmark will attempt");
    sandbox_.Ui().AnswerMessage(win::IDOK, "Error restoring file OUTSIDE.  Quillmark will attempt");
    RestoredInPartWithoutPrivateBytes();
}

struct ForeignNameRow {
    const char* name;
    const char* file;  // a host name no Windows file has
};

// A file of a Normal Format backup named as no Windows file is, beside a link in its print
// folder to a private folder: copied by its name it would be a pattern or the backup's own
// folder, taking in the print folder and the private files through the link. It is reported
// as a file not restored, and no private byte reaches the job.
class ForeignNames : public Restore, public ::testing::WithParamInterface<ForeignNameRow> {};

TEST_P(ForeignNames, AreNotRestoredAndTakeInNothing) {
    sandbox_.Ui().AnswerMessage(win::IDOK, "completed.");
    ASSERT_TRUE(Backup::BackupAll(session, JobBackup("C:\\bk", true)));
    fs::create_directory_symlink(PrivateFolder(), Host("C:\\bk\\prntdata\\pdf") / "outside");
    testkit::Sandbox::WriteHost(Host("C:\\bk") / GetParam().file, "a foreign name");
    sandbox_.Ui().AnswerMessage(win::IDOK, "Error restoring file PRNTDATA\\PDF\\OUTSIDE.  Quillmark will attempt");
    sandbox_.Ui().AnswerMessage(win::IDOK, "Error restoring file " + std::string(GetParam().file) + ".  Quillmark");
    for (const auto& [name, bytes] : RestoredInPartWithoutPrivateBytes()) EXPECT_NE(bytes, "a foreign name") << name;
}

INSTANTIATE_TEST_SUITE_P(Files, ForeignNames,
                         ::testing::Values(ForeignNameRow{"Star", "*"}, ForeignNameRow{"QuestionMarks", "????????"},
                                           ForeignNameRow{"Backslash", "\\"}, ForeignNameRow{"Colon", "A:B"},
                                           ForeignNameRow{"TrailingBlank", " "}, ForeignNameRow{"TrailingDot", "A."}),
                         testkit::RowName());

// A folder of a Normal Format backup's print folder named as no Windows folder is: walked by
// its name it would be the print folder again ("PRNTDATA\\ " ends at PRNTDATA), without end, or
// a pattern. It is reported as a file not restored, and the rest of the backup is restored.
class ForeignFolderNames : public Restore, public ::testing::WithParamInterface<ForeignNameRow> {};

TEST_P(ForeignFolderNames, AreNotWalked) {
    sandbox_.Ui().AnswerMessage(win::IDOK, "completed.");
    ASSERT_TRUE(Backup::BackupAll(session, JobBackup("C:\\bk", true)));
    testkit::Sandbox::WriteHost(Host("C:\\bk\\prntdata") / GetParam().file / "inside.ps", "in a foreign folder");
    sandbox_.Ui().AnswerMessage(win::IDOK,
                                "Error restoring file PRNTDATA\\" + std::string(GetParam().file) + ".  Quillmark");
    for (const auto& [name, bytes] : RestoredInPartWithoutPrivateBytes())
        EXPECT_NE(bytes, "in a foreign folder") << name;
}

INSTANTIATE_TEST_SUITE_P(Folders, ForeignFolderNames,
                         ::testing::Values(ForeignNameRow{"TrailingBlank", " "}, ForeignNameRow{"TrailingDot", "A."},
                                           ForeignNameRow{"Star", "*"}),
                         testkit::RowName());

// The folders below a folder, by their names as they stand on disk.
std::vector<std::string> FoldersOf(const fs::path& root) {
    std::vector<std::string> folders;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root))
        if (entry.is_directory()) folders.push_back(fs::relative(entry.path(), root).generic_string());
    std::sort(folders.begin(), folders.end());
    return folders;
}

// Every folder the job has comes back under its own name as it stood on disk, its Exports
// folder with the tailoring and register exports included, from either kind of backup
// (a PDF folder deeper than one level down is not part of a backup).
class RestoreFolders : public Restore, public ::testing::WithParamInterface<bool> {};

TEST_P(RestoreFolders, EveryFolderOfTheJobComesBackUnderItsOwnName) {
    const bool normal = GetParam();
    Put(std::string(backup_test::kJob) + "\\Exports\\tailor.txt", "exported options");
    std::vector<std::string> expected = FoldersOf(Host(backup_test::kJob));
    std::erase(expected, "prntdata/pdf/A/B");
    sandbox_.Ui().AnswerMessage(win::IDOK, "completed.");
    ASSERT_TRUE(Backup::BackupAll(session, JobBackup("C:\\bk", normal)));
    sandbox_.Ui().AnswerMessage(win::IDOK, "Job \"NEW\" successfully restored to working directory C:\\QM.");
    ASSERT_TRUE(Restored(Request("NEW", normal ? "ABC_J.QMB" : "ABC_J.zip", normal ? "Normal" : "Zip")));
    EXPECT_EQ(FoldersOf(Host("C:\\QM\\Jobs\\NEW")), expected);
    EXPECT_EQ(Get("C:\\QM\\Jobs\\NEW\\Exports\\tailor.txt"), "exported options");
}

INSTANTIATE_TEST_SUITE_P(Formats, RestoreFolders, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Normal" : "Zip"; });

// The sixteen demonstration sections in the job, in their own forms or, as the editor saved
// them, in the other, backed up and restored under a new name from either kind of backup:
// each comes back with every byte, an XML-form one well-formed, each ending with its line end.
struct DemoRestoreRow {
    const char* name;
    bool normal;     // a Normal backup, else a Zip one
    bool otherForm;  // the sections in the form they are not in
};

class RestoreDemoSections : public Restore, public ::testing::WithParamInterface<DemoRestoreRow> {};

TEST_P(RestoreDemoSections, EachSectionComesBackWithEveryByte) {
    const bool normal = GetParam().normal;
    const fs::path demo = GetParam().otherForm ? testkit::DemoSectionsInTheOtherForm()
                                               : testkit::BuiltProgramFolder() / "Masters" / "DEMO";
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(demo)) {
        if (entry.path().extension() != ".sec") continue;
        names.push_back(entry.path().filename().string());
        Put(std::string(backup_test::kJob) + "\\pulldata\\" + names.back(), testkit::Sandbox::ReadHost(entry.path()));
    }
    ASSERT_EQ(16u, names.size());
    sandbox_.Ui().AnswerMessage(win::IDOK, "completed.");
    ASSERT_TRUE(Backup::BackupAll(session, JobBackup("C:\\bk", normal)));
    sandbox_.Ui().AnswerMessage(win::IDOK, "Job \"NEW\" successfully restored to working directory C:\\QM.");
    ASSERT_TRUE(Restored(Request("NEW", normal ? "ABC_J.QMB" : "ABC_J.zip", normal ? "Normal" : "Zip")));
    for (const std::string& name : names) {
        const std::string before = testkit::Sandbox::ReadHost(demo / name);
        const std::string restored = "C:\\QM\\Jobs\\NEW\\pulldata\\" + name;
        const std::string after = Get(restored);
        EXPECT_TRUE(testkit::SameBytes(before, after)) << name;
        EXPECT_EQ("", testkit::SectionDifference(before, after)) << name;
        if (testkit::IsXmlForm(before)) {
            EXPECT_EQ("", testkit::XmlFaults(Host(restored))) << name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, RestoreDemoSections,
                         ::testing::Values(DemoRestoreRow{"Zip", false, false}, DemoRestoreRow{"Normal", true, false},
                                           DemoRestoreRow{"ZipOfTheOtherForm", false, true},
                                           DemoRestoreRow{"NormalOfTheOtherForm", true, true}),
                         testkit::RowName());

// A disk set cut short (no LastDisk on a removable drive) and cancelled at the prompt.
TEST_F(Restore, ACancelledDiskPromptLeavesTheJobAsItWas) {
    const fs::path disk = sandbox_.AddDrive('A', {.type = "removable", .free = 10000000});
    testkit::Sandbox::WriteHost(disk / "01 10 00.SEC", "from the disk");
    testkit::Sandbox::WriteHost(disk / "ABC_J.QMB",
                                "<BACKUP NAME=\"ABC\"/>\r\n    <META NAME=\"Name\" DATA=\"ABC\"/>\r\n");
    Backup::RestoreRequest request = Request("ABC", "ABC_J.QMB", "Normal");
    request.folder = "A:\\";
    sandbox_.Ui().AnswerMessage(win::IDYES, "already exists");
    sandbox_.Ui().AnswerMessage(win::IDCANCEL, "Please insert disk number 2 of this backup");
    sandbox_.Ui().AnswerMessage(win::IDOK, "Errors encountered during restore.");
    EXPECT_FALSE(Restored(request));
    ExpectJobUnchanged();
}

// The disk was taken out of drive a: after its backup was chosen: the restore, of either
// format, over the job or under a new name, says so, asks nothing more and leaves the job
// as it was.
TEST_F(Restore, ADriveWithoutItsDiskRestoresNothing) {
    fs::remove_all(sandbox_.AddDrive('A', {.type = "removable"}));
    for (const char* file : {"ABC_J.QMB", "ABC_J.zip"}) {
        SCOPED_TRACE(file);
        const bool zip = win::EndsWithNoCase(file, ".zip");
        for (const char* name : {"ABC", "NEW"}) {
            Backup::RestoreRequest request = Request(name, file, zip ? "Zip" : "Normal");
            request.folder = "A:\\";
            sandbox_.Ui().AnswerMessage(win::IDOK, "Error. Drive a: is not available.");
            EXPECT_FALSE(Restored(request)) << name;
            ExpectJobUnchanged();
        }
    }
}

TEST_F(Restore, AFolderWithoutLastDiskIsOneDisk) {
    Put("C:\\bk\\01 10 00.SEC", "from the folder");
    Put("C:\\bk\\ABC_J.QMB", "<BACKUP NAME=\"ABC\"/>\r\n    <META NAME=\"Name\" DATA=\"ABC\"/>\r\n");
    sandbox_.Ui().AnswerMessage(win::IDOK, "successfully restored");
    ASSERT_TRUE(Restored(Request("NEW", "ABC_J.QMB", "Normal")));
    EXPECT_EQ(Get("C:\\QM\\Jobs\\NEW\\pulldata\\01 10 00.SEC"), "from the folder");
}

// The next disk goes into the same drive, whose folder then holds other files: the restore
// reads the new disk's information file and files, not what it saw of the first.
TEST_F(Restore, TheNextDiskInTheSameDriveIsReadAfresh) {
    const fs::path disk = sandbox_.AddDrive('A', {.type = "removable", .free = 10000000});
    auto info = [](int count, const char* last) {
        return "<BACKUP NAME=\"ABC\"/>\r\n    <META NAME=\"Name\" DATA=\"ABC\"/>\r\n    <META NAME=\"Type\" "
               "DATA=\"J\"/>\r\n    <META NAME=\"Count\" DATA=\"" +
               std::to_string(count) + "\"/>\r\n    <META NAME=\"LastDisk\" DATA=\"" + last + "\"/>\r\n";
    };
    testkit::Sandbox::WriteHost(disk / "ABC_J.QMB", info(1, "No"));
    testkit::Sandbox::WriteHost(disk / "01 10 00.SEC", "one");
    Backup::RestoreRequest request = Request("NEW", "ABC_J.QMB", "Normal");
    request.folder = "A:\\";
    // The second disk's names are written in lower case: they are found only through a
    // listing of the new disk.
    sandbox_.Ui().AnswerMessageAfter(win::IDOK, "Please insert disk number 2 of this backup", [&] {
        fs::remove(disk / "01 10 00.SEC");
        fs::remove(disk / "ABC_J.QMB");
        testkit::Sandbox::WriteHost(disk / "abc_j.qmb", info(2, "Yes"));
        testkit::Sandbox::WriteHost(disk / "01 20 00.sec", "two");
    });
    sandbox_.Ui().AnswerMessage(win::IDOK, "successfully restored");
    ASSERT_TRUE(Restored(request));
    EXPECT_TRUE(sandbox_.Ui().Done());
    EXPECT_EQ(Get("C:\\QM\\Jobs\\NEW\\pulldata\\01 10 00.SEC"), "one");
    EXPECT_EQ(Get("C:\\QM\\Jobs\\NEW\\pulldata\\01 20 00.sec"), "two");
}

TEST_F(Restore, DiskThreeBeforeDiskTwoIsRefused) {
    const fs::path disk1 = sandbox_.AddDrive('A', {.type = "removable", .free = 10000000});
    auto info = [](int count, const char* last) {
        return "<BACKUP NAME=\"ABC\"/>\r\n    <META NAME=\"Name\" DATA=\"ABC\"/>\r\n    <META NAME=\"Type\" "
               "DATA=\"J\"/>\r\n"
               "    <META NAME=\"Count\" DATA=\"" +
               std::to_string(count) + "\"/>\r\n    <META NAME=\"LastDisk\" DATA=\"" + last + "\"/>\r\n";
    };
    testkit::Sandbox::WriteHost(disk1 / "ABC_J.QMB", info(1, "No"));
    testkit::Sandbox::WriteHost(disk1 / "01 10 00.SEC", "one");
    auto insert = [this, &info](int count, const char* last, const char* file) {
        const fs::path folder = sandbox_.Root() / ("disk" + std::to_string(count));
        fs::create_directories(folder);
        testkit::Sandbox::WriteHost(folder / "ABC_J.QMB", info(count, last));
        testkit::Sandbox::WriteHost(folder / file, "x");
        sandbox_.AddDrive('A', {.type = "removable", .free = 10000000}, folder);
    };
    Backup::RestoreRequest request = Request("NEW", "ABC_J.QMB", "Normal");
    request.folder = "A:\\";
    sandbox_.Ui().AnswerMessageAfter(win::IDOK, "Please insert disk number 2 of this backup",
                                     [&] { insert(3, "Yes", "01 30 00.SEC"); });
    sandbox_.Ui().AnswerMessageAfter(
        win::IDOK, "The current disk is not the next disk in this backup.   Please insert disk number 2 and then",
        [&] { insert(2, "No", "01 20 00.SEC"); });
    sandbox_.Ui().AnswerMessageAfter(win::IDOK, "Please insert disk number 3 of this backup",
                                     [&] { insert(3, "Yes", "01 30 00.SEC"); });
    sandbox_.Ui().AnswerMessage(win::IDOK, "successfully restored");
    ASSERT_TRUE(Restored(request));
    std::vector<std::string> sections;
    for (const auto& [name, bytes] : Tree(Host("C:\\QM\\Jobs\\NEW\\pulldata")))
        if (win::EndsWithNoCase(name, ".sec")) sections.push_back(name);
    EXPECT_EQ(sections, (std::vector<std::string>{"01 10 00.SEC", "01 20 00.SEC", "01 30 00.SEC"}));
}

TEST_F(Restore, TheNextStartRemovesStagingOfAGoneProcessOnly) {
    const std::string gone = ".ABC.qmtmp-999999999-rstore";
    MakeFolder("C:\\QM\\Jobs\\" + gone);
    MakeFolder(Backup::StagingFolder("C:\\QM\\Jobs\\XYZ"));
    Backup::RemoveStaleStaging();
    EXPECT_FALSE(fs::exists(Host("C:\\QM\\Jobs") / gone));
    EXPECT_TRUE(fs::exists(Host(Backup::StagingFolder("C:\\QM\\Jobs\\XYZ"))));
}

// The working directory's drive is read-only in the drive map: nothing of it is removed,
// a killed restore's staging folder included, and no restore is written onto it.
TEST_F(Restore, AReadOnlyDriveKeepsTheStagingOfAGoneProcess) {
    const std::string gone = ".ABC.qmtmp-999999999-rstore";
    MakeFolder("C:\\QM\\Jobs\\" + gone);
    sandbox_.SetDrive('C', {.readOnly = true});
    Backup::RemoveStaleStaging();
    EXPECT_TRUE(fs::exists(Host("C:\\QM\\Jobs") / gone));
}

TEST_F(Restore, ARestoreOntoAReadOnlyDriveIsRefused) {
    ZipTheJob();
    sandbox_.SetDrive('C', {.readOnly = true});
    for (const char* name : {"ABC", "NEW"}) {
        SCOPED_TRACE(name);
        sandbox_.Ui().AnswerMessage(
            win::IDOK, "Working directory C:\\QM could not be accessed.  Please contact Quillmark support.");
        EXPECT_FALSE(Restored(Request(name, "ABC_J.zip", "Zip")));
        EXPECT_EQ(Folded(Tree(Host(backup_test::kJob))), original);
        EXPECT_FALSE(fs::exists(Host("C:\\QM\\Jobs\\NEW")));
    }
}

// A zip merge keeps the existing pull table lines the archive lacks; an existing section
// is replaced only after its own question.
TEST_F(Restore, AZipMergeAddsBackTheLinesTheArchiveLacks) {
    const std::string sections = std::string(backup_test::kJob) + "\\pulldata\\";
    Put(sections + "pull.tbl", "01 10 00^X\r\n01 20 00^Y\r\n*****\r\n");
    fs::remove(Host(sections + "01 30 00.sec"));
    WriteArchive(Host("C:\\bk\\ABC_J.zip"), {{"ABC_J.QMB", "info"},
                                             {"pulldata/pull.tbl", "01 20 00^Y\r\n01 30 00^Z\r\n*****\r\n"},
                                             {"pulldata/01 20 00.sec", SectionText("Y new")},
                                             {"pulldata/01 30 00.sec", SectionText("Z")}});
    Backup::RestoreRequest request = Request("ABC", "ABC_J.zip", "Zip");
    request.overwrite = false;
    sandbox_.Ui().AnswerMessage(win::IDYES, "If you proceed, any matching files in this Job will be overwritten.");
    sandbox_.Ui().AnswerMessage(win::IDYES, "exists, do you want to overwrite it?");
    sandbox_.Ui().AnswerMessage(win::IDOK, "successfully restored");
    ASSERT_TRUE(Restored(request));
    const std::string pull = Get(sections + "pull.tbl");
    for (const char* section : {"01 10 00", "01 20 00", "01 30 00"})
        EXPECT_NE(pull.find(section), std::string::npos) << pull;
    EXPECT_EQ(Get(sections + "01 20 00.sec"), SectionText("Y new"));
    EXPECT_EQ(Get(sections + "01 10 00.sec"), SectionText("Title 01 10 00"));
    EXPECT_TRUE(Exists(sections + "pull_tbl.tmp"));
}

// The questions before a merge or an overwrite, and what each answer leads to.
struct QuestionRow {
    const char* name;
    const char* kind;
    const char* restoreName;
    bool overwrite;
    std::int16_t subType;
    const char* masterFormat;
    std::vector<std::pair<int, std::string>> answers;
    bool restored;
};

class RestoreQuestions : public Restore, public ::testing::WithParamInterface<QuestionRow> {};

TEST_P(RestoreQuestions, AnswersDecideWhetherTheJobIsTouched) {
    // A pull table a merge can read.
    Put(std::string(backup_test::kJob) + "\\pulldata\\pull.tbl",
        "01 10 00^Title 01 10 00\r\n01 20 00^Title 01 20 00\r\n01 30 00^Title 01 30 00\r\n*****\r\n");
    original = Folded(Tree(Host(backup_test::kJob)));
    ZipTheJob();
    const QuestionRow& row = GetParam();
    Backup::RestoreRequest request = Request(row.restoreName, "ABC_J.zip", "Zip");
    request.kind = row.kind;
    request.overwrite = row.overwrite;
    request.subType = row.subType;
    request.masterFormat = row.masterFormat;
    for (const auto& [button, text] : row.answers) sandbox_.Ui().AnswerMessage(button, text);
    EXPECT_EQ(Restored(request), row.restored);
    if (!row.restored) ExpectJobUnchanged();
}

const std::string kInstead =
    "cannot be merged.\r\n\r\nDo you want to overwrite the existing Job instead (all existing files will be deleted "
    "if you choose 'Yes')?";
const std::string kMergeQuestion =
    "The Job ABC already exists.  If you proceed, any matching files in this Job will be overwritten.";

// The answers to a Normal Format merge of the job's backup into it: go on, then each section
// of the backup is asked about as it is merged, its number being of another MasterFormat
// than the job's.
void AnswerNormalMerge(testkit::ScriptedUi& ui) {
    ui.AnswerMessage(win::IDYES, kMergeQuestion);
    for (const char* section : {"01 20 00", "01 30 00", "01 10 00"})
        ui.AnswerMessage(win::IDYES, std::string(section) +
                                         " is a MasterFormat 2010 Section, but Job ABC uses MasterFormat "
                                         "1995.  Are you sure you want to continue?");
    ui.AnswerMessage(win::IDOK, "successfully restored");
}

INSTANTIATE_TEST_SUITE_P(
    Rows, RestoreQuestions,
    ::testing::Values(QuestionRow{"MergeIntoAMissingJobRestoresIt",
                                  "Job",
                                  "NEW",
                                  false,
                                  0,
                                  "1995",
                                  {{win::IDOK, "Existing Job NEW cannot be found.  Job will be restored anyway."},
                                   {win::IDOK, "Job \"NEW\" successfully restored to working directory C:\\QM."}},
                                  true},
                      QuestionRow{"UnifiedOverNonUnifiedOverwritesAfterYes",
                                  "Job",
                                  "ABC",
                                  false,
                                  1,
                                  "1995",
                                  {{win::IDYES, kMergeQuestion},
                                   {win::IDYES,
                                    "The Job being restored uses unified submittal formatting, which conflicts with "
                                    "the existing Job.  Because of this, the two Jobs " +
                                        kInstead},
                                   {win::IDOK, "successfully restored"}},
                                  true},
                      QuestionRow{"UnifiedOverNonUnifiedStopsAfterNo",
                                  "Job",
                                  "ABC",
                                  false,
                                  1,
                                  "1995",
                                  {{win::IDYES, kMergeQuestion},
                                   {win::IDNO, "The Job being restored uses unified submittal formatting"},
                                   {win::IDOK,
                                    "Errors encountered during restore.  Job ABC not fully restored to working "
                                    "directory C:\\QM"}},
                                  false},
                      QuestionRow{
                          "MasterFormatsDifferInTheQuestion",
                          "Job",
                          "ABC",
                          true,
                          0,
                          "2004",
                          {{win::IDNO,
                            "If you proceed, the existing Job will be overwritten.\r\n\r\nThe existing Job ABC "
                            "uses MasterFormat 1995, but the one you are restoring uses MasterFormat "
                            "2004.\r\n\r\nDo you wish to continue? "},
                           {win::IDOK, "The name \"ABC\" is already is use as a Job name.  Job ABC not restored."}},
                          false},
                      QuestionRow{"AMasterUnderAJobNameIsAConflict",
                                  "Master",
                                  "ABC",
                                  true,
                                  0,
                                  "1995",
                                  {{win::IDOK,
                                    "The name \"ABC\" is already is use as a Job name, and Quillmark cannot overwrite "
                                    "this Job with Master ABC.  Master ABC not restored."}},
                                  false}),
    testkit::RowName());

// A Normal Format merge copies the sections the job lacks and lists them in its pull table.
TEST_F(Restore, ANormalFormatMergeAddsTheSectionsTheJobLacks) {
    sandbox_.Ui().AnswerMessage(win::IDOK, "completed.");
    ASSERT_TRUE(Backup::BackupAll(session, JobBackup("C:\\bk", true)));
    const std::string sections = std::string(backup_test::kJob) + "\\pulldata\\";
    for (const char* section : {"01 10 00", "01 20 00", "01 30 00"}) fs::remove(Host(sections + section + ".sec"));
    Put(sections + "01 40 00.sec", SectionText("Added later"));
    Put(sections + "pull.tbl", "01 40 00^Added later\r\n*****\r\n");
    AnswerNormalMerge(sandbox_.Ui());
    ASSERT_TRUE(Restored(NormalMerge()));
    const std::string pull = Get(sections + "pull.tbl");
    for (const char* section : {"01 10 00", "01 20 00", "01 30 00", "01 40 00"}) {
        EXPECT_TRUE(Exists(sections + section + ".sec")) << section;
        EXPECT_NE(pull.find(section), std::string::npos) << pull;
    }
    EXPECT_EQ(Get(sections + "01 40 00.sec"), SectionText("Added later"));
    EXPECT_NE(Get(sections + "01 20 00.sec").find("<STL>Title 01 20 00</STL>"), std::string::npos);
}

// A Normal Format merge copies each section it adds through the section copy of the
// print-preparation library, which leaves out the section's include: a plain file copy
// would keep it.
TEST_F(Restore, ANormalFormatMergeCopiesASectionThroughTheSectionCopy) {
    const std::string sections = std::string(backup_test::kJob) + "\\pulldata\\";
    const std::string body = "<SEC><STL>Title 01 20 00</STL>\r\n<PRT>1</PRT></SEC>\r\n";
    Put(sections + "01 20 00.sec", "<INC FILE=\"HEADING.INC\">" + body);
    sandbox_.Ui().AnswerMessage(win::IDOK, "completed.");
    ASSERT_TRUE(Backup::BackupAll(session, JobBackup("C:\\bk", true)));
    for (const char* section : {"01 10 00", "01 20 00", "01 30 00"}) fs::remove(Host(sections + section + ".sec"));
    AnswerNormalMerge(sandbox_.Ui());
    ASSERT_TRUE(Restored(NormalMerge()));
    EXPECT_EQ(Get(sections + "01 20 00.sec"), body);
}

// The RVDM master keeps its newest backup information file as Rvdm_Last.qmb.
TEST_F(Restore, TheRvdmMasterKeepsItsLatestInformationFile) {
    WriteArchive(Host("C:\\bk\\RVDM_M.zip"), {{"RVDM_M.QMB", "info"},
                                              {"01 10 00.sec", SectionText("A")},
                                              {"pull.tbl", "01 10 00^A\r\n*****\r\n"},
                                              {"Rvdm_m.qmb", "latest"},
                                              {"Rvdm_Last.qmb", "older"}});
    Backup::RestoreRequest request = Request("RVDM", "RVDM_M.zip", "Zip");
    request.backupName = "RVDM";
    request.kind = "Master";
    sandbox_.Ui().AnswerMessage(win::IDOK, "Quillmark selected RVDM as your primary Master.");
    sandbox_.Ui().AnswerMessage(win::IDOK, "Master \"RVDM\" successfully restored to working directory C:\\QM.");
    ASSERT_TRUE(Restored(request));
    EXPECT_EQ(Get("C:\\QM\\Masters\\RVDM\\Rvdm_Last.qmb"), "latest");
    EXPECT_FALSE(Exists("C:\\QM\\Masters\\RVDM\\Rvdm_m.qmb"));
}

class RestoreInfoFile : public BackupTest {};

TEST_F(RestoreInfoFile, ReadsTheInformationFileOutOfAnArchive) {
    WriteArchive(Host("C:\\bk\\ABC_J1.zip"), {{"ABC_J.QMB", "    <META NAME=\"Name\" DATA=\"ABC\"/>\r\n"}});
    std::string info;
    EXPECT_EQ(Backup::GetRestoreData(info, "Name", "C:\\bk\\ABC_J1.zip", false), "ABC");
    std::string none;
    fs::copy_file(Host("C:\\bk\\ABC_J1.zip"), Host("C:\\bk\\ABCJ.zip"));
    EXPECT_EQ(Backup::GetRestoreData(none, "Name", "C:\\bk\\ABCJ.zip", false), "");
}

TEST_F(RestoreInfoFile, AStaleCopyInTheTemporaryFolderIsAskedAbout) {
    WriteArchive(Host("C:\\bk\\ABC_J.zip"), {{"ABC_J.QMB", "    <META NAME=\"Name\" DATA=\"ABC\"/>\r\n"}});
    const fs::path stale = fs::path(std::getenv("TMPDIR")) / "ABC_J.QMB";
    testkit::Sandbox::WriteHost(stale, "    <META NAME=\"Name\" DATA=\"OLD\"/>\r\n");
    sandbox_.Ui().AnswerMessage(win::IDNO,
                                "An existing Quillmark backup file (ABC_J.QMB) was found in temporary folder");
    std::string info;
    EXPECT_EQ(Backup::GetRestoreData(info, "Name", "C:\\bk\\ABC_J.zip", false), "");
    EXPECT_TRUE(fs::exists(stale));
    sandbox_.Ui().AnswerMessage(win::IDYES, "An existing Quillmark backup file");
    EXPECT_EQ(Backup::GetRestoreData(info, "Name", "C:\\bk\\ABC_J.zip", false), "ABC");
    EXPECT_FALSE(fs::exists(stale));
}

class RestoreOther : public BackupTest {
protected:
    Backup::OtherRestore Templates(const std::string& format, const std::string& file = {}) const {
        return {.folder = "C:\\bk", .file = file, .format = format, .type = "Template", .workDir = "C:\\QM"};
    }
};

TEST_F(RestoreOther, TemplatesOfAFolderAreTheTplFilesOnly) {
    Put("C:\\bk\\A.tpl", "a");
    Put("C:\\bk\\SECTION_T.QMB", "info");
    Put("C:\\bk\\other.txt", "x");
    sandbox_.Ui().AnswerMessage(win::IDOK, "Section Template files successfully restored to working directory C:\\QM.");
    EXPECT_TRUE(Backup::RestoreTemplates(session, Templates("Normal")));
    EXPECT_EQ(Tree(Host("C:\\QM\\Template\\wsection")), (std::map<std::string, std::string>{{"A.tpl", "a"}}));
}

TEST_F(RestoreOther, TemplatesOfAnArchiveAreItsTplMembersOnly) {
    WriteArchive(Host("C:\\bk\\SECTION_T.zip"), {{"SECTION_T.QMB", "info"}, {"B.tpl", "b"}});
    sandbox_.Ui().AnswerMessage(win::IDOK, "Section Template files successfully restored");
    EXPECT_TRUE(Backup::RestoreTemplates(session, Templates("Zip", "SECTION_T.zip")));
    EXPECT_EQ(Tree(Host("C:\\QM\\Template\\wsection")), (std::map<std::string, std::string>{{"B.tpl", "b"}}));
}

TEST_F(RestoreOther, TheReferenceFileReplacesTheOneInUse) {
    Tools::QMSaveSetting(Tools::kAppName, "Settings", "Supp Ref Path", "C:\\ref\\OWN.REF");
    Put("C:\\ref\\OWN.REF", "old");
    Put("C:\\bk\\supp.ref", "new");
    Backup::OtherRestore request{.folder = "C:\\bk", .format = "Normal", .type = "Supplemental Reference"};
    sandbox_.Ui().AnswerMessage(win::IDOK, "Supplemental reference file successfully restored to directory c:\\ref\\.");
    EXPECT_TRUE(Backup::RestoreSupRef(session, request));
    EXPECT_EQ(Get("C:\\ref\\OWN.REF"), "new");
    fs::remove(Host("C:\\bk\\supp.ref"));
    sandbox_.Ui().AnswerMessage(win::IDOK, "Supplemental reference file not found at C:\\bk\\.");
    sandbox_.Ui().AnswerMessage(win::IDOK, "Error restoring supplemental reference file to c:\\ref\\.");
    EXPECT_FALSE(Backup::RestoreSupRef(session, request));
    EXPECT_EQ(Get("C:\\ref\\OWN.REF"), "new");
}

}  // namespace
