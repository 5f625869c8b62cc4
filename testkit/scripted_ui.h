#pragma once
// The scripted UI responder: answers prompts in the order the test queued them, records
// every prompt's title, text and buttons, and fails the test on a prompt that was not
// expected, or that does not match what was expected.
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui.h"

namespace testkit {

class ScriptedUi : public ui::Handler {
public:
    ~ScriptedUi() override;

    // Queues the answer to the next message box (win::IDOK ...). When `textPart` is
    // given, the box's text must contain it.
    void AnswerMessage(int id, std::string textPart = {});
    // Queues the answer to the next input box; nothing means Cancel.
    void AnswerInput(std::optional<std::string> value, std::string promptPart = {});
    // Queues the handling of the next modal form of that name: the function works the
    // form's controls and returns the result RunModal would have returned.
    void AnswerForm(std::string formName, std::function<int(ui::ModalForm&)> work);

    const std::vector<ui::Prompt>& Prompts() const { return prompts_; }
    int Beeps() const { return beeps_; }
    // True when every queued answer was used.
    bool Done() const { return answers_.empty(); }

    int MessageBox(const ui::Prompt& prompt) override;
    std::optional<std::string> InputBox(const ui::Prompt& prompt) override;
    void Beep() override;
    int ShowModal(ui::ModalForm& form) override;

private:
    struct Answer {
        ui::PromptKind kind;
        std::string match;
        int id = 0;
        std::optional<std::string> text;
        std::function<int(ui::ModalForm&)> work;
    };
    std::optional<Answer> Next(const ui::Prompt& prompt);

    std::deque<Answer> answers_;
    std::vector<ui::Prompt> prompts_;
    int beeps_ = 0;
};

}  // namespace testkit
