#pragma once
// The window services the editor view asks of the window that hosts it: the client device
// context, invalidation, scroll bars, the caret, the cursor and the frame's status panes.
// The Qt widget implements it over a screen surface; batch runs and tests use BareViewHost.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/gdi/surface.h"
#include "platform/win_types.h"

namespace editor::view {

constexpr int SB_HORZ = 0;
constexpr int SB_VERT = 1;

// Cursors the view chooses.
enum class ViewCursor { IBeam, Wait, Arrow, Note };  // Note: the program's cursor 135

class ViewHost {
public:
    virtual ~ViewHost() = default;
    // A device context over the window's client area in device units (MM_TEXT); the view
    // sets its own mapping and deletes the context when done with it. 0 when none.
    virtual win::HDC CreateClientDC() = 0;
    virtual void ReleaseClientDC(win::HDC hdc) = 0;
    // The client area's size in device units.
    virtual int ClientWidth() const = 0;
    virtual int ClientHeight() const = 0;
    // Marks a device rectangle (the whole client area for null) for repainting.
    virtual void Invalidate(const win::RECT* rect, bool erase) = 0;
    // Moves the painted client area by device units (ScrollWindow).
    virtual void ScrollWindow(int dx, int dy) = 0;
    virtual void SetScrollRange(int bar, int minimum, int maximum) = 0;
    virtual void SetScrollPos(int bar, int position) = 0;
    // The caret, in device units: created with its size, placed, shown or hidden.
    virtual void CreateCaret(int width, int height) = 0;
    virtual void DestroyCaret() = 0;
    virtual void SetCaretPos(int x, int y) = 0;
    virtual void ShowCaret(bool shown) = 0;
    virtual bool HasFocus() const = 0;
    // Whether a key (a virtual-key code) is held down now (GetKeyState).
    virtual bool KeyHeld(int virtualKey) const = 0;
    virtual void SetCursor(ViewCursor cursor) = 0;
    // The main frame's status pane (1, 2 or 6).
    virtual void SetStatusText(int pane, const std::string& text) = 0;
    // The tags bar's button of a command checked (message 1026) with the state.
    virtual void CheckTagBarButton(int command, int state) = 0;
    // The mouse captured or released (SetCapture, ReleaseCapture).
    virtual void SetCapture(bool captured) = 0;
    // A timer of the view that calls its OnTimer with the id (SetTimer, KillTimer).
    virtual void StartTimer(int id, int milliseconds) = 0;
    virtual void StopTimer(int id) = 0;
    // The main frame's file prompt (CMainFrame::PromptForFileName) for a file to open with
    // the filter ("description|patterns|...|"): true with the path when one shorter than
    // `maximum` was chosen. By default the platform's open dialog titled "Specify File".
    virtual bool PromptForFileName(std::string& path, int maximum, const std::string& filter);
    // The view's tool tip shows the text at the pointer; an empty text hides it.
    virtual void SetToolTip(const std::string& text) = 0;
    // Milliseconds since the system started (GetTickCount).
    virtual win::DWORD TickCount() const;
    // Posts a command to the view (PostMessage of WM_COMMAND): it runs once the current
    // message is done. By default it is dropped.
    virtual void PostCommand(int /*command*/) {}
    // The view's window takes the keyboard focus (SetFocus).
    virtual void TakeFocus() {}
    // The commands the frame offers may have changed (a table grid became current).
    virtual void CommandsChanged() {}
    // The view's own window, the parent of its table grids (0 without one).
    virtual win::HWND ClientWindow() const { return 0; }
    // The window that owns the view's dialogs (0 without one).
    virtual win::HWND OwnerWindow() const { return 0; }
    // A point of the client area on the screen (ClientToScreen); by default unchanged.
    virtual win::POINT ClientToScreen(win::POINT point) const { return point; }
};

// A host without a window: a client area of a fixed size drawn on a given surface (a
// recording or image surface), remembering what the view asked of it.
class BareViewHost : public ViewHost {
public:
    BareViewHost(std::shared_ptr<win::gdi::Surface> surface, int width, int height);

    win::HDC CreateClientDC() override;
    void ReleaseClientDC(win::HDC hdc) override;
    int ClientWidth() const override { return width_; }
    int ClientHeight() const override { return height_; }
    void Invalidate(const win::RECT* rect, bool erase) override;
    void ScrollWindow(int dx, int dy) override;
    void SetScrollRange(int bar, int minimum, int maximum) override;
    void SetScrollPos(int bar, int position) override;
    void CreateCaret(int width, int height) override;
    void DestroyCaret() override { caretHeight = 0; }
    void SetCaretPos(int x, int y) override;
    void ShowCaret(bool shown) override { caretShown = shown; }
    bool HasFocus() const override { return focus; }
    bool KeyHeld(int virtualKey) const override { return held.count(virtualKey) != 0; }
    void SetCursor(ViewCursor cursor) override { this->cursor = cursor; }
    void SetStatusText(int pane, const std::string& text) override;
    void CheckTagBarButton(int command, int state) override { tagBar[command] = state; }
    void SetCapture(bool on) override { captured = on; }
    void StartTimer(int id, int milliseconds) override { timers[id] = milliseconds; }
    void StopTimer(int id) override { timers.erase(id); }
    void SetToolTip(const std::string& text) override { toolTip = text; }
    win::DWORD TickCount() const override { return ticks; }
    void PostCommand(int command) override { posted.push_back(command); }

    void Resize(int width, int height) { width_ = width, height_ = height; }

    bool focus = true;
    std::set<int> held;
    bool invalid = false;
    win::POINT caret{};
    int caretWidth = 0;
    int caretHeight = 0;
    bool caretShown = false;
    ViewCursor cursor = ViewCursor::IBeam;
    int scrollMin[2] = {0, 0};
    int scrollMax[2] = {0, 0};
    int scrollPos[2] = {0, 0};
    std::string status[7];
    std::vector<int> scrolled;  // dy of each ScrollWindow
    std::map<int, int> tagBar;
    bool captured = false;
    std::map<int, int> timers;  // id and interval of the running timers
    std::string toolTip;
    win::DWORD ticks = 0;
    std::vector<int> posted;  // the commands posted, in order

private:
    std::shared_ptr<win::gdi::Surface> surface_;
    int width_;
    int height_;
};

}  // namespace editor::view
