// The file-type associations written into a sandboxed registry and XDG data folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "explorer/base/StartupGlobals.h"
#include "explorer/common/Lib_Associations.h"
#include "explorer/common/tests/registry_values.h"
#include "platform/fault.h"
#include "platform/ui.h"
#include "testkit/row_name.h"
#include "testkit/sandbox.h"
#include "testkit/scoped_env.h"

namespace {

namespace fs = std::filesystem;
using registry_values::Get;
using registry_values::Set;

// ExpectWarning compares this text in full, while AnswerWarning matches its opening words alone,
// so a change of wording after them fails the comparison and not the scripted answer.
constexpr const char* kWarning =
    "Unable to associate Quillmark files with Quillmark Editor.  Attempting to edit QM Section "
    "files from Windows Explorer may not work correctly.";
// The per-user choice of program for ".sec". An unforced run must leave its Application value as
// it was, and a forced one over another owner replaces it.
constexpr const char* kUserChoice = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\FileExts\\.sec";

// The system's types: extension, class name.
const std::vector<std::pair<std::string, std::string>> kTypes = {
    {".sec", "Quillmark.Section"},  {".prn", "Quillmark.PrintFile"}, {".tpl", "Quillmark.Template"},
    {".rpt", "Quillmark.Report"},   {".toc", "Quillmark.TOC"},       {".scp", "Quillmark.TOCScope"},
    {".ref", "Quillmark.Reference"}};

// Each test runs the association code and then looks at both places it writes to: the classes in
// the sandbox's registry and the desktop files under the sandbox's data folder. A test that
// expects the warning scripts its answer first with AnswerWarning, since the box comes up inside
// the call under test, and checks it afterwards with ExpectWarning.
class Associations : public ::testing::Test {
protected:
    void SetUp() override {
        // The system data folder is moved into the sandbox, so that a glob list counts as another
        // owner only when a test writes one there.
        env_.Set("XDG_DATA_DIRS", (sandbox_.Root() / "system").string());
        // The program folder is a global that outlives the test. It is kept here and put back in
        // TearDown, because some tests change it to see which path ends up in the command.
        savedFolder_ = Startup::Globals().sProgramFolder;
        Startup::Globals().sProgramFolder = "C:\\Program Files\\Quillmark";
    }
    void TearDown() override { Startup::Globals().sProgramFolder = savedFolder_; }

    fs::path Data(const std::string& relative) const { return sandbox_.Root() / "data" / relative; }
    std::string DesktopEntry() const {
        return testkit::Sandbox::ReadHost(Data("applications/quillmark-qmeditor.desktop"));
    }
    void AnswerWarning() { sandbox_.Ui().AnswerMessage(win::IDOK, "Unable to associate"); }
    void ExpectWarning() {
        // Stops this helper before Prompts()[0] is read from an empty list. ASSERT leaves only the
        // helper, so the calling test goes on with its own checks.
        ASSERT_EQ(sandbox_.Ui().Prompts().size(), 1u);
        EXPECT_EQ(sandbox_.Ui().Prompts()[0].text, kWarning);
        EXPECT_EQ(sandbox_.Ui().Prompts()[0].title, "Quillmark Files Association");
        EXPECT_EQ(sandbox_.Ui().Prompts()[0].type, win::MB_ICONEXCLAMATION | win::MB_OK);
    }

    testkit::Sandbox sandbox_;
    ScopedEnv env_;
    std::string savedFolder_;
};

// With force off and all four choices on, each type in kTypes must be registered on both sides
// without a prompt.
TEST_F(Associations, EveryChosenTypeOpensInTheEditor) {
    EXPECT_TRUE(Tools::QMCreateFileAssoc(false, true, true, true, true));
    EXPECT_TRUE(sandbox_.Ui().Prompts().empty());
    std::string mimeTypes;
    for (const auto& [ext, className] : kTypes) {
        SCOPED_TRACE(ext);
        EXPECT_EQ(Get(win::HKEY_CLASSES_ROOT, ext, ""), className);
        // substr(10) drops "Quillmark." with its dot, so "Quillmark.PrintFile" must be described
        // as "Quillmark PrintFile".
        EXPECT_EQ(Get(win::HKEY_CLASSES_ROOT, className, ""), "Quillmark " + className.substr(10));
        EXPECT_EQ(Get(win::HKEY_CLASSES_ROOT, className + "\\shell\\open\\command", ""),
                  "\"C:\\Program Files\\Quillmark\\QMEditor.exe\" %1");
        EXPECT_TRUE(fs::exists(Data("mime/packages/quillmark-" + ext.substr(1) + ".xml")));
        // Collects the types in the order of kTypes, ".sec" adding "application/x-quillmark-sec;".
        // The order of that table is therefore part of what the test expects of the desktop entry.
        mimeTypes += "application/x-quillmark-" + ext.substr(1) + ";";
    }
    // The line breaks on both sides make this a match of the whole line, so an additional, missing
    // or reordered type fails it.
    EXPECT_NE(DesktopEntry().find("\nMimeType=" + mimeTypes + "\n"), std::string::npos);
    EXPECT_EQ(Get(win::HKEY_CURRENT_USER, kUserChoice, "Application"), std::nullopt);
}

TEST_F(Associations, SectionPackageNamesItsTypeAndGlob) {
    // Written without force, the glob carries no weight attribute; the forced takeover below
    // expects weight 80.
    EXPECT_TRUE(Tools::CheckAndWriteAssoc(".sec", "Section", "QMEditor.exe", false));
    EXPECT_EQ(testkit::Sandbox::ReadHost(Data("mime/packages/quillmark-sec.xml")),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
              "  <mime-type type=\"application/x-quillmark-sec\">\n"
              "    <comment>Quillmark Section</comment>\n"
              "    <glob pattern=\"*.sec\"/>\n"
              "  </mime-type>\n"
              "</mime-info>\n");
}

// Only the second of the four choices is on, which must write ".tpl" and none of the other
// optional types. ".sec" is left out of the check because it has no flag of its own: the tests
// below see it attempted with all four choices off.
TEST_F(Associations, OnlyTheChosenTypesAreWritten) {
    EXPECT_TRUE(Tools::QMCreateFileAssoc(false, false, true, false, false));
    EXPECT_EQ(Get(win::HKEY_CLASSES_ROOT, ".tpl", ""), "Quillmark.Template");
    for (const char* ext : {".prn", ".rpt", ".toc", ".scp", ".ref"})
        EXPECT_EQ(Get(win::HKEY_CLASSES_ROOT, ext, ""), std::nullopt) << ext;
}

// The two places where ".sec" can already belong to someone else. Either one alone must be enough
// to hold back an unforced association.
struct OwnerCase {
    const char* label;
    bool inRegistry;  // else the desktop's glob list gives ".sec" another type
};

// Runs the unforced and the forced test once for each kind of owner.
class AnotherOwner : public Associations, public ::testing::WithParamInterface<OwnerCase> {
protected:
    // The base SetUp goes first, since it points the system data folder at the place where the
    // glob list is written. The list gives "*.SEC" in capitals, so the owner is found only if case
    // is ignored. The user's choice is set in both cases, so that each test can tell whether it
    // was touched.
    void SetUp() override {
        Associations::SetUp();
        if (GetParam().inRegistry) Set(win::HKEY_CLASSES_ROOT, ".sec", "", "Other.Document");
        else
            testkit::Sandbox::WriteHost(sandbox_.Root() / "system/mime/globs2",
                                        "# comment\n50:application/x-other:*.SEC\n");
        Set(win::HKEY_CURRENT_USER, kUserChoice, "Application", "other.exe");
    }
};

// All four choices are off, so only ".sec" is at stake. The refusal must come before anything is
// written: no class, no package file, and the user's choice stays "other.exe".
TEST_P(AnotherOwner, WithoutForceIsLeftAloneWithTheWarning) {
    AnswerWarning();
    EXPECT_FALSE(Tools::QMCreateFileAssoc(false, false, false, false, false));
    ExpectWarning();
    // In the desktop case the registry never held ".sec", so the proof of leaving it alone is that
    // there is still no value.
    EXPECT_EQ(Get(win::HKEY_CLASSES_ROOT, ".sec", ""),
              GetParam().inRegistry ? std::optional<std::string>("Other.Document") : std::nullopt);
    EXPECT_EQ(Get(win::HKEY_CLASSES_ROOT, "Quillmark.Section", ""), std::nullopt);
    EXPECT_EQ(Get(win::HKEY_CURRENT_USER, kUserChoice, "Application"), "other.exe");
    EXPECT_FALSE(fs::exists(Data("mime/packages/quillmark-sec.xml")));
}

// Force replaces the other owner's class and the user's choice, and does so without the warning.
TEST_P(AnotherOwner, WithForceIsTakenOver) {
    EXPECT_TRUE(Tools::QMCreateFileAssoc(true, false, false, false, false));
    EXPECT_TRUE(sandbox_.Ui().Prompts().empty());
    EXPECT_EQ(Get(win::HKEY_CLASSES_ROOT, ".sec", ""), "Quillmark.Section");
    EXPECT_EQ(Get(win::HKEY_CURRENT_USER, kUserChoice, "Application"), "QMEditor.exe");
    std::string package = testkit::Sandbox::ReadHost(Data("mime/packages/quillmark-sec.xml"));
    // The weight of 80 lifts this glob above the other owner's, which is listed with 50; in the
    // shared MIME database the higher weight wins.
    EXPECT_NE(package.find("<glob pattern=\"*.sec\" weight=\"80\"/>"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Table, AnotherOwner,
                         ::testing::Values(OwnerCase{"Registry", true}, OwnerCase{"Desktop", false}),
                         testkit::RowName());

// An existing association blocks an unforced write even when it is our own. The program folder is
// changed between the two calls, so a rewrite would show up as "C:\Elsewhere" in the command.
TEST_F(Associations, OwnAssociationIsAlsoLeftAloneWithoutForce) {
    ASSERT_TRUE(Tools::CheckAndWriteAssoc(".sec", "Section", "QMEditor.exe", false));
    Startup::Globals().sProgramFolder = "C:\\Elsewhere";
    EXPECT_FALSE(Tools::CheckAndWriteAssoc(".sec", "Section", "QMEditor.exe", false));
    EXPECT_EQ(Get(win::HKEY_CLASSES_ROOT, "Quillmark.Section\\shell\\open\\command", ""),
              "\"C:\\Program Files\\Quillmark\\QMEditor.exe\" %1");
}

// A program folder and the exact open command it must give.
struct FolderCase {
    const char* label;
    const char* folder;
    const char* command;
};

class EditorCommand : public Associations, public ::testing::WithParamInterface<FolderCase> {};

// "C:\QM" and "C:\QM\" must give the same command, with one backslash before QMEditor.exe. The
// path stands in quotes, so blanks in the folder do not split it.
TEST_P(EditorCommand, QuotesThePathAndJoinsWithOneBackslash) {
    Startup::Globals().sProgramFolder = GetParam().folder;
    EXPECT_TRUE(Tools::CheckAndWriteAssoc(".prn", "PrintFile", "QMEditor.exe", true));
    EXPECT_EQ(Get(win::HKEY_CLASSES_ROOT, "Quillmark.PrintFile\\shell\\open\\command", ""), GetParam().command);
}

INSTANTIATE_TEST_SUITE_P(Table, EditorCommand,
                         ::testing::Values(FolderCase{"NoTrailingBackslash", "C:\\QM", "\"C:\\QM\\QMEditor.exe\" %1"},
                                           FolderCase{"TrailingBackslash", "C:\\QM\\", "\"C:\\QM\\QMEditor.exe\" %1"},
                                           FolderCase{"Blanks", "C:\\Program Files\\Q M",
                                                      "\"C:\\Program Files\\Q M\\QMEditor.exe\" %1"}),
                         testkit::RowName());

// The first association succeeds and leaves a desktop entry to compare with, so the fault may be
// armed only after it. The forced ".sec" run then fails at the rename, and the entry must still
// hold its earlier text in full.
TEST_F(Associations, FailedDesktopWriteGivesTheWarningAndKeepsTheOldEntry) {
    ASSERT_TRUE(Tools::CheckAndWriteAssoc(".prn", "PrintFile", "QMEditor.exe", false));
    std::string before = DesktopEntry();
    win::fault::Arm("atomic.rename");
    AnswerWarning();
    EXPECT_FALSE(Tools::QMCreateFileAssoc(true, false, false, false, false));
    ExpectWarning();
    EXPECT_EQ(DesktopEntry(), before);
}

}  // namespace
