// The display options: read from the tag definition file (and the command line through
// the main frame), written back when the view closes, applied to the tag table as view
// filters, and changed by the View commands.
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <optional>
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

// The view's keys of its tag definition file, read into 64 bytes.
std::string Value(const tagformat::TagDefinitionFile& file, const char* section, const char* key, const char* def) {
    return file.Key(section, key, def, 64);
}

int IntValue(const tagformat::TagDefinitionFile& file, const char* section, const char* key, const char* def) {
    return std::atoi(Value(file, section, key, def).c_str());
}

}  // namespace

void SetNotesHidden(CQMEditorDoc& doc, bool hidden) {
    SetTagBit(doc, "NTE", kFontHidden, hidden);
    SetTagBit(doc, "HDR", kFontHidden, hidden);
}

void CQMEditorView::LoadDisplaySettings(int mode) {
    // The tag definition file is read once for all its keys, when one is needed.
    std::optional<tagformat::TagDefinitionFile> read;
    const auto file = [&]() -> const tagformat::TagDefinitionFile& {
        if (!read) read.emplace(CQMEditorApp::ResolveFile(doc_->TagFile()));
        return *read;
    };
    if (mode == 0) {
        topMargin_ = std::atof(Value(file(), "MARGINS", "TOP", "1.0").c_str());
        bottomMargin_ = std::atof(Value(file(), "MARGINS", "BOT", "1.0").c_str());
        SetTabWidth(IntValue(file(), "DESKTOP", "TABS", "3"));
        options_.marks = IntValue(file(), "DESKTOP", "RETURNS", "0");
        doc_->SetRevisionMarking(IntValue(file(), "DESKTOP", "REDLINING", "0") != 0);
        options_.colors = IntValue(file(), "QMEditor", "COLOR", "1");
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
            options_.tags = IntValue(file(), "DESKTOP", "TAGS", "0");
            options_.notes = IntValue(file(), "DESKTOP", "NOTES", "0");
            options_.revisions = IntValue(file(), "DESKTOP", "REDLINES", "0");
            options_.units = IntValue(file(), "DESKTOP", "UNITS", "0");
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
    const std::string path = CQMEditorApp::ResolveFile(doc_->TagFile());
    // The file as it stands is read (kept parsed while unchanged) before any rewrite is made.
    const tagformat::TagDefinitionFile file(path);
    const bool held = std::all_of(entries.begin(), entries.end(), [&](const win::ProfileEntry& e) {
        return Value(file, e.app.c_str(), e.key.c_str(), "") == *e.value;
    });
    if (!held) win::WritePrivateProfileEntries(entries, path.c_str());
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
