/*
 * Answers the prompts of the user interface from a script file, so that a run needs nobody at the
 * screen. A prompt takes the front line of a queue, a small parser judges whether it fits, and the
 * prompt is logged and the value returned. When no line is left or the line does not fit, the
 * prompt is logged as UNEXPECTED and the program exits. The free functions at the end reach the
 * same queue through the handler in force. One mutex guards the queue and is released before code
 * that may raise further prompts.
 */
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <functional>
#include <mutex>

#include "platform/cp1252.h"
#include "platform/help_browser.h"
#include "platform/ui.h"
#include "platform/ui_menu.h"
#include "platform/ui_modeless.h"

namespace ui {

namespace {

constexpr int kUnexpectedExitCode = 3;

// Binary mode leaves line ends untouched, so a CR is dropped by hand and a CRLF script reads like
// an LF one. Blank lines are skipped. A file that cannot be opened gives an empty queue, and then
// the first prompt that needs an answer ends the program.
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

// The whole text must be a decimal int: "12" and "-1" are read, while "12x", a leading blank, an
// empty text or a value too large for int give nothing.
std::optional<int> Number(std::string_view text) {
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// "0x" and hexadecimal digits.
std::optional<unsigned> HexNumber(std::string_view text) {
    if (text.size() < 3 || text.substr(0, 2) != "0x") return std::nullopt;
    unsigned value = 0;
    auto [end, ec] = std::from_chars(text.data() + 2, text.data() + text.size(), value, 16);
    if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// A button of the box, named or numbered.
std::optional<int> ButtonAnswer(std::string_view answer, win::UINT type) {
    // Just the buttons of this box are valid, so a script line meant for a different box fails
    // here instead of returning a button that was not shown. Names are tried before numbers.
    std::span<const int> buttons = MessageButtons(type);
    auto named =
        std::find_if(buttons.begin(), buttons.end(), [&](int id) { return win::EqualNoCase(ButtonName(id), answer); });
    if (named != buttons.end()) return *named;
    std::optional<int> id = Number(answer);
    if (id && std::find(buttons.begin(), buttons.end(), *id) != buttons.end()) return id;
    return std::nullopt;
}

// An input box answer: the text, or nothing for Cancel; no answer when it does not fit.
std::optional<std::optional<std::string>> InputAnswer(std::string_view answer) {
    constexpr std::string_view kText = "text:";
    // "text:" with nothing after it is an empty entry, which differs from Cancel: the outer
    // optional says whether the line fits, the inner one whether the box was confirmed.
    if (answer.substr(0, kText.size()) == kText)
        return std::optional<std::string>(std::string(answer.substr(kText.size())));
    if (win::EqualNoCase(answer, "cancel")) return std::optional<std::string>();
    return std::nullopt;
}

// A dialog's answer: "<prefix><value>" read by `parse`, or "cancel"; no answer when the
// line does not fit.
template <class Parse>
auto DialogAnswer(std::string_view answer, std::string_view prefix, Parse parse)
    -> std::optional<decltype(parse(std::string_view{}))> {
    using Value = decltype(parse(std::string_view{}));
    if (win::EqualNoCase(answer, "cancel")) return Value{};
    if (answer.substr(0, prefix.size()) != prefix) return std::nullopt;
    Value value = parse(answer.substr(prefix.size()));
    if (!value) return std::nullopt;
    return value;
}

// Paths are split at each bar: "a.txt|b.txt" gives two, accepted only with OFN_ALLOWMULTISELECT.
// An empty piece, as in "a.txt|" or a bare "file:", makes the whole line unfit. The filter index
// is taken over from the request, since the line has no way to choose one.
std::optional<FileChoice> FileAnswer(std::string_view paths, const FileRequest& request) {
    FileChoice choice{.filterIndex = request.filterIndex};
    std::size_t start = 0;
    for (std::size_t bar; (bar = paths.find('|', start)) != std::string_view::npos; start = bar + 1)
        choice.paths.emplace_back(paths.substr(start, bar - start));
    choice.paths.emplace_back(paths.substr(start));
    bool blank = std::any_of(choice.paths.begin(), choice.paths.end(), [](const std::string& p) { return p.empty(); });
    bool several = choice.paths.size() > 1 && !(request.flags & win::OFN_ALLOWMULTISELECT);
    if (blank || several) return std::nullopt;
    return choice;
}

std::optional<std::string> FolderAnswer(std::string_view folder) {
    if (folder.empty()) return std::nullopt;
    return std::string(folder);
}

std::optional<PrintSetup> PrintAnswer(std::string_view text, const PrintRequest& request,
                                      const std::vector<std::string>& printers) {
    std::optional<PrintSetup> setup = ParsePrintSetupText(text, request.setup);
    if (!setup) return std::nullopt;
    auto installed = std::find_if(printers.begin(), printers.end(),
                                  [&](const std::string& p) { return win::EqualNoCase(p, setup->printer); });
    if (installed == printers.end()) return std::nullopt;
    // The match ignores case, so the spelling of the installed list replaces the script's.
    setup->printer = *installed;
    return setup;
}

// A separator or an item that opens a submenu does not count as a match itself, but the submenu is
// searched to any depth.
bool HasCommand(const std::vector<MenuItem>& items, int command) {
    return std::any_of(items.begin(), items.end(), [&](const MenuItem& item) {
        return (!item.separator && item.submenu.empty() && item.command == command) ||
               HasCommand(item.submenu, command);
    });
}

// "menu:cancel" (0) or "menu:<command>" of one of the items.
std::optional<int> MenuAnswer(std::string_view answer, const std::vector<MenuItem>& items) {
    constexpr std::string_view kMenu = "menu:";
    if (answer.substr(0, kMenu.size()) != kMenu) return std::nullopt;
    const std::string_view choice = answer.substr(kMenu.size());
    if (win::EqualNoCase(choice, "cancel")) return 0;
    const std::optional<int> command = Number(choice);
    // 0 already means that nothing was chosen, so "menu:0" is refused and a dismissal has to be
    // written as "menu:cancel".
    if (!command || *command == 0 || !HasCommand(items, *command)) return std::nullopt;
    return command;
}

// "progress" or "progress:cancel:<N>": the field change at which Cancel is pressed, 0 for
// never.
std::optional<int> ProgressAnswer(std::string_view answer) {
    constexpr std::string_view kProgress = "progress";
    constexpr std::string_view kCancelAt = "progress:cancel:";
    if (answer == kProgress) return 0;
    if (answer.substr(0, kCancelAt.size()) != kCancelAt) return std::nullopt;
    std::optional<int> at = Number(answer.substr(kCancelAt.size()));
    if (!at || *at < 1) return std::nullopt;
    return at;
}

// Logs each field change and presses Cancel at the scripted one.
class ScriptedProgress : public ProgressView {
public:
    ScriptedProgress(int cancelAt, std::function<void(const std::string&)> log)
        : cancelAt_(cancelAt), log_(std::move(log)) {}

    void SetField(int id, const std::string& text) override {
        log_("Field\t" + std::to_string(id) + '\t' + text + '\n');
        // Changes count from 1, so a cancelAt_ of 0 presses nothing. With "progress:cancel:2" the
        // second field is logged, then Cancel, and Pump returns true from then on.
        if (++changes_ == cancelAt_) {
            pressed_ = true;
            log_("Cancel\n");
        }
    }
    bool Pump() override { return pressed_; }

private:
    int cancelAt_;
    std::function<void(const std::string&)> log_;
    int changes_ = 0;
    bool pressed_ = false;
};

// The installed form-step runner.
FormStepRunner& Runner();

// Take, HelpPressed and TakeFormSteps expect mutex_ to be held already. It is not recursive, so no
// path may enter a public prompt method while it is locked.
class ScriptFileHandler : public Handler {
public:
    explicit ScriptFileHandler(const std::string& path) : answers_(ReadAnswers(path)), logPath_(path + ".log") {}

    int MessageBox(const Prompt& prompt) override {
        std::unique_lock lock(mutex_);
        // Each Help line is used up and the box then asks again: two Help lines followed by a
        // button name run the help twice before the box is answered.
        while (HelpPressed(prompt)) {
            // The help may raise prompts of its own, which take the lines after this one.
            lock.unlock();
            if (prompt.help) prompt.help();
            lock.lock();
        }
        return Answered(prompt, Take([&](std::string_view a) { return ButtonAnswer(a, prompt.type); }));
    }

    std::optional<std::string> InputBox(const Prompt& prompt) override {
        std::lock_guard lock(mutex_);
        return Answered(prompt, Take(InputAnswer));
    }

    void Beep() override {}

    int ShowModal(ModalForm& form) override {
        std::unique_lock lock(mutex_);
        std::optional<std::string> steps = TakeFormSteps(form.FormName());
        // Without a "form" line for this form the next line must be a plain number, which becomes
        // the modal result directly, and no step runs.
        if (!steps) return Answered(FormPrompt(form), Take(Number));
        Log(LogLine(FormPrompt(form)) + "\n");
        const FormStepRunner runner = Runner();
        if (!runner) Unexpected(FormPrompt(form));
        // Prompts the steps raise take the next lines.
        lock.unlock();
        return runner(form, *steps, [this](const std::string& text) { Fail(text); });
    }

    // Unlike in ShowModal, a front line that does not belong to this form is no error here: it
    // stays in the queue for the next prompt and nothing is logged.
    std::optional<std::string> TakeModeless(const std::string& formName, const std::string& title) {
        std::lock_guard lock(mutex_);
        std::optional<std::string> steps = TakeFormSteps(formName);
        if (steps) Log(LogLine(Prompt{.kind = PromptKind::Form, .title = title, .formName = formName}) + "\n");
        return steps;
    }

    std::optional<std::string> TakeMain() {
        std::lock_guard lock(mutex_);
        constexpr std::string_view kMain = "main:";
        if (answers_.empty() || answers_.front().compare(0, kMain.size(), kMain) != 0) return std::nullopt;
        std::string steps(Trimmed(answers_.front().substr(kMain.size())));
        answers_.pop_front();
        Log("Main\t" + steps + "\n");
        return steps;
    }

    void Note(const std::string& line) const { Log(line); }

    int PopupMenu(const std::vector<MenuItem>& items) {
        std::lock_guard lock(mutex_);
        const std::string shown = "PopupMenu\n" + MenuCaptions(items);
        const std::optional<int> answer = Take([&](std::string_view a) { return MenuAnswer(a, items); });
        // Fail does not return, so an answer is present below. A cancelled menu arrives as 0 and
        // is not mistaken for a missing line.
        if (!answer) Fail(shown);
        Log(shown);
        return *answer;
    }

    // The log gets the text as it is, stderr gets it as UTF-8. The flush has to come before _Exit,
    // which need not write out stdio buffers. Fail takes no lock itself, so it can be called with
    // mutex_ held, as PopupMenu does.
    [[noreturn]] void Fail(const std::string& text) {
        std::string line = "UNEXPECTED\t" + text + "\n";
        Log(line);
        std::fputs(("ui script: " + win::Cp1252ToUtf8(line)).c_str(), stderr);
        std::fflush(nullptr);
        std::_Exit(kUnexpectedExitCode);
    }

    std::optional<FileChoice> FileDialog(const FileRequest& request, bool save) override {
        return Dialog(FilePrompt(request, save),
                      "file:", [&](std::string_view paths) { return FileAnswer(paths, request); });
    }

    std::optional<std::string> FolderDialog(const FolderRequest& request) override {
        return Dialog(FolderPrompt(request), "folder:", FolderAnswer);
    }

    std::optional<FontChoice> FontDialog(const FontRequest& request) override {
        return Dialog(FontPrompt(request),
                      "font:", [&](std::string_view text) { return ParseFontText(text, request.font); });
    }

    std::optional<ColorChoice> ColorDialog(const ColorRequest& request) override {
        return Dialog(ColorPrompt(request), "color:", [&](std::string_view text) {
            std::optional<ColorChoice> choice;
            std::optional<unsigned> color = HexNumber(text);
            // A colour has 24 bits, so "0x1000000" is refused. The custom colours come back as the
            // request gave them.
            if (color && *color <= 0xFFFFFF) choice = ColorChoice{*color, request.custom};
            return choice;
        });
    }

    std::optional<PrintSetup> PrintDialog(const PrintRequest& request,
                                          const std::vector<std::string>& printers) override {
        return Dialog(PrintPrompt(request),
                      "print:", [&](std::string_view text) { return PrintAnswer(text, request, printers); });
    }

    std::unique_ptr<ProgressView> OpenProgress(const ProgressLayout&, const std::string& caption, win::HWND) override {
        std::lock_guard lock(mutex_);
        int cancelAt = Answered(ProgressPrompt(caption), Take(ProgressAnswer));
        // The view gets a copy of the log path and no pointer to the handler, so it can outlive
        // the handler.
        return std::make_unique<ScriptedProgress>(cancelAt,
                                                  [path = logPath_](const std::string& line) { Append(path, line); });
    }

    void PumpEvents() override {}
    void ShowPointer(Pointer) override {}

private:
    // Two layers of optional meet here: an empty outer one means that no line fitted and ends the
    // program in Answered, while "cancel" is a present outer value holding nothing, which the
    // caller receives as a cancelled dialog.
    template <class Parse>
    auto Dialog(const Prompt& prompt, std::string_view prefix, Parse parse) -> decltype(parse(std::string_view{})) {
        std::lock_guard lock(mutex_);
        return Answered(prompt, Take([&](std::string_view answer) { return DialogAnswer(answer, prefix, parse); }));
    }

    // The file is opened and closed for each entry, so the text has left the stream's buffer
    // before a later _Exit, which runs no destructors. Appending keeps the entries of earlier runs
    // with the same script path.
    static void Append(const std::string& path, const std::string& line) {
        std::ofstream log(path, std::ios::binary | std::ios::app);
        log << line;
    }

    // The next answer read by `parse`; nothing when none is left or it does not fit.
    template <class Parse>
    auto Take(Parse parse) -> decltype(parse(std::string_view{})) {
        // The line leaves the queue even when parse then refuses it. No caller needs it back,
        // since each of them ends the program on a refusal.
        if (answers_.empty()) return std::nullopt;
        std::string answer = std::move(answers_.front());
        answers_.pop_front();
        return parse(answer);
    }

    // Whether the next line presses the Help button of a box that has one: it is taken and
    // the box logged.
    bool HelpPressed(const Prompt& prompt) {
        if ((prompt.type & win::MB_HELP) == 0 || answers_.empty() || !win::EqualNoCase(answers_.front(), "Help"))
            return false;
        answers_.pop_front();
        Log(LogLine(prompt) + "\n");
        return true;
    }

    // Logs the prompt and gives its answer; a prompt without one ends the program.
    template <class T>
    T Answered(const Prompt& prompt, const std::optional<T>& answer) {
        // Only the prompt is handed to the log, not the answer, so the text given to a masked
        // input box is not written there.
        if (!answer) Unexpected(prompt);
        Log(LogLine(prompt) + "\n");
        return *answer;
    }

    // _Exit: static destructors must not run while the event loop and forms are live.
    [[noreturn]] void Unexpected(const Prompt& prompt) { Fail(LogLine(prompt)); }

    // The steps of the next line when it is "form <name>: ..." for this form; a form line
    // for another form does not fit and ends the program.
    std::optional<std::string> TakeFormSteps(const std::string& formName) {
        constexpr std::string_view kForm = "form ";
        if (answers_.empty() || answers_.front().compare(0, kForm.size(), kForm) != 0) return std::nullopt;
        const std::string& line = answers_.front();
        const std::size_t colon = line.find(':');
        const std::string_view name = Trimmed(std::string_view(line).substr(
            kForm.size(), colon == std::string::npos ? std::string::npos : colon - kForm.size()));
        // The name is compared exactly, case included. "form Setup: next" has the name Setup and
        // the steps "next"; any further colon belongs to the steps. A line that does not match is
        // left in the queue.
        if (colon == std::string::npos || name != formName) return std::nullopt;
        // The line and the views into it die with pop_front, so the steps must be a string of
        // their own by then.
        std::string steps(Trimmed(std::string_view(line).substr(colon + 1)));
        answers_.pop_front();
        return steps;
    }

    static std::string_view Trimmed(std::string_view text) {
        while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
        while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
        return text;
    }

    void Log(const std::string& line) const { Append(logPath_, line); }

    std::mutex mutex_;
    std::deque<std::string> answers_;
    std::string logPath_;
};

FormStepRunner& Runner() {
    static FormStepRunner runner;
    return runner;
}

}  // namespace

void SetFormStepRunner(FormStepRunner runner) { Runner() = std::move(runner); }

// Only a ScriptFileHandler that is itself in force counts: for any other handler, one that wraps
// it included, the cast gives null and the caller gets nothing.
std::optional<std::string> TakeMainSteps() {
    auto* script = dynamic_cast<ScriptFileHandler*>(HandlerInForce().get());
    return script ? script->TakeMain() : std::nullopt;
}

std::optional<std::string> TakeModelessFormSteps(const std::string& formName, const std::string& title) {
    auto* script = dynamic_cast<ScriptFileHandler*>(HandlerInForce().get());
    return script ? script->TakeModeless(formName, title) : std::nullopt;
}

std::optional<int> ScriptMenuAnswer(const std::vector<MenuItem>& items) {
    auto* script = dynamic_cast<ScriptFileHandler*>(HandlerInForce().get());
    return script ? std::optional<int>(script->PopupMenu(items)) : std::nullopt;
}

void ScriptNote(const std::string& line) {
    if (auto* script = dynamic_cast<ScriptFileHandler*>(HandlerInForce().get())) script->Note(line);
}

// Does not return in either case. With no script in force the same exit code is used, but the text
// goes to stderr alone, as there is no log to write to.
void ScriptFailure(const std::string& text) {
    if (auto* script = dynamic_cast<ScriptFileHandler*>(HandlerInForce().get())) script->Fail(text);
    std::fputs(("ui script: UNEXPECTED\t" + win::Cp1252ToUtf8(text) + "\n").c_str(), stderr);
    std::fflush(nullptr);
    std::_Exit(kUnexpectedExitCode);
}

std::shared_ptr<Handler> MakeScriptFileHandler(const std::string& hostScriptPath) {
    return std::make_shared<ScriptFileHandler>(hostScriptPath);
}

// Returns false and leaves the current handler in place when QM_UI_SCRIPT is unset or empty. The
// script is read in full here, so later edits to the file have no effect on this run.
bool InstallScriptFromEnvironment() {
    const char* script = std::getenv("QM_UI_SCRIPT");
    if (script == nullptr || *script == '\0') return false;
    SetHandler(MakeScriptFileHandler(script));
    return true;
}

}  // namespace ui
