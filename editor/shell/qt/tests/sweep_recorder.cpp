#include "editor/shell/qt/tests/sweep_recorder.h"

#include <algorithm>

namespace editor_sweep {

namespace {

// A text on one line, cut short: enough to tell the box again.
std::string OneLine(std::string text) {
    // Replacing in place keeps the length, so a "\r\n" pair becomes two spaces.
    std::replace(text.begin(), text.end(), '\n', ' ');
    std::replace(text.begin(), text.end(), '\r', ' ');
    // A text of 100 bytes comes out as 93: its first 90 and the three dots.
    return text.size() > 90 ? text.substr(0, 90) + "..." : text;
}

class QuietProgress : public ui::ProgressView {
public:
    void SetField(int, const std::string&) override {}
    bool Pump() override { return false; }
};

}  // namespace

std::vector<std::string> SweepRecorder::Take() {
    std::vector<std::string> taken;
    // The swap leaves events_ empty, so the next Take starts with what is asked after this one.
    taken.swap(events_);
    return taken;
}

void SweepRecorder::Note(const std::string& kind, const ui::Prompt& prompt) {
    std::string line = kind + " \"" + prompt.title + "\"";
    // Prompts of other kinds are written with their title alone, even when they carry a text.
    if (!prompt.text.empty() && prompt.kind == ui::PromptKind::MessageBox) line += ": " + OneLine(prompt.text);
    events_.push_back(line);
}

int SweepRecorder::MessageBox(const ui::Prompt& prompt) {
    Note("box", prompt);
    const auto buttons = ui::MessageButtons(prompt.type);
    // The order matters: a box with Yes, No and Cancel returns IDCANCEL, one with Yes and No
    // returns IDNO. A box with neither Cancel nor No falls through to its first button.
    for (int least : {win::IDCANCEL, win::IDNO}) {
        if (std::find(buttons.begin(), buttons.end(), least) != buttons.end()) return least;
    }
    return buttons.empty() ? win::IDOK : buttons.front();
}

std::optional<std::string> SweepRecorder::InputBox(const ui::Prompt& prompt) {
    Note("input box", prompt);
    return std::nullopt;
}

int SweepRecorder::ShowModal(ui::ModalForm& form) {
    // The form is asked for its name and title but is not run.
    events_.push_back("dialog " + form.FormName() + " \"" + form.FormTitle() + "\"");
    return win::IDCANCEL;
}

std::optional<ui::FileChoice> SweepRecorder::FileDialog(const ui::FileRequest& request, bool save) {
    Note(save ? "save dialog" : "open dialog", ui::FilePrompt(request, save));
    return std::nullopt;
}

std::optional<std::string> SweepRecorder::FolderDialog(const ui::FolderRequest& request) {
    Note("folder dialog", ui::FolderPrompt(request));
    return std::nullopt;
}

std::optional<ui::FontChoice> SweepRecorder::FontDialog(const ui::FontRequest& request) {
    Note("font dialog", ui::FontPrompt(request));
    return std::nullopt;
}

std::optional<ui::ColorChoice> SweepRecorder::ColorDialog(const ui::ColorRequest& request) {
    Note("colour dialog", ui::ColorPrompt(request));
    return std::nullopt;
}

std::optional<ui::PrintSetup> SweepRecorder::PrintDialog(const ui::PrintRequest& request,
                                                         const std::vector<std::string>&) {
    Note("print dialog", ui::PrintPrompt(request));
    return std::nullopt;
}

std::unique_ptr<ui::ProgressView> SweepRecorder::OpenProgress(const ui::ProgressLayout&, const std::string& caption,
                                                              win::HWND) {
    events_.push_back("progress window \"" + caption + "\"");
    return std::make_unique<QuietProgress>();
}

}  // namespace editor_sweep
