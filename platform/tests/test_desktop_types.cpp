// The desktop's file types in a sandboxed XDG data folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/desktop_types.h"
#include "platform/paths.h"
#include "platform/processes.h"
#include "testkit/row_name.h"
#include "testkit/sandbox.h"
#include "testkit/scoped_env.h"

namespace {

namespace fs = std::filesystem;

class DesktopTypes : public ::testing::Test {
protected:
    void SetUp() override {
        // Two shared data folders, searched in this order, which the glob table relies on.
        env_.Set("XDG_DATA_DIRS", (sandbox_.Root() / "one").string() + ":" + (sandbox_.Root() / "two").string());
        // No database refresh: only the files written here are looked at.
        env_.Set("PATH", (sandbox_.Root() / "empty").string());
    }
    // A path in the user's own data folder, where registering a type puts its files.
    fs::path Data(const std::string& relative) const { return sandbox_.Root() / "data" / relative; }

    testkit::Sandbox sandbox_;
    ScopedEnv env_;
};

// A line of globs2 has a weight, a type and a glob, with flags such as "cs" after them if need be.
// An empty type means that none is found.
struct GlobCase {
    const char* label;
    const char* one;  // globs2 of the first data folder
    const char* two;  // globs2 of the second
    const char* type;
};

class TypeOfExtension : public DesktopTypes, public ::testing::WithParamInterface<GlobCase> {};

TEST_P(TypeOfExtension, ComesFromTheFirstGlobList) {
    testkit::Sandbox::WriteHost(sandbox_.Root() / "one/mime/globs2", GetParam().one);
    testkit::Sandbox::WriteHost(sandbox_.Root() / "two/mime/globs2", GetParam().two);
    EXPECT_EQ(win::DesktopTypeOfExtension(".toc"), GetParam().type);
}

// FirstWins has "*.TOC" in the first folder, so the match ignores case and the second folder is
// not reached. In WholeGlobOnly "*.toc2" and "a*.toc" both contain the extension, but neither is
// exactly "*.toc".
INSTANTIATE_TEST_SUITE_P(
    Table, TypeOfExtension,
    ::testing::Values(GlobCase{"None", "50:text/plain:*.txt\n", "", ""},
                      GlobCase{"First", "# x\n50:application/x-cdrdao-toc:*.toc\n", "", "application/x-cdrdao-toc"},
                      GlobCase{"Second", "", "50:application/x-b:*.toc:cs\n", "application/x-b"},
                      GlobCase{"FirstWins", "50:application/x-a:*.TOC\n", "50:application/x-b:*.toc\n",
                               "application/x-a"},
                      GlobCase{"WholeGlobOnly", "50:application/x-a:*.toc2\n50:application/x-c:a*.toc\n", "", ""}),
    testkit::RowName());

TEST_F(DesktopTypes, OwnPackageCountsBeforeTheDatabaseKnowsIt) {
    // With no refresh run, no globs2 file lists the new type, so the lookup has to find it in the
    // package just written. The upper-case extension ends up in lower case in the type's name.
    ASSERT_TRUE(win::RegisterDesktopType(".SEC", "Quillmark Section", "C:\\QM\\QMEditor.exe", false));
    EXPECT_EQ(win::DesktopMimeType(".SEC"), "application/x-quillmark-sec");
    EXPECT_EQ(win::DesktopTypeOfExtension(".sec"), "application/x-quillmark-sec");
}

TEST_F(DesktopTypes, EntryGathersTheTypesAndQuotesTheProgram) {
    // The blank and the dollar sign in the folder's name make quoting and escaping necessary in
    // the Exec line.
    fs::path folder = sandbox_.AddDrive('Q', {}, sandbox_.Root() / "a b$c");
    ASSERT_TRUE(win::RegisterDesktopType(".sec", "Quillmark Section", "Q:\\QMEditor.exe", false));
    ASSERT_TRUE(win::RegisterDesktopType(".prn", "Quillmark PrintFile", "Q:\\QMEditor.exe", false));
    // Registering .sec a second time must not list its type twice; the last argument, now true,
    // gives its glob the weight checked below.
    ASSERT_TRUE(win::RegisterDesktopType(".sec", "Quillmark Section", "Q:\\QMEditor.exe", true));
    // In the file the dollar sign stands after two backslashes: one escapes it inside the quotes,
    // and the string escape of desktop files doubles that one.
    EXPECT_EQ(testkit::Sandbox::ReadHost(Data("applications/quillmark-qmeditor.desktop")),
              "[Desktop Entry]\nType=Application\nName=QMEditor\nExec=\"" + (sandbox_.Root() / "a b\\\\$c").string() +
                  "/QMEditor\" --host-path %f\nMimeType=application/x-quillmark-sec;application/"
                  "x-quillmark-prn;\nNoDisplay=true\n");
    // .prn was registered with false, so its glob has no weight.
    EXPECT_EQ(testkit::Sandbox::ReadHost(Data("mime/packages/quillmark-prn.xml")).find("weight"), std::string::npos);
    EXPECT_NE(testkit::Sandbox::ReadHost(Data("mime/packages/quillmark-sec.xml"))
                  .find("<glob pattern=\"*.sec\" weight=\"80\"/>"),
              std::string::npos);
}

TEST_F(DesktopTypes, DescriptionIsEscaped) {
    ASSERT_TRUE(win::RegisterDesktopType(".ref", "A & <B>", "C:\\QM\\QMEditor.exe", false));
    EXPECT_NE(testkit::Sandbox::ReadHost(Data("mime/packages/quillmark-ref.xml"))
                  .find("<comment>A &amp; &lt;B&gt;</comment>"),
              std::string::npos);
}

TEST_F(DesktopTypes, FileFromTheDesktopReachesTheProgramAsAWindowsPath) {
    fs::path file = sandbox_.DriveFolder('C') / "Jobs" / "a b.sec";
    std::string program = "QMEditor", marker = "--host-path", host = file.string(), flag = "/s";
    // The array points into the strings above, which have to outlive it.
    char* argv[] = {program.data(), marker.data(), host.data(), flag.data()};
    // The marker is dropped and the argument after it becomes a Windows path, unquoted in spite of
    // its blank. The program's name is left out, and "/s" stays as it is although it looks like a
    // host path.
    EXPECT_EQ(win::JoinedCommandLine(4, argv), "C:\\Jobs\\a b.sec /s");
    char* bare[] = {program.data(), marker.data()};
    // With nothing after it the marker is an ordinary argument.
    EXPECT_EQ(win::JoinedCommandLine(2, bare), "--host-path");
}

}  // namespace
