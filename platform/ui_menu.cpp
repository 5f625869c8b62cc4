/*
 * Shows a pop-up menu through whichever source answers first: the installed handler, then the
 * script in force, and failing both a log entry on stderr with the answer 0. The handler sits in
 * one process-wide slot behind a mutex, and a registered state reset empties that slot again.
 */
#include "platform/ui_menu.h"

#include <cstdio>
#include <mutex>

#include "platform/cp1252.h"
#include "platform/state.h"

namespace ui {

namespace {

struct MenuSlot {
    std::mutex mutex;
    MenuHandler handler;
};

MenuSlot& TheMenuSlot() {
    static MenuSlot slot;
    static const bool registered = [] {
        win::RegisterStateReset([] {
            std::lock_guard lock(slot.mutex);
            slot.handler = nullptr;
        });
        return true;
    }();
    (void)registered;
    return slot;
}

// Works depth first, so a submenu's captions come straight after their parent's: File holding Open
// gives File, then a tab and Open.
void AppendCaptions(const std::vector<MenuItem>& items, const std::string& indent, std::string& out) {
    for (const MenuItem& item : items) {
        out += indent + (item.separator ? std::string("-") : item.caption) + "\n";
        AppendCaptions(item.submenu, indent + "\t", out);
    }
}

}  // namespace

std::string MenuCaptions(const std::vector<MenuItem>& items) {
    std::string out;
    AppendCaptions(items, "", out);
    return out;
}

MenuHandler SetMenuHandler(MenuHandler handler) {
    MenuSlot& slot = TheMenuSlot();
    std::lock_guard lock(slot.mutex);
    std::swap(slot.handler, handler);
    return handler;
}

int TrackPopupMenu(const std::vector<MenuItem>& items, win::POINT screen) {
    MenuHandler handler;
    {
        MenuSlot& slot = TheMenuSlot();
        std::lock_guard lock(slot.mutex);
        // The copy is called after the lock is released, so a handler may itself install another
        // or open a menu without a deadlock.
        handler = slot.handler;
    }
    if (handler) return handler(items, screen);
    if (const std::optional<int> scripted = ScriptMenuAnswer(items)) return *scripted;
    const std::string line = "ui: PopupMenu\n" + MenuCaptions(items) + "-> 0\n";
    std::fputs(win::Cp1252ToUtf8(line).c_str(), stderr);
    return 0;
}

}  // namespace ui
