/*
 * Walks a document's mix of characters and embedded markers to show, search and replace its text.
 * Search does the finding for both FindString and ReplaceString and leaves the hit in selStart_,
 * selEnd_ and caret_; ReplaceHit works on that selection, so it needs a successful Search right
 * before it. The caret is also where the next search resumes, which is why each way round the loop
 * in ReplaceString sets it. ShowAllHidden stands apart and changes the document's own tailoring
 * and tag settings.
 */
#include "editor/shell/shell_view.h"

#include "editor/core/qm_editor_doc.h"
#include "libs/common/format.h"
#include "platform/ui.h"

namespace editor::shell {

namespace {

constexpr int kDeleteKey = 46;
constexpr std::size_t kSearchMax = 300;

const EditorOptions& OptionsOf() {
    // Without a main frame the defaults are returned; they are static so that the reference
    // outlives the call.
    static const EditorOptions defaults;
    const MainFrameValues* frame = MainFrame();
    return frame != nullptr ? frame->options : defaults;
}

}  // namespace

ShellView::ShellView(CQMEditorDoc& doc, const FrameSwitches& switches) : doc_(doc) {
    // In any other mode both switches are ignored, and tags and revisions stay off.
    if (switches.m_nViewSwitchMode == 1) {
        showTags_ = switches.m_bShowTagsSwitch;
        showRevisions_ = switches.m_bShowRevisionsSwitch;
    }
}

bool ShellView::StripEmptyWhite() const { return OptionsOf().stripEmptyWhite != 0; }
bool ShellView::StripLines() const { return OptionsOf().stripLines != 0; }

int ShellView::LineWidth() const { return SavedLineMeasure::LineWidth(doc_); }

std::string ShellView::DisplayText() const {
    std::string out;
    const std::string_view text = doc_.View();
    auto newLine = [&out] {
        if (!out.empty() && out.back() != '\n') out += '\n';
    };
    for (int i = 0; i < doc_.Length();) {
        if (!doc_.IsMarkerAt(i)) {
            const char c = text[static_cast<std::size_t>(i++)];
            if (c == kLineBreak) {
                out += '\n';
            } else if (c == kTab) {
                out += '\t';
            } else if (c != kTableLine && c != '\r' && c != '\n') {
                out += c;
            }
            continue;
        }
        const StackEntry* e = doc_.EntryAt(i);
        int next = i + kMarkerLength;
        // A hidden element is skipped whole, up to the end of its mate's marker. When that marker
        // is not found, only the begin marker is passed over and the content is shown.
        if (e != nullptr && e->IsBegin() && e->mate != nullptr && e->IsHidden()) {
            int at = i;
            if (doc_.FindMarker(e->GetMateMarker(), at, 1) != 0) next = at + kMarkerLength;
        } else if (e != nullptr && e->IsBegin() && !e->IsRevision()) {
            newLine();
        }
        i = next;
    }
    return out;
}

int ShellView::Search(std::string_view text, int from, bool wholeWord, bool ignoreCase, bool reportRedlined,
                      int& result) {
    std::uint32_t flags = 0;
    if (ignoreCase) flags |= kFindIgnoreCase;
    if (wholeWord) flags |= kFindWholeWord;
    if (!showTags_) flags |= kFindAcrossTags;
    for (;;) {
        int end = 0;
        bool crossed = false;
        const int hit = doc_.FindText(text, from, &end, flags, &crossed);
        if (hit <= 0) return result = 0;
        const bool redlined = crossed || doc_.IsInDeletedText(hit) || doc_.IsInDeletedText(end);
        // A redlined hit ends the search only if the caller wants it and revisions are shown;
        // otherwise the loop resumes at the hit's end with selection and caret untouched.
        if (!redlined || (reportRedlined && showRevisions_)) {
            selStart_ = hit;
            selEnd_ = end;
            caret_ = hit;
            lastSearch_ = std::string(text.substr(0, kSearchMax));
            return result = redlined ? 3 : 1;
        }
        from = end;
    }
}

int ShellView::FindString(std::string_view text, bool wholeWord, bool ignoreCase, bool fromTop, bool reportRedlined,
                          bool showMessages) {
    int result = 0;
    // Search leaves the caret at the start of the hit, so beginning one further on keeps a
    // repeated call from finding the same hit.
    Search(text, fromTop ? 0 : caret_ + 1, wholeWord, ignoreCase, reportRedlined, result);
    if (result != 0 || !showMessages) return result;
    const std::string quoted = "'" + std::string(text) + "'";
    if (fromTop) {
        ui::ShowMessage("Cannot find " + quoted + ".", "Find", win::MB_OK | win::MB_ICONINFORMATION);
        return 0;
    }
    const std::string question = "The QUILLMARK Editor has searched to the end of the file and can not find " + quoted +
                                 ".  Do you wish to start at the beginning of the file?";
    if (ui::ShowMessage(question, "Find", win::MB_YESNO | win::MB_ICONINFORMATION) != win::IDYES) return 0;
    // Only the caret moves here; after a 2 the caller has to search again.
    caret_ = 0;
    return 2;
}

bool ShellView::ReplaceHit(std::string_view replacement) {
    // Positions are kept as distances from the end of the text, which the edits before
    // them do not change. Each step deletes the first character of the hit that is not yet
    // deleted; under revision marking it moves into the DEL element.
    const int tail = doc_.Length() - selEnd_;
    for (;;) {
        // The scan restarts at selStart_ after each deletion, because an edit under revision
        // marking can add markers and shift positions.
        int p = selStart_;
        while (p < doc_.Length() - tail && (doc_.IsMarkerAt(p) || doc_.IsInDeletedText(p))) {
            p += doc_.IsMarkerAt(p) ? kMarkerLength : 1;
        }
        if (p >= doc_.Length() - tail) break;
        if (doc_.DeleteChar(p, true, kDeleteKey, true) == 0) {
            caret_ = selStart_ + 1;
            return false;
        }
    }
    // The insertion point is worked out anew for each character. With length 20 and a hit from 5
    // to 8, tail is 12; if the three characters are really gone the length is 17, so the first new
    // character goes in at 5 and the next at 6.
    for (char c : replacement) doc_.PutChar(doc_.Length() - tail, c, true);
    caret_ = doc_.Length() - tail;
    return true;
}

int ShellView::ReplaceString(std::string_view search, std::string_view replacement, bool wholeWord, bool ignoreCase,
                             bool confirm, bool fromTop, bool all, bool interactive) {
    const std::string text(replacement.substr(0, kSearchMax));
    int replaced = 0;
    int redlined = 0;
    int from = fromTop ? 0 : caret_ + 1;
    for (;;) {
        int result = 0;
        // Redlined hits are reported only until two are counted, enough to choose between the
        // singular and plural message; Search passes over later ones itself.
        Search(search, from, wholeWord, ignoreCase, all && redlined < 2, result);
        if (result == 0) break;
        if (result == 3) {
            ++redlined;
            from = caret_ = selEnd_;
            continue;
        }
        int answer = win::IDYES;
        if (confirm) {
            answer = ui::ShowMessage("Replace this occurrence?", "Replace", win::MB_YESNOCANCEL | win::MB_ICONQUESTION);
        }
        if (answer == win::IDYES) {
            if (ReplaceHit(text)) ++replaced;
        } else {
            caret_ = selStart_ + 1;
            // No goes on to the next hit only when all is set; Cancel, or No for a single
            // replacement, ends the loop with the caret one past the hit's start.
            if (!(all && answer == win::IDNO)) break;
        }
        // Searching on from the end of the replacement, so a replacement holding the
        // searched text is not found again.
        from = caret_;
        if (!all) break;
    }
    selStart_ = selEnd_ = caret_;
    if (all && interactive) {
        std::string message = qmcommon::Format("Replace Finished.  There %s %d replacement%s made.",
                                               replaced == 1 ? "was" : "were", replaced, replaced == 1 ? "" : "s");
        if (redlined > 0) {
            message +=
                redlined == 1 ? "\nRedlined occurrence was not replaced." : "\nRedlined occurrences were not replaced.";
        }
        ui::ShowMessage(message, "Replace", win::MB_OK | win::MB_ICONINFORMATION);
    }
    return replaced > 0 ? 1 : 0;
}

void ShowAllHidden(CQMEditorDoc& doc) {
    std::vector<TailoringOptionEntry>& options = doc.TailoringOptions();
    // The selections must be set before the filter runs, as it receives this same vector.
    for (TailoringOptionEntry& option : options) option.selected = 1;
    doc.FilterTailoringElements(options, true);
    for (const char* name : {"NTE", "HDR", "DEL", "ENG", "MET"}) {
        if (TagDef* def = doc.FindTagDef(name)) def->SetFontBit(kFontHidden, false);
    }
}

}  // namespace editor::shell
