#pragma once
// The main frame's rules that need no window: the clock text and timer, the placement
// brought onto the screen, the tags bar's commands with their default layout, and the
// settings of sections "SPECEDIT" and "TAGSBAR".
#include <array>
#include <string>

namespace editor::shell {

// The clock of status pane 3: " 9:05 am", "12:30 am", "12:00 pm", " 1:07 pm".
std::string ClockText(int hour, int minute);

// The timer interval that fires one second after the next full minute.
int ClockTimerInterval(int second);

struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The saved window rectangle of section "SPECEDIT": x and y (unset when missing),
// width 750 and height 520 by default, absolute values; maximised when "MAXIMIZE" is
// non-zero.
struct Placement {
    bool hasPosition = false;
    Rect rect{0, 0, 750, 520};
    bool maximized = false;
};
Placement ReadPlacement();
void WritePlacement(const Rect& rect, bool maximized);

// The rectangle pulled into the work area: the left edge is the larger of the area's
// left and the smaller of (area right - width) and x; the top likewise.
Rect PlaceOnScreen(const Rect& rect, const Rect& workArea);

// The tags bar: commands 32767 to 32798.
constexpr int kFirstTagCommand = 32767;
constexpr int kLastTagCommand = 32798;
constexpr int kTagCommands = kLastTagCommand - kFirstTagCommand + 1;
constexpr int kCustomizeCommand = 32760;
constexpr const char* kCustomizePrompt = "Add or remove tag buttons and button separators";

struct TagButton {
    int command;
    const char* name;
    bool shown;          // by default
    bool separator;      // before it, by default
    const char* prompt;  // the status-bar text while the button is hovered
    const char* key;     // its accelerator, or null
};
extern const std::array<TagButton, kTagCommands> kTagButtons;

// One button's layout: bit 0 shown, bit 1 a separator before it.
struct TagsBarLayout {
    std::array<int, kTagCommands> values{};
    bool Shown(int i) const { return (values[static_cast<std::size_t>(i)] & 1) != 0; }
    bool SeparatorBefore(int i) const { return values[static_cast<std::size_t>(i)] > 1; }
};
TagsBarLayout DefaultTagsBarLayout();
// Reads section "TAGSBAR"; when it was never written (no key "32798") the defaults are
// written first.
TagsBarLayout ReadTagsBarLayout();
void WriteTagsBarLayout(const TagsBarLayout& layout);

}  // namespace editor::shell
