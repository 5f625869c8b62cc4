/*
 * Exercises the window calls against windows and an event loop held in memory, so no display is
 * needed and time moves only when a test advances it. The fixture installs its own loop, registers
 * windows through Make and gives access to their state through Of, which lets a test compare what
 * a call answers with what it changed. Window procedures and timer callbacks are plain functions
 * without a context argument, so they record into globals that each test clears before use. The
 * last tests stand apart from the fixture and cover the login name and the functions that user32
 * exports.
 */
#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/last_error.h"
#include "platform/modules.h"
#include "platform/user_name.h"
#include "platform/window.h"
#include "platform/window_memory.h"

namespace {

using namespace win;

// Windows of one test, closed when it ends, on a fresh in-memory loop.
class WindowTest : public ::testing::Test {
protected:
    // SetEventLoop hands back the loop it replaces, which is kept so that the destructor can put
    // it back.
    WindowTest() { previous_ = SetEventLoop(loop); }
    // The windows go while this test's loop is still installed, and only then does the former loop
    // return. A test may have destroyed one of them itself, as TimerOfADestroyedWindowEnds does,
    // so DestroyMemoryWindow can meet a handle that is already gone.
    ~WindowTest() override {
        for (HWND h : made_) DestroyMemoryWindow(h);
        SetEventLoop(previous_);
    }
    // Registers a window with fixed contents and returns its handle. The fixture keeps both the
    // handle and a shared reference to the object.
    HWND Make(ControlKind kind, std::string className = "Control", std::string title = "", HWND parent = 0) {
        auto w = std::make_shared<MemoryWindow>();
        w->kind = kind;
        w->className = std::move(className);
        w->title = std::move(title);
        w->parent = parent;
        // A window kind with a parent is a top-level window owned by it.
        w->control = parent != 0 && kind != ControlKind::Window;
        // Column 1 is 80 wide and there is no column 7, which the list view rows of the message
        // table rely on.
        w->columnWidths = {100, 80};
        // One button with the id 34112, not checked. The tool bar tests use this id for success
        // and 9 for a button that does not exist.
        w->buttons = {{34112, false}};
        HWND h = AddMemoryWindow(w);
        made_.push_back(h);
        windows_.push_back(w);
        return h;
    }
    // Only for live handles that came from Make: the result of the lookup is dereferenced
    // directly, and the cast to MemoryWindow is not checked at run time.
    MemoryWindow& Of(HWND h) { return static_cast<MemoryWindow&>(*FindWindowObject(h)); }

    std::shared_ptr<MemoryEventLoop> loop = std::make_shared<MemoryEventLoop>();

private:
    std::shared_ptr<EventLoop> previous_;
    std::vector<HWND> made_;
    // Shared ownership keeps the window objects alive until the fixture ends, even after their
    // handles are destroyed.
    std::vector<std::shared_ptr<MemoryWindow>> windows_;
};

// One row of the message table as the system sends it.
struct MessageCase {
    const char* name;
    ControlKind kind;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    LRESULT answer;
};

class WindowMessages : public WindowTest, public ::testing::WithParamInterface<MessageCase> {};

// Messages carry the text as a bare address. An array with static lifetime stays valid both for
// the table, which is built before the tests run, and for a posted message that is delivered
// later.
const char kTextParam[] = "Sub folder";

TEST_P(WindowMessages, AnswerAsTheControlDoes) {
    const MessageCase& c = GetParam();
    HWND h = Make(c.kind);
    // Two items fix the list box answers: the count is 2, inserting at 1 answers 1, inserting at
    // -1 appends and answers 2, and position 5 lies past the end and gives LB_ERR.
    Of(h).items = {"C:\\", "C:\\Jobs"};
    // Reading the style answers this 1, and so does setting it to 0x21, because the set message
    // returns the old value.
    Of(h).extendedStyle = 0x1;
    EXPECT_EQ(c.answer, SendMessage(h, c.message, c.wParam, c.lParam));
}

// The last two rows cover messages a control does not handle: LB_GETCOUNT sent to a list view, and
// a number without a handler. Both answer 0.
INSTANTIATE_TEST_SUITE_P(
    Table, WindowMessages,
    ::testing::Values(
        MessageCase{"ListBoxCount", ControlKind::ListBox, LB_GETCOUNT, 0, 0, 2},
        MessageCase{"ListBoxInsert", ControlKind::ListBox, LB_INSERTSTRING, 1, reinterpret_cast<LPARAM>(kTextParam), 1},
        MessageCase{"ListBoxInsertAtEnd", ControlKind::ListBox, LB_INSERTSTRING, static_cast<WPARAM>(-1),
                    reinterpret_cast<LPARAM>(kTextParam), 2},
        MessageCase{"ListBoxInsertPastEnd", ControlKind::ListBox, LB_INSERTSTRING, 5,
                    reinterpret_cast<LPARAM>(kTextParam), LB_ERR},
        MessageCase{"ListBoxExtent", ControlKind::ListBox, LB_SETHORIZONTALEXTENT, 404, 0, 0},
        MessageCase{"ListViewColumnWidth", ControlKind::ListView, LVM_GETCOLUMNWIDTH, 1, 0, 80},
        MessageCase{"ListViewNoSuchColumn", ControlKind::ListView, LVM_GETCOLUMNWIDTH, 7, 0, 0},
        MessageCase{"ListViewSetWidth", ControlKind::ListView, LVM_SETCOLUMNWIDTH, 0, 120, TRUE},
        MessageCase{"ListViewItemCount", ControlKind::ListView, LVM_SETITEMCOUNT, 701, 0, TRUE},
        MessageCase{"ListViewGetStyle", ControlKind::ListView, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0, 1},
        MessageCase{"ListViewSetStyleGivesOld", ControlKind::ListView, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, 0x21, 1},
        MessageCase{"ToolBarCheck", ControlKind::ToolBar, TB_CHECKBUTTON, 34112, 1, TRUE},
        MessageCase{"ToolBarNoSuchButton", ControlKind::ToolBar, TB_CHECKBUTTON, 9, 1, FALSE},
        MessageCase{"EditCopy", ControlKind::Edit, WM_COPY, 0, 0, TRUE},
        MessageCase{"EditUndo", ControlKind::Edit, EM_UNDO, 0, 0, TRUE},
        MessageCase{"ListBoxMessageToListView", ControlKind::ListView, LB_GETCOUNT, 0, 0, 0},
        MessageCase{"MessageWithoutRow", ControlKind::ListBox, 0x0185, 1, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The table above checks answers only; this test checks that the same messages change the stored
// state.
TEST_F(WindowTest, MessagesChangeTheControl) {
    HWND list = Make(ControlKind::ListBox);
    SendMessage(list, LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>("b"));
    // Inserted at 0 again, so "a" pushes "b" to second place.
    SendMessage(list, LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>("a"));
    SendMessage(list, LB_SETHORIZONTALEXTENT, 404, 0);
    EXPECT_EQ((std::vector<std::string>{"a", "b"}), Of(list).items);
    EXPECT_EQ(404, Of(list).horizontalExtent);
    HWND view = Make(ControlKind::ListView);
    SendMessage(view, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, 0x20);
    SendMessage(view, LVM_SETCOLUMNWIDTH, 1, 55);
    SendMessage(view, LVM_SETITEMCOUNT, 701, 0);
    EXPECT_EQ(0x20u, Of(view).extendedStyle);
    EXPECT_EQ(55, Of(view).columnWidths[1]);
    EXPECT_EQ(701, Of(view).reserved);
    HWND bar = Make(ControlKind::ToolBar);
    SendMessage(bar, TB_CHECKBUTTON, 34112, 1);
    EXPECT_TRUE(Of(bar).buttons[34112]);
}

TEST_F(WindowTest, AHandleOfNoWindowIsRefused) {
    // Cleared first, so that the error read afterwards must come from the SendMessage call.
    SetLastError(0);
    EXPECT_EQ(0, SendMessage(0x7FFFFFF0u, LB_GETCOUNT, 0, 0));
    EXPECT_EQ(ERROR_INVALID_WINDOW_HANDLE, GetLastError());
    EXPECT_EQ(FALSE, PostMessage(0x7FFFFFF0u, LB_GETCOUNT, 0, 0));
    EXPECT_EQ(FALSE, IsWindow(0x7FFFFFF0u));
    EXPECT_EQ(0, SetWindowLong(0x7FFFFFF0u, GWL_WNDPROC, 0));
    EXPECT_EQ(0u, SetTimer(0x7FFFFFF0u, 1, 100, nullptr));
    EXPECT_EQ(FALSE, FlashWindow(0x7FFFFFF0u, TRUE));
}

// A window procedure that notes the messages it sees and passes them on.
std::vector<UINT> g_seen;
// Noting reads this when a message arrives, so it has to hold the former procedure before the
// first message is sent to a subclassed window.
LONG g_previous = 0;
LRESULT Noting(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    g_seen.push_back(message);
    return CallWindowProc(g_previous, hwnd, message, wParam, lParam);
}

// Follows a subclassing from start to end: install, pass messages through, restore. The count of 1
// proves that the former procedure still answers, and g_seen proves that Noting came first.
TEST_F(WindowTest, SubclassedWindowSeesEveryMessageAndPassesItOn) {
    g_seen.clear();
    HWND list = Make(ControlKind::ListBox);
    Of(list).items = {"one"};
    g_previous = SetWindowLong(list, GWL_WNDPROC, WindowProcValue(&Noting));
    ASSERT_NE(0, g_previous);
    EXPECT_EQ(1, SendMessage(list, LB_GETCOUNT, 0, 0));
    // A message the list box has no answer for still passes through Noting.
    EXPECT_EQ(0, SendMessage(list, 0x0121, 2, 0));
    EXPECT_EQ((std::vector<UINT>{LB_GETCOUNT, 0x0121}), g_seen);
    // Restoring returns the value that was installed, so WindowProcValue must give the same value
    // for the same function each time.
    EXPECT_EQ(WindowProcValue(&Noting), SetWindowLong(list, GWL_WNDPROC, g_previous));
    EXPECT_EQ(1, SendMessage(list, LB_GETCOUNT, 0, 0));
    // Still two, so the count sent after restoring no longer reached Noting.
    EXPECT_EQ(2u, g_seen.size());
    SetLastError(0);
    EXPECT_EQ(0, SetWindowLong(list, -16, 0));
    EXPECT_EQ(ERROR_INVALID_PARAMETER, GetLastError());
    // A value that belongs to no window procedure gives 0 instead of being called.
    EXPECT_EQ(0, CallWindowProc(12345, list, LB_GETCOUNT, 0, 0));
}

TEST_F(WindowTest, PostedMessageArrivesFromTheLoop) {
    HWND list = Make(ControlKind::ListBox);
    EXPECT_EQ(TRUE, PostMessage(list, LB_INSERTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(kTextParam)));
    // Posting only queues the message; the list stays empty until the loop runs it.
    EXPECT_EQ(0u, Of(list).items.size());
    loop->RunPosted();
    EXPECT_EQ(std::vector<std::string>{kTextParam}, Of(list).items);
}

std::vector<std::uintptr_t> g_windowTicks;
void WindowTicked(HWND, UINT message, std::uintptr_t id, DWORD) {
    if (message == WM_TIMER) g_windowTicks.push_back(id);
}

// Two timers share one clock. The window's timer has no callback, so its WM_TIMER goes to the
// window procedure and lands in g_seen, while the free timer calls WindowTicked.
TEST_F(WindowTest, TimersTickOnTheLoopUntilKilled) {
    g_seen.clear();
    g_windowTicks.clear();
    HWND frame = Make(ControlKind::Window, "Frame", "Main");
    g_previous = SetWindowLong(frame, GWL_WNDPROC, WindowProcValue(&Noting));
    EXPECT_EQ(7u, SetTimer(frame, 7, 60000, nullptr));
    // Without a window the requested id 0 is not used; the call returns a new id, which is needed
    // to kill the timer later.
    const std::uintptr_t free = SetTimer(0, 0, 250, &WindowTicked);
    EXPECT_NE(0u, free);
    loop->Advance(59999);
    EXPECT_EQ(std::vector<UINT>{}, g_seen);
    // 59999 / 250 is 239 full intervals. One more millisecond completes the 240th and also the
    // single interval of 60000.
    EXPECT_EQ(239u, g_windowTicks.size());
    loop->Advance(1);
    EXPECT_EQ(std::vector<UINT>{WM_TIMER}, g_seen);
    EXPECT_EQ(TRUE, KillTimer(frame, 7));
    // The timer is gone after the first kill, so a second one reports FALSE.
    EXPECT_EQ(FALSE, KillTimer(frame, 7));
    EXPECT_EQ(TRUE, KillTimer(0, free));
    // Time enough for two more frame ticks and 480 free ones, yet neither list may grow.
    loop->Advance(120000);
    EXPECT_EQ(1u, g_seen.size());
    EXPECT_EQ(240u, g_windowTicks.size());
}

TEST_F(WindowTest, TimerOfADestroyedWindowEnds) {
    g_windowTicks.clear();
    HWND frame = Make(ControlKind::Window);
    SetTimer(frame, 3, 10, &WindowTicked);
    loop->Advance(10);
    DestroyMemoryWindow(frame);
    // Another 100 ms would have brought ten more ticks had the timer outlived its window.
    loop->Advance(100);
    EXPECT_EQ(std::vector<std::uintptr_t>{3}, g_windowTicks);
    EXPECT_EQ(FALSE, KillTimer(frame, 3));
}

// Top-level windows and the children of one parent form separate chains, each in order of
// creation: hidden, main and later dialog in one, tree and list in the other.
TEST_F(WindowTest, WindowsAreFoundAndWalked) {
    HWND hidden = Make(ControlKind::Window, "ThunderRT6Main", "Quillmark");
    HWND main = Make(ControlKind::Window, "ThunderRT6FormDC", "Quillmark - Jobs");
    HWND tree = Make(ControlKind::ListView, "TreeView", "", main);
    HWND list = Make(ControlKind::ListView, "ListView", "", main);
    EXPECT_EQ(hidden, FindWindow("ThunderRT6Main", "Quillmark"));
    // A null class or title matches anything.
    EXPECT_EQ(main, FindWindow(nullptr, "Quillmark - Jobs"));
    // Child windows are not searched, although a window of this class exists.
    EXPECT_EQ(0u, FindWindow("TreeView", nullptr));
    EXPECT_EQ(0u, FindWindow("ThunderRT6Main", "unwanted instance"));
    EXPECT_EQ(hidden, GetWindow(main, GW_HWNDPREV));
    EXPECT_EQ(main, GetWindow(hidden, GW_HWNDNEXT));
    EXPECT_EQ(tree, GetWindow(main, GW_CHILD));
    EXPECT_EQ(list, GetWindow(tree, GW_HWNDNEXT));
    EXPECT_EQ(tree, GetWindow(list, GW_HWNDFIRST));
    // A child has a parent but no owner.
    EXPECT_EQ(0u, GetWindow(list, GW_OWNER));
    EXPECT_EQ(TRUE, IsWindow(list));
    // Given a parent but of kind Window, the dialog is an owned top-level window. FindWindow
    // therefore finds it, main is its owner, and it ends the top-level chain.
    HWND dialog = Make(ControlKind::Window, "#32770", "Print", main);
    EXPECT_EQ(dialog, FindWindow("#32770", "Print"));
    EXPECT_EQ(main, GetWindow(dialog, GW_OWNER));
    EXPECT_EQ(dialog, GetWindow(hidden, GW_HWNDLAST));
    EXPECT_EQ(list, GetWindow(tree, GW_HWNDLAST));
}

TEST_F(WindowTest, AnotherInstanceIsRestoredAndBroughtForward) {
    HWND main = Make(ControlKind::Window, "ThunderRT6FormDC", "Quillmark");
    Of(main).minimised = true;
    EXPECT_EQ(TRUE, OpenIcon(main));
    EXPECT_FALSE(Of(main).minimised);
    // The answer tells whether the window was active before the call. Restoring it does not
    // activate it, so this is FALSE, and TRUE only after SetForegroundWindow.
    EXPECT_EQ(FALSE, FlashWindow(main, TRUE));
    EXPECT_EQ(TRUE, SetForegroundWindow(main));
    EXPECT_TRUE(Of(main).active);
    EXPECT_EQ(TRUE, FlashWindow(main, TRUE));
    EXPECT_EQ(2, Of(main).flashes);
}

TEST_F(WindowTest, KeyStateIsNegativeWhileTheKeyIsDown) {
    EXPECT_EQ(0, GetKeyState(VK_F1));
    loop->SetKey(VK_F1, true);
    EXPECT_LT(GetKeyState(VK_F1), 0);
    // The third argument switches the key's toggle on. A key that is up but toggled reads 1, while
    // a key held down makes the value negative.
    loop->SetKey(VK_CAPITAL, false, true);
    EXPECT_EQ(1, GetKeyState(VK_CAPITAL));
    loop->SetKey(VK_F1, false);
    EXPECT_EQ(0, GetKeyState(VK_F1));
}

// Follows the usual two calls: ask with a buffer that is too small, learn the size, then ask
// again. The size counts the terminating null, so a name of three letters needs 4.
TEST(WindowUserName, IsTheLoginNameOfTheProcessUser) {
    const std::string expected = getpwuid(geteuid())->pw_name;
    char buffer[256] = {};
    DWORD size = 1;
    SetLastError(0);
    EXPECT_EQ(FALSE, GetUserName(buffer, &size));
    EXPECT_EQ(ERROR_INSUFFICIENT_BUFFER, GetLastError());
    EXPECT_EQ(expected.size() + 1, size);
    // The size goes in as the capacity and comes out as the length used, so it has to be set again
    // before the second call.
    size = sizeof buffer;
    EXPECT_EQ(TRUE, GetUserName(buffer, &size));
    EXPECT_EQ(expected, std::string(buffer));
    EXPECT_EQ(expected.size() + 1, size);
}

class WindowExports : public ::testing::TestWithParam<const char*> {};

TEST_P(WindowExports, User32FindsThem) {
    HMODULE user32 = LoadLibrary("user32");
    // Stops here on a failed load, so that no lookup is made with a null module.
    ASSERT_NE(0u, user32);
    EXPECT_NE(nullptr, GetProcAddress(user32, GetParam()));
}

// These are export names, so the calls that Windows has in an ANSI and a wide form appear with
// their A ending.
INSTANTIATE_TEST_SUITE_P(User32, WindowExports,
                         ::testing::Values("CallWindowProcA", "FindWindowA", "FlashWindow", "GetKeyState", "GetWindow",
                                           "IsWindow", "KillTimer", "OpenIcon", "PostMessageA", "SendMessageA",
                                           "SetForegroundWindow", "SetTimer", "SetWindowLongA"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
