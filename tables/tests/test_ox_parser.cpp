/*
 * Pins how QMCOXParser turns markup into a tree of XmlObject nodes and writes that tree back as
 * indented text. Some tests parse a string and inspect the tree or the error; others build the
 * tree by hand through Root() and look at the written form. WriteToText and WriteToBuffer share
 * one layout, but the buffer form also executes revisions and reports lack of room by a negative
 * result. The nodes belong to the parser, so a pointer or reference to one may be used only while
 * that parser lives.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tables/ox_parser.h"
#include "testkit/golden.h"
#include "testkit/row_name.h"
#include "testkit/sandbox.h"

namespace {

using tables::QMCOXParser;
using tables::XmlObject;

// A wrong count is reported but does not stop the function; at(0) then throws on an empty list
// instead of reading past its end.
const XmlObject& OnlyChild(const XmlObject& element) {
    EXPECT_EQ(1u, element.children.size()) << element.name;
    return *element.children.at(0);
}

TEST(TablesOxParser, DataContentIsKeptRawTagsAndReferencesIncluded) {
    struct Row {
        const char* input;
        const char* name;
        const char* raw;
    } rows[] = {
        {"<DTA TYPE=\"STRING\"><ADD>x</ADD></DTA>", "DTA", "<ADD>x</ADD>"},
        {"<DTA>a</DT b</DTA>", "DTA", "a</DT b"},
        {"<Data ss:Type=\"String\">a&amp;b<BRK/>\r\nc</Data>", "Data", "a&amp;b<BRK/>\r\nc"},
        {"<DTA></DTA>", "DTA", ""},
        {"<DTA>unended", "DTA", "unended"},
    };
    for (const Row& row : rows) {
        QMCOXParser parser;
        // The result of Parse is left unchecked, so these rows pin the tree alone. Raw content
        // runs up to the complete end tag of its element: in a</DT b</DTA> the broken </DT stays
        // text, and without an end tag the rest of the input is taken.
        parser.Parse(row.input);
        const XmlObject* data = parser.RootElement(row.name);
        ASSERT_NE(nullptr, data) << row.input;
        const XmlObject& raw = OnlyChild(*data);
        EXPECT_EQ(XmlObject::kRawText, raw.kind) << row.input;
        EXPECT_EQ(row.raw, raw.text) << row.input;
    }
}

TEST(TablesOxParser, RawTextOnlyForCellDataElements) {
    XmlObject element;
    for (const char* name : {"DTA", "Data"}) {
        element.name = name;
        EXPECT_STREQ(name, QMCOXParser::GetRawTextElement(element));
    }
    // Names are matched with their case, so neither dta nor DATA switches the parser to raw
    // content.
    for (const char* name : {"dta", "DATA", "CEL"}) {
        element.name = name;
        EXPECT_EQ(nullptr, QMCOXParser::GetRawTextElement(element)) << name;
    }
    // The name alone is not enough: a text node called DTA must not be taken for a cell data
    // element.
    XmlObject text;
    text.kind = XmlObject::kText;
    text.name = "DTA";
    EXPECT_EQ(nullptr, QMCOXParser::GetRawTextElement(text));
}

TEST(TablesOxParser, ParseErrorsKeepCodeAndText) {
    struct Row {
        const char* input;
        int code;
        const char* text;
    } rows[] = {
        {"<WBK><STS></WBK>", 107, "Expecting end tag 'STS'. Found end tag 'WBK' instead,"},
        {"<WBK><STS/>", 107, "Missing end tag 'WBK',"},
        {"</WBK>", 201, "Unexpected end tag 'WBK',"},
        {"<WBK><=x></WBK>", 106, "Unexpected token,"},
        {"<WBK><CEL INDEX=\"2", 104, "Could not parse tag 'CEL',"},
    };
    // The innermost open element decides the message: in <WBK><STS></WBK> the parser is waiting
    // for STS. A mismatched and an absent end tag share code 107, so only the text tells them
    // apart.
    for (const Row& row : rows) {
        QMCOXParser parser;
        EXPECT_FALSE(parser.Parse(row.input)) << row.input;
        EXPECT_EQ(row.code, parser.Error().code) << row.input;
        EXPECT_EQ(row.text, parser.Error().text) << row.input;
    }
    QMCOXParser parser;
    EXPECT_FALSE(parser.Parse(nullptr));
    EXPECT_FALSE(parser.Parse(""));
}

TEST(TablesOxParser, AttributesQuotedOrBareAreDecodedAndWrittenEscaped) {
    QMCOXParser parser;
    ASSERT_TRUE(parser.Parse("<FNT FONTNAME=\"A &amp; B\" SIZE=10 BOLD='1' UNDERLINE=\"\"/>"));
    const XmlObject* font = parser.RootElement("FNT");
    ASSERT_NE(nullptr, font);
    EXPECT_EQ("A & B", *font->Attribute("FONTNAME"));
    EXPECT_EQ("10", *font->Attribute("SIZE"));
    EXPECT_EQ("1", *font->Attribute("BOLD"));
    EXPECT_EQ("", *font->Attribute("UNDERLINE"));
    // Null means that the attribute is absent, while UNDERLINE above is present with an empty
    // value.
    EXPECT_EQ(nullptr, font->Attribute("ITALIC"));
    EXPECT_EQ("<FNT FONTNAME=\"A &amp; B\" SIZE=\"10\" BOLD=\"1\" UNDERLINE=\"\"/>\r\n", parser.WriteToText());
}

TEST(TablesOxParser, WrittenFormIndentsThreeBlanksAndKeepsRawLinesWhole) {
    QMCOXParser parser;
    XmlObject& root = parser.Root();
    root.AddInstruction("xml version=\"1.0\"");
    XmlObject& wbk = root.AddElement("WBK");
    wbk.AddElement("STS");
    XmlObject& cell = wbk.AddElement("TDA").AddElement("ROW").AddElement("CEL");
    const std::string longText(150, 'x');
    // A raw child is written as one piece: it gets the indent of its depth, four levels of 3
    // blanks, but no break inside its 310 characters of content, because a break there would be
    // read back as part of the cell.
    cell.AddRaw("<DTA TYPE=\"STRING\">" + longText + " and more " + longText + "</DTA>");
    EXPECT_TRUE(
        testkit::SameBytes("<?xml version=\"1.0\"?>\r\n"
                           "<WBK>\r\n"
                           "   <STS/>\r\n"
                           "   <TDA>\r\n"
                           "      <ROW>\r\n"
                           "         <CEL>\r\n"
                           "            <DTA TYPE=\"STRING\">" +
                               longText + " and more " + longText +
                               "</DTA>\r\n"
                               "         </CEL>\r\n"
                               "      </ROW>\r\n"
                               "   </TDA>\r\n"
                               "</WBK>\r\n",
                           parser.WriteToText()));
}

TEST(TablesOxParser, PlainTextBreaksOnlyAtTheLineLimit) {
    QMCOXParser parser;
    auto text = std::make_unique<XmlObject>();
    text->kind = XmlObject::kText;
    const std::string word(60000, 'w');
    // Two words and the blank between them make 120001 characters, over the limit, while one word
    // fits. The break comes after that blank, which stays at the line's end; the outer blanks are
    // dropped.
    text->text = "  " + word + " " + word + " a<b  ";
    parser.Root().AddElement("T").children.push_back(std::move(text));
    EXPECT_TRUE(
        testkit::SameBytes("<T>\r\n   " + word + " \r\n   " + word + " a&lt;b\r\n</T>\r\n", parser.WriteToText()));
}

class TablesOxParserBuffer : public ::testing::Test {
protected:
    testkit::Sandbox sandbox_;
};

TEST_F(TablesOxParserBuffer, TooSmallBufferHoldsTheWholePiecesThatFitted) {
    QMCOXParser parser;
    ASSERT_TRUE(parser.Parse("<WBK><STS/><TDA COLUMNCOUNT=\"1\"/></WBK>"));
    const std::string whole = parser.WriteToText();
    char big[200];
    EXPECT_EQ(static_cast<int32_t>(whole.size()), parser.WriteToBuffer(big, sizeof big));
    EXPECT_EQ(whole, big);

    char small[10];
    std::memset(small, 'z', sizeof small);
    const int32_t result = parser.WriteToBuffer(small, sizeof small);
    EXPECT_LT(result, 0);
    EXPECT_STREQ("<WBK>\r\n", small);  // the next piece, an indent of 3, would reach 10
    // The whole text has 53 characters and 7 were stored, so the result is -(10 + 53 - 7) = -56.
    // By this sum the negated result is always a large enough buffer size, ending zero included,
    // since the stored part is shorter than the buffer.
    EXPECT_EQ(-(10 + static_cast<int32_t>(whole.size()) - 7), result);

    // Zero stands for nowhere to write or, with the empty parser below, nothing to write; only too
    // little room gives a negative result.
    EXPECT_EQ(0, parser.WriteToBuffer(nullptr, 10));
    EXPECT_EQ(0, parser.WriteToBuffer(big, 0));
    QMCOXParser empty;
    EXPECT_EQ(0, empty.WriteToBuffer(big, sizeof big));
}

TEST_F(TablesOxParserBuffer, BufferModeExecutesRevisionsOfCellLines) {
    QMCOXParser parser;
    parser.Root().AddElement("CEL").AddRaw("<DTA TYPE=\"STRING\">a<DEL>b</DEL><ADD>c</ADD></DTA>");
    char buffer[200];
    // DEL goes together with its text, ADD loses only its tags. The buffer is written before
    // WriteToText, which shows that executing the revisions changes the output and not the tree.
    ASSERT_GT(parser.WriteToBuffer(buffer, sizeof buffer), 0);
    EXPECT_STREQ("<CEL>\r\n   <DTA TYPE=\"STRING\">ac</DTA>\r\n</CEL>\r\n", buffer);
    // Outside buffer mode the revisions stay.
    EXPECT_EQ("<CEL>\r\n   <DTA TYPE=\"STRING\">a<DEL>b</DEL><ADD>c</ADD></DTA>\r\n</CEL>\r\n", parser.WriteToText());
}

TEST(TablesOxParser, ReferencesDecodeAndAttributesEscape) {
    // 176 becomes the single byte 0xB0; 300 does not fit in one byte and, like the unknown name,
    // stays as it was written.
    EXPECT_EQ("a&b<c>\"d'\xB0&unknown;&#300;",
              tables::DecodeReferences("a&amp;b&lt;c&gt;&quot;d&apos;&#176;&unknown;&#300;"));
    // The apostrophe can stay bare because attribute values are written between double quotes.
    EXPECT_EQ("&amp;&lt;&gt;&quot;'", tables::EscapeAttribute("&<>\"'"));
}

TEST(TablesOxParser, DeepNestingEndsTheParse) {
    std::string deep;
    for (int i = 0; i < 5000; ++i) deep += "<A>";
    QMCOXParser parser;
    EXPECT_FALSE(parser.Parse(deep.c_str()));
    // The code proves that the depth stopped the parse: elements merely left open would give 107,
    // as <WBK><STS/> does above.
    EXPECT_EQ(106, parser.Error().code);
}

}  // namespace
