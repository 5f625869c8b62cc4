/*
 * Carries window calls from a handle to a window object: each call looks the handle up, and most
 * set ERROR_INVALID_WINDOW_HANDLE when nothing is found. A sent message goes to the procedure
 * installed on the window, or else to a table searched by message and control kind. Posted
 * messages and timers pass through the installed event loop and come back as ordinary sends or
 * timer callbacks. Two process-wide records, one for procedures and one for the loop, each have
 * their own mutex, which is released before a procedure or loop method is called, so that those
 * may call back in here.
 */
#include "platform/window.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>

#include "platform/clock.h"
#include "platform/last_error.h"
#include "platform/window_memory.h"

namespace win {

namespace {

WORD LowWord(LPARAM value) { return static_cast<WORD>(value & 0xFFFF); }

// Changes only the bits in the mask and returns the style as it was before; a mask of 0 means all
// bits. With old style 0x21, mask 0x20 and style 0, the window ends up with 0x01 and the answer is
// 0x21.
LRESULT SetExtendedStyle(WindowObject& w, WPARAM mask, LPARAM style) {
    const DWORD old = w.ExtendedStyle();
    const DWORD bits = mask == 0 ? 0xFFFFFFFFu : static_cast<DWORD>(mask);
    w.SetExtendedStyle((old & ~bits) | (static_cast<DWORD>(style) & bits));
    return old;
}

LRESULT Edit(WindowObject& w, UINT message) { return w.EditCommand(message) ? TRUE : FALSE; }

// The messages the system sends to controls, each with the control kind that answers it.
struct MessageRow {
    UINT message;
    ControlKind kind;
    LRESULT (*answer)(WindowObject&, UINT, WPARAM, LPARAM);
};

// A row applies only when both message and kind match, so LB_GETCOUNT sent to a list view falls
// through to 0. The kind matters because control messages from WM_USER upwards are numbered per
// control class and can coincide between classes.
const MessageRow kMessages[] = {
    {WM_CLOSE, ControlKind::Window,
     [](WindowObject& w, UINT, WPARAM, LPARAM) -> LRESULT {
         w.Close();
         return 0;
     }},
    {LB_GETCOUNT, ControlKind::ListBox, [](WindowObject& w, UINT, WPARAM, LPARAM) -> LRESULT { return w.ItemCount(); }},
    {LB_INSERTSTRING, ControlKind::ListBox,
     [](WindowObject& w, UINT, WPARAM wp, LPARAM lp) -> LRESULT {
         // A null text becomes an empty one, since a std::string must not be built from a null
         // pointer. The cast to int turns an all-ones wParam back into -1.
         return w.InsertItem(static_cast<int>(wp), lp == 0 ? "" : reinterpret_cast<const char*>(lp));
     }},
    {LB_SETHORIZONTALEXTENT, ControlKind::ListBox,
     [](WindowObject& w, UINT, WPARAM wp, LPARAM) -> LRESULT {
         w.SetHorizontalExtent(static_cast<int>(wp));
         return 0;
     }},
    {LVM_GETCOLUMNWIDTH, ControlKind::ListView,
     [](WindowObject& w, UINT, WPARAM wp, LPARAM) -> LRESULT { return w.ColumnWidth(static_cast<int>(wp)); }},
    {LVM_SETCOLUMNWIDTH, ControlKind::ListView,
     [](WindowObject& w, UINT, WPARAM wp, LPARAM lp) -> LRESULT {
         // The width is the signed low word: 0xFFFF has to arrive as -1, one of the list view's
         // special autosize values, and not as 65535 pixels.
         return w.SetColumnWidth(static_cast<int>(wp), static_cast<std::int16_t>(LowWord(lp))) ? TRUE : FALSE;
     }},
    {LVM_SETITEMCOUNT, ControlKind::ListView,
     [](WindowObject& w, UINT, WPARAM wp, LPARAM) -> LRESULT {
         w.ReserveItems(static_cast<int>(wp));
         return TRUE;
     }},
    {LVM_SETEXTENDEDLISTVIEWSTYLE, ControlKind::ListView,
     [](WindowObject& w, UINT, WPARAM wp, LPARAM lp) { return SetExtendedStyle(w, wp, lp); }},
    {LVM_GETEXTENDEDLISTVIEWSTYLE, ControlKind::ListView,
     [](WindowObject& w, UINT, WPARAM, LPARAM) -> LRESULT { return w.ExtendedStyle(); }},
    {TB_CHECKBUTTON, ControlKind::ToolBar,
     [](WindowObject& w, UINT, WPARAM wp, LPARAM lp) -> LRESULT {
         return w.CheckButton(static_cast<int>(wp), LowWord(lp) != 0) ? TRUE : FALSE;
     }},
    {WM_CUT, ControlKind::Edit, [](WindowObject& w, UINT m, WPARAM, LPARAM) { return Edit(w, m); }},
    {WM_COPY, ControlKind::Edit, [](WindowObject& w, UINT m, WPARAM, LPARAM) { return Edit(w, m); }},
    {WM_PASTE, ControlKind::Edit, [](WindowObject& w, UINT m, WPARAM, LPARAM) { return Edit(w, m); }},
    {WM_CLEAR, ControlKind::Edit, [](WindowObject& w, UINT m, WPARAM, LPARAM) { return Edit(w, m); }},
    {EM_UNDO, ControlKind::Edit, [](WindowObject& w, UINT m, WPARAM, LPARAM) { return Edit(w, m); }},
};

// The window's own procedure: its row of the message table, else 0.
LRESULT OwnProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // The shared pointer keeps the object alive until the handler returns, even if the handler,
    // such as the one for WM_CLOSE, causes its handle to be dropped.
    auto window = FindWindowObject(hwnd);
    if (!window) return 0;
    for (const MessageRow& row : kMessages)
        if (row.message == message && row.kind == window->Kind()) return row.answer(*window, message, wParam, lParam);
    return 0;
}

// Window procedures by their 32-bit values; the window's own procedure is the first.
struct Procedures {
    std::mutex mutex;
    std::vector<WNDPROC> procs{&OwnProcedure};
};

Procedures& TheProcedures() {
    static Procedures procedures;
    return procedures;
}

// Slot n of the list has the value 0x00200000 + 16 * n, so the third procedure is 0x00200020. No
// slot has the value 0, which leaves 0 free to mean "the window's own procedure" in
// WindowObject::procedure and "failed" in SetWindowLong.
constexpr LONG kFirstProcValue = 0x00200000;

WNDPROC ProcOf(LONG value) {
    Procedures& p = TheProcedures();
    std::lock_guard lock(p.mutex);
    const LONG index = (value - kFirstProcValue) / 16;
    // The lower bound needs its own test because integer division rounds towards zero: 0x001FFFF8
    // would give index 0. The remainder test rejects values between slots, such as 0x00200008.
    if (value < kFirstProcValue || (value - kFirstProcValue) % 16 != 0 || index >= static_cast<LONG>(p.procs.size()))
        return nullptr;
    return p.procs[static_cast<std::size_t>(index)];
}

// The mutex guards both the loop pointer and the timer counter. The counter is incremented before
// use, so the first id handed out is 0x7FF1.
struct Loop {
    std::mutex mutex;
    std::shared_ptr<EventLoop> loop = std::make_shared<MemoryEventLoop>();
    std::uintptr_t nextTimerId = 0x7FF0;
};

Loop& TheLoop() {
    static Loop loop;
    return loop;
}

// Returns a copy of the pointer, so callers use the loop without holding the lock, and the loop
// outlives a concurrent SetEventLoop.
std::shared_ptr<EventLoop> CurrentLoop() {
    Loop& l = TheLoop();
    std::lock_guard lock(l.mutex);
    return l.loop;
}

// Window in the high half, low 32 bits of the id in the low half: window 5 with id 0x7FF1 gives
// 0x0000000500007FF1. SetTimer and KillTimer must build the key the same way, or a timer could not
// be stopped.
std::uint64_t TimerKey(HWND hwnd, std::uintptr_t id) {
    return (static_cast<std::uint64_t>(hwnd) << 32) | (id & 0xFFFFFFFFu);
}

template <class T>
T NoWindow(T answer) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return answer;
}

bool MatchesText(LPCSTR wanted, const std::string& actual) { return wanted == nullptr || actual == wanted; }

// The windows that share the window's parent (the top-level windows for a top-level one).
std::vector<HWND> Siblings(const WindowObject& window) {
    std::vector<HWND> siblings;
    const bool top = window.TopLevel();
    for (HWND other : WindowHandles()) {
        auto w = FindWindowObject(other);
        if (w && w->TopLevel() == top && (top || w->Parent() == window.Parent())) siblings.push_back(other);
    }
    return siblings;
}

HWND FirstChild(HWND hwnd) {
    for (HWND other : WindowHandles()) {
        auto w = FindWindowObject(other);
        if (w && !w->TopLevel() && w->Parent() == hwnd) return other;
    }
    return 0;
}

// Steps do not wrap: in a list of three, one step on from the last gives place 3 and so 0, as does
// one step back from the first.
HWND Neighbour(const std::vector<HWND>& siblings, HWND hwnd, int step) {
    auto it = std::find(siblings.begin(), siblings.end(), hwnd);
    if (it == siblings.end()) return 0;
    const auto place = (it - siblings.begin()) + step;
    return place < 0 || place >= static_cast<long>(siblings.size()) ? 0 : siblings[static_cast<std::size_t>(place)];
}

}  // namespace

std::shared_ptr<EventLoop> SetEventLoop(std::shared_ptr<EventLoop> loop) {
    Loop& l = TheLoop();
    std::lock_guard lock(l.mutex);
    // After the swap the parameter holds the previous loop, which is returned. Timers and posted
    // calls are not moved to the new one.
    std::swap(l.loop, loop);
    if (!l.loop) l.loop = std::make_shared<MemoryEventLoop>();
    return loop;
}

std::shared_ptr<WindowObject> FindWindowObject(HWND hwnd) {
    return FindHandleAs<WindowObject>(HandleKind::Window, hwnd);
}

std::vector<HWND> WindowHandles() { return HandlesOf(HandleKind::Window); }

HWND FindWindow(LPCSTR className, LPCSTR windowName) {
    for (HWND hwnd : WindowHandles()) {
        auto w = FindWindowObject(hwnd);
        if (w && w->TopLevel() && MatchesText(className, w->ClassName()) && MatchesText(windowName, w->Title()))
            return hwnd;
    }
    return 0;
}

HWND GetWindow(HWND hwnd, UINT command) {
    auto window = FindWindowObject(hwnd);
    if (!window) return NoWindow<HWND>(0);
    // Parent() means the owner only for a top-level window; for a control it is the containing
    // window, so the answer there is 0.
    if (command == GW_OWNER) return window->TopLevel() ? window->Parent() : 0;
    if (command == GW_CHILD) return FirstChild(hwnd);
    const std::vector<HWND> siblings = Siblings(*window);
    switch (command) {
        case GW_HWNDFIRST:
            return siblings.front();
        case GW_HWNDLAST:
            return siblings.back();
        case GW_HWNDNEXT:
            return Neighbour(siblings, hwnd, 1);
        case GW_HWNDPREV:
            return Neighbour(siblings, hwnd, -1);
        default:
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
    }
}

BOOL IsWindow(HWND hwnd) { return FindWindowObject(hwnd) ? TRUE : FALSE; }

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto window = FindWindowObject(hwnd);
    if (!window) return NoWindow<LRESULT>(0);
    // The value 0 has to be caught here, because CallWindowProc finds no procedure for it and
    // would answer 0 without handling the message.
    if (window->procedure == 0) return OwnProcedure(hwnd, message, wParam, lParam);
    return CallWindowProc(window->procedure, hwnd, message, wParam, lParam);
}

LRESULT SendMessageTimeout(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT, UINT, LRESULT* result) {
    LRESULT answer = 0;
    if (hwnd == HWND_BROADCAST) {
        // The handles are a snapshot, so each is looked up again: a window closed by an earlier
        // recipient is skipped. With no top-level window the answer stays 0 and the call still
        // returns TRUE.
        for (HWND window : WindowHandles()) {
            auto object = FindWindowObject(window);
            if (object && object->TopLevel()) answer = SendMessage(window, message, wParam, lParam);
        }
    } else {
        if (!IsWindow(hwnd)) return NoWindow<LRESULT>(FALSE);
        answer = SendMessage(hwnd, message, wParam, lParam);
    }
    if (result != nullptr) *result = answer;
    return TRUE;
}

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!IsWindow(hwnd)) return NoWindow(FALSE);
    // The arguments are captured by value, but memory that lParam points to must stay valid until
    // delivery. SendMessage looks the handle up again then, so a window gone by that time simply
    // gets nothing.
    CurrentLoop()->Post([=] { SendMessage(hwnd, message, wParam, lParam); });
    return TRUE;
}

LONG WindowProcValue(WNDPROC proc) {
    if (proc == nullptr) return 0;
    Procedures& p = TheProcedures();
    std::lock_guard lock(p.mutex);
    auto it = std::find(p.procs.begin(), p.procs.end(), proc);
    // Procedures are only ever appended, and one already listed keeps its slot, so a value once
    // given out stays valid.
    if (it == p.procs.end()) it = p.procs.insert(p.procs.end(), proc);
    return kFirstProcValue + static_cast<LONG>(it - p.procs.begin()) * 16;
}

LONG SetWindowLong(HWND hwnd, int index, LONG newLong) {
    auto window = FindWindowObject(hwnd);
    if (!window) return NoWindow<LONG>(0);
    if (index != GWL_WNDPROC || ProcOf(newLong) == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // An untouched window reports 0x00200000 and not 0, so a replacement procedure can pass the
    // result to CallWindowProc to reach the original behaviour. Putting that value back stores 0
    // again.
    const LONG old = window->procedure == 0 ? WindowProcValue(&OwnProcedure) : window->procedure;
    window->procedure = ProcOf(newLong) == &OwnProcedure ? 0 : newLong;
    return old;
}

LRESULT CallWindowProc(LONG prevProc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    WNDPROC proc = ProcOf(prevProc);
    return proc == nullptr ? 0 : proc(hwnd, message, wParam, lParam);
}

SHORT GetKeyState(int virtualKey) {
    auto loop = CurrentLoop();
    // 0xFF80 becomes -128 as a SHORT, giving the negative sign callers test for; with the toggle
    // bit it is -127.
    int state = loop->KeyDown(virtualKey) ? 0xFF80 : 0;
    if (loop->KeyToggled(virtualKey)) state |= 1;
    return static_cast<SHORT>(state);
}

BOOL FlashWindow(HWND hwnd, BOOL /*invert*/) {
    auto window = FindWindowObject(hwnd);
    if (!window) return NoWindow(FALSE);
    // Read before flashing, since Flash may change the state that has to be reported.
    const bool wasActive = window->Active();
    window->Flash();
    return wasActive ? TRUE : FALSE;
}

BOOL SetForegroundWindow(HWND hwnd) {
    auto window = FindWindowObject(hwnd);
    if (!window) return NoWindow(FALSE);
    window->BringToFront();
    return TRUE;
}

BOOL OpenIcon(HWND hwnd) {
    auto window = FindWindowObject(hwnd);
    if (!window) return NoWindow(FALSE);
    if (window->Minimised()) window->Restore();
    return TRUE;
}

std::uintptr_t SetTimer(HWND hwnd, std::uintptr_t id, UINT milliseconds, TIMERPROC proc) {
    if (hwnd != 0 && !IsWindow(hwnd)) return NoWindow<std::uintptr_t>(0);
    // Without a window the caller's id is ignored and replaced. The lock must end with this block,
    // because CurrentLoop below takes the same non-recursive mutex.
    if (hwnd == 0) {
        Loop& l = TheLoop();
        std::lock_guard lock(l.mutex);
        id = ++l.nextTimerId;
    }
    const std::uint64_t key = TimerKey(hwnd, id);
    CurrentLoop()->StartTimer(key, milliseconds, [hwnd, id, proc, key] {
        // A timer of a window ends with the window, as Windows ends it.
        if (hwnd != 0 && !IsWindow(hwnd)) {
            CurrentLoop()->StopTimer(key);
            return;
        }
        if (proc != nullptr) proc(hwnd, WM_TIMER, id, GetTickCount());
        else SendMessage(hwnd, WM_TIMER, id, 0);
    });
    return id;
}

BOOL KillTimer(HWND hwnd, std::uintptr_t id) { return CurrentLoop()->StopTimer(TimerKey(hwnd, id)) ? TRUE : FALSE; }

}  // namespace win
