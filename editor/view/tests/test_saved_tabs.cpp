// Tab marks and blanks through a save: each tab is written as the TABS blanks the view lays
// it out as, and the line ends a save adds fall where they fall when the saved file is
// opened and saved again, wherever the line width meets the blanks.
#include <gtest/gtest.h>

#include <string>

#include "editor/view/tests/view_fixture.h"
#include "testkit/row_name.h"

namespace {

using editor_view_test::ViewTest;

struct SavedTabsCase {
    const char* name;
    const char* tabbed;  // the text after the filler, tab marks as \x13
};

const SavedTabsCase kSavedTabsCases[] = {
    {"OneTabAfterAWord", "coat\x13primer and two coats of enamel on every surface"},
    {"ARunOfTabsAfterAWord", "coat\x13\x13\x13primer and two coats of enamel on every surface"},
    {"ARunOfTabsAfterABlank", "coat \x13\x13primer and two coats of enamel on every surface"},
    {"ARunOfTabsAfterATag", "<HL3>coat</HL3>\x13\x13\x13primer and two coats of enamel on every surface"},
    {"TabsBeforeALineBreak", "coat\x13\x13\x14primer and two coats of enamel on every surface"},
    {"BlanksBetweenTabs", "coat\x13 \x13  \x13primer and two coats of enamel on every surface"},
    {"BlanksAndATabAfterATag", "<HL3>coat</HL3>  \x13\x14primer and two coats of enamel on every surface"},
    {"BlanksAroundAnEmptyElementLeftOut", "coat <HL3></HL3> primer and two coats of enamel on every surface"},
};

class SavedTabsTest : public ViewTest, public ::testing::WithParamInterface<SavedTabsCase> {
protected:
    // The body saved through its view; the file's bytes.
    std::string Saved(const std::string& body) {
        Show(body);
        EXPECT_EQ(1, doc->OnSaveDocument(nullptr));
        view.reset();
        doc.reset();
        return testkit::Sandbox::ReadHost(box.HostOf(editor_view_test::kSectionPath));
    }
};

// Filler of every length up to a line and more puts the line width at each byte of the
// tabs in turn: the file saved, opened and saved again is the same file.
TEST_P(SavedTabsTest, ASecondSaveWritesTheSameBytes) {
    frame.options.validate = 0;
    ASSERT_EQ(1, frame.options.addTextLineBreaks);
    for (int filler = 0; filler < 140; ++filler) {
        SCOPED_TRACE(filler);
        const std::string body = "<SEC><PRT><TXT>" + std::string(static_cast<std::size_t>(filler), 'x') + " " +
                                 GetParam().tabbed + "</TXT></PRT></SEC>";
        const std::string first = Saved(body);
        const std::size_t sec = first.find("<SEC>");
        ASSERT_NE(std::string::npos, sec) << first;
        EXPECT_EQ(std::string::npos, first.find('\x13')) << "a tab mark is written as blanks";
        const std::string second = Saved(first.substr(sec));
        ASSERT_EQ(first, second);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SavedTabsTest, ::testing::ValuesIn(kSavedTabsCases), testkit::RowName());

}  // namespace
