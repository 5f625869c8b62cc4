// The display options: read from the tag definition file (and the command line through
// the main frame), written back when the view closes, applied to the tag table as view
// filters, and changed by the View commands.
#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "editor/core/editor_app.h"
#include "editor/view/qm_editor_view.h"
#include "editor/view/view_dialogs.h"
#include "platform/profile.h"
#include "tagformat/tag_definition_file.h"

namespace editor::view {

namespace {

void SetTagBit(CQMEditorDoc& doc, const char* name, std::uint32_t bit, bool on) {
    if (TagDef* def = doc.FindTagDef(name)) def->SetFontBit(bit, on);
}

}  // namespace

void SetNotesHidden(CQMEditorDoc& doc, bool hidden) {
    SetTagBit(doc, "NTE", kFontHidden, hidden);
    SetTagBit(doc, "HDR", kFontHidden, hidden);
}

std::string CQMEditorView::TagFileValue(const char* section, const char* key, const char* def) const {
    return tagformat::ReadTagFileKey(CQMEditorApp::ResolveFile(doc_->TagFile()), section, key, def, 64);
}

int CQMEditorView::TagFileInt(const char* section, const char* key, const char* def) const {
    return std::atoi(TagFileValue(section, key, def).c_str());
}

void CQMEditorView::LoadDisplaySettings(int mode) {
    if (mode == 0) {
        topMargin_ = std::atof(TagFileValue("MARGINS", "TOP", "1.0").c_str());
        bottomMargin_ = std::atof(TagFileValue("MARGINS", "BOT", "1.0").c_str());
        SetTabWidth(TagFileInt("DESKTOP", "TABS", "3"));
        options_.marks = TagFileInt("DESKTOP", "RETURNS", "0");
        doc_->SetRevisionMarking(TagFileInt("DESKTOP", "REDLINING", "0") != 0);
        options_.colors = TagFileInt("QMEditor", "COLOR", "1");
        lastFound_ = std::atoi(CQMEditorApp::GetProfileString("FIND", "FOUNDLAST", "0", 64, "quillsgml.ini").c_str());
    }
    if (mode == 0 || mode == 2) {
        options_.optionsSource = frame_ != nullptr ? frame_->optionsSource : 0;
        if (frame_ != nullptr) frame_->optionsSource = 0;
        if (options_.optionsSource == 1) {
            options_.tags = frame_->tags;
            options_.notes = frame_->notes;
            options_.revisions = frame_->revisions;
            options_.units = frame_->units;
        } else {
            options_.tags = TagFileInt("DESKTOP", "TAGS", "0");
            options_.notes = TagFileInt("DESKTOP", "NOTES", "0");
            options_.revisions = TagFileInt("DESKTOP", "REDLINES", "0");
            options_.units = TagFileInt("DESKTOP", "UNITS", "0");
            if (frame_ != nullptr && frame_->showTagsInNextDocument) {
                options_.tags = 1;
            } else if (doc_->IsValidationLog() || doc_->IsReferenceFile()) {
                options_.tags = 0;
            }
            if (options_.optionsSource == 2) {
                options_.units = frame_->units;
                doc_->SetRevisionMarking(frame_->markRevisions != 0);
                if (frame_->useLastRevisionView == 0) options_.revisions = frame_->markRevisions;
            }
        }
    }
    if ((mode == 0 || mode == 1) && frame_ != nullptr) {
        pauseCursorForTags_ = frame_->pauseCursorForTags;
        stripEmptyWhite_ = frame_->stripEmptyWhite;
        stripLines_ = frame_->stripLines;
        skipHiLines_ = frame_->skipHiLines;
        skipHiSpaces_ = frame_->skipHiSpaces;
        displayMouseHints_ = frame_->displayMouseHints;
    }
}

void CQMEditorView::SaveDisplaySettings() {
    if (doc_ == nullptr || doc_->GetView() != this || lines_.Count() == 0) return;
    // One rewrite for all of them, and none when the file holds them already.
    std::vector<win::ProfileEntry> entries;
    auto write = [&](const char* key, int value) { entries.push_back({"DESKTOP", key, std::to_string(value)}); };
    write("RETURNS", options_.marks);
    if (options_.optionsSource != 1) {
        write("TAGS", options_.tags);
        write("NOTES", options_.notes);
        write("REDLINES", options_.revisions);
        write("UNITS", options_.units);
    }
    write("REDLINING", doc_->RevisionMarking() ? 1 : 0);
    win::WritePrivateProfileEntries(entries, CQMEditorApp::ResolveFile(doc_->TagFile()).c_str());
}

void CQMEditorView::ApplyViewFilters(bool force) {
    if (doc_ == nullptr) return;
    if (options_.notes == 0 || force) {
        SetNotesHidden(*doc_, options_.notes == 0);
    }
    if (options_.revisions == 0 || force) {
        SetTagBit(*doc_, "DEL", kFontHidden, options_.revisions == 0);
        SetTagBit(*doc_, "ADD", kFontPlain, options_.revisions == 0);
    }
    if (options_.units != 3 || force) {
        SetTagBit(*doc_, "MET", kFontHidden, options_.units == 1);
        SetTagBit(*doc_, "ENG", kFontHidden, options_.units == 2);
    }
}

void CQMEditorView::SyncCellTagVisibility(int command, bool) {
    if (!tablesPresent_ || doc_ == nullptr) return;
    if (host_ != nullptr) host_->Invalidate(nullptr, true);
    // Command 0 brings both in step with the options; a units command names its units.
    const int revisions = command == 0 || command == kViewRevisions ? (options_.revisions != 0 ? 1 : 0) : -1;
    int units = 0;
    if (command == 0) units = options_.units == 1 || options_.units == 2 ? options_.units : 3;
    if (command >= kViewEnglish && command <= kViewBoth) units = command - kViewEnglish + 1;
    for (const StackEntry* e = doc_->Head(); e != nullptr; e = e->next) {
        if (QMCug* grid = e->IsTable() && e->IsBegin() ? doc_->GridOf(e) : nullptr) {
            grid->SetCellTagVisibility(revisions, units);
        }
    }
}

void CQMEditorView::RelayoutAfterViewOption() {
    SetBusyCursor(host_, true);
    viewPinned_ = false;
    caretRedraw_ = true;
    ReformatFrom(0);
    if (selectionShown_) {
        int start = selStart_;
        int end = selEnd_;
        if (selEnd_ == 0 || doc_->IsInHiddenElement(start, false) != 0 || doc_->IsInHiddenElement(end, false) != 0) {
            selectionShown_ = false;
        } else {
            UpdateSelection(kKeepScroll, false);
        }
    }
    EnsureCaretVisible(false);
    host_->Invalidate(nullptr, true);
    SetBusyCursor(host_, false);
}

bool CQMEditorView::OnViewOption(int command) {
    auto toggle = [](int& option) { option = option != 0 ? 0 : 1; };
    switch (command) {
        case kViewTags:
            toggle(options_.tags);
            host_->CheckTagBarButton(command, options_.tags);
            host_->SetScrollRange(SB_HORZ, 0, options_.tags != 0 ? 100 : 40);
            lines_.SetCount(0);
            layoutIncomplete_ = true;
            LayoutLines(0, std::max(topLine_, caretLine_) + visibleLines_);
            caretRedraw_ = true;
            viewPinned_ = true;
            host_->Invalidate(nullptr, true);
            return true;
        case kViewNotes:
            toggle(options_.notes);
            host_->CheckTagBarButton(command, options_.notes);
            ApplyViewFilters(true);
            RelayoutAfterViewOption();
            return true;
        case kViewRevisions:
            toggle(options_.revisions);
            host_->CheckTagBarButton(command, options_.revisions);
            ApplyViewFilters(true);
            SyncCellTagVisibility(command, true);
            RelayoutAfterViewOption();
            return true;
        case kViewEnglish:
        case kViewMetric:
        case kViewBoth: {
            const int units = command - kViewEnglish + 1;
            if (options_.units == units) return true;
            options_.units = units;
            ApplyViewFilters(true);
            SyncCellTagVisibility(command, false);
            RelayoutAfterViewOption();
            return true;
        }
        case kViewMarks:
            toggle(options_.marks);
            host_->CheckTagBarButton(command, options_.marks != 0 ? 8 : 0);
            host_->Invalidate(nullptr, true);
            return true;
        case kViewColors:
            toggle(options_.colors);
            host_->Invalidate(nullptr, true);
            return true;
        case kViewNumericParagraphs:
            doc_->SetNumberingStyle(doc_->NumberingStyle() == 2 ? 12 : 2);
            doc_->SetNumberingRefresh(true);
            doc_->RenumberParagraphs(false);
            ReformatFrom(0);
            return true;
        default:
            return false;
    }
}

}  // namespace editor::view
