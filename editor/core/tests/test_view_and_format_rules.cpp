// The shipped SECTION.INI read by the editor's tag table and by the tag formats of the table
// cells and printing, side by side: per tag the font of a word in it inside the section (the
// editor view's element rule, the formats' stack rule) and the text that stands for it;
// then nestings, where the two font rules part.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "editor/core/entry_format.h"
#include "editor/core/qm_editor_doc.h"
#include "editor/core/sgml_stack.h"
#include "editor/core/tests/editor_fixture.h"
#include "tagformat/tag_format.h"
#include "testkit/row_name.h"

namespace {

using editor::StackEntry;

constexpr qmcommon::StringResource kColourNames[] = {
    {320,
     "BLACK,BLUE,GREEN,RED,ORANGE,CYAN,MAGENTA,YELLOW,GRAY,LIGHTGRAY,LIGHTBLUE,LIGHTRED,LIGHTCYAN,"
     "LIGHTMAGENTA,LIGHTYELLOW,WHITE"},
};

// A font in the FONTS form: face, size, style words.
std::string Describe(const win::LOGFONTA& lf) {
    std::string text = std::string(lf.lfFaceName) + "," + std::to_string(-lf.lfHeight);
    if (lf.lfWeight == 700) text += ",BOLD";
    if (lf.lfItalic) text += ",ITALIC";
    if (lf.lfUnderline) text += ",UNDERLINE";
    if (lf.lfStrikeOut) text += ",STRIKEOUT";
    return text;
}

// The shipped SECTION.INI in the editor's settings folder and where the formats look for it.
class ViewAndFormatRulesTest : public editor_test::EditorDocumentTest {
protected:
    void SetUp() override {
        EditorDocumentTest::SetUp();
        const std::filesystem::path formatsFile = box.HostOf(tagformat::LocateIniFile("SECTION.INI"));
        std::filesystem::create_directories(formatsFile.parent_path());
        std::filesystem::copy_file(IniHost("SECTION.INI"), formatsFile,
                                   std::filesystem::copy_options::overwrite_existing);
        tagformat::LoadTagFormats(kColourNames, "SECTION.INI", 0, 0, formats_);
    }

    // The editor view's font of a word after the open tags (root first) of a section file,
    // each closed again after it: the word lies in the innermost element that is not EMPTY.
    std::string ViewFont(const std::vector<std::string>& open) {
        std::string text = "<!DOCTYPE SEC SYSTEM \"SECTION.INI\">";
        for (const std::string& tag : open) text += tag;
        text += "word";
        for (auto tag = open.rbegin(); tag != open.rend(); ++tag) {
            const std::string name = tag->substr(1, tag->find_first_of(" >") - 1);
            const tagformat::TagFormat* format = tagformat::FindTagFormat(name, formats_);
            if (format == nullptr || !(format->kindFlags & tagformat::kKindEmpty)) text += "</" + name + ">";
        }
        testkit::Sandbox::WriteHost(box.HostOf("C:\\Jobs\\view.sec"), text);
        editor::CQMEditorDoc doc;
        EXPECT_EQ(1, doc.OpenFile("C:\\Jobs\\view.sec"));
        StackEntry* innermost = nullptr;
        for (StackEntry* e = doc.Head(); e != nullptr; e = e->next)
            if (e->IsBegin() && !e->tagDef->Kind(tagformat::kDefEmpty)) innermost = e;
        return innermost != nullptr ? Describe(editor::GetLogFont(*innermost, false)) : "";
    }

    // The formats' font of the same word, the open elements on the scanner's stack.
    std::string FormatFont(const std::vector<std::string>& open) {
        tagformat::FormatStack stack;
        for (const std::string& tag : open) {
            const std::string text = tag.substr(1, tag.size() - 2);
            const tagformat::TagFormat* format = tagformat::FindTagFormat(text, formats_);
            if (format != nullptr && !(format->kindFlags & tagformat::kKindEmpty)) stack.Push(text, format);
        }
        return Describe(tagformat::ComposeLogFont(stack, win::LOGFONTA{}));
    }

    // The editor's tag table, as a document of the file holds it.
    editor::TSGMLStack& Tags() {
        if (tags_.Count() == 0) tags_.Load("SECTION.INI");
        return tags_;
    }

    editor::TSGMLStack tags_;
    tagformat::TagFormatTable formats_;
};

struct TagRow {
    const char* tag;
    const char* viewFont;
    const char* formatFont;
    const char* viewEntity;
    const char* formatEntity;
};

class ViewAndFormatTags : public ViewAndFormatRulesTest, public ::testing::WithParamInterface<TagRow> {};

TEST_P(ViewAndFormatTags, FontAndEntityOfTheTagInsideTheSection) {
    const TagRow& row = GetParam();
    const std::vector<std::string> open = {"<SEC>", std::string("<") + row.tag + ">"};
    EXPECT_EQ(ViewFont(open), row.viewFont);
    EXPECT_EQ(FormatFont(open), row.formatFont);
    const editor::TagDef* def = Tags().FindTagDef(row.tag);
    const tagformat::TagFormat* format = tagformat::FindTagFormat(row.tag, formats_);
    ASSERT_NE(def, nullptr);
    ASSERT_NE(format, nullptr);
    EXPECT_EQ(def->EntityText(), row.viewEntity);
    EXPECT_EQ(std::string(format->entityText), row.formatEntity);
}

std::string TagRowName(const ::testing::TestParamInfo<TagRow>& info) {
    std::string name = info.param.tag;
    return name[0] == '&' ? "amp_" + name.substr(1) : name;
}

constexpr const char* kCourier = "Courier New,10";
constexpr const char* kBold = "Courier New,10,BOLD";
constexpr const char* kUnderline = "Courier New,10,UNDERLINE";
constexpr const char* kStars = "**************************************************************************";

INSTANTIATE_TEST_SUITE_P(
    SectionIni, ViewAndFormatTags,
    ::testing::Values(TagRow{"ADD", kUnderline, kUnderline, "", ""}, TagRow{"&AST", kCourier, kCourier, kStars, kStars},
                      TagRow{"AST", kCourier, kCourier, kStars, kStars}, TagRow{"ATT", kCourier, kCourier, "", ""},
                      TagRow{"CHG", kCourier, kCourier, "", ""}, TagRow{"DTE", kBold, kBold, "", ""},
                      TagRow{"DEL", "Courier New,10,STRIKEOUT", "Courier New,10,STRIKEOUT", "", ""},
                      TagRow{"DOC", kCourier, kCourier, "", ""},
                      TagRow{"&END", kCourier, kCourier, "-- End of Section --", "    -- End of Section --"},
                      TagRow{"END", kCourier, kCourier, "-- End of Section --", "    -- End of Section --"},
                      TagRow{"ENG", kCourier, kCourier, "", ""},
                      TagRow{"&EOD", kCourier, kCourier, "-- End of Document --", "-- End of Document --"},
                      TagRow{"EOD", kCourier, kCourier, "-- End of Document --", "-- End of Document --"},
                      TagRow{"HDR", kBold, kBold, "", ""}, TagRow{"HL1", kUnderline, kUnderline, "", ""},
                      TagRow{"HL2", "Courier New,10,ITALIC", "Courier New,10,ITALIC", "", ""},
                      TagRow{"HL3", kBold, kBold, "", ""}, TagRow{"HL4", kCourier, kCourier, "", ""},
                      TagRow{"HLS", kCourier, kCourier, "", ""}, TagRow{"&INC", kCourier, kCourier, "", ""},
                      TagRow{"INC", kCourier, kCourier, "", ""}, TagRow{"ITM", kCourier, kCourier, "", ""},
                      TagRow{"LST", kCourier, kCourier, "", ""}, TagRow{"MET", kCourier, kCourier, "", ""},
                      TagRow{"MTA", kCourier, kCourier, "", ""}, TagRow{"NED", kCourier, kCourier, "", ""},
                      TagRow{"NTE", kBold, kBold, "", ""}, TagRow{"NPR", kBold, kBold, "", ""},
                      TagRow{"OAD", kCourier, kCourier, "", ""}, TagRow{"ORG", kCourier, kCourier, "", ""},
                      TagRow{"OTH", kCourier, kCourier, "", ""}, TagRow{"PGE", kCourier, kCourier, "", ""},
                      TagRow{"PRA", kCourier, kCourier, "", ""}, TagRow{"PRT", kCourier, kCourier, "", ""},
                      TagRow{"REF", kCourier, kCourier, "", ""}, TagRow{"RID", kCourier, kCourier, "", ""},
                      TagRow{"RTL", kCourier, kCourier, "", ""}, TagRow{"SEC", kCourier, kCourier, "", ""},
                      TagRow{"SCN", kCourier, kCourier, "", ""}, TagRow{"SRF", kCourier, kCourier, "", ""},
                      TagRow{"SCP", kCourier, kCourier, "", ""}, TagRow{"STL", kCourier, kCourier, "", ""},
                      TagRow{"SBM", kCourier, kCourier, "", ""}, TagRow{"SUB", kCourier, kCourier, "", ""},
                      TagRow{"SPT", kCourier, kCourier, "", ""},
                      TagRow{"SBS", "Courier New,8", "Courier New,8", "", ""},
                      TagRow{"SPS", "Courier New,8", "Courier New,8", "", ""},
                      TagRow{"TAB", kCourier, kCourier, "", ""}, TagRow{"TAI", kCourier, kCourier, "", ""},
                      TagRow{"TBL", kCourier, kCourier, "", ""}, TagRow{"THD", kCourier, kCourier, "", ""},
                      TagRow{"TOC", kCourier, kCourier, "", ""}, TagRow{"TST", kCourier, kCourier, "", ""},
                      TagRow{"TXT", kCourier, kCourier, "", ""}, TagRow{"TTL", kCourier, kCourier, "", ""},
                      TagRow{"URL", kUnderline, kUnderline, "", ""}),
    TagRowName);

TEST_F(ViewAndFormatRulesTest, BothReadTheSameTagsInTheSameOrder) {
    ASSERT_EQ(Tags().Count(), formats_.count);
    for (int i = 0; i < formats_.count; ++i) EXPECT_EQ(Tags().GetTagDef(i)->Name(), formats_.formats[i].name);
}

struct NestingRow {
    const char* label;
    std::vector<std::string> open;
    const char* viewFont;
    const char* formatFont;
};

class ViewAndFormatNesting : public ViewAndFormatRulesTest, public ::testing::WithParamInterface<NestingRow> {};

TEST_P(ViewAndFormatNesting, FontOfTheInnermostText) {
    EXPECT_EQ(ViewFont(GetParam().open), GetParam().viewFont);
    EXPECT_EQ(FormatFont(GetParam().open), GetParam().formatFont);
}

INSTANTIATE_TEST_SUITE_P(
    SectionIni, ViewAndFormatNesting,
    ::testing::Values(
        // The formats add every enclosing STYLE attribute; the view those of the word's own
        // element, and of the others when that element's tag INHERITs.
        NestingRow{"style_outside_a_font",
                   {"<SEC>", "<TXT STYLE=\"ITALIC\">", "<URL>"},
                   kUnderline,
                   "Courier New,10,ITALIC,UNDERLINE"},
        NestingRow{"style_outside_no_font", {"<SEC>", "<TXT STYLE=\"BOLD\">", "<SRF>"}, kBold, kBold},
        NestingRow{"style_of_the_text", {"<SEC>", "<TXT STYLE=\"BOLD\">"}, kBold, kBold},
        // A tag that INHERITs, or gives no font at all (a new definition inherits everything),
        // takes in the view every enclosing style, in the formats only those up to the first
        // font that does not INHERIT.
        NestingRow{"inherit_over_plain_font",
                   {"<SEC>", "<NTE>", "<URL>", "<HL1>"},
                   "Courier New,10,BOLD,UNDERLINE",
                   kUnderline},
        NestingRow{"no_font_over_plain_font",
                   {"<SEC>", "<NTE>", "<URL>", "<SRF>"},
                   "Courier New,10,BOLD,UNDERLINE",
                   kUnderline},
        NestingRow{"inherit_chain",
                   {"<SEC>", "<NTE>", "<HL2>", "<HL1>"},
                   "Courier New,10,BOLD,ITALIC,UNDERLINE",
                   "Courier New,10,BOLD,ITALIC,UNDERLINE"},
        // A font without INHERIT drops the styles outside it in both, PERSIST ones aside.
        NestingRow{"plain_font_inside_bold", {"<SEC>", "<NTE>", "<URL>"}, kUnderline, kUnderline},
        NestingRow{"persist_outside",
                   {"<SEC>", "<ADD>", "<NTE>"},
                   "Courier New,10,BOLD,UNDERLINE",
                   "Courier New,10,BOLD,UNDERLINE"},
        NestingRow{"added_inside_deleted",
                   {"<SEC>", "<DEL>", "<ADD>"},
                   "Courier New,10,UNDERLINE,STRIKEOUT",
                   "Courier New,10,UNDERLINE,STRIKEOUT"},
        NestingRow{"size_inside_size", {"<SEC>", "<SPS>", "<SBS>"}, "Courier New,8", "Courier New,8"}),
    testkit::RowName());

}  // namespace
