#pragma once
// The scripted UI responder: answers prompts and dialogs in the order the test queued
// them, records every prompt's title, text and buttons, and fails the test on a prompt
// that was not expected, or that does not match what was expected. Progress windows,
// event pumps and pointers need no answer: they are recorded, and a progress window
// presses Cancel where the test said.
#include <any>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui.h"

namespace testkit {

class ScriptedUi : public ui::Handler {
public:
    ~ScriptedUi() override;

    // Queues the answer to the next message box (win::IDOK ...). When `textPart` is
    // given, the box's text must contain it.
    void AnswerMessage(int id, std::string textPart = {});
    // The same, running `step` first when the box comes (a disk swapped before OK).
    void AnswerMessageAfter(int id, std::string textPart, std::function<void()> step);
    // Queues the answer to the next input box; nothing means Cancel.
    void AnswerInput(std::optional<std::string> value, std::string promptPart = {});
    // Queues the handling of the next modal form of that name: the function works the
    // form's controls and returns the result RunModal would have returned.
    void AnswerForm(std::string formName, std::function<int(ui::ModalForm&)> work);
    // Queues the answer to the next dialog, nothing meaning Cancel; when `titlePart` is
    // given, the dialog's title must contain it. A colour answer without custom colours
    // keeps the request's.
    void AnswerOpenFile(std::optional<std::vector<std::string>> paths, std::string titlePart = {});
    void AnswerSaveFile(std::optional<std::string> path, std::string titlePart = {});
    void AnswerFolder(std::optional<std::string> folder, std::string titlePart = {});
    void AnswerFont(std::optional<ui::FontChoice> font);
    void AnswerColor(std::optional<win::COLORREF> color, std::optional<ui::CustomColors> custom = std::nullopt);
    void AnswerPrint(std::optional<ui::PrintSetup> setup, std::string titlePart = {});
    // The next progress window presses Cancel at its Nth field change.
    void CancelProgressAt(int fieldChange);
    // Queues a step that the next PumpEvents runs.
    void OnPump(std::function<void()> step);

    // A progress window as it was shown: caption, owner, field changes in order.
    struct Progress {
        std::string caption;
        win::HWND owner = 0;
        std::vector<std::pair<int, std::string>> fields;
        bool cancelPressed = false;
        bool closed = false;
    };

    const std::vector<ui::Prompt>& Prompts() const { return prompts_; }
    const std::deque<Progress>& Progresses() const { return progresses_; }
    const std::vector<ui::Pointer>& Pointers() const { return pointers_; }
    int Beeps() const { return beeps_; }
    int Pumps() const { return pumps_; }
    // True when every queued answer was used.
    bool Done() const { return answers_.empty(); }

    int MessageBox(const ui::Prompt& prompt) override;
    std::optional<std::string> InputBox(const ui::Prompt& prompt) override;
    void Beep() override;
    int ShowModal(ui::ModalForm& form) override;
    std::optional<ui::FileChoice> FileDialog(const ui::FileRequest& request, bool save) override;
    std::optional<std::string> FolderDialog(const ui::FolderRequest& request) override;
    std::optional<ui::FontChoice> FontDialog(const ui::FontRequest& request) override;
    std::optional<ui::ColorChoice> ColorDialog(const ui::ColorRequest& request) override;
    std::optional<ui::PrintSetup> PrintDialog(const ui::PrintRequest& request,
                                              const std::vector<std::string>& printers) override;
    std::unique_ptr<ui::ProgressView> OpenProgress(const ui::ProgressLayout& layout, const std::string& caption,
                                                   win::HWND owner) override;
    void PumpEvents() override;
    void ShowPointer(ui::Pointer pointer) override;

private:
    struct Answer {
        ui::PromptKind kind;
        std::string match;
        int id = 0;
        std::optional<std::string> text;
        std::function<int(ui::ModalForm&)> work;
        std::any value;                // a dialog's choice; empty for Cancel
        std::function<void()> before;  // run when the box comes, before it is answered
    };
    std::optional<Answer> Next(const ui::Prompt& prompt);
    void Queue(ui::PromptKind kind, std::string match, std::any value);
    template <class T>
    std::optional<T> Chosen(const ui::Prompt& prompt);

    std::mutex mutex_;
    std::deque<Answer> answers_;
    std::vector<ui::Prompt> prompts_;
    std::deque<Progress> progresses_;
    std::vector<ui::Pointer> pointers_;
    std::deque<std::function<void()>> pumpSteps_;
    int cancelAt_ = 0;
    int beeps_ = 0;
    int pumps_ = 0;
};

}  // namespace testkit
