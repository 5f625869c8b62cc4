/*
 * Wraps a range of the document in a begin and end tag, after clearing away pairs of the same tag
 * that lie in the range or touch it. WrapRangeInTag drives the work: it unwraps, absorbs
 * neighbouring pairs, checks that the remaining markers are paired, and then inserts one pair, or
 * one pair per piece for a transparent tag. A tag sits in the text as a marker of kMarkerLength
 * positions, and its stack entry points to its mate. The editing helpers take start and end by
 * reference, because a marker put in or taken out shifts the positions behind it.
 */
#include <cstdio>
#include <initializer_list>
#include <vector>

#include "editor/core/qm_editor_doc.h"
#include "platform/ui.h"

namespace editor {

namespace {

// The name a tag text gives: three characters after "<" or "</", four when the fourth
// is no end of the name (entity tags such as "&AST").
std::string TagNameOf(std::string_view tag) {
    // For "</ITM>" the name starts at 2 and position 5 holds ">", which gives "ITM"; for "<&AST>"
    // it starts at 1 and position 4 holds "T", which gives "&AST".
    std::size_t at = tag.substr(0, 2) == "</" ? 2 : 1;
    std::string name(tag.substr(at, 3));
    const std::size_t fourth = at + 3;
    if (fourth < tag.size() && tag[fourth] != '>' && tag[fourth] != ' ' && tag[fourth] != '/') {
        name += tag[fourth];
    }
    return name;
}

}  // namespace

bool CQMEditorDoc::CompareBeginTag(const StackEntry* entry, const std::string& beginTag) const {
    if (entry == nullptr || entry->tagDef == nullptr || entry->IsEnd()) return false;
    if (entry->GetTagName() != TagNameOf(beginTag)) return false;
    // Tailoring tags of one name differ in their attributes, so the whole tag text has to match;
    // for other tags the name is enough.
    return !entry->IsTailoring() || entry->FormatTag(false) == beginTag;
}

// An end tag is judged by its mate, the begin tag. When the caller already holds a begin entry, a
// tailoring end must belong to exactly that entry; otherwise the mate is compared with beginTag.
bool CQMEditorDoc::IsEndOf(const StackEntry* entry, const std::string& beginTag, const StackEntry* begin) const {
    if (entry == nullptr || entry->tagDef == nullptr || entry->IsBegin() || entry->mate == nullptr) {
        return false;
    }
    if (begin != nullptr && entry->IsTailoring()) return entry->mate == begin;
    return CompareBeginTag(entry->mate, beginTag);
}

int CQMEditorDoc::LastMarkerBefore(int position) const {
    const int at = FindPrevMarker(position);
    // The search result counts only if it is a marker strictly before position, so a loop that
    // feeds the result back in moves backwards and ends at -1.
    return IsMarkerAt(at) && at < position ? at : -1;
}

int CQMEditorDoc::FirstMarkerFrom(int position, int end) const {
    const int at = FindNextMarker(position);
    return IsMarkerAt(at) && at >= position && at < end ? at : -1;
}

// Takes out the tag at the given position and its mate, and moves each listed position back by
// kMarkerLength for each removed marker that lay before it.
void CQMEditorDoc::RemovePairKeepingText(int at, std::initializer_list<int*> positions) {
    const StackEntry* e = EntryAt(at);
    const int matePos = e != nullptr && e->mate != nullptr ? MarkerPosition(e->mate) : -1;
    // Comparisons use the values from before the removal, since both marker positions are in those
    // coordinates. With markers at 10 and 30, a position of 10 stays, 30 drops by one marker
    // length and 40 by two.
    std::vector<int> old;
    for (int* p : positions) old.push_back(*p);
    int p = at;
    RemoveTag(p, true, true);
    for (int removed : {at, matePos}) {
        if (removed < 0) continue;
        std::size_t i = 0;
        for (int* q : positions) {
            if (removed < old[i++]) *q -= kMarkerLength;
        }
    }
}

// Pairs a forward search for a begin tag with a backward search for an end tag, and removes the
// pair that the end tag belongs to. Without repeat only the first and the last marker of the range
// are looked at, and one pair at most is removed. With search set, an end tag counts even if no
// begin tag lies in the range.
int CQMEditorDoc::UnwrapTagInRange(const std::string& beginTag, int& start, int& end, bool repeat, bool search) {
    int result = 0;
    for (int from = start;;) {
        int begin = -1;
        for (int m = FirstMarkerFrom(from, end); m >= 0; m = FirstMarkerFrom(m + kMarkerLength, end)) {
            if (CompareBeginTag(EntryAt(m), beginTag)) {
                begin = m;
                break;
            }
            if (!repeat) break;
        }
        if (begin < 0 && !search) return result;
        const StackEntry* beginEntry = begin >= 0 ? EntryAt(begin) : nullptr;
        int searchFrom = begin >= 0 ? begin : from;
        int found = -1;
        for (int m = LastMarkerBefore(end); m >= searchFrom; m = LastMarkerBefore(m)) {
            if (IsEndOf(EntryAt(m), beginTag, beginEntry)) {
                found = m;
                break;
            }
            if (!repeat) break;
        }
        if (found < 0) return result;
        const int matePos = MarkerPosition(EntryAt(found)->mate);
        const int oldStart = start;
        RemovePairKeepingText(found, {&start, &end, &searchFrom});
        // A pair that began before the range takes the range back to its begin, so the
        // text it held stays inside the pair that replaces it.
        if (matePos >= 0 && matePos < oldStart) start = matePos;
        result = 1;
        if (!repeat) return result;
        // The next pass resumes where the begin tag was found, already corrected for the removed
        // markers, but never before the start of the range.
        from = searchFrom < start ? start : searchFrom;
    }
}

// Handles a range that starts right behind a begin tag and has the matching end tag as its last
// marker. The pair is removed and the range grows to start where the begin tag stood.
bool CQMEditorDoc::AbsorbPrecedingPair(const std::string& beginTag, int& start, int& end) {
    const int at = start - kMarkerLength;
    StackEntry* begin = EntryAt(at);
    if (!CompareBeginTag(begin, beginTag)) return false;
    const int last = LastMarkerBefore(end);
    if (last < start || EntryAt(last) != begin->mate || !IsEndOf(begin->mate, beginTag, begin)) {
        return false;
    }
    RemovePairKeepingText(at, {&start, &end});
    start = at;
    return true;
}

// The mirror case: the begin tag is the first marker in the range and its end tag is the next
// marker at or after the range's end.
bool CQMEditorDoc::AbsorbFollowingPair(const std::string& beginTag, int& start, int& end) {
    const int first = FirstMarkerFrom(start, end);
    StackEntry* begin = first >= 0 ? EntryAt(first) : nullptr;
    if (!CompareBeginTag(begin, beginTag)) return false;
    const int after = FirstMarkerFrom(end, Length());
    if (after < 0 || EntryAt(after) != begin->mate || !IsEndOf(begin->mate, beginTag, begin)) {
        return false;
    }
    RemovePairKeepingText(first, {&end});
    // Text between the old end and the end tag joins the range. An end tag at 30 leaves the end at
    // 30 less one marker length, because the begin tag before it is gone too.
    end = after - kMarkerLength;
    return true;
}

// Tests that the mate of each marker in the range lies between the first and last marker found
// there. Markers without a mate are passed over, and a non-null only limits the test to that tag
// definition.
bool CQMEditorDoc::IsRangePaired(int start, int end, const TagDef* only) const {
    const int first = FirstMarkerFrom(start, end);
    const int last = LastMarkerBefore(end);
    if (first < 0 || last < first) return true;
    for (int m = first; m >= 0 && m <= last; m = FirstMarkerFrom(m + kMarkerLength, end)) {
        const StackEntry* e = EntryAt(m);
        if (e == nullptr || e->mate == nullptr) continue;
        if (only != nullptr && e->tagDef != only) continue;
        const int matePos = MarkerPosition(e->mate);
        if (matePos < first || matePos > last) return false;
    }
    return true;
}

// On success start is at the new begin marker and end just past the new end marker: a range of 10
// to 20 becomes 10 to 20 plus two marker lengths. If the begin tag is refused, both stay as they
// were and 0 is returned.
int CQMEditorDoc::InsertTagPair(const std::string& beginTag, int& start, int& end) {
    if (InsertString(start, beginTag, true, true) == 0) return 0;
    end += kMarkerLength;
    InsertString(end, "</" + TagNameOf(beginTag) + ">", true, true);
    end += kMarkerLength;
    StackEntry* begin = EntryAt(start);
    if (begin == nullptr || begin->mate == nullptr) return 1;
    // When the new begin tag counts as deleted, the entries between it and its mate must carry the
    // inside-deletion state instead of the inside-addition one, and numbering that depends on them
    // is flagged for refresh.
    if (begin->IsDeleted()) {
        TouchStructure();
        for (StackEntry* e = begin->next; e != nullptr && e != begin->mate; e = e->next) {
            e->state = (e->state & ~kInsideAdd) | kInsideDel;
            if (e->tagDef == nullptr) continue;
            if (e->IsPart()) SetNumberingRefresh(true);
            if (e->IsMeta() && e->AttributeHasValue("NAME", "AUTONUMBER") && e->AttributeHasValue("CONTENT", "TRUE")) {
                SetNumberingStyle(1);
            }
        }
    }
    const std::string name = begin->GetTagName();
    if (begin->IsPart() || begin->IsSubpart() ||
        ((NumberingStyle() & 0x10) != 0 && (name == "TXT" || name == "LST" || name == "ITM"))) {
        SetNumberingRefresh(true);
    }
    return 1;
}

// Tells whether a marker bounds a piece: an end tag, a missing entry, or a begin tag whose mate
// lies at or beyond end. A begin tag without a mate does not.
bool CQMEditorDoc::ReachesEnd(int marker, int end) const {
    const StackEntry* e = EntryAt(marker);
    if (e == nullptr || e->IsEnd()) return true;
    if (e->mate == nullptr) return false;
    return MarkerPosition(e->mate) >= end;
}

int CQMEditorDoc::SkipEnclosingMarkers(int position, int end) const {
    while (position < end && IsMarkerAt(position) && ReachesEnd(position, end)) {
        position += kMarkerLength;
    }
    return position;
}

int CQMEditorDoc::FindPieceEnd(int position, int end) const {
    for (int m = FirstMarkerFrom(position, end); m >= 0; m = FirstMarkerFrom(m, end)) {
        if (ReachesEnd(m, end)) return m;
        // A whole element inside the piece is passed over with its content.
        const StackEntry* e = EntryAt(m);
        // The entry is not null here, because ReachesEnd answers true for a missing one. Jumping
        // past the mate keeps inner end tags from being taken for the end of the piece.
        const int matePos = e->mate != nullptr ? MarkerPosition(e->mate) : -1;
        m = (matePos > m ? matePos : m) + kMarkerLength;
    }
    return end;
}

// Splits the range at tags that cross its edges and wraps each piece by itself, so no new pair
// overlaps them. With a begin tag at 10 whose mate lies beyond an end of 30, the text from 0 to 10
// gets one pair and the text behind that tag another.
int CQMEditorDoc::WrapTransparentRange(const std::string& beginTag, int& start, int& end) {
    bool any = false;
    for (int p = start;;) {
        p = SkipEnclosingMarkers(p, end);
        if (p >= end) break;
        int pieceEnd = FindPieceEnd(p, end);
        if (pieceEnd <= p) break;
        int pieceStart = p;
        if (InsertTagPair(beginTag, pieceStart, pieceEnd) == 0) break;
        // The pair just inserted lengthened the range by two markers, and pieceEnd already points
        // past it, so the next search starts behind the new end tag.
        end += 2 * kMarkerLength;
        if (!any) start = p;
        any = true;
        p = pieceEnd;
    }
    return any ? 1 : 0;
}

int CQMEditorDoc::DeleteElementsInRange(const std::string& beginTag, int& start, int& end, bool repeat, bool invalidate,
                                        bool tables) {
    int result = 0;
    for (int m = FirstMarkerFrom(start, end); m >= 0; m = FirstMarkerFrom(m, end)) {
        StackEntry* e = EntryAt(m);
        if (QMCug* grid = tables && e->IsTable() && e->IsBegin() ? GridOf(e) : nullptr) {
            grid->RemoveRevisions(-1, -1, -1, -1, kRemoveAllRevisions);
        }
        const int matePos = CompareBeginTag(e, beginTag) && e->mate != nullptr ? MarkerPosition(e->mate) : -1;
        // Only an element that closes inside the range is deleted, content included. After a
        // deletion m stays put, since the following text has moved up to it; otherwise m steps
        // over one marker, so nested elements are visited too.
        if (matePos > m && matePos < end) {
            int from = m;
            int to = matePos + kMarkerLength;
            const int length = to - from;
            if (DeleteBlock(from, to, true, true, invalidate) != 0) {
                end -= length;
                result = 1;
            } else {
                m += kMarkerLength;
            }
        } else {
            m += kMarkerLength;
        }
        if (!repeat) break;
    }
    return result;
}

int CQMEditorDoc::WrapRangeInTag(const std::string& beginTag, int& start, int& end, bool repeat, bool invalidate) {
    if (start == end) return 1;
    if (start > end) std::swap(start, end);
    if (invalidate) OnTextInvalidated(start);
    const bool marking = revisionMarking_;
    // Revision marking is off during the edits below and restored before returning; the old value
    // is still needed to decide on the ADD elements.
    revisionMarking_ = false;
    const int oldStart = start;
    const int oldEnd = end;
    UnwrapTagInRange(beginTag, start, end, repeat, true);
    AbsorbPrecedingPair(beginTag, start, end);
    AbsorbFollowingPair(beginTag, start, end);
    const std::string name = TagNameOf(beginTag);
    // Under revision marking, wrapping in DEL first removes the ADD elements that lie wholly in
    // the range, rather than enclosing them in the deletion.
    if (name == "DEL" && marking) DeleteElementsInRange("<ADD>", start, end, true, true, true);
    const TagDef* def = FindTagDefInText(beginTag);
    const bool transparent = def != nullptr && def->Kind(kDefTransparent);
    int result = 0;
    // A transparent tag is split around other tags, so only markers of its own definition must be
    // paired. Any other tag gets a single pair and needs all markers in the range paired.
    if (IsRangePaired(start, end, transparent ? def : nullptr)) {
        const int inserted =
            transparent ? WrapTransparentRange(beginTag, start, end) : InsertTagPair(beginTag, start, end);
        // When nothing was inserted, -1 tells the caller that the earlier steps have moved the
        // range, and 0 that start and end are unchanged.
        result = inserted != 0 ? 1 : (start == oldStart && end == oldEnd ? 0 : -1);
    } else {
        char text[320];
        std::snprintf(text, sizeof text,
                      "You are attempting to enclose one or more unpaired %s%stags within %s tags. "
                      "This is not permitted.",
                      transparent ? name.c_str() : "", transparent ? " " : "", name.c_str());
        if (GetView() != nullptr) GetView()->LayoutLines();
        ui::ShowMessage(text, "Rules Violation", win::MB_OK | win::MB_ICONERROR);
    }
    revisionMarking_ = marking;
    RenumberWhenFlagged();
    return result;
}

}  // namespace editor
