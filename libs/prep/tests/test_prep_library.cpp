/*
 * Checks the parts of the prep library around a job: its loading, the folders it derives, the
 * guard that keeps exports from nesting, its text functions under several threads, and the
 * progress window. Some calls go through the loaded library with QM_BIND, others straight to the
 * functions in qmprep. The guard tests rely on RunExport returning its first argument when the
 * work is refused or throws, and the work's own result otherwise.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "libs/abi/QmPrep32.h"
#include "libs/prep/export_run.h"
#include "libs/prep/prep_settings.h"
#include "libs/prep/print_paths.h"
#include "libs/prep/progress.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "testkit/library.h"
#include "testkit/sandbox.h"

namespace {

using namespace qmprep;

class PrepLibrary : public ::testing::Test {
protected:
    testkit::Sandbox sandbox_;
    testkit::Library lib_{"QmPrep32"};
};

// The reasons 0 to 3 are the four that Windows passes to a DLL entry point, for process and thread
// attach and detach.
TEST_F(PrepLibrary, TheLibraryLoadsByNameAndItsEntryAlwaysSucceeds) {
    ASSERT_TRUE(lib_.Loaded());
    for (uint32_t reason : {0u, 1u, 2u, 3u}) EXPECT_EQ(1, QM_BIND(lib_, DllMain)(77, reason, nullptr));
}

TEST_F(PrepLibrary, TheInstallFolderIsAboveTheLibrarysFolder) {
    char path[win::MAX_PATH + 1] = {};
    ASSERT_NE(0u, win::GetModuleFileName(lib_.Module(), path, sizeof path));
    std::string expected(path);
    // The first cut removes the file name and the second the folder that holds the library, so
    // C:\Q\BIN\X.DLL would give C:\Q.
    expected = expected.substr(0, expected.rfind('\\'));
    expected = expected.substr(0, expected.rfind('\\'));
    EXPECT_EQ(expected, InstallFolder());
}

TEST_F(PrepLibrary, AJobsFoldersLieUnderItsPath) {
    const PrintPaths paths = PrepPrintPaths(kProjectJob, "C:\\QMSGML\\Jobs\\HOSPITAL", "HOSPITAL", nullptr);
    EXPECT_EQ("C:\\WINDOWS", paths.windowsFolder);
    EXPECT_EQ("C:\\QMSGML\\Jobs\\HOSPITAL\\PULLDATA", paths.sourceFolder);
    EXPECT_EQ("C:\\QMSGML\\Jobs\\HOSPITAL\\PRNTDATA", paths.printFolder);
    EXPECT_EQ("Job Name: HOSPITAL", paths.caption);
}

// A source path of 300 characters is cut to 260. A work directory that is given wins; with null or
// an empty string the folder comes from the QMWORK setting, or from the install folder if that is
// not set. The setting's section is named after the install folder itself.
TEST_F(PrepLibrary, AMastersPrintFolderIsUnderTheWorkingDirectoryOrQmwork) {
    const std::string master(300, 'm');
    PrintPaths paths = PrepPrintPaths(kProjectMaster, master.c_str(), "SPEC", "C:\\Work");
    EXPECT_EQ(std::string(260, 'm'), paths.sourceFolder);
    EXPECT_EQ("Master Name: SPEC", paths.caption);
    EXPECT_EQ("C:\\Work\\PRNTDATA", paths.printFolder);

    paths = PrepPrintPaths(kProjectMaster, "C:\\M", "SPEC", nullptr);
    EXPECT_EQ(InstallFolder() + "\\MASTERS\\SPEC\\PRNTDATA", paths.printFolder);
    ASSERT_NE(
        0, win::WritePrivateProfileString(InstallFolder().c_str(), "QMWORK", "D:\\QMSGML", MainSettingsFile().c_str()));
    paths = PrepPrintPaths(kProjectMaster, "C:\\M", "SPEC", "");
    EXPECT_EQ("D:\\QMSGML\\MASTERS\\SPEC\\PRNTDATA", paths.printFolder);
}

// The inner call gives back -1 and never runs its work, which would return 9, while the outer one
// finishes normally. Work that throws gives the failure value 3, and the last check shows that the
// running state is cleared even then.
TEST_F(PrepLibrary, AnExportCalledWhileOneRunsFailsAtOnce) {
    int inner = 5;
    const int outer = RunExport(0, [&] {
        inner = RunExport(-1, [] { return 9; });
        return 1;
    });
    EXPECT_EQ(1, outer);
    EXPECT_EQ(-1, inner);
    EXPECT_EQ(3, RunExport(3, []() -> int { throw std::runtime_error("x"); }));
    EXPECT_FALSE(ExportRunning());
}

// The running state belongs to a thread. The two promises hold the other thread inside its export
// while this one checks, so the overlap does not depend on timing. The release must come before
// the join, which would otherwise wait forever.
TEST_F(PrepLibrary, AnExportRunningOnAnotherThreadDoesNotMakeOneFail) {
    std::promise<void> entered;
    std::promise<void> release;
    std::thread other([&] {
        RunExport(0, [&] {
            entered.set_value();
            release.get_future().wait();
            return 1;
        });
    });
    entered.get_future().wait();
    EXPECT_FALSE(ExportRunning());
    EXPECT_EQ(9, RunExport(-1, [] { return 9; }));
    release.set_value();
    other.join();
}

// Reference list loaders parse on several threads at once: each gets what one alone gets.
TEST_F(PrepLibrary, TextExportsGiveTheSameFromSeveralThreads) {
    auto getWord = QM_BIND(lib_, GetWord);
    auto normalize = QM_BIND(lib_, StripTagsAndNormalize);
    auto trim = QM_BIND(lib_, TrimWS);
    // Each call has its own buffers, so the threads share nothing here but the library. The limit
    // of 99 leaves room for a NUL in the 100 bytes. The tags, the 0x14 byte and the outer blanks
    // go, and the entity becomes a plain ampersand.
    auto parse = [&] {
        char text[] = "<REF><ORG> <TXT>Acme</TXT> &amp; Sons\x14</ORG><RID>A-1</RID></REF>";
        char out[100] = {};
        if (getWord(text, out, "<ORG>", "</ORG>", "</REF>", 99, 1, 0) == nullptr) return std::string("none");
        normalize(out, sizeof out, 0);
        trim(out);
        return std::string(out);
    };
    const std::string alone = parse();
    EXPECT_EQ("Acme & Sons", alone);
    std::atomic<int> wrong{0};
    auto work = [&] {
        for (int i = 0; i < 300; ++i) {
            // Mismatches are counted in an atomic and checked once after the joins, so 1200 parses
            // on four threads give a single result.
            if (parse() != alone) ++wrong;
        }
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) threads.emplace_back(work);
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(0, wrong.load());
}

// Setting the cancel field with a null text raises the flag without adding an entry to the shown
// fields. Closing works once and then reports false. Opening again clears the flag, and a null
// caption shows as Processing.
TEST_F(PrepLibrary, TheProgressWindowShowsItsFieldsAndKeepsItsCancelFlag) {
    OpenProgressDialog(0, "Job Name: HOSPITAL");
    SetProgressText(kProgressAction, "Processing Sections");
    SetProgressText(kProgressFile, "01330.SEC");
    EXPECT_FALSE(CheckCancel());
    SetProgressText(kProgressCancel, nullptr);
    EXPECT_TRUE(CheckCancel());
    EXPECT_TRUE(CloseProgressDialog());
    EXPECT_FALSE(CloseProgressDialog());
    OpenProgressDialog(0, nullptr);
    EXPECT_FALSE(CheckCancel());
    CloseProgressDialog();

    const auto& shown = sandbox_.Ui().Progresses();
    ASSERT_EQ(2u, shown.size());
    EXPECT_EQ("Job Name: HOSPITAL", shown[0].caption);
    EXPECT_EQ((std::vector<std::pair<int, std::string>>{{102, "Processing Sections"}, {103, "01330.SEC"}}),
              shown[0].fields);
    EXPECT_TRUE(shown[0].closed);
    EXPECT_EQ("Processing", shown[1].caption);
}

// The cancel is set for the second text, so the check after the first still passes. Positions
// count from 1.
TEST_F(PrepLibrary, CancelPressedInTheWindowIsSeenByTheNextCheck) {
    sandbox_.Ui().CancelProgressAt(2);
    OpenProgressDialog(0, "Job Name: J");
    SetProgressText(kProgressFile, "01330.SEC");
    EXPECT_FALSE(CheckCancel());
    SetProgressText(kProgressFile, "02000.SEC");
    EXPECT_TRUE(CheckCancel());
    CloseProgressDialog();
    EXPECT_TRUE(sandbox_.Ui().Progresses()[0].cancelPressed);
}

}  // namespace
