// The lookups the view and the tools ask of a document: the plain content of an element,
// the lookup key of a report document and the reference list of the Reference Article.
#include <memory>
#include <string>

#include "editor/core/qm_editor_doc.h"
#include "editor/core/reference_list.h"

namespace editor {

namespace {

// The index is a bit number of lookupKind_, so the table must keep the order of the report names
// in kReports, from which ClassifyFileName works out that bit.
constexpr int kLookupKinds = 11;
// The tag whose content is the lookup key of each report kind; null for none.
constexpr const char* kLookupTags[kLookupKinds] = {"ORG", nullptr, "RID", "RID", "RID", "SRF",
                                                   "SUB", "SUB",   "SUB", "TST", "RTL"};
constexpr int kSectionReportKind = 5;  // "sectver.rpt"

}  // namespace

std::optional<std::string> StackEntry::GetContentText(const CQMEditorDoc& doc, int& offset, int direction, int* start,
                                                      int size) const {
    // An element without a closing tag has no content to delimit. A null result thus differs from
    // an empty string, which means an element with nothing in it.
    if (IsEmptyTag() || mate == nullptr) return std::nullopt;
    if (doc.FindMarker(GetMarker(), offset, direction) == 0) return std::nullopt;
    int end = offset;
    if (doc.FindMarker(GetMateMarker(), end, 1) == 0) return std::nullopt;
    // The search has moved offset to the begin marker, so the caller can go on from there.
    const int from = offset + kMarkerLength;
    if (start != nullptr) *start = from;
    // The room includes the terminator. Without a given size, a span of 30 bytes gets 80, so at
    // most 79 characters come back; the resize below then drops the unused tail.
    const int room = size > 0 ? size : (end > from ? end - from : 0) + 50;
    std::string text(static_cast<std::size_t>(room), '\0');
    text.resize(static_cast<std::size_t>(doc.CopyTextWithoutTags(text.data(), room, from, end, true)));
    return text;
}

int CQMEditorDoc::GetLookupKind() const {
    // Goes from the highest bit down, so the highest kind wins when several are set: bits 2 and 5
    // give 5. With no bit set the result is -1.
    for (int kind = kLookupKinds; kind >= 0; --kind) {
        if ((lookupKind_ & (1 << kind)) != 0) return kind;
    }
    return -1;
}

const char* CQMEditorDoc::GetLookupTagName(int kind, bool sectionReport) const {
    if (kind < 0) kind = GetLookupKind();
    if (kind < 0 || kind >= kLookupKinds) return nullptr;
    if (sectionReport && (lookupKind_ & (1 << kSectionReportKind)) != 0) return nullptr;
    return kLookupTags[kind];
}

int CQMEditorDoc::GetLookupMode(int kind) const {
    if (kind < 0) kind = GetLookupKind();
    // Kind 1 is the one report without a lookup tag. A document that is no report, kind -1, gets 1
    // like the rest.
    return kind == 1 ? 0 : 1;
}

QmRef* CQMEditorDoc::GetArticleReferences(bool build, bool keepStale) {
    // A stale list is rebuilt unless the caller accepts it. The document owns the result, and a
    // later rebuild frees it, so callers must not hold on to the pointer.
    if ((build && references_ == nullptr) || (!referencesValid_ && !keepStale)) {
        BuildArticleReferences(build);
    }
    return references_.get();
}

int CQMEditorDoc::BuildArticleReferences(bool force) {
    references_.reset();
    referencesValid_ = false;
    // A reference file is listed only on demand. The old list is already gone here, so
    // GetArticleReferences then returns null.
    if (!force && referenceFile_) return 0;
    auto list = std::make_unique<QmRef>(GetPathName(), referenceFile_ ? 300 : 20);
    ORGRECORD* org = nullptr;
    bool inBlock = false;
    std::optional<KEYRECORD> pending;
    // A key waits here for its title. One without a title is still stored, with the title empty,
    // when the next identifier, the next REF or the end of the scan arrives. It must run before
    // org is cleared, or the key would be dropped.
    auto storePending = [&] {
        if (pending && org != nullptr) org->AddKey(*pending);
        pending.reset();
    };
    auto content = [&](const StackEntry* e) {
        int at = -1;
        return e->GetContentText(*this, at, 1, nullptr, 0).value_or(std::string());
    };
    int parts = 0;
    for (StackEntry* e = Head(); e != nullptr; e = e->next) {
        // Begin and end tags both count, so the scan normally stops at the end tag of the first
        // part.
        if (e->IsPart() && !e->IsSubpart() && ++parts == 2) break;
        // An identifier after a REF's end is no reference of the article.
        if (e->IsEnd() && e->IsReference()) {
            storePending();
            org = nullptr;
            inBlock = false;
        }
        if (e->IsEnd() || e->IsHidden() || (e->state & kInsideDel) != 0) continue;
        if (e->IsSTL()) {
            sectionTitle_ = content(e);
        } else if (e->IsReference()) {
            storePending();
            org = nullptr;
            inBlock = true;
        } else if (e->IsOrganization() && inBlock) {
            ORGRECORD record;
            record.name = content(e);
            record.abbreviation = Abbreviation(record.name);
            org = &list->AddOrganization(record);
        } else if (org != nullptr && e->IsReferenceId()) {
            storePending();
            pending = KEYRECORD{content(e), {}};
        } else if (org != nullptr && e->IsReferenceTitle() && pending) {
            pending->title = content(e);
            storePending();
        }
    }
    storePending();
    list->Sort();
    // Handed over only when filled and sorted, so a half-built list is not reachable through
    // references_.
    references_ = std::move(list);
    referencesValid_ = true;
    return 1;
}

}  // namespace editor
