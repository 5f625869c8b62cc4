// The address book offscreen, worked as a person does: a click in the find box and typed
// letters narrow the list, a click on a row and the space bar tick it, ticks survive the
// narrowing, OK hands back the ticked rows in the list's order and Cancel none.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

#include "explorer/support/forms/frmAddressBook.h"
#include "explorer/support/tests/qt_forms.h"
#include "explorer/support/tests/support_fixture.h"

namespace {

using SupportForms::frmAddressBook;

// Fixture that opens the address book on three fixed entries and offers the moves of a user: find,
// erase, tick. The tests work with row numbers of the full list, whatever is narrowed away.
class SupportFrmAddressBook : public support_test::SupportTest {
protected:
    void SetUp() override {
        SupportTest::SetUp();
        form = std::make_unique<frmAddressBook>();
        // Rows 1 and 2 share a name and differ only in the address, so a mix-up between them shows
        // in the addresses.
        form->entries = {{"Rita Fenwick", "rita@fenwick.example"},
                         {"Otto Brackley", "otto@brackley.example"},
                         {"Otto Brackley", "o.b@home.example"}};
        form->Form_Load();
        form->show();
        // Mouse and key events need a window that is really up. A failure here skips the test
        // body.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }
    void TearDown() override {
        // The form goes before the base fixture takes down the surroundings it was built in.
        form.reset();
        SupportTest::TearDown();
    }
    // The letters are added to what the box already holds, so a new search needs Erase first.
    void Find(const char* letters) {
        QTest::mouseClick(form->txtFind_, Qt::LeftButton);
        QTest::keyClicks(form->txtFind_, QString::fromLatin1(letters));
    }
    void Erase(int count) {
        for (int i = 0; i < count; ++i) QTest::keyClick(form->txtFind_, Qt::Key_Backspace);
    }
    // Narrowing hides rows without removing them, so each row keeps its number.
    std::vector<int> Shown() const {
        std::vector<int> rows;
        for (int i = 0; i < form->lstNames->count(); ++i)
            if (!form->lstNames->item(i)->isHidden()) rows.push_back(i);
        return rows;
    }
    // The click makes the row current and the space bar then toggles its tick. The row must be
    // shown, since a hidden one has no place to click.
    void Tick(int row) {
        QListWidget* list = form->lstNames;
        const QRect place = list->visualItemRect(list->item(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, place.center());
        QTest::keyClick(list, Qt::Key_Space);
    }

    std::unique_ptr<frmAddressBook> form;
};

TEST_F(SupportFrmAddressBook, TypingNarrowsAndOkHandsBackTheTickedRows) {
    EXPECT_EQ(form->lstNames->item(0)->text().toStdString(), "Rita Fenwick <rita@fenwick.example>");
    // Capitals find "Fenwick", so the search ignores case.
    Find("FEN");
    EXPECT_EQ(Shown(), std::vector<int>{0});
    Tick(0);
    Erase(3);
    EXPECT_EQ(Shown(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(form->lstNames->item(0)->checkState(), Qt::Checked);
    // "home" occurs only in the address of row 2, so the search covers addresses as well as names.
    Find("home");
    EXPECT_EQ(Shown(), std::vector<int>{2});
    Tick(2);
    QTest::mouseClick(form->cmdOK, Qt::LeftButton);
    EXPECT_FALSE(form->isVisible());
    // Row 0 is hidden by "home" when OK is clicked, yet it is handed back, because ticks count and
    // not visibility.
    EXPECT_EQ(form->addresses, (std::vector<std::string>{"rita@fenwick.example", "o.b@home.example"}));
    EXPECT_EQ(form->names, (std::vector<std::string>{"Rita Fenwick", "Otto Brackley"}));
}

TEST_F(SupportFrmAddressBook, CancelHandsBackNone) {
    Find("otto");
    EXPECT_EQ(Shown(), (std::vector<int>{1, 2}));
    // A ticked row makes the empty results below mean that Cancel dropped it.
    Tick(1);
    QTest::mouseClick(form->cmdCancel, Qt::LeftButton);
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(form->addresses.empty());
    EXPECT_TRUE(form->names.empty());
}

}  // namespace
