/*
 * Remembers the pointer value last set and shows it through the installed display function or,
 * without one, through the UI seam.
 */
#include "explorer/base/Screen.h"

#include "explorer/base/ModuleState.h"
#include "platform/ui.h"

namespace Screen {

namespace {

struct PointerState {
    int pointer = vbDefault;
    std::function<void(int)> display;
};

PointerState& State() {
    static ModuleState<PointerState> state;
    return *state;
}

ui::Pointer SeamPointer(int pointer) {
    if (pointer == vbHourglass) return ui::Pointer::Wait;
    if (pointer == vbArrowHourglass) return ui::Pointer::ArrowWait;
    return ui::Pointer::Default;
}

}  // namespace

int MousePointer() { return State().pointer; }

void SetMousePointer(int pointer) {
    // Stored before it is shown, so a display function that calls MousePointer reads the new
    // value.
    State().pointer = pointer;
    if (State().display) State().display(pointer);
    else ui::SetPointer(SeamPointer(pointer));
}

void SetPointerDisplay(std::function<void(int)> display) { State().display = std::move(display); }

}  // namespace Screen
