// The editor tools' windows offscreen, worked through their controls against the files
// and the document, each with its screenshot screenshots/editor-<Form>.png.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <filesystem>
#include <memory>
#include <string>

#include "editor/core/editor_app.h"
#include "editor/core/library_bindings.h"
#include "editor/core/qm_editor_doc.h"
#include "editor/core/tests/editor_fixture.h"
#include "editor/view/attribute_dialogs.h"
#include "editor/view/bracket_dialog.h"
#include "editor/view/change_case.h"
#include "editor/view/find_tags.h"
#include "editor/view/qm_editor_view.h"
#include "editor/view/qt/attribute_dialogs_qt.h"
#include "editor/view/qt/font_dialog_qt.h"
#include "editor/view/qt/margins_qt.h"
#include "editor/view/qt/preview_view.h"
#include "editor/view/qt/ref_wizard_dialog.h"
#include "editor/view/qt/search_dialogs_qt.h"
#include "editor/view/qt/spell_dialog_qt.h"
#include "editor/view/qt/table_properties_qt.h"
#include "editor/view/qt/tailoring_qt.h"
#include "editor/view/search_dialogs.h"
#include "editor/view/tag_dialog.h"
#include "libs/spell/spell_dialogs.h"
#include "platform/cp1252.h"
#include "platform/gdi/recording_surface.h"
#include "platform/modules.h"
#include "platform/paths.h"

namespace {

using namespace editor::view;

// The executable's one QApplication comes from the view widget's tests beside these.

constexpr const char* kToolWindowsPath = "C:\\Jobs\\TOOLS.SEC";

// The dark pixels of a window as it shows: its captions and frames.
int InkOf(QWidget& window) {
    // The widget is rendered into an image and each pixel whose HSL lightness, from 0 to 255, is
    // below 100 counts as one. A blank light window therefore gives a count near zero even when
    // its size is right.
    const QImage image = window.grab().toImage();
    int ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) ink += image.pixelColor(x, y).lightness() < 100 ? 1 : 0;
    return ink;
}

// Each test opens a small document, builds the toolkit-free dialog object, runs its OnInitDialog
// and then lays a Qt window over it. The controls are driven by object name, and the results are
// read back from the dialog, the document or the profile files.
class ToolWindowsTest : public editor_test::EditorDocumentTest {
protected:
    void SetUp() override {
        EditorDocumentTest::SetUp();
        char old[win::MAX_PATH + 1] = {};
        // The current folder outlasts a single test, so it is kept here and put back in TearDown.
        win::GetCurrentDirectory(sizeof old, old);
        oldFolder = old;
        win::SetCurrentDirectory("C:\\Jobs");
    }
    void TearDown() override {
        win::SetCurrentDirectory(oldFolder.c_str());
        // The document goes before the base fixture is torn down. Left to the member's own
        // destructor, it would be destroyed only after TearDown, when the base's surroundings have
        // already been taken apart.
        doc.reset();
        EditorDocumentTest::TearDown();
    }
    void Open(const std::string& body) {
        // The body is written behind a fixed document type line naming SECTION.INI, the same
        // profile file that Key reads, so tests pass only the markup from SEC inwards.
        testkit::Sandbox::WriteHost(box.HostOf(kToolWindowsPath), "<!DOCTYPE SEC SYSTEM \"SECTION.INI\">" + body);
        doc = std::make_unique<editor::CQMEditorDoc>();
        ASSERT_EQ(1, doc->OpenFile(kToolWindowsPath));
    }
    // Shows the window and saves what it shows.
    void Screenshot(QWidget& window, const std::string& form) {
        window.show();
        // Showing a window queues layout and paint events; they are handled here so that the
        // picture has the final geometry.
        QApplication::processEvents();
        const std::filesystem::path folder = QM_SCREENSHOT_DIR;
        std::filesystem::create_directories(folder);
        const QImage image = window.grab().toImage();
        // A window that was never laid out would still save as a tiny picture, so the width is
        // checked as well as the saving.
        EXPECT_GT(image.width(), 100);
        ASSERT_TRUE(image.save(QString::fromStdString((folder / ("editor-" + form + ".png")).string()), "PNG"));
    }
    template <class T>
    T* Child(QWidget& window, const char* name) {
        // Children are found by object name, which for most dialogs is "c" and the control's
        // number. The failure message carries the name because the same helper serves every
        // lookup.
        T* found = window.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(nullptr, found) << name;
        return found;
    }
    std::string Key(const char* section, const char* key) {
        // The default "(none)" tells a deleted or never written entry from one that holds an empty
        // text.
        return editor::CQMEditorApp::GetProfileString(section, key, "(none)", 64, "SECTION.INI");
    }
    std::unique_ptr<editor::CQMEditorDoc> doc;
    std::string oldFolder;
};

TEST_F(ToolWindowsTest, AddTailorTakesTheListsNamesAndWritesTheKnownNames) {
    // Two names come from the file and DELTA comes from the document, so the list has three rows,
    // with ALPHA first and GAMMA last.
    testkit::Sandbox::WriteHost(box.HostOf("C:\\Jobs\\tailor.tag"), "ALPHA\nGAMMA\n");
    Open("<SEC><PRT><TAI OPT=\"DELTA\">Part one</TAI></PRT></SEC>");
    std::string names;
    // The names string is taken by reference and holds the result after OK.
    CAddTailor dialog(*doc, names, 40, 40, nullptr, CAddTailor::kAdd, nullptr);
    dialog.OnInitDialog();
    CAddTailorWindow window(dialog, nullptr, nullptr);
    auto* list = Child<QListWidget>(window, "c4001");
    ASSERT_EQ(3, list->count());
    list->item(0)->setSelected(true);
    list->item(2)->setSelected(true);
    EXPECT_EQ(QStringLiteral("ALPHA,GAMMA"), Child<QLineEdit>(window, "c73")->text());
    Screenshot(window, "CAddTailor");
    // Typed text replaces the names picked from the list. It is lower case and out of order on
    // purpose: the result is upper-cased but keeps the typed order, BETA before ALPHA.
    Child<QLineEdit>(window, "c73")->setText(QStringLiteral("beta,alpha"));
    Child<QPushButton>(window, "c1")->click();
    EXPECT_EQ(QDialog::Accepted, window.result());
    EXPECT_EQ("BETA,ALPHA", names);
    // The file gains BETA in sorted place and ALPHA is not doubled. DELTA, known only from the
    // document, is not written because it was not among the names taken.
    EXPECT_EQ("ALPHA\nBETA\nGAMMA\n", testkit::Sandbox::ReadHost(box.HostOf("C:\\Jobs\\tailor.tag")));
}

TEST_F(ToolWindowsTest, TailorShowsTheOptionsAndTakesTheSelection) {
    Open("<SEC><PRT><TAI OPT=\"ALT\">Part</TAI> <TAI OPT=\"BASE\">one</TAI></PRT></SEC>");
    // The second argument is the starting state of the show-on-edit choice; the click on c4012
    // below turns this 1 into the 0 read at the end.
    CTailor dialog(*doc, 1);
    // The dialog gathers its data here, before the window is built, because the window's controls
    // are expected to be filled as soon as it exists.
    dialog.OnInitDialog();
    CTailorWindow window(dialog, nullptr, nullptr);
    auto* list = Child<QListWidget>(window, "c4001");
    ASSERT_EQ(2, list->count());
    EXPECT_TRUE(list->item(1)->isSelected());
    // Only the second option is deselected, so after OK the document must hold 0 for BASE and
    // still 1 for ALT.
    list->item(1)->setSelected(false);
    Child<QCheckBox>(window, "c4012")->click();
    Screenshot(window, "CTailor");
    // The list has to grow with the window: of 600 pixels in width it must take more than 500.
    window.resize(600, 450);
    QApplication::processEvents();
    EXPECT_GT(list->width(), 500);
    Child<QPushButton>(window, "c1")->click();
    EXPECT_EQ(0, doc->TailoringOptions()[1].selected);
    EXPECT_EQ(1, doc->TailoringOptions()[0].selected);
    EXPECT_EQ(0, dialog.ShowOnEdit());
}

TEST_F(ToolWindowsTest, SpellRangeDialogFollowsTheSelection) {
    int range = 0;
    CSpell dialog(range, true, false);
    dialog.OnInitDialog();
    CSpellWindow window(dialog, nullptr, nullptr);
    EXPECT_FALSE(Child<QRadioButton>(window, "c54")->isEnabled());
    EXPECT_TRUE(Child<QRadioButton>(window, "c55")->isChecked());
    Screenshot(window, "CSpell");
    // The choice reaches the caller's range at the click, without OK, since the dialog was given
    // the variable by reference.
    Child<QRadioButton>(window, "c57")->click();
    EXPECT_EQ(kRangeEntire, range);
}

// The spell engine's own windows, from its dialog library in the program folder: the check
// dialog with the word and its suggestions, and the options dialog over the switches.
TEST_F(ToolWindowsTest, TheSpellEnginesWindowsShowTheWordAndTheSwitches) {
    const win::HMODULE module = win::LoadLibrary("SSCE5332Dialogs");
    ASSERT_NE(0u, module);
    // GetProcAddress returns an untyped address, so the cast alone decides how the function is
    // called; the Fn types must match what the library exports.
    auto check = reinterpret_cast<ssce::CheckWindowFn>(win::GetProcAddress(module, "SSCE_CheckWindow"));
    auto options = reinterpret_cast<ssce::OptionsWindowFn>(win::GetProcAddress(module, "SSCE_OptionsWindow"));
    ASSERT_NE(nullptr, check);
    ASSERT_NE(nullptr, options);
    // The call below is modal and does not return until its form is closed, so the answer is
    // registered first. The handler runs while the form is open, and its return value becomes the
    // form's result.
    box.Ui().AnswerForm("SpellCheckDialog", [this](ui::ModalForm& form) {
        // The form arrives as the toolkit-free ModalForm and is cast across to its widget side; a
        // form that is no QWidget would throw bad_cast here.
        auto& window = dynamic_cast<QWidget&>(form);
        EXPECT_EQ("concrete", ui::fromQt(Child<QLineEdit>(window, "changeTo")->text()));
        EXPECT_EQ(2, Child<QListWidget>(window, "suggestions")->count());
        Screenshot(window, "SpellCheckDialog");
        return static_cast<int>(ssce::kAnswerIgnore);
    });
    // The change-to text is filled in by the caller, and the handler expects to find exactly this
    // text and the two suggestions in the controls.
    ssce::CheckChoice choice{.word = "concreet", .suggestions = {"concrete", "concert"}, .changeTo = "concrete"};
    EXPECT_EQ(ssce::kAnswerIgnore, check(&choice));
    box.Ui().AnswerForm("SpellOptionsDialog", [this](ui::ModalForm& form) {
        auto& window = dynamic_cast<QWidget&>(form);
        Screenshot(window, "SpellOptionsDialog");
        return win::IDCANCEL;
    });
    ssce::Switches switches;
    // The handler answered IDCANCEL, which the options call reports as false.
    EXPECT_FALSE(options(&switches));
}

TEST_F(ToolWindowsTest, MarginsWindowChecksOnLeavingAndStoresOnOk) {
    Open("<SEC><PRT>Part one</PRT></SEC>");
    // The margins are held in inches. The dialog takes these variables by reference, so top can be
    // read back after OK.
    double top = 1.0, bottom = 1.0;
    int tabs = 3;
    CFmtMarg dialog(*doc, top, bottom, tabs, 1);
    dialog.OnInitDialog();
    CFmtMargWindow window(dialog, nullptr, nullptr);
    auto* topBox = Child<QLineEdit>(window, "c4021");
    // Numbers are shown with two decimals and padded to five characters, hence the leading blank
    // in " 1.00".
    EXPECT_EQ(QStringLiteral(" 1.00"), topBox->text());
    EXPECT_FALSE(Child<QLineEdit>(window, "c4033")->isEnabled());
    Child<QRadioButton>(window, "c4028")->click();
    // Switching to millimetres converts the text on show: 1.00 inch times 25.4 gives 25.40.
    EXPECT_EQ(QStringLiteral("25.40"), topBox->text());
    // The expected message is registered before the field is left, because the box appears during
    // the emit below. The upper limit of 4.00 inches reads as 101.60 mm, so 101.70 is just beyond
    // it.
    box.Ui().AnswerMessage(win::IDOK, "Margin value of 101.70 is out of the acceptable range ( 0.00 to 101.60).");
    topBox->setText(QStringLiteral("101.70"));
    // setText does not emit editingFinished, so the signal that leaving the field would send is
    // raised by hand.
    emit topBox->editingFinished();
    // Back in inches before the new value is typed; 1.01 would otherwise be read as millimetres.
    Child<QRadioButton>(window, "c4027")->click();
    topBox->setText(QStringLiteral("1.01"));
    emit topBox->editingFinished();
    Child<QComboBox>(window, "c70")->setCurrentIndex(1);
    EXPECT_TRUE(Child<QLineEdit>(window, "c4033")->isEnabled());
    Screenshot(window, "CFmtMarg");
    Child<QPushButton>(window, "c1")->click();
    // OK writes the profile entry as it stood in the box and also updates the caller's number, so
    // both are checked.
    EXPECT_EQ("1.01", Key("MARGINS", "TOP"));
    EXPECT_DOUBLE_EQ(1.01, top);
}

// The Name list's index of a tag.
int TagIndex(const CFmtFont& dialog, const std::string& name) {
    // The position in Entries is also the row in the Name combo box, so the result can go straight
    // to setCurrentIndex or ShowTagFont; -1 means the tag is not offered.
    for (std::size_t i = 0; i < dialog.Entries().size(); ++i)
        if (dialog.Entries()[i].def->Name() == name) return static_cast<int>(i);
    return -1;
}

void Pick(QListWidget* list, const char* text) {
    // Rows are chosen by their exact text, since a row's position in the face list depends on the
    // fonts at hand.
    const auto found = list->findItems(QString::fromLatin1(text), Qt::MatchExactly);
    ASSERT_FALSE(found.isEmpty()) << text;
    list->setCurrentItem(found.front());
}

TEST_F(ToolWindowsTest, FontWindowWritesInheritedStylesAndColoursOnOk) {
    Open("<SEC><PRT>Part one</PRT></SEC>");
    CFmtFont dialog(*doc);
    dialog.OnInitDialog();
    EXPECT_EQ(-1, TagIndex(dialog, "PGE"));  // empty tags are not offered
    CFmtFontWindow window(dialog, nullptr, nullptr);
    auto* faces = Child<QListWidget>(window, "c1581");
    // No tag is chosen yet, so there is nothing for a face to apply to and the list stays
    // disabled.
    EXPECT_FALSE(faces->isEnabled());
    EXPECT_EQ(QStringLiteral("(Inherit)"), faces->item(0)->text());
    // Sizes are padded to three characters, and the exact match in Pick as well as ApplyFont work
    // with that padded form.
    EXPECT_EQ(QStringLiteral("  8"), Child<QListWidget>(window, "c1582")->item(1)->text());
    // The tag has to be chosen before any style, because the controls edit the font of the tag on
    // show.
    Child<QComboBox>(window, "c1580")->setCurrentIndex(TagIndex(dialog, "PRT"));
    EXPECT_EQ(QStringLiteral("PRT"), Child<QLabel>(window, "c4035")->text());
    Pick(faces, "(Inherit)");
    Pick(Child<QListWidget>(window, "c1582"), "(Inherit)");
    Child<QCheckBox>(window, "c1590")->click();
    // Superscript and subscript exclude each other.
    Child<QCheckBox>(window, "c1595")->click();
    Child<QCheckBox>(window, "c1594")->click();
    EXPECT_FALSE(Child<QCheckBox>(window, "c1595")->isChecked());
    // The second click clears the box again, so neither raised nor lowered text ends up in the
    // stored entry.
    Child<QCheckBox>(window, "c1594")->click();
    Child<QComboBox>(window, "c1583")->setCurrentIndex(3);
    Screenshot(window, "CFmtFont");
    Child<QPushButton>(window, "c1")->click();
    // With face and size both inherited, the entry still has to be written because the bold style
    // differs: face "Inherit", size 0, then the style.
    EXPECT_EQ("Inherit,0,BOLD,INHERIT", Key("FONTS", "PRT"));
    EXPECT_EQ("RED,WHITE", Key("COLORS", "PRT"));

    // Black on white deletes the colours; "(Inherit)" without styles deletes the font.
    CFmtFont again(*doc);
    again.OnInitDialog();
    again.ShowTagFont(TagIndex(again, "PRT"));
    EXPECT_EQ(3, again.ForegroundIndex());
    EXPECT_TRUE(again.State().bold);
    // Dropping bold leaves a font that inherits everything, and row 0 gives black on white.
    // Neither needs an entry, so OK removes both instead of writing defaults.
    again.Toggle(CFmtFont::Style::kBold);
    again.OnForeground(0);
    again.OnOK();
    EXPECT_EQ("(none)", Key("FONTS", "PRT"));
    EXPECT_EQ("(none)", Key("COLORS", "PRT"));
}

TEST_F(ToolWindowsTest, FontCancelRestoresFontsUnlessDefaultsWereRestored) {
    Open("<SEC><PRT>Part one</PRT></SEC>");
    CFmtFont dialog(*doc);
    dialog.OnInitDialog();
    const int prt = TagIndex(dialog, "PRT");
    dialog.ShowTagFont(prt);
    // This is a copy of the optional record, so the changes made below do not alter the value
    // compared at the end.
    const auto before = dialog.Entries()[static_cast<std::size_t>(prt)].def->FontRecord();
    dialog.ApplyFont("Courier New", " 20");
    // ApplyFont changes the tag's live definition at once, before OK. The size " 20" is stored as
    // the height -20.
    EXPECT_EQ(-20, dialog.Entries()[static_cast<std::size_t>(prt)].def->FontRecord()->height);
    EXPECT_EQ(win::IDCANCEL, dialog.OnCancel());
    const auto after = dialog.Entries()[static_cast<std::size_t>(prt)].def->FontRecord();
    // A tag may have no font record of its own, so presence is compared first and the heights only
    // when both exist.
    ASSERT_EQ(before.has_value(), after.has_value());
    if (before && after) {
        EXPECT_EQ(before->height, after->height);
    }
    // Restoring the defaults cannot be cancelled: OnCancel then answers IDOK where it gave
    // IDCANCEL for the plain font change above.
    dialog.OnDefaultAll();
    EXPECT_EQ(win::IDOK, dialog.OnCancel());
}

TEST_F(ToolWindowsTest, FontFaceListFindsFacesIgnoringCaseAndFallsBackToTheFirst) {
    editor::FontFaceList faces;
    // The last face is read at Count() - 1 below, which needs at least one face in the list.
    ASSERT_GT(faces.Count(), 0u);
    // An index equal to the count is one past the end and gives null.
    EXPECT_EQ(nullptr, faces.GetFaceName(faces.Count()));
    const std::string last = faces.GetFaceName(faces.Count() - 1);
    // The name is looked up in lower case but comes back in the list's own spelling.
    EXPECT_EQ(last, faces.GetLogFont(win::LowerCase(last)).lfFaceName);
    EXPECT_STREQ(faces.GetFaceName(0), faces.GetLogFont("No Such Face").lfFaceName);
}

TEST_F(ToolWindowsTest, ReferenceWizardBuildsOneReferenceOfTheIdentifiersChosen) {
    // The application is handed a bare pointer to this local object, so the pointer is cleared at
    // the end of the test before the object goes.
    editor::CQmPrep32Dll prep;
    editor::CQMEditorApp::SetPrep(&prep);
    // One organization with two identifiers, so the counts in the window's label can be told
    // apart: 1 organization, then 2 identifiers.
    Open(
        "<SEC><PRT><SPT><TTL>1.1   REFERENCES</TTL><REF><ORG>Alpha Board (AB)</ORG><RID>AB 1</RID><RTL>Walls</RTL>"
        "<RID>AB 2</RID><RTL>Floors</RTL></REF></SPT></PRT></SEC>");
    // The wizard outlives both windows below, and the second is opened over the same wizard,
    // markup and flags as the first.
    RefWizard wizard(doc.get(), 0, RefWizard::kReference, {});
    std::string markup;
    int flags = 0;
    {
        CTRef window(wizard, markup, flags, nullptr, nullptr);
        EXPECT_EQ(QStringLiteral("Reference Wizard - Select Reference"), window.windowTitle());
        QTreeWidget* tree = window.Tree();
        ASSERT_EQ(3, tree->topLevelItemCount());
        EXPECT_EQ(QStringLiteral("Other Files"), tree->topLevelItem(2)->text(0));
        // A null current item must stop the test here, since the next lines read its text and its
        // children.
        ASSERT_NE(nullptr, tree->currentItem());
        EXPECT_EQ(QStringLiteral("This File"), tree->currentItem()->text(0));
        EXPECT_TRUE(Child<QLabel>(window, "c4010")->text().startsWith(QStringLiteral("1 Organization Found")));
        ASSERT_EQ(1, window.List()->topLevelItemCount());
        // An organization is listed by the short form in its parentheses, "AB" from "Alpha Board
        // (AB)".
        EXPECT_EQ(QStringLiteral("AB"), window.List()->topLevelItem(0)->text(0));
        // Going down from the file to its organization switches the list from organizations to
        // that organization's identifiers.
        tree->setCurrentItem(tree->currentItem()->child(0));
        ASSERT_EQ(2, window.List()->topLevelItemCount());
        EXPECT_EQ(QStringLiteral("2 Reference Identifiers Found for Alpha Board (AB)"),
                  Child<QLabel>(window, "c4010")->text());
        window.List()->selectAll();
        Screenshot(window, "CTRef");
        Child<QPushButton>(window, "c1")->click();
        EXPECT_EQ(QDialog::Accepted, window.result());
    }
    // Both rows come out in a single REF with the organization given once. A pair of \x14 bytes
    // follows the organization and each title.
    EXPECT_EQ(
        "<REF><ORG>Alpha Board (AB)</ORG>\x14\x14<RID>AB 1</RID><RTL>Walls</RTL>\x14\x14<RID>AB 2</RID>"
        "<RTL>Floors</RTL>\x14\x14</REF>",
        markup);
    EXPECT_EQ(0, flags);

    // Don't Show ticks Use Empty Tags, and OK closes without a selection.
    CTRef again(wizard, markup, flags, nullptr, nullptr);
    // The first root is selected instead of the organization, so no identifier is chosen when OK
    // is pressed.
    again.Tree()->setCurrentItem(again.Tree()->topLevelItem(0));
    Child<QCheckBox>(again, "c4012")->click();
    EXPECT_TRUE(Child<QCheckBox>(again, "c4013")->isChecked());
    Child<QPushButton>(again, "c1")->click();
    EXPECT_EQ(QDialog::Accepted, again.result());
    // Both boxes are ticked, which gives 3. The markup left over from the first window must be
    // emptied, or the caller would insert the old reference again.
    EXPECT_EQ(3, flags);
    EXPECT_EQ("", markup);
    editor::CQMEditorApp::SetPrep(nullptr);
}

// The smallest grid the properties page needs: three rows, each ending its own block, so no row
// spans into the next.
class ThreeRows : public TablePropertyGrid {
public:
    int GetNumberRows() const override { return 3; }
    int GetRowBlockEnd(int row) const override { return row; }
};

TEST_F(ToolWindowsTest, TablePropertiesWindowKeepsOneRowThatIsNoHeader) {
    ThreeRows grid;
    COptTablePage dialog(grid);
    // The width is set before OnInitDialog so that the window opens with it in its box.
    dialog.width = 50;
    dialog.OnInitDialog();
    COptTablePageWindow window(dialog, nullptr, nullptr);
    EXPECT_EQ(50, Child<QSpinBox>(window, "c4021")->value());
    EXPECT_EQ(3, Child<QComboBox>(window, "c4022")->currentIndex());
    Screenshot(window, "COptTablePage");
    // The size check in Screenshot would pass for an empty window too, so the drawn pixels are
    // counted as well.
    EXPECT_GT(InkOf(window), 400) << "the labels and boxes are drawn";
    // One row must remain that is no header, so a table of 3 rows allows at most 2. The value 3 is
    // refused with a message and the window stays unaccepted; 2 then passes.
    Child<QSpinBox>(window, "c4020")->setValue(3);
    box.Ui().AnswerMessage(win::IDOK, "You may not specify more than 2 header rows");
    Child<QPushButton>(window, "c1")->click();
    EXPECT_NE(QDialog::Accepted, window.result());
    Child<QSpinBox>(window, "c4020")->setValue(2);
    Child<QComboBox>(window, "c4030")->setCurrentIndex(2);
    Child<QPushButton>(window, "c1")->click();
    EXPECT_EQ(QDialog::Accepted, window.result());
    EXPECT_EQ(2, dialog.headerRows);
    EXPECT_EQ(2, dialog.borderStyle);
}

TEST_F(ToolWindowsTest, InsertTableWindowTakesTheSizeAndTheBorders) {
    CTable dialog;
    dialog.OnInitDialog();
    CTableWindow window(dialog, nullptr, nullptr);
    EXPECT_EQ(QStringLiteral("Insert Table"), window.windowTitle());
    Screenshot(window, "CTable");
    EXPECT_GT(InkOf(window), 400) << "the labels and boxes are drawn";
    // The control numbers have their own meaning in each window: c4020 is the column count here
    // but the header rows in the table properties.
    Child<QSpinBox>(window, "c4020")->setValue(5);
    Child<QSpinBox>(window, "c4021")->setValue(6);
    Child<QComboBox>(window, "c4030")->setCurrentIndex(1);
    Child<QPushButton>(window, "c1")->click();
    EXPECT_EQ(QDialog::Accepted, window.result());
    // The dialog object still holds the accepted values after the window has closed, and the
    // caller reads the table's size and borders from it.
    EXPECT_EQ(5, dialog.columns);
    EXPECT_EQ(6, dialog.rows);
    EXPECT_EQ(1, dialog.borderStyle);
}

TEST_F(ToolWindowsTest, PreviewShowsThePagesUpToTheLast) {
    // The PGE tag breaks the text, which makes exactly two pages.
    Open("<SEC><PRT><TXT>first page<PGE>second page</TXT></PRT></SEC>");
    // The recording surface writes into this string, so the string is declared before the host and
    // outlives it.
    std::string drawn;
    BareViewHost host(win::gdi::MakeRecordingSurface(drawn), 600, 240);
    CQMEditorView view;
    ASSERT_TRUE(view.OnInitialUpdate(*doc, host));
    CPreviewView window(view, nullptr);
    // It opens on the caret's page.
    while (Child<QPushButton>(window, "prev")->isEnabled()) Child<QPushButton>(window, "prev")->click();
    EXPECT_EQ(1, window.Page());
    EXPECT_TRUE(Child<QPushButton>(window, "next")->isEnabled());
    EXPECT_FALSE(Child<QPushButton>(window, "prev")->isEnabled());
    // The picture is copied now, because the label shows another page and another scale later, and
    // its width is compared after zooming in.
    const QImage first = Child<QLabel>(window, "page1")->pixmap().toImage();
    ASSERT_FALSE(first.isNull());
    // Small text is smoothed to greys, so a pixel counts as dark below 110 of 255. More than 20
    // such pixels mean that text was drawn and not just an empty sheet.
    int dark = 0;
    for (int y = 0; y < first.height(); ++y)
        for (int x = 0; x < first.width(); ++x) dark += qGray(first.pixel(x, y)) < 110 ? 1 : 0;
    EXPECT_GT(dark, 20);
    Child<QPushButton>(window, "next")->click();
    EXPECT_EQ(2, window.Page());
    EXPECT_EQ(2, window.LastPage());
    // On the last page there is no next one, so the button is disabled, as "prev" is on page 1.
    EXPECT_FALSE(Child<QPushButton>(window, "next")->isEnabled());
    Child<QPushButton>(window, "zoomIn")->click();
    EXPECT_GT(Child<QLabel>(window, "page1")->pixmap().width(), first.width());
    Screenshot(window, "CPreviewView");
    Child<QPushButton>(window, "print")->click();
    // The button is checked only through the choice the window records.
    EXPECT_TRUE(window.PrintChosen());
}

}  // namespace

namespace {

// Adds the dialogs that belong to a tag in the text. Tests register the Qt makers, ask for a
// dialog through the toolkit-free Make functions and cast the result to its window.
class ElementDialogsTest : public ToolWindowsTest {
protected:
    void TearDown() override {
        // The makers are shared by the whole program, so they are cleared for the next test, which
        // must register its own.
        SetAttributeDialogMakers({});
        SetFindTagsDialogMaker(nullptr);
        ToolWindowsTest::TearDown();
    }
    editor::StackEntry* FirstEntry(const std::string& name) {
        for (int p = 0; p < doc->Length(); ++p) {
            // Plain characters and markers share one buffer; only a marker byte starts something
            // that can be decoded.
            if (!editor::IsMarkerByte(doc->Text()[p])) continue;
            editor::StackEntry* e = editor::DecodeMarker(doc->Text() + p);
            if (e != nullptr && e->GetTagName() == name) return e;
            // The whole marker is stepped over, with the loop's own increment as the last byte, so
            // that the bytes inside it are not taken for the start of another marker. A marker
            // that decodes to null is skipped the same way.
            p += editor::kMarkerLength - 1;
        }
        return nullptr;
    }
};

TEST_F(ElementDialogsTest, IndentWindowStaysOpenOnARefusedAmount) {
    Open("<SEC><PRT><TXT INDENT=\"0.50\">words</TXT></PRT></SEC>");
    // The makers must be registered before MakeIndentDialog is called, as the Qt window comes from
    // them.
    RegisterAttributeDialogs(nullptr);
    editor::StackEntry* txt = FirstEntry("TXT");
    std::unique_ptr<CIndentDlg> dialog = MakeIndentDialog(*doc, txt, "INDENT", "Indentation", -0.33);
    // The dialog comes back as its toolkit-free type; the cast finds the QDialog side of the same
    // object, which the unique_ptr still owns.
    auto* window = dynamic_cast<QDialog*>(dialog.get());
    ASSERT_NE(nullptr, window);
    EXPECT_EQ(QStringLiteral("Tag: TXT (Text)"), window->windowTitle());
    EXPECT_EQ(QStringLiteral("Specify Indentation Amount:"), Child<QLabel>(*window, "c64")->text());
    auto* edit = Child<QLineEdit>(*window, "c73");
    EXPECT_EQ(QStringLiteral("0.50"), edit->text());
    EXPECT_EQ(5, edit->maxLength());
    Screenshot(*window, "CIndentDlg");
    edit->setText(QStringLiteral("4.5"));
    // 4.5 fits the five characters allowed but lies above 4.00, so it is OK that refuses it and
    // not the field. The answer to the message is registered before the click that raises it.
    box.Ui().AnswerMessage(win::IDOK, "Indentation value of 4.50 is out of the acceptable range (-0.16 to 4.00)");
    Child<QPushButton>(*window, "c1")->click();
    // Visibility can be tested here because Screenshot has shown the window; a refused value must
    // leave it open.
    EXPECT_TRUE(window->isVisible());
    edit->setText(QStringLiteral("1.25"));
    Child<QPushButton>(*window, "c1")->click();
    EXPECT_EQ(QDialog::Accepted, window->result());
    EXPECT_EQ("1.25", txt->GetAttribute("INDENT"));
}

TEST_F(ElementDialogsTest, HyperlinkWindowSetsTheAddress) {
    Open("<SEC><PRT><TXT>see <URL>site</URL></TXT></PRT></SEC>");
    RegisterAttributeDialogs(nullptr);
    editor::StackEntry* url = FirstEntry("URL");
    std::unique_ptr<CURLDlg> dialog = MakeUrlDialog(*doc, *url, doc->Length(), nullptr);
    auto* window = dynamic_cast<QDialog*>(dialog.get());
    ASSERT_NE(nullptr, window);
    EXPECT_EQ(QStringLiteral("Specify Hyperlink"), window->windowTitle());
    auto* edit = Child<QLineEdit>(*window, "c196");
    // The tag has no HREF yet, so the field opens with the start of an address instead of being
    // empty.
    EXPECT_EQ(QStringLiteral("http://"), edit->text());
    EXPECT_NE(nullptr, Child<QPushButton>(*window, "c197"));
    Screenshot(*window, "CURLDlg");
    edit->setText(QStringLiteral("https://example.test/spec"));
    Child<QPushButton>(*window, "c1")->click();
    EXPECT_EQ(QDialog::Accepted, window->result());
    // The address is written to the tag's entry in the document itself, where the pointer found
    // earlier sees it.
    EXPECT_EQ("https://example.test/spec", url->GetAttribute("HREF"));
}

TEST_F(ElementDialogsTest, FindTagsWindowEnablesOkOnceATagIsChosen) {
    Open("<SEC><PRT><TXT>words</TXT></PRT></SEC>");
    RegisterFindTagsDialog(nullptr);
    std::unique_ptr<CFindTags> dialog = MakeFindTagsDialog(*doc);
    auto* window = dynamic_cast<QDialog*>(dialog.get());
    ASSERT_NE(nullptr, window);
    auto* ok = Child<QPushButton>(*window, "c1");
    EXPECT_FALSE(ok->isEnabled());
    auto* list = Child<QComboBox>(*window, "c70");
    // The list offers descriptions while the label beside it gives the tag's name, so "Text" is
    // chosen and "TXT" is shown.
    list->setCurrentIndex(list->findText(QStringLiteral("Text")));
    EXPECT_EQ(QStringLiteral("TXT"), Child<QLabel>(*window, "c64")->text());
    EXPECT_TRUE(ok->isEnabled());
    // The two choices come back after OK as kEndTags and as a search that does not cover the
    // entire file.
    Child<QRadioButton>(*window, "c58")->click();
    Child<QRadioButton>(*window, "c1425")->click();
    Screenshot(*window, "CFindTags");
    ok->click();
    EXPECT_EQ(QDialog::Accepted, window->result());
    // The tag is remembered in angle brackets in quillsgml.ini, whereas the label shows the bare
    // name.
    EXPECT_EQ("<TXT>", editor::CQMEditorApp::GetProfileString("FIND", "FINDTAG", "", 64, "quillsgml.ini"));
    EXPECT_EQ(kEndTags, dialog->settings.tagType);
    EXPECT_EQ(0, dialog->settings.entireFile);
}

}  // namespace

namespace {

// The search, bracket, case and tag windows as the view's makers give them.
class SearchWindowsTest : public ToolWindowsTest {
protected:
    void SetUp() override {
        ToolWindowsTest::SetUp();
        // Registered in SetUp because the tests of this group ask the makers for their windows
        // straight away.
        RegisterSearchDialogs(nullptr);
    }
    void TearDown() override {
        // Clears the makers of all the dialog families and not just the search ones, so that no
        // window of this group is left for other tests, and does so before the base fixture is
        // torn down.
        SetSearchDialogMakers({});
        SetCaseDialogMaker(nullptr);
        SetBracketDialogMaker(nullptr);
        SetTagDialogMaker(nullptr);
        SetFindTagsDialogMaker(nullptr);
        SetAttributeDialogMakers({});
        ToolWindowsTest::TearDown();
    }
    template <class Form>
    static QDialog& WindowOf(const std::unique_ptr<Form>& form) {
        // The reference points into the object the caller's unique_ptr owns, so that pointer has
        // to stay alive while the window is used.
        auto* window = dynamic_cast<QDialog*>(form.get());
        EXPECT_NE(nullptr, window);
        return *window;
    }
    static QStringList ComboItems(QComboBox* combo) {
        QStringList items;
        // The rows keep their order, so a comparison also proves which proposal comes first.
        for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
        return items;
    }
};

TEST_F(SearchWindowsTest, FindProposesTheSelectionBeforeTheHistory) {
    // The history is written before the dialog is made, since the dialog reads it while it is
    // being built.
    editor::CQMEditorApp::WriteProfileString("FIND", "FIND0", "primer", "quillsgml.ini");
    std::unique_ptr<CFind> find = CurrentSearchDialogMakers().find("coat, two");
    QDialog& window = WindowOf(find);
    EXPECT_EQ(QStringLiteral("Find"), window.windowTitle());
    auto* text = Child<QComboBox>(window, "c70");
    EXPECT_EQ((QStringList{"coat, two", "primer"}), ComboItems(text));
    EXPECT_FALSE(Child<QCheckBox>(window, "c1410")->isEnabled()) << "punctuation rules out a whole word";
    EXPECT_TRUE(Child<QCheckBox>(window, "c1415")->isChecked());
    EXPECT_TRUE(Child<QRadioButton>(window, "c1430")->isChecked());
    Screenshot(window, "CFind");
    // Going from "coat, two" to the single word "primer" must enable the whole-word box again, so
    // the rule is applied at each change and not just at opening.
    text->setCurrentIndex(1);
    EXPECT_TRUE(Child<QCheckBox>(window, "c1410")->isEnabled());
}

TEST_F(SearchWindowsTest, ReplaceShowsTheRedlineNoteOnlyWithRevisionsShown) {
    editor::CQMEditorApp::WriteProfileString("FIND", "REPL0", "sealer", "quillsgml.ini");
    std::unique_ptr<CReplace> hidden = CurrentSearchDialogMakers().replace("", false);
    // Neither window is shown at this point, so the note's own hidden state is read; isVisible
    // would be false in both cases.
    EXPECT_TRUE(Child<QLabel>(WindowOf(hidden), "c67")->isHidden());
    std::unique_ptr<CReplace> shown = CurrentSearchDialogMakers().replace("primer", true);
    QDialog& window = WindowOf(shown);
    EXPECT_EQ(QStringLiteral("Replace"), window.windowTitle());
    EXPECT_FALSE(Child<QLabel>(window, "c67")->isHidden());
    // The replacement list holds only its own history: the proposed search text "primer" does not
    // appear in it.
    EXPECT_EQ((QStringList{"sealer"}), ComboItems(Child<QComboBox>(window, "c71")));
    EXPECT_TRUE(Child<QCheckBox>(window, "c1420")->isChecked());
    EXPECT_EQ(QStringLiteral("Change &All"), Child<QPushButton>(window, "c1435")->text());
    Screenshot(window, "CReplace");
}

TEST_F(SearchWindowsTest, TheConfirmationAsksWithItsThreeButtons) {
    std::unique_ptr<CReplaceMes> confirm =
        CurrentSearchDialogMakers().confirm(win::RECT{40, 40, 120, 56}, win::RECT{0, 0, 800, 600});
    QDialog& window = WindowOf(confirm);
    EXPECT_EQ(QStringLiteral("Replace"), window.windowTitle());
    // The numbers are the standard Windows button results: 6 for Yes, 7 for No and 2 for Cancel.
    EXPECT_EQ(QStringLiteral("&Yes"), Child<QPushButton>(window, "c6")->text());
    EXPECT_EQ(QStringLiteral("&No"), Child<QPushButton>(window, "c7")->text());
    EXPECT_EQ(QStringLiteral("&Cancel"), Child<QPushButton>(window, "c2")->text());
    Screenshot(window, "CReplaceMes");
}

TEST_F(SearchWindowsTest, BracketShowsItsDetailsAndShortensWithoutThem) {
    BracketScanState state;
    // The window opens with its details on show, so the button offers to hide them and the full
    // height can be measured first.
    state.detailsShown = 1;
    state.found = 3;
    state.edited = 1;
    std::unique_ptr<CBracket> bracket = MakeBracketDialog(state, {"eggshell", "satin", "semi-gloss"}, true);
    QDialog& window = WindowOf(bracket);
    EXPECT_EQ(QStringLiteral("Replace Bracketed Text"), window.windowTitle());
    EXPECT_EQ(3, Child<QListWidget>(window, "c4001")->count());
    EXPECT_EQ(QStringLiteral("&Close"), Child<QPushButton>(window, "c2")->text());
    EXPECT_TRUE(Child<QPushButton>(window, "c52")->isEnabled());
    EXPECT_EQ(QStringLiteral("Hide &Details"), Child<QPushButton>(window, "c51")->text());
    // Counts are padded to four digits, so 3 reads "0003".
    EXPECT_EQ(QStringLiteral("Found: 0003"), Child<QLabel>(window, "c64")->text());
    Screenshot(window, "CBracket");
    // The full height is taken before the click; afterwards the pending events are handled so that
    // the new layout is in force when the heights are compared.
    const int full = window.height();
    Child<QPushButton>(window, "c51")->click();
    QApplication::processEvents();
    EXPECT_EQ(QStringLiteral("Show &Details"), Child<QPushButton>(window, "c51")->text());
    EXPECT_LT(window.height(), full);
    Screenshot(window, "CBracket-short");
}

TEST_F(SearchWindowsTest, ChangeCaseChecksTheRememberedMode) {
    // The remembered mode 4 stands for Title Case, the button c57 that must be checked when the
    // dialog opens.
    editor::CQMEditorApp::WriteProfileString("QMEditor", "LAST_CASE_CHANGE", "4", "quillsgml.ini");
    std::unique_ptr<CCase> changeCase = MakeCaseDialog();
    QDialog& window = WindowOf(changeCase);
    EXPECT_EQ(QStringLiteral("Change Case"), window.windowTitle());
    EXPECT_EQ(QStringLiteral("Title Case"), Child<QRadioButton>(window, "c57")->text());
    EXPECT_TRUE(Child<QRadioButton>(window, "c57")->isChecked());
    Screenshot(window, "CCase");
    Child<QRadioButton>(window, "c54")->click();
    // The mode follows the click at once, without OK.
    EXPECT_EQ(kLowerCase, changeCase->mode);
}

TEST_F(SearchWindowsTest, InsertTagNamesTheChosenTag) {
    Open("<SEC><PRT><TXT>words</TXT></PRT></SEC>");
    std::unique_ptr<CTag> tag = MakeTagDialog(*doc, false);
    QDialog& window = WindowOf(tag);
    EXPECT_EQ(QStringLiteral("Insert Tag"), window.windowTitle());
    auto* list = Child<QComboBox>(window, "c70");
    // The document's own root, "Section", is not offered for insertion; findText gives -1 for a
    // text that is not in the list.
    EXPECT_EQ(-1, list->findText(QStringLiteral("Section")));
    list->setCurrentIndex(list->findText(QStringLiteral("Text")));
    EXPECT_EQ(QStringLiteral("TXT"), Child<QLabel>(window, "c64")->text());
    Screenshot(window, "CTag");
}

}  // namespace
