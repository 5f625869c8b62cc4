// Include files named with characters that the XML form writes as entities: the including
// section saved in either form names its include so that it opens again as an include, the
// XML form stays well-formed, and a second save gives the same bytes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "editor/core/qm_editor_doc.h"
#include "editor/core/tests/editor_fixture.h"
#include "platform/fault.h"
#include "testkit/section_check.h"

namespace {

constexpr const char* kOrchardFolder = "C:\\Jobs\\ORCHARD";
constexpr const char* kOrchardMain = "C:\\Jobs\\ORCHARD\\main.sec";

struct IncludeNameCase {
    const char* row;
    const char* name;  // the include file's name as the folder holds it
    bool xml;
    const char* tag;  // the include tag as the saved section holds it
};

// The include tag of a saved section, from its "<" to its ">".
std::string IncludeTag(const std::string& section) {
    const std::size_t at = section.find("INC FILE=");
    if (at == std::string::npos) return {};
    const std::size_t begin = section.rfind('<', at);
    return section.substr(begin, section.find('>', at) + 1 - begin);
}

// A section of the folder ORCHARD opened and saved in place.
class IncludeFolderTest : public editor_test::EditorDocumentTest {
protected:
    std::string Host(const std::string& winPath) { return testkit::Sandbox::ReadHost(box.HostOf(winPath)); }
    void Put(const std::string& winPath, const std::string& bytes) {
        testkit::Sandbox::WriteHost(box.HostOf(winPath), bytes);
    }
    // Opens the section and saves it in place; the text the document held.
    std::string OpenAndSave() {
        editor::CQMEditorDoc doc;
        EXPECT_EQ(1, doc.OpenFile(kOrchardMain));
        const std::string text(doc.View());
        EXPECT_EQ(1, doc.SaveFile(kOrchardMain));
        return text;
    }
};

class EditorIncludeNameTest : public IncludeFolderTest, public ::testing::WithParamInterface<IncludeNameCase> {};

TEST_P(EditorIncludeNameTest, OpensAgainAsAnIncludeAndSavesTheSameBytes) {
    const IncludeNameCase& c = GetParam();
    const std::string include = std::string(kOrchardFolder) + "\\" + c.name;
    std::filesystem::create_directories(box.HostOf(kOrchardFolder));
    Put(kOrchardMain, std::string("<!DOCTYPE SEC SYSTEM \"SECTION.INI\"><SEC><PRT><TXT>before</TXT><&INC FILE=") +
                          c.name + "><TXT>after</TXT></PRT></SEC>");
    Put(include, "<!DOCTYPE SEC SYSTEM \"SECTION.INI\"><SEC><TXT>inside</TXT></SEC>");
    frame.options.useXmlFormat = c.xml ? 1 : 0;

    OpenAndSave();
    const std::string first = Host(kOrchardMain);
    const std::string firstInclude = Host(include);
    EXPECT_EQ(c.tag, IncludeTag(first));
    if (c.xml) {
        EXPECT_EQ("", testkit::XmlFaults(box.HostOf(kOrchardMain)));
    }

    const std::string reopened = OpenAndSave();
    EXPECT_NE(std::string::npos, reopened.find("inside")) << reopened;
    EXPECT_EQ(first, Host(kOrchardMain));
    EXPECT_EQ(firstInclude, Host(include));
    EXPECT_NE(std::string::npos, firstInclude.find("inside")) << firstInclude;
}

// The include's file cannot be written: the box says so, the including section is saved
// with its include tag all the same and the include's old file stays whole.
TEST_F(EditorIncludeNameTest, AnIncludeThatCannotBeSavedIsReportedAndTheSectionSavedAllTheSame) {
    const std::string include = std::string(kOrchardFolder) + "\\fence.sec";
    const std::string includeText = "<!DOCTYPE SEC SYSTEM \"SECTION.INI\"><SEC><TXT>inside</TXT></SEC>";
    std::filesystem::create_directories(box.HostOf(kOrchardFolder));
    Put(kOrchardMain,
        "<!DOCTYPE SEC SYSTEM \"SECTION.INI\"><SEC><PRT><TXT>before</TXT><&INC FILE=fence.sec></PRT></SEC>");
    Put(include, includeText);
    editor::CQMEditorDoc doc;
    ASSERT_EQ(1, doc.OpenFile(kOrchardMain));
    win::fault::Arm("atomic.write");
    box.Ui().AnswerMessage(win::IDOK, "Unable to save include file");
    EXPECT_EQ(1, doc.SaveFile(kOrchardMain));
    ASSERT_EQ(1u, box.Ui().Prompts().size());
    EXPECT_EQ("WARNING: Unable to save include file fence.sec. You will have to open and save this file separately.",
              box.Ui().Prompts().back().text);
    EXPECT_EQ("File Save", box.Ui().Prompts().back().title);
    EXPECT_EQ(static_cast<win::UINT>(win::MB_OK | win::MB_ICONERROR), box.Ui().Prompts().back().type);
    EXPECT_EQ("<&INC FILE=fence.sec>", IncludeTag(Host(kOrchardMain)));
    EXPECT_EQ(includeText, Host(include));
}

// An include element read from a tag that is no include tag as written ("<&INC" with two
// blanks), or whose name an XML file decoded: the name is written as the reader takes it
// back, so the section and its include file save again to the same bytes.
struct IncludeElementCase {
    const char* row;
    const char* section;  // the section as the folder holds it
    bool xml;
    const char* tag;       // the include tag as the saved section holds it
    const char* fileName;  // the include file the save writes, or empty for none
};

class EditorIncludeElementTest : public IncludeFolderTest, public ::testing::WithParamInterface<IncludeElementCase> {};

TEST_P(EditorIncludeElementTest, IsWrittenAsItReadsBack) {
    const IncludeElementCase& c = GetParam();
    std::filesystem::create_directories(box.HostOf(kOrchardFolder));
    Put(kOrchardMain, c.section);
    frame.options.useXmlFormat = c.xml ? 1 : 0;
    const std::string include = std::string(kOrchardFolder) + "\\" + c.fileName;

    OpenAndSave();
    const std::string first = Host(kOrchardMain);
    const std::string firstInclude = *c.fileName != '\0' ? Host(include) : "";
    EXPECT_EQ(c.tag, IncludeTag(first));
    OpenAndSave();
    EXPECT_EQ(first, Host(kOrchardMain));
    if (*c.fileName != '\0') {
        EXPECT_NE(std::string::npos, firstInclude.find("inside")) << firstInclude;
        EXPECT_EQ(firstInclude, Host(include));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Elements, EditorIncludeElementTest,
    ::testing::Values(
        IncludeElementCase{"NameEndingInSlash",
                           "<!DOCTYPE SEC SYSTEM \"SECTION.INI\"><SEC><PRT><&INC  FILE=fence.sec/ ><TXT>inside</TXT>"
                           "</&INC></PRT></SEC>",
                           false, "<&INC FILE=fence.sec>", "fence.sec"},
        IncludeElementCase{"AngleBracketDecodedFromXml",
                           "<?xml version=\"1.0\"?><SEC s=\"quillmarkSEC.xsd\"><PRT><TXT>a</TXT>"
                           "<INC FILE=\"b&lt;/c OW\"/></PRT></SEC>",
                           false, "<&INC FILE=b&lt;/c OW>", ""}),
    [](const auto& info) { return std::string(info.param.row); });

// An include element named with a folder part: its file would lie outside the section's
// folder, where the reader never looks, so the save writes none and says so.
TEST_F(EditorIncludeNameTest, AnIncludeElementOutsideTheFolderIsNotWritten) {
    std::filesystem::create_directories(box.HostOf(kOrchardFolder));
    Put(kOrchardMain,
        "<!DOCTYPE SEC SYSTEM \"SECTION.INI\"><SEC><PRT><&INC  FILE=..\\fence.sec><TXT>inside</TXT></&INC>"
        "</PRT></SEC>");
    editor::CQMEditorDoc doc;
    ASSERT_EQ(1, doc.OpenFile(kOrchardMain));
    box.Ui().AnswerMessage(win::IDOK, "Unable to save include file");
    EXPECT_EQ(1, doc.SaveFile(kOrchardMain));
    ASSERT_EQ(1u, box.Ui().Prompts().size());
    EXPECT_EQ(
        "WARNING: Unable to save include file ..\\fence.sec. You will have to open and save this file separately.",
        box.Ui().Prompts().back().text);
    EXPECT_EQ("<&INC FILE=..\\fence.sec>", IncludeTag(Host(kOrchardMain)));
    EXPECT_FALSE(std::filesystem::exists(box.HostOf("C:\\Jobs\\fence.sec")));
}

// An include file that includes itself is read once: inside it, its own include stays an
// include with no text, so the section opens and saves again to the same bytes.
TEST_F(EditorIncludeNameTest, AnIncludeFileIncludingItselfIsReadOnce) {
    const std::string include = std::string(kOrchardFolder) + "\\fence.sec";
    const std::string includeText =
        "<!DOCTYPE SEC SYSTEM \"SECTION.INI\"><SEC><TXT>inside</TXT><&INC FILE=fence.sec><&INC FILE=FENCE.SEC></SEC>";
    std::filesystem::create_directories(box.HostOf(kOrchardFolder));
    Put(kOrchardMain, "<!DOCTYPE SEC SYSTEM \"SECTION.INI\"><SEC><PRT><&INC FILE=fence.sec></PRT></SEC>");
    Put(include, includeText);
    frame.options.useXmlFormat = 0;

    const std::string text = OpenAndSave();
    EXPECT_EQ(text.find("inside"), text.rfind("inside")) << text;
    EXPECT_EQ(includeText, Host(include));
    const std::string first = Host(kOrchardMain);
    OpenAndSave();
    EXPECT_EQ(first, Host(kOrchardMain));
    EXPECT_EQ(includeText, Host(include));
}

// A section that names itself as its include reads none of its own text into the include,
// and an include element naming it writes no file over it: the save says so and keeps the
// section's text whole.
TEST_F(EditorIncludeNameTest, ASectionNamingItselfAsItsIncludeIsNeitherReadNorWrittenAsOne) {
    std::filesystem::create_directories(box.HostOf(kOrchardFolder));
    const std::string section =
        "<!DOCTYPE SEC SYSTEM \"SECTION.INI\"><SEC><PRT><TXT>before</TXT><&INC FILE=MAIN.SEC><TXT>after</TXT>"
        "<&INC  FILE=main.sec><TXT>inside</TXT></&INC></PRT></SEC>";
    Put(kOrchardMain, section);
    frame.options.useXmlFormat = 0;
    box.Ui().AnswerMessage(win::IDOK, "Unable to save include file");

    const std::string text = OpenAndSave();
    EXPECT_EQ(text.find("before"), text.rfind("before")) << text;
    ASSERT_EQ(1u, box.Ui().Prompts().size());
    EXPECT_EQ("WARNING: Unable to save include file main.sec. You will have to open and save this file separately.",
              box.Ui().Prompts().back().text);
    const std::string saved = Host(kOrchardMain);
    EXPECT_NE(std::string::npos, saved.find("<TXT>before</TXT><&INC FILE=MAIN.SEC><TXT>after</TXT>")) << saved;
}

INSTANTIATE_TEST_SUITE_P(
    Names, EditorIncludeNameTest,
    ::testing::Values(IncludeNameCase{"PlainXml", "fence.sec", true, "<INC FILE=\"fence.sec\"/>"},
                      IncludeNameCase{"PlainSgml", "fence.sec", false, "<&INC FILE=fence.sec>"},
                      IncludeNameCase{"AmpersandXml", "A&B.sec", true, "<INC FILE=\"A&amp;B.sec\"/>"},
                      IncludeNameCase{"AmpersandSgml", "A&B.sec", false, "<&INC FILE=A&B.sec>"},
                      IncludeNameCase{"ApostropheXml", "Ilka's.sec", true, "<INC FILE=\"Ilka's.sec\"/>"},
                      IncludeNameCase{"ApostropheSgml", "Ilka's.sec", false, "<&INC FILE=Ilka's.sec>"},
                      IncludeNameCase{"LiteralEntityXml", "A&amp;B.sec", true, "<INC FILE=\"A&amp;amp;B.sec\"/>"},
                      IncludeNameCase{"LiteralEntitySgml", "A&amp;B.sec", false, "<&INC FILE=A&amp;B.sec>"}),
    [](const auto& info) { return std::string(info.param.row); });

}  // namespace
