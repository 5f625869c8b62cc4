// The column chooser driven through its controls, with the layout its caller stores.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QTreeWidget>

#include "explorer/base/Tools_SettingsStore.h"
#include "explorer/common/forms/Lib_ListView.h"
#include "explorer/common/forms/frmColumns.h"
#include "explorer/common/tests/forms_fixture.h"
#include "platform/qt/qt_text.h"

namespace {

// Each test hands scripted steps to Choose, which opens the column chooser over the fixture's list
// view, runs the steps on it and saves the layout when the form ends with OK. SetUp loads a layout
// of name and width pairs first, and the tests then compare the chooser's entries or the stored
// text. The list view belongs to the fixture, so a second Choose in one test starts from the
// columns the first one left.
const std::string kSlowDate = "Selecting the 'Section Date' column";
const std::string kSlowActivity = "Selecting the 'Preparing Activity' column";

struct Entry {
    std::string text;
    bool checked;
    int width;
    // EXPECT_EQ on whole vectors of entries needs this comparison; name, check mark and width must
    // all agree.
    bool operator==(const Entry&) const = default;
};

// GoogleTest finds this overload by argument lookup and prints a failed entry readably, for
// example "Title [x] 300".
void PrintTo(const Entry& e, std::ostream* os) { *os << e.text << (e.checked ? " [x] " : " [ ] ") << e.width; }

std::vector<Entry> Entries(const frmColumns& form) {
    std::vector<Entry> entries;
    for (int i = 0; i < form.lstCols->count(); ++i) {
        const QListWidgetItem& item = *form.lstCols->item(i);
        entries.push_back({ui::fromQt(item.text()), item.checkState() == Qt::Checked, frmColumns::EntryWidth(item)});
    }
    return entries;
}

// The match is on the whole text, and value(0) gives nullptr when no entry has it. The tests
// dereference the result unchecked, so the name must be in the list.
QListWidgetItem* EntryNamed(frmColumns& form, const char* text) {
    return form.lstCols->findItems(text, Qt::MatchExactly).value(0);
}

class ColumnChooser : public formstest::FormsTest {
protected:
    void SetUp() override {
        FormsTest::SetUp();
        lv.show();
        Lib::GetColumns(lv, "Sections", "Name,100,Title,300,Date Modified,90");
    }
    // What the main window does: show the chooser, save and rebuild on OK.
    // The answers go to the message boxes the form shows.
    bool Choose(std::function<void(frmColumns&)> work, const std::vector<std::pair<int, std::string>>& answers = {}) {
        box.Ui().AnswerForm("frmColumns", [work](ui::ModalForm& f) {
            // The cast is to a reference, so a form of another type throws instead of giving a
            // null pointer.
            work(dynamic_cast<frmColumns&>(f));
            return 1;
        });
        // Answers are queued in the order the questions will come, before the form is shown.
        for (const auto& [id, text] : answers) box.Ui().AnswerMessage(id, text);
        frmColumns form(&lv, "Sections");
        ui::ShowModal(form);
        if (form.OK) Lib::SaveColumns(lv);
        return form.OK;
    }
    std::string Stored() const { return Tools::QMGetSetting("Quillmark", "Columns", "Sections", "<none>"); }
    QTreeWidget lv;
};

TEST_F(ColumnChooser, ListsTheShownColumnsThenTheOfferedOnes) {
    Choose([](frmColumns& form) {
        EXPECT_EQ(form.FormTitle(), "Column Headers - Sections");
        // "Name" is in the layout but not among the entries, so it can be neither moved nor
        // unchecked here. Columns that are not shown have width 0.
        EXPECT_EQ(Entries(form), (std::vector<Entry>{{"Title", true, 300},
                                                     {"Date Modified", true, 90},
                                                     {"Section Date", false, 0},
                                                     {"Preparing Activity", false, 0},
                                                     {"Specifier", false, 0},
                                                     {"Type", false, 0},
                                                     {"Division", false, 0}}));
        form.btnCancel->click();
    });
}

TEST_F(ColumnChooser, MovedEntryKeepsItsWidthAndIsStored) {
    EXPECT_TRUE(Choose([](frmColumns& form) {
        form.lstCols->setCurrentItem(EntryNamed(form, "Date Modified"));
        // "Date Modified" starts at row 1, below "Title", so one click already brings it to the
        // top.
        form.btnUp->click();
        form.btnUp->click();  // already first: nothing happens
        EntryNamed(form, "Type")->setCheckState(Qt::Checked);
        form.btnOK->click();
    }));
    // "Type" had width 0 as an unchecked entry and is stored with the header's default section
    // size. The unchecked entries between "Title" and "Type" leave no trace.
    EXPECT_EQ(Stored(),
              "Name,100,Date Modified,90,Title,300,Type," + std::to_string(lv.header()->defaultSectionSize()));
}

TEST_F(ColumnChooser, MoveDownWithoutAHighlightedEntryChangesNothing) {
    Choose([](frmColumns& form) {
        const std::vector<Entry> before = Entries(form);
        form.lstCols->clearSelection();
        // Qt keeps the current item apart from the selection, so both are cleared to leave no
        // entry to move.
        form.lstCols->setCurrentItem(nullptr);
        form.btnDown->click();
        EXPECT_EQ(Entries(form), before);
        // The last row, count() - 1, is the other case in which a move down has nowhere to go.
        form.lstCols->setCurrentItem(form.lstCols->item(form.lstCols->count() - 1));
        form.btnDown->click();
        EXPECT_EQ(Entries(form), before);
        form.btnOK->click();
    });
    EXPECT_EQ(Stored(), "Name,100,Title,300,Date Modified,90");
}

TEST_F(ColumnChooser, SlowColumnsAreAskedAboutOnEveryOK) {
    EXPECT_TRUE(Choose(
        [](frmColumns& form) {
            EntryNamed(form, "Section Date")->setCheckState(Qt::Checked);
            EntryNamed(form, "Preparing Activity")->setCheckState(Qt::Checked);
            form.btnOK->click();
            // click() returns after the handler has run, so the effect of answering No can be
            // checked while the steps are still running.
            EXPECT_EQ(EntryNamed(form, "Section Date")->checkState(), Qt::Unchecked);
        },
        {{win::IDNO, kSlowDate}, {win::IDYES, kSlowActivity}}));
    // The form itself counts as the first prompt, so two questions make three and the first
    // question stands at index 1.
    ASSERT_EQ(box.Ui().Prompts().size(), 3u);
    EXPECT_EQ(box.Ui().Prompts()[1].title, "Section Date");
    EXPECT_EQ(box.Ui().Prompts()[1].type, win::MB_YESNO | win::MB_ICONQUESTION);
    const std::string defaultWidth = std::to_string(lv.header()->defaultSectionSize());
    EXPECT_EQ(Stored(), "Name,100,Title,300,Date Modified,90,Preparing Activity," + defaultWidth);
    // Shown already, the slow column is asked about again.
    EXPECT_TRUE(Choose([](frmColumns& form) { form.btnOK->click(); }, {{win::IDNO, kSlowActivity}}));
    // Answering No also drops a column that was already shown, which takes the layout back to the
    // one SetUp loaded.
    EXPECT_EQ(Stored(), "Name,100,Title,300,Date Modified,90");
}

TEST_F(ColumnChooser, CancelLeavesTheListViewAsItWas) {
    EXPECT_FALSE(Choose([](frmColumns& form) {
        EntryNamed(form, "Title")->setCheckState(Qt::Unchecked);
        form.btnCancel->click();
    }));
    EXPECT_EQ(lv.columnCount(), 3);
    EXPECT_EQ(Stored(), "<none>");
}

}  // namespace
