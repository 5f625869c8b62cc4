/*
 * Edits the document's text and its tag entries together, so that markers and entries stay in
 * step. Inserted text is cleaned, then split at the tags the document knows; plain stretches,
 * markers and tables go in one after another at a moving position. Deletion walks from marker to
 * marker and spares a tag whose mate lies outside the block. With revision marking on, insertions
 * go inside ADD elements and deleting text that was not added wraps it in DEL. undo_ may be null,
 * and edits then go unrecorded.
 */
#include <algorithm>
#include <cstring>
#include <iterator>
#include <utility>
#include <vector>

#include "editor/core/qm_editor_doc.h"
#include "platform/ui.h"

namespace editor {

namespace {

constexpr int kMinTagText = 3;
constexpr int kLargeBlock = 50001;
constexpr int kDeletingField = 1000;

bool StartsWith(std::string_view text, std::string_view head) { return text.substr(0, head.size()) == head; }

// Whether a tag text ends an element whose change calls for renumbering.
bool EndsNumberedElement(std::string_view tag, int numberingStyle) {
    if (StartsWith(tag, "</PRT") || StartsWith(tag, "</SPT")) return true;
    return (numberingStyle & 0x10) != 0 &&
           (StartsWith(tag, "</TXT") || StartsWith(tag, "</LST") || StartsWith(tag, "</ITM"));
}

// A text as the document keeps it: the reserved bytes blank, as a reader makes them; a
// person's text also without the carriage returns and line feeds a reader drops, and its
// no-break spaces blank, as a reader decodes them.
std::string KeptText(std::string_view given, bool byPerson) {
    std::string text(given);
    std::replace_if(text.begin(), text.end(), IsReservedByte, ' ');
    if (!byPerson) return text;
    std::erase_if(text, [](char c) { return c == '\r' || c == '\n'; });
    std::replace(text.begin(), text.end(), '\xA0', ' ');
    return text;
}

ui::ProgressLayout DeletingLayout() {
    ui::ProgressLayout layout;
    layout.caption = "Block Delete";
    layout.fields = {{kDeletingField, ""}};
    return layout;
}

// The modeless "Block Delete" window with its percentage, updated when it grows.
class DeletingProgress {
public:
    explicit DeletingProgress(int total) : total_(total), dialog_(DeletingLayout()) {
        dialog_.Open(0, nullptr);
        Show(0);
    }
    ~DeletingProgress() { dialog_.Close(); }
    void Show(int done) {
        // A total of 0 counts as finished; 45000 of 60000 gives 75.
        const long percent = total_ > 0 ? static_cast<long>(done) * 100 / total_ : 100;
        if (percent <= shown_) return;
        shown_ = percent;
        char text[64];
        std::snprintf(text, sizeof text, "Deleting: %ld %% completed ", percent);
        dialog_.SetText(kDeletingField, text);
    }

private:
    int total_;
    long shown_ = -1;
    ui::ProgressDialog dialog_;
};

}  // namespace

// Finds the first '>' that closes a known tag, cuts text down to what stands before the tag and
// returns what follows it. When there is no such tag, text is left as it was.
std::optional<std::string_view> CQMEditorDoc::SplitAtKnownTag(std::string_view& text, std::string& tag) {
    for (std::size_t gt = text.find('>'); gt != std::string_view::npos; gt = text.find('>', gt + 1)) {
        // The nearest '<' before the '>' is taken, so in "a < b <TXT>" the candidate is "<TXT>"
        // and the first '<' stays text.
        const std::size_t lt = text.rfind('<', gt);
        if (lt == std::string_view::npos) continue;
        const std::size_t length = gt - lt;
        // length leaves out the '>': "<ADD>" counts 4 and goes on to the lookup, "<SP>" counts 3
        // and is passed over.
        if (length <= kMinTagText || length > static_cast<std::size_t>(kMaxTagSize)) continue;
        const std::string_view candidate = text.substr(lt, length + 1);
        if (FindTagDefInText(candidate) == nullptr) continue;
        tag.assign(candidate);
        const std::string_view after = text.substr(gt + 1);
        text = text.substr(0, lt);
        return after;
    }
    return std::nullopt;
}

// At a real position, tag comes back holding the marker in place of the tag's text. Null means
// that no entry was made, and InsertTaggedText then goes on without the tag.
StackEntry* CQMEditorDoc::InsertTagAt(int position, std::string& tag, bool notify) {
    if (position == -1) {
        StackEntry* e = PushTag(tag);
        if (e != nullptr) TSGMLBuffer::InsertString(-1, tag, true, notify, nullptr);
        return e;
    }
    StackEntry* e = CreateEntryAt(position, tag, notify);
    if (e != nullptr && e->IsEnd()) {
        // An end tag pairs with the nearest begin of its tag that has no end yet.
        StackEntry* begin = e->FindMate();
        // A begin that already has an end is not taken over: the new end stays unpaired rather
        // than breaking the older pair.
        if (begin != nullptr && begin->mate == nullptr) e->LinkParent();
        else e->mate = nullptr;
    }
    if (e != nullptr) tag = e->GetMarker();
    return e;
}

int CQMEditorDoc::InsertString(int position, std::string_view text, bool insert, bool notify) {
    return InsertTaggedText(position, text, insert, notify, TextTags::kAll);
}

int CQMEditorDoc::InsertPairedString(int position, std::string_view text, bool insert, bool notify) {
    return InsertTaggedText(position, text, insert, notify, TextTags::kPaired);
}

int CQMEditorDoc::InsertPlainString(int position, std::string_view text, bool insert, bool notify) {
    return InsertTaggedText(position, text, insert, notify, TextTags::kNone);
}

// At position -1 the text is appended: the revision steps, MarkModified and the undo records for
// plain stretches are passed over, and position stays -1 so that each piece goes to the end.
int CQMEditorDoc::InsertTaggedText(int position, std::string_view given, bool insert, bool notify, TextTags tagsIn) {
    const bool append = position == -1;
    const std::string kept = KeptText(given, tagsIn == TextTags::kPaired);
    // The views below, those in tags too, point into kept, which must live until the last piece is
    // inserted.
    const std::string_view text = kept;
    if (!append) {
        if (IsInDeletedText(position) && text != "</DEL>") return 0;
        if (revisionMarking_ && !IsInAddedText(position)) {
            StackEntry* before = MarkerBefore(position);
            if (before != nullptr && before->IsAdded() && before->IsEnd() &&
                MarkerPosition(before) + kMarkerLength == position) {
                // Right behind an </ADD> marker the position moves back in front of it, so that
                // typing on extends that element instead of opening a new one.
                position -= kMarkerLength;
            }
        }
        MarkModified();
        if (revisionMarking_ && !IsInAddedText(position)) {
            position = EncloseInTags("<ADD>", "</ADD>", position, -1, notify);
        }
    }
    int inserted = 0;
    auto insertText = [&](std::string_view stretch) {
        if (stretch.empty()) return;
        if (!append && undo_ != nullptr) undo_->AddString(position, stretch);
        const int n = TSGMLBuffer::InsertString(position, stretch, insert, notify, nullptr);
        inserted += n;
        if (!append) position += n;
    };
    std::string_view rest = text;
    std::vector<InsertedTag> tags;
    if (tagsIn != TextTags::kNone) tags = SplitAtKnownTags(rest);
    // Settled for the whole text before anything goes in, because a begin is kept only when a
    // later end closes it.
    if (tagsIn == TextTags::kPaired) LeaveOutUnpairedTags(tags);
    for (InsertedTag& t : tags) {
        insertText(t.before);
        const std::string_view block = t.after.substr(0, t.block);
        if (!t.kept) {
            // A tag left out loses only its own text; a table body behind it still goes in as
            // plain text.
            insertText(block);
            continue;
        }
        if (EndsNumberedElement(t.tag, NumberingStyle())) SetNumberingRefresh(true);
        StackEntry* e = InsertTagAt(position, t.tag, notify);
        if (e == nullptr) {
            insertText(block);
            continue;
        }
        inserted += kMarkerLength;
        if (!append) position += kMarkerLength;
        // The table's source is read into the entry, so it adds nothing to inserted or position.
        if (!block.empty()) ReadTable(t.after, e);
    }
    insertText(rest);
    RenumberWhenFlagged();
    RefreshRevisionRanges();
    return inserted;
}

std::vector<CQMEditorDoc::InsertedTag> CQMEditorDoc::SplitAtKnownTags(std::string_view& rest) {
    std::vector<InsertedTag> tags;
    std::string tag;
    // SplitAtKnownTag shortens before to the stretch in front of the tag. rest moves behind the
    // tag and, for a table, behind its block, so tags in the table's body are not split off here.
    // After the loop rest is the tail without known tags.
    for (std::string_view before = rest; auto after = SplitAtKnownTag(before, tag); before = rest) {
        rest = *after;
        InsertedTag& t = tags.emplace_back(InsertedTag{before, tag, rest});
        if (!OpensTable(tag)) continue;
        t.block = TableBlockLength(rest);
        rest.remove_prefix(t.block);
    }
    return tags;
}

// The tags kept nest within the text: an end closes the innermost open begin of its tag,
// and the begins opened after that one, never closed inside it, are left out with the ends
// that find no begin and the begins never closed. Tags that need no end are kept.
void CQMEditorDoc::LeaveOutUnpairedTags(std::vector<InsertedTag>& tags) {
    std::vector<std::pair<const TagDef*, InsertedTag*>> open;
    for (InsertedTag& t : tags) {
        bool end = false;
        const TagDef* def = DefinitionOfTag(t.tag, end);
        if (def == nullptr || def->Kind(kDefEmpty)) continue;
        // Left out until an end proves the pair. If both need an end, "<TXT><ITM></TXT>" keeps the
        // two TXT tags and drops ITM.
        t.kept = false;
        if (!end) {
            open.emplace_back(def, &t);
            continue;
        }
        const auto begin = std::find_if(open.rbegin(), open.rend(), [def](const auto& o) { return o.first == def; });
        if (begin == open.rend()) continue;
        t.kept = true;
        begin->second->kept = true;
        // begin.base() points one behind the begin found, so prev gives the begin itself; it goes
        // together with whatever was opened after it.
        open.erase(std::prev(begin.base()), open.end());
    }
}

const TagDef* CQMEditorDoc::DefinitionOfTag(std::string_view tag, bool& end) {
    std::string_view name, attributes;
    return ParseTagText(tag, name, end, attributes) ? FindTagDef(name) : nullptr;
}

// When overwriting, text comes back holding the bytes it replaced, so that another call can put
// them back.
void CQMEditorDoc::PutString(int position, std::string& text, bool insert) {
    if (insert) {
        TSGMLBuffer::InsertString(position, text, true, true, nullptr);
        return;
    }
    std::string old;
    if (position >= 0 && position < Length()) {
        old.assign(Text() + position,
                   std::min<std::size_t>(text.size(), static_cast<std::size_t>(Length() - position)));
    }
    TSGMLBuffer::InsertString(position, text, false, true, nullptr);
    text = old;
}

int CQMEditorDoc::InsertEntryAt(int position, StackEntry* entry) {
    // The neighbour is looked up before the marker goes in, while position still refers to the old
    // text; with no entry after it, the new one goes to the tail.
    StackEntry* next = NextEntryAt(position);
    LinkEntry(next != nullptr ? next->previous : Tail(), entry, next);
    return TSGMLBuffer::InsertString(position, entry->GetMarker(), true, true, nullptr);
}

// On a mismatch with expectedMarker nothing is removed. Otherwise the detached entry is returned
// and not freed here; null can also follow a removal, when the bytes had no entry.
StackEntry* CQMEditorDoc::RemoveEntryAt(int position, int length, const char* expectedMarker) {
    if (position < 0 || length <= 0 || position + length > Length()) return nullptr;
    if (expectedMarker != nullptr &&
        std::memcmp(Text() + position, expectedMarker, static_cast<std::size_t>(length)) != 0) {
        return nullptr;
    }
    StackEntry* e = EntryAt(position);
    DeleteBytes(position, length, true);
    if (e == nullptr) return nullptr;
    e->Detach();
    if (e->IsReference()) referencesValid_ = false;
    return e;
}

int CQMEditorDoc::Undo() { return undo_ != nullptr ? undo_->Undo(*this) : 0; }

int CQMEditorDoc::Redo() { return undo_ != nullptr ? undo_->Redo(*this) : 0; }

void CQMEditorDoc::AddTableUndo(QMCug* grid, int kind, int column, int row, int column2, int row2,
                                std::unique_ptr<TableRecordData> data) {
    if (undo_ != nullptr) undo_->AddTable(grid, kind, column, row, column2, row2, std::move(data));
    MarkModified();
}

void CQMEditorDoc::AddCellEditUndo(QMCug* grid, int column, int row, std::string_view oldText) {
    if (undo_ != nullptr) undo_->EditCell(grid, column, row, oldText);
    MarkModified();
}

int CQMEditorDoc::DeleteBlock(int& start, int& end, bool undo, bool notify, bool invalidate) {
    if (start == end || IsInDeletedText(start) || IsInDeletedText(end)) return 0;
    if (start > end) std::swap(start, end);
    if (invalidate) OnTextInvalidated(start);
    MarkModified();
    if (revisionMarking_) {
        // With neither end in added text, the block is enclosed in DEL and its text stays in the
        // document.
        if (!IsInAddedText(start) && !IsInAddedText(end)) {
            const int oldStart = start;
            if (WrapRangeInTag("<DEL>", start, end, true, false) == 0) return 0;
            if (start < oldStart && (!notify || invalidate)) OnTextInvalidated(start);
            return 1;
        }
        // A block that touches added text is really deleted, but only if all its text is added;
        // one other character stops it before anything is removed.
        for (int i = start; i < end; ++i) {
            if (IsMarkerAt(i)) {
                i += kMarkerLength - 1;
            } else if (!IsInAddedText(i)) {
                return 0;
            }
        }
    }
    std::unique_ptr<DeletingProgress> progress;
    if (end - start >= kLargeBlock) {
        if (ui::ShowMessage("Deleting large blocks can take a long time. Continue?", "Delete Block",
                            win::MB_YESNO | win::MB_ICONQUESTION) != win::IDYES) {
            return 0;
        }
        progress = std::make_unique<DeletingProgress>(end - start);
    }
    const int total = end - start;
    auto removeText = [&](int from, int to) {
        if (to <= from) return;
        if (undo && undo_ != nullptr) {
            // Recorded first, as the view points into the text about to be deleted.
            undo_->DelString(std::string_view(Text() + from, static_cast<std::size_t>(to - from)), from, to);
        }
        DeleteBytes(from, to - from, notify);
        end -= to - from;
    };
    int p = start;
    // Each turn shortens the text or moves p on, so the next marker is searched anew from p;
    // IsMarkerAt covers a search that found none.
    for (int m = FindNextMarker(p); IsMarkerAt(m) && m < end; m = FindNextMarker(p)) {
        removeText(p, m);
        m = p;
        StackEntry* e = EntryAt(m);
        const int matePos = e != nullptr && e->mate != nullptr ? MarkerPosition(e->mate) : -1;
        // A marker whose mate lies outside the block stays, or the outer one would be left without
        // its partner.
        if (e != nullptr && e->mate != nullptr && matePos >= 0 && (matePos < start || matePos >= end)) {
            p = m + kMarkerLength;
        } else {
            RemoveTag(m, undo, notify);
            // The mate lies inside the block and goes too, so end falls by two markers; a tag
            // without a mate costs one.
            end -= matePos >= 0 ? 2 * kMarkerLength : kMarkerLength;
            p = m;
        }
        if (progress) progress->Show(total - (end - p));
    }
    removeText(p, end);
    end = start;
    if (progress) progress->Show(total);
    progress.reset();
    RenumberWhenFlagged();
    return 1;
}

bool CQMEditorDoc::IsPlainRange(int start, int end) const {
    if (start >= end || IsInDeletedText(start) || IsInDeletedText(end)) return false;
    return std::none_of(Text() + start, Text() + end, [](char c) { return IsMarkerByte(c); });
}

// Ranges must ascend without overlapping: the first gives the offset to invalidate, and each start
// is shifted by the changes before it. For (2,5) and (10,13) with a one-character text, the
// records stand at 2 and 8 and the result is 9, just behind the last replacement.
int CQMEditorDoc::ReplacePlainRanges(const std::vector<std::pair<int, int>>& ranges, std::string_view given) {
    if (ranges.empty()) return -1;
    const std::string text = KeptText(given, true);
    OnTextInvalidated(ranges.front().first);
    MarkModified();
    const int n = static_cast<int>(text.size());
    int moved = 0;
    std::vector<std::pair<std::string, int>> deleted;
    for (const auto& [start, end] : ranges) {
        deleted.emplace_back(std::string(Text() + start, static_cast<std::size_t>(end - start)), start + moved);
        moved += n - (end - start);
    }
    if (TSGMLBuffer::ReplaceRanges(ranges, text, true) == 0) return -1;
    // Recorded only after the replacement has worked, so a failed one leaves no undo step.
    if (undo_ != nullptr) {
        for (const auto& [old, at] : deleted) {
            undo_->DelString(old, at, at + static_cast<int>(old.size()));
            if (n > 0) undo_->AddString(at, text);
        }
    }
    return ranges.back().second + moved;
}

int CQMEditorDoc::GetClipboardText(char* buffer, int size, int from, int to, bool terminate) {
    from = LeaveDeletedElement(from);
    if (to > Length()) to = Length();
    int n = 0;
    // One byte is kept back for the terminator: with size 10 at most 9 are written.
    auto fits = [&](std::size_t bytes) { return n + static_cast<int>(bytes) <= size - 1; };
    auto put = [&](std::string_view piece) {
        std::memcpy(buffer + n, piece.data(), piece.size());
        n += static_cast<int>(piece.size());
    };
    int result = 0;
    for (int i = from; i < to;) {
        if (!IsMarkerAt(i)) {
            if (!fits(1)) break;
            buffer[n++] = Text()[i++];
            continue;
        }
        StackEntry* e = EntryAt(i);
        const int matePos = e != nullptr && e->mate != nullptr ? MarkerPosition(e->mate) : -1;
        if (e != nullptr && e->IsDeleted() && e->IsBegin() && matePos > i) {
            // A deleted element is skipped with its content; i may land beyond to, which just ends
            // the loop.
            i = matePos + kMarkerLength;
            continue;
        }
        i += kMarkerLength;
        // An ADD marker is dropped while its text is copied. A tag whose mate lies outside the
        // range is dropped too, so that the copy holds no half of a pair.
        if (e == nullptr || e->IsAdded() || (e->mate != nullptr && (matePos < from || matePos >= to))) {
            continue;
        }
        const std::string tag = e->FormatTag(false);
        // A tag goes in whole or not at all; copying stops here and the shorter length is
        // returned.
        if (!fits(tag.size())) break;
        put(tag);
        if (e->IsTable() && e->IsBegin()) {
            const int written = WriteTableToString(buffer + n, size - n, e);
            // A negative result is passed on to the caller, while the text before the table is
            // still terminated.
            if (written < 0) {
                result = written;
                break;
            }
            n += written;
        }
    }
    if (terminate && size > 0) buffer[n] = '\0';
    return result < 0 ? result : n;
}

}  // namespace editor
