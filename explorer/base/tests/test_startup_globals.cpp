/*
 * Checks the values the program sets up at its start: the version text, the empty state of the
 * fields, the application title, and the texts that open and close SGML and XML files. VersionText
 * and BuildFileTexts work only from what they are handed in these tests, so each test uses an
 * object of its own and the order of the tests does not matter.
 */
#include <gtest/gtest.h>

#include "explorer/base/StartupGlobals.h"
#include "testkit/row_name.h"

namespace {

struct VersionRow {
    const char* name;
    int major, minor, revision;
    const char* text;
};

class VersionTexts : public ::testing::TestWithParam<VersionRow> {};

TEST_P(VersionTexts, JoinTheNumbers) {
    EXPECT_EQ(Startup::VersionText(GetParam().major, GetParam().minor, GetParam().revision), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Rows, VersionTexts,
                         ::testing::Values(VersionRow{"ThisBuild", 4, 5, 887, "4.5.0.887"},
                                           VersionRow{"RevisionZero", 4, 5, 0, "4.5.0.0"}),
                         testkit::RowName());

TEST(StartupGlobals, ThisBuildIsVersion4_5_887) {
    EXPECT_EQ(Startup::VersionText(Startup::kVersionMajor, Startup::kVersionMinor, Startup::kVersionRevision),
              "4.5.0.887");
}

TEST(StartupGlobals, FieldsStartEmpty) {
    StartupGlobals fresh;
    EXPECT_EQ(fresh.sIniFolder, "");
    EXPECT_EQ(fresh.iCopyrightYear, 0);
    EXPECT_EQ(fresh.bWinNT, false);
    EXPECT_EQ(fresh.bWin32Primitive, false);
}

TEST(StartupGlobals, FileTexts) {
    StartupGlobals g;
    // The host name passed here turns up in both schema locations below.
    Startup::BuildFileTexts(g, "host.test");
    EXPECT_EQ(g.sQuote, "\"");
    EXPECT_EQ(g.sIllegalNameChars, "\\ / : * ? . \" < > |");
    // One control character, not CR LF. It also stands inside both SGML trailers, whereas the XML
    // ones use the <BRK/> element.
    EXPECT_EQ(g.sLineBreak, "\x14");
    EXPECT_EQ(g.sXmlLineBreak, "<BRK/>");
    EXPECT_EQ(g.sSgmlSecHead, "<!DOCTYPE SEC SYSTEM \"SECTION.INI\">");
    EXPECT_EQ(g.sSgmlSecTrailer, "   <&END>\x14</SEC>");
    EXPECT_EQ(g.sSgmlDocHead, "<!DOCTYPE DOC SYSTEM \"DOCUMENT.INI\">");
    EXPECT_EQ(g.sSgmlDocTrailer, "   <&EOD>\x14</DOC>");
    EXPECT_EQ(g.sXmlDeclaration, "<?xml version=\"1.0\" encoding=\"windows-1252\"?>");
    EXPECT_EQ(g.sXmlSecRoot,
              "<SEC xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
              "xsi:noNamespaceSchemaLocation=\"http://host.test/qmdownloads/xml/quillmarkSEC.xsd\">");
    EXPECT_EQ(g.sXmlDocRoot,
              "<DOC xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
              "xsi:noNamespaceSchemaLocation=\"http://host.test/qmdownloads/xml/quillmarkDOC.xsd\">");
    EXPECT_EQ(g.sXmlSecTrailer, "   <END/><BRK/></SEC>");
    EXPECT_EQ(g.sXmlDocTrailer, "   <EOD/><BRK/></DOC>");
}

TEST(StartupGlobals, ApplicationTitle) { EXPECT_EQ(Startup::AppTitle(), "Quillmark"); }

}  // namespace
