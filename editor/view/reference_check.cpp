// Tools, Check Reference: the RID at the caret compared with the checking list (or, for a
// section in a job, the supplemental list) and with the section's own Reference Article,
// and the repair offered: update the article, add to it, or add to the supplemental list.
#include <algorithm>
#include <vector>

#include "editor/core/editor_app.h"
#include "editor/core/library_bindings.h"
#include "editor/core/main_frame_values.h"
#include "editor/core/reference_sources.h"
#include "editor/view/qm_editor_view.h"
#include "editor/view/rid_check.h"
#include "libs/common/format.h"
#include "platform/file_io.h"
#include "platform/files.h"
#include "platform/ui.h"

namespace editor::view {

namespace {

constexpr const char* kNotFoundCaption = "Reference Not Found";
constexpr const char* kMatchesCaption = "Reference Matches";
// Handed to ReferenceMatchText as its seventh piece, which lands straight after the sentence's
// full stop; the two leading line breaks set it off as a paragraph of its own.
constexpr const char* kMultipleMatches =
    "\n\nMultiple matching Reference Identifers appear in this Reference List, however, and so the Reference in this "
    "Section still may not be the most current available.  Would you like to view the other matching References?";

// The candidates of one list for a RID: every equal identifier with its organization.
struct Candidates {
    // Pointers to the records the list handed back; nothing here owns or frees them.
    std::vector<RefPair> pairs;
    int source = kSourceChecking;
};

// Returns false and leaves `out` as it was when the list is null or lacks the RID, so the caller
// can try a second list with the same object.
bool Collect(const QmRef* list, const std::string& rid, int source, Candidates& out) {
    if (list == nullptr) return false;
    const ORGRECORD* org = nullptr;
    int count = 0;
    const KEYRECORD* first = list->FindReference(rid, &org, &count);
    if (first == nullptr) return false;
    out.source = source;
    // At least one slot is made, so pairs[0] below exists even if the count came back as 0 beside
    // a found record.
    out.pairs.assign(static_cast<std::size_t>(std::max(count, 1)), RefPair{});
    if (count > 1) {
        // The buffer was sized from the count of the first lookup; resizing to the number returned
        // drops the unfilled tail.
        out.pairs.resize(static_cast<std::size_t>(list->CollectReferences(rid, count, out.pairs.data())));
    } else {
        out.pairs[0] = RefPair{first, org};
    }
    return true;
}

// The supplemental list's path for an addition: known, made when missing and writable.
std::string WritableSupplementalList() {
    CQmTagLibDll* tags = CQMEditorApp::TagLib();
    if (tags == nullptr) return {};
    char path[261] = {};
    const int found = tags->GetSupRefPath(path, sizeof path);
    // A negative answer ends the attempt. Zero has the list generated first, and the attribute
    // test below then decides whether there really is a file at the path.
    if (found < 0) return {};
    if (found == 0) tags->GenSuppNoMstr(0, path, "");
    // A missing file and a read-only one both give the empty string, which ReferenceNotFound takes
    // to mean that no addition can be offered.
    const win::DWORD attributes = win::GetFileAttributes(path);
    if (attributes == win::INVALID_FILE_ATTRIBUTES || (attributes & win::FILE_ATTRIBUTE_READONLY) != 0) return {};
    return win::MayWrite(path) ? std::string(path) : std::string();
}

// The three pieces complete the sentence "This Reference is not in ...". The user's answer is
// returned, so a question and a plain notice can share this helper.
int NotInList(const std::string& a, const std::string& b, const std::string& c, win::UINT type) {
    return ui::ShowMessage(RefString202(a, b, c), kNotFoundCaption, type);
}

}  // namespace

void CQMEditorView::OnCheckReference() {
    if (doc_ == nullptr || MainFrame() == nullptr || MainFrame()->options.preloadReferenceFile == 0) return;
    // The caret offset is the starting point of the search below, so it is brought into range
    // first.
    ClampCaret();
    StackEntry* rid = doc_->FindEnclosingEntry([](const StackEntry& e) { return e.IsReferenceId(); }, caretOffset_);
    if (rid == nullptr) {
        ui::ShowMessage("Reference Identifier (RID) could not be located. Unable to check Reference.",
                        "Unable to Check Reference", win::MB_OK | win::MB_ICONERROR);
        return;
    }
    CheckReference(rid, nullptr, nullptr, nullptr);
}

// Takes the RID as text, with no element behind it; an empty string ends in CheckReference without
// a message.
void CQMEditorView::GridCheckReference(const std::string& reference) {
    if (doc_ != nullptr) CheckReference(nullptr, nullptr, nullptr, reference.c_str());
}

// The RID comes from ridText when given, otherwise from the element's content. A chosen key and
// organization, passed together, take the place of the list lookup. The result is that of
// CompareWithArticle or ReferenceNotFound, and 0 when there is no RID.
int CQMEditorView::CheckReference(StackEntry* element, const KEYRECORD* chosenKey, const ORGRECORD* chosenOrg,
                                  const char* ridText) {
    std::string rid;
    if (ridText != nullptr) {
        rid = ridText;
    } else if (element != nullptr) {
        int at = 0;
        rid = element->GetContentText(*doc_, at, 1, nullptr, 0).value_or(std::string());
    }
    if (rid.empty()) return 0;
    SetBusyCursor(host_, true);
    Candidates candidates;
    if (chosenKey != nullptr && chosenOrg != nullptr) {
        const QmRef* asItStands = doc_->GetArticleReferences(false, true);
        // Compares record addresses, not contents: when the chosen record is the article's own,
        // comparing it would only match it with itself, so the choice is dropped and the lists are
        // searched instead.
        if (asItStands != nullptr && asItStands->FindReference(rid, nullptr, nullptr) == chosenKey) {
            chosenKey = nullptr;
            chosenOrg = nullptr;
            candidates.source = kSourceChosen;
        }
    }
    const ORGRECORD* articleOrg = nullptr;
    const QmRef* article = doc_->GetArticleReferences(true, false);
    const KEYRECORD* articleKey = article != nullptr ? article->FindReference(rid, &articleOrg, nullptr) : nullptr;
    if (chosenKey != nullptr && chosenOrg != nullptr) {
        candidates.pairs = {RefPair{chosenKey, chosenOrg}};
        // The supplemental list is searched only when the checking list does not have the RID, so
        // candidates of the two lists are never mixed.
        candidates.source = kSourceChosen;
    } else if (!Collect(CheckingList(true), rid, kSourceChecking, candidates)) {
        Collect(SupplementalListFor(doc_->GetPathName(), true), rid, kSourceSupplemental, candidates);
    }
    // The normal cursor is back before a message or the dialog can open.
    SetBusyCursor(host_, false);
    // A comparison needs a record on both sides. With two candidates but no article record, for
    // example, ReferenceNotFound runs and offers to add the first.
    const int result = !candidates.pairs.empty() && articleKey != nullptr
                           ? CompareWithArticle(candidates.pairs, candidates.source, articleKey, articleOrg)
                           : ReferenceNotFound(candidates.pairs, articleKey, articleOrg);
    if (result == 1) {
        ui::ShowMessage(RefString206("Reference Article updated.", ""), "Reference Article Updated",
                        win::MB_OK | win::MB_ICONINFORMATION);
    }
    return result;
}

int CQMEditorView::CompareWithArticle(const std::vector<RefPair>& candidates, int source, const KEYRECORD* articleKey,
                                      const ORGRECORD* articleOrg) {
    int chosen = 0;
    // One more than the largest difference, 3, so the first candidate is taken whatever its score.
    // Differences of 3, 1 and 1 choose index 1, because a tie keeps the earlier candidate; a 0
    // ends the loop.
    int best = 4;
    for (std::size_t i = 0; i < candidates.size() && best > 0; ++i) {
        const int difference = ReferenceDifference(candidates[i], articleKey, articleOrg);
        if (difference < best) best = difference, chosen = static_cast<int>(i);
    }
    const std::string listName = source == kSourceSupplemental ? kSupplementalListName : CheckingListName();
    if (best == 0) {
        // A reference the user picked that already equals the article's needs no message.
        if (source == kSourceChosen) return 0;
        const bool several = candidates.size() >= 2;
        const std::string text =
            ReferenceMatchText({"Reference Title and Organization in the Master Reference List", "(", listName, ")",
                                " match", "Title and Organization", several ? kMultipleMatches : "", "", ""});
        const win::UINT type = several ? win::MB_YESNO | win::MB_ICONQUESTION : win::MB_OK | win::MB_ICONINFORMATION;
        // The box for a single match has only an OK button and so cannot answer Yes: that case
        // ends here. Only Yes to the question about several matches goes on to the dialog.
        if (ui::ShowMessage(text, kMatchesCaption, type) != win::IDYES) return 0;
    }
    RidCheckState state(candidates, chosen, articleKey, articleOrg, listName, source);
    // Off while the dialog runs, and on again before the answer is tested, so that cancelling
    // restores it too.
    caretRedraw_ = false;
    const int answer = RunRidCheck(state);
    caretRedraw_ = true;
    if (answer != win::IDOK) return 0;
    // The user may have scrolled away from the candidate chosen above. The state holds a copy of
    // the list in the same order, so its index fits this one.
    const RefPair& shown = candidates[static_cast<std::size_t>(state.Shown())];
    return UpdateArticleReference(*shown.key, *shown.organization, *articleKey, *articleOrg, state.Flags());
}

// Runs when one side is missing. Candidates without an article record lead to an offer to add to
// the article, an article record without candidates to an offer for the supplemental list, and
// neither to a warning.
int CQMEditorView::ReferenceNotFound(const std::vector<RefPair>& candidates, const KEYRECORD* articleKey,
                                     const ORGRECORD* articleOrg) {
    const std::string listName = CheckingListName();
    if (!candidates.empty()) {
        if (NotInList("this Section's Reference Article.", "  Would you like to add it?", "",
                      win::MB_YESNO | win::MB_ICONQUESTION) != win::IDYES)
            return 0;
        return AddReferenceToArticle(*candidates[0].key, *candidates[0].organization, false);
    }
    if (articleKey == nullptr || articleOrg == nullptr) {
        NotInList("this Section's Reference Article or the Master Reference List (", listName, ").",
                  win::MB_OK | win::MB_ICONWARNING);
        return 0;
    }
    // From here on the article has the reference and the lists searched do not. A document outside
    // a job folder gets the empty path and therefore just the warning.
    const std::string supplemental = IsInJobFolder(doc_->GetPathName()) ? WritableSupplementalList() : std::string();
    if (supplemental.empty()) {
        NotInList("the Master Reference List (", listName, ").", win::MB_OK | win::MB_ICONWARNING);
        return 0;
    }
    if (NotInList("the Master Reference List (", listName,
                  ") or your Supplemental Reference List.\n\nWould you like to add it to your Supplemental Reference "
                  "List?",
                  win::MB_YESNO | win::MB_ICONQUESTION) == win::IDYES) {
        AddToSupplementalList(*articleKey, *articleOrg, supplemental);
    }
    // Stays 0 even after an addition, since the article did not change and CheckReference
    // announces a result of 1 as an article update.
    return 0;
}

}  // namespace editor::view
