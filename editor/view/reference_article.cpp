// The edits of Check Reference: an organization or title of the Reference Article
// replaced, a reference or identifier inserted at its sorted place (with a REFERENCES
// subpart made when the section has none), and a reference added to the supplemental
// list and saved. Every change goes through Delete and the document's insertion, so undo
// and revision marking treat it as typing.
#include <functional>

#include "editor/core/main_frame_values.h"
#include "editor/core/ref_list_cache.h"
#include "editor/view/qm_editor_view.h"
#include "libs/common/format.h"
#include "platform/cp1252.h"
#include "platform/ui.h"

namespace editor::view {

namespace {

constexpr const char* kUnableCaption = "Unable to Update Reference";
constexpr const char* kSupplementalCaption = "Supplemental Reference List Not Updated";
constexpr std::size_t kTemplateRoom = 1100;

std::function<CQMEditorView*(const std::string&)>& ViewOpener() {
    static std::function<CQMEditorView*(const std::string&)> opener;
    return opener;
}

bool HiddenOrDeleted(const StackEntry& e) { return e.IsHidden() || e.IsDeleted() || (e.state & kInsideDel) != 0; }

// Text made of nothing but these characters gives an empty string; without the check, npos as a
// start would make substr throw.
std::string Trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t\r\n\x14");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n\x14") - first + 1);
}

void ShowUnableToUpdate(const char* action, const char* where, const char* what, const char* whose) {
    ui::ShowMessage(RefString205(action, where, what, whose), kUnableCaption, win::MB_OK | win::MB_ICONERROR);
}

}  // namespace

void SetDocumentViewOpener(std::function<CQMEditorView*(const std::string&)> opener) {
    ViewOpener() = std::move(opener);
}

CQMEditorView* OpenDocumentView(const std::string& path) { return ViewOpener() ? ViewOpener()(path) : nullptr; }

int CQMEditorView::ElementBegin(const StackEntry& e) const {
    int at = 0;
    return doc_->FindMarker(e.GetMarker(), at, 1) != 0 ? at : -1;
}

// Returns where the end marker starts, not where it stops; callers add kMarkerLength to get past
// it.
int CQMEditorView::ElementEnd(const StackEntry& e) const {
    int at = ElementBegin(e);
    if (at < 0 || e.mate == nullptr || doc_->FindMarker(e.GetMateMarker(), at, 1) == 0) return -1;
    return at;
}

// ref works both ways: null on entry accepts a match in any REF and is set to that REF, while a
// set one limits the search to it. Text is compared trimmed and without case, so " ABC-1" finds
// "abc-1". Elements starting before from are passed over.
StackEntry* CQMEditorView::FindReferenceElement(bool (StackEntry::*kind)() const, const std::string& text,
                                                StackEntry*& ref, int from) {
    const std::string wanted = Trimmed(text);
    for (StackEntry* e = doc_->Head(); e != nullptr; e = e->next) {
        if (e->IsEnd() || !(e->*kind)() || HiddenOrDeleted(*e)) continue;
        const int begin = ElementBegin(*e);
        if (begin < from) continue;
        StackEntry* enclosing = nullptr;
        bool blocked = false;
        // Climbs to the nearest REF; a hidden or deleted ancestor on the way, the REF included,
        // rules the element out.
        for (StackEntry* p = e->parent; p != nullptr && enclosing == nullptr; p = p->parent) {
            if (HiddenOrDeleted(*p)) blocked = true;
            if (p->IsReference()) enclosing = p;
        }
        if (blocked || enclosing == nullptr || (ref != nullptr && enclosing != ref)) continue;
        int at = begin;
        if (!win::EqualNoCase(Trimmed(e->GetContentText(*doc_, at, 1, nullptr, 0).value_or("")), wanted)) continue;
        ref = enclosing;
        return e;
    }
    return nullptr;
}

// Removes the element with both its markers and inserts new tagged text in its place. With markers
// at 200 and 240 the selection runs from 200 to 240 + kMarkerLength. The insertion uses
// caretOffset_ as the delete leaves it; a refused delete must end here, or old and new text would
// both stand.
bool CQMEditorView::ReplaceElement(StackEntry& e, const char* tag, const std::string& text) {
    const int begin = ElementBegin(e);
    const int end = ElementEnd(e);
    if (begin < 0 || end < 0) return false;
    caretOffset_ = begin;
    SetSelection(begin, end + kMarkerLength);
    if (OnEditDelete() == 0) return false;
    doc_->InsertString(caretOffset_, qmcommon::Format("%s<%s>%s</%s>%s", "", tag, text, tag, ""), true, true);
    doc_->SetModifiedFlag(!doc_->IsReadOnly());
    return true;
}

// Guard object: revision marking is off for its lifetime and the old value returns in the
// destructor, on early returns too. When it was off already, both ends do nothing and the filters
// are not applied again.
CQMEditorView::RevisionsOff::RevisionsOff(CQMEditorView& view) : view_(view), was_(view.options_.revisions) {
    if (was_ == 0) return;
    view_.options_.revisions = 0;
    view_.ApplyViewFilters(true);
}

CQMEditorView::RevisionsOff::~RevisionsOff() {
    if (was_ == 0) return;
    view_.options_.revisions = was_;
    view_.ApplyViewFilters(true);
}

// flags holds 1 for the title and 2 for the organization; a text that is already equal is not
// counted. With flags 3 and an unchanged name, wanted is 1, and replacing the title alone returns
// 1. With nothing to change it returns 0 and shows no message.
int CQMEditorView::UpdateArticleReference(const KEYRECORD& candidateKey, const ORGRECORD& candidateOrg,
                                          const KEYRECORD& articleKey, const ORGRECORD& articleOrg, int flags) {
    // Copies: the edits below make the document's own list stale.
    const std::string newTitle = candidateKey.title;
    const std::string newName = candidateOrg.name;
    const std::string key = articleKey.key;
    const std::string oldTitle = articleKey.title;
    const std::string oldName = articleOrg.name;
    const bool title = (flags & 1) != 0 && newTitle != oldTitle;
    const bool organization = (flags & 2) != 0 && newName != oldName;
    const int wanted = (title ? 1 : 0) + (organization ? 1 : 0);
    if (wanted == 0) return 0;
    int replaced = 0;
    bool ridFound = false;
    {
        RevisionsOff off(*this);
        StackEntry* ref = nullptr;
        // The RID fixes which REF is meant; ORG and RTL are then sought in that one, so the same
        // name in another REF is left alone.
        StackEntry* rid = FindReferenceElement(&StackEntry::IsReferenceId, key, ref, 0);
        if (rid != nullptr) {
            ridFound = true;
            int from = ElementBegin(*rid);
            if (organization) {
                StackEntry* sameRef = ref;
                if (StackEntry* org = FindReferenceElement(&StackEntry::IsOrganization, oldName, sameRef, 0)) {
                    // Taken before the replacement. A shorter name pulls a later RTL back, perhaps
                    // to before the RID's old offset, while the ORG's start stays put, so the
                    // title search begins there.
                    from = ElementBegin(*org);
                    replaced += ReplaceElement(*org, "ORG", newName) ? 1 : 0;
                }
            }
            if (title) {
                StackEntry* sameRef = ref;
                if (StackEntry* rtl = FindReferenceElement(&StackEntry::IsReferenceTitle, oldTitle, sameRef, from)) {
                    replaced += ReplaceElement(*rtl, "RTL", newTitle) ? 1 : 0;
                }
            }
        }
    }
    if (ridFound) {
        // Placed after the block so that the layout runs with the revision setting restored.
        RelayoutFrom(0, 0);
        EditDone();
    }
    if (replaced < wanted)
        ShowUnableToUpdate(replaced > 0 ? "update part of the" : "update", "in", "Section", "the Reference Article");
    return replaced == wanted ? 1 : 0;
}

// Finds the sorted place and the template for it; -1 means no insertion. With organizations A and
// C, a new B goes before C's REF as a Reference. In an organization with identifiers 1 and 3, 2
// goes before RID 3 and 4 before the REF's end marker, both as Identifier.
int CQMEditorView::ReferencePlace(const KEYRECORD& key, const ORGRECORD& org, bool intoList, RefTemplate& format) {
    const QmRef* list = doc_->GetArticleReferences(true, false);
    if (list == nullptr) return -1;
    int notFound = 0;
    // A non-zero notFound means the record returned is not the wanted one but the one to insert
    // before; null means there is none to go before.
    const ORGRECORD* found = list->FindOrganization(org.name, &notFound);
    StackEntry* ref = nullptr;
    if (found != nullptr && notFound == 0) {
        format = RefTemplate::Identifier;
        int nextKey = 0;
        const KEYRECORD* next = found->FindKey(key.key, nullptr, &nextKey);
        if (next != nullptr && nextKey == 0) return -1;
        if (FindReferenceElement(&StackEntry::IsOrganization, found->name, ref, 0) == nullptr) return -1;
        if (next != nullptr) {
            StackEntry* sameRef = ref;
            StackEntry* rid = FindReferenceElement(&StackEntry::IsReferenceId, next->key, sameRef, 0);
            if (rid != nullptr) return ElementBegin(*rid);
        }
        return ElementEnd(*ref);
    }
    format = RefTemplate::Reference;
    if (found != nullptr) {
        if (FindReferenceElement(&StackEntry::IsOrganization, found->name, ref, 0) == nullptr) return -1;
        return ElementBegin(*ref);
    }
    return intoList ? ListEndPlace() : ArticleEndPlace(format);
}

// Gives the offset after the last end tag of a REF; a list without one is filled just before the
// document's last marker.
int CQMEditorView::ListEndPlace() const {
    const int after = doc_->FindLastMatchingTag([](const StackEntry& e) { return e.IsReference() && e.IsEnd(); }, true);
    return after > 0 ? after : doc_->Length() - kMarkerLength;
}

// Uses the first visible subpart with the references title, after its last visible REF or, when it
// has none, before its end marker. format changes to Subpart when there is no such subpart, and
// otherwise stays as the caller set it.
int CQMEditorView::ArticleEndPlace(RefTemplate& format) {
    for (StackEntry* spt = doc_->Head(); spt != nullptr; spt = spt->next) {
        if (spt->IsEnd() || !spt->IsSubpart() || HiddenOrDeleted(*spt)) continue;
        if (SubpartTitle(*spt).find("  references") == std::string::npos) continue;
        int place = ElementEnd(*spt);
        for (StackEntry* e = spt->next; e != nullptr && e != spt->mate; e = e->next) {
            // e is the end entry, so its mate goes to ElementEnd, which expects the begin entry;
            // kMarkerLength steps past the REF.
            if (e->IsReference() && e->IsEnd() && !HiddenOrDeleted(*e)) place = ElementEnd(*e->mate) + kMarkerLength;
        }
        return place;
    }
    format = RefTemplate::Subpart;
    for (StackEntry* spt = doc_->Head(); spt != nullptr; spt = spt->next) {
        if (spt->IsEnd() || !spt->IsSubpart() || HiddenOrDeleted(*spt) || spt->parent == nullptr) continue;
        if (!spt->parent->IsPart() && !spt->parent->IsSubpart()) continue;
        // The new subpart goes before the first one, inside a part or subpart, that has three
        // spaces in its title; with none the result is -1.
        if (SubpartTitle(*spt).find("   ") != std::string::npos) return ElementBegin(*spt);
    }
    return -1;
}

// The parent test keeps out titles of nested subparts. Lower case is needed because a caller
// searches for a lower-case word; no title gives an empty string.
std::string CQMEditorView::SubpartTitle(StackEntry& spt) const {
    for (StackEntry* e = spt.next; e != nullptr && e != spt.mate; e = e->next) {
        if (e->IsBegin() && e->IsTitle() && e->parent == &spt) {
            int at = ElementBegin(*e);
            return win::LowerCase(e->GetContentText(*doc_, at, 1, nullptr, 0).value_or(""));
        }
    }
    return {};
}

int CQMEditorView::AddReferenceToArticle(const KEYRECORD& key, const ORGRECORD& org, bool intoList) {
    SetBusyCursor(host_, true);
    // Copied before the document's list is fetched and its text changed, so the insertion does not
    // rely on records that may belong to that list.
    const KEYRECORD identifier = key;
    const std::string name = org.name;
    int inserted = 0;
    {
        RevisionsOff off(*this);
        RefTemplate format = RefTemplate::Reference;
        const int place = ReferencePlace(identifier, org, intoList, format);
        if (place >= 0) inserted = InsertReferenceText(place, identifier, name, format);
    }
    RelayoutFrom(0, 0);
    EditDone();
    SetBusyCursor(host_, false);
    if (inserted == 0) {
        ShowUnableToUpdate("add", "to", intoList ? "Reference List" : "Section",
                           intoList ? "this List" : "the Reference Article");
    }
    return inserted;
}

int CQMEditorView::InsertReferenceText(int position, const KEYRECORD& key, const std::string& organization,
                                       RefTemplate format) {
    std::string text = RefTemplateText(format, organization, key.key, key.title);
    if (text.size() >= kTemplateRoom) text.resize(kTemplateRoom - 1);
    if (doc_->InsertString(position, text, true, true) == 0) return 0;
    caretOffset_ = position;
    doc_->SetModifiedFlag(!doc_->IsReadOnly());
    return 1;
}

// Opens the list in a view, adds the reference there as to an article and saves; returns 1 when
// the save succeeded. A failed insertion has already shown its own message, so no branch here
// reports it.
int CQMEditorView::AddToSupplementalList(const KEYRECORD& key, const ORGRECORD& org, const std::string& path) {
    SetBusyCursor(host_, true);
    CQMEditorView* view = OpenDocumentView(path);
    CQMEditorDoc* list = view != nullptr ? view->GetDocument() : nullptr;
    int saved = 0;
    if (list == nullptr) {
        ui::ShowMessage(RefString213(path, "", ""), kSupplementalCaption, win::MB_OK | win::MB_ICONINFORMATION);
    } else if (list->IsReadOnly()) {
        ui::ShowMessage(RefString213(path,
                                     " It may be in use by another application, or you may not have sufficient "
                                     "privileges to save it.",
                                     " It has been opened as a read only document."),
                        kSupplementalCaption, win::MB_OK | win::MB_ICONINFORMATION);
    } else if (view->AddReferenceToArticle(key, org, true) != 0) {
        MainFrameValues* frame = MainFrame();
        const int validate = frame != nullptr ? frame->options.validate : 0;
        // validate is 0 during the save alone and returns to its old value whether the save worked
        // or not.
        if (frame != nullptr) frame->options.validate = 0;
        saved = list->OnSaveDocument(path.c_str()) != 0 ? 1 : 0;
        if (frame != nullptr) frame->options.validate = validate;
    }
    // The reload is asked for whatever happened above, failures included.
    if (RefListCache* cache = FrameRefLists()) cache->Reload(path);
    SetBusyCursor(host_, false);
    if (saved != 0) {
        ui::ShowMessage(RefString206("Supplemental Reference List updated and saved.",
                                     "  This Supplemental Reference List has already been saved, but you will "
                                     "need to save any additional changes that you make."),
                        "Supplemental Reference List Updated", win::MB_OK | win::MB_ICONINFORMATION);
    }
    return saved;
}

}  // namespace editor::view
