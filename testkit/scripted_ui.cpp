#include "testkit/scripted_ui.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/cp1252.h"

namespace testkit {

namespace {

constexpr std::string_view kKindNames[] = {"message box", "input box", "form"};

std::string_view KindName(ui::PromptKind kind) {
    return kKindNames[static_cast<int>(kind)];
}

// The prompt as a readable line of the failure message.
std::string Shown(const ui::Prompt& prompt) {
    return win::Cp1252ToUtf8(ui::LogLine(prompt));
}

bool Fits(const ui::Prompt& prompt, const std::string& match) {
    if (prompt.kind == ui::PromptKind::Form) return prompt.formName == match;
    return prompt.text.find(match) != std::string::npos;
}

bool OnBox(const ui::Prompt& prompt, int id) {
    std::span<const int> buttons = ui::MessageButtons(prompt.type);
    return std::find(buttons.begin(), buttons.end(), id) != buttons.end();
}

}  // namespace

ScriptedUi::~ScriptedUi() {
    for (const Answer& a : answers_)
        ADD_FAILURE() << "scripted answer never used: " << KindName(a.kind) << " \""
                      << win::Cp1252ToUtf8(a.match) << "\"";
}

void ScriptedUi::AnswerMessage(int id, std::string textPart) {
    answers_.push_back(Answer{ui::PromptKind::MessageBox, std::move(textPart), id, {}, {}});
}

void ScriptedUi::AnswerInput(std::optional<std::string> value, std::string promptPart) {
    answers_.push_back(
        Answer{ui::PromptKind::InputBox, std::move(promptPart), 0, std::move(value), {}});
}

void ScriptedUi::AnswerForm(std::string formName, std::function<int(ui::ModalForm&)> work) {
    answers_.push_back(Answer{ui::PromptKind::Form, std::move(formName), 0, {}, std::move(work)});
}

// Records the prompt and takes the next answer when it fits; an answer that does not fit
// stays queued, so one stray prompt does not shift the answers of the ones after it.
std::optional<ScriptedUi::Answer> ScriptedUi::Next(const ui::Prompt& prompt) {
    prompts_.push_back(prompt);
    if (answers_.empty()) {
        ADD_FAILURE() << "unexpected " << KindName(prompt.kind) << ": " << Shown(prompt);
        return std::nullopt;
    }
    const Answer& next = answers_.front();
    if (next.kind != prompt.kind) {
        ADD_FAILURE() << "expected " << KindName(next.kind) << ", got " << KindName(prompt.kind)
                      << ": " << Shown(prompt);
        return std::nullopt;
    }
    if (!Fits(prompt, next.match)) {
        ADD_FAILURE() << "expected " << KindName(next.kind) << " with \""
                      << win::Cp1252ToUtf8(next.match) << "\", got: " << Shown(prompt);
        return std::nullopt;
    }
    Answer answer = std::move(answers_.front());
    answers_.pop_front();
    return answer;
}

int ScriptedUi::MessageBox(const ui::Prompt& prompt) {
    std::optional<Answer> answer = Next(prompt);
    if (!answer) return ui::DefaultAnswer(prompt.type);
    if (!OnBox(prompt, answer->id)) {
        ADD_FAILURE() << "scripted answer " << answer->id
                      << " is not a button of: " << Shown(prompt);
        return ui::DefaultAnswer(prompt.type);
    }
    return answer->id;
}

std::optional<std::string> ScriptedUi::InputBox(const ui::Prompt& prompt) {
    std::optional<Answer> answer = Next(prompt);
    return answer ? answer->text : std::nullopt;
}

void ScriptedUi::Beep() {
    ++beeps_;
}

// The form's controls are worked by the test; its own modal loop never runs.
int ScriptedUi::ShowModal(ui::ModalForm& form) {
    std::optional<Answer> answer = Next(ui::FormPrompt(form));
    return answer && answer->work ? answer->work(form) : 0;
}

}  // namespace testkit
