/*
 * Sets the mouse pointer through Screen and checks where the values arrive: in the sandbox's UI,
 * which lists them in order, or in a display function once one is installed.
 */
#include <gtest/gtest.h>

#include <vector>

#include "explorer/base/Screen.h"
#include "platform/ui.h"
#include "testkit/sandbox.h"

namespace {

using testkit::Sandbox;

TEST(ScreenPointer, ReachesTheUiSeamAsItsPointer) {
    Sandbox sandbox;
    Screen::SetMousePointer(Screen::vbHourglass);
    Screen::SetMousePointer(Screen::vbArrowHourglass);
    Screen::SetMousePointer(Screen::vbDefault);
    EXPECT_EQ(Screen::MousePointer(), Screen::vbDefault);
    EXPECT_EQ(sandbox.Ui().Pointers(),
              (std::vector<ui::Pointer>{ui::Pointer::Wait, ui::Pointer::ArrowWait, ui::Pointer::Default}));
}

TEST(ScreenPointer, DisplaySetInsteadTakesItFromTheSeam) {
    Sandbox sandbox;
    std::vector<int> shown;
    Screen::SetPointerDisplay([&shown](int pointer) { shown.push_back(pointer); });
    Screen::SetMousePointer(Screen::vbHourglass);
    // The lambda holds a reference to the local vector, so it is taken out before the test ends.
    Screen::SetPointerDisplay(nullptr);
    EXPECT_EQ(shown, std::vector<int>{Screen::vbHourglass});
    EXPECT_TRUE(sandbox.Ui().Pointers().empty());
    Screen::SetMousePointer(Screen::vbDefault);
}

}  // namespace
