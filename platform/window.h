#pragma once
// Windows by HWND: finding them, walking them, sending and posting them messages, replacing
// their window procedure, the key state, flashing, bringing forward, restoring, and timers on
// the program's event loop. Windows are objects of the platform's handle table; the Qt
// layer registers its widgets, and the in-memory windows of window_memory.h stand in where
// no GUI runs. Only the messages of the one message table do something; any other message
// answers 0.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/handles.h"
#include "platform/win_types.h"

namespace win {

using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using SHORT = std::int16_t;
using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
using TIMERPROC = void (*)(HWND, UINT, std::uintptr_t, DWORD);

constexpr UINT GW_HWNDFIRST = 0;
constexpr UINT GW_HWNDLAST = 1;
constexpr UINT GW_HWNDNEXT = 2;
constexpr UINT GW_HWNDPREV = 3;
constexpr UINT GW_OWNER = 4;
constexpr UINT GW_CHILD = 5;
constexpr int GWL_WNDPROC = -4;

constexpr int VK_SHIFT = 0x10;
constexpr int VK_CONTROL = 0x11;
constexpr int VK_MENU = 0x12;
constexpr int VK_RETURN = 0x0D;
constexpr int VK_CAPITAL = 0x14;
constexpr int VK_ESCAPE = 0x1B;
constexpr int VK_F1 = 0x70;

constexpr HWND HWND_BROADCAST = 0xFFFF;
constexpr UINT SMTO_ABORTIFHUNG = 0x0002;

constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_SETTINGCHANGE = 0x001A;
constexpr UINT WM_TIMER = 0x0113;
constexpr UINT WM_CUT = 0x0300;
constexpr UINT WM_COPY = 0x0301;
constexpr UINT WM_PASTE = 0x0302;
constexpr UINT WM_CLEAR = 0x0303;
constexpr UINT WM_USER = 0x0400;
constexpr UINT EM_UNDO = 0x00C7;
constexpr UINT LB_INSERTSTRING = 0x0181;
constexpr UINT LB_GETCOUNT = 0x018B;
constexpr UINT LB_SETHORIZONTALEXTENT = 0x0194;
constexpr UINT LVM_GETCOLUMNWIDTH = 0x101D;
constexpr UINT LVM_SETCOLUMNWIDTH = 0x101E;
constexpr UINT LVM_SETITEMCOUNT = 0x102F;
constexpr UINT LVM_SETEXTENDEDLISTVIEWSTYLE = 0x1036;
constexpr UINT LVM_GETEXTENDEDLISTVIEWSTYLE = 0x1037;
constexpr UINT TB_CHECKBUTTON = WM_USER + 2;
constexpr LRESULT LB_ERR = -1;

// What a window is to the messages of the table.
enum class ControlKind { Window, ListBox, ListView, Edit, ToolBar };

// A window as the layer knows it; the Qt layer and the in-memory windows fill it. The
// message handlers answer as the Windows control answers that message.
class WindowObject : public HandleObject {
public:
    virtual ControlKind Kind() const = 0;
    virtual std::string ClassName() const = 0;
    virtual std::string Title() const = 0;
    // Whether it is a top-level window rather than a control inside one.
    virtual bool TopLevel() const = 0;
    // The parent window of a control, or the owner of a top-level window; 0 for none.
    virtual HWND Parent() const = 0;
    virtual bool Active() const = 0;
    virtual bool Minimised() const = 0;
    virtual void Restore() = 0;
    virtual void BringToFront() = 0;
    virtual void Flash() = 0;

    virtual int ItemCount() const = 0;
    virtual int InsertItem(int index, const std::string& text) = 0;
    virtual void SetHorizontalExtent(int pixels) = 0;
    virtual void ReserveItems(int count) = 0;
    virtual int ColumnWidth(int column) const = 0;
    virtual bool SetColumnWidth(int column, int pixels) = 0;
    virtual DWORD ExtendedStyle() const = 0;
    virtual void SetExtendedStyle(DWORD style) = 0;
    virtual bool CheckButton(int command, bool checked) = 0;
    // Edit controls: WM_CUT, WM_COPY, WM_PASTE, WM_CLEAR, EM_UNDO.
    virtual bool EditCommand(UINT message) = 0;
    // WM_CLOSE: a top-level window closes as its close box would close it.
    virtual void Close() {}

    // The value of the window procedure that SetWindowLong gave it; 0 for its own.
    LONG procedure = 0;
};

// The program's event loop as the window services use it: posted calls, repeating timers
// and the key state. The Qt layer installs the Qt one; the in-memory one is the default.
class EventLoop {
public:
    virtual ~EventLoop() = default;
    virtual void Post(std::function<void()> call) = 0;
    // Starts (or restarts) the timer of that key, calling tick every interval.
    virtual void StartTimer(std::uint64_t key, UINT milliseconds, std::function<void()> tick) = 0;
    virtual bool StopTimer(std::uint64_t key) = 0;
    virtual bool KeyDown(int virtualKey) const = 0;
    virtual bool KeyToggled(int virtualKey) const = 0;
};

// Installs the event loop (null: the in-memory one) and returns the one it replaces.
std::shared_ptr<EventLoop> SetEventLoop(std::shared_ptr<EventLoop> loop);

// The window object behind a handle, or null.
std::shared_ptr<WindowObject> FindWindowObject(HWND hwnd);

// The handles of the live windows, in the order they were registered.
std::vector<HWND> WindowHandles();

// FindWindow: the first top-level window of that class and title (a null text matches any);
// 0 when there is none. Only windows of this process are seen.
HWND FindWindow(LPCSTR className, LPCSTR windowName);

// GetWindow: the window in that relation (GW_*) to the window; siblings are in the order they
// were registered, which stands for the Z order. 0 when there is none.
HWND GetWindow(HWND hwnd, UINT command);

// IsWindow: whether the handle names a live window.
BOOL IsWindow(HWND hwnd);

// SendMessage: delivers the message to the window's procedure and returns its answer;
// 0 for a handle that names no window (ERROR_INVALID_WINDOW_HANDLE).
LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// SendMessageTimeout: SendMessage, or with HWND_BROADCAST to every top-level window in
// turn; the procedures run on the calling thread, so none can leave the caller waiting
// beyond its answer and the timeout never expires. TRUE, with the answer (the last one
// for a broadcast) in `result` when given; FALSE for a handle that names no window.
LRESULT SendMessageTimeout(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT flags, UINT timeout,
                           LRESULT* result);

// PostMessage: delivers the message from the event loop later; FALSE with
// ERROR_INVALID_WINDOW_HANDLE for a handle that names no window.
BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// The 32-bit value that stands for a window procedure, as SetWindowLong takes it and
// CallWindowProc calls it (what VB's AddressOf gives).
LONG WindowProcValue(WNDPROC proc);

// SetWindowLong: with GWL_WNDPROC, makes the procedure of that value the window's and
// returns the value of the one it replaces; 0 for another index or an unknown handle
// (ERROR_INVALID_WINDOW_HANDLE, ERROR_INVALID_PARAMETER).
LONG SetWindowLong(HWND hwnd, int index, LONG newLong);

// CallWindowProc: calls the procedure of that value with the message; 0 for an unknown value.
LRESULT CallWindowProc(LONG prevProc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// GetKeyState: negative while the key is down; the low bit set while a toggle key is on.
SHORT GetKeyState(int virtualKey);

// FlashWindow: flashes the window to ask for attention; whether it was active before.
BOOL FlashWindow(HWND hwnd, BOOL invert);

// SetForegroundWindow: brings the window to the front and activates it; FALSE for no window.
BOOL SetForegroundWindow(HWND hwnd);

// OpenIcon: restores a minimised window; FALSE for no window.
BOOL OpenIcon(HWND hwnd);

// SetTimer: starts (or restarts) the timer of that id for the window, every interval; the
// procedure is called, or without one the window gets WM_TIMER with the id. Without a window
// a new id is handed out. 0 when the window is not one.
std::uintptr_t SetTimer(HWND hwnd, std::uintptr_t id, UINT milliseconds, TIMERPROC proc);

// KillTimer: stops the timer; FALSE when there was none.
BOOL KillTimer(HWND hwnd, std::uintptr_t id);

}  // namespace win
