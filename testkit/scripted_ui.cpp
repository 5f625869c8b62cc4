/*
 * Plays the user for tests: the Answer methods append to one queue, and each prompt the program
 * raises goes through Next, which records it and takes the front entry if it fits. Message boxes,
 * input boxes and forms read their own fields of the entry, while the other dialogs use Chosen to
 * unpack a typed value. ADD_FAILURE does not stop the test, so a failed prompt still returns a
 * fallback and the program runs on. Progress windows write into records the handler owns, under
 * its mutex.
 */
#include "testkit/scripted_ui.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/cp1252.h"

namespace testkit {

namespace {

// Indexed by the numeric value of ui::PromptKind, so the order here must follow the enumerators.
constexpr std::string_view kKindNames[] = {"message box",  "input box",      "form",        "open dialog",
                                           "save dialog",  "folder dialog",  "font dialog", "colour dialog",
                                           "print dialog", "progress window"};

std::string_view KindName(ui::PromptKind kind) { return kKindNames[static_cast<int>(kind)]; }

// The prompt as a readable line of the failure message.
std::string Shown(const ui::Prompt& prompt) { return win::Cp1252ToUtf8(ui::LogLine(prompt)); }

// Forms need the exact name; the others need only contain the match, in the text for message and
// input boxes and in the title for dialogs. An empty match is found in anything, so it accepts any
// box or dialog, but not a named form.
bool Fits(const ui::Prompt& prompt, const std::string& match) {
    switch (prompt.kind) {
        case ui::PromptKind::Form:
            return prompt.formName == match;
        case ui::PromptKind::MessageBox:
        case ui::PromptKind::InputBox:
            return prompt.text.find(match) != std::string::npos;
        default:
            return prompt.title.find(match) != std::string::npos;
    }
}

// Records the window's field changes and presses Cancel at the one the test named.
class ScriptedProgress : public ui::ProgressView {
public:
    // The mutex and the record belong to the ScriptedUi, which must therefore outlive the window.
    ScriptedProgress(std::mutex& mutex, ScriptedUi::Progress& record, int cancelAt)
        : mutex_(mutex), record_(record), cancelAt_(cancelAt) {}
    ~ScriptedProgress() override {
        std::lock_guard lock(mutex_);
        record_.closed = true;
    }
    void SetField(int id, const std::string& text) override {
        std::lock_guard lock(mutex_);
        record_.fields.emplace_back(id, text);
        // The count is taken after the append: with cancelAt 3 the third change presses Cancel.
        // Zero never matches, since at least one field is recorded by now.
        if (static_cast<int>(record_.fields.size()) == cancelAt_) record_.cancelPressed = true;
    }
    bool Pump() override {
        std::lock_guard lock(mutex_);
        return record_.cancelPressed;
    }

private:
    std::mutex& mutex_;
    ScriptedUi::Progress& record_;
    int cancelAt_;
};

bool OnBox(const ui::Prompt& prompt, int id) {
    std::span<const int> buttons = ui::MessageButtons(prompt.type);
    return std::find(buttons.begin(), buttons.end(), id) != buttons.end();
}

}  // namespace

ScriptedUi::~ScriptedUi() {
    for (const Answer& a : answers_)
        ADD_FAILURE() << "scripted answer never used: " << KindName(a.kind) << " \"" << win::Cp1252ToUtf8(a.match)
                      << "\"";
}

void ScriptedUi::AnswerMessage(int id, std::string textPart) {
    answers_.push_back(Answer{ui::PromptKind::MessageBox, std::move(textPart), id, {}, {}});
}

void ScriptedUi::AnswerMessageAfter(int id, std::string textPart, std::function<void()> step) {
    answers_.push_back(Answer{ui::PromptKind::MessageBox, std::move(textPart), id, {}, {}, {}, std::move(step)});
}

void ScriptedUi::AnswerInput(std::optional<std::string> value, std::string promptPart) {
    answers_.push_back(Answer{ui::PromptKind::InputBox, std::move(promptPart), 0, std::move(value), {}});
}

void ScriptedUi::AnswerForm(std::string formName, std::function<int(ui::ModalForm&)> work) {
    answers_.push_back(Answer{ui::PromptKind::Form, std::move(formName), 0, {}, std::move(work)});
}

// The std::any must hold exactly the type the matching dialog asks Chosen for; an empty one means
// Cancel.
void ScriptedUi::Queue(ui::PromptKind kind, std::string match, std::any value) {
    answers_.push_back(Answer{kind, std::move(match), 0, {}, {}, std::move(value)});
}

void ScriptedUi::AnswerOpenFile(std::optional<std::vector<std::string>> paths, std::string titlePart) {
    Queue(ui::PromptKind::OpenFile, std::move(titlePart), paths ? std::any(*paths) : std::any());
}

// The single path is wrapped in a vector because FileDialog reads the same type for opening and
// saving.
void ScriptedUi::AnswerSaveFile(std::optional<std::string> path, std::string titlePart) {
    Queue(ui::PromptKind::SaveFile, std::move(titlePart),
          path ? std::any(std::vector<std::string>{*path}) : std::any());
}

void ScriptedUi::AnswerFolder(std::optional<std::string> folder, std::string titlePart) {
    Queue(ui::PromptKind::Folder, std::move(titlePart), folder ? std::any(*folder) : std::any());
}

void ScriptedUi::AnswerFont(std::optional<ui::FontChoice> font) {
    Queue(ui::PromptKind::Font, {}, font ? std::any(*font) : std::any());
}

// The pair keeps absent custom colours as an empty optional, which ColorDialog later fills from
// the request. Without a colour the answer is Cancel and `custom` is dropped.
void ScriptedUi::AnswerColor(std::optional<win::COLORREF> color, std::optional<ui::CustomColors> custom) {
    Queue(ui::PromptKind::Color, {}, color ? std::any(std::make_pair(*color, custom)) : std::any());
}

void ScriptedUi::AnswerPrint(std::optional<ui::PrintSetup> setup, std::string titlePart) {
    Queue(ui::PromptKind::PrintSetup, std::move(titlePart), setup ? std::any(*setup) : std::any());
}

void ScriptedUi::CancelProgressAt(int fieldChange) { cancelAt_ = fieldChange; }

void ScriptedUi::OnPump(std::function<void()> step) {
    std::lock_guard lock(mutex_);
    pumpSteps_.push_back(std::move(step));
}

// Records the prompt and takes the next answer when it fits; an answer that does not fit
// stays queued, so one stray prompt does not shift the answers of the ones after it.
std::optional<ScriptedUi::Answer> ScriptedUi::Next(const ui::Prompt& prompt) {
    std::lock_guard lock(mutex_);
    // Recorded before any check, so Prompts() also lists the prompts that failed.
    prompts_.push_back(prompt);
    if (answers_.empty()) {
        ADD_FAILURE() << "unexpected " << KindName(prompt.kind) << ": " << Shown(prompt);
        return std::nullopt;
    }
    const Answer& next = answers_.front();
    if (next.kind != prompt.kind) {
        ADD_FAILURE() << "expected " << KindName(next.kind) << ", got " << KindName(prompt.kind) << ": "
                      << Shown(prompt);
        return std::nullopt;
    }
    if (!Fits(prompt, next.match)) {
        ADD_FAILURE() << "expected " << KindName(next.kind) << " with \"" << win::Cp1252ToUtf8(next.match)
                      << "\", got: " << Shown(prompt);
        return std::nullopt;
    }
    Answer answer = std::move(answers_.front());
    answers_.pop_front();
    return answer;
}

int ScriptedUi::MessageBox(const ui::Prompt& prompt) {
    std::optional<Answer> answer = Next(prompt);
    if (!answer) return ui::DefaultAnswer(prompt.type);
    // Next has released the mutex by now, so the step may call OnPump or raise another prompt
    // without deadlock.
    if (answer->before) answer->before();
    // The answer is already used up here: scripting IDYES for a box with only an OK button fails
    // the test, and the box gets its default answer.
    if (!OnBox(prompt, answer->id)) {
        ADD_FAILURE() << "scripted answer " << answer->id << " is not a button of: " << Shown(prompt);
        return ui::DefaultAnswer(prompt.type);
    }
    return answer->id;
}

std::optional<std::string> ScriptedUi::InputBox(const ui::Prompt& prompt) {
    std::optional<Answer> answer = Next(prompt);
    return answer ? answer->text : std::nullopt;
}

void ScriptedUi::Beep() { ++beeps_; }

// The form's controls are worked by the test; its own modal loop never runs.
int ScriptedUi::ShowModal(ui::ModalForm& form) {
    std::optional<Answer> answer = Next(ui::FormPrompt(form));
    // An unexpected form, or an answer with an empty function, returns 0.
    return answer && answer->work ? answer->work(form) : 0;
}

// The dialog's queued choice; nothing for Cancel or a prompt that was not expected.
template <class T>
std::optional<T> ScriptedUi::Chosen(const ui::Prompt& prompt) {
    std::optional<Answer> answer = Next(prompt);
    // The pointer form of any_cast gives null for an empty or differently typed value instead of
    // throwing, so both come out as Cancel. The pointer leads into the local answer, hence the
    // copy on return.
    const T* value = answer ? std::any_cast<T>(&answer->value) : nullptr;
    return value ? std::optional<T>(*value) : std::nullopt;
}

std::optional<ui::FileChoice> ScriptedUi::FileDialog(const ui::FileRequest& request, bool save) {
    auto paths = Chosen<std::vector<std::string>>(ui::FilePrompt(request, save));
    if (!paths) return std::nullopt;
    return ui::FileChoice{.paths = *paths, .filterIndex = request.filterIndex};
}

std::optional<std::string> ScriptedUi::FolderDialog(const ui::FolderRequest& request) {
    return Chosen<std::string>(ui::FolderPrompt(request));
}

std::optional<ui::FontChoice> ScriptedUi::FontDialog(const ui::FontRequest& request) {
    return Chosen<ui::FontChoice>(ui::FontPrompt(request));
}

std::optional<ui::ColorChoice> ScriptedUi::ColorDialog(const ui::ColorRequest& request) {
    using Choice = std::pair<win::COLORREF, std::optional<ui::CustomColors>>;
    std::optional<Choice> choice = Chosen<Choice>(ui::ColorPrompt(request));
    if (!choice) return std::nullopt;
    return ui::ColorChoice{choice->first, choice->second.value_or(request.custom)};
}

std::optional<ui::PrintSetup> ScriptedUi::PrintDialog(const ui::PrintRequest& request,
                                                      const std::vector<std::string>& printers) {
    std::optional<ui::PrintSetup> setup = Chosen<ui::PrintSetup>(ui::PrintPrompt(request));
    // A printer missing from the list fails the test and counts as Cancel; the answer is used up
    // all the same.
    if (setup && std::find(printers.begin(), printers.end(), setup->printer) == printers.end()) {
        ADD_FAILURE() << "scripted printer \"" << win::Cp1252ToUtf8(setup->printer) << "\" is not installed";
        return std::nullopt;
    }
    return setup;
}

std::unique_ptr<ui::ProgressView> ScriptedUi::OpenProgress(const ui::ProgressLayout&, const std::string& caption,
                                                           win::HWND owner) {
    std::lock_guard lock(mutex_);
    // A deque keeps references to its elements valid when it grows at the end, so windows opened
    // earlier can go on writing to their records.
    Progress& record = progresses_.emplace_back(Progress{.caption = caption, .owner = owner});
    // The exchange clears the setting, so it applies to one window only.
    int cancelAt = std::exchange(cancelAt_, 0);
    return std::make_unique<ScriptedProgress>(mutex_, record, cancelAt);
}

void ScriptedUi::PumpEvents() {
    std::function<void()> step;
    {
        std::lock_guard lock(mutex_);
        ++pumps_;
        if (!pumpSteps_.empty()) {
            step = std::move(pumpSteps_.front());
            pumpSteps_.pop_front();
        }
    }
    // Run outside the lock, since a step may queue another with OnPump, which takes the same
    // mutex. One step runs per call, and calls with an empty queue are still counted.
    if (step) step();
}

void ScriptedUi::ShowPointer(ui::Pointer pointer) {
    std::lock_guard lock(mutex_);
    pointers_.push_back(pointer);
}

}  // namespace testkit
