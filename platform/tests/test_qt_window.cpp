/*
 * Drives Qt widgets, the Qt event loop and the Qt clipboard through Win32-style calls and checks
 * that both sides agree. Most tests build a widget, get an HWND for it from ui::RegisterWindow,
 * act through that handle and read the result back from the Qt object. Text on the Win32 side is
 * Windows-1252 bytes and on the Qt side a QString, so expected values are spelled differently on
 * each side. Messages that are sent act at once, while posted ones and timers need the loop that
 * RunUntil turns.
 */
#include <gtest/gtest.h>

#include "platform/tests/qt_fixture.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QUrl>
#include <cstring>
#include <filesystem>
#include <memory>

#include "platform/clipboard.h"
#include "platform/memory.h"
#include "platform/qt/qt_clipboard.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/qt_ui.h"
#include "platform/qt/qt_window.h"
#include "testkit/sandbox.h"

namespace {

using namespace win;

// Runs the event loop until done() holds; the loop ends on its own after a minute, so a
// lost event fails the test instead of hanging it.
template <class Done>
void RunUntil(Done done) {
    // The loop is declared before the timer, so the timer and its lambda, which refers to the
    // loop, are destroyed first.
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, [&] {
        if (done()) loop.quit();
    });
    // An interval of 0 fires on every pass of the loop, so done() is tested between events.
    check.start(0);
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    loop.exec();
}

TEST(QtWindowMessages, ListBoxAnswersItsMessages) {
    QListWidget list;
    const HWND hwnd = ui::RegisterWindow(&list);
    // Index 0 inserts in front, so "C:\" pushes "Jobs" down to 1; index -1 appends, which gives 2.
    EXPECT_EQ(0, SendMessage(hwnd, LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>("Jobs")));
    EXPECT_EQ(0, SendMessage(hwnd, LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>("C:\\")));
    EXPECT_EQ(2, SendMessage(hwnd, LB_INSERTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("Caf\xE9")));
    EXPECT_EQ(3, SendMessage(hwnd, LB_GETCOUNT, 0, 0));
    EXPECT_EQ("Caf\xE9", ui::fromQt(list.item(2)->text()));
    EXPECT_EQ("C:\\", ui::fromQt(list.item(0)->text()));
    // A list view message means nothing to a list box and is answered with 0.
    EXPECT_EQ(0, SendMessage(hwnd, LVM_GETCOLUMNWIDTH, 0, 0));
}

TEST(QtWindowMessages, ListViewColumnsAndStyle) {
    QTreeWidget view;
    view.setColumnCount(2);
    view.setColumnWidth(1, 90);
    const HWND hwnd = ui::RegisterWindow(&view);
    EXPECT_EQ(90, SendMessage(hwnd, LVM_GETCOLUMNWIDTH, 1, 0));
    EXPECT_EQ(TRUE, SendMessage(hwnd, LVM_SETCOLUMNWIDTH, 0, 140));
    EXPECT_EQ(140, view.columnWidth(0));
    // The view has columns 0 and 1 only, so column 5 is refused.
    EXPECT_EQ(FALSE, SendMessage(hwnd, LVM_SETCOLUMNWIDTH, 5, 140));
    const LRESULT style = SendMessage(hwnd, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0);
    // The old style is read first and ORed in, so other bits would survive; reading back exactly
    // 0x20 shows that none were set.
    SendMessage(hwnd, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, style | 0x20);
    EXPECT_EQ(0x20, SendMessage(hwnd, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0));
    EXPECT_EQ(QAbstractItemView::SelectRows, view.selectionBehavior());
    EXPECT_EQ(TRUE, SendMessage(hwnd, LVM_SETITEMCOUNT, 701, 0));
}

TEST(QtWindowMessages, EditControlCutsPastesAndUndoes) {
    QLineEdit edit;
    edit.setText("01 10 00");
    // Cutting acts on the selection, and the two pastes below need the text that the cut leaves on
    // the clipboard.
    edit.selectAll();
    const HWND hwnd = ui::RegisterWindow(&edit);
    EXPECT_EQ(TRUE, SendMessage(hwnd, WM_CUT, 0, 0));
    EXPECT_EQ("", ui::fromQt(edit.text()));
    EXPECT_EQ(TRUE, SendMessage(hwnd, WM_PASTE, 0, 0));
    EXPECT_EQ(TRUE, SendMessage(hwnd, WM_PASTE, 0, 0));
    EXPECT_EQ("01 10 0001 10 00", ui::fromQt(edit.text()));
    // One undo takes back only the second paste, so a single copy of the text remains.
    EXPECT_EQ(TRUE, SendMessage(hwnd, EM_UNDO, 0, 0));
    EXPECT_EQ("01 10 00", ui::fromQt(edit.text()));
    edit.selectAll();
    EXPECT_EQ(TRUE, SendMessage(hwnd, WM_CLEAR, 0, 0));
    EXPECT_EQ("", ui::fromQt(edit.text()));
}

TEST(QtWindowMessages, ToolBarButtonIsCheckedByItsCommand) {
    QToolBar bar;
    QAction* marks = bar.addAction("Revisions");
    // The message finds its button by this property, not by position or caption; no action carries
    // 34113, so that call gives FALSE.
    marks->setProperty("qmCommand", 34112);
    const HWND hwnd = ui::RegisterWindow(&bar);
    EXPECT_EQ(TRUE, SendMessage(hwnd, TB_CHECKBUTTON, 34112, 1));
    EXPECT_TRUE(marks->isChecked());
    EXPECT_EQ(FALSE, SendMessage(hwnd, TB_CHECKBUTTON, 34113, 1));
}

TEST(QtWindows, TopLevelWindowIsFoundWalkedRestoredAndGone) {
    // Held by a unique_ptr so that the test can destroy the window midway; the list and the dialog
    // are its children and go with it.
    auto main = std::make_unique<QWidget>();
    main->setWindowTitle(ui::toQt("Quillmark - Caf\xE9"));
    ui::SetWindowClass(main.get(), "ThunderRT6FormDC");
    auto* list = new QListWidget(main.get());
    main->show();
    const HWND hwnd = ui::RegisterWindow(main.get());
    ASSERT_NE(0u, hwnd);
    const HWND child = ui::RegisterWindow(list);
    EXPECT_EQ(hwnd, FindWindow("ThunderRT6FormDC", "Quillmark - Caf\xE9"));
    // The title must match as a whole; the beginning of it finds nothing.
    EXPECT_EQ(0u, FindWindow("ThunderRT6FormDC", "Quillmark"));
    EXPECT_EQ(child, GetWindow(hwnd, GW_CHILD));
    EXPECT_EQ(child, GetWindow(child, GW_HWNDFIRST));
    EXPECT_EQ(0u, GetWindow(child, GW_HWNDNEXT));
    // A QDialog with a parent is still a window of its own, so the parent counts as its owner,
    // while the embedded list has none.
    auto* dialog = new QDialog(main.get());
    dialog->setWindowTitle("Print");
    const HWND owned = ui::RegisterWindow(dialog);
    EXPECT_EQ(owned, FindWindow(nullptr, "Print"));
    EXPECT_EQ(hwnd, GetWindow(owned, GW_OWNER));
    EXPECT_EQ(0u, GetWindow(child, GW_OWNER));
    main->showMinimized();
    EXPECT_EQ(TRUE, OpenIcon(hwnd));
    EXPECT_FALSE(main->isMinimized());
    EXPECT_EQ(TRUE, SetForegroundWindow(hwnd));
    FlashWindow(hwnd, TRUE);
    // Deleting the window deletes the list too, and both handles must stop being valid without any
    // call to unregister them.
    main.reset();
    EXPECT_EQ(FALSE, IsWindow(hwnd));
    EXPECT_EQ(FALSE, IsWindow(child));
}

// The timer callback is a plain function with no place for user data, so it records its ids here;
// the test clears them first.
std::vector<std::uintptr_t> g_ticks;
void Ticked(HWND, UINT, std::uintptr_t id, DWORD) { g_ticks.push_back(id); }

TEST(QtWindowLoop, TimersAndPostedMessagesRunOnTheQtLoop) {
    g_ticks.clear();
    QListWidget list;
    const HWND hwnd = ui::RegisterWindow(&list);
    // Only the pointer is queued, so the text must outlive the call, as a literal does. The count
    // of 0 below shows that nothing is delivered before the loop runs.
    EXPECT_EQ(TRUE, PostMessage(hwnd, LB_INSERTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("posted")));
    EXPECT_EQ(0, list.count());
    EXPECT_EQ(5u, SetTimer(hwnd, 5, 10, &Ticked));
    RunUntil([] { return g_ticks.size() >= 3; });
    EXPECT_EQ(1, list.count());
    EXPECT_EQ(TRUE, KillTimer(hwnd, 5));
    // Taken after KillTimer: another pass over the pending events must add no tick.
    const std::size_t ticks = g_ticks.size();
    QCoreApplication::processEvents();
    EXPECT_EQ(ticks, g_ticks.size());
    EXPECT_EQ((std::vector<std::uintptr_t>(ticks, 5)), g_ticks);
}

TEST(QtWindowLoop, KeyStateFollowsTheKeyEvents) {
    QLineEdit edit;
    EXPECT_EQ(0, GetKeyState(VK_F1));
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QApplication::sendEvent(&edit, &press);
    // The top bit of the 16-bit state means "down", which makes the value negative.
    EXPECT_LT(GetKeyState(VK_F1), 0);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_F1, Qt::NoModifier);
    QApplication::sendEvent(&edit, &release);
    // The mask keeps the down bit and the toggle bit: after one press and release the key is up
    // and toggled, which leaves 1.
    EXPECT_EQ(1, GetKeyState(VK_F1) & 0x8001);
}

TEST(QtClipboard, TextCrossesAsWindows1252BothWays) {
    QGuiApplication::clipboard()->setText(QString::fromUtf8("Caf\u00e9 \u20ac"));
    ASSERT_EQ(TRUE, OpenClipboard(0));
    const HANDLE text = GetClipboardData(CF_TEXT);
    ASSERT_NE(0u, text);
    EXPECT_EQ("Caf\xE9 \x80", std::string(static_cast<const char*>(GlobalLock(GlobalFromHandleValue(text)))));
    GlobalUnlock(GlobalFromHandleValue(text));
    EXPECT_EQ(TRUE, EmptyClipboard());
    HGLOBAL block = GlobalAlloc(GHND, 8);
    // Five bytes are the four characters and the terminator; 0x93 and 0x94 are the curly quotes in
    // Windows-1252.
    std::memcpy(GlobalLock(block), "\x93ok\x94", 5);
    GlobalUnlock(block);
    // The clipboard owns the block from here on, so the test does not free it.
    EXPECT_NE(0u, SetClipboardData(CF_TEXT, GlobalHandleValue(block)));
    EXPECT_EQ(TRUE, CloseClipboard());
    EXPECT_EQ(QString::fromUtf8("\u201cok\u201d"), QGuiApplication::clipboard()->text());
}

TEST(QtClipboard, FilesCrossAsLocalFileUrls) {
    testkit::Sandbox box;
    const std::filesystem::path host = box.DriveFolder('C') / "Jobs" / "b.sec";
    // The Qt clipboard takes ownership of the data, so there is no delete.
    auto* data = new QMimeData;
    data->setUrls({QUrl::fromLocalFile(QString::fromStdString(host.string())), QUrl("https://example.invalid/x.sec")});
    QGuiApplication::clipboard()->setMimeData(data);
    ASSERT_EQ(TRUE, OpenClipboard(0));
    EXPECT_EQ(CF_HDROP, EnumClipboardFormats(0));
    const HANDLE drop = GetClipboardData(CF_HDROP);
    // Index 0xFFFFFFFF asks for the number of files; it is 1 because the web address is not a
    // local file.
    EXPECT_EQ(1u, DragQueryFile(drop, 0xFFFFFFFFu, nullptr, 0));
    char name[64] = {};
    DragQueryFile(drop, 0, name, sizeof name);
    EXPECT_EQ("C:\\Jobs\\b.sec", std::string(name));
    CloseClipboard();
}

}  // namespace
