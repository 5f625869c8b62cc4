// The search a lookup document's link runs in the section it opens: the key read from the
// lookup element at the caret, found inside the same kind of element there, and the part
// it was found in compared with the part the line named.
#include <string>

#include "editor/view/qm_editor_view.h"
#include "libs/common/format.h"
#include "platform/cp1252.h"
#include "platform/ui.h"

namespace editor::view {

namespace {

constexpr int kLookupKeySize = 300;
constexpr int kNoLookupKey = 1;
constexpr int kForwardLookup = 9;

// The element whose begin tag is nearest the caret in the direction, of the tag (any tag
// without one); its marker's offset in `at`.
StackEntry* NearestBegin(const CQMEditorDoc& doc, int caret, const char* tag, bool forward, int& at) {
    auto fits = [tag](const StackEntry* e) {
        return e != nullptr && e->tagDef != nullptr && e->IsBegin() && (tag == nullptr || e->GetTagName() == tag);
    };
    if (forward) {
        for (int p = caret; p < doc.Length();) {
            const int m = doc.FindNextMarker(p);
            if (!doc.IsMarkerAt(m)) break;
            if (fits(doc.EntryAt(m))) return doc.EntryAt(at = m);
            p = m + kMarkerLength;
        }
        return nullptr;
    }
    for (int p = caret; p > 0;) {
        p = doc.FindPrevMarker(p);
        if (!doc.IsMarkerAt(p)) break;
        if (fits(doc.EntryAt(p))) return doc.EntryAt(at = p);
    }
    return nullptr;
}

}  // namespace

int CQMEditorView::ExtractLookupKey(std::string& search) const {
    search.clear();
    const int kind = doc_->GetLookupKind();
    if (kind < 0) return 0;
    if (kind == kNoLookupKey) {
        if (win::LowerCase(doc_->GetPathName()).find("\\jobs\\") != std::string::npos) search = "[";
        return search.empty() ? 0 : 1;
    }
    const bool forward = kind == kForwardLookup;
    int at = 0;
    const StackEntry* e = NearestBegin(*doc_, caretOffset_, doc_->GetLookupTagName(kind, false), forward, at);
    if (e == nullptr) return 0;
    int from = forward ? at : at + kMarkerLength;
    search = e->GetContentText(*doc_, from, forward ? 1 : -1, nullptr, kLookupKeySize).value_or("");
    // A key that filled the buffer ends at its last blank when that lies in its second half.
    if (static_cast<int>(search.size()) >= kLookupKeySize - 1) {
        const std::size_t blank = search.rfind(' ');
        if (blank != std::string::npos && blank > search.size() / 2) search.erase(blank);
    }
    return search.empty() ? 0 : 1;
}

bool CQMEditorView::PartNumberMatches(StackEntry& part, const std::string& text, std::string& number) const {
    number.clear();
    StackEntry* title = part.FindDescendantWhere([](const StackEntry& e) { return e.IsTitle() && e.IsBegin(); },
                                                 [](const StackEntry& e) { return (e.state & kInsideDel) != 0; });
    if (title == nullptr) return false;
    int at = 0;
    const std::string shown = title->GetContentText(*doc_, at, 1, nullptr, 0).value_or("");
    const std::size_t digit = shown.find_first_of("0123456789");
    if (digit == std::string::npos) return false;
    number = shown.substr(digit, shown.find(' ', digit) - digit);
    return win::EqualNoCase(number, text);
}

int CQMEditorView::SearchLinkedText(const std::string& search, const std::string& part, const char* tag,
                                    bool searchMode) {
    const int caret = caretOffset_;
    const std::uint32_t flags = SearchFlags(false, false);
    int hit = -1;
    for (int from = caretOffset_;;) {
        const int found = FindFrom(search, from, false, flags, options_.revisions != 0, false, false);
        if (found != 1 && found != 3) break;
        if (tag == nullptr || doc_->IsInsideTag(tag, selStart_)) {
            hit = selStart_;
            break;
        }
        from = selStart_ + 1;
    }
    if (hit < 0) {
        caretOffset_ = caret;
        SetTopLine(0);
        selectionShown_ = false;
        EnsureCaretVisible(false);
        host_->Invalidate(nullptr, false);
        return 0;
    }
    ShowHit();
    if (part.empty()) return 1;
    StackEntry* around = doc_->FindEnclosingEntry([](const StackEntry& e) { return e.IsPart() || e.IsSubpart(); }, hit);
    if (around == nullptr) return 1;
    std::string number;
    bool same = false;
    if (searchMode) {
        same = PartNumberMatches(*around, part, number);
    } else {
        number = around->GetAttribute("");
        same = win::EqualNoCase(number, part);
    }
    if (!same) {
        const char* named = part.find('.') != std::string::npos ? "Subpart" : "Part";
        ui::ShowMessage(
            qmcommon::Format("Quillmark was unable to locate the search term '%s' in %s %s, but found it in %s %s.",
                             search.c_str(), named, part.c_str(), around->IsSubpart() ? "Subpart" : "Part",
                             number.c_str()),
            "Found Search Term", win::MB_OK | win::MB_ICONINFORMATION);
    }
    return 1;
}

}  // namespace editor::view
