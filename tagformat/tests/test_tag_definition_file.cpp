// The reader of the tag definition files: what each reader's sizes read, and the built-in
// definitions written for one tag or after a reset.
#include <gtest/gtest.h>

#include <string>

#include "tagformat/tag_definition_file.h"
#include "testkit/sandbox.h"

namespace {

constexpr const char* kFile = "C:\\Tags\\TEST.INI";
constexpr int kSectionBase = 21000;

// Each test gets a fresh fixture object from the framework, so box_ starts anew and keys written
// by one test do not reach the next.
class TagDefinitionFile : public ::testing::Test {
protected:
    void Write(const std::string& bytes) { testkit::Sandbox::WriteHost(box_.HostOf(kFile), bytes); }
    // Returns an empty string for a key that is absent, so the checks against "" below cannot tell
    // a deleted key from one written without a value.
    std::string Value(const char* section, const char* tag) {
        return tagformat::ReadTagValue(kFile, section, tag, 300);
    }

    testkit::Sandbox box_;
};

TEST_F(TagDefinitionFile, EachReaderReadsItsSectionsWithinItsSizes) {
    // 8 + 200 = 208 characters, longer than either font size, so both cuts show: 159 for the
    // editor and 149 for the formats.
    const std::string longFont = "Arial,10" + std::string(200, 'X');
    Write("[CODES]\r\nTXT=Text\r\n[FONTS]\r\nTXT=" + longFont +
          "\r\n[RULES]\r\nTXT=PCDATA\r\n"
          "[ATTRIBUTES]\r\nTXT=INDENT\r\n[ENTITIES]\r\nTXT=" +
          std::string(120, 'E') + "\r\n");
    const tagformat::TagValues editor = tagformat::ReadTagValues(kFile, "TXT", tagformat::kEditorReads);
    const tagformat::TagValues format = tagformat::ReadTagValues(kFile, "TXT", tagformat::kFormatReads);
    EXPECT_EQ(editor.fonts, longFont.substr(0, 159));
    EXPECT_EQ(format.fonts, longFont.substr(0, 149));
    // The 120 characters in the file are cut to 99 for the editor, while the formats get them
    // whole.
    EXPECT_EQ(editor.entities.size(), 99u);
    EXPECT_EQ(format.entities.size(), 120u);
    EXPECT_EQ(editor.rules, "PCDATA");
    EXPECT_EQ(editor.attributes, "INDENT");
    // The file does hold RULES and ATTRIBUTES for TXT; empty values here mean that kFormatReads
    // leaves those sections out.
    EXPECT_EQ(format.rules, "");
    EXPECT_EQ(format.attributes, "");
    EXPECT_EQ(editor.codes, "Text");
}

TEST_F(TagDefinitionFile, TheTagListKeepsFileOrderAndEndsWhereItIsCut) {
    Write("[CODES]\r\nSEC=Section\r\nADD=Addition\r\nTXT=Text\r\n");
    EXPECT_EQ(tagformat::ReadTagNames(kFile, 1000), (std::vector<std::string>{"SEC", "ADD", "TXT"}));
    // SEC and ADD with a terminator each take 8 characters and the list's closing one makes 9, so
    // TXT is dropped whole, not shortened.
    EXPECT_EQ(tagformat::ReadTagNames(kFile, 9), (std::vector<std::string>{"SEC", "ADD"}));
    // This file sets no tab count, so the caller's default of 3 comes back.
    EXPECT_EQ(tagformat::ReadTabBlanks(kFile, 3), 3);
}

TEST_F(TagDefinitionFile, OneTagsDefaultsReplaceItsKeysAndLeaveTheOthers) {
    Write(
        "[CODES]\r\nDTE=Changed\r\nXYZ=Own\r\n[FONTS]\r\nDTE=Arial,20\r\nXYZ=Arial,9\r\n"
        "[ENTITIES]\r\nDTE=stray\r\n");
    tagformat::WriteDefaultTags(kFile, kSectionBase, "DTE");
    EXPECT_EQ(Value("CODES", "DTE"), "Date");
    EXPECT_EQ(Value("FONTS", "DTE"), "Inherit,0,BOLD");
    EXPECT_EQ(Value("MARGINS", "DTE"), "0,0,CENTER");
    EXPECT_EQ(Value("RULES", "DTE"), "PCDATA");
    // The stray entity goes too: a tag's defaults replace its keys in every detail section checked
    // here, even where the default has no value.
    EXPECT_EQ(Value("ENTITIES", "DTE"), "");
    EXPECT_EQ(Value("FONTS", "XYZ"), "Arial,9");
    EXPECT_EQ(Value("CODES", "ADD"), "");
}

TEST_F(TagDefinitionFile, AResetDeletesTheDetailSectionsBeforeWritingEveryTag) {
    Write("[CODES]\r\nXYZ=Own\r\n[FONTS]\r\nXYZ=Arial,9\r\n[RULES]\r\nXYZ=ALLTAGS\r\n");
    tagformat::WriteDefaultTags(kFile, kSectionBase, nullptr, true);
    // CODES is not among the deleted sections, so a tag of the user's own stays listed but loses
    // its font and rule.
    EXPECT_EQ(Value("CODES", "XYZ"), "Own");
    EXPECT_EQ(Value("FONTS", "XYZ"), "");
    EXPECT_EQ(Value("RULES", "XYZ"), "");
    EXPECT_EQ(Value("FONTS", "ADD"), "Inherit,0,UNDERLINE,PERSIST");
    // The surviving XYZ is one of the 57 names; the other 56 come from the built-in definitions. A
    // new built-in tag changes this count.
    EXPECT_EQ(tagformat::ReadTagNames(kFile, 1400).size(), 57u);
}

}  // namespace
