/*
 * Edits a document whose text holds a fixed-length marker wherever a tag stands, while a linked
 * list of entries describes the tags themselves. An edit has to change both sides, and the undo
 * record is written before the bytes move. Typing and deleting first ask what encloses the
 * position; with revision marking on, they put characters into ADD and DEL pairs. State bits on
 * the entries tell whether they lie inside such a pair, and are recomputed when the structure or
 * the numbering style has changed. Copying walks the same markers to give plain text.
 */
#include <algorithm>
#include <cstring>

#include "editor/core/qm_editor_doc.h"

namespace editor {

namespace {

// The Windows virtual key code. DeleteChar takes other key values as a backspace, which changes
// the undo record and where the caret ends.
constexpr int kDeleteKey = 46;

}  // namespace

// Gives the entry of the nearest marker that starts before the position, or null. A marker exactly
// at the position does not count, so the answer describes the text to the left of the caret.
StackEntry* CQMEditorDoc::MarkerBefore(int position) const {
    if (position <= 0) return nullptr;
    const int at = FindPrevMarker(position);
    return IsMarkerAt(at) && at < position ? EntryAt(at) : nullptr;
}

StackEntry* CQMEditorDoc::ElementAt(int position) const {
    // A begin tag's marker stands for its element, an end tag's for the enclosing one.
    StackEntry* e = MarkerBefore(position);
    return e == nullptr || e->IsBegin() ? e : e->parent;
}

// Unlike MarkerBefore, this accepts a marker that starts at the position itself. Null means that
// nothing follows, and callers then append after Tail().
StackEntry* CQMEditorDoc::NextEntryAt(int position) const {
    const int at = FindNextMarker(position);
    return at >= position ? EntryAt(at) : nullptr;
}

// Searches the whole text, because entries keep no position that edits would have to shift. The
// result is -1 once the marker has been taken out, and is stale after the next insert or delete
// before it.
int CQMEditorDoc::MarkerPosition(const StackEntry* entry) const {
    const std::size_t at = View().find(entry->GetMarker());
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

void CQMEditorDoc::MarkModified() {
    if (!IsReadOnly()) SetModifiedFlag(true);
}

void CQMEditorDoc::RenumberWhenFlagged() {
    if (!NumberingRefresh()) return;
    RenumberParagraphs(false);
    SetNumberingRefresh(false);
}

// Climbs from the innermost element outwards. Entries without a tag definition are passed over, so
// a predicate may rely on tagDef being set.
StackEntry* CQMEditorDoc::FindEnclosingEntry(const StackEntry::Predicate& predicate, int position) const {
    for (StackEntry* e = ElementAt(position); e != nullptr; e = e->parent) {
        if (e->tagDef != nullptr && predicate(*e)) return e;
    }
    return nullptr;
}

StackEntry* CQMEditorDoc::FindEnclosingTag(std::string_view name, int position) const {
    return FindEnclosingEntry([name](const StackEntry& e) { return e.GetTagName() == name; }, position);
}

bool CQMEditorDoc::IsInsideTag(std::string_view name, int position) const {
    return FindEnclosingTag(name, position) != nullptr;
}

bool CQMEditorDoc::IsInAddedText(int position) const {
    const StackEntry* e = MarkerBefore(position);
    // A begin tag of an addition does not carry the inside flag itself, so it is tested apart.
    // Just after the end tag neither test holds through that pair, and the text counts as outside.
    return e != nullptr && ((e->IsAdded() && e->IsBegin()) || (e->state & kInsideAdd) != 0);
}

bool CQMEditorDoc::IsInDeletedText(int position) const {
    const StackEntry* e = MarkerBefore(position);
    return e != nullptr && ((e->IsDeleted() && e->IsBegin()) || (e->state & kInsideDel) != 0);
}

void CQMEditorDoc::RefreshRevisionRanges() {
    if (StructureGeneration() != markedGeneration_ || NumberingStyle() != markedStyle_) MarkRevisionRanges();
}

void CQMEditorDoc::MarkRevisionRanges() {
    // Has to run before the style is stored: it may change the numbering style, and an older value
    // kept here would make RefreshRevisionRanges mark everything again on its next call.
    MarkRevisionFlags();
    markedGeneration_ = StructureGeneration();
    markedStyle_ = NumberingStyle();
}

void CQMEditorDoc::MarkRevisionFlags() {
    for (StackEntry* e = Head(); e != nullptr; e = e->next) {
        if (e->tagDef == nullptr || !e->IsRevision() || e->IsEnd() || e->mate == nullptr) {
            e->state &= ~(kInsideAdd | kInsideDel);
            continue;
        }
        // Entries between the tags get the flag of the outer pair alone, replacing both old bits.
        // The jump to the mate below then passes over nested revisions, so they cannot overwrite
        // it.
        const std::uint32_t set = e->IsAdded() ? kInsideAdd : kInsideDel;
        for (StackEntry* in = e->next; in != nullptr && in != e->mate; in = in->next) {
            in->state = (in->state & ~(kInsideAdd | kInsideDel)) | set;
        }
        e = e->mate;
    }
    // This search follows the flag pass because it reads kInsideDel: an AUTONUMBER setting inside
    // deleted text must not switch the style to the frame's.
    if (NumberingStyle() != 1) return;
    for (StackEntry* e = Head(); e != nullptr; e = e->next) {
        if (e->tagDef != nullptr && e->IsMeta() && e->IsBegin() && !e->IsFilteredOut() &&
            (e->state & kInsideDel) == 0 && e->AttributeHasValue("NAME", "AUTONUMBER") &&
            e->AttributeHasValue("CONTENT", "TRUE")) {
            SetNumberingStyle(Frame().numberingStyle);
            return;
        }
    }
}

StackEntry* CQMEditorDoc::CreateEntryAt(int position, std::string tagText, bool notify) {
    // The neighbours are looked up while the text is still unchanged. If no entry can be made,
    // list, undo record and text all stay as they were.
    StackEntry* next = NextEntryAt(position);
    StackEntry* previous = next != nullptr ? next->previous : Tail();
    StackEntry* entry = MakeEntry(tagText, previous, next);
    if (entry == nullptr) return nullptr;
    LinkEntry(previous, entry, next);
    if (entry->IsBegin()) entry->LinkParent();
    // The undo record keeps the marker, which is what undoing finds and takes out again.
    if (undo_ != nullptr) undo_->AddTag(position, tagText, entry->mate);
    InsertString(position, tagText, true, notify, nullptr);
    return entry;
}

int CQMEditorDoc::EncloseInTags(const std::string& beginTag, const std::string& endTag, int position, int endPosition,
                                bool notify) {
    StackEntry* begin = CreateEntryAt(position, beginTag, notify);
    if (begin == nullptr) return position;
    position += kMarkerLength;
    // The caller counts endPosition in the text before the begin marker went in, so it moves by
    // one marker length. A negative value gives an empty pair, with the end tag right behind the
    // begin tag.
    endPosition = endPosition < 0 ? position : endPosition + kMarkerLength;
    StackEntry* next = NextEntryAt(endPosition);
    StackEntry* previous = next != nullptr ? next->previous : Tail();
    std::string text = endTag;
    StackEntry* end = MakeEntry(text, previous, next);
    if (end == nullptr) return position;
    // LinkParent is called for begin tags only, so the pair is joined by hand here. The end tag
    // takes the parent of its begin tag, which is what ElementAt relies on to step outside the
    // element.
    end->mate = begin;
    begin->mate = end;
    end->parent = begin->parent;
    LinkEntry(previous, end, next);
    if (undo_ != nullptr) undo_->AddTag(endPosition, text, begin);
    InsertString(endPosition, text, true, notify, nullptr);
    if (end->IsPart() || end->IsSubpart()) RenumberParagraphs(false);
    return position;
}

void CQMEditorDoc::ClearInsideFlags(StackEntry* entry) {
    // Works from either tag of the pair, but needs a mate; RemoveTag checks that before it calls.
    StackEntry* from = entry->IsBegin() ? entry : entry->mate;
    StackEntry* to = entry->IsBegin() ? entry->mate : entry;
    const bool deleted = entry->IsDeleted();
    TouchStructure();
    for (StackEntry* e = from->next; e != nullptr && e != to; e = e->next) {
        e->state &= ~(kInsideAdd | kInsideDel);
        // Text leaving a deletion counts again: its parts need numbers, and its references,
        // skipped by BuildArticleReferences while deleted, make the list stale.
        if (!deleted || e->tagDef == nullptr) continue;
        if (e->IsPart()) SetNumberingRefresh(true);
        if (e->IsReference()) referencesValid_ = false;
    }
}

int CQMEditorDoc::RemoveTag(int& position, bool undo, bool notify) {
    StackEntry* e = EntryAt(position);
    if (e == nullptr) return 0;
    if (e->IsPart() || e->IsSubpart()) SetNumberingRefresh(true);
    if (undo && undo_ != nullptr) undo_->DelTag(position, e);
    DeleteBytes(position, kMarkerLength, notify);
    StackEntry* mate = e->mate;
    // The walk between the two tags needs both entries still linked, so it comes before they are
    // detached or deleted below.
    if (e->IsRevision() && mate != nullptr) ClearInsideFlags(e);
    if (e->IsReference()) referencesValid_ = false;
    if (mate != nullptr) {
        const int at = MarkerPosition(mate);
        if (at >= 0) {
            if (undo && undo_ != nullptr) undo_->DelTag(at, mate);
            DeleteBytes(at, kMarkerLength, notify);
            // The mate was searched after the first marker had gone, so both positions refer to
            // the shortened text. Removing an end tag at 60 whose begin tag is at 20 leaves
            // position at 50 with ten-byte markers.
            if (at < position) position -= kMarkerLength;
        }
    }
    if (undo && undo_ != nullptr) {
        // The undo record was given these entries, so they are unlinked and kept instead of
        // deleted.
        e->Detach();
        if (mate != nullptr) mate->Detach();
    } else {
        DeleteStackEntry(e, true);
    }
    return 1;
}

int CQMEditorDoc::PutChar(int position, char c, bool insert) {
    if (position == -1) return TSGMLBuffer::PutChar(position, c, insert);
    if (IsInDeletedText(position)) return 0;
    const bool onMarker = IsMarkerAt(position);
    // Overstriking would replace a byte of the marker and cut its entry off from the text, so
    // typing on a marker inserts.
    if (onMarker) insert = true;
    if (revisionMarking_ && !IsInAddedText(position)) {
        MarkModified();
        StackEntry* at = EntryAt(position);
        StackEntry* before = MarkerBefore(position);
        // Typing beside an existing addition extends it instead of opening a second pair. The
        // returned values are the caret's move for a ten-byte marker: 11 steps over the begin tag
        // and the new character, -9 goes back over the end tag and forward by one.
        if (at != nullptr && at->IsAdded() && at->IsBegin()) {
            if (undo_ != nullptr) undo_->AddChar(position + kMarkerLength, c);
            TSGMLBuffer::PutChar(position + kMarkerLength, c, true);
            return 11;
        }
        if (before != nullptr && before->IsAdded() && before->IsEnd() &&
            MarkerPosition(before) + kMarkerLength == position) {
            if (undo_ != nullptr) undo_->AddChar(position - kMarkerLength, c);
            TSGMLBuffer::PutChar(position - kMarkerLength, c, true);
            return -9;
        }
        const int inside = EncloseInTags("<ADD>", "</ADD>", position, -1, true);
        if (undo_ != nullptr) undo_->AddChar(inside, c);
        TSGMLBuffer::PutChar(inside, c, true);
        // Typed at 40, the begin marker fills 40 to 49, the new character sits at 50 and the end
        // marker fills 51 to 60, so the character to overwrite is now at 61.
        const int overwritten = inside + 1 + kMarkerLength;
        if (!insert && overwritten < Length()) {
            if (undo_ != nullptr) undo_->DelChar(overwritten, Text()[overwritten]);
            DeleteCharAt(overwritten, true);
        }
        return 11;
    }
    MarkModified();
    if (undo_ != nullptr) {
        if (insert) undo_->AddChar(position, c);
        else undo_->OverStrikeChar(position, Text()[position]);
    }
    return TSGMLBuffer::PutChar(position, c, insert);
}

int CQMEditorDoc::DeleteChar(int& position, bool undo, int key, bool notify) {
    const bool writable = !IsReadOnly();
    if (IsMarkerAt(position)) {
        StackEntry* e = EntryAt(position);
        const bool delEnd = e != nullptr && e->IsDeleted() && e->IsEnd();
        // Tags inside deleted text are protected. The end tag of the deletion would fail the same
        // test, so it is let through, and removing it takes the pair away and restores the text.
        if (!delEnd && (IsInDeletedText(position) || (e != nullptr && (e->state & kInsideDel) != 0))) {
            return 0;
        }
        RemoveTag(position, undo, notify);
        MarkModified();
        RenumberWhenFlagged();
        return writable ? 1 : 0;
    }
    if (position < 0 || position >= Length() || IsInDeletedText(position)) return 0;
    const char c = Text()[position];
    auto record = [&](int at) {
        if (!undo || undo_ == nullptr) return;
        if (key == kDeleteKey) undo_->DelChar(at, c);
        else undo_->BackSpaceChar(at, c);
    };
    if (!revisionMarking_ || IsInAddedText(position)) {
        record(position);
        const int modified = DeleteCharAt(position, notify);
        if (modified != 0) MarkModified();
        return writable ? modified : 0;
    }
    StackEntry* after = EntryAt(position + 1);
    StackEntry* before = MarkerBefore(position);
    if (after != nullptr && after->IsDeleted() && after->IsBegin()) {
        record(position);
        DeleteCharAt(position, notify);
        if (undo && undo_ != nullptr) undo_->AddChar(position + kMarkerLength, c);
        // The base class is called directly because this class's PutChar refuses text inside a
        // deletion. The character was taken out first, so the begin marker now starts at position.
        TSGMLBuffer::PutChar(position + kMarkerLength, c, true);
        position += 10;
    } else if (before != nullptr && before->IsDeleted() && before->IsEnd() &&
               MarkerPosition(before) + kMarkerLength == position) {
        record(position);
        DeleteCharAt(position, notify);
        if (undo && undo_ != nullptr) undo_->AddChar(position - kMarkerLength, c);
        TSGMLBuffer::PutChar(position - kMarkerLength, c, true);
        position -= 11;
    } else {
        const int inside = EncloseInTags("<DEL>", "</DEL>", position, position + 1, notify);
        // For a character at 40 the pair fills 40 to 60. Delete moves on to 61, behind the end
        // tag, while backspace stays at 40, before the begin tag.
        position = key == kDeleteKey ? inside + 1 + kMarkerLength : inside - kMarkerLength;
    }
    MarkModified();
    return writable ? 1 : 0;
}

int CQMEditorDoc::LeaveDeletedElement(int from) const {
    // The begin tag of a deletion is the nearest enclosing entry without the flag when the start
    // lies inside it, so copying resumes behind its end tag.
    StackEntry* outer = FindEnclosingEntry([](const StackEntry& e) { return (e.state & kInsideDel) == 0; }, from);
    if (outer != nullptr && outer->IsDeleted() && outer->mate != nullptr) {
        const int end = MarkerPosition(outer->mate);
        if (end >= 0) return end + kMarkerLength;
    }
    return from;
}

int CQMEditorDoc::CopyTextWithoutTags(char* buffer, int size, int from, int to, bool terminate) const {
    from = LeaveDeletedElement(from);
    if (to > Length()) to = Length();
    int n = 0;
    const char* t = Text();
    for (int i = from; i < to && n < size - 1;) {
        if (IsMarkerAt(i)) {
            StackEntry* e = EntryAt(i);
            int skip = i + kMarkerLength;
            if (e != nullptr && e->IsBegin() && e->mate != nullptr && (e->IsHidden() || e->IsDeleted())) {
                const int end = MarkerPosition(e->mate);
                // A mate that is not found, or lies earlier, leaves the skip at one marker, so the
                // loop still moves forward.
                if (end > i) skip = end + kMarkerLength;
            } else if (QMCug* grid = e != nullptr && e->IsTable() && e->IsBegin() ? GridOf(e) : nullptr) {
                const std::string cells = grid->GetTabbedText();
                const std::size_t room = static_cast<std::size_t>(size - 1 - n);
                const std::size_t count = std::min(cells.size(), room);
                std::memcpy(buffer + n, cells.data(), count);
                n += static_cast<int>(count);
            }
            i = skip;
            continue;
        }
        const char c = t[i++];
        if (c == kTableLine) continue;
        if (c == kLineBreak) {
            // A line break becomes two bytes and is written whole or not at all. With size 10 and
            // 8 bytes used, 8 + 2 exceeds 9 and copying stops, leaving the last byte for the
            // terminator.
            if (n + 2 > size - 1) break;
            buffer[n++] = '\r';
            buffer[n++] = '\n';
            continue;
        }
        buffer[n++] = c == kTab ? ' ' : c;
    }
    if (terminate && size > 0) buffer[n] = '\0';
    return n;
}

}  // namespace editor
