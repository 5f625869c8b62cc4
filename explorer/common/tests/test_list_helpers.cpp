// The list, combo, clipboard and tab helpers on real widgets.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMimeData>
#include <QTabWidget>
#include <QTreeWidget>
#include <QUrl>

#include "explorer/common/Lib_Clipboard.h"
#include "explorer/common/Lib_ListDates.h"
#include "explorer/common/forms/Lib_Controls.h"
#include "explorer/common/forms/Lib_ListView.h"
#include "explorer/common/tests/forms_fixture.h"
#include "platform/qt/qt_text.h"
#include "testkit/row_name.h"

namespace {

using ListHelpers = formstest::FormsTest;

// --- Combo boxes and list items ---

TEST_F(ListHelpers, ComboEntryIsChosenWithoutRegardToCase) {
    // This local hides the fixture's own box, whose drive folder the clipboard test uses.
    QComboBox box;
    box.addItems({"English", "Metric", "Both"});
    // Starting at index 2 makes the first row move the selection, so a call that only reports
    // success would fail.
    box.setCurrentIndex(2);
    struct Row {
        const char* text;
        bool found;
        int index;
    };
    // The rows share one combo box, so their order matters. "metric" moves the index from 2 to 1,
    // the empty text and "Feet" must leave it at 1, and "BOTH" moves it back to 2. The index
    // column is the state after the row, not the position of a match.
    for (const Row& row : {Row{"metric", true, 1}, Row{"", false, 1}, Row{"Feet", false, 1}, Row{"BOTH", true, 2}}) {
        EXPECT_EQ(Lib::SetComboItem(box, row.text), row.found) << row.text;
        EXPECT_EQ(box.currentIndex(), row.index) << row.text;
    }
}

TEST_F(ListHelpers, ListItemIsChosenByItsExactText) {
    QTreeWidget lv;
    // The tree given to the constructor appends the item and owns it. "ABC" and "abc" differ only
    // in case, so the test can tell an exact comparison from a loose one.
    for (const char* name : {"ABC", "abd", "abc"}) new QTreeWidgetItem(&lv, QStringList{name});
    EXPECT_FALSE(Lib::SetListViewItem(lv, ""));
    EXPECT_FALSE(Lib::SetListViewItem(lv, "Abc"));
    // Both misses must leave the list without a current item.
    EXPECT_EQ(lv.currentItem(), nullptr);
    EXPECT_TRUE(Lib::SetListViewItem(lv, "abc"));
    // A search that ignored case would stop at item 0, "ABC".
    EXPECT_EQ(lv.currentItem(), lv.topLevelItem(2));
}

// --- Sorting by a clicked column ---

class ListSorting : public ListHelpers {
protected:
    // Each column orders the rows differently, so a result shows which column was sorted. In
    // ascending order the names run 10, 20, 30, the titles run 30, 10, 20 and the dates run 20,
    // 10, 30, counting by the middle pair of the name.
    void SetUp() override {
        ListHelpers::SetUp();
        lv.setHeaderLabels({"Name", "Title", "Date Modified"});
        Add("01 10 00", "Summary", "3/7/05 2:05 pm");
        Add("01 20 00", "alpha", "12/1/04 9:00 am");
        Add("01 30 00", "Beta", "not a date");
    }
    void Add(const char* name, const char* title, const char* date) {
        new QTreeWidgetItem(&lv, QStringList{name, title, date});
    }
    // Reads the shown texts from top to bottom, so one comparison covers both the row order and
    // any rewriting of the texts.
    std::vector<std::string> Column(int column) const {
        std::vector<std::string> texts;
        for (int i = 0; i < lv.topLevelItemCount(); ++i) texts.push_back(ui::fromQt(lv.topLevelItem(i)->text(column)));
        return texts;
    }
    QTreeWidget lv;
};

TEST_F(ListSorting, DateColumnSortsByDateAndShowsTheSortedForm) {
    Lib::SetLVSortOrder(lv, 2);
    // Sorted as shown, 03/07/05 would come before 12/01/04. The expected order follows the
    // year-first forms 2004/12/01 09:00 and 2005/03/07 14:05, and "not a date" comes last because
    // letters sort after digits.
    EXPECT_EQ(Column(2), (std::vector<std::string>{"12/01/04 09:00 AM", "03/07/05 02:05 PM", "not a date"}))
        << "the first click on another column keeps the ascending order";
    EXPECT_EQ(Lib::SortState(lv), (Lib::ListViewSort{false, 2, false}));
    // A second click on the same column turns the direction round, and the text without a date
    // moves to the top with it.
    Lib::SetLVSortOrder(lv, 2);
    EXPECT_EQ(Column(2), (std::vector<std::string>{"not a date", "03/07/05 02:05 PM", "12/01/04 09:00 AM"}));
    EXPECT_EQ(Lib::SortState(lv), (Lib::ListViewSort{false, 2, true}));
    // The widget's own sorting must stay off after a date sort, because Qt would order the rows by
    // their shown text again.
    EXPECT_FALSE(lv.isSortingEnabled());
}

TEST_F(ListSorting, AscendingDatesComeInDateOrder) {
    Lib::SetLVSortOrder(lv, 1);  // Title becomes the sort column, ascending
    Lib::SetLVSortOrder(lv, 1);  // descending
    Lib::SetLVSortOrder(lv, 2);  // another column keeps the descending order
    Lib::SetLVSortOrder(lv, 2);  // and the second click gives ascending
    // The names identify the rows: 01 20 00 is dated 2004, 01 10 00 is dated 2005, and 01 30 00
    // has no date.
    EXPECT_EQ(Column(0), (std::vector<std::string>{"01 20 00", "01 10 00", "01 30 00"}));
}

TEST_F(ListSorting, SameColumnTwiceGivesAscendingThenDescending) {
    Lib::SetLVSortOrder(lv, 1);
    // Capitals come before small letters in this order, so "alpha" follows "Summary" instead of
    // leading the list.
    EXPECT_EQ(Column(1), (std::vector<std::string>{"Beta", "Summary", "alpha"}));
    EXPECT_EQ(Lib::SortState(lv), (Lib::ListViewSort{true, 1, false}));
    Lib::SetLVSortOrder(lv, 1);
    EXPECT_EQ(Column(1), (std::vector<std::string>{"alpha", "Summary", "Beta"}));
    EXPECT_EQ(Lib::SortState(lv), (Lib::ListViewSort{true, 1, true}));
    // Changing the column keeps the direction of the last click, here descending, so the names
    // start with 01 30 00.
    Lib::SetLVSortOrder(lv, 0);
    EXPECT_EQ(Column(0), (std::vector<std::string>{"01 30 00", "01 20 00", "01 10 00"}));
    EXPECT_EQ(Lib::SortState(lv), (Lib::ListViewSort{true, 0, true}));
    EXPECT_TRUE(lv.isSortingEnabled());
}

// The sort form puts the year first, pads each part and uses 24 hours, so comparing it as text
// gives date order. The sorted form is what the list shows afterwards. A text that is no valid
// date comes back unchanged from both.
TEST(ListDates, DateTextsAndTheirForms) {
    struct Row {
        const char* text;
        const char* sortForm;
        const char* sortedForm;
    };
    // "2:05 pm" becomes 14:05, and a date without a time counts as midnight, shown as 12:00 AM.
    // The two-digit year 30 means 1930, while 05 means 2005. A text already in sort form is
    // accepted too. February 29 of 2001, month 13 and "13:05 pm" are refused and stay as typed.
    for (const Row& row : {
             Row{"3/7/05 2:05 pm", "2005/03/07 14:05", "03/07/05 02:05 PM"},
             Row{"12/1/04 9:00 am", "2004/12/01 09:00", "12/01/04 09:00 AM"},
             Row{"12/31/1999", "1999/12/31 00:00", "12/31/99 12:00 AM"},
             Row{"2005/03/07 14:05", "2005/03/07 14:05", "03/07/05 02:05 PM"},
             Row{"1/1/30 12:30 PM", "1930/01/01 12:30", "01/01/30 12:30 PM"},
             Row{"2/29/01", "2/29/01", "2/29/01"},
             Row{"13/1/04", "13/1/04", "13/1/04"},
             Row{"3/7/05 13:05 pm", "3/7/05 13:05 pm", "3/7/05 13:05 pm"},
             Row{"Unknown", "Unknown", "Unknown"},
             Row{"", "", ""},
         }) {
        EXPECT_EQ(Lib::DateSortForm(row.text), row.sortForm) << row.text;
        EXPECT_EQ(Lib::DateSortedForm(row.text), row.sortedForm) << row.text;
    }
    EXPECT_TRUE(Lib::IsDateColumn("Date Created"));
    EXPECT_TRUE(Lib::IsDateColumn("Last Modified"));
    // The word "date" in small letters is not enough to make a date column.
    EXPECT_FALSE(Lib::IsDateColumn("date"));
}

// --- Text boxes ---

TEST_F(ListHelpers, SetSelSelectsTheWholeText) {
    QLineEdit box("C:\\Jobs\\HOSPITAL");
    // With the cursor inside the text, a selection that ran from the cursor to the end would miss
    // "C:\".
    box.setCursorPosition(3);
    Lib::SetSel(box);
    EXPECT_EQ(box.selectedText(), "C:\\Jobs\\HOSPITAL");
}

TEST_F(ListHelpers, SetSelMaskSelectsTheMasksLength) {
    QLineEdit masked;
    masked.setInputMask("99 99 99.99 99");
    masked.setText("0110");
    Lib::SetSelMask(masked);
    EXPECT_EQ(masked.selectionStart(), 0);
    // The mask is 14 characters long. Only four digits are filled in, yet the selection also
    // covers the separators and the empty places.
    EXPECT_EQ(masked.selectedText().size(), 14);
    // Without a mask the selection covers the text itself, here two characters.
    QLineEdit plain("ab");
    Lib::SetSelMask(plain);
    EXPECT_EQ(plain.selectedText(), "ab");
}

// --- Clipboard ---

TEST_F(ListHelpers, ClipboardFilesComeAsWindowsPathsInTheirOrder) {
    // At 300 characters the name alone exceeds the 260 of MAX_PATH, so a buffer of that size would
    // cut it. No file is created; the paths only go into URLs.
    const std::string longName(300, 'n');
    std::vector<std::string> hosts;
    QList<QUrl> urls;
    // "b.sec" stands before "a.sec" so that sorting the names would show.
    for (const std::string& name : {std::string("b.sec"), std::string("a.sec"), longName}) {
        const std::filesystem::path host = box.DriveFolder('C') / "Jobs" / name;
        urls.push_back(QUrl::fromLocalFile(QString::fromStdString(host.string())));
    }
    auto* data = new QMimeData;
    data->setUrls(urls);
    // The clipboard takes ownership of the data, so the test must not delete it.
    QApplication::clipboard()->setMimeData(data);
    // The entry already in the list shows that the files are appended and nothing is cleared.
    std::vector<std::string> names{"kept"};
    EXPECT_TRUE(Lib::GetClipboardFiles(0, &names));
    const std::string full = "C:\\Jobs\\" + longName;
    EXPECT_EQ(names, (std::vector<std::string>{"kept", "C:\\Jobs\\b.sec", "C:\\Jobs\\a.sec", full}));
    // Without a list to fill the answer is false, although the files are still on the clipboard.
    EXPECT_FALSE(Lib::GetClipboardFiles(0, nullptr));
}

TEST_F(ListHelpers, ClipboardTextIsNoFiles) {
    QApplication::clipboard()->setText("01 10 00");
    std::vector<std::string> names;
    EXPECT_FALSE(Lib::GetClipboardFiles(0, &names));
    EXPECT_EQ(names, std::vector<std::string>{});
}

// --- Tabbed dialogs ---

struct TabRow {
    const char* name;
    // One flag for each page; its size is also the number of pages.
    std::vector<bool> visible;
    int current;
    bool forward;
    int expected;
};

class TabMoves : public ListHelpers, public ::testing::WithParamInterface<TabRow> {};

TEST_P(TabMoves, GoesToTheNextVisiblePage) {
    QTabWidget tab;
    for (std::size_t i = 0; i < GetParam().visible.size(); ++i) tab.addTab(new QWidget, QString("Page %1").arg(i));
    // The current page is chosen before others are hidden. Each row's current page is a visible
    // one, so hiding the rest does not make Qt move the selection.
    tab.setCurrentIndex(GetParam().current);
    for (std::size_t i = 0; i < GetParam().visible.size(); ++i)
        tab.setTabVisible(static_cast<int>(i), GetParam().visible[i]);
    if (GetParam().forward) Lib::GoToNextTab(tab);
    else Lib::GoToPreviousTab(tab);
    EXPECT_EQ(tab.currentIndex(), GetParam().expected);
}

// From page 3 of four, the next page wraps to 0, which is hidden, and lands on 1. Going back from
// 2 skips the hidden 1 and reaches 0. With a single visible page the search comes round to where
// it began.
INSTANTIATE_TEST_SUITE_P(
    Pages, TabMoves,
    ::testing::Values(TabRow{"NextWrapsPastAHiddenFirstPage", {false, true, true, true}, 3, true, 1},
                      TabRow{"NextPlain", {true, true, true}, 0, true, 1},
                      TabRow{"PreviousWraps", {true, true, true}, 0, false, 2},
                      TabRow{"PreviousSkipsHidden", {true, false, true}, 2, false, 0},
                      TabRow{"OnlyPageStays", {true, false, false, false}, 0, false, 0}),
    testkit::RowName());

TEST_F(ListHelpers, OnlyTheCurrentPagesFrameIsEnabled) {
    QTabWidget tab;
    // The frames are not children of the pages; the index passed with each one ties it to a page.
    QWidget first, second;
    tab.addTab(new QWidget, "General");
    tab.addTab(new QWidget, "Paths");
    tab.setCurrentIndex(1);
    Lib::EnableOrDisableTabPageFrame(tab, 0, first);
    Lib::EnableOrDisableTabPageFrame(tab, 1, second);
    EXPECT_FALSE(first.isEnabled());
    EXPECT_TRUE(second.isEnabled());
}

}  // namespace
