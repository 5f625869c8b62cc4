/*
 * Keeps windows and an event loop in plain memory. The loop holds posted calls, timers and key
 * states behind one mutex, and nothing in it runs by itself: posted calls run in RunPosted and
 * ticks in Advance. Both release the mutex first, so a callback may post, start or stop timers or
 * read keys.
 */
#include "platform/window_memory.h"

#include <algorithm>

namespace win {

namespace {

// Windows raises shorter timer intervals to this.
constexpr UINT kShortestInterval = 10;

}  // namespace

// -1 appends, as does an index equal to the count. With three items, -1 gives place 3, 1 pushes
// the later ones back and 4 gives LB_ERR.
int MemoryWindow::InsertItem(int index, const std::string& text) {
    if (index < -1 || index > ItemCount()) return static_cast<int>(LB_ERR);
    const int place = index == -1 ? ItemCount() : index;
    items.insert(items.begin() + place, text);
    return place;
}

int MemoryWindow::ColumnWidth(int column) const {
    return column >= 0 && column < static_cast<int>(columnWidths.size())
               ? columnWidths[static_cast<std::size_t>(column)]
               : 0;
}

bool MemoryWindow::SetColumnWidth(int column, int pixels) {
    if (column < 0 || column >= static_cast<int>(columnWidths.size())) return false;
    columnWidths[static_cast<std::size_t>(column)] = pixels;
    return true;
}

bool MemoryWindow::CheckButton(int command, bool checked) {
    auto it = buttons.find(command);
    if (it == buttons.end()) return false;
    it->second = checked;
    return true;
}

bool MemoryWindow::EditCommand(UINT message) {
    editCommands.push_back(message);
    return true;
}

HWND AddMemoryWindow(std::shared_ptr<MemoryWindow> window) { return AddHandle(HandleKind::Window, std::move(window)); }

void DestroyMemoryWindow(HWND hwnd) { RemoveHandle(HandleKind::Window, hwnd); }

void MemoryEventLoop::Post(std::function<void()> call) {
    std::lock_guard lock(mutex_);
    posted_.push_back(std::move(call));
}

void MemoryEventLoop::StartTimer(std::uint64_t key, UINT milliseconds, std::function<void()> tick) {
    std::lock_guard lock(mutex_);
    const UINT interval = std::max(milliseconds, kShortestInterval);
    // A key already in use gets its timer replaced. At clock 100, 3 milliseconds become 10, due at
    // 110; an interval of 0 would keep Advance looping.
    timers_[key] = Timer{interval, now_ + interval, std::move(tick)};
}

bool MemoryEventLoop::StopTimer(std::uint64_t key) {
    std::lock_guard lock(mutex_);
    return timers_.erase(key) != 0;
}

bool MemoryEventLoop::KeyDown(int virtualKey) const {
    std::lock_guard lock(mutex_);
    return down_.count(virtualKey) != 0;
}

bool MemoryEventLoop::KeyToggled(int virtualKey) const {
    std::lock_guard lock(mutex_);
    return toggled_.count(virtualKey) != 0;
}

void MemoryEventLoop::RunPosted() {
    std::deque<std::function<void()>> calls;
    {
        std::lock_guard lock(mutex_);
        // Taken out under the lock but run without it: std::mutex is not recursive, so a call that
        // posts would block itself.
        calls.swap(posted_);
    }
    for (auto& call : calls) call();
}

void MemoryEventLoop::Advance(UINT milliseconds) {
    std::unique_lock lock(mutex_);
    const std::uint64_t until = now_ + milliseconds;
    for (;;) {
        // Looked up afresh after each tick, which may have changed the map. An interval of 10
        // started at 0 ticks at 10 and 20 in Advance(25), then is due at 30.
        auto next = std::min_element(timers_.begin(), timers_.end(),
                                     [](const auto& a, const auto& b) { return a.second.due < b.second.due; });
        if (next == timers_.end() || next->second.due > until) break;
        now_ = next->second.due;
        next->second.due += next->second.interval;
        // A copy, since the tick may stop or restart its own timer and destroy the stored function
        // while it runs.
        std::function<void()> tick = next->second.tick;
        lock.unlock();
        tick();
        lock.lock();
    }
    now_ = until;
}

void MemoryEventLoop::SetKey(int virtualKey, bool down, bool toggled) {
    std::lock_guard lock(mutex_);
    if (down) down_.insert(virtualKey);
    else down_.erase(virtualKey);
    if (toggled) toggled_.insert(virtualKey);
    else toggled_.erase(virtualKey);
}

}  // namespace win
