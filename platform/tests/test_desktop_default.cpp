// The desktop's default program for a type in sandboxed XDG folders: the defaults of the
// mimeapps.list files, the added and removed associations, the entries' own types, and the
// command a program is started with.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/desktop_default.h"
#include "platform/paths.h"
#include "platform/processes.h"
#include "testkit/desktop_programs.h"
#include "testkit/program_runner.h"
#include "testkit/row_name.h"
#include "testkit/sandbox.h"
#include "testkit/scoped_env.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kType = "application/x-test-doc";

// The helpers are public because the lambdas in the case table call them from outside the class.
class DesktopDefault : public ::testing::Test {
public:
    void Write(const std::string& relative, const std::string& text) const {
        testkit::Sandbox::WriteHost(sandbox_.Root() / relative, text);
    }
    // An entry in the applications folder of a data folder ("data" is the user's).
    void Entry(const std::string& data, const std::string& id, const std::string& types,
               const std::string& extra = "") const {
        // The program named is the script that SetUp writes, so the entry does not fail for want
        // of one. The extra text lands in the same group, after the types, and must consist of
        // whole lines.
        Write(data + "/applications/" + id, "[Desktop Entry]\nType=Application\nName=" + id +
                                                "\nExec=" + (sandbox_.Root() / "prog").string() +
                                                " %f\nMimeType=" + types + "\n" + extra);
    }
    // Turns a missing program into "none", so that one string comparison covers both outcomes.
    std::string Found() const {
        const auto program = win::DefaultDesktopProgram(kType);
        return program ? program->id : "none";
    }

protected:
    // Has to come before any lookup, because an entry whose program does not exist is passed over.
    void SetUp() override { Write("prog", "#!/bin/sh\n"); }

    // The order of these members matters: desktop_ is built from the other two, and being declared
    // last it is also destroyed first.
    testkit::Sandbox sandbox_;
    ScopedEnv env_;
    testkit::DesktopPrograms desktop_{sandbox_.Root(), env_};
};

struct LookupCase {
    const char* label;
    // A plain function pointer, so the lambdas cannot capture anything; they get the fixture as
    // const, which is why Write and Entry are const.
    void (*arrange)(const DesktopDefault&);
    const char* found;
};

class DefaultLookup : public DesktopDefault, public ::testing::WithParamInterface<LookupCase> {};

// The types of an entry that does not claim the tested one. Such an entry can be found only
// through a mimeapps.list.
const std::string kOther = "text/plain;";
const std::string kListed = std::string(kType) + ";";

TEST_P(DefaultLookup, FindsTheProgramTheDesktopWould) {
    GetParam().arrange(*this);
    EXPECT_EQ(Found(), GetParam().found);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DefaultLookup,
    ::testing::Values(LookupCase{"NothingForTheType",
                                 [](const DesktopDefault& t) { t.Entry("data", "text.desktop", kOther); }, "none"},
                      LookupCase{"AnEntryListingTheType",
                                 [](const DesktopDefault& t) {
                                     // The entry in the user's folder wins although "a.desktop"
                                     // comes first by name: the order of the folders counts before
                                     // the names.
                                     t.Entry("data", "b.desktop", kListed);
                                     t.Entry("share", "a.desktop", kListed);
                                 },
                                 "b.desktop"},
                      LookupCase{"TheUsersDefaultOverAListingEntry",
                                 [](const DesktopDefault& t) {
                                     // The chosen entry has everything against it, a shared folder
                                     // and no claim to the type, so the user's default alone
                                     // decides.
                                     t.Entry("data", "a.desktop", kListed);
                                     t.Entry("share", "chosen.desktop", kOther);
                                     t.Write("config/mimeapps.list",
                                             "[Default Applications]\n" + std::string(kType) + "=chosen.desktop;\n");
                                 },
                                 "chosen.desktop"},
                      LookupCase{"ADefaultNotInstalledGivesTheNextOne",
                                 [](const DesktopDefault& t) {
                                     // No entry is written for "gone.desktop", so the lookup must
                                     // go on along the list instead of giving up at its first
                                     // name.
                                     t.Entry("share", "second.desktop", kOther);
                                     t.Write("config/mimeapps.list", "[Default Applications]\n" + std::string(kType) +
                                                                         "=gone.desktop;second.desktop;\n");
                                 },
                                 "second.desktop"},
                      LookupCase{"TheSystemsDefaultWhenTheUserHasNone",
                                 [](const DesktopDefault& t) {
                                     // Nothing lists the type and the user has no list, which
                                     // leaves the system's file as the one way to this entry.
                                     t.Entry("share", "system.desktop", kOther);
                                     t.Write("xdg/mimeapps.list",
                                             "[Default Applications]\n" + std::string(kType) + "=system.desktop\n");
                                 },
                                 "system.desktop"},
                      LookupCase{"AnAddedAssociationBeforeTheListingEntries",
                                 [](const DesktopDefault& t) {
                                     // Both entries are in the user's folder, and the one that
                                     // claims the type loses to the added one.
                                     t.Entry("data", "a.desktop", kListed);
                                     t.Entry("data", "added.desktop", kOther);
                                     t.Write("data/applications/mimeapps.list",
                                             "[Added Associations]\n" + std::string(kType) + "=added.desktop;\n");
                                 },
                                 "added.desktop"},
                      LookupCase{"ARemovedAssociationIsPassedOver",
                                 [](const DesktopDefault& t) {
                                     // Without the removal "a.desktop" would be the result; the
                                     // removal takes out that entry and leaves the next one
                                     // claiming the type.
                                     t.Entry("data", "a.desktop", kListed);
                                     t.Entry("data", "b.desktop", kListed);
                                     t.Write("config/mimeapps.list",
                                             "[Removed Associations]\n" + std::string(kType) + "=a.desktop;\n");
                                 },
                                 "b.desktop"},
                      LookupCase{"AHiddenEntryOrAMissingProgramIsPassedOver",
                                 [](const DesktopDefault& t) {
                                     // Each of the first two entries fails for its own reason, a
                                     // for its Hidden key and b for a program that cannot be
                                     // found, so the result shows that both checks work.
                                     t.Entry("data", "a.desktop", kListed, "Hidden=true\n");
                                     t.Write(
                                         "data/applications/b.desktop",
                                         "[Desktop Entry]\nType=Application\nExec=no-such-program-here %f\nMimeType=" +
                                             kListed + "\n");
                                     t.Entry("data", "c.desktop", kListed);
                                 },
                                 "c.desktop"}),
    testkit::RowName());

TEST_F(DesktopDefault, TheCommandPutsTheFileForItsFieldCodes) {
    // In the file the last argument reads --name="a\\"b". The string escape first makes one
    // backslash of the two, then the quoting rule makes a plain quote of the backslash and quote,
    // which leaves --name=a"b.
    Write("data/applications/w.desktop",
          "[Desktop Entry]\nType=Application\nName=W\nExec=\"" + (sandbox_.Root() / "prog").string() +
              "\" --writer \"two words\" %U --icon %i 100%% --name=\"a\\\\\"b\"\nMimeType=" + kListed + "\n");
    const auto program = win::DefaultDesktopProgram(kType);
    ASSERT_TRUE(program.has_value());
    EXPECT_EQ(program->program, sandbox_.Root() / "prog");
    // %U gives the path as one argument in spite of its blank, %i disappears as an argument, and
    // 100%% becomes 100%.
    EXPECT_EQ(win::DesktopCommand(*program, "/tmp/a b.docx"),
              (std::vector<std::string>{(sandbox_.Root() / "prog").string(), "--writer", "two words", "/tmp/a b.docx",
                                        "--icon", "100%", "--name=a\"b"}));
}

TEST_F(DesktopDefault, TheProgramIsStartedOnTheFile) {
    // This default program writes down the arguments it is started with, to be read back below.
    desktop_.AddRecordingDefault(kType);
    const auto program = win::DefaultDesktopProgram(kType);
    ASSERT_TRUE(program.has_value());
    testkit::Sandbox::WriteHost(sandbox_.HostOf("C:\\Docs\\Report One.docx"), "x");
    // The case of the path differs from that of the file on disk. The program must receive the
    // host path with the spelling on disk, because host names may depend on case.
    const win::HANDLE process = win::StartDesktopProgram(*program, "C:\\docs\\report one.docx");
    ASSERT_NE(process, 0u);
    // The record can be read once the program has ended; the wait gives it up to 20 seconds.
    EXPECT_EQ(win::WaitForSingleObject(process, 20000), win::WAIT_OBJECT_0);
    win::CloseProcessHandle(process);
    EXPECT_EQ(desktop_.RecordedArguments(),
              (std::vector<std::string>{"--file", sandbox_.HostOf("C:\\Docs\\Report One.docx").string()}));
}

}  // namespace
