#pragma once
// What a command did, for the tests that choose every item a program offers: a responder
// that answers every prompt the way a person backing out would (Cancel, else the box's own
// Escape or default answer; every dialog cancelled; every modal form closed unshown) and
// notes what was asked; and a record of each item chosen in each state with what came of
// it: the boxes and forms shown (their titles), the files changed (the sandbox compared
// before and after; the registry and settings files named as settings), programs started
// (the recording program's output file changed) and the window's own view changed (a
// picture in text that the test gives). Qt-free, so either program's sweep uses it.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui.h"

namespace testkit {

namespace fs = std::filesystem;

class BackingOutUi : public ui::Handler {
public:
    // What was asked since the last Take: "box <title>: <first line>", "form <title>", ...
    std::vector<std::string> Take();
    bool Asked() const { return !asked_.empty(); }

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
    void PumpEvents() override {}
    void ShowPointer(ui::Pointer) override {}

private:
    std::vector<std::string> asked_;
};

// The files below a folder with their sizes and change times.
using FolderState = std::map<fs::path, std::pair<std::uintmax_t, fs::file_time_type>>;
FolderState ReadFolderState(const fs::path& root);

// One item chosen in one state, and what it did; "nothing" when it did nothing observable.
struct SweepEntry {
    std::string state, item, how;
    std::vector<std::string> effects;
};

class CommandSweep {
public:
    // root: the sandbox (files compared below it); programRecord: the file the recording
    // program writes; view: the program's view as text.
    CommandSweep(fs::path root, fs::path programRecord, std::function<std::string()> view, BackingOutUi& ui);

    // Files whose path holds the text are no effect (a trace log, the database's shared
    // memory that a read touches).
    void Ignore(std::string pathPart) { ignored_.push_back(std::move(pathPart)); }
    // Runs the choice of one item (through its menu, key or button) and records its effects;
    // the programs it started are waited for (they write their records as they run), and a
    // choice with no effect yet is watched a moment longer.
    const SweepEntry& Run(const std::string& state, const std::string& item, const std::string& how,
                          const std::function<void()>& choose);
    const std::vector<SweepEntry>& Entries() const { return entries_; }
    // The record as text: a line per item, "state | item | how | effects".
    std::string Text() const;

private:
    fs::path root_, programRecord_;
    std::function<std::string()> view_;
    BackingOutUi& ui_;
    std::vector<SweepEntry> entries_;
    std::vector<std::string> ignored_{"-shm", "-journal"};
};

}  // namespace testkit
