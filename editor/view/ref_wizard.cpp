/*
 * Builds the reference markup a user picks in a wizard, apart from the window that shows it.
 * RunReferenceWizard makes a RefWizard for the view's document and caret; its constructor finds
 * the REF around the caret, then gathers the files that may hold references. The installed runner
 * is handed this wizard: ListOf fetches an item's list, and BuildMarkup turns picked records into
 * markup, depending on the mode and on what was found at the caret. The wizard keeps plain
 * pointers to lists got from the documents and the cache, and frees none of them.
 */
#include "editor/view/ref_wizard.h"

#include <algorithm>

#include "editor/core/editor_app.h"
#include "editor/core/main_frame_values.h"
#include "editor/core/qm_editor_doc.h"
#include "editor/core/ref_list_cache.h"
#include "editor/core/reference_sources.h"
#include "editor/view/dialog_runner.h"
#include "editor/view/qm_editor_view.h"
#include "libs/common/format.h"
#include "platform/cp1252.h"
#include "platform/files.h"
#include "platform/ui.h"

namespace editor::view {

namespace {

constexpr const char* kPlacementFile = "quillsgml.ini";
constexpr const char* kPlacementSection = "QMEditor";
constexpr const char* kPlacementKeys[4] = {"Ref_left", "Ref_top", "Ref_right", "Ref_bottom"};
constexpr int kMostPath = 260;
constexpr int kMostStatusPath = 309;
constexpr int kListKindMaster = 1;
constexpr int kListKindOther = 2;

RefWizardRunner& WizardRunner() { return DialogRunner<int(RefWizard&, std::string&, int&)>(); }

bool FileExists(const std::string& path) {
    return !path.empty() && win::GetFileAttributes(path.c_str()) != win::INVALID_FILE_ATTRIBUTES;
}

const char* Plural(int count) { return count == 1 ? "" : "s"; }

// The texts of the mode: the caption's and the no-selection message's words.
constexpr const char* kCaptionWords[4] = {"", " Organization", " Identifier", " Title"};
constexpr const char* kSelectionWords[4] = {"", " organization", " identifier", " title"};

// Without a backslash find_last_of gives npos, and npos + 1 wraps to 0, so the whole name is kept.
std::string FileName(const std::string& path) { return win::LowerCase(path.substr(path.find_last_of('\\') + 1)); }

bool ShowsList(const std::string& path) {
    const std::string name = win::LowerCase(path);
    return name.ends_with(".sec") || name.ends_with(".prn") || name.ends_with(".ref");
}

// The byte offset of an entry's marker, searched from `from`; -1 when missing.
int MarkerOffset(const CQMEditorDoc& doc, const std::string& marker, int from) {
    int at = from;
    return doc.FindMarker(marker, at, 1) != 0 ? at : -1;
}

// Control bytes go along with spaces. The cast keeps bytes above 127 from comparing as negative
// and being stripped.
std::string TrimmedEnd(std::string text) {
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.pop_back();
    return text;
}

}  // namespace

void SetRefWizardRunner(RefWizardRunner runner) { WizardRunner() = std::move(runner); }

int RunRefWizard(RefWizard& wizard, std::string& markup, int& flags) {
    markup.clear();
    flags = 0;
    return WizardRunner() ? WizardRunner()(wizard, markup, flags) : win::IDCANCEL;
}

// The mode is clamped because it indexes the four-entry word tables. checkingPath_ and inJob_ must
// be set before AddItems, which picks the images by them; a null doc is allowed and skips the
// caret search.
RefWizard::RefWizard(CQMEditorDoc* doc, int caret, int mode, std::vector<CQMEditorDoc*> openDocuments)
    : doc_(doc), mode_(std::clamp(mode, 0, 3)) {
    inJob_ = doc != nullptr && IsInJobFolder(doc->GetPathName());
    const EditorOptions* options = MainFrame() != nullptr ? &MainFrame()->options : nullptr;
    if (options != nullptr && options->preloadReferenceFile != 0)
        checkingPath_ = win::LowerCase(options->referenceFilePath);
    if (doc != nullptr) FindCaretReference(caret);
    AddItems(openDocuments);
}

std::string RefWizard::Caption() const {
    return qmcommon::Format("Reference Wizard - Select Reference%s", kCaptionWords[mode_]);
}

// Takes the first REF whose markers enclose the caret. Offsets are those of the markers' first
// bytes: with the REF at 100 and its end at 180, a caret from 101 to 180 is inside, 180 being just
// before the end marker.
void RefWizard::FindCaretReference(int caret) {
    for (StackEntry* e = doc_->Head(); e != nullptr; e = e->next) {
        if (!e->IsReference() || e->IsEnd()) continue;
        const int begin = MarkerOffset(*doc_, e->GetMarker(), 0);
        const int end = begin < 0 ? -1 : MarkerOffset(*doc_, e->GetMateMarker(), begin);
        if (begin < 0 || end < 0 || caret <= begin || caret > end) continue;
        insideRef_ = true;
        // BuildMarkup compares organizations in the identifier and title modes alone, so the
        // others need no ORG text.
        if (mode_ != kIdentifier && mode_ != kTitle) return;
        // The first shown, not deleted ORG of the REF before the caret.
        for (StackEntry* o = e->next; o != nullptr && o != e->mate; o = o->next) {
            if (!o->IsOrganization() || o->IsEnd() || o->IsHidden() || o->IsDeleted() || (o->state & kInsideDel) != 0)
                continue;
            int at = begin;
            const int start = MarkerOffset(*doc_, o->GetMarker(), begin);
            // The first visible ORG decides: when it starts at or after the caret the search
            // stops, refOrg_ stays empty and BuildMarkup asks no question.
            if (start < 0 || start >= caret) break;
            at = start;
            refOrg_ = TrimmedEnd(o->GetContentText(*doc_, at, 1, nullptr, 0).value_or(""));
            break;
        }
        return;
    }
}

void RefWizard::AddItems(const std::vector<CQMEditorDoc*>& openDocuments) {
    // This item is added even without a document, so the list is not empty and index 0 is a valid
    // fallback for InitialItem.
    items_.push_back({"This File", doc_ != nullptr ? win::LowerCase(doc_->GetPathName()) : "", kOpenFiles, doc_});
    for (CQMEditorDoc* other : openDocuments) {
        if (other == doc_ || other == nullptr || !ShowsList(other->GetPathName())) continue;
        items_.push_back({FileName(other->GetPathName()), win::LowerCase(other->GetPathName()), kOpenFiles, other});
    }
    for (const ReferenceSource& master : MasterReferenceLists()) {
        items_.push_back(
            {master.name, master.path, kMasters, nullptr, master.path == checkingPath_ ? kImageChecking : kImageList});
    }
    const std::string supplemental = SupplementalListPath();
    if (FileExists(supplemental)) {
        const std::string path = win::LowerCase(supplemental);
        items_.push_back({kSupplementalListName, path, kOtherFiles, nullptr,
                          inJob_ || path == checkingPath_ ? kImageChecking : kImageList});
    }
    const std::string orxl = OrxlListPath();
    if (FileExists(orxl)) {
        const std::string path = win::LowerCase(orxl);
        items_.push_back(
            {kOrxlListName, path, kOtherFiles, nullptr, path == checkingPath_ ? kImageChecking : kImageList});
    }
}

// Starts on the item labelled like the checking list in use; without such a list, or with no label
// matching, on index 0.
int RefWizard::InitialItem() const {
    if (!checkingPath_.empty() && CheckingList(true) != nullptr) {
        const std::string name = CheckingListName();
        for (std::size_t i = 0; i < items_.size(); ++i)
            if (items_[i].label == name) return static_cast<int>(i);
    }
    return items_.empty() ? -1 : 0;
}

// Looks without loading: a master's list is returned here only after ListOf has set it, since the
// cache is asked for the Other Files group alone.
QmRef* RefWizard::ListAtHand(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= items_.size()) return nullptr;
    Item& item = items_[static_cast<std::size_t>(index)];
    if (item.list != nullptr) return item.list;
    if (item.doc != nullptr) return item.list = item.doc->GetArticleReferences(false, false);
    RefListCache* cache = FrameRefLists();
    if (cache != nullptr && item.group == kOtherFiles) item.list = cache->GetList(item.path, false);
    return item.list;
}

QmRef* RefWizard::ListOf(int index, std::string& status) {
    if (index < 0 || static_cast<std::size_t>(index) >= items_.size()) return nullptr;
    Item& item = items_[static_cast<std::size_t>(index)];
    if (item.list != nullptr) return item.list;
    // Set before the attempt, so an item whose load failed can be told from one not yet chosen.
    item.tried = true;
    ui::BusyCursor busy;
    if (item.doc != nullptr) {
        item.list = item.doc->GetArticleReferences(false, false);
        if (item.list == nullptr) item.list = item.doc->GetArticleReferences(true, false);
    } else if (static_cast<int>(item.path.size()) <= kMostPath && FileExists(item.path)) {
        RefListCache* cache = FrameRefLists();
        if (cache != nullptr) {
            item.list = cache->GetList(item.path, false);
            if (item.list == nullptr)
                item.list =
                    cache->Load(item.path, item.group == kMasters ? kListKindMaster : kListKindOther, true, false);
        }
    }
    // Reached as well for a path over kMostPath, a missing file or no cache. On success the
    // caller's status stays as it was.
    if (item.list == nullptr)
        status = qmcommon::Format("Unable to load references from %.*s", kMostStatusPath, item.label);
    return item.list;
}

std::string RefWizard::FilesStatus(int count) { return qmcommon::Format("%d File%s Found", count, Plural(count)); }

std::string RefWizard::OrganizationsStatus(int count, const QmRef* list) {
    return qmcommon::Format("%d Organization%s Found%s%.*s", count, Plural(count), list != nullptr ? " in file " : "",
                            kMostPath, list != nullptr ? list->Path() : std::string());
}

std::string RefWizard::IdentifiersStatus(int count, const ORGRECORD& organization) {
    return qmcommon::Format("%d Reference Identifier%s Found%s%.100s", count, Plural(count), " for ",
                            organization.name);
}

std::string RefWizard::LoadingStatus(const std::string& path) {
    return qmcommon::Format("Please wait... loading references from file %.*s", kMostStatusPath, path);
}

// Builds the text from the first key, asks about a conflicting organization, then appends the
// further keys. The order matters: a No empties the text, and the append step is skipped for empty
// text.
std::string RefWizard::BuildMarkup(const ORGRECORD* organization, const std::vector<const KEYRECORD*>& keys) {
    chosenKey_ = nullptr;
    chosenOrg_ = nullptr;
    const std::string name = organization != nullptr ? organization->name : std::string();
    const KEYRECORD* key = keys.empty() ? nullptr : keys.front();
    const std::string id = key != nullptr ? key->key : std::string();
    const std::string title = key != nullptr ? key->title : std::string();
    std::string markup;
    switch (mode_) {
        case kReference:
            // Without a key the chosen organization still gives a whole REF, with "Ref Id" and
            // "Ref Title" as placeholder text.
            if (key != nullptr)
                markup = qmcommon::Format("<REF><ORG>%s</ORG>\x14\x14<RID>%s</RID><RTL>%s</RTL>\x14\x14</REF>", name,
                                          id, title);
            else if (organization != nullptr)
                markup = qmcommon::Format(
                    "<REF><ORG>%s</ORG>\x14\x14<RID>Ref Id</RID><RTL>Ref Title</RTL>\x14\x14\x14</REF>", name);
            break;
        case kOrganization:
            if (organization != nullptr) markup = qmcommon::Format("<ORG>%s</ORG>", name);
            break;
        case kIdentifier:
            if (key == nullptr) break;
            if (insideRef_) {
                markup = qmcommon::Format("<RID>%s</RID><RTL>%s</RTL>\x14\x14", id, title);
            } else {
                markup = qmcommon::Format("<RID>%s</RID>", id);
                // Set in this one case. The pointers are the ones passed in, so they last no
                // longer than the records they point to.
                chosenKey_ = key;
                chosenOrg_ = organization;
            }
            break;
        case kTitle:
            if (key != nullptr) markup = qmcommon::Format("<RTL>%s</RTL>\x14", title);
            break;
    }
    // refOrg_ is filled just when the caret is in a REF, so outside one no question is asked.
    // chosenKey_ is null whenever the question appears, so clearing the markup is enough to
    // withdraw the choice.
    const bool checksOrganization = mode_ == kIdentifier || mode_ == kTitle;
    if (checksOrganization && !markup.empty() && !refOrg_.empty() && organization != nullptr &&
        organization->MatchesName(refOrg_) == 0) {
        const std::string question = qmcommon::Format(
            "The organization\n%s\nfor a reference you have chosen (%s) does not match the reference organization\n%s\n"
            "currently active in this document.\n\nDo you wish to use it anyway?",
            name, id, refOrg_);
        if (ui::ShowMessage(question, "Conflicting Reference Organizations", win::MB_YESNO | win::MB_ICONEXCLAMATION) ==
            win::IDNO) {
            markup.clear();
        }
    }
    if (key == nullptr || markup.empty() || !MultipleIdentifiers()) return markup;
    const std::string closing = "</REF>";
    const bool reference = mode_ == kReference;
    // The closing tag is taken off and put back after the loop so that further identifiers land
    // inside the REF: keys A and B give one REF with the ORG, A's RID and RTL, then B's.
    if (reference) markup.erase(markup.size() - closing.size());
    for (std::size_t i = 1; i < keys.size(); ++i)
        markup += qmcommon::Format("<RID>%s</RID><RTL>%s</RTL>\x14\x14", keys[i]->key, keys[i]->title);
    if (reference) markup += closing;
    return markup;
}

void RefWizard::ShowNoSelection() const {
    ui::ShowMessage(
        qmcommon::Format("You have not selected a reference%s yet. Please select one now.", kSelectionWords[mode_]),
        "No Selection Made", win::MB_OK | win::MB_ICONERROR);
}

// A missing key reads as 0, and a 0 edge makes the whole placement count as unset. The width must
// exceed the designed one: for 400, left 100 and right 500 are refused, 100 and 501 accepted if
// the height is over 80.
std::optional<win::RECT> RefWizard::StoredPlacement(int designedWidth) {
    int v[4];
    for (int i = 0; i < 4; ++i) {
        v[i] = CQMEditorApp::GetProfileInt(kPlacementSection, kPlacementKeys[i], 0, kPlacementFile);
        if (v[i] == 0) return std::nullopt;
    }
    if (v[2] - v[0] <= designedWidth || v[3] - v[1] <= 80) return std::nullopt;
    return win::RECT{v[0], v[1], v[2], v[3]};
}

void RefWizard::StorePlacement(const win::RECT& rect) {
    const int v[4] = {rect.left, rect.top, rect.right, rect.bottom};
    for (int i = 0; i < 4; ++i)
        CQMEditorApp::WriteProfileString(kPlacementSection, kPlacementKeys[i], qmcommon::Format("%d", v[i]).c_str(),
                                         kPlacementFile);
}

int CQMEditorView::RunReferenceWizard(int mode, std::string& markup, int& flags, const KEYRECORD** key,
                                      const ORGRECORD** organization) {
    DocumentFiles* files = CQMEditorApp::Files();
    RefWizard wizard(doc_, caretOffset_, mode,
                     files != nullptr ? files->OpenDocuments() : std::vector<CQMEditorDoc*>{});
    // The caret redraw is off while the dialog runs and must come back on whatever the result.
    caretRedraw_ = false;
    const int result = RunRefWizard(wizard, markup, flags);
    caretRedraw_ = true;
    // The wizard ends with this method, but the records are not its own, so the pointers can be
    // handed out. They are null on a result other than IDOK and in the cases where BuildMarkup
    // sets none.
    if (key != nullptr) *key = result == win::IDOK ? wizard.ChosenKey() : nullptr;
    if (organization != nullptr) *organization = result == win::IDOK ? wizard.ChosenOrganization() : nullptr;
    if (result != win::IDOK) markup.clear();
    return result;
}

}  // namespace editor::view
