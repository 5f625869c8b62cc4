// The view's Spell Check command: the range dialog, the engine's settings, the walk over
// the words of the text and the replacement of a marked word.
#include "editor/view/spell_check.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>

#include "editor/core/editor_app.h"
#include "editor/core/library_bindings.h"
#include "editor/core/spell_engine.h"
#include "editor/view/dialog_runner.h"
#include "editor/view/qm_editor_view.h"
#include "platform/files.h"
#include "platform/folders.h"
#include "platform/paths.h"
#include "platform/registry.h"

namespace editor::view {

namespace {

// Runs a spelling session over the document. The range dialog comes first; on OK the walk reads
// tokens from the caret on, leaves a table's cells to the table's grid and checks each run of
// letters it picks from the text. caretOffset_ is the shared position of the walk: every step has
// to move it on or end the loop. The word in question is marked through selStart_ and selEnd_, so
// a user's selection is kept aside in locals and put back at the end. Replacements change the
// document's length, and the end of a checked selection is shifted with them.
constexpr const char* kApp = "QMEditor";
constexpr const char* kFolder = "SSCE";
constexpr int kTokenLimit = 210;
// CheckWordAt passes over longer words unchecked, which also bounds its memcpy into the reply
// buffer to 80 bytes and a terminator.
constexpr std::size_t kMaxCheckedWord = 80;
constexpr int kTreeSize = 261;

// Returned by reference so that SetSpellDialogRunner can replace the stored function; while it is
// empty, DoModal falls back to ui::ShowModal.
std::function<int(CSpell&)>& Runner() { return DialogRunner<int(CSpell&)>(); }

// ASCII letters alone count, whatever the locale: a digit, hyphen, apostrophe or accented byte
// ends a word.
bool IsWordLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The values written the first time, besides the folders.
constexpr const char* kSwitches[] = {"CaseSensitive",     "IgnoreAllCapsWords",  "IgnoreNonAlphaWords",
                                     "SuggestSplitWords", "PhoneticSuggestions", "IgnoreDomainNames"};

// The user's lexicon folder: "lex" beside the user's settings, so that the program folder
// need not be writable; the shipped lexicons of the program folder's "lex" are copied in.
std::string UserLexFolder(const std::string& programFolder) {
    char appData[win::MAX_PATH + 1] = {};
    // On failure the empty result is stored as UserLexPath, and ConfigureSpellEngine, finding it
    // empty, goes through the whole setup again at the next check.
    if (win::SHGetFolderPath(0, win::CSIDL_APPDATA, 0, 0, appData) != 0) return {};
    const std::string folder = std::string(appData) + "\\Quillmark\\lex";
    // CreateDirectory makes one level at a time, so the parent comes first. The results are
    // ignored because both folders may exist already.
    win::CreateDirectory((std::string(appData) + "\\Quillmark").c_str(), nullptr);
    win::CreateDirectory(folder.c_str(), nullptr);
    const std::string shipped = programFolder + "\\lex\\engineer.tlx";
    // The last argument makes the copy fail when the target exists, so a lexicon already in the
    // user's folder is not overwritten.
    win::CopyFile(shipped.c_str(), (folder + "\\engineer.tlx").c_str(), true);
    return folder;
}

void WriteNumber(CQmTagLibDll& tagLib, const char* name, std::uint32_t value) {
    tagLib.WriteRegistryValue(kApp, kFolder, name, &value, win::REG_DWORD, sizeof value);
}

}  // namespace

void SetSpellDialogRunner(std::function<int(CSpell&)> runner) { Runner() = std::move(runner); }

std::string FindDictionaryFolder() {
    static constexpr const char* kFolders[] = {"/usr/share/hunspell", "/usr/share/myspell/dicts", "/usr/share/myspell"};
    const auto isFile = [](const std::string& path) {
        const std::optional<win::FolderEntry> entry = win::EntryAt(path);
        return entry && entry->kind == win::EntryKind::File;
    };
    // The first folder holding both files wins. One of the pair alone does not count, and a folder
    // with no Windows path is passed over.
    for (const char* folder : kFolders) {
        const std::string path = win::WindowsPath(folder);
        if (!path.empty() && isFile(path + "\\en_US.aff") && isFile(path + "\\en_US.dic")) return path;
    }
    return {};
}

int CSpell::DoModal() {
    // Must precede either way of showing the dialog: it presets the range and the enabled buttons
    // that the window reads.
    OnInitDialog();
    if (Runner()) return Runner()(*this);
    return ui::ShowModal(*this);
}

void CSpell::OnInitDialog() {
    wordEnabled_ = !selection_ && !inCell_;
    selectionEnabled_ = selection_;
    // range_ refers to the caller's variable, so this default reaches the caller even if no radio
    // button is clicked.
    range_ = selection_ ? kRangeSelection : kRangeToEnd;
}

void CSpell::OnOptions() {
    if (SpellEngine* engine = TheSpellEngine()) engine->OptionsDlg(0);
}

void CQMEditorView::ReportSpellError(int code, const char* text) {
    char message[400];
    std::snprintf(message, sizeof message, "Error (%d) during spelling session. %s Please contact Quillmark support.",
                  static_cast<int>(static_cast<std::int16_t>(code)), text != nullptr ? text : "");
    ui::ShowMessage(message, "Spelling Check Error", win::MB_OK | win::MB_ICONERROR);
}

void CQMEditorView::OnSpellCheck() {
    if (doc_ == nullptr) return;
    int range = kRangeToEnd;
    caretRedraw_ = false;
    ConfigureSpellEngine();
    // Selection ends may be left over from an earlier mark, so a selection counts when it is both
    // shown and not empty.
    CSpell dialog(range, selectionShown_ && selStart_ != selEnd_, false);
    const int result = dialog.DoModal();
    caretRedraw_ = true;
    if (result == win::IDOK) RunSpellCheck(range);
    host_->SetCursor(ViewCursor::IBeam);
}

void CQMEditorView::ConfigureSpellEngine() {
    SpellEngine* engine = TheSpellEngine();
    CQmTagLibDll* tagLib = CQMEditorApp::TagLib();
    if (engine == nullptr || tagLib == nullptr) return;
    char tree[kTreeSize] = {};
    // One less than the buffer, which is zero-filled, so that the name stays terminated.
    std::int32_t size = kTreeSize - 1;
    if (tagLib->QMRegFolder(kApp, kFolder, tree, &size) == 0) return;
    // Set at every check, unlike the registry values below, which are written when the user's
    // lexicon folder is not set or no longer exists.
    engine->SetRegTreeName(tree);
    char userLex[kTreeSize] = {};
    tagLib->ReadRegistryString(kApp, kFolder, "UserLexPath", userLex, sizeof userLex);
    // An existing folder means the setup was done before; returning here keeps option values
    // changed since from being reset to the defaults below.
    if (userLex[0] != '\0' && win::GetFileAttributes(userLex) != win::INVALID_FILE_ATTRIBUTES) return;
    const std::string folder = win::ProgramFolder();
    if (folder.empty()) return;
    engine->SetHelpFile(folder + "\\ssce.hlp");
    const std::string user = UserLexFolder(folder);
    const std::string main = FindDictionaryFolder();
    tagLib->WriteRegistryString(kApp, kFolder, "UserLexPath", user.c_str());
    tagLib->WriteRegistryString(kApp, kFolder, "MainLexPath", main.c_str());
    tagLib->WriteRegistryString(kApp, kFolder, "UserLexFiles", "userdic.tlx,correct.tlx,engineer.tlx");
    tagLib->WriteRegistryString(kApp, kFolder, "MainLexFiles", "en_US");
    for (const char* name : kSwitches) WriteNumber(*tagLib, name, 1);
    WriteNumber(*tagLib, "MinSuggestDepth", 50);
    engine->SetMainLexPath(main);
}

void CQMEditorView::RunSpellCheck(int range) {
    SpellEngine* engine = TheSpellEngine();
    const int sid = engine != nullptr ? engine->GetSid() : SpellEngine::kMissing;
    if (sid < 0) return ReportSpellError(sid, "Could not initiate spelling session.");
    SetBusyCursor(host_, true);
    dialogOriginSet_ = false;
    host_->ShowCaret(false);
    if (range == kRangeEntire) {
        // Dropping the selection as well keeps the next test from moving the start away from
        // offset 0.
        caretOffset_ = 0;
        selectionShown_ = false;
    }
    // The caret usually stands at the selection's far end, so the walk is moved back to the lower
    // end, whichever way the selection was made.
    if (selectionShown_ && std::min(selStart_, selEnd_) < caretOffset_) caretOffset_ = std::min(selStart_, selEnd_);
    const int startOffset = caretOffset_;
    const int selFrom = std::min(selStart_, selEnd_);
    int selTo = std::max(selStart_, selEnd_);
    const int top = topLine_;
    // Used just to back up to the first letter of a word the caret stands in, before the loop
    // edits the document. startOffset was taken earlier, so the caret later returns to where it
    // was, not to the word's start.
    const char* text = doc_->Text();
    while (caretOffset_ > 0 && IsWordLetter(text[caretOffset_ - 1])) --caretOffset_;
    bool stopped = false;
    for (std::string token;;) {
        int at = caretOffset_;
        const int n = doc_->GetNextToken(token, at, kTokenLimit, false, nullptr);
        if (n <= 0) break;
        if (token.size() == 1 && token[0] == kHiddenToken) {
            // No length is added here: `at` itself is where the walk goes on.
            caretOffset_ = at;
            continue;
        }
        if (n == kMarkerLength && IsMarkerByte(token[0])) {
            const int next = SpellCheckMarker(sid, at, range, selTo, stopped);
            if (next < 0) break;
            caretOffset_ = next;
            continue;
        }
        if (options_.revisions != 0 && doc_->IsInDeletedText(at)) {
            caretOffset_ = at + n;
            continue;
        }
        // Picks the first run of letters. For "(word)," n is 7, k becomes 1 and length 4, so the
        // caret goes to at + 1 and "word" is checked. The rest, "),", is read as a new token on
        // the next turn; a token without letters is skipped whole.
        int k = 0;
        while (k < n && !IsWordLetter(token[static_cast<std::size_t>(k)])) ++k;
        if (k == n) {
            caretOffset_ = at + n;
            continue;
        }
        int length = 0;
        while (k + length < n && IsWordLetter(token[static_cast<std::size_t>(k + length)])) ++length;
        caretOffset_ = at + k;
        const std::string word = token.substr(static_cast<std::size_t>(k), static_cast<std::size_t>(length));
        // selTo is handed over for a selection alone, so that a replacement shifts the limit
        // tested below.
        if (CheckWordAt(sid, word, range == kRangeSelection ? &selTo : nullptr) == 1) {
            stopped = true;
            break;
        }
        if (range == kRangeWord || (range == kRangeSelection && caretOffset_ >= selTo)) break;
    }
    char lexPath[SpellEngine::kPathSize] = {};
    engine->GetMainLexPath(lexPath, sizeof lexPath);
    engine->SetMainLexPath(lexPath);
    SetBusyCursor(host_, false);
    FinishSpellCheck(stopped, range, startOffset, top, selFrom, selTo);
}

// A marker token: a table's cells are checked by its grid and the table passed over
// whole, any other marker is stepped over. The offset to go on from, -1 when the check
// ends here (`stopped` set when the grid's check was stopped).
int CQMEditorView::SpellCheckMarker(int session, int at, int range, int selectionEnd, bool& stopped) {
    StackEntry* e = DecodeMarker(doc_->Text() + at);
    // End tags, other elements and documents without tables need no more than a step over the
    // marker, which keeps their contents in the walk.
    if (e == nullptr || e->IsEnd() || !e->IsTable() || !doc_->HasTables()) return at + kMarkerLength;
    int end = at;
    // `end` goes in as the begin tag's offset and comes back as the end tag's. Without a mate the
    // table cannot be skipped, so just its marker is.
    if (e->mate == nullptr || doc_->FindMarker(e->GetMateMarker(), end, 1) == 0) return at + kMarkerLength;
    if (QMCug* grid = doc_->GridOf(e); grid != nullptr && grid->SpellCheck(session, range) < 0) {
        // Leaves the caret on the table, where FinishSpellCheck then brings the view.
        caretOffset_ = at;
        stopped = true;
        return -1;
    }
    LineFromOffset(end);
    const int after = end + kMarkerLength;
    if (range == kRangeWord || (range == kRangeSelection && after >= selectionEnd)) return -1;
    return after;
}

void CQMEditorView::FinishSpellCheck(bool stopped, int range, int startOffset, int top, int selFrom, int selTo) {
    if (stopped) {
        // A stopped check keeps caret and mark at the place where it stopped.
        EnsureCaretVisible(false);
    } else {
        if (range != kRangeSelection) {
            caretOffset_ = startOffset;
            SetTopLine(top);
        } else {
            // CheckWordAt used these two for its marks, so the user's selection is rebuilt, with
            // selTo already adjusted for replacements.
            selStart_ = selFrom;
            selEnd_ = selTo;
            caretOffset_ = selTo;
            selectionShown_ = true;
            UpdateSelection(kKeepScroll, false);
        }
        ui::ShowMessage("Spelling Check Complete.", "Spelling Check", win::MB_OK | win::MB_ICONINFORMATION);
        if (range != kRangeSelection) selectionShown_ = false;
        EnsureCaretVisible(false);
    }
    host_->Invalidate(nullptr, true);
    host_->ShowCaret(true);
}

// Returns 0 to go on and 1 to stop. The caret must stand on the word's first letter; on 0 it has
// passed the word or its replacement.
int CQMEditorView::CheckWordAt(int session, const std::string& word, int* selectionEnd) {
    const int length = static_cast<int>(word.size());
    if (word.size() > kMaxCheckedWord) {
        caretOffset_ += length;
        return 0;
    }
    SpellEngine* engine = TheSpellEngine();
    char buffer[SpellEngine::kReplacementSize] = {};
    const int status = engine->CheckWord(session, word, buffer, sizeof buffer);
    if (status == 0) {
        caretOffset_ += length;
        return 0;
    }
    if (status < 0) {
        EnsureCaretVisible(false);
        ReportSpellError(status, nullptr);
        caretOffset_ += length;
        return 1;
    }
    selStart_ = caretOffset_;
    selEnd_ = caretOffset_ + length;
    if ((status & SSCE_AUTO_CHANGE_WORD_RSLT) != 0) {
        // The growth is measured on the document, not from the two words: "alot" to "a lot" adds
        // 1, but revision marking can add the old text's markers as well.
        const int before = doc_->Length();
        ReplaceMarkedText(length, buffer, true);
        if (selectionEnd != nullptr) *selectionEnd += doc_->Length() - before;
        return 0;
    }
    // The dialog gets the word in the buffer and edits it there; comparing the two afterwards
    // tells whether a replacement was chosen.
    std::memcpy(buffer, word.data(), word.size());
    buffer[word.size()] = '\0';
    selectionShown_ = true;
    SetHorizontalScroll(0);
    EnsureCaretVisible(false);
    host_->Invalidate(nullptr, false);
    host_->ShowCaret(false);
    // Done once a session, so later words do not set the origin again. A client width of 1000
    // gives 306; below 388 the left edge stays at 0.
    if (!dialogOriginSet_) {
        dialogOriginSet_ = true;
        engine->SetDialogOrigin(std::max(0, host_->ClientWidth() / 2 - 194), CaretY() + ToDevice(24));
    }
    SetBusyCursor(host_, false);
    caretRedraw_ = false;
    const int result = engine->CheckBlockDlg(0, buffer, length, sizeof buffer, 0);
    caretRedraw_ = true;
    SetBusyCursor(host_, true);
    // Tested ahead of the error case, so cancelling ends the check without a message.
    if (result == SSCE_CANCEL_ERR) return 1;
    if (result < 0) {
        ReportSpellError(result, "Error encountered while checking spelling.");
        caretOffset_ += length;
        return result == -8 || result == -19 || result == -20 ? 0 : 1;
    }
    if (word != buffer) {
        const int before = doc_->Length();
        ReplaceMarkedText(length, buffer, false);
        if (selectionEnd != nullptr) *selectionEnd += doc_->Length() - before;
        return 0;
    }
    caretOffset_ += length;
    selectionShown_ = false;
    return 0;
}

int CQMEditorView::ReplaceMarkedText(int oldLength, const std::string& text, bool repaintAll) {
    // Looked up before the edit, while the offsets still match the laid-out lines.
    const int line = lines_.FindLine(std::min(selStart_, selEnd_));
    if (ReplaceSelectedText(oldLength, text, false) == 0) return 0;
    selectionShown_ = false;
    undo_.SetNewGroup(true);
    // Starts one line earlier because a shorter word may now fit at the end of the line above.
    RelayoutFrom(line > 0 ? line - 1 : 0, 0);
    LineFromOffset(caretOffset_);
    host_->Invalidate(nullptr, repaintAll);
    return 1;
}

int CQMEditorView::ReplaceSelectedText(int oldLength, const std::string& text, bool plain) {
    int start = selStart_;
    int end = selEnd_;
    doc_->OnTextInvalidated(std::min(start, end));
    if (doc_->DeleteBlock(start, end, true, true, true) == 0) {
        caretOffset_ += oldLength;
        return 0;
    }
    caretOffset_ = start;
    // With revision marking the deleted text stays in the document between two markers, unless it
    // was itself added text. The new text must go behind it: for a word of 4 the caret moves on by
    // 4 plus two marker lengths.
    const bool kept = doc_->RevisionMarking() && !doc_->IsInAddedText(caretOffset_);
    if (kept) caretOffset_ += oldLength + 2 * kMarkerLength;
    if (!text.empty()) {
        const int before = doc_->Length();
        if (plain) doc_->InsertPlainString(caretOffset_, text, true, true);
        else doc_->InsertString(caretOffset_, text, true, true);
        caretOffset_ += doc_->Length() - before;
    }
    selStart_ = start;
    selEnd_ = caretOffset_;
    return 1;
}

}  // namespace editor::view
