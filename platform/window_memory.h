#pragma once
// Windows and an event loop held in memory, for a process without a GUI and for tests: a
// window is a record of its class, title, parent, state and control contents; the loop runs
// posted calls and timers when told to, on a clock of its own.
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <vector>

#include "platform/window.h"

namespace win {

class MemoryWindow : public WindowObject {
public:
    ControlKind Kind() const override { return kind; }
    std::string ClassName() const override { return className; }
    std::string Title() const override { return title; }
    bool TopLevel() const override { return !control; }
    HWND Parent() const override { return parent; }
    bool Active() const override { return active; }
    bool Minimised() const override { return minimised; }
    void Restore() override { minimised = false; }
    void BringToFront() override { active = true; }
    void Flash() override { ++flashes; }
    int ItemCount() const override { return static_cast<int>(items.size()); }
    int InsertItem(int index, const std::string& text) override;
    void SetHorizontalExtent(int pixels) override { horizontalExtent = pixels; }
    void ReserveItems(int count) override { reserved = count; }
    int ColumnWidth(int column) const override;
    bool SetColumnWidth(int column, int pixels) override;
    DWORD ExtendedStyle() const override { return extendedStyle; }
    void SetExtendedStyle(DWORD style) override { extendedStyle = style; }
    bool CheckButton(int command, bool checked) override;
    bool EditCommand(UINT message) override;
    void Close() override { ++closes; }

    ControlKind kind = ControlKind::Window;
    std::string className;
    std::string title;
    bool control = false;  // a control inside its parent, else a top-level window
    HWND parent = 0;
    bool active = false;
    bool minimised = false;
    int flashes = 0;
    std::vector<std::string> items;
    int horizontalExtent = 0;
    int reserved = 0;
    std::vector<int> columnWidths;
    DWORD extendedStyle = 0;
    std::map<int, bool> buttons;  // tool-bar buttons by command, checked or not
    std::vector<UINT> editCommands;
    int closes = 0;
};

// Registers the in-memory window and returns its handle; the handle closes with
// DestroyMemoryWindow.
HWND AddMemoryWindow(std::shared_ptr<MemoryWindow> window);
void DestroyMemoryWindow(HWND hwnd);

class MemoryEventLoop : public EventLoop {
public:
    void Post(std::function<void()> call) override;
    void StartTimer(std::uint64_t key, UINT milliseconds, std::function<void()> tick) override;
    bool StopTimer(std::uint64_t key) override;
    bool KeyDown(int virtualKey) const override;
    bool KeyToggled(int virtualKey) const override;

    // Runs the calls posted so far, in order; calls they post wait for the next run.
    void RunPosted();
    // Moves the loop's clock on and runs every timer tick that falls due, in time order.
    void Advance(UINT milliseconds);
    void SetKey(int virtualKey, bool down, bool toggled = false);

private:
    struct Timer {
        UINT interval;
        std::uint64_t due;
        std::function<void()> tick;
    };
    mutable std::mutex mutex_;
    std::deque<std::function<void()>> posted_;
    std::map<std::uint64_t, Timer> timers_;
    std::uint64_t now_ = 0;
    std::set<int> down_;
    std::set<int> toggled_;
};

}  // namespace win
