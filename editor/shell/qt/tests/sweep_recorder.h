#pragma once
// The prompt handler of the command sweep: every box, form, common dialog and progress
// window is written down with its title and answered the way that changes least (Cancel,
// else No, else the only button), so no command of the sweep waits for a person.
#include <memory>
#include <string>
#include <vector>

#include "platform/ui.h"

namespace editor_sweep {

class SweepRecorder : public ui::Handler {
public:
    // What was asked since the last Take, one line each ("box \"Find\": <text>").
    std::vector<std::string> Take();

    int MessageBox(const ui::Prompt& prompt) override;
    std::optional<std::string> InputBox(const ui::Prompt& prompt) override;
    void Beep() override { events_.push_back("beep"); }
    int ShowModal(ui::ModalForm& form) override;
    std::optional<ui::FileChoice> FileDialog(const ui::FileRequest& request, bool save) override;
    std::optional<std::string> FolderDialog(const ui::FolderRequest& request) override;
    std::optional<ui::FontChoice> FontDialog(const ui::FontRequest& request) override;
    std::optional<ui::ColorChoice> ColorDialog(const ui::ColorRequest& request) override;
    std::optional<ui::PrintSetup> PrintDialog(const ui::PrintRequest& request,
                                              const std::vector<std::string>& printers) override;
    std::unique_ptr<ui::ProgressView> OpenProgress(const ui::ProgressLayout& layout, const std::string& caption,
                                                   win::HWND owner) override;
    void PumpEvents() override {}
    void ShowPointer(ui::Pointer) override {}

private:
    void Note(const std::string& kind, const ui::Prompt& prompt);

    std::vector<std::string> events_;
};

}  // namespace editor_sweep
