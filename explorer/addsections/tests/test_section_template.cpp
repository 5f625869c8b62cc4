// New template files in both forms: every header style, Parts none to 1-3, typed texts with
// "&" and "<", document templates, the name's folder made where none was, and a refused
// or failed write leaving nothing behind.
#include <gtest/gtest.h>

#include "explorer/addsections/SectionTemplate.h"
#include "explorer/addsections/tests/addsections_fixture.h"
#include "platform/fault.h"
#include "testkit/golden.h"

namespace {

using AddSecs::HeaderStyle;
using AddSecs::TemplateSpec;
using addsections_test::AddSectionsTest;

const std::vector<std::string> kThreeParts{"GENERAL", "PRODUCTS", "EXECUTION"};

class SectionTemplateFiles : public AddSectionsTest {
protected:
    // Compares the text built in memory with the stored case of that name, so no template is
    // written to disk. A mismatch does not stop the test, and a loop goes on to report its other
    // cases.
    void ExpectGolden(const std::string& name, const TemplateSpec& spec) {
        EXPECT_TRUE(
            testkit::MatchesGolden(testkit::SourcePath("explorer/addsections/tests/cases/templates/" + name + ".tpl"),
                                   AddSecs::TemplateText(spec)));
    }
};

TEST_F(SectionTemplateFiles, EveryHeaderStyleInBothForms) {
    const std::pair<const char*, HeaderStyle> styles[] = {{"none", HeaderStyle::None},
                                                          {"vora", HeaderStyle::Vora},
                                                          {"keldor", HeaderStyle::Keldor},
                                                          {"dolma", HeaderStyle::Dolma},
                                                          {"rvdm", HeaderStyle::Rvdm}};
    // Two forms by five styles make ten stored cases, named like sgml_none and xml_rvdm; a new
    // style needs a case file for both forms.
    for (bool xml : {false, true})
        for (const auto& [name, style] : styles)
            ExpectGolden(std::string(xml ? "xml_" : "sgml_") + name,
                         {AddSecs::kSectionTemplate, style, "", "", kThreeParts, xml});
}

TEST_F(SectionTemplateFiles, PartsTitlesAndScopeAsTyped) {
    // Header style and form stay fixed, so these cases differ by their list of Parts alone.
    const std::vector<std::pair<const char*, std::vector<std::string>>> parts{
        {"parts_none", {}}, {"parts_1", {"GENERAL"}}, {"parts_1_2", {"GENERAL", "PRODUCTS"}}};
    for (const auto& [name, list] : parts)
        ExpectGolden(name, {AddSecs::kSectionTemplate, HeaderStyle::None, "", "", list, false});
    // The title, scope and Part name hold characters that are markup in both forms, and the scope
    // also spans two lines.
    const TemplateSpec typed{AddSecs::kSectionTemplate, HeaderStyle::None, "DOORS & <FRAMES>",
                             "Steel & wood\r\n<doors>", {"A & B"},         true};
    ExpectGolden("typed_xml", typed);
    TemplateSpec sgml = typed;
    sgml.xml = false;
    ExpectGolden("typed_sgml", sgml);
    const std::string text = AddSecs::TemplateText(typed);
    // Character 0x14 is not allowed in XML 1.0, so the XML form must carry <BRK/> instead, while
    // the SGML form of the same texts does contain the character.
    EXPECT_EQ(text.find('\x14'), std::string::npos);
    EXPECT_NE(text.find("<BRK/>"), std::string::npos);
    EXPECT_NE(AddSecs::TemplateText(sgml).find('\x14'), std::string::npos);
}

TEST_F(SectionTemplateFiles, DocumentTemplates) {
    for (bool xml : {false, true}) {
        // Document templates are given no Parts; the titled case below adds a title with an
        // ampersand to the same settings.
        ExpectGolden(std::string(xml ? "xml" : "sgml") + "_document_untitled",
                     {AddSecs::kDocumentTemplate, HeaderStyle::Rvdm, "", "", {}, xml});
        ExpectGolden(std::string(xml ? "xml" : "sgml") + "_document_titled",
                     {AddSecs::kDocumentTemplate, HeaderStyle::Rvdm, "X & Y", "", {}, xml});
    }
}

TEST_F(SectionTemplateFiles, ANewTemplateMakesItsFolderAndRefusesAnExistingName) {
    const TemplateSpec spec{AddSecs::kSectionTemplate, HeaderStyle::Rvdm, "", "", kThreeParts, true};
    EXPECT_EQ(AddSecs::WriteNewTemplate("C:\\WD", "AB", spec), AddSecs::TemplateWrite::Written);
    EXPECT_EQ(Get("C:\\WD\\Template\\wSection\\AB.tpl"), AddSecs::TemplateText(spec));
    // Set after the first write, which is expected to succeed without a message. The name is
    // checked within one root folder, so AB is refused at C:\WD the second time but accepted at
    // C:\OTHER.
    Answer(win::IDOK, "A Template named AB already exists at C:\\WD.\r\n\r\nPlease enter a different Template Name");
    EXPECT_EQ(AddSecs::WriteNewTemplate("C:\\WD", "AB", spec), AddSecs::TemplateWrite::Refused);
    EXPECT_EQ(AddSecs::WriteNewTemplate("C:\\OTHER", "AB", spec), AddSecs::TemplateWrite::Written);
}

TEST_F(SectionTemplateFiles, AFailedWriteLeavesNoFile) {
    // Armed inside the test's own process, so the write fails and returns instead of ending the
    // program; it is cleared again so that it cannot reach later tests.
    win::fault::Arm("atomic.write");
    Answer(win::IDOK,
           "The following error occurred while creating the new Template:\r\nAB at C:\\WD\\Template\\wFormat\\AB.tpl");
    // Only the kind is given and the other fields keep their defaults. A document template goes to
    // wFormat, where a section template goes to wSection.
    EXPECT_EQ(AddSecs::WriteNewTemplate("C:\\WD", "AB", {AddSecs::kDocumentTemplate}), AddSecs::TemplateWrite::Failed);
    win::fault::Clear();
    EXPECT_FALSE(Exists("C:\\WD\\Template\\wFormat\\AB.tpl"));
    // Looking for AB.tpl alone would miss a leftover under another name, so the whole folder must
    // be empty.
    EXPECT_EQ(Files("C:\\WD\\Template\\wFormat"), std::vector<std::string>{});
}

}  // namespace
