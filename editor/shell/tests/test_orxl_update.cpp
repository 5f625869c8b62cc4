// The agencies' list update with a stand-in for the outside library's download that
// serves files from a folder; the archives are extracted by the real library.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "editor/core/editor_app.h"
#include "editor/shell/orxl_update.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "testkit/golden.h"
#include "testkit/row_name.h"
#include "testkit/sandbox.h"
#include "testkit/scoped_env.h"
#include "testkit/tls_server.h"

namespace {

namespace fs = std::filesystem;
using namespace editor::shell;

// Drives CheckOrxlUpdate through its whole course: fetch the host's date, compare it with the
// local one, ask the user, fetch the archive, extract it and put the new list in place. Most tests
// replace the download with a table of served contents and script the user's answer, while the
// last ones use the real calls against a local TLS server. After each run the tests compare the
// list, its date and the exact set of files in the folder, so leftovers of an interrupted update
// show up as well.
constexpr const char* kFolder = "C:\\QMSGML\\orxl";
constexpr const char* kList = "C:\\QMSGML\\orxl\\orxl.ref";

// Serves the last part of an address (before "?nocache=") from a table; a missing
// entry fails the download.
class ServingExtend : public CQMExtendCalls {
public:
    explicit ServingExtend(const editor::LibraryBinding& lib) : CQMExtendCalls(lib) {}
    int DownloadURLToFileDialog(const char* url, const char* file) override {
        std::string address(url);
        // The full address is recorded before the query is cut off, so tests can check that
        // "?nocache=" was sent.
        addresses.push_back(address);
        address = address.substr(0, address.find("?nocache="));
        const auto it = served.find(address.substr(address.rfind('/') + 1));
        // 0 reports a failed download and leaves no file behind; 1 reports success.
        if (it == served.end()) return 0;
        testkit::Sandbox::WriteHost(win::HostPath(file), it->second);
        return 1;
    }
    std::map<std::string, std::string> served;
    std::vector<std::string> addresses;
};

class EditorShellOrxlUpdate : public ::testing::Test {
protected:
    // The starting state is an update that is due: the local date is 20250101 and the host serves
    // 20260301. No archive is served yet, so a test that does not call Serve gets a failed archive
    // download.
    void SetUp() override {
        fs::create_directories(box.HostOf(kFolder));
        fs::create_directories(box.HostOf("C:\\QMSGML\\Settings"));
        editor::CQMEditorApp::SetIniFolder("C:\\QMSGML\\Settings");
        testkit::Sandbox::WriteHost(box.HostOf(kList), "OLD LIST\r\n");
        testkit::Sandbox::WriteHost(box.HostOf("C:\\QMSGML\\orxl\\locORXLDate.txt"), "20250101\r\n");
        addresses.orxlDate = "https://host.example/orxl/ORXLDate.txt";
        addresses.orxlArchive = "https://host.example/orxl/orxl.zip";
        extend.served["ORXLDate.txt"] = "20260301\r\n";
    }
    void TearDown() override {
        editor::CQMEditorApp::SetIniFolder({});
        // Each message box a test queued must have been shown.
        EXPECT_TRUE(box.Ui().Done());
    }
    void Serve(const char* archive) {
        extend.served["orxl.zip"] =
            testkit::Sandbox::ReadHost(testkit::SourcePath(std::string("editor/shell/tests/fixtures/orxl/") + archive));
    }
    // Runs the check with a scripted user. The callback counts how often the question is put, sets
    // the "don't ask again" tick through its reference and returns the given answer.
    bool Run(int answer, bool dontAsk = false) {
        return CheckOrxlUpdate(kList, extend, options, addresses, [&](bool& tick) {
            ++asked;
            tick = dontAsk;
            return answer;
        });
    }
    std::string Read(const char* name) {
        return testkit::Sandbox::ReadHost(box.HostOf(std::string(kFolder) + "\\" + name));
    }
    // Comparing the whole set of names, rather than looking for single files, also catches
    // temporary downloads that were not removed.
    std::set<std::string> Left() {
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(box.HostOf(kFolder))) names.insert(e.path().filename().string());
        return names;
    }

    testkit::Sandbox box;
    // The library comes before extend because members are initialised in the order of their
    // declaration and extend is built from it.
    editor::CQMExtendDll library;
    ServingExtend extend{library};
    editor::EditorOptions options;
    WebAddresses addresses;
    int asked = 0;
};

TEST_F(EditorShellOrxlUpdate, ANewerListAndYesInstallsIt) {
    Serve("good.zip");
    box.Ui().AnswerMessage(win::IDOK, "successfully obtained a new ORXL file");
    EXPECT_TRUE(Run(win::IDYES));
    EXPECT_EQ(1, asked);
    EXPECT_EQ("NEW LIST\r\n", Read("orxl.ref"));
    EXPECT_EQ("OLD LIST\r\n", Read("orxlOld.ref"));
    EXPECT_EQ("20260301\r\n", Read("locORXLDate.txt"));
    // The previous list remains as orxlOld.ref, while the downloaded archive and the host's date
    // file are gone.
    EXPECT_EQ((std::set<std::string>{"locORXLDate.txt", "orxl.ref", "orxlOld.ref"}), Left());
    ASSERT_EQ(2u, extend.addresses.size());
    // A find result of 0 means that the address begins with this text; what follows "nocache=" is
    // left open.
    EXPECT_EQ(0u, extend.addresses[0].find("https://host.example/orxl/ORXLDate.txt?nocache="));
    EXPECT_EQ(0u, extend.addresses[1].find("https://host.example/orxl/orxl.zip?nocache="));
    EXPECT_EQ("ORXL Updated", box.Ui().Prompts().back().title);
}

TEST_F(EditorShellOrxlUpdate, AnInstallReplacesReadOnlyOldListAndDate) {
    testkit::Sandbox::WriteHost(box.HostOf("C:\\QMSGML\\orxl\\orxlOld.ref"), "OLDER LIST\r\n");
    // Windows refuses to overwrite a read-only file, so the install has to get past the attribute
    // on both the old backup and the date file. SetFileAttributes returns nonzero on success.
    for (const char* name : {"orxlOld.ref", "locORXLDate.txt"})
        ASSERT_NE(0,
                  win::SetFileAttributes((std::string(kFolder) + "\\" + name).c_str(), win::FILE_ATTRIBUTE_READONLY));
    Serve("good.zip");
    box.Ui().AnswerMessage(win::IDOK, "successfully obtained a new ORXL file");
    EXPECT_TRUE(Run(win::IDYES));
    // The backup now holds the list that was just replaced, not the older one it held before.
    EXPECT_EQ("OLD LIST\r\n", Read("orxlOld.ref"));
    EXPECT_EQ("20260301\r\n", Read("locORXLDate.txt"));
}

struct RefusedRow {
    const char* name;
    const char* archive;
};

class EditorShellOrxlRefused : public EditorShellOrxlUpdate, public ::testing::WithParamInterface<RefusedRow> {};

// These archives download successfully but yield no acceptable list. The current list and its date
// must stay, so that the next check still sees the host's list as newer.
TEST_P(EditorShellOrxlRefused, ChangesNothingAndSaysSo) {
    Serve(GetParam().archive);
    box.Ui().AnswerMessage(win::IDOK,
                           "unable to download a new ORXL file in place of older file C:\\QMSGML\\orxl\\orxl.ref");
    EXPECT_FALSE(Run(win::IDYES));
    EXPECT_EQ("OLD LIST\r\n", Read("orxl.ref"));
    EXPECT_EQ("20250101\r\n", Read("locORXLDate.txt"));
    // orxlOld.ref is present here but not after a failed download: the backup is made once the
    // archive has arrived, before its contents are refused.
    EXPECT_EQ((std::set<std::string>{"locORXLDate.txt", "orxl.ref", "orxlOld.ref"}), Left());
    // A member whose path leads out of the folder must not be written to the parent folder either.
    EXPECT_FALSE(fs::exists(box.HostOf("C:\\QMSGML\\orxl.ref")));
    EXPECT_EQ("ORXL Not Updated", box.Ui().Prompts().back().title);
}

// The only acceptable content is the list itself at the top level of the archive; a wrong name or
// a subfolder is refused just like damage.
INSTANTIATE_TEST_SUITE_P(Rows, EditorShellOrxlRefused,
                         ::testing::Values(RefusedRow{"DamagedArchive", "corrupt.zip"},
                                           RefusedRow{"MemberOutsideTheFolder", "escape.zip"},
                                           RefusedRow{"AnotherMember", "other.zip"},
                                           RefusedRow{"ListInASubfolder", "nested.zip"}),
                         testkit::RowName());

// The date file is served but the archive is not, so the question is still put and the failure
// comes only after Yes. No backup is made at this point.
TEST_F(EditorShellOrxlUpdate, AFailedArchiveDownloadKeepsTheList) {
    box.Ui().AnswerMessage(win::IDOK, "unable to download");
    EXPECT_FALSE(Run(win::IDYES));
    EXPECT_EQ("OLD LIST\r\n", Read("orxl.ref"));
    EXPECT_EQ((std::set<std::string>{"locORXLDate.txt", "orxl.ref"}), Left());
}

struct NotNewerRow {
    const char* name;
    const char* hostDate;
    const char* localDate;
};

class EditorShellOrxlNotNewer : public EditorShellOrxlUpdate, public ::testing::WithParamInterface<NotNewerRow> {};

TEST_P(EditorShellOrxlNotNewer, AsksNothing) {
    extend.served["ORXLDate.txt"] = GetParam().hostDate;
    testkit::Sandbox::WriteHost(box.HostOf("C:\\QMSGML\\orxl\\locORXLDate.txt"), GetParam().localDate);
    // The scripted answer is Yes, so a question put by mistake would lead on to a download and a
    // message box that nobody queued.
    EXPECT_FALSE(Run(win::IDYES));
    EXPECT_EQ(0, asked);
    EXPECT_EQ((std::set<std::string>{"locORXLDate.txt", "orxl.ref"}), Left());
}

// The host's date has to be strictly later: equal dates ask nothing, and neither does 20241231
// against 20250101. An empty date file counts as no newer list.
INSTANTIATE_TEST_SUITE_P(Rows, EditorShellOrxlNotNewer,
                         ::testing::Values(NotNewerRow{"SameDate", "20250101\r\n", "20250101\r\n"},
                                           NotNewerRow{"OlderOnTheHost", "20241231", "20250101"},
                                           NotNewerRow{"EmptyOnTheHost", "", "20250101"}),
                         testkit::RowName());

TEST_F(EditorShellOrxlUpdate, NoAndDontAskAgainTurnTheCheckOff) {
    // The tick takes effect together with No: the option in memory and the key in the settings
    // file both become 0, so the choice lasts beyond this session.
    EXPECT_FALSE(Run(win::IDNO, true));
    EXPECT_EQ(0, options.checkForNewOrxl);
    char value[8] = {};
    win::GetPrivateProfileString("QMEditor", "CHECKFORNEWORXL", "?", value, sizeof value,
                                 "C:\\QMSGML\\Settings\\quillsgml.ini");
    EXPECT_EQ(std::string("0"), value);
    EXPECT_EQ("OLD LIST\r\n", Read("orxl.ref"));
    EXPECT_EQ((std::set<std::string>{"locORXLDate.txt", "orxl.ref"}), Left());
}

TEST_F(EditorShellOrxlUpdate, TheRealExportsInstallTheListFromAnHttpsServer) {
    ScopedEnv env;
    testkit::TlsServer server(box.Root() / "ca.pem");
    ASSERT_TRUE(server.Running());
    // The client is pointed at the certificate file given to the test's server, so that its HTTPS
    // connection can be verified.
    env.Set("QM_CA_FILE", (box.Root() / "ca.pem").string());
    server.Serve("/orxl/ORXLDate.txt", "20260301\r\n");
    server.Serve("/orxl/orxl.zip",
                 testkit::Sandbox::ReadHost(testkit::SourcePath("editor/shell/tests/fixtures/orxl/good.zip")));
    addresses.orxlDate = server.Url("/orxl/ORXLDate.txt");
    addresses.orxlArchive = server.Url("/orxl/orxl.zip");
    // These are the library's own download calls, not the serving table, so the transfer itself is
    // tested as well.
    CQMExtendCalls real(library);
    box.Ui().AnswerMessage(win::IDOK, "successfully obtained a new ORXL file");
    EXPECT_TRUE(CheckOrxlUpdate(kList, real, options, addresses, [](bool&) { return win::IDYES; }));
    EXPECT_EQ("NEW LIST\r\n", Read("orxl.ref"));
    EXPECT_EQ("20260301\r\n", Read("locORXLDate.txt"));
    const std::vector<std::string> requests = server.Requests();
    // One request for the date and one for the archive, in that order. The server sees only the
    // path, so the expected prefix has no host.
    ASSERT_EQ(2u, requests.size());
    EXPECT_EQ(0u, requests[1].find("/orxl/orxl.zip?nocache="));
}

// A row states how each of the two files is delivered and how far the update should get: the
// number of questions, the message box if there is one, and the requests that reach the server.
struct CutRow {
    const char* name;
    testkit::Delivery date;
    testkit::Delivery archive;
    int asked;
    const char* box;  // nullptr: none shown
    std::size_t requests;
};

class EditorShellOrxlCut : public EditorShellOrxlUpdate, public ::testing::WithParamInterface<CutRow> {};

// A download the connection cut short is no file: a cut date file (whose first digits would
// read as newer) asks nothing, a cut archive leaves the list and its date as they were.
TEST_P(EditorShellOrxlCut, LeavesTheListAndItsDateAsTheyWere) {
    const CutRow& row = GetParam();
    ScopedEnv env;
    testkit::TlsServer server(box.Root() / "ca.pem");
    ASSERT_TRUE(server.Running());
    env.Set("QM_CA_FILE", (box.Root() / "ca.pem").string());
    server.Serve("/orxl/ORXLDate.txt", "20260301\r\n", row.date);
    server.Serve("/orxl/orxl.zip",
                 testkit::Sandbox::ReadHost(testkit::SourcePath("editor/shell/tests/fixtures/orxl/good.zip")),
                 row.archive);
    addresses.orxlDate = server.Url("/orxl/ORXLDate.txt");
    addresses.orxlArchive = server.Url("/orxl/orxl.zip");
    CQMExtendCalls real(library);
    // The answer is queued only for rows that expect a box, because TearDown fails on an answer
    // left unused.
    if (row.box != nullptr) box.Ui().AnswerMessage(win::IDOK, row.box);
    EXPECT_FALSE(CheckOrxlUpdate(kList, real, options, addresses, [&](bool&) {
        ++asked;
        return win::IDYES;
    }));
    EXPECT_EQ(row.asked, asked);
    EXPECT_EQ("OLD LIST\r\n", Read("orxl.ref"));
    EXPECT_EQ("20250101\r\n", Read("locORXLDate.txt"));
    // No partial download stays behind, and there is no orxlOld.ref because no complete archive
    // arrived.
    EXPECT_EQ((std::set<std::string>{"locORXLDate.txt", "orxl.ref"}), Left());
    EXPECT_EQ(row.requests, server.Requests().size());
}

// Six bytes of the date are "202603", which as text sorts after "20250101", so only noticing the
// cut prevents the question; the run ends after one request. In the archive rows the date arrives
// whole, the question is put once and the second request fails. No length is announced in any cut
// delivery, so the client cannot find the loss by counting bytes against a header.
INSTANTIATE_TEST_SUITE_P(
    Rows, EditorShellOrxlCut,
    ::testing::Values(
        CutRow{"DateFileCut", {.announceLength = false, .sent = 6, .cleanClose = false}, {}, 0, nullptr, 1},
        CutRow{"ArchiveCut",
               {},
               {.announceLength = false, .sent = 100, .cleanClose = false},
               1,
               "unable to download a new ORXL file",
               2},
        CutRow{"ArchiveChunksCut",
               {},
               {.announceLength = false, .sent = 100, .chunked = true},
               1,
               "unable to download a new ORXL file",
               2}),
    testkit::RowName());

}  // namespace
