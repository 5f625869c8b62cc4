/*
 * Chooses a program's items one at a time and records what each did. BackingOutUi answers prompts
 * by backing out and notes them; CommandSweep::Run compares the folder and the view from before
 * and after a choice and adds those notes. It stores one entry per choice, which Text prints
 * later. The program must ask through the same BackingOutUi that the sweep holds, or its prompts
 * are not seen.
 */
#include "testkit/command_sweep.h"

#include <unistd.h>
#include <algorithm>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

namespace testkit {

namespace {

std::string FirstLine(const std::string& text) {
    const std::size_t end = text.find_first_of("\r\n");
    return end == std::string::npos ? text : text.substr(0, end);
}

class SilentProgress : public ui::ProgressView {
public:
    void SetField(int, const std::string&) override {}
    // Cancel, as a person backing out presses it.
    bool Pump() override { return true; }
};

// "registry.db" counts anywhere in the path, so files named after it do too; the .ini test ignores
// case and needs a name before the dot.
bool IsSetting(const fs::path& relative) {
    const std::string text = relative.string();
    const std::string name = relative.filename().string();
    auto lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return text.find("registry.db") != std::string::npos || (lower.size() > 4 && lower.ends_with(".ini"));
}

// Whether a process started by this one still runs (a zombie has ended).
bool ChildRunning() {
    const std::string self = std::to_string(::getpid());
    std::error_code ec;
    // Entries without a readable stat line are passed over, such as processes that end during the
    // walk. Only direct children are matched.
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc", ec)) {
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        if (!std::getline(stat, line)) continue;
        // The command name stands in parentheses and may itself hold spaces or parentheses, so the
        // fields are read after the last one: "12 (a) b) S 7" gives state S and parent 7.
        const std::size_t close = line.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream rest(line.substr(close + 2));
        std::string state, parent;
        rest >> state >> parent;
        if (parent == self && state != "Z" && state != "X") return true;
    }
    return false;
}

}  // namespace

// Leaves asked_ empty, so Asked then reports only what came after this call.
std::vector<std::string> BackingOutUi::Take() { return std::exchange(asked_, {}); }

int BackingOutUi::MessageBox(const ui::Prompt& prompt) {
    asked_.push_back("box \"" + prompt.title + "\": " + FirstLine(prompt.text));
    const std::span<const int> buttons = ui::MessageButtons(prompt.type);
    // The order matters: Cancel wins over No, and a box with neither falls back to its Escape
    // answer or, where that is 0, to its default.
    if (std::find(buttons.begin(), buttons.end(), win::IDCANCEL) != buttons.end()) return win::IDCANCEL;
    if (std::find(buttons.begin(), buttons.end(), win::IDNO) != buttons.end()) return win::IDNO;
    const int escape = ui::EscapeAnswer(prompt.type);
    return escape != 0 ? escape : ui::DefaultAnswer(prompt.type);
}

std::optional<std::string> BackingOutUi::InputBox(const ui::Prompt& prompt) {
    asked_.push_back("input \"" + prompt.title + "\": " + FirstLine(prompt.text));
    return std::nullopt;
}

void BackingOutUi::Beep() { asked_.push_back("beep"); }

int BackingOutUi::ShowModal(ui::ModalForm& form) {
    asked_.push_back("form " + form.FormName() + " \"" + form.FormTitle() + "\"");
    return win::IDCANCEL;
}

std::optional<ui::FileChoice> BackingOutUi::FileDialog(const ui::FileRequest& request, bool save) {
    asked_.push_back(std::string(save ? "save" : "open") + " dialog \"" + request.title + "\"");
    return std::nullopt;
}

std::optional<std::string> BackingOutUi::FolderDialog(const ui::FolderRequest& request) {
    asked_.push_back("folder dialog \"" + request.title + "\"");
    return std::nullopt;
}

std::optional<ui::FontChoice> BackingOutUi::FontDialog(const ui::FontRequest&) {
    asked_.push_back("font dialog");
    return std::nullopt;
}

std::optional<ui::ColorChoice> BackingOutUi::ColorDialog(const ui::ColorRequest&) {
    asked_.push_back("colour dialog");
    return std::nullopt;
}

std::optional<ui::PrintSetup> BackingOutUi::PrintDialog(const ui::PrintRequest&, const std::vector<std::string>&) {
    asked_.push_back("print dialog");
    return std::nullopt;
}

std::unique_ptr<ui::ProgressView> BackingOutUi::OpenProgress(const ui::ProgressLayout&, const std::string& caption,
                                                             win::HWND) {
    asked_.push_back("progress \"" + caption + "\"");
    return std::make_unique<SilentProgress>();
}

FolderState ReadFolderState(const fs::path& root) {
    FolderState state;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, fs::directory_options::skip_permission_denied, ec);
         it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (ec) break;
        if (!it->is_regular_file(ec)) continue;
        // Paths are kept relative to root, and Run makes the program record's path relative too so
        // that the two can be compared.
        state[fs::relative(it->path(), root, ec)] = {it->file_size(ec), it->last_write_time(ec)};
    }
    return state;
}

CommandSweep::CommandSweep(fs::path root, fs::path programRecord, std::function<std::string()> view, BackingOutUi& ui)
    : root_(std::move(root)), programRecord_(std::move(programRecord)), view_(std::move(view)), ui_(ui) {}

const SweepEntry& CommandSweep::Run(const std::string& state, const std::string& item, const std::string& how,
                                    const std::function<void()>& choose) {
    // Drops prompts left from earlier, which would otherwise be charged to this item.
    ui_.Take();
    const FolderState before = ReadFolderState(root_);
    const std::string viewBefore = view_();
    // The folder and view must be captured before this call. Children started here get about 200 *
    // 25 ms = 5 seconds to end.
    choose();
    // The programs it started write their records before they end.
    for (int i = 0; i < 200 && ChildRunning(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(25));
    const auto changed = [&] { return ReadFolderState(root_) != before; };
    // Allows about 10 * 30 ms = 300 ms for an effect that comes late; the first prompt, file
    // change or view change ends the wait.
    for (int i = 0; i < 10 && !ui_.Asked() && !changed() && view_() == viewBefore; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    SweepEntry entry{state, item, how, ui_.Take()};
    if (view_() != viewBefore) entry.effects.push_back("view changed");
    const FolderState after = ReadFolderState(root_);
    const fs::path record = fs::relative(programRecord_, root_);
    const auto ignored = [this](const fs::path& file) {
        return std::any_of(ignored_.begin(), ignored_.end(),
                           [&](const std::string& part) { return file.string().find(part) != std::string::npos; });
    };
    for (const auto& [file, stamp] : after) {
        const auto old = before.find(file);
        // A file counts when it is new or its size or time differs, so a rewrite of the same
        // length still shows by its time.
        if ((old != before.end() && old->second == stamp) || ignored(file)) continue;
        // Tested before IsSetting, so the record is reported as a started program whatever its
        // name.
        if (file == record) entry.effects.push_back("program started");
        else entry.effects.push_back((IsSetting(file) ? "setting changed " : "file changed ") + file.string());
    }
    // Removed files are missing from after, so the loop above cannot find them.
    for (const auto& [file, stamp] : before)
        if (after.count(file) == 0 && !ignored(file)) entry.effects.push_back("file removed " + file.string());
    entries_.push_back(std::move(entry));
    // The reference lasts until the next Run, whose push_back may move the entries.
    return entries_.back();
}

std::string CommandSweep::Text() const {
    std::string text;
    for (const SweepEntry& entry : entries_) {
        text += entry.state + " | " + entry.item + " | " + entry.how + " | ";
        if (entry.effects.empty()) text += "nothing";
        for (std::size_t i = 0; i < entry.effects.size(); ++i) text += (i ? "; " : "") + entry.effects[i];
        text += "\n";
    }
    return text;
}

}  // namespace testkit
