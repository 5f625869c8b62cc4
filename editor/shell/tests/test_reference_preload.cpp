// The preload of the reference lists: what goes to the cache, and the question about a
// list that is missing, which forgets the choice for good only when answered No.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "editor/core/editor_app.h"
#include "editor/shell/reference_preload.h"
#include "editor/shell/tests/settings_folder.h"
#include "platform/profile.h"
#include "testkit/row_name.h"
#include "testkit/sandbox.h"

namespace {

namespace fs = std::filesystem;
using namespace editor::shell;

using editor_shell_test::kIniFolder;
// Key reads this file by its full path, while SetUp passes only the folder to the editor. Both
// have to lead to the same file, or the stored answers would not be seen.
constexpr const char* kIni = "C:\\QMSGML\\Settings\\QUILLSGML.INI";
constexpr const char* kMasterList = "C:\\QMSGML\\Masters\\QM Master\\Master.ref";
constexpr const char* kSupplemental = "C:\\QMSGML\\supp.ref";

// Stands in for the real cache and loads nothing. It notes each path with its kind in call order,
// and fails the test if a load is asked to wait or is forced.
class RecordingCache : public editor::RefListCache {
public:
    editor::QmRef* Load(const std::string& path, int kind, bool wait, bool force) override {
        loads.emplace_back(path, kind);
        EXPECT_FALSE(wait);
        EXPECT_FALSE(force);
        return nullptr;
    }
    std::vector<std::pair<std::string, int>> loads;
};

// The starting point is preload switched on with the master's list chosen, but neither list file
// exists yet. A test calls Make for each list that should be found; without it the list counts as
// missing.
class EditorShellReferencePreload : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(box.HostOf(kIniFolder));
        editor::CQMEditorApp::SetIniFolder(kIniFolder);
        tagLib.WriteRegistryString("FrontEnd", "Settings", "Supp Ref Path", kSupplemental);
        options.preloadReferenceFile = 1;
        options.masterReferenceFile = "QM Master";
        options.referenceFilePath = kMasterList;
    }
    void TearDown() override {
        // The folder is set through a static call and would outlive the fixture, so it is cleared
        // for whichever test runs next.
        editor::CQMEditorApp::SetIniFolder({});
        EXPECT_TRUE(box.Ui().Done());
    }
    void Make(const char* path) {
        fs::create_directories(box.HostOf(path).parent_path());
        testkit::Sandbox::WriteHost(box.HostOf(path), "list");
    }
    // The default "?" tells a key that was never written from one stored as an empty string.
    std::string Key(const char* key) {
        char value[300] = {};
        win::GetPrivateProfileString("QMEditor", key, "?", value, sizeof value, kIni);
        return value;
    }
    using Loads = std::vector<std::pair<std::string, int>>;

    testkit::Sandbox box;
    editor::CQmTagLibDll tagLib;
    editor::EditorOptions options;
    RecordingCache cache;
};

TEST_F(EditorShellReferencePreload, TheChosenListAndTheSupplementalListAreLoadedInTheBackground) {
    Make(kMasterList);
    Make(kSupplemental);
    PreloadReferenceLists(options, tagLib, cache);
    // The chosen list comes first, with its path in lower case; the supplemental list follows in
    // the spelling the registry holds. Both are of kind 1 here.
    EXPECT_EQ((Loads{{"c:\\qmsgml\\masters\\qm master\\master.ref", 1}, {kSupplemental, 1}}), cache.loads);
}

TEST_F(EditorShellReferencePreload, AnotherListIsOfKindTwoAndAMissingSupplementalListIsLeftOut) {
    options.masterReferenceFile = "Orvex Reference Ledger";
    // The registry still names the supplemental list from SetUp, but its file is not made. It is
    // skipped without a question, unlike a missing chosen list.
    options.referenceFilePath = "C:\\QMSGML\\orxl\\orxl.ref";
    Make("C:\\QMSGML\\orxl\\orxl.ref");
    PreloadReferenceLists(options, tagLib, cache);
    EXPECT_EQ((Loads{{"c:\\qmsgml\\orxl\\orxl.ref", 2}}), cache.loads);
}

TEST_F(EditorShellReferencePreload, TheSupplementalListChosenIsLoadedOnce) {
    // The chosen list and the registry's supplemental list are the same file here. It is loaded
    // once, as the chosen one: lower-case path and kind 2, with no second load of kind 1.
    options.masterReferenceFile = "supplemental reference list";
    options.referenceFilePath = kSupplemental;
    Make(kSupplemental);
    PreloadReferenceLists(options, tagLib, cache);
    EXPECT_EQ((Loads{{"c:\\qmsgml\\supp.ref", 2}}), cache.loads);
}

TEST_F(EditorShellReferencePreload, WithPreloadOffNothingIsLoadedOrAsked) {
    options.preloadReferenceFile = 0;
    // An empty path with preload on leads to the question about a missing list, so this shows that
    // the switch is looked at first.
    options.referenceFilePath.clear();
    PreloadReferenceLists(options, tagLib, cache);
    EXPECT_TRUE(cache.loads.empty());
    EXPECT_TRUE(box.Ui().Prompts().empty());
}

// One answer to the question and what the INI file should hold afterwards. "?" in the stored
// fields means the key was not written.
struct MissingRow {
    const char* name;
    int answer;
    const char* storedPreload;
    const char* storedPath;
};

class EditorShellMissingReferenceList : public EditorShellReferencePreload,
                                        public ::testing::WithParamInterface<MissingRow> {};

TEST_P(EditorShellMissingReferenceList, AsksAndForgetsTheChoice) {
    // The answer has to be queued before the preload runs, because the question is put during that
    // call. Neither list file is made, so nothing can be loaded.
    box.Ui().AnswerMessage(GetParam().answer,
                           "Unable to load reference list C:\\QMSGML\\Masters\\QM Master\\Master.ref.");
    PreloadReferenceLists(options, tagLib, cache);
    EXPECT_TRUE(cache.loads.empty());
    ASSERT_EQ(1u, box.Ui().Prompts().size());
    const ui::Prompt& asked = box.Ui().Prompts().front();
    EXPECT_EQ("Reference List Not Found", asked.title);
    EXPECT_NE(std::string::npos, asked.text.find("Do you wish to attempt to load this same list the next time the "
                                                 "Editor starts?"));
    EXPECT_EQ(static_cast<win::UINT>(win::MB_YESNO | win::MB_ICONQUESTION), asked.type);
    // The options in memory are cleared whichever answer is given. The answers differ only in the
    // INI file: Yes leaves both keys unwritten, No stores "0" and an empty path.
    EXPECT_EQ("", options.referenceFilePath);
    EXPECT_EQ("", options.masterReferenceFile);
    EXPECT_EQ(0, options.preloadReferenceFile);
    EXPECT_EQ(GetParam().storedPreload, Key("Preload Reference File"));
    EXPECT_EQ(GetParam().storedPath, Key("Reference File Path To Load"));
}

INSTANTIATE_TEST_SUITE_P(Answers, EditorShellMissingReferenceList,
                         ::testing::Values(MissingRow{"YesKeepsTheSettings", win::IDYES, "?", "?"},
                                           MissingRow{"NoForgetsThemForGood", win::IDNO, "0", ""}),
                         testkit::RowName());

// Before the explorer ever ran no list is chosen: the question names the agencies' list
// the start looked for, not an empty name.
TEST_F(EditorShellReferencePreload, WithNoListChosenTheQuestionNamesTheAgenciesList) {
    options.masterReferenceFile.clear();
    options.referenceFilePath.clear();
    // The path is asked of the library rather than written out here, so the expected text follows
    // its answer. It must not be empty, or the scripted message would itself contain the nameless
    // "list ." ruled out below.
    char orxl[261] = {};
    ASSERT_GE(tagLib.GetORXLPath(orxl, sizeof orxl), 0);
    ASSERT_NE('\0', orxl[0]);
    box.Ui().AnswerMessage(win::IDYES, std::string("Unable to load reference list ") + orxl + ".  Automatic");
    PreloadReferenceLists(options, tagLib, cache);
    ASSERT_EQ(1u, box.Ui().Prompts().size());
    // An empty name between "reference list " and the full stop would read "list .", so that text
    // must not appear.
    EXPECT_EQ(std::string::npos, box.Ui().Prompts().front().text.find("list .")) << box.Ui().Prompts().front().text;
}

// No is remembered for good: the next start neither asks again nor takes up the primary
// master's list in place of the one forgotten.
TEST_F(EditorShellReferencePreload, NoIsRememberedAtTheNextStart) {
    // These two values give the options a default master whose list could be chosen. Without them
    // the second start would have nothing to fall back on, and the test would prove little.
    tagLib.WriteRegistryString("FrontEnd", "Masters", "Default Master", "QM Master");
    tagLib.WriteRegistryString("FrontEnd", "Masters", "QM Master", "C:\\QMSGML\\Masters\\QM Master,n,n,n");
    editor::CQMEditorApp::SetTagLib(&tagLib);
    box.Ui().AnswerMessage(win::IDNO, "Unable to load reference list");
    // Each pass reads into fresh options, so the second one knows of the No only through what was
    // stored. Only one answer is queued for the two starts.
    for (int start = 0; start < 2; ++start) {
        editor::EditorOptions read;
        editor::LoadOptions(read);
        PreloadReferenceLists(read, tagLib, cache);
    }
    // The application was given a pointer to a fixture member, so it is taken back before the
    // fixture goes away.
    editor::CQMEditorApp::SetTagLib(nullptr);
    EXPECT_EQ(1u, box.Ui().Prompts().size());
    EXPECT_TRUE(cache.loads.empty());
    EXPECT_EQ("0", Key("Preload Reference File"));
}

}  // namespace
