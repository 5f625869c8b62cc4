#include <sys/stat.h>

#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "explorer/base/Tools_SettingsStore.h"
#include "explorer/common/MainWindowCalls.h"
#include "explorer/projects/ProjRec.h"
#include "explorer/sections/FileIO_Search.h"
#include "explorer/sections/tests/sections_fixture.h"
#include "platform/ui.h"
#include "testkit/row_name.h"
#include "testkit/scoped_env.h"

namespace {

using sections_test::SectionsTest;
namespace fs = std::filesystem;

const std::string kSgml = "<!DOCTYPE SEC SYSTEM \"SECTION.INI\">\r\n";
// Unlike the SGML head, this one already opens the root element, so a body begins inside SEC, and
// a complete file has to add the closing tag.
const std::string kXml =
    "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n<SEC xsi:noNamespaceSchemaLocation=\"quillmarkSEC.xsd\">";

// One replacement in memory. Body and result both leave out the head, which the test puts in front
// of each, so a change to the head fails the row too.
struct ReplaceRow {
    const char* name;
    bool xml;
    std::string body;
    std::string search;
    std::string replacement;
    bool matchCase;
    bool wholeWord;
    // When set, a replaced text stays in a DEL element with the new text behind it in ADD;
    // otherwise it is simply overwritten.
    bool marks;
    std::string result;
};

class SectionsReplaceTable : public SectionsTest,
                             public ::testing::WithParamInterface<std::tuple<ReplaceRow, sections_test::Prep>> {};

TEST_P(SectionsReplaceTable, RespectsTheMarkup) {
    const ReplaceRow& row = std::get<0>(GetParam());
    // Chosen before the call, so that each row runs once with either preparation and must give the
    // same result: 14 rows make 28 cases.
    UsePrep(std::get<1>(GetParam()));
    const std::string head = row.xml ? kXml : kSgml;
    EXPECT_EQ(Lib::ReplaceInText(head + row.body, row.search, row.replacement, row.matchCase, row.wholeWord, row.marks,
                                 row.xml),
              head + row.result);
}

// Marks depend on where the match lies: in added text the replacement goes in bare, and deleted
// text is left alone. Matches inside a tag, be it the name or an attribute, don't count. Text
// behind the closing SEC is cut but its line end stays, so "old</SEC>\r\ntail" gives
// "new</SEC>\r\n". In XML the search text is given unescaped: "a & b" matches "a &amp; b", and "c
// & d" is written as "c &amp; d".
INSTANTIATE_TEST_SUITE_P(
    Texts, SectionsReplaceTable,
    ::testing::Combine(
        ::testing::Values(
            ReplaceRow{"Plain", false, "<TXT>the old one</TXT>", "old", "new", true, false, false,
                       "<TXT>the new one</TXT>"},
            ReplaceRow{"Marked", false, "<TXT>the old one</TXT>", "old", "new", true, false, true,
                       "<TXT>the <DEL>old</DEL><ADD>new</ADD> one</TXT>"},
            ReplaceRow{"MarkedEmptyReplacement", false, "<TXT>old</TXT>", "old", "", true, false, true,
                       "<TXT><DEL>old</DEL></TXT>"},
            ReplaceRow{"AddedRegionPlain", false, "<ADD>old</ADD>", "old", "new", true, false, true, "<ADD>new</ADD>"},
            ReplaceRow{"DeletedRegionKept", false, "<DEL>old</DEL>", "old", "new", true, false, true, "<DEL>old</DEL>"},
            ReplaceRow{"InsideATagKept", false, "<TXT ID=old>x</TXT>", "old", "new", true, false, false,
                       "<TXT ID=old>x</TXT>"},
            ReplaceRow{"TagNameKept", false, "<TXT>a</TXT>", "TXT", "new", true, false, false, "<TXT>a</TXT>"},
            ReplaceRow{"CaseAsFoundInTheDeletion", false, "<TXT>Old</TXT>", "old", "new", false, false, true,
                       "<TXT><DEL>Old</DEL><ADD>new</ADD></TXT>"},
            ReplaceRow{"WholeWordOnly", false, "<TXT>bold old</TXT>", "old", "new", true, true, false,
                       "<TXT>bold new</TXT>"},
            ReplaceRow{"LastCharacterKept", false, "oldx", "old", "new", true, false, false, "newx"},
            ReplaceRow{"BehindTheEndDroppedButItsLineEnd", false, "old</SEC>\r\ntail", "old", "new", true, false, false,
                       "new</SEC>\r\n"},
            ReplaceRow{"ChangeTagRemoved", false, "<CHG>a</CHG>", "<CHG>", "", true, false, true, "a</CHG>"},
            ReplaceRow{"XmlEntities", true, "<TXT>a &amp; b</TXT>", "a & b", "c & d", true, false, false,
                       "<TXT>c &amp; d</TXT>"},
            ReplaceRow{"XmlEntitiesMarked", true, "<TXT>a &amp; b</TXT>", "a & b", "c", true, false, true,
                       "<TXT><DEL>a &amp; b</DEL><ADD>c</ADD></TXT>"}),
        ::testing::Values(sections_test::Prep::StandIn, sections_test::Prep::Real)),
    sections_test::RowOnPrepName());

class SectionsSearch : public SectionsTest {
protected:
    static constexpr const char* kFolder = "C:\\QM\\Jobs\\HOSPITAL\\pulldata";
    std::string File(const std::string& name) const { return std::string(kFolder) + "\\" + name; }
    // Identifies the file on the host's disk. A file that was replaced by a newly written one
    // shows another number even if its text is the same, which comparing contents could not
    // reveal.
    ino_t Inode(const std::string& name) const {
        struct stat st {};
        ::stat(sandbox_.HostOf(File(name)).c_str(), &st);
        return st.st_ino;
    }
    static std::vector<std::string> Names(SortCollection& list) {
        std::vector<std::string> names;
        for (const SortObjectRef& item : list) names.push_back(item->SValue());
        return names;
    }
};

TEST_F(SectionsSearch, FoundFilesStayAndOnlyChangedOnesAreRewritten) {
    Put(File("01010.sec"), kSgml + "<SEC><TXT>the old one</TXT></SEC>");
    Put(File("01020.sec"), kSgml + "<SEC><TXT>nothing</TXT></SEC>");
    // The text occurs only inside a tag here: the search counts it as a match, but the replacement
    // has nothing to change.
    Put(File("01030.sec"), kSgml + "<SEC><TXT ID=old>x</TXT></SEC>");
    Put(File("NOTES.doc"), "<!DOCTYPE DOC SYSTEM \"DOCUMENT.INI\">\r\n<DOC>old</DOC>");
    MainWindowCalls::SetStatusPanelText("title", "Ready");
    const ino_t untouched = Inode("01030.sec");
    SortCollection list;
    // A bare number stands for the .sec file of that name, while NOTES.doc brings its own
    // extension. 01040 has no file behind it.
    List(list, {"01010", "01020", "01030", "01040", "NOTES.doc"});
    // Passed as a variable, not a literal, because the call can change it.
    bool marks = true;
    EXPECT_TRUE(
        FileIO::GetMatchingSections(kFolder, 1, "old", list, "new", FileIO::kSearchReplace, true, false, false, marks));
    // Only 01020 drops out, as it was read and lacks the text. The missing 01040 stays in the
    // list.
    EXPECT_EQ(Names(list), (std::vector<std::string>{"01010", "01030", "01040", "NOTES.doc"}));
    EXPECT_EQ(Get(File("01010.sec")), kSgml + "<SEC><TXT>the <DEL>old</DEL><ADD>new</ADD> one</TXT></SEC>");
    EXPECT_EQ(Get(File("NOTES.doc")),
              "<!DOCTYPE DOC SYSTEM \"DOCUMENT.INI\">\r\n<DOC><DEL>old</DEL><ADD>new</ADD></DOC>");
    EXPECT_EQ(Get(File("01030.sec")), kSgml + "<SEC><TXT ID=old>x</TXT></SEC>");
    // Same inode as before the run, so the file was not written again with equal contents.
    EXPECT_EQ(Inode("01030.sec"), untouched);
    EXPECT_EQ(MainWindowCalls::StatusPanelText("title"), "Ready");
}

TEST_F(SectionsSearch, ChangeTagsGoWithoutMarks) {
    Put(File("01010.sec"), kSgml + "<SEC><CHG>a</CHG>b<CHG>c</CHG></SEC>");
    SortCollection list;
    List(list, {"01010"});
    bool marks = true;
    EXPECT_TRUE(
        FileIO::GetMatchingSections(kFolder, 1, "<CHG>", list, "", FileIO::kSearchReplace, true, false, false, marks));
    // Marks were asked for, but removing change tags switches them off, and the caller sees that
    // in its own variable.
    EXPECT_FALSE(marks);
    // Both halves of each pair go, although only the opening tag was searched for. The in-memory
    // replacement alone would leave the closing tags behind.
    EXPECT_EQ(Get(File("01010.sec")), kSgml + "<SEC>abc</SEC>");
}

TEST_F(SectionsSearch, BlanksAreTriedAsNoBreakSpacesInTheXmlForm) {
    // The literal is split after \xA0 because a hex escape takes in all hex digits that follow,
    // and the b would become part of it. In windows-1252 that byte is the no-break space.
    Put(File("01010.sec"), kXml +
                               "<TXT>a&amp;\xA0"
                               "b</TXT></SEC>");
    // Two conversions are needed for this match: & is looked up as &amp; and the blank as a
    // no-break space. With the last argument false the same text is not found.
    EXPECT_TRUE(FileIO::FileHasString(File("01010.sec"), "a& b", true, false, true));
    EXPECT_FALSE(FileIO::FileHasString(File("01010.sec"), "a& b", true, false, false));
    EXPECT_FALSE(FileIO::FileHasString(File("missing.sec"), "a", true, false, false));
    Put(File("plain.txt"), "a");
    // The file does contain the text, yet the answer is false, just as for the missing file before
    // it: this one is no section.
    EXPECT_FALSE(FileIO::FileHasString(File("plain.txt"), "a", true, false, false));
}

struct EditorRow {
    const char* name;
    bool realEditor;  // the program's own QMEditor, else the stand-in
    const char* save;
    std::string body;
    // True expects a return value of 0 from ReplaceText, false expects -1.
    bool result;
    // The whole file after the run, head included, whereas body is written without its head.
    std::string after;
};

// The program folder's editor: the stand-in, or the program's own.
class SectionsEditorHandOff : public SectionsSearch {
protected:
    // Called from the SetUp of the derived classes, because only they know from their parameter
    // which editor to use. It needs the sandbox and the program folder that the base SetUp
    // provides.
    void Prepare(bool realEditor) {
        if (realEditor) UseTheProgramsEditor();
        else program_.Put("QMEditor", testkit::TestProgramFolder() / "sections" / "search_editor");
        // A host path, since the editor runs as a process of its own outside the sandbox's drive
        // names.
        env_.Set("QM_SEARCH_EDITOR_RECORD", (sandbox_.Root() / "record.txt").string());
        // EditorSearchReplace takes no search text as an argument, so the find tests depend on
        // these settings.
        Tools::QMSaveSetting(Tools::kAppName, "Settings", "LastSearch", "old one");
        Tools::QMSaveSetting(Tools::kAppName, "Settings", "LastReplace", "new one");
        Projects::CurProj() = job_;
    }
    // The editor reads its tag files and options from the INI folder of the settings.
    void UseTheProgramsEditor() {
        const std::string ini = "C:\\QM\\Ini";
        // Has to exist before the copies, as copy_file does not create folders.
        MakeFolder(ini);
        for (const char* name : {"SECTION.INI", "DOCUMENT.INI", "OTHER.INI"})
            fs::copy_file(testkit::SourcePath(std::string("data/IniFiles/") + name),
                          sandbox_.HostOf(ini + "\\" + name));
        Put(ini + "\\QUILLSGML.INI", "[QMEditor]\r\nUSEXMLFORMAT=0\r\n");
        Tools::QMSaveSetting(Tools::kAppName, "Settings", "Ini Files Path", ini);
    }
    ScopedEnv env_;
};

class SectionsEditorTable : public SectionsEditorHandOff, public ::testing::WithParamInterface<EditorRow> {
protected:
    void SetUp() override {
        SectionsEditorHandOff::SetUp();
        Prepare(GetParam().realEditor);
    }
};

TEST_P(SectionsEditorTable, HandsBlankTextsToTheEditor) {
    if (GetParam().save != nullptr) env_.Set("QM_SEARCH_EDITOR_SAVE", GetParam().save);
    Put(File("01 10 00.sec"), kSgml + GetParam().body);
    // Written well before the run, so only the editor's save can make it newer.
    const fs::path host = sandbox_.HostOf(File("01 10 00.sec"));
    fs::last_write_time(host, fs::last_write_time(host) - std::chrono::hours(1));
    // The editor's word alone is not enough for a 0: the row with save set to "0" reports a
    // replacement but leaves the file old, and -1 is expected.
    EXPECT_EQ(Lib::ReplaceText(File("01 10 00.sec"), "old one", "new one", true, false, false, 3),
              GetParam().result ? 0 : -1);
    EXPECT_EQ(Get(File("01 10 00.sec")), GetParam().after);
    if (GetParam().realEditor) return;
    // The path is handed over without quotes even though the file name contains blanks.
    EXPECT_EQ(testkit::Sandbox::ReadHost(sandbox_.Root() / "record.txt"),
              std::string(kFolder) + "\\01 10 00.sec /e/nu/z\n");
}

// A newer file alone does not mean success either. In QMEditorNothingFound the editor saves and
// joins head and root on one line, but the result is still -1 because nothing was replaced.
INSTANTIATE_TEST_SUITE_P(
    Editors, SectionsEditorTable,
    ::testing::Values(
        EditorRow{"Replaced", false, nullptr, "<TXT>the old one</TXT>", true, kSgml + "<TXT>the new one</TXT>"},
        EditorRow{"ReportedButNotSaved", false, "0", "<TXT>the old one</TXT>", false, kSgml + "<TXT>the old one</TXT>"},
        EditorRow{"NothingFound", false, nullptr, "<TXT>none</TXT>", false, kSgml + "<TXT>none</TXT>"},
        // The editor writes its head and root on one line when it saves.
        EditorRow{"QMEditorReplaced", true, nullptr, "<SEC><TXT>the old one</TXT></SEC>\r\n", true,
                  "<!DOCTYPE SEC SYSTEM \"SECTION.INI\"><SEC><TXT>the new one</TXT></SEC>\r\n"},
        EditorRow{"QMEditorNothingFound", true, nullptr, "<SEC><TXT>none</TXT></SEC>\r\n", false,
                  "<!DOCTYPE SEC SYSTEM \"SECTION.INI\"><SEC><TXT>none</TXT></SEC>\r\n"}),
    testkit::RowName());

class SectionsEditorFind : public SectionsEditorHandOff, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        SectionsEditorHandOff::SetUp();
        Prepare(GetParam());
    }
};

TEST_P(SectionsEditorFind, FindsWithoutChangingTheFile) {
    Put(File("01 10 00.sec"), kSgml + "<SEC><TXT>the old one</TXT></SEC>\r\n");
    Put(File("01020.sec"), kSgml + "<SEC><TXT>none</TXT></SEC>\r\n");
    EXPECT_TRUE(FileIO::EditorSearchReplace(File("01 10 00.sec"), false));
    EXPECT_FALSE(FileIO::EditorSearchReplace(File("01020.sec"), false));
    // Head and root are still on separate lines, so even the real editor did not save during a
    // find.
    EXPECT_EQ(Get(File("01 10 00.sec")), kSgml + "<SEC><TXT>the old one</TXT></SEC>\r\n");
    if (GetParam()) return;
    // Two launches took place but the record holds just the second, so each launch overwrites it.
    // A find ends in /y where a replacement ends in /z.
    EXPECT_EQ(testkit::Sandbox::ReadHost(sandbox_.Root() / "record.txt"),
              std::string(kFolder) + "\\01020.sec /e/nu/y\n");
}

INSTANTIATE_TEST_SUITE_P(Editors, SectionsEditorFind, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "QMEditor" : "StandIn");
                         });

TEST_F(SectionsSearch, WithoutAnEditorTheLaunchReportsAndNothingChanges) {
    program_.Remove("QMEditor");
    Put(File("01010.sec"), kSgml + "<TXT>the old one</TXT>");
    sandbox_.Ui().AnswerMessage(win::IDOK, "Could not find Quillmark Editor (QMEditor.exe)");
    // The launch failure comes back as -1, the same value as for a text that was not found; only
    // the message tells them apart.
    EXPECT_EQ(Lib::ReplaceText(File("01010.sec"), "old one", "new one", true, false, false, 1), -1);
    EXPECT_EQ(Get(File("01010.sec")), kSgml + "<TXT>the old one</TXT>");
}

}  // namespace
