/*
 * Holds the choices made for one run of bracketed fields and works out the replacement text and
 * the dialog's place, without drawing anything. The constructor marks blank items and picks a
 * mode; SetMode and Choose then keep newText in step with the chosen items. The On... handlers put
 * the outcome into the BracketScanState shared with the scan, which reads result, mode, item
 * states and text once the dialog has closed. MakeBracketDialog builds the registered dialog if a
 * maker was set and this plain class otherwise.
 */
#include "editor/view/bracket_dialog.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "editor/core/editor_app.h"

namespace editor::view {

namespace {

constexpr const char* kBracketSection = "BRACKETS";
constexpr int kGap = 10;

void WriteInt(const char* key, int value) {
    CQMEditorApp::WriteProfileString(kBracketSection, key, std::to_string(value).c_str(), kSettingsFile);
}

// An item as it goes into the new text: without brackets, cut before a table.
std::string Bare(const std::string& item) {
    // Without a table mark find gives npos, and substr then takes the whole item.
    std::string out = item.substr(0, item.find(kTableMark));
    out.erase(std::remove_if(out.begin(), out.end(), [](char c) { return c == '[' || c == ']'; }), out.end());
    return out;
}

// A local static is built on first use, so a maker can be registered during static initialisation.
BracketDialogMaker& Maker() {
    static BracketDialogMaker maker;
    return maker;
}

}  // namespace

// An empty item counts as blank as well, while "_a" does not.
bool IsBlankItem(const std::string& item) { return item.find_first_not_of(" [_]") == std::string::npos; }

CBracket::CBracket(BracketScanState& state, std::vector<std::string> items, bool canUndo)
    : state_(state), items_(std::move(items)), chosen_(items_.size(), false), canUndo_(canUndo) {
    // Close is the preset result, so a dialog dismissed without a button ends the scan. The state
    // is held by reference and must outlive the dialog.
    state_.result = kBracketClose;
    state_.mode = kModeSelected;
    bool any = false;
    for (std::size_t i = 0; i < items_.size() && i < static_cast<std::size_t>(kMaxBracketGroups); ++i) {
        state_.itemStates[i] = IsBlankItem(items_[i]) ? kItemBlank : 0;
        any = any || state_.itemStates[i] != kItemBlank;
    }
    // With nothing to choose, as in a run of "[___]", the writer can just type new text, so that
    // mode and its details are opened.
    if (!any) {
        state_.mode = kModeNewText;
        state_.detailsShown = 1;
    }
}

std::string CBracket::CounterText(int id) const {
    // The precision pads with zeros: 7 is shown as "Found: 0007".
    char text[32];
    std::snprintf(text, sizeof text, id == kFound ? "Found: %4.4d" : "Edited: %4.4d",
                  id == kFound ? state_.found : state_.edited);
    return text;
}

std::string CBracket::ListCaption() const {
    return state_.mode == kModeNewText ? "Select Item(s) to Add to Edit Box, Below"
                                       : "Select Item(s) to Replace Bracketed Text";
}

void CBracket::SetMode(int mode) {
    state_.mode = mode;
    if (mode == kModeNewText) {
        // A mode change is not a change of choice, so a shortened text gives no warning here.
        BuildNewText(false);
    } else {
        newText.clear();
    }
}

void CBracket::Choose(std::vector<bool> chosen) {
    // BuildNewText indexes chosen_ by item, so a shorter list is filled up with false.
    chosen.resize(items_.size(), false);
    chosen_ = std::move(chosen);
    if (state_.mode == kModeNewText) BuildNewText(true);
}

void CBracket::BuildNewText(bool userChanged) {
    std::string text;
    bool cut = false;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (!chosen_[i] || state_.itemStates[i] == kItemBlank) continue;
        const std::string item = Bare(items_[i]);
        // The length after adding the item, with its joining blank. An item that would reach the
        // limit is skipped, and a later, shorter one may still fit.
        const std::size_t joined = text.size() + (text.empty() ? 0 : 1) + item.size();
        if (item.size() > kBracketTextMax - 1 || joined >= kBracketTextMax) {
            cut = true;
            continue;
        }
        if (!text.empty()) text += ' ';
        text += item;
    }
    // Replaces whatever was in the edit box, including text typed there.
    newText = text;
    if (cut && userChanged) {
        char message[80];
        std::snprintf(message, sizeof message, "Replacement text truncated to less than %d characters",
                      static_cast<int>(kBracketTextMax));
        ui::ShowMessage(message, "Bracket Replacement", win::MB_OK | win::MB_ICONWARNING);
    }
}

void CBracket::OnReplace() {
    state_.result = kBracketReplace;
    if (state_.mode == kModeSelected) {
        for (std::size_t i = 0; i < items_.size(); ++i) {
            // ApplyBracketMode keeps the text of items with state 1 and deletes the other fields.
            if (chosen_[i] && state_.itemStates[i] != kItemBlank) state_.itemStates[i] = 1;
        }
    }
    // Typed text has not passed BuildNewText's limit, so it is cut here. Other modes leave
    // state_.text as it was.
    if (state_.mode == kModeNewText) state_.text = newText.substr(0, kBracketTextMax);
}

// With dontMove the last position is reused and pulled back if almost off the screen; otherwise
// the dialog moves when it would cover the hit.
win::RECT PlaceBracketDialog(const BracketScanState& state, const win::RECT& own, const win::RECT& client,
                             win::POINT origin, int screenWidth, int screenHeight, int fullHeight, int shortHeight) {
    const int width = own.right - own.left;
    const int height = state.detailsShown != 0 ? fullHeight : shortHeight;
    int x = own.left;
    int y = own.top;
    if (state.dontMove != 0) {
        x = state.lastX;
        y = state.lastY;
        if (x + kGap > screenWidth) x = screenWidth - width;
        if (x + width < kGap) x = kGap;
        if (y + kGap > screenHeight) y = screenHeight - height;
    } else {
        const win::RECT& hit = state.hitRect;
        // The hit is in client coordinates, so the dialog's top is converted before comparing and
        // the result converted back below.
        const int top = own.top - origin.y;
        const int bottom = top + height;
        auto within = [&](int edge) { return edge >= top && edge <= bottom; };
        if (within(hit.top) || within(hit.bottom)) {
            x = (client.right - client.left) / 2 - width / 2;
            // A hit in the lower half puts the dialog above it: in a client area 600 high, a hit
            // at 400 and a height of 200 give 400 - 200 - 10 = 190.
            y = hit.top > (client.top + client.bottom) / 2 ? hit.top - height - kGap : hit.bottom + kGap;
            if (x + width + kGap > client.right) x = client.right - width - kGap;
            if (x < kGap) x = kGap;
            x += origin.x;
            y += origin.y;
        }
        if (x + width > screenWidth) x = screenWidth - width;
        if (x < 0) x = kGap;
        if (y + height > screenHeight) y = screenHeight - height;
    }
    // Comes last, so a dialog taller than the screen still shows its top.
    if (y < 0) y = 0;
    return {x, y, x + width, y + height};
}

void SaveBracketDialogPosition(BracketScanState& state, const win::RECT& own, int screenWidth, int screenHeight) {
    // A position wholly off the screen is not stored, as the dialog would reopen out of sight.
    if (own.right <= 0 || own.left >= screenWidth || own.bottom <= 0 || own.top >= screenHeight) return;
    if (state.dontMove != 0) {
        state.lastX = own.left;
        state.lastY = own.top;
    }
    WriteInt("LAST_BRACKET_X", own.left);
    WriteInt("LAST_BRACKET_Y", own.top);
}

void SetBracketDialogMaker(BracketDialogMaker maker) { Maker() = std::move(maker); }

std::unique_ptr<CBracket> MakeBracketDialog(BracketScanState& state, std::vector<std::string> items, bool canUndo) {
    // An empty maker, the initial state, selects the headless class.
    if (Maker()) return Maker()(state, std::move(items), canUndo);
    return std::make_unique<CBracket>(state, std::move(items), canUndo);
}

}  // namespace editor::view
