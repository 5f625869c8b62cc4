#include "libs/prep/progress.h"

#include <map>

namespace qmprep {
namespace {

struct ProgressWindow {
    bool open = false;
    bool cancelled = false;
    std::string caption;
    std::map<int, std::string> fields;
};

ProgressWindow& Window() {
    static ProgressWindow window;
    return window;
}

}  // namespace

void OpenProgressDialog(const char* caption) {
    Window() = ProgressWindow{true, false, caption == nullptr ? "Processing" : caption, {}};
}

void SetProgressText(int controlId, const char* text) {
    if (controlId == kProgressCancel) {
        Window().cancelled = true;
        return;
    }
    if (Window().open) Window().fields[controlId] = text == nullptr ? "" : text;
}

bool CheckCancel() {
    return Window().cancelled;
}

bool CloseProgressDialog() {
    const bool wasOpen = Window().open;
    Window().open = false;
    Window().fields.clear();
    return wasOpen;
}

std::string ProgressCaption() {
    return Window().open ? Window().caption : std::string();
}

std::string ProgressText(int controlId) {
    const auto it = Window().fields.find(controlId);
    return it == Window().fields.end() ? std::string() : it->second;
}

}  // namespace qmprep
