/*
 * Lets the user edit page margins, tab width and per-tag margins on working copies kept in inches.
 * DoModal fills the tag list from the document's definitions, then hands the form to the installed
 * runner or to ui::ShowModal. The leave, select, centre and default handlers change just the
 * copies and mark a touched tag as changed. OnOK then copies the page values into the caller's
 * variables and has StoreTag write the changed tags to their definitions and the tag file.
 */
#include "editor/view/margins.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "editor/core/editor_app.h"
#include "editor/view/dialog_runner.h"
#include "libs/common/tag_defaults.h"

namespace editor::view {

namespace {

constexpr double kToMillimetres = 25.4;
constexpr double kToInches = 0.03937008;
constexpr double kMostInches = 4.0;
constexpr int kSectionDefaults = 21000;
constexpr std::size_t kMaxTags = 255;

std::function<int(CFmtMarg&)>& Runner() { return DialogRunner<int(CFmtMarg&)>(); }

// The two patterns differ for small values: 1.0 gives " 1.00" with "%5.2f" and "1.00" with
// "%4.2f". Text beyond the buffer is cut off by snprintf.
std::string Format(const char* pattern, double value) {
    char text[32];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

}  // namespace

void SetMarginsDialogRunner(std::function<int(CFmtMarg&)> runner) { Runner() = std::move(runner); }

// The caller's three variables are held by reference until OnOK, so they must outlive the form.
// Any `units` other than 2 shows inches.
CFmtMarg::CFmtMarg(CQMEditorDoc& doc, double& top, double& bottom, int& tabs, int units)
    : doc_(doc),
      outTop_(top),
      outBottom_(bottom),
      outTabs_(tabs),
      top_(top),
      bottom_(bottom),
      tabs_(tabs),
      millimetres_(units == 2) {}

// The tag list is built before either path, so a runner can read Tags() at once.
int CFmtMarg::DoModal() {
    OnInitDialog();
    if (Runner()) return Runner()(*this);
    return ui::ShowModal(*this);
}

void CFmtMarg::OnInitDialog() {
    tags_.clear();
    // The old index would point into the list just cleared.
    selected_ = -1;
    for (int i = 0; i < doc_.Count() && tags_.size() < kMaxTags; ++i) {
        TagDef* def = doc_.GetTagDef(i);
        // Skipped definitions leave no gap in tags_, so an index into tags_ can differ from the
        // index given to GetTagDef.
        if (def == nullptr || def->Kind(kDefEmpty)) continue;
        TagMargins tag{def};
        def->GetMarginValues(tag.left, tag.right, tag.centred);
        tags_.push_back(tag);
    }
}

std::string CFmtMarg::Shown(double inches) const {
    return Format("%5.2f", millimetres_ ? inches * kToMillimetres : inches);
}

std::string CFmtMarg::LeftText() const {
    return TagChosen() ? Shown(tags_[static_cast<std::size_t>(selected_)].left) : "";
}
std::string CFmtMarg::RightText() const {
    return TagChosen() ? Shown(tags_[static_cast<std::size_t>(selected_)].right) : "";
}

// Once disarmed, the text is neither checked nor stored. Text without a leading number reads as 0
// and is accepted.
bool CFmtMarg::OnLeaveMargin(int box, const std::string& text) {
    if (!armed_) return true;
    const double typed = std::atof(text.substr(0, 18).c_str());
    const double most = millimetres_ ? kMostInches * kToMillimetres : kMostInches;
    // The limit is 4 inches or 101.6 mm; the small allowance keeps rounding from refusing the
    // limit itself.
    if (typed < 0 || typed > most + 1e-9) {
        char message[200];
        std::snprintf(message, sizeof message, "Margin value of %5.2f is out of the acceptable range (%5.2f to %5.2f).",
                      typed, 0.0, most);
        ui::ShowMessage(message, "Invalid Margin Value", win::MB_OK | win::MB_ICONERROR | win::MB_TASKMODAL);
        return false;
    }
    const double inches = millimetres_ ? typed * kToInches : typed;
    if (box == kTop) top_ = inches;
    if (box == kBottom) bottom_ = inches;
    if ((box == kLeft || box == kRight) && TagChosen()) {
        TagMargins& tag = tags_[static_cast<std::size_t>(selected_)];
        (box == kLeft ? tag.left : tag.right) = inches;
        tag.changed = true;
    }
    return true;
}

// Takes at most two leading digits: "123" gives 12, while text that starts with a blank or letter
// keeps the old width. A 0 is accepted here but OnOK does not store it.
void CFmtMarg::OnLeaveTabs(const std::string& text) {
    std::string digits;
    for (char c : text) {
        if (c < '0' || c > '9' || digits.size() == 2) break;
        digits += c;
    }
    if (!digits.empty()) tabs_ = std::atoi(digits.c_str());
}

// A bad index keeps the earlier selection, so selected_ stays usable as an index wherever
// TagChosen() holds.
void CFmtMarg::OnSelectTag(int index) {
    if (index >= 0 && index < static_cast<int>(tags_.size())) selected_ = index;
}

// The left and right values stay in the entry, so turning centring off brings them back.
void CFmtMarg::OnCenter(bool centred) {
    if (!TagChosen()) return;
    TagMargins& tag = tags_[static_cast<std::size_t>(selected_)];
    tag.centred = centred;
    tag.changed = true;
}

// The built-in definition that begins with the tag's name: "CENTER" centres, the field
// after the first "|" with a comma gives left and right; none gives zero margins.
void CFmtMarg::SetDefaults(TagMargins& tag) const {
    // Zeros are set first because the early returns below rely on them as the result.
    tag.left = tag.right = 0;
    tag.centred = false;
    tag.changed = true;
    const std::string& name = tag.def->Name();
    for (int i = 1; i <= qmcommon::DefaultTagCount(); ++i) {
        const std::string definition = qmcommon::DefaultTagDefinition(kSectionDefaults, i);
        if (definition.compare(0, name.size(), name) != 0) continue;
        if (definition.find("CENTER") != std::string::npos) {
            tag.centred = true;
            return;
        }
        const std::size_t bar = definition.find('|');
        if (bar == std::string::npos) return;
        // For "X|0.5,0.25|Y" the bars are at 1 and 10, so 8 characters are taken: "0.5,0.25".
        // Without a second bar the length is huge and substr stops at the end of the string.
        const std::string field = definition.substr(bar + 1, definition.find('|', bar + 1) - bar - 1);
        const std::size_t comma = field.find(',');
        if (comma == std::string::npos) return;
        tag.left = std::atof(field.substr(0, comma).c_str());
        tag.right = std::atof(field.substr(comma + 1).c_str());
        return;
    }
}

void CFmtMarg::OnDefault() {
    if (TagChosen()) SetDefaults(tags_[static_cast<std::size_t>(selected_)]);
}

void CFmtMarg::OnDefaultAll() {
    for (TagMargins& tag : tags_) SetDefaults(tag);
    top_ = bottom_ = 1.0;
    tabs_ = 3;
}

// Centring wins over any margins. Margins under 0.01 on both sides count as none, which leaves
// `value` empty and passes null for the key. Left 0.5 and right 0 are written as "0.50,0.00".
void CFmtMarg::StoreTag(TagMargins& tag) const {
    std::string value;
    if (tag.centred) {
        tag.def->SetMarginValues(0, 0, true);
        value = "0,0,CENTER";
    } else if (std::fabs(tag.left) >= 0.01 || std::fabs(tag.right) >= 0.01) {
        tag.def->SetMarginValues(tag.left, tag.right, false);
        char text[64];
        std::snprintf(text, sizeof text, "%4.2f,%4.2f", tag.left, tag.right);
        value = text;
    } else {
        tag.def->ClearMargins();
    }
    CQMEditorApp::WriteProfileString("MARGINS", tag.def->Name().c_str(), value.empty() ? nullptr : value.c_str(),
                                     doc_.TagFile());
}

void CFmtMarg::OnOK() {
    outTop_ = top_;
    outBottom_ = bottom_;
    // A margin that shows as 1.00 is the default: its key goes.
    const std::string top = Format("%4.2f", top_);
    // The texts are compared, not the doubles: 25.4 mm is kept as about 1.00000003 inches and
    // still counts as 1.00.
    const std::string bottom = Format("%4.2f", bottom_);
    CQMEditorApp::WriteProfileString("MARGINS", "TOP", top == "1.00" ? nullptr : top.c_str(), doc_.TagFile());
    CQMEditorApp::WriteProfileString("MARGINS", "BOT", bottom == "1.00" ? nullptr : bottom.c_str(), doc_.TagFile());
    // The box shows 19 blanks at most; a wider tab width is not taken.
    if (tabs_ >= kTabLow && tabs_ <= kTabHigh) {
        outTabs_ = tabs_;
        CQMEditorApp::WriteProfileString("DESKTOP", "TABS", std::to_string(tabs_).c_str(), doc_.TagFile());
    }
    for (TagMargins& tag : tags_)
        if (tag.changed) StoreTag(tag);
}

}  // namespace editor::view
