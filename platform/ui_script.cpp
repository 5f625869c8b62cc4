#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <mutex>

#include "platform/cp1252.h"
#include "platform/ui.h"

namespace ui {

namespace {

constexpr int kUnexpectedExitCode = 3;

std::deque<std::string> ReadAnswers(const std::string& path) {
    std::deque<std::string> answers;
    std::ifstream in(path, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) answers.push_back(line);
    }
    return answers;
}

std::optional<int> Number(std::string_view text) {
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// A button of the box, named or numbered.
std::optional<int> ButtonAnswer(std::string_view answer, win::UINT type) {
    std::span<const int> buttons = MessageButtons(type);
    auto named = std::find_if(buttons.begin(), buttons.end(),
                              [&](int id) { return win::EqualNoCase(ButtonName(id), answer); });
    if (named != buttons.end()) return *named;
    std::optional<int> id = Number(answer);
    if (id && std::find(buttons.begin(), buttons.end(), *id) != buttons.end()) return id;
    return std::nullopt;
}

// An input box answer: the text, or nothing for Cancel; no answer when it does not fit.
std::optional<std::optional<std::string>> InputAnswer(std::string_view answer) {
    constexpr std::string_view kText = "text:";
    if (answer.substr(0, kText.size()) == kText)
        return std::optional<std::string>(std::string(answer.substr(kText.size())));
    if (win::EqualNoCase(answer, "cancel")) return std::optional<std::string>();
    return std::nullopt;
}

class ScriptFileHandler : public Handler {
public:
    explicit ScriptFileHandler(const std::string& path)
        : answers_(ReadAnswers(path)), logPath_(path + ".log") {}

    int MessageBox(const Prompt& prompt) override {
        std::lock_guard lock(mutex_);
        return Answered(prompt,
                        Take([&](std::string_view a) { return ButtonAnswer(a, prompt.type); }));
    }

    std::optional<std::string> InputBox(const Prompt& prompt) override {
        std::lock_guard lock(mutex_);
        return Answered(prompt, Take(InputAnswer));
    }

    void Beep() override {}

    int ShowModal(ModalForm& form) override {
        std::lock_guard lock(mutex_);
        return Answered(FormPrompt(form), Take(Number));
    }

private:
    // The next answer read by `parse`; nothing when none is left or it does not fit.
    template <class Parse>
    auto Take(Parse parse) -> decltype(parse(std::string_view{})) {
        if (answers_.empty()) return std::nullopt;
        std::string answer = std::move(answers_.front());
        answers_.pop_front();
        return parse(answer);
    }

    // Logs the prompt and gives its answer; a prompt without one ends the program.
    template <class T>
    T Answered(const Prompt& prompt, const std::optional<T>& answer) {
        if (!answer) Unexpected(prompt);
        Log(LogLine(prompt) + "\n");
        return *answer;
    }

    [[noreturn]] void Unexpected(const Prompt& prompt) {
        std::string line = "UNEXPECTED\t" + LogLine(prompt) + "\n";
        Log(line);
        std::fputs(("ui script: " + win::Cp1252ToUtf8(line)).c_str(), stderr);
        std::fflush(nullptr);
        // _Exit: static destructors must not run while the event loop and forms are live.
        std::_Exit(kUnexpectedExitCode);
    }

    void Log(const std::string& line) const {
        std::ofstream log(logPath_, std::ios::binary | std::ios::app);
        log << line;
    }

    std::mutex mutex_;
    std::deque<std::string> answers_;
    std::string logPath_;
};

}  // namespace

std::shared_ptr<Handler> MakeScriptFileHandler(const std::string& hostScriptPath) {
    return std::make_shared<ScriptFileHandler>(hostScriptPath);
}

bool InstallScriptFromEnvironment() {
    const char* script = std::getenv("QM_UI_SCRIPT");
    if (script == nullptr || *script == '\0') return false;
    SetHandler(MakeScriptFileHandler(script));
    return true;
}

}  // namespace ui
