// The view's window offscreen: keys, the clipboard and the wheel through Qt events, and
// screenshots of a section with tags shown and hidden.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "editor/core/qm_editor_doc.h"
#include "editor/core/tests/editor_fixture.h"
#include "editor/view/qt/editor_view_widget.h"
#include "editor/view/view_dialogs.h"
#include "platform/clipboard.h"
#include "platform/fault.h"
#include "platform/memory.h"
#include "platform/qt/qt_ui.h"
#include "platform/qt/qt_window.h"
#include "testkit/qt_environment.h"

namespace {

using namespace editor::view;

::testing::Environment* const kQt =
    ::testing::AddGlobalTestEnvironment(new testkit::QtApplicationEnvironment([] { ui::InstallQtEventLoop(); }));

// A path as the editor sees it; box.HostOf turns it into the real file inside the sandbox.
constexpr const char* kPath = "C:\\Jobs\\WIDGET.SEC";

// Opens a small section from a file in the sandbox and shows it in a real widget, so the tests can
// send Qt events and compare the written body, the caret or the clipboard. A test calls Open
// first, since doc and widget are null until then.
class EditorViewWidgetTest : public editor_test::EditorSandboxTest {
protected:
    void SetUp() override {
        EditorSandboxTest::SetUp();
        InstallTagFiles();
        frame.options.useXmlFormat = 0;
        // The editor keeps a pointer to this fixture's frame, so TearDown has to take it back
        // before the frame goes.
        editor::SetMainFrame(&frame);
        std::filesystem::create_directories(box.HostOf("C:\\Jobs"));
        win::SetClipboardStore(nullptr);
    }
    void TearDown() override {
        // The widget shows the document, so it goes first; the document goes while the main frame
        // is still set.
        widget.reset();
        doc.reset();
        editor::SetMainFrame(nullptr);
        EditorSandboxTest::TearDown();
    }
    // Writes the body behind a DOCTYPE line, opens it as a document and shows it. An ASSERT that
    // fails here leaves only this helper, not the test that called it.
    void Open(const std::string& body, int width = 480, int height = 200) {
        testkit::Sandbox::WriteHost(box.HostOf(kPath), "<!DOCTYPE SEC SYSTEM \"SECTION.INI\">" + body);
        doc = std::make_unique<editor::CQMEditorDoc>();
        ASSERT_EQ(1, doc->OpenFile(kPath));
        widget = std::make_unique<EditorViewWidget>();
        widget->resize(width, height);
        widget->show();
        ASSERT_TRUE(widget->Show(*doc));
        widget->setFocus();
        // Grabbing paints the widget at once, so the view has been drawn before a test sends its
        // first key or click.
        widget->grab();
    }
    // The body as it would be written, from the SEC tag on, without what stands before it. If
    // there is no such tag, substr throws, which fails the test.
    std::string Written() {
        std::string out;
        doc->WriteBody(out, 0, 0);
        return out.substr(out.find("<SEC>"));
    }
    // Offset of the first occurrence in the document's view text, or -1 when it is absent. Text
    // that occurs twice needs a longer search string.
    int At(const std::string& text) { return static_cast<int>(doc->View().find(text)); }
    // The caret put at the offset, then Shift+End as a person presses it.
    void SelectToLineEnd(int offset) {
        widget->View().SetCaretOffset(offset);
        // Shift is sent as a key of its own around End, besides being the modifier on it, just as
        // a keyboard delivers it.
        QTest::keyPress(widget.get(), Qt::Key_Shift, Qt::ShiftModifier);
        QTest::keyClick(widget.get(), Qt::Key_End, Qt::ShiftModifier);
        QTest::keyRelease(widget.get(), Qt::Key_Shift, Qt::NoModifier);
    }
    // Gives an empty string both when the clipboard cannot be opened and when it holds no text.
    // The text is copied out while the handle is locked and the clipboard open.
    static std::string Clipboard() {
        std::string text;
        if (!win::OpenClipboard(0)) return text;
        if (win::HANDLE h = win::GetClipboardData(win::CF_TEXT)) {
            text = static_cast<const char*>(win::GlobalLock(win::GlobalFromHandleValue(h)));
            win::GlobalUnlock(win::GlobalFromHandleValue(h));
        }
        win::CloseClipboard();
        return text;
    }

    // Members are destroyed in reverse order, so the frame outlives the document and the document
    // outlives the widget.
    editor::MainFrameValues frame;
    std::unique_ptr<editor::CQMEditorDoc> doc;
    std::unique_ptr<EditorViewWidget> widget;
};

// Two lines of text. The BRK between them comes back from Written as \x14\r\n, which is why the
// expected strings differ from this one.
const std::string kBody = "<SEC><PRT><TXT>abc def<BRK/>ghi</TXT></PRT></SEC>";

// Both characters must land in a single ADD element, so the second key has to extend the element
// that the first one made.
TEST_F(EditorViewWidgetTest, TypedTextGoesIntoAnAddedElementUnderMarking) {
    Open(kBody);
    doc->SetRevisionMarking(true);
    widget->View().SetCaretOffset(At("def"));
    QTest::keyClicks(widget.get(), "xy");
    EXPECT_EQ("<SEC><PRT><TXT>abc <ADD>xy</ADD>def\x14\r\nghi</TXT></PRT></SEC>", Written());
}

TEST_F(EditorViewWidgetTest, CtrlWithThreeDigitsTypesTheirCharacter) {
    Open(kBody);
    widget->View().SetCaretOffset(At("def"));
    // Ctrl is held down through the digits (pressing it again starts the count afresh).
    QTest::simulateEvent(widget.get(), true, Qt::Key_Control, Qt::ControlModifier, QString(), false, 0);
    // The digits are taken in threes: 065 gives character 65, "A", and 300 is above 255 and adds
    // nothing. Only the "A" is expected.
    for (Qt::Key key : {Qt::Key_0, Qt::Key_6, Qt::Key_5, Qt::Key_3, Qt::Key_0, Qt::Key_0}) {
        QTest::simulateEvent(widget.get(), true, key, Qt::ControlModifier, QString(), false, 0);
        QTest::simulateEvent(widget.get(), false, key, Qt::ControlModifier, QString(), false, 0);
    }
    QTest::simulateEvent(widget.get(), false, Qt::Key_Control, Qt::NoModifier, QString(), false, 0);
    EXPECT_EQ("<SEC><PRT><TXT>abc Adef\x14\r\nghi</TXT></PRT></SEC>", Written());
}

// The break after "def" ends the line, so "ghi" must not be in the copy.
TEST_F(EditorViewWidgetTest, ShiftEndThenCtrlCCopiesToTheLineEnd) {
    Open(kBody);
    SelectToLineEnd(At("def"));
    QTest::keyClick(widget.get(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ("def", Clipboard());
}

// The room for a copy never had: five attempts, then the box, and the clipboard as it was.
TEST_F(EditorViewWidgetTest, ACopyWithoutRoomIsReportedAfterFiveAttempts) {
    Open(kBody);
    SelectToLineEnd(At("def"));
    QTest::keyClick(widget.get(), Qt::Key_C, Qt::ControlModifier);
    // The first copy leaves a known text on the clipboard. The second selects "abc def", so a
    // failed copy that still changed the clipboard would show in the last check.
    ASSERT_EQ("def", Clipboard());
    SelectToLineEnd(At("abc"));
    win::fault::ArmAlways("editor.alloc");
    // The answer is set up before the key is sent, because the box comes up while the key is being
    // handled.
    box.Ui().AnswerMessage(win::IDOK, "Unable to copy selected table data.  Please contact Quillmark support.");
    QTest::keyClick(widget.get(), Qt::Key_C, Qt::ControlModifier);
    // Cleared before the checks, as an ASSERT that fails would leave the test with the fault still
    // armed.
    win::fault::Clear();
    // One prompt in all: the repeated attempts must not each raise a box.
    ASSERT_EQ(1u, box.Ui().Prompts().size());
    EXPECT_EQ("Could Not Copy Table", box.Ui().Prompts().back().title);
    EXPECT_EQ(static_cast<win::UINT>(win::MB_OK | win::MB_ICONWARNING), box.Ui().Prompts().back().type);
    EXPECT_EQ("def", Clipboard());
}

// Right moves the caret past the "d", Backspace removes it, and Return puts a break where it
// stood, so "def" ends up as "ef" on a line of its own.
TEST_F(EditorViewWidgetTest, BackspaceAndEnterAndTheArrows) {
    Open(kBody);
    widget->View().SetCaretOffset(At("def"));
    QTest::keyClick(widget.get(), Qt::Key_Right);
    QTest::keyClick(widget.get(), Qt::Key_Backspace);
    QTest::keyClick(widget.get(), Qt::Key_Return);
    EXPECT_EQ("<SEC><PRT><TXT>abc \x14\r\nef\x14\r\nghi</TXT></PRT></SEC>", Written());
}

TEST_F(EditorViewWidgetTest, TheWheelWithControlIsPassedOn) {
    Open(kBody);
    const QPointF at(20, 20);
    // An angle delta of -120 is one notch towards the user. The two events differ only in the
    // Control modifier.
    QWheelEvent plain(at, widget->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QWheelEvent control(at, widget->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::ControlModifier,
                        Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget.get(), &plain);
    QApplication::sendEvent(widget.get(), &control);
    EXPECT_TRUE(plain.isAccepted());
    // An event left unaccepted is what Qt offers to the parent widget, so this is how the wheel
    // with Control gets past the view.
    EXPECT_FALSE(control.isAccepted());
}

TEST_F(EditorViewWidgetTest, AClickPlacesTheCaretAndShowsIt) {
    Open(kBody);
    // The point is near the left edge at the height of the second line, so the caret is expected
    // before its first character.
    QTest::mouseClick(widget.get(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 30));
    EXPECT_EQ(At("ghi"), widget->View().CaretOffset());
}

// How many pixels of the image are mostly red and blue (the magenta of section references).
int MagentaPixels(const QImage& image) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Both channels must beat green by more than 60, so white, grey and black never count,
            // while a paler edge pixel such as 200, 130, 200 still does.
            if (c.red() > c.green() + 60 && c.blue() > c.green() + 60) ++n;
        }
    }
    return n;
}

// Counts the dark pixels in the rows from top up to, but not including, bottom. Both must lie
// within the image.
int InkPixels(const QImage& image, int top, int bottom) {
    int n = 0;
    for (int y = top; y < bottom; ++y) {
        for (int x = 0; x < image.width(); ++x) n += image.pixelColor(x, y).lightness() < 128 ? 1 : 0;
    }
    return n;
}

// A row whose pixels are dark across most of the width: a page line.
bool HasDarkRow(const QImage& image, int from, int to) {
    for (int y = from; y < to; ++y) {
        int dark = 0;
        for (int x = 0; x < image.width(); ++x) dark += image.pixelColor(x, y).lightness() < 100 ? 1 : 0;
        // In an image 480 pixels wide a row needs more than 360 dark pixels, far more than a line
        // of text puts into one row.
        if (dark > image.width() * 3 / 4) return true;
    }
    return false;
}

TEST_F(EditorViewWidgetTest, ScreenshotsWithTagsShownAndHidden) {
    const std::string body =
        "<SEC><PRT><TXT>See <SRF>02 10 00</SRF> for the rest.<BRK/>Second line<PGE>After "
        "the break</TXT></PRT></SEC>";
    Open(body);
    const std::filesystem::path folder = QM_SCREENSHOT_DIR;
    std::filesystem::create_directories(folder);
    // Taken before the view option changes; the checks below compare the two pictures, so they
    // depend on this order.
    const QImage hidden = widget->grab().toImage();
    ASSERT_TRUE(hidden.save(QString::fromStdString((folder / "editor_view_tags_hidden.png").string()), "PNG"));
    widget->View().OnViewOption(kViewTags);
    const QImage shown = widget->grab().toImage();
    ASSERT_TRUE(shown.save(QString::fromStdString((folder / "editor_view_tags_shown.png").string()), "PNG"));

    // The section reference is coloured even while the tags are hidden, and showing the tags must
    // add more of that colour.
    EXPECT_GT(MagentaPixels(hidden), 20);
    EXPECT_GT(MagentaPixels(shown), MagentaPixels(hidden));
    // The top 16 rows hold the first line, where the shown tags must add more than 100 dark
    // pixels.
    EXPECT_GT(InkPixels(shown, 0, 16), InkPixels(hidden, 0, 16) + 100);
    // The page break draws a line across the view below the first rows. The second check makes
    // sure that a dark edge at the top of the widget is not what was found.
    EXPECT_TRUE(HasDarkRow(hidden, 8, 60));
    EXPECT_FALSE(HasDarkRow(hidden, 0, 6));
}

}  // namespace

namespace {

// The context menu as Qt shows it, at the caret in a hyperlink and over a selection.
TEST_F(EditorViewWidgetTest, ContextMenuScreenshots) {
    Open("<SEC><PRT><TXT>See <URL>example</URL> and more words here</TXT></PRT></SEC>");
    const std::filesystem::path folder = QM_SCREENSHOT_DIR;
    std::filesystem::create_directories(folder);
    // Builds the menu for the view's present caret or selection, checks its last caption and saves
    // a picture. The last caption tells the two menus apart, and also shows that the menu was
    // filled to its end.
    auto shoot = [&](const char* name, const char* last) {
        QMenu menu;
        const std::vector<ui::MenuItem> items = widget->View().BuildContextMenu();
        ui::FillMenu(menu, items);
        EXPECT_EQ(QString::fromLatin1(last), menu.actions().back()->text());
        menu.popup(widget->mapToGlobal(QPoint(20, 20)));
        // Lets the popup be shown and laid out before it is grabbed.
        QApplication::processEvents();
        const QImage image = menu.grab().toImage();
        // A menu with few or no items would be lower than this.
        EXPECT_GT(image.height(), 200);
        ASSERT_TRUE(image.save(QString::fromStdString((folder / name).string()), "PNG"));
        menu.close();
    };
    // One character into the link's text, so the caret is inside the link and not at its edge.
    widget->View().SetCaretOffset(At("example") + 1);
    shoot("editor-context-caret.png", "&Attributes");
    // Ten characters cover "more words".
    widget->View().SetSelection(At("more"), At("more") + 10);
    shoot("editor-context-selection.png", "C&hange Case...\tAlt+K");
}

// Right-clicks on the view's window as the window system delivers them, the menu shown
// as a QMenu and its item chosen with the keyboard: without a selection the caret goes
// under the pointer first, a selection stays as it is.
class EditorViewRightClick : public EditorViewWidgetTest {
protected:
    void SetUp() override {
        EditorViewWidgetTest::SetUp();
        // Puts a real QMenu in place of the handler that the base fixture runs with. The old one
        // is kept and put back before the base fixture is torn down.
        before_ = ui::SetMenuHandler(&ui::QtPopupMenu);
    }
    void TearDown() override {
        ui::SetMenuHandler(before_);
        EditorViewWidgetTest::TearDown();
    }
    // Right-clicks at the point and chooses the item of the command in the menu shown;
    // gives the menu's captions.
    QStringList RightClickChoosing(QPoint at, int command) {
        QStringList captions;
        // The menu is open while the mouse events below are still being handled, so this function
        // cannot choose from it directly. The timer fires inside the menu's loop and does the
        // choosing from there.
        auto* chooser = new QTimer(widget.get());
        chooser->setInterval(10);
        QObject::connect(chooser, &QTimer::timeout, [&, chooser] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            // The menu is not up yet; the next tick, 10 ms later, looks again.
            if (menu == nullptr) return;
            chooser->stop();
            QAction* item = nullptr;
            for (QAction* action : menu->actions()) {
                captions << action->text();
                // Each action carries its command number as its data, so the item is found by
                // command and not by caption.
                if (action->data().toInt() == command) item = action;
            }
            // Without the item the menu is dismissed, so the test goes on to fail.
            menu->setActiveAction(item);
            QTest::keyClick(menu, item != nullptr ? Qt::Key_Return : Qt::Key_Escape);
        });
        chooser->start();
        // Sent to the native window and not to the widget, so Qt itself produces the context menu
        // event, as it does for a real mouse.
        QTest::mousePress(widget->windowHandle(), Qt::RightButton, Qt::NoModifier, at);
        QTest::mouseRelease(widget->windowHandle(), Qt::RightButton, Qt::NoModifier, at);
        // The timer's function refers to this call's locals, so it must not outlive the call. The
        // events still waiting are handled after that, before the captions are returned.
        delete chooser;
        QApplication::processEvents();
        return captions;
    }
    // Where the caret shows when placed before the text, as a script places it.
    QPoint CaretPointAt(const std::string& text) {
        // Placing the caret is also a side effect that callers use. The view leaves the point in
        // the widget's clickPoint property, which is read straight afterwards.
        EXPECT_TRUE(widget->View().PlaceAtText("caret:" + text));
        return widget->property("clickPoint").toPoint();
    }

    ui::MenuHandler before_;
};

TEST_F(EditorViewRightClick, TheMenuAtTheLinkUnderThePointerBrowsesIt) {
    Open("<SEC><PRT><TXT>See <URL HREF=\"https://a.example\">example</URL> and more words here</TXT></PRT></SEC>");
    std::vector<int> posted;
    // Collects the commands the menu sends, so the test can check that the chosen one arrived
    // exactly once.
    widget->commandSink = [&](int command) { posted.push_back(command); };
    const QPoint link = CaretPointAt("example");
    // Moves the caret out of the link again, so that only the right-click can bring it back there.
    CaretPointAt("words");
    const QStringList captions = RightClickChoosing(link, 34972);
    EXPECT_TRUE(captions.contains(QStringLiteral("Browse to Hyperlink"))) << captions.join('|').toStdString();
    EXPECT_EQ(std::vector<int>{34972}, posted);
    EXPECT_GE(widget->View().CaretOffset(), At("example")) << "inside the link, after its hidden tag";
    EXPECT_LT(widget->View().CaretOffset(), At(" and more"));
}

TEST_F(EditorViewRightClick, ASelectionStaysAndGetsItsMenu) {
    Open("<SEC><PRT><TXT>See <URL HREF=\"https://a.example\">example</URL> and more words here</TXT></PRT></SEC>");
    std::vector<int> posted;
    widget->commandSink = [&](int command) { posted.push_back(command); };
    // This point lies in the link and outside the selection. The link's own item must still be
    // missing from the menu, because the selection decides which menu is shown.
    const QPoint elsewhere = CaretPointAt("ample");
    widget->View().SetSelection(At("more"), At("more") + 10);
    const QStringList captions = RightClickChoosing(elsewhere, 34703);
    EXPECT_TRUE(captions.contains(QStringLiteral("C&hange Case...\tAlt+K"))) << captions.join('|').toStdString();
    EXPECT_FALSE(captions.contains(QStringLiteral("Browse to Hyperlink")));
    EXPECT_EQ(std::vector<int>{34703}, posted);
    EXPECT_TRUE(widget->View().SelectionShown());
}

TEST_F(EditorViewWidgetTest, CtrlGAsksForThePage) {
    Open("<SEC><PRT><TXT>one<BRK/>two<PGE>three</TXT></PRT></SEC>");
    // Ctrl+G runs the form before keyClick returns, so the answer has to be waiting beforehand.
    box.Ui().AnswerForm("CGoTo", [](ui::ModalForm& form) {
        dynamic_cast<CGoTo&>(form).OnOK("2");
        return win::IDOK;
    });
    QTest::keyClick(widget.get(), Qt::Key_G, Qt::ControlModifier);
    // Page 2 is expected to begin at the line that holds the page break, so the caret goes to
    // "two" and not to "three".
    EXPECT_EQ(At("two"), widget->View().CaretOffset());
    EXPECT_TRUE(box.Ui().Done());
}

// Works the Qt dialog that the next modal loop shows, once it is up.
void WhenTheDialogShows(std::function<void(QDialog&)> work) {
    QTimer::singleShot(0, [work] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(nullptr, dialog);
        work(*dialog);
    });
}

TEST_F(EditorViewWidgetTest, TheGoToDialogReadsItsEntry) {
    Open(kBody);
    int page = 1;
    // The dialog works on the caller's variable: OK writes the entry into it, and Cancel leaves it
    // alone, so the second run must still find 12.
    CGoTo dialog(page);
    WhenTheDialogShows([](QDialog& d) {
        EXPECT_EQ("Go To Page", d.windowTitle().toStdString());
        auto* edit = d.findChild<QLineEdit*>("c73");
        ASSERT_NE(nullptr, edit);
        EXPECT_EQ("1", edit->text().toStdString());
        EXPECT_EQ(6, edit->maxLength());
        edit->setText("12");
        d.accept();
    });
    EXPECT_EQ(win::IDOK, dialog.RunModal());
    EXPECT_EQ(12, page);
    WhenTheDialogShows([](QDialog& d) { d.reject(); });
    EXPECT_EQ(win::IDCANCEL, dialog.RunModal());
    EXPECT_EQ(12, page);
}

TEST_F(EditorViewWidgetTest, TheSpecifierNotesDialogListsTheNoteLines) {
    Open("<SEC><PRT><TXT>a<NTE>one<BRK/>two</NTE>b</TXT></PRT></SEC>");
    // The caret is put just after the "a", where the note begins. The break inside the note must
    // split it into two rows.
    CClipView dialog(*doc, false, At("a") + 1, 3);
    WhenTheDialogShows([](QDialog& d) {
        EXPECT_EQ("Specifier Notes", d.windowTitle().toStdString());
        auto* list = d.findChild<QListWidget*>("c4001");
        ASSERT_NE(nullptr, list);
        ASSERT_EQ(2, list->count());
        EXPECT_EQ("one", list->item(0)->text().toStdString());
        EXPECT_EQ("two", list->item(1)->text().toStdString());
        d.accept();
    });
    dialog.RunModal();
}

}  // namespace
