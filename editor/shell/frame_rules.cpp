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

const std::array<TagButton, kTagCommands> kTagButtons = {{
    {32767, "Part", true, false},
    {32768, "Subpart", true, false},
    {32769, "Title", true, false},
    {32770, "Text", true, true},
    {32771, "List", true, false},
    {32772, "Item", true, false},
    {32773, "English Measurement", true, true},
    {32774, "Metric Measurement", true, false},
    {32775, "Reference", true, true},
    {32776, "Reference Identifier", true, false},
    {32777, "Reference Title", true, false},
    {32778, "Reference Organization", false, false},
    {32779, "Organization Address", false, false},
    {32780, "Submittal Key", true, false},
    {32781, "Section Reference", true, true},
    {32782, "Hyperlink", true, false},
    {32783, "Note", true, true},
    {32784, "Note Paragraph", false, false},
    {32785, "Unformatted Table", false, false},
    {32786, "Test Requirement", true, false},
    {32787, "Change", false, false},
    {32788, "Section Attachment", true, false},
    {32789, "Date", false, false},
    {32790, "Section Number", false, false},
    {32791, "Scope", false, false},
    {32792, "Section Title", false, false},
    {32793, "Highlight", true, true},
    {32794, "Bold", true, false},
    {32795, "Italic", true, false},
    {32796, "Underline", true, false},
    {32797, "Center", true, false},
    {32798, "Formatted Table", true, true},
}};

std::string ClockText(int hour, int minute) {
    const int twelve = hour == 0 ? 12 : hour > 12 ? hour - 12 : hour;
    return qmcommon::Format("%2d:%02d %s", twelve, minute, hour < 12 ? "am" : "pm");
}

int ClockTimerInterval(int second) { return 61000 - 1000 * second; }

Placement ReadPlacement() {
    Placement p;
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
    placed.x = std::max(area.x, std::min(area.x + area.width - rect.width, rect.x));
    placed.y = std::max(area.y, std::min(area.y + area.height - rect.height, rect.y));
    return placed;
}

TagsBarLayout DefaultTagsBarLayout() {
    TagsBarLayout layout;
    for (int i = 0; i < kTagCommands; ++i) {
        const TagButton& b = kTagButtons[static_cast<std::size_t>(i)];
        layout.values[static_cast<std::size_t>(i)] = (b.shown ? 1 : 0) + (b.separator ? 2 : 0);
    }
    return layout;
}

TagsBarLayout ReadTagsBarLayout() {
    const TagsBarLayout defaults = DefaultTagsBarLayout();
    if (CQMEditorApp::GetProfileInt(kTagsBar, Key(kTagCommands - 1).c_str(), -1, kFile) == -1) {
        WriteTagsBarLayout(defaults);
        return defaults;
    }
    TagsBarLayout layout;
    for (int i = 0; i < kTagCommands; ++i) {
        const std::size_t at = static_cast<std::size_t>(i);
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
