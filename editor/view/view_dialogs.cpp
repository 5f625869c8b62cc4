/*
 * Holds the logic of the Go To Page and Specifier Notes dialogs apart from any screen.
 * SetViewDialogRunners installs the functions that display them, and each RunModal hands its
 * dialog to its runner or answers IDCANCEL. OpenSpecifierNotes looks for the next note or header,
 * and CClipView then reads the text from there into lines. Both make notes visible in the tag
 * table while they read tokens and hide them again afterwards.
 */
#include "editor/view/view_dialogs.h"

#include "editor/view/qm_editor_view.h"

#include <cctype>
#include <cstdio>
#include <utility>

namespace editor::view {

namespace {

constexpr int kTokenLimit = 80;
constexpr const char* kAdjacentNote = "---------------------------- (adjacent note) -----------------------------";

// A static inside the function is built on first use, so a runner can be installed even during
// program start.
std::function<int(CGoTo&)>& GoToRunner() {
    static std::function<int(CGoTo&)> runner;
    return runner;
}

std::function<int(CClipView&)>& ClipViewRunner() {
    static std::function<int(CClipView&)> runner;
    return runner;
}

// Gives the tag entry when the token is exactly one marker, and null for text.
StackEntry* MarkerEntry(const std::string& token) {
    return token.size() == static_cast<std::size_t>(kMarkerLength) && IsMarkerByte(token[0])
               ? DecodeMarker(token.data())
               : nullptr;
}

}  // namespace

void SetViewDialogRunners(std::function<int(CGoTo&)> goTo, std::function<int(CClipView&)> clipView) {
    GoToRunner() = std::move(goTo);
    ClipViewRunner() = std::move(clipView);
}

int CGoTo::RunModal() { return GoToRunner() ? GoToRunner()(*this) : win::IDCANCEL; }

std::string CGoTo::OnInitDialog() const {
    char text[16];
    std::snprintf(text, sizeof text, "%d", page_);
    return text;
}

void CGoTo::OnOK(std::string_view entry) {
    int value = 0;
    // Five characters at most, so the value cannot pass 99999 or overflow. Other characters are
    // skipped, not an end: "12a456" is cut to "12a45" and gives 1245.
    for (char c : entry.substr(0, kEditLimit - 1)) {
        if (std::isdigit(static_cast<unsigned char>(c))) value = value * 10 + (c - '0');
    }
    page_ = value;
}

int CClipView::RunModal() {
    // The list has to be filled before the runner shows it.
    OnInitDialog();
    return ClipViewRunner() ? ClipViewRunner()(*this) : win::IDCANCEL;
}

bool CClipView::OnInitDialog() {
    lines_.clear();
    SetNotesHidden(doc_, false);
    std::string line;
    std::string token;
    int offset = offset_;
    for (int n; (n = doc_.GetNextToken(token, offset, kTokenLimit, false, nullptr)) > 0; offset += n) {
        if (StackEntry* e = MarkerEntry(token)) {
            // Only the end of a note or header matters here; other tags are passed over and their
            // text runs on.
            if (e->IsBegin() || !e->IsNoteOrHeader()) continue;
            lines_.push_back(line);
            line.clear();
            offset += n;
            n = 0;
            // Steps over further end markers up to the first text or begin marker. Only a note or
            // header beginning right there carries the list on; anything else ends it.
            while ((n = doc_.GetNextToken(token, offset, kTokenLimit, false, nullptr)) > 0) {
                StackEntry* next = MarkerEntry(token);
                if (next == nullptr || next->IsBegin()) break;
                offset += n;
            }
            StackEntry* next = n > 0 ? MarkerEntry(token) : nullptr;
            if (next == nullptr || !next->IsNoteOrHeader()) break;
            lines_.push_back(kAdjacentNote);
            // `n` is now the length of the new note's begin marker, so the loop's own step moves
            // past it.
            continue;
        }
        if (token[0] == kTableLine || token[0] == kHiddenToken) continue;
        std::string run = token;
        const bool breaks = run.back() == kLineBreak;
        if (breaks) run.pop_back();
        if (!run.empty() && run.back() == kTab) {
            run.pop_back();
            run.append(static_cast<std::size_t>(tabWidth_), ' ');
        }
        // A line of 70 takes a token of 7 to reach 77, but a token of 8 starts a new line.
        if (line.size() + token.size() > kLineWidth) {
            lines_.push_back(line);
            line = run;
        } else if (breaks) {
            lines_.push_back(line + run);
            line.clear();
        } else {
            line += run;
        }
    }
    SetNotesHidden(doc_, true);
    return true;
}

void CQMEditorView::OpenSpecifierNotes(int offset) {
    if (doc_ == nullptr) return;
    SetNotesHidden(*doc_, false);
    bool header = false;
    std::string token;
    for (int n; (n = doc_->GetNextToken(token, offset, kTokenLimit, false, nullptr)) > 0; offset += n) {
        StackEntry* e = MarkerEntry(token);
        if (e != nullptr && e->IsBegin() && e->IsNoteOrHeader()) {
            header = e->IsHeader();
            // Leaves before the step, so the offset stays on the begin marker, where the dialog
            // starts reading.
            break;
        }
    }
    // Hidden again before the dialog opens, as OnInitDialog shows and hides the notes for itself.
    SetNotesHidden(*doc_, true);
    caretRedraw_ = false;
    CClipView dialog(*doc_, header, offset, tabWidth_);
    ui::ShowModal(dialog);
    caretRedraw_ = true;
}

}  // namespace editor::view
