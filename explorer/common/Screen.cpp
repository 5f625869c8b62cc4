/*
 * Remembers the mouse pointer for the whole process and hands each change to a display function
 * when one is installed, so the pointer can be set and read without a window.
 */
#include "explorer/common/Screen.h"

namespace Screen {

namespace {

struct PointerState {
    int pointer = vbDefault;
    std::function<void(int)> display;
};

PointerState& State() {
    static PointerState state;
    return state;
}

}  // namespace

int MousePointer() {
    return State().pointer;
}

void SetMousePointer(int pointer) {
    State().pointer = pointer;
    if (State().display) State().display(pointer);
}

void SetPointerDisplay(std::function<void(int)> display) {
    // Installing a display does not show the pointer already set; the display first hears of the
    // next change.
    State().display = std::move(display);
}

}  // namespace Screen
