// Find Tags: the next begin or end tag of a tag chosen by its description, the view
// options that would hide it switched on first and put back when nothing is found.
#include "editor/view/find_tags.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "editor/core/editor_app.h"
#include "editor/view/qm_editor_view.h"
#include "editor/view/search_dialogs.h"

namespace editor::view {

namespace {

// A tag hit in a cell is highlighted at its first position only.
constexpr std::uint32_t kFirstPositionOnly = 0x80000;

constexpr const char* kSection = "FIND";
constexpr int kTokenLimit = 210;
constexpr std::string_view kNeverListed[] = {"DOC", "SEC", "OTH"};

// Used both to fill the list and to look a choice up, so a tag left out of the list cannot be
// picked through an equal description.
bool Listed(const TagDef& def) {
    return !def.Name().starts_with("&") &&
           std::find(std::begin(kNeverListed), std::end(kNeverListed), def.Name()) == std::end(kNeverListed);
}

// A tag name without its leading "&".
std::string_view BareName(std::string_view name) { return name.starts_with("&") ? name.substr(1) : name; }

// The name inside a tag text: between "<" and the final ">".
std::string SoughtName(const std::string& tagText) {
    // "<TAB>" and "TAB" both give "TAB", and "<&ABC>" gives "ABC". "<>" gives an empty name, for
    // which FindTag returns 0.
    std::string_view text(tagText);
    if (text.starts_with("<")) text.remove_prefix(1);
    const std::size_t close = text.rfind('>');
    if (close != std::string_view::npos) text = text.substr(0, close);
    return std::string(BareName(text));
}

std::function<std::unique_ptr<CFindTags>(CQMEditorDoc&)>& Maker() {
    // Created on first use, so a maker can be installed at any point of start-up.
    static std::function<std::unique_ptr<CFindTags>(CQMEditorDoc&)> maker;
    return maker;
}

}  // namespace

FindTagSettings FindTagSettings::Load() {
    FindTagSettings s;
    s.findTag = CQMEditorApp::GetProfileString(kSection, "FINDTAG", "", kSearchTextMax + 1, kSettingsFile);
    s.tagType = CQMEditorApp::GetProfileInt(kSection, "TAGTYPE", kBothTags, kSettingsFile);
    // A stored value outside the known kinds falls back to both tags.
    if (s.tagType < kBeginTags || s.tagType > kBothTags) s.tagType = kBothTags;
    s.entireFile = CQMEditorApp::GetProfileInt(kSection, "ENTIREFILE", 1, kSettingsFile);
    return s;
}

CFindTags::CFindTags(CQMEditorDoc& doc) : settings(FindTagSettings::Load()), doc_(doc) {
    for (int i = 0; i < doc.Count(); ++i) {
        const TagDef* def = doc.GetTagDef(i);
        if (def != nullptr && Listed(*def)) items_.push_back(def->Description());
    }
}

// Turns the chosen description into the tag text to search for. When two tags share a description,
// the first definition wins; when none matches, name_ is empty and settings.findTag keeps its
// earlier text.
void CFindTags::OnSelectTag(const std::string& description) {
    name_.clear();
    for (int i = 0; i < doc_.Count() && !description.empty(); ++i) {
        const TagDef* def = doc_.GetTagDef(i);
        if (def == nullptr || !Listed(*def) || def->Description() != description) continue;
        name_ = def->Name();
        settings.findTag = "<" + name_ + ">";
        return;
    }
}

// Stores the choices that RunFindTags loads when the search is repeated without the dialog.
void CFindTags::OnOK() const {
    FindSettings::SaveFoundLast(kSearchTags);
    CQMEditorApp::WriteProfileString(kSection, "FINDTAG", settings.findTag.c_str(), kSettingsFile);
    CQMEditorApp::WriteProfileString(kSection, "ENTIREFILE", std::to_string(settings.entireFile).c_str(),
                                     kSettingsFile);
    CQMEditorApp::WriteProfileString(kSection, "TAGTYPE", std::to_string(settings.tagType).c_str(), kSettingsFile);
}

void SetFindTagsDialogMaker(std::function<std::unique_ptr<CFindTags>(CQMEditorDoc&)> maker) {
    Maker() = std::move(maker);
}

std::unique_ptr<CFindTags> MakeFindTagsDialog(CQMEditorDoc& doc) {
    return Maker() ? Maker()(doc) : std::make_unique<CFindTags>(doc);
}

void CQMEditorView::OnEditFindTags() { RunFindTags(false); }

void CQMEditorView::RunFindTags(bool again) {
    if (doc_ == nullptr) return;
    FindTagSettings settings = FindTagSettings::Load();
    const int caret = caretOffset_;
    const int top = topLine_;
    bool fromTop = false;
    if (again) {
        if (settings.findTag.empty()) return;
        // Steps off the current position, over a whole marker or one character, or the repeated
        // search would find the same tag again.
        caretOffset_ = std::min(doc_->Length(), caretOffset_ + (doc_->IsMarkerAt(caretOffset_) ? kMarkerLength : 1));
    } else {
        std::unique_ptr<CFindTags> dialog = MakeFindTagsDialog(*doc_);
        caretRedraw_ = false;
        const int answer = ui::ShowModal(*dialog);
        caretRedraw_ = true;
        if (answer != win::IDOK || dialog->settings.findTag.empty()) return;
        lastFound_ = kSearchTags;
        settings = dialog->settings;
        fromTop = settings.entireFile != 0;
    }
    int result = 0;
    // A result of 2 means the user agreed to start again. A search from the top does not return 2,
    // so it runs once.
    while ((result = FindTag(settings.findTag, fromTop, settings.tagType)) == 2) {
    }
    // A hit keeps its new position. Otherwise the caret, moved by the step above or by a restart,
    // goes back along with the old top line.
    if (result == 1 || caretOffset_ == caret) return;
    caretOffset_ = caret;
    SetTopLine(top);
    LineFromOffset(caretOffset_);
    host_->Invalidate(nullptr, false);
}

// Tags, Notes, Revisions and Units as the view shows them, the layout redone when one
// changed.
void CQMEditorView::SetSearchOptions(const DisplayOptions& wanted) {
    // Both comparisons must be made before options_ is overwritten; they decide below whether the
    // cells are brought in line too.
    const bool revisions = wanted.revisions != options_.revisions;
    const bool units = wanted.units != options_.units;
    if (wanted.tags == options_.tags && wanted.notes == options_.notes && !revisions && !units) return;
    options_.tags = wanted.tags;
    options_.notes = wanted.notes;
    options_.revisions = wanted.revisions;
    options_.units = wanted.units;
    host_->CheckTagBarButton(kViewTags, options_.tags);
    host_->CheckTagBarButton(kViewNotes, options_.notes);
    host_->CheckTagBarButton(kViewRevisions, options_.revisions);
    host_->SetScrollRange(SB_HORZ, 0, options_.tags != 0 ? 100 : 40);
    ApplyViewFilters(true);
    if (revisions) SyncCellTagVisibility(kViewRevisions, true);
    // Units 1 gives kViewEnglish itself and 2 the command after it.
    if (units) SyncCellTagVisibility(kViewEnglish + options_.units - 1, false);
    lines_.SetCount(0);
    layoutIncomplete_ = true;
    LayoutLines(0, std::max(topLine_, caretLine_) + visibleLines_);
    host_->Invalidate(nullptr, true);
}

// Switches on what the sought tag needs in order to be seen, and leaves the other options as they
// are. A units setting of 3 is kept for both ENG and MET.
void CQMEditorView::ShowOptionsForTag(const std::string& name) {
    DisplayOptions wanted = options_;
    wanted.tags = 1;
    if (name == "NTE" || name == "NPR" || name == "HDR") wanted.notes = 1;
    if (name == "ADD" || name == "DEL") wanted.revisions = 1;
    if (name == "ENG" && wanted.units != 3) wanted.units = 1;
    if (name == "MET" && wanted.units != 3) wanted.units = 2;
    SetSearchOptions(wanted);
}

bool CQMEditorView::TagConsidered(const StackEntry& e, int kind) const {
    if (kind == kBeginTags) return e.IsBegin();
    if (kind == kEndTags) return e.IsEnd();
    return true;
}

void CQMEditorView::ShowFoundTag(int at, const std::string& tagText, QMCug* grid) {
    // The old highlight is cleared while highlightedGrid_ still names its grid. A hit in the same
    // grid keeps it, and a hit outside tables clears it.
    if (grid != highlightedGrid_) ClearTableHighlight();
    highlightedGrid_ = grid;
    selectionShown_ = false;
    selStart_ = selEnd_ = at;
    // For a hit in a cell, this is the position of the table's begin tag, not of the cell text.
    caretOffset_ = at;
    lastSearch_ = tagText.substr(0, kSearchTextMax);
    hScroll_ = 0;
    LineFromOffset(caretOffset_);
    EnsureCaretVisible(false);
    if (grid != nullptr) ShowGridHit(*grid);
    host_->Invalidate(nullptr, false);
}

// Walks the text token by token from the start position. Returns 1 with the hit shown, 2 when the
// user wants to start again, and 0 otherwise. The options are widened first and restored when the
// walk finds nothing.
int CQMEditorView::FindTag(const std::string& tagText, bool fromTop, int kind) {
    const std::string name = SoughtName(tagText);
    if (doc_ == nullptr || name.empty()) return 0;
    const DisplayOptions saved = options_;
    ShowOptionsForTag(name);
    // A grid being edited or showing the last hit starts the walk at its table (after it
    // for TAB itself), its cells from the edited cell or on from the hit.
    QMCug* current = fromTop ? nullptr : ActiveGrid();
    if (current != nullptr) current->BeginSearch(false, 0);
    if (current == nullptr && !fromTop) current = HighlightedGrid();
    int start = fromTop ? 0 : caretOffset_;
    if (current != nullptr && current->entry != nullptr) {
        // After a hit in a cell the start comes from the table, not the caret, so that the walk
        // enters the same grid again and continues there. For TAB it starts behind the table,
        // which would otherwise be found again.
        start = name == "TAB" ? AfterTable(*current) : std::max(0, doc_->MarkerPosition(current->entry));
    }
    for (int p = start; p < doc_->Length();) {
        std::string token;
        int at = p;
        const int n = doc_->GetNextToken(token, at, kTokenLimit, false, nullptr);
        if (n <= 0) break;
        p = at + n;
        // Only a token of exactly a marker's length that opens with a marker byte is a tag; text
        // is passed over.
        if (n != kMarkerLength || !IsMarkerByte(token[0])) continue;
        StackEntry* e = DecodeMarker(token.data());
        if (e == nullptr || e->tagDef == nullptr) continue;
        // When TAB itself is sought, the begin tag skips this branch and is compared by name below
        // like any other tag.
        if (e->IsTable() && e->IsBegin() && name != "TAB") {
            // A table's cells are its grid's text; without a hit there the walk goes on
            // after the table.
            QMCug* grid = doc_->GridOf(e);
            // The last argument is true for every grid but the current one, so only the current
            // grid continues from its earlier hit.
            if (grid != nullptr && grid->FindInCells(tagText, static_cast<std::uint32_t>(kind) | kFirstPositionOnly,
                                                     grid != current) != 0) {
                ShowFoundTag(at, tagText, grid);
                return 1;
            }
            int end = at;
            // Jumps behind the table's end tag, so its contents are not walked a second time as
            // document text.
            if (e->mate != nullptr && doc_->FindMarker(e->GetMateMarker(), end, 1) != 0) p = end + kMarkerLength;
            continue;
        }
        // Both names are compared without a leading "&", so a tag named "&ABC" is found as "ABC".
        if (!TagConsidered(*e, kind) || BareName(e->GetTagName()) != name) continue;
        ShowFoundTag(at, tagText, nullptr);
        return 1;
    }
    SetSearchOptions(saved);
    // From the top there is nothing more to find: asking to start again would repeat it.
    if (fromTop) {
        ui::ShowMessage("Cannot find '" + tagText + "'.", "Find", win::MB_OK | win::MB_ICONINFORMATION);
        return 0;
    }
    return AskRestartSearch(tagText, true, false) != 0 ? 2 : 0;
}

}  // namespace editor::view
