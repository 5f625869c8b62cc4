#include "explorer/sections/forms/SectionNumberEdit.h"

#include <algorithm>
#include <cctype>

#include "platform/qt/qt_text.h"
#include "platform/vb_error.h"

namespace {

// A text fits a mask when it is no longer and each place holds what the mask allows there.
bool Fits(const std::string& text, const std::string& mask) {
    if (mask.empty()) return true;
    if (text.size() > mask.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (mask[i] == '#') {
            if (std::isdigit(static_cast<unsigned char>(c)) == 0 && c != '_' && c != ' ') return false;
        } else if (c != mask[i]) {
            return false;
        }
    }
    return true;
}

// The Qt input mask of a "#" mask: "0" an optional digit, the rest escaped literals.
QString QtMask(const std::string& mask) {
    if (mask.empty()) return {};
    std::string qt;
    for (char c : mask) {
        if (c == '#') {
            qt += '0';
        } else {
            qt += '\\';
            qt += c;
        }
    }
    return ui::toQt(qt + ";_");
}

// Whether a character was typed into the box: its places shown empty hold none.
bool Typed(const std::string& text) {
    return std::any_of(text.begin(), text.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
}

}  // namespace

// A box under a mask that holds nothing typed takes another mask, as an empty one does.
void SectionNumberEdit::SetMask(const std::string& mask) {
    const std::string held = mask_.empty() || Typed(Text()) ? Text() : std::string();
    if (!Fits(held, mask)) throw vb::Error(380);
    mask_ = mask;
    setInputMask(QtMask(mask));
    setText(ui::toQt(held));
}

std::string SectionNumberEdit::Text() const { return ui::fromQt(displayText()); }

void SectionNumberEdit::SetText(const std::string& text) {
    if (!Fits(text, mask_)) throw vb::Error(380);
    setText(ui::toQt(text));
}
