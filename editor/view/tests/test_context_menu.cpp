// The context menu: its items with and without a selection, for the element at the caret,
// and the chosen command posted to the view.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "editor/view/tests/view_fixture.h"
#include "platform/ui_menu.h"
#include "testkit/row_name.h"

namespace {

using namespace editor::view;
using editor_view_test::ViewTest;

// The commands in order, 0 for a separator, -1 for a submenu.
std::vector<int> Commands(const std::vector<ui::MenuItem>& menu) {
    // The separator is tested before the submenu, and a submenu gives -1 whatever its own command
    // is. The items inside it are not listed; AttributesOf looks at those.
    std::vector<int> out;
    for (const ui::MenuItem& item : menu) out.push_back(item.separator ? 0 : item.submenu.empty() ? item.command : -1);
    return out;
}

// The "&Attributes" submenu's items: captions joined by "|", a checked item marked "*",
// a submenu's items in brackets, "-" a separator; empty when the menu has none.
std::string Described(const std::vector<ui::MenuItem>& items) {
    // Calls itself for a submenu and puts the result in parentheses right behind the caption, so
    // Justify with a checked Center gives "&Justify(&Left|&Right|&Center*)". The "|" is added only
    // when something is already in the string, which leaves none at the front.
    std::string out;
    for (const ui::MenuItem& item : items) {
        if (!out.empty()) out += "|";
        out += item.separator ? "-" : item.caption + (item.checked ? "*" : "");
        if (!item.submenu.empty()) out += "(" + Described(item.submenu) + ")";
    }
    return out;
}

// The caption has to match exactly, with its ampersand. A menu without the submenu and one with an
// empty submenu both give an empty string.
std::string AttributesOf(const std::vector<ui::MenuItem>& menu) {
    for (const ui::MenuItem& item : menu) {
        if (item.caption == "&Attributes") return Described(item.submenu);
    }
    return {};
}

struct MenuCase {
    const char* name;
    std::string body;
    std::string from;  // the caret, or the selection's start
    std::string to;    // the selection's last text; empty without a selection
    std::vector<int> commands;
};

class ContextMenuTest : public ViewTest, public ::testing::WithParamInterface<MenuCase> {};

// This list starts with its own separator, as do the two below, so that blocks can be joined in
// any number without a doubled or missing 0.
const std::vector<int> kSearch{0, 57636, 34103, 57641, 34106, 34108};

// Appends the lists in the order given and adds nothing between them; a row has to bring its own
// zeros.
std::vector<int> Join(std::initializer_list<std::vector<int>> parts) {
    std::vector<int> out;
    for (const std::vector<int>& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

const std::vector<int> kViewItems{0, 34380, 34381, 34382, 0, 34383, 34384, 34385, 0, 34501, 34502};
// The -1 is the submenu as Commands reports it; what the submenu holds is compared in
// ContextAttributesTest.
const std::vector<int> kAttributes{0, -1};

TEST_P(ContextMenuTest, ListsTheCommandsForThePlace) {
    const MenuCase& c = GetParam();
    Show("<SEC><PRT><TXT>" + c.body + "</TXT></PRT></SEC>", DisplayOptions{0, 0, 1, 3}, 600, 240);
    if (c.to.empty()) {
        // One character further puts the caret inside the word, and so inside its element, rather
        // than at the edge beside the tag.
        view->SetCaretOffset(At(c.from) + 1);
    } else {
        // The selection runs to the end of the last text, so the tags between the two texts are
        // covered and the menu can find the revisions among them.
        view->SetSelection(At(c.from), At(c.to) + static_cast<int>(c.to.size()));
    }
    EXPECT_EQ(c.commands, Commands(view->BuildContextMenu()));
}

// Without a selection the menu opens with 57637 alone and carries the view items; with one it
// opens with five editing commands and has neither the view items nor the attributes. The place
// adds its own command: 34971 in an SRF, 34972 in a URL. An addition in the selection brings
// 34118, and an addition together with a deletion brings 34116 and 34120 as well.
INSTANTIATE_TEST_SUITE_P(
    Cases, ContextMenuTest,
    ::testing::Values(
        MenuCase{"PlainText", "plain words", "words", "",
                 Join({{57637}, kSearch, {0, 34110}, kViewItems, kAttributes})},
        MenuCase{"SectionReference", "see <SRF>0 40 00</SRF>", "40", "",
                 Join({{57637}, kSearch, {0, 34110, 0, 34971}, kViewItems})},
        MenuCase{"Hyperlink", "<URL HREF=\"https://example.test\">site</URL>", "site", "",
                 Join({{57637}, kSearch, {0, 34110, 0, 34972}, kViewItems, kAttributes})},
        MenuCase{"SelectionWithBothRevisions", "a <ADD>new</ADD> <DEL>old</DEL> b", "a", "b",
                 Join({{57635, 57634, 34102, 57637, 34101},
                       kSearch,
                       {0, 34116, 34118, 34120, 0, 34501, 34502, 34511, 0, 34703}})},
        MenuCase{"SelectionWithAdditions", "a <ADD>new</ADD> b", "a", "b",
                 Join({{57635, 57634, 34102, 57637, 34101}, kSearch, {0, 34118, 0, 34501, 34502, 34511, 0, 34703}})},
        MenuCase{"PlainSelection", "plain words", "plain", "words",
                 Join({{57635, 57634, 34102, 57637, 34101}, kSearch, {0, 34501, 34502, 34511, 0, 34703}})}),
    testkit::RowName());

struct AttributesCase {
    const char* name;
    std::string body;  // inside the section
    std::string at;    // the caret goes one character into it, or right after a tag given
    std::string items;
};

class ContextAttributesTest : public ViewTest, public ::testing::WithParamInterface<AttributesCase> {};

TEST_P(ContextAttributesTest, OffersTheOwnersAttributes) {
    const AttributesCase& c = GetParam();
    Show("<SEC>" + c.body + "</SEC>", DisplayOptions{0, 0, 1, 3}, 600, 240);
    // A tag such as MTA has no text to put the caret in, so it is found by Place and the caret is
    // set just behind its marker. Other rows name a text and go one character into it.
    view->SetCaretOffset(c.at[0] == '<' ? Place(c.at) + editor::kMarkerLength : At(c.at) + 1);
    EXPECT_EQ(c.items, AttributesOf(view->BuildContextMenu()));
}

// The items of a TXT without attributes, none of them checked; the rows with a URL or TAI inside
// the TXT add their own items behind these.
const std::string kTextItems = "&Indent|&Justify(&Left|&Right|&Center)|&Style(&Bold|&Italic|&Underline)";

// The star follows the element's values: CENTER marks Center and bold marks Bold. For an element
// inside a TXT the items of the TXT come first, then a separator, then its own. An MTA named
// SUBFORMAT offers only its own switch, checked by CONTENT=NEW, while one without a name offers
// both switches unchecked.
INSTANTIATE_TEST_SUITE_P(
    Cases, ContextAttributesTest,
    ::testing::Values(AttributesCase{"CheckedByTheValues",
                                     "<PRT><TXT JUSTIFY=\"CENTER\" STYLE=\"bold\">words</TXT></PRT>", "words",
                                     "&Indent|&Justify(&Left|&Right|&Center*)|&Style(&Bold*|&Italic|&Underline)"},
                      AttributesCase{"HyperlinkAfterTheOwners", "<PRT><TXT>a <URL>site</URL></TXT></PRT>", "site",
                                     kTextItems + "|-|&Hyperlink"},
                      AttributesCase{"TailoringAfterTheOwners", "<PRT><TXT>a <TAI OPT=\"X\">opt</TAI></TXT></PRT>",
                                     "opt", kTextItems + "|-|&Tailoring(&Add Option...|&Delete Option...)"},
                      AttributesCase{"SubmittalSwitchAlone", "<MTA NAME=SUBFORMAT CONTENT=NEW><PRT><TXT>w</TXT></PRT>",
                                     "<MTA NAME=SUBFORMAT CONTENT=NEW>", "New &Submittal Descriptions*"},
                      AttributesCase{"BothSwitchesWithoutName", "<MTA><PRT><TXT>w</TXT></PRT>", "<MTA>",
                                     "New &Submittal Descriptions|&Automatically Number Paragraphs"},
                      AttributesCase{"NoneForATitle", "<PRT><TTL>title</TTL></PRT>", "title", ""}),
    testkit::RowName());

class ContextMenuElementTest : public ViewTest {
protected:
    // The last two entries of the menu's commands.
    std::vector<int> Ending() {
        // The two entries are taken together so that a test can see the separator in front of the
        // last command. The menu must have at least two entries, as the iterator would otherwise
        // go before the start.
        const std::vector<int> all = Commands(view->BuildContextMenu());
        return {all.end() - 2, all.end()};
    }
};

TEST_F(ContextMenuElementTest, CheckReferenceEndsTheMenuInAReferenceWithAPreloadedList) {
    Show("<SEC><PRT><TXT>see <RID>ABC 12</RID></TXT></PRT></SEC>", DisplayOptions{0, 0, 1, 3}, 600, 240);
    view->SetCaretOffset(At("ABC") + 1);
    // The caret is already in the RID here, so the command is absent only because the option is
    // still off.
    EXPECT_NE(34830, Ending().back());
    // The option is changed on the frame while the view is open, and the next menu built already
    // follows it without showing the document again.
    frame.options.preloadReferenceFile = 1;
    EXPECT_EQ((std::vector<int>{0, 34830}), Ending());
    view->SetSelection(At("ABC"), At("ABC") + 3);
    EXPECT_EQ((std::vector<int>{0, 34830}), Ending());
    view->ClearSelection();
    // The option is still on, so this shows that the place counts as well: outside the RID the
    // command is gone.
    view->SetCaretOffset(At("see") + 1);
    EXPECT_NE(34830, Ending().back());
}

TEST_F(ContextMenuElementTest, DeleteRemovesTheElementAtTheCaret) {
    Show("<SEC><PRT><TXT>keep <HL3>gone</HL3> this</TXT></PRT></SEC>", DisplayOptions{1, 0, 1, 3}, 600, 240);
    // The caret stands at the tag itself and not behind it, and the element that begins there is
    // the one offered for deletion.
    view->SetCaretOffset(Place("<HL3>"));
    const std::vector<ui::MenuItem> menu = view->BuildContextMenu();
    // The item is looked up by its command, so the test does not depend on its place in the menu;
    // the check below stops before an end iterator is dereferenced.
    const auto item = std::find_if(menu.begin(), menu.end(), [](const ui::MenuItem& i) { return i.command == 34124; });
    ASSERT_NE(menu.end(), item);
    EXPECT_EQ("Delete Highlight Bold\tShift+Delete", item->caption);
    view->OnDeleteElement();
    // The text of the element goes with its tags, and the blanks on either side remain, which
    // leaves two in a row.
    EXPECT_EQ("<SEC><PRT><TXT>keep  this</TXT></PRT></SEC>", Written());
}

class ContextMenuShowTest : public ViewTest {
protected:
    void TearDown() override {
        // The handler is shared by the whole program and refers to a local variable of the test,
        // so it has to be removed before another test opens a menu.
        ui::SetMenuHandler(nullptr);
        ViewTest::TearDown();
    }
};

TEST_F(ContextMenuShowTest, PostsTheChosenCommandAndNothingWhenDismissed) {
    Show("<SEC><PRT><TXT>plain words</TXT></PRT></SEC>", DisplayOptions{0, 0, 1, 3}, 600, 240);
    view->SetCaretOffset(At("words"));
    std::string shown;
    // The handler stands in for the user: it notes the captions and returns the command chosen. It
    // captures shown by reference, so shown has to live as long as the handler is set.
    ui::SetMenuHandler([&](const std::vector<ui::MenuItem>& items, win::POINT) {
        shown = ui::MenuCaptions(items);
        return 57636;
    });
    view->OnRButtonUp(10, 10);
    EXPECT_EQ(std::vector<int>{57636}, host->posted);
    // A position of 0 means that the menu begins with these lines; the items after them are left
    // open.
    EXPECT_EQ(0u, shown.find("&Paste\tCtrl+V\n-\n&Find...\tCtrl+F\n"));
    // Without a handler nothing is chosen. The second click must leave the list as it was, with
    // the one command from the first.
    ui::SetMenuHandler(nullptr);
    view->OnRButtonUp(10, 10);
    EXPECT_EQ(std::vector<int>{57636}, host->posted);
}

}  // namespace
