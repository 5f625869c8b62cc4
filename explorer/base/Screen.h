#pragma once
// VB's Screen.MousePointer: the pointer the whole program shows. Headless code sets it;
// the UI seam puts it on screen.
#include <functional>

namespace Screen {

// The pointer values of VB that the explorer uses.
constexpr int vbDefault = 0;
constexpr int vbHourglass = 11;
constexpr int vbArrowHourglass = 13;

int MousePointer();
void SetMousePointer(int pointer);

// What shows a pointer instead of the UI seam; none: the seam.
void SetPointerDisplay(std::function<void(int)> display);

}  // namespace Screen
