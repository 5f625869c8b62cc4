/*
 * Routes message boxes, input boxes, forms, beeps, event pumping and the pointer to the handler in
 * a mutex-guarded slot, or to a batch handler made on first need while the slot is empty. Message
 * and input boxes are first packed into a Prompt; the handler is then called through a shared
 * copy, outside the lock. One set of button tables serves the type check, the default answer and
 * the Escape answer. The last pointer set is kept under a lock of its own, which lets BusyCursor
 * put it back.
 */
#include "platform/ui.h"

#include <array>
#include <cstdio>
#include <mutex>

#include "platform/cp1252.h"
#include "platform/last_error.h"
#include "platform/ui_hex.h"

namespace ui {

namespace {

using namespace win;

// The button sets of MB_OK..MB_RETRYCANCEL, indexed by the type's low four bits.
constexpr std::array<int, 1> kOk{IDOK};
constexpr std::array<int, 2> kOkCancel{IDOK, IDCANCEL};
constexpr std::array<int, 3> kAbortRetryIgnore{IDABORT, IDRETRY, IDIGNORE};
constexpr std::array<int, 3> kYesNoCancel{IDYES, IDNO, IDCANCEL};
constexpr std::array<int, 2> kYesNo{IDYES, IDNO};
constexpr std::array<int, 2> kRetryCancel{IDRETRY, IDCANCEL};
// The position is the button set's value, so the order must run from MB_OK (0) to MB_RETRYCANCEL
// (5). The order within a set matters too: the default-button bits count along it.
constexpr std::array<std::span<const int>, 6> kButtonSets{kOk,          kOkCancel, kAbortRetryIgnore,
                                                          kYesNoCancel, kYesNo,    kRetryCancel};

// Indexed by button ID; the empty names at 0 and 8 keep "Help" at IDHELP, 9.
constexpr std::array<std::string_view, 10> kButtonNames{"",       "OK",  "Cancel", "Abort", "Retry",
                                                        "Ignore", "Yes", "No",     "",      "Help"};

// LogLine indexes this by the PromptKind value without a range check, so it must match the enum in
// order and length.
constexpr std::array<std::string_view, 10> kKindNames{"MessageBox", "InputBox", "Form",  "OpenFile",   "SaveFile",
                                                      "Folder",     "Font",     "Color", "PrintSetup", "Progress"};

// The end of a log line. The dialogs fall to the default case and give two tab-separated fields,
// the flags and the starting value.
std::string Detail(const Prompt& prompt) {
    switch (prompt.kind) {
        case PromptKind::MessageBox:
            return Hex(prompt.type);
        case PromptKind::InputBox:
            return Escaped(prompt.defaultText);
        case PromptKind::Form:
            return Escaped(prompt.formName);
        case PromptKind::Progress:
            return {};
        default:
            return Hex(prompt.type) + '\t' + Escaped(prompt.defaultText);
    }
}

// With nobody at the screen, every prompt takes what it would take unanswered.
class BatchHandler : public Handler {
public:
    int MessageBox(const Prompt& prompt) override {
        int id = DefaultAnswer(prompt.type);
        Log(prompt, ButtonName(id));
        return id;
    }
    // Unlike the dialogs, an input box counts as accepted here, so the caller gets its default
    // text and not the empty text of a cancel.
    std::optional<std::string> InputBox(const Prompt& prompt) override {
        Log(prompt, prompt.defaultText);
        return prompt.defaultText;
    }
    void Beep() override {}
    // The form's own loop would wait for a user who is not there, so it is not run.
    int ShowModal(ModalForm& form) override {
        Log(FormPrompt(form), "not shown");
        return 0;
    }
    // Nobody is there to choose: every dialog is cancelled.
    std::optional<FileChoice> FileDialog(const FileRequest& request, bool save) override {
        return Cancelled<FileChoice>(FilePrompt(request, save));
    }
    std::optional<std::string> FolderDialog(const FolderRequest& request) override {
        return Cancelled<std::string>(FolderPrompt(request));
    }
    std::optional<FontChoice> FontDialog(const FontRequest& request) override {
        return Cancelled<FontChoice>(FontPrompt(request));
    }
    std::optional<ColorChoice> ColorDialog(const ColorRequest& request) override {
        return Cancelled<ColorChoice>(ColorPrompt(request));
    }
    std::optional<PrintSetup> PrintDialog(const PrintRequest& request, const std::vector<std::string>&) override {
        return Cancelled<PrintSetup>(PrintPrompt(request));
    }
    // The window is not shown and never cancels.
    std::unique_ptr<ProgressView> OpenProgress(const ProgressLayout&, const std::string& caption, HWND) override {
        Log(ProgressPrompt(caption), "not shown");
        return std::make_unique<HiddenProgress>();
    }
    void PumpEvents() override {}
    void ShowPointer(Pointer) override {}

private:
    // A working object instead of null, so callers can set fields and pump as usual; they just see
    // no Cancel.
    class HiddenProgress : public ProgressView {
    public:
        void SetField(int, const std::string&) override {}
        bool Pump() override { return false; }
    };

    // T only selects the type of the empty optional, so one function logs and cancels all the
    // dialogs.
    template <class T>
    static std::optional<T> Cancelled(const Prompt& prompt) {
        Log(prompt, "cancelled");
        return std::nullopt;
    }

    // The answer is escaped like the prompt's texts, which keeps each prompt on one line. The
    // finished line is converted as a whole, since its parts are Windows-1252.
    static void Log(const Prompt& prompt, std::string_view answer) {
        std::string line = "ui: " + LogLine(prompt) + " -> " + Escaped(answer) + "\n";
        std::fputs(Cp1252ToUtf8(line).c_str(), stderr);
    }
};

// The mutex guards the pointer to the handler, not the handler's own work. A null pointer stands
// for the built-in batch handler.
struct Slot {
    std::mutex mutex;
    std::shared_ptr<Handler> installed;
};

Slot& TheSlot() {
    static Slot slot;
    return slot;
}

// Kept outside the slot, so SetHandler returns null for it, and passing that null back later puts
// it in force again.
const std::shared_ptr<Handler>& BuiltInBatch() {
    static const std::shared_ptr<Handler> batch = MakeBatchHandler();
    return batch;
}

// The common path of win::MessageBox and ShowMessage. A type such as 0x6 has no button set and is
// turned away before any handler sees it.
int Ask(Prompt prompt) {
    if (MessageButtons(prompt.type).empty()) {
        SetLastError(ERROR_INVALID_MSGBOX_STYLE);
        return 0;
    }
    return HandlerInForce()->MessageBox(prompt);
}

struct PointerState {
    std::mutex mutex;
    Pointer pointer = Pointer::Default;
};

PointerState& ThePointer() {
    static PointerState state;
    return state;
}

}  // namespace

// A copy of the handler in force, so a handler replaced during a prompt lives until the
// prompt is over; the lock is not held while the handler runs (forms nest prompts).
std::shared_ptr<Handler> HandlerInForce() {
    Slot& slot = TheSlot();
    std::lock_guard lock(slot.mutex);
    // The result is copied before the lock is released. The batch handler may be built here under
    // the lock, so its construction must not use the slot.
    return slot.installed ? slot.installed : BuiltInBatch();
}

std::span<const int> MessageButtons(UINT type) {
    // The mask drops icon and default-button bits: 0x34 (MB_YESNO with the exclamation icon) gives
    // 4, Yes and No. The span views a constant table, so it stays valid.
    UINT set = type & MB_TYPEMASK;
    return set < kButtonSets.size() ? kButtonSets[set] : std::span<const int>{};
}

int DefaultAnswer(UINT type) {
    std::span<const int> buttons = MessageButtons(type);
    if (buttons.empty()) return 0;
    // The default-button bits become a zero-based index: 0x104 gives 1, the No of MB_YESNO, while
    // 0x204 gives 2, past its two buttons, and falls back to Yes.
    UINT index = (type & MB_DEFMASK) >> 8;
    return index < buttons.size() ? buttons[index] : buttons[0];
}

int EscapeAnswer(UINT type) {
    std::span<const int> buttons = MessageButtons(type);
    for (int id : buttons)
        if (id == IDCANCEL) return IDCANCEL;
    // A lone button is the only way out, so MB_OK gives IDOK; an unknown set has no buttons and
    // gives 0.
    return buttons.size() == 1 ? buttons[0] : 0;
}

std::string_view ButtonName(int id) {
    return id > 0 && static_cast<std::size_t>(id) < kButtonNames.size() ? kButtonNames[id] : std::string_view{};
}

std::string Escaped(std::string_view text) {
    constexpr std::string_view kControls = "\r\n\t";
    constexpr std::string_view kLetters = "rnt";
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // The two constants pair by position: a tab is found at 2, so a backslash and 't' are
        // written.
        std::size_t i = kControls.find(c);
        if (i != std::string_view::npos) {
            out += '\\';
            c = kLetters[i];
        }
        out += c;
    }
    return out;
}

std::string LogLine(const Prompt& prompt) {
    return std::string(kKindNames[static_cast<std::size_t>(prompt.kind)]) + '\t' + Escaped(prompt.title) + '\t' +
           Escaped(prompt.text) + '\t' + Detail(prompt);
}

Prompt FormPrompt(const ModalForm& form) {
    return Prompt{.kind = PromptKind::Form, .title = form.FormTitle(), .formName = form.FormName()};
}

// The shared copy ends with this statement; the slot or the static batch handler is what keeps the
// referenced object alive.
Handler& CurrentHandler() { return *HandlerInForce(); }

std::shared_ptr<Handler> SetHandler(std::shared_ptr<Handler> handler) {
    Slot& slot = TheSlot();
    std::lock_guard lock(slot.mutex);
    // After the swap the parameter holds the previous handler, which goes to the caller instead of
    // being destroyed under the lock.
    std::swap(slot.installed, handler);
    return handler;
}

std::shared_ptr<Handler> MakeBatchHandler() { return std::make_shared<BatchHandler>(); }

int ShowMessage(std::string_view text, std::string_view title, UINT type, std::function<void()> help) {
    return Ask(Prompt{.kind = PromptKind::MessageBox,
                      .title = std::string(title),
                      .text = std::string(text),
                      .type = type,
                      .help = std::move(help)});
}

std::string InputBox(std::string_view prompt, std::string_view title, std::string_view defaultText) {
    Prompt p{.kind = PromptKind::InputBox,
             .title = std::string(title),
             .text = std::string(prompt),
             .defaultText = std::string(defaultText)};
    // A cancel and an accepted empty text look the same to the caller.
    return HandlerInForce()->InputBox(p).value_or(std::string{});
}

int ShowModal(ModalForm& form) { return HandlerInForce()->ShowModal(form); }

void PumpEvents() { HandlerInForce()->PumpEvents(); }

void SetPointer(Pointer pointer) {
    {
        // The inner block releases the lock before the handler runs, so a handler may call
        // CurrentPointer from ShowPointer and finds the new value.
        PointerState& state = ThePointer();
        std::lock_guard lock(state.mutex);
        state.pointer = pointer;
    }
    HandlerInForce()->ShowPointer(pointer);
}

Pointer CurrentPointer() {
    PointerState& state = ThePointer();
    std::lock_guard lock(state.mutex);
    return state.pointer;
}

// The old pointer is read before the body sets the new one. Nested cursors unwind in order: the
// inner one restores Wait, the outer one what was there before it.
BusyCursor::BusyCursor() : previous_(CurrentPointer()) { SetPointer(Pointer::Wait); }

BusyCursor::~BusyCursor() { SetPointer(previous_); }

}  // namespace ui

namespace win {

int MessageBox(HWND owner, const char* text, const char* caption, UINT type) {
    // Null is replaced here because a std::string cannot be built from it; an empty caption stays
    // empty and does not become "Error".
    return ui::Ask(ui::Prompt{.kind = ui::PromptKind::MessageBox,
                              .title = caption != nullptr ? caption : "Error",
                              .text = text != nullptr ? text : "",
                              .type = type,
                              .owner = owner});
}

BOOL MessageBeep(UINT) {
    ui::HandlerInForce()->Beep();
    return TRUE;
}

}  // namespace win
