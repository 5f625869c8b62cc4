#include <gtest/gtest.h>

#include <string>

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

TEST_F(PrepLibrary, TheLibraryLoadsByNameAndItsEntryAlwaysSucceeds) {
    ASSERT_TRUE(lib_.Loaded());
    for (uint32_t reason : {0u, 1u, 2u, 3u}) EXPECT_EQ(1, QM_BIND(lib_, DllMain)(77, reason, nullptr));
}

TEST_F(PrepLibrary, TheInstallFolderIsAboveTheLibrarysFolder) {
    char path[win::MAX_PATH + 1] = {};
    ASSERT_NE(0u, win::GetModuleFileName(lib_.Module(), path, sizeof path));
    std::string expected(path);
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

TEST_F(PrepLibrary, AMastersPrintFolderIsUnderTheWorkingDirectoryOrQmwork) {
    const std::string master(300, 'm');
    PrintPaths paths = PrepPrintPaths(kProjectMaster, master.c_str(), "SPEC", "C:\\Work");
    EXPECT_EQ(std::string(260, 'm'), paths.sourceFolder);
    EXPECT_EQ("Master Name: SPEC", paths.caption);
    EXPECT_EQ("C:\\Work\\PRNTDATA", paths.printFolder);

    paths = PrepPrintPaths(kProjectMaster, "C:\\M", "SPEC", nullptr);
    EXPECT_EQ(InstallFolder() + "\\MASTERS\\SPEC\\PRNTDATA", paths.printFolder);
    ASSERT_NE(0, win::WritePrivateProfileString(InstallFolder().c_str(), "QMWORK", "D:\\QMSGML",
                                                MainSettingsFile().c_str()));
    paths = PrepPrintPaths(kProjectMaster, "C:\\M", "SPEC", "");
    EXPECT_EQ("D:\\QMSGML\\MASTERS\\SPEC\\PRNTDATA", paths.printFolder);
}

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

TEST_F(PrepLibrary, TheProgressWindowKeepsItsFieldsAndCancelFlag) {
    OpenProgressDialog("Job Name: HOSPITAL");
    EXPECT_EQ("Job Name: HOSPITAL", ProgressCaption());
    SetProgressText(kProgressAction, "Processing Sections");
    SetProgressText(kProgressFile, "01330.SEC");
    EXPECT_EQ("Processing Sections", ProgressText(kProgressAction));
    EXPECT_EQ("01330.SEC", ProgressText(kProgressFile));
    EXPECT_FALSE(CheckCancel());
    SetProgressText(kProgressCancel, nullptr);
    EXPECT_TRUE(CheckCancel());
    EXPECT_TRUE(CloseProgressDialog());
    EXPECT_FALSE(CloseProgressDialog());
    OpenProgressDialog(nullptr);
    EXPECT_EQ("Processing", ProgressCaption());
    EXPECT_FALSE(CheckCancel());
    CloseProgressDialog();
}

}  // namespace
