/*
 * Holds the frame's calculations and the settings they rest on, as free functions that keep no
 * state between calls. The saved window rectangle is read without regard to the screen, and
 * PlaceOnScreen fits it as a separate step. The tag buttons live in one table whose order gives
 * both the place of a button's value in a TagsBarLayout and, through Key, the name of its settings
 * key.
 */
#include "editor/shell/frame_rules.h"

#include <algorithm>
#include <cstdlib>

#include "editor/core/editor_app.h"
#include "libs/common/format.h"

namespace editor::shell {

namespace {

constexpr const char* kFile = "QUILLSGML.INI";
constexpr const char* kPlacement = "SPECEDIT";
constexpr const char* kTagsBar = "TAGSBAR";

std::string Number(int value) { return qmcommon::Format("%d", value); }

std::string Key(int i) { return Number(kFirstTagCommand + i); }

}  // namespace

// Entry i must hold command kFirstTagCommand + i, since Key derives the settings key from the
// index alone: entry 3, Text, is 32770. Moving an entry would hand its stored layout to another
// button. Raising kLastTagCommand for a new last button changes the key that ReadTagsBarLayout
// probes, so a layout saved before is then overwritten with the defaults.
const std::array<TagButton, kTagCommands> kTagButtons = {{
    {32767, "Part", true, false, "Inserts Part (with Title, and Subpart) tags", nullptr},
    {32768, "Subpart", true, false, "Inserts Subpart (with Title) tags", "Alt+J"},
    {32769, "Title", true, false, "Inserts Title tags", nullptr},
    {32770, "Text", true, true, "Inserts Text tags", "Alt+P"},
    {32771, "List", true, false, "Inserts List tags", nullptr},
    {32772, "Item", true, false, "Inserts Item tags", "Alt+Q"},
    {32773, "English Measurement", true, true, "Inserts English tags", nullptr},
    {32774, "Metric Measurement", true, false, "Inserts Metric tags", nullptr},
    {32775, "Reference", true, true, "Inserts REF (with ORG and RID) tags", nullptr},
    {32776, "Reference Identifier", true, false, "Inserts Reference Identifier tags", nullptr},
    {32777, "Reference Title", true, false, "Inserts Reference Title tags", nullptr},
    {32778, "Reference Organization", false, false, "Inserts Reference Organization tags", nullptr},
    {32779, "Organization Address", false, false, "Inserts Organization Address tags", nullptr},
    {32780, "Submittal Key", true, false, "Inserts Submittal key tags", nullptr},
    {32781, "Section Reference", true, true, "Inserts Section Reference tags", nullptr},
    {32782, "Hyperlink", true, false, "Inserts Universal Resource Locator tags", nullptr},
    {32783, "Note", true, true, "Inserts Note (with Note paragraph) tags", nullptr},
    {32784, "Note Paragraph", false, false, "Inserts Note paragraph tags inside a Note", nullptr},
    {32785, "Unformatted Table", false, false, "Inserts Unformatted Table (with header tags)", nullptr},
    {32786, "Test Requirement", true, false, "Inserts Test Requirement tags", nullptr},
    {32787, "Change", false, false, "Inserts Change tags", nullptr},
    {32788, "Section Attachment", true, false, "Inserts Section Attachment tags", nullptr},
    {32789, "Date", false, false, "Inserts Date tags", nullptr},
    {32790, "Section Number", false, false, "Inserts Section Number tags", nullptr},
    {32791, "Scope", false, false, "Inserts Scope tags", nullptr},
    {32792, "Section Title", false, false, "Inserts Section Title tags", nullptr},
    {32793, "Highlight", true, true, "Inserts highlighting tags or highlights selected text", nullptr},
    {32794, "Bold", true, false, "Inserts bold tags or causes selected text to be bold", nullptr},
    {32795, "Italic", true, false, "Inserts italic tags or italicizes selected text", nullptr},
    {32796, "Underline", true, false, "Inserts underline tags or underlines selected text", nullptr},
    {32797, "Center", true, false, "Inserts centering tags or centers selected text", nullptr},
    {32798, "Formatted Table", true, true, "Inserts a formatted table", nullptr},
}};

std::string ClockText(int hour, int minute) {
    // Hour 0 is tested first, as neither the subtraction nor the plain hour would turn it into 12.
    const int twelve = hour == 0 ? 12 : hour > 12 ? hour - 12 : hour;
    return qmcommon::Format("%2d:%02d %s", twelve, minute, hour < 12 ? "am" : "pm");
}

// In milliseconds, for a second from 0 to 59: 0 gives 61000 and 59 gives 2000, so the interval
// stays positive.
int ClockTimerInterval(int second) { return 61000 - 1000 * second; }

Placement ReadPlacement() {
    Placement p;
    // Read as text because 0 and negative numbers are valid positions, so no numeric default could
    // mark a missing key. One missing coordinate makes the whole position unset.
    const std::string x = CQMEditorApp::GetProfileString(kPlacement, "EDITOR-X", "", 20, kFile);
    const std::string y = CQMEditorApp::GetProfileString(kPlacement, "EDITOR-Y", "", 20, kFile);
    p.hasPosition = !x.empty() && !y.empty();
    p.rect.x = std::atoi(x.c_str());
    p.rect.y = std::atoi(y.c_str());
    p.rect.width = std::abs(CQMEditorApp::GetProfileInt(kPlacement, "EDITOR-W", 750, kFile));
    p.rect.height = std::abs(CQMEditorApp::GetProfileInt(kPlacement, "EDITOR-H", 520, kFile));
    p.maximized = CQMEditorApp::GetProfileInt(kPlacement, "MAXIMIZE", 0, kFile) != 0;
    return p;
}

void WritePlacement(const Rect& rect, bool maximized) {
    const std::pair<const char*, int> values[] = {
        {"EDITOR-X", rect.x}, {"EDITOR-Y", rect.y}, {"EDITOR-W", rect.width}, {"EDITOR-H", rect.height}};
    for (const auto& [key, value] : values) {
        CQMEditorApp::WriteProfileString(kPlacement, key, Number(value).c_str(), kFile);
    }
    CQMEditorApp::WriteProfileString(kPlacement, "MAXIMIZE", maximized ? "1" : "0", kFile);
}

Rect PlaceOnScreen(const Rect& rect, const Rect& area) {
    Rect placed = rect;
    // With an area from 0 to 1920 and a width of 750, an x of 1500 becomes 1170 and an x of -40
    // becomes 0. As max is applied last, a rectangle wider than the area lines up with its left
    // edge and runs over on the right; the size is not changed.
    placed.x = std::max(area.x, std::min(area.x + area.width - rect.width, rect.x));
    placed.y = std::max(area.y, std::min(area.y + area.height - rect.height, rect.y));
    return placed;
}

TagsBarLayout DefaultTagsBarLayout() {
    TagsBarLayout layout;
    for (int i = 0; i < kTagCommands; ++i) {
        const TagButton& b = kTagButtons[static_cast<std::size_t>(i)];
        // Text, shown with a separator, becomes 3, Part becomes 1 and Organization Address 0.
        layout.values[static_cast<std::size_t>(i)] = (b.shown ? 1 : 0) + (b.separator ? 2 : 0);
    }
    return layout;
}

TagsBarLayout ReadTagsBarLayout() {
    const TagsBarLayout defaults = DefaultTagsBarLayout();
    // Probes the key that WriteTagsBarLayout writes last. The writer keeps only bits 0 and 1 and
    // so cannot store -1, which therefore marks the key as missing.
    if (CQMEditorApp::GetProfileInt(kTagsBar, Key(kTagCommands - 1).c_str(), -1, kFile) == -1) {
        WriteTagsBarLayout(defaults);
        return defaults;
    }
    TagsBarLayout layout;
    for (int i = 0; i < kTagCommands; ++i) {
        const std::size_t at = static_cast<std::size_t>(i);
        // A single missing key takes its own default and leaves the other buttons' stored values
        // alone.
        layout.values[at] = CQMEditorApp::GetProfileInt(kTagsBar, Key(i).c_str(), defaults.values[at], kFile);
    }
    return layout;
}

void WriteTagsBarLayout(const TagsBarLayout& layout) {
    for (int i = 0; i < kTagCommands; ++i) {
        CQMEditorApp::WriteProfileString(kTagsBar, Key(i).c_str(),
                                         Number(layout.values[static_cast<std::size_t>(i)] & 3).c_str(), kFile);
    }
}

}  // namespace editor::shell
