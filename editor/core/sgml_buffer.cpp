/*
 * Keeps a document as one growing byte buffer in which fixed-length markers stand among the text
 * for its tags. Each marker decodes to an entry of a linked list that holds the tag's mate, parent
 * and state, so a change to the tagging has to be made in both the bytes and the list. Edits first
 * make room, which may move the block, then shift the bytes and, where asked, report the shift
 * through OnTextMoved; a pointer into the text must not be kept across an edit. Several searches
 * return 0 for "not found", which is also the answer for a match at the very start. Numbering
 * walks the list alone, while the repair of the tagging changes list and bytes step by step and
 * decodes entities last.
 */
#include "editor/core/sgml_buffer.h"

#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "editor/core/main_frame_values.h"
#include "editor/core/str_rstr.h"
#include "platform/cp1252.h"

namespace editor {

namespace {

// Each spelling is longer than the one byte that replaces it, so decoding can only shrink the
// text; DecodeEntities relies on this to work in place.
struct Entity {
    std::string_view text;
    char byte;
};

// The read table, tried in this order at each "&" and "<".
constexpr Entity kReadTable[] = {
    {"&amp;", '&'},  {"&lt;", '<'},          {"&gt;", '>'},          {"&apos;", '\''},
    {"&quot;", '"'}, {"<BRK/>", kLineBreak}, {"<BRL/>", kTableLine},
};

// The case fold of every byte, made once: a search looks it up at each byte of the text.
const std::array<char, 256>& FoldTable() {
    // The lambda runs on the first call only; later calls return the same array. Index it with an
    // unsigned char, since a plain char above 127 may be negative.
    static const std::array<char, 256> table = [] {
        std::array<char, 256> folds{};
        for (std::size_t b = 0; b < folds.size(); ++b) folds[b] = win::FoldChar(static_cast<char>(b));
        return folds;
    }();
    return table;
}

// Deletes a repaired entry (and its mate). Its children move up, also those a crossing
// left after the pair: none may keep it as parent.
StackEntry* DeleteRepairedEntry(StackEntry* entry, bool alsoMate) {
    // Deleting an end without its mate leaves this null, and then no children are moved. The move
    // comes before the deletion because it needs the begin entry alive.
    StackEntry* begin = entry->IsBegin() ? entry : alsoMate ? entry->mate : nullptr;
    if (begin != nullptr) begin->ReparentChildren(true);
    return DeleteStackEntry(entry, alsoMate);
}

// Counts from 1 as spreadsheet columns do: 1 gives A, 26 gives Z, 27 gives AA and 53 gives BA,
// because (53 - 1) / 26 is 2 and picks the second letter. At most two letters are made, so after
// 702 (ZZ) the leading letter starts over. The counter must be at least 1.
std::string LetterForm(int counter, char first) {
    std::string s;
    if ((counter - 1) / 26 > 0) s += static_cast<char>(first + ((counter - 1) / 26 - 1) % 26);
    s += static_cast<char>(first + (counter - 1) % 26);
    return s;
}

}  // namespace

bool InReference(const StackEntry* context) {
    if (context == nullptr) return false;
    // What follows an end tag lies outside that element, so the walk starts at its parent; after a
    // begin tag the element itself counts.
    const StackEntry* e = context->IsEnd() ? context->parent : context;
    for (; e != nullptr; e = e->parent) {
        if (e->tagDef != nullptr && (e->IsSectionReference() || e->IsReferenceId())) return true;
    }
    return false;
}

// Appends one piece per level to what the caller already put in out, reading the counters from
// index 1. With out "4" and counters 2, 3, 1 the pieces are ".02", " C." and "1.", which gives
// "4.02 C.1.". At 30 levels or more it returns false and leaves out untouched.
bool FormatOutlineNumber(std::string& out, std::size_t size, int levels, const int* counters) {
    if (levels >= 30) return false;
    char part[32];
    for (int level = 1; level <= levels; ++level) {
        const int c = counters[level];
        switch (level) {
            case 1:
                std::snprintf(part, sizeof part, ".%02d", c);
                break;
            case 2:
                std::snprintf(part, sizeof part, " %s.", LetterForm(c, 'A').c_str());
                break;
            case 4:
                std::snprintf(part, sizeof part, "%s.", LetterForm(c, 'a').c_str());
                break;
            case 5:
                std::snprintf(part, sizeof part, "%d)", c);
                break;
            case 6:
                std::snprintf(part, sizeof part, "%s)", LetterForm(c, 'a').c_str());
                break;
            default:
                std::snprintf(part, sizeof part, "%d.", c);
                break;
        }
        out += part;
    }
    // The result is cut to size - 1 characters, as for a terminated buffer of that size, so size
    // must be at least 1.
    if (out.size() >= size) out.resize(size - 1);
    return true;
}

TSGMLBuffer::~TSGMLBuffer() {
    Clear();
    ClearText();
}

// Leaves the buffer in its unallocated state: the null pointer makes the next Reallocate take a
// new block, and a second call does no harm because free accepts null.
void TSGMLBuffer::ClearText() {
    std::free(text_);
    text_ = nullptr;
    capacity_ = length_ = 0;
}

// The first block comes zeroed, so an empty text is already terminated. When memory runs out,
// realloc leaves the old block alone and neither field is changed, so the text survives a return
// of 0.
int TSGMLBuffer::Reallocate(int capacity) {
    char* block = text_ == nullptr ? static_cast<char*>(std::calloc(static_cast<std::size_t>(capacity), 1))
                                   : static_cast<char*>(std::realloc(text_, static_cast<std::size_t>(capacity)));
    if (block == nullptr) return 0;
    text_ = block;
    capacity_ = capacity;
    return 1;
}

// A positive count asks for room and zero gives spare room back. With length 4050 and capacity
// 4096, asking for 100 bytes grows the block to 12288; a request above 8192 is added on top of
// that step, so one call is enough however large it is.
int TSGMLBuffer::EnsureCapacity(int bytes) {
    if (bytes < 0) return 1;
    if (bytes > 0) {
        if (length_ + bytes < capacity_ - 1) return 1;
        return Reallocate(capacity_ + 8192 + (bytes > 8192 ? bytes : 0));
    }
    // Shrinks by 4096 only when at least 8193 bytes are spare, so more than 4096 stay free and the
    // next small insertion does not grow the block again. Callers may ignore a failed shrink,
    // since the old block stays valid. With no text yet, this makes the first block.
    if (capacity_ - length_ < 8193) return text_ == nullptr ? Reallocate(4096) : 1;
    return Reallocate(capacity_ - 4096);
}

StackEntry* TSGMLBuffer::EntryAt(int offset) const {
    if (!IsMarkerAt(offset)) return nullptr;
    return DecodeMarker(text_ + offset);
}

// Tests the shape only: a marker byte at the offset and the same byte nine places on, both within
// the text. In a text of 10 bytes only offset 0 can pass. Eight plain bytes between two markers of
// one kind pass too, so a caller that must be sure compares with the entry's own marker, as
// InsideMarker does.
bool TSGMLBuffer::IsMarkerAt(int offset) const {
    if (offset < 0 || offset >= length_ || offset + 9 >= length_ + 1) return false;
    const char c = text_[offset];
    return IsMarkerByte(c) && offset + 9 < length_ && text_[offset + 9] == c;
}

bool TSGMLBuffer::InsideMarker(int offset) const {
    // Looks back over at most kMarkerLength - 1 bytes, because a marker that starts earlier ends
    // before the offset. A marker that starts at the offset itself does not count as being inside
    // one.
    for (int at = offset - 1; at >= 0 && at > offset - kMarkerLength; --at) {
        if (!IsMarkerAt(at)) continue;
        // Text between two markers may look like one; only an entry's own marker is one.
        const StackEntry* e = DecodeMarker(text_ + at);
        if (e != nullptr && e->GetMarker() == std::string_view(text_ + at, kMarkerLength)) return true;
    }
    return false;
}

// Returns the given offset when nothing is found, so the caller has to test the byte there to tell
// a hit from a miss.
int TSGMLBuffer::FindNextMarker(int offset) const {
    for (int i = offset < 0 ? 0 : offset; i < length_; ++i) {
        if (IsMarkerByte(text_[i])) return i;
    }
    return offset;
}

// Going backward, the first marker byte met is taken as the closing byte, and the start lies 9
// before it: from offset 30, a marker on bytes 20 to 29 is met at 29 and gives 20. The offset must
// therefore not lie inside a marker, where the opening byte would be taken for a closing one.
int TSGMLBuffer::FindPrevMarker(int offset) const {
    if (offset <= 0) return 0;
    for (int i = (offset > length_ ? length_ : offset) - 1; i >= 9; --i) {
        if (IsMarkerByte(text_[i])) return i - 9;
    }
    return 0;
}

// Moves offset to the marker and returns 1, or returns 0 and leaves offset as it was. Direction 0
// picks the way from the marker's kind: forward for an end, backward for others.
int TSGMLBuffer::FindMarker(std::string_view marker, int& offset, int direction) const {
    if (marker.size() < kMarkerLength) return 0;
    if (direction == 0) direction = marker[0] == kEndKind ? 1 : -1;
    std::string_view text = View();
    std::size_t at;
    if (direction > 0) {
        at = offset < 0 ? text.find(marker) : text.find(marker, static_cast<std::size_t>(offset));
    } else {
        if (offset <= 0) return 0;
        std::size_t end = static_cast<std::size_t>(offset > length_ ? length_ : offset);
        // Only the text before the offset is searched, so a marker must end at or before it to be
        // found; the forward search also finds one that starts right at the offset.
        at = text.substr(0, end).rfind(marker);
    }
    if (at == std::string_view::npos) return 0;
    offset = static_cast<int>(at);
    return 1;
}

// Offset -1, like the current length, means append, and an append is not reported to OnTextMoved.
// Elsewhere the byte overwrites unless insert is set or the offset is exactly 11 before the end.
int TSGMLBuffer::PutChar(int offset, char c, bool insert) {
    if (length_ >= capacity_ - 2 && EnsureCapacity(1) == 0) return 0;
    if (offset == -1 || offset == length_) {
        text_[length_++] = c;
        text_[length_] = '\0';
        return 1;
    }
    if (offset < -1 || offset > length_) return 0;
    if (insert || offset == length_ - 11) {
        // The extra byte in the count carries the terminator along; the other methods that shift
        // text count it the same way.
        std::memmove(text_ + offset + 1, text_ + offset, static_cast<std::size_t>(length_ - offset + 1));
        ++length_;
        OnTextMoved(1, offset);
    }
    text_[offset] = c;
    return 1;
}

// Returns the number of bytes written, or 0 for an empty string, a bad offset or no memory. The
// string must not point into this buffer, because making room can move the block and the shift can
// change the bytes before they are copied.
int TSGMLBuffer::InsertString(int offset, std::string_view s, bool insert, bool notify, std::string* replaced) {
    const int n = static_cast<int>(s.size());
    if (n == 0 || offset < -1 || offset > length_ || EnsureCapacity(n) == 0) return 0;
    if (offset == -1) {
        std::memcpy(text_ + length_, s.data(), s.size());
        length_ += n;
        text_[length_] = '\0';
        return n;
    }
    // A string that begins with a marker byte is inserted even in overwrite mode, so a tag never
    // replaces text or part of another marker.
    if (insert || IsMarkerByte(s[0])) {
        std::memmove(text_ + offset + n, text_ + offset, static_cast<std::size_t>(length_ - offset + 1));
        length_ += n;
        if (notify) OnTextMoved(n, offset);
    } else if (offset + n >= length_) {
        length_ = offset + n;
        text_[length_] = '\0';
    } else if (replaced != nullptr) {
        replaced->assign(text_ + offset, s.size());
    }
    std::memcpy(text_ + offset, s.data(), s.size());
    return n;
}

int TSGMLBuffer::InsertStringQuiet(int offset, std::string_view s, bool insert) {
    return InsertString(offset, s, insert, false, nullptr);
}

// Steps over any markers at the offset and deletes the first byte after them, so tags survive.
// OnTextMoved gets the place of the deleted byte, not the offset passed in. The result is 1 even
// if there was nothing to delete.
int TSGMLBuffer::DeleteCharAt(int offset, bool notify) {
    int p = offset;
    while (IsMarkerAt(p)) p += kMarkerLength;
    if (p < 0 || p >= length_) return 1;
    std::memmove(text_ + p, text_ + p + 1, static_cast<std::size_t>(length_ - p));
    --length_;
    EnsureCapacity(0);
    if (notify) OnTextMoved(-1, p);
    return 1;
}

int TSGMLBuffer::DeleteBytes(int offset, int count, bool notify) {
    // A range that is empty or reaches outside the text is ignored, yet the answer is still 1, so
    // the result does not tell whether bytes went away.
    if (offset < 0 || count <= 0 || offset + count > length_) return 1;
    std::memmove(text_ + offset, text_ + offset + count, static_cast<std::size_t>(length_ - offset - count + 1));
    length_ -= count;
    EnsureCapacity(0);
    if (notify) OnTextMoved(-count, offset);
    return 1;
}

// Removes the bytes between the two offsets, given in either order: 30 and 12 take out 18 bytes
// and report -18 at 12. Both offsets must lie within the text, as they are not checked here.
int TSGMLBuffer::MoveText(int from, int to, bool notify) {
    if (from == to) return 0;
    const int lo = from < to ? from : to;
    const int hi = from < to ? to : from;
    std::memmove(text_ + lo, text_ + hi, static_cast<std::size_t>(length_ - hi + 1));
    length_ -= hi - lo;
    if (notify) OnTextMoved(lo - hi, lo);
    EnsureCapacity(0);
    return 1;
}

// The ranges are half-open offsets into the old text and must be in ascending order without
// overlap. The new text is built apart and copied back in one go, which avoids shifting the tail
// once per range.
int TSGMLBuffer::ReplaceRanges(const std::vector<std::pair<int, int>>& ranges, std::string_view with, bool notify) {
    const int n = static_cast<int>(with.size());
    std::string out;
    out.reserve(static_cast<std::size_t>(length_) + ranges.size() * with.size());
    int from = 0;
    for (const auto& [start, end] : ranges) {
        out.append(text_ + from, static_cast<std::size_t>(start - from)).append(with);
        from = end;
    }
    out.append(text_ + from, static_cast<std::size_t>(length_ - from));
    const int grown = static_cast<int>(out.size()) - length_;
    if (grown > 0 && EnsureCapacity(grown) == 0) return 0;
    std::memcpy(text_, out.data(), out.size() + 1);
    length_ = static_cast<int>(out.size());
    EnsureCapacity(0);
    if (!notify) return 1;
    // Replays the change as one deletion and one insertion per range, with starts shifted by what
    // earlier ranges gained or lost. For ranges 2 to 5 and 8 to 9 replaced by two bytes, the first
    // reports -3 and +2 at 2, and moved becomes -1, so the second reports -1 and +2 at 7.
    int moved = 0;
    for (const auto& [start, end] : ranges) {
        OnTextMoved(start - end, start + moved);
        OnTextMoved(n, start + moved);
        moved += n - (end - start);
    }
    return 1;
}

// For a hidden begin with a mate, the result lies after the mate's marker, so the whole content is
// passed over; for any other entry only its own marker is. The result is -1 when the mate's marker
// does not follow in the text.
int TSGMLBuffer::PastHidden(int p, const StackEntry* e) const {
    if (!e->IsBegin() || e->mate == nullptr) return p + kMarkerLength;
    int at = p;
    return FindMarker(e->GetMateMarker(), at, 1) == 0 ? -1 : at + kMarkerLength;
}

bool TSGMLBuffer::GivesHiddenToken(const StackEntry* e) {
    return e->IsBegin() && e->mate != nullptr && e->IsNoteOrHeader();
}

// Sets offset to where the token starts, not to its end, and returns the token's length, or 0 when
// nothing is left. A marker is a token of its own, and hidden elements are stepped over first.
// maxLength must be at least 1; it bounds text tokens only, not markers.
int TSGMLBuffer::GetNextToken(std::string& token, int& offset, int maxLength, bool bare, StackEntry* context) {
    punctuationFollows_ = false;
    token.clear();
    if (offset < 0 || offset > length_) return 0;
    int p = offset;
    bool skipped = false;
    while (p < length_ && IsMarkerByte(text_[p])) {
        StackEntry* e = DecodeMarker(text_ + p);
        if (e == nullptr || !e->IsHidden()) {
            token.assign(text_ + p, kMarkerLength);
            offset = p;
            return kMarkerLength;
        }
        skipped = true;
        p = PastHidden(p, e);
        if (p < 0) return 0;
        // The single byte handed out here stands for the element just passed over: offset is
        // already after the mate's marker, and the token matches no byte at that place.
        if (GivesHiddenToken(e)) {
            offset = p;
            token.assign(1, kHiddenToken);
            return 1;
        }
    }
    offset = p;
    const int remain = length_ - p;
    if (remain <= 0) return 0;
    const int take = maxLength < remain ? maxLength : remain;
    // A run of spaces at the offset is one token. After a skipped element this branch is not
    // taken, and the spaces go through the word break below.
    if (!skipped && text_[p] == ' ') {
        int n = 0;
        while (n < take && text_[p + n] == ' ') ++n;
        token.assign(text_ + p, static_cast<std::size_t>(n));
        return n;
    }
    std::string_view window(text_ + p, static_cast<std::size_t>(take));
    std::size_t cut = FindWordBreak(window, InReference(context));
    if (cut == 0 && window[0] == kTableLine) {
        token.assign(1, kTableLine);
        return 1;
    }
    if (cut == std::string_view::npos) cut = window.size();
    std::size_t end = cut;
    // Unless bare is set, a word takes along the spaces after it and then one line break or tab:
    // for "word  next" with the break at 4, end moves to 6.
    if (!bare && cut < window.size()) {
        if (window[end] == ' ') {
            while (end < window.size() && window[end] == ' ') ++end;
        }
        if (end < window.size() && (window[end] == kLineBreak || window[end] == kTab)) ++end;
        // When a printable character runs straight into markers, the text behind them is checked
        // for punctuation, as with a word, an end tag and then a full stop. Only the flag is set;
        // the token is not extended. The check sees no further than the window, so a small
        // maxLength can hide the punctuation.
        if (end == cut && cut > 0 && IsMarkerByte(window[cut]) &&
            std::isprint(static_cast<unsigned char>(window[cut - 1]))) {
            std::size_t look = cut;
            while (look + kMarkerLength <= window.size() && IsMarkerByte(window[look])) {
                look += kMarkerLength;
            }
            if (look < window.size() && std::ispunct(static_cast<unsigned char>(window[look]))) {
                punctuationFollows_ = true;
            }
        }
    }
    // A break at the very first byte still yields one byte, so a caller that adds the result to
    // the offset moves on.
    if (end == 0) end = 1;
    token.assign(window.substr(0, end));
    return static_cast<int>(token.size());
}

// One pass with out at or behind in. Decoded bytes are not read again, so "&amp;lt;" becomes
// "&lt;" and not "<". OnTextMoved is not called, so offsets taken before this no longer fit if
// anything was shortened.
void TSGMLBuffer::DecodeEntities() {
    if (text_ == nullptr) return;
    // Only an entity's first byte and the no-break space change anything; the runs between
    // them move whole, and not at all before the first change.
    const auto plain = [](char c) { return c != '&' && c != '<' && c != '\xA0'; };
    int out = 0;
    for (int in = 0; in < length_;) {
        int end = in;
        while (end < length_ && plain(text_[end])) ++end;
        if (out != in) std::memmove(text_ + out, text_ + in, static_cast<std::size_t>(end - in));
        out += end - in;
        in = end;
        if (in == length_) break;
        const char c = text_[in];
        if (c == '&' || c == '<') {
            std::string_view rest(text_ + in, static_cast<std::size_t>(length_ - in));
            bool done = false;
            for (const Entity& e : kReadTable) {
                if (rest.substr(0, e.text.size()) == e.text) {
                    text_[out++] = e.byte;
                    in += static_cast<int>(e.text.size());
                    done = true;
                    break;
                }
            }
            if (done) continue;
        }
        // A "&" or "<" that starts no entry of the table is kept as it stands.
        text_[out++] = c == '\xA0' ? ' ' : c;
        ++in;
    }
    length_ = out;
    text_[length_] = '\0';
}

// Returns the start of the match and sets endOffset just past its last matched byte. As endOffset
// is written only on a match, presetting it to -1 tells a match at 0 from none. inDeleted is only
// ever set to true, so the caller must clear it first.
int TSGMLBuffer::FindText(std::string_view search, int offset, int* endOffset, std::uint32_t options, bool* inDeleted) {
    if (search.empty()) return 0;
    const bool noCase = (options & kFindIgnoreCase) != 0;
    const bool whole = (options & kFindWholeWord) != 0;
    const std::array<char, 256>& fold = FoldTable();
    auto same = [noCase, &fold](char a, char b) {
        return a == b || (noCase && fold[static_cast<unsigned char>(a)] == fold[static_cast<unsigned char>(b)]);
    };
    auto wordChar = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; };
    for (int start = offset < 0 ? 0 : offset; start < length_; ++start) {
        if (!same(search[0], text_[start]) || IsMarkerByte(text_[start])) continue;
        if (whole && start > 0 && wordChar(text_[start - 1])) continue;
        // Marker bytes between the two ends can look like letters, so a candidate must not lie in
        // a marker. This test comes after the cheaper ones because it decodes entries.
        if (InsideMarker(start)) continue;
        int p = start + 1;
        std::size_t k = 1;
        bool deleted = false;
        bool ok = true;
        while (k < search.size() && ok) {
            if (p >= length_) {
                ok = false;
            } else if (IsMarkerAt(p)) {
                StackEntry* e = DecodeMarker(text_ + p);
                if (e != nullptr && e->IsHidden()) {
                    // A hidden element in the middle of a match is jumped over whole, so the words
                    // on both sides of it match as if they were adjacent. A hidden end or an
                    // unpaired entry offers no place to jump to and ends the attempt.
                    if (e->IsEnd() || e->mate == nullptr) {
                        ok = false;
                    } else {
                        int at = p;
                        ok = FindMarker(e->GetMateMarker(), at, 1) != 0;
                        p = at + kMarkerLength;
                    }
                } else if ((options & kFindAcrossTags) != 0) {
                    if (e != nullptr && e->IsDeleted() && inDeleted != nullptr) deleted = true;
                    p += kMarkerLength;
                } else {
                    ok = false;
                }
            } else if (same(search[k], text_[p])) {
                ++k;
                ++p;
            } else {
                ok = false;
            }
        }
        if (!ok) continue;
        if (whole && p < length_ && wordChar(text_[p])) continue;
        if (endOffset != nullptr) *endOffset = p;
        if (inDeleted != nullptr && deleted) *inDeleted = true;
        return start;
    }
    return 0;
}

int TSGMLBuffer::FindLastBefore(std::string_view s, int offset) const {
    if (s.empty() || offset < 0) return 0;
    const std::optional<std::size_t> at = StrRStr(View(), s, static_cast<std::size_t>(offset));
    return at ? static_cast<int>(*at) : 0;
}

int TSGMLBuffer::FindAnyOf(std::string_view set, int offset) {
    if (offset < 0 || offset >= length_) return 0;
    std::size_t at = View().find_first_of(set, static_cast<std::size_t>(offset));
    return at == std::string_view::npos ? 0 : static_cast<int>(at);
}

// Searches the half-open range from "from" up to "to", last byte first, so the byte at "to" itself
// is not tested.
int TSGMLBuffer::FindAnyOfBackward(std::string_view set, int from, int to) {
    if (to <= 0 || from >= to) return 0;
    if (to > length_) to = length_;
    for (int i = to - 1; i >= (from < 0 ? 0 : from); --i) {
        if (set.find(text_[i]) != std::string_view::npos) return i;
    }
    return 0;
}

// Returns 1 if offset moved, 0 if it did not and -1 at the end of the text, where offset is
// clamped to the length. If a mate is missing, the result is 0 and offset keeps its old value,
// even when other elements were already passed.
int TSGMLBuffer::SkipHiddenForward(int& offset) const {
    if (offset >= length_) {
        offset = length_;
        return -1;
    }
    int p = offset;
    while (p < length_ && (text_[p] == kTableLine || text_[p] == kBeginKind)) {
        if (text_[p] == kTableLine) {
            ++p;
            continue;
        }
        StackEntry* e = DecodeMarker(text_ + p);
        if (e == nullptr || !e->IsHidden()) break;
        if (e->mate == nullptr) return 0;
        int at = p;
        if (FindMarker(e->GetMateMarker(), at, 1) == 0) return 0;
        p = at + kMarkerLength;
    }
    const int moved = p != offset ? 1 : 0;
    offset = p;
    return moved;
}

int TSGMLBuffer::SkipHiddenBackward(int& offset) const {
    int p = offset > length_ ? length_ : offset;
    while (p > 0 && p < length_ && text_[p] == kTableLine) --p;
    // On the closing byte of a marker, this goes back 9 to its opening byte, since decoding needs
    // the start.
    if (p >= 9 && p < length_ && IsMarkerByte(text_[p]) && IsMarkerAt(p - 9)) p -= 9;
    if (p <= 0) {
        offset = 0;
        return p == 0 ? 1 : -1;
    }
    int answer = 1;
    while (IsMarkerAt(p) && text_[p] == kEndKind) {
        const StackEntry* e = DecodeMarker(text_ + p);
        if (e == nullptr || (!e->IsHidden() && !e->IsTable())) break;
        // A hidden element sets the answer to 0 and a table to -1. The answer returns to 1 only
        // when another marker stands directly before the hidden element.
        answer = e->IsTable() ? -1 : 0;
        if (e->mate == nullptr) return 0;
        int at = p;
        if (FindMarker(e->mate->GetMarker(), at, -1) == 0) break;
        if (e->IsTable()) {
            p = at;
            break;
        }
        // Stands on the byte before the hidden element. If that element opens the text, this is
        // -1, and offset is returned so.
        p = at - 1;
        if (p >= 9 && IsMarkerByte(text_[p]) && IsMarkerAt(p - 9)) {
            p -= 9;
            answer = 1;
        } else {
            break;
        }
    }
    offset = p;
    return answer;
}

// Walks the list once and gives each part and subpart its number. A begin right after a begin goes
// one level deeper, and an end right after an end goes one level up. In part 1, two subparts
// nested in the first subpart get 1.1.1 and 1.1.2 in the dotted style, and the next outer one gets
// 1.2.
void TSGMLBuffer::RenumberParagraphs(bool) {
    struct State {
        int part = 0;
        int levels[31] = {};
        int level = 1;
        int last = 0;  // 0 none, 1 begin, 2 end
    };
    State s, saved;
    bool haveSaved = false;
    std::string previousNumber;
    const MainFrameValues defaults;
    const MainFrameValues& frame = MainFrame() != nullptr ? *MainFrame() : defaults;
    const int style = NumberingStyle();
    for (StackEntry* e = Head(); e != nullptr; e = e->next) {
        if (e->tagDef == nullptr) continue;
        // Deleted parts are numbered but use up no number: the counts are saved at the first one
        // and restored at the next part outside the deletion. After part 1, a deleted part shows 2
        // and the next live part is 2 as well.
        if (e->IsPart()) {
            if ((e->state & kInsideDel) != 0) {
                if (!haveSaved) {
                    saved = s;
                    haveSaved = true;
                }
            } else if (haveSaved) {
                s = saved;
                haveSaved = false;
            }
        }
        std::string number;
        bool numbered = false;
        if (e->IsPart() && !e->IsSubpart()) {
            s.last = 0;
            if (e->IsBegin()) {
                ++s.part;
                std::fill(std::begin(s.levels), std::end(s.levels), 0);
                number = std::to_string(s.part);
                numbered = true;
            }
        } else if (e->IsSubpart() && e->IsEnd()) {
            if (s.last == 2 && s.level > 0) {
                // The deeper counter is cleared when its level closes, so the next nested subpart
                // starts at 1 again.
                s.levels[s.level] = 0;
                --s.level;
            }
            s.last = 2;
        } else if (e->IsSubpart()) {
            // The level can reach 30 at most, which is the last slot of levels. Any deeper subpart
            // repeats the previous number with a notice, and the search for "nested" keeps the
            // notice from being added twice.
            if (s.level < 30) {
                if (s.last == 1) ++s.level;
                ++s.levels[s.level];
                s.last = 1;
                number = std::to_string(s.part);
                if ((style & 0x3) == 0) {
                    FormatOutlineNumber(number, 200, s.level, s.levels);
                } else {
                    for (int l = 1; l <= s.level; ++l) number += "." + std::to_string(s.levels[l]);
                }
            } else {
                number = previousNumber;
                if (number.find("nested") == std::string::npos && number.size() < 60) {
                    number += " Subparts nested too deeply here.";
                }
            }
            numbered = true;
            previousNumber = number;
        }
        if (numbered) {
            // Begin and end get the same number, so either entry of the pair can be asked for it.
            e->SetAttribute("", number);
            if (e->mate != nullptr) e->mate->SetAttribute("", number);
        }
        if (e->IsSubpart() && e->IsBegin()) {
            e->extraIndent = e->secondExtraIndent = 0;
            e->state &= ~kExtraIndentSet;
            if (style > 1) {
                e->UpdateNumberText(false);
                if ((style & 0x4) != 0) {
                    e->state |= kExtraIndentSet;
                    if (s.level == 2) e->extraIndent = frame.subpartIndent2;
                    else if (s.level >= 3 && s.level <= 11) e->extraIndent = frame.subpartIndentDeeper;
                }
            }
        } else if (e->tagDef->Kind(kDefParagraph) && (style & 0x4) != 0) {
            // Relies on the walk being in document order: s.level is still the level of the
            // subpart around this paragraph.
            e->extraIndent = s.level <= 0 ? 0 : s.level == 1 ? frame.paragraphIndent1 : frame.paragraphIndentDeeper;
            e->state |= kExtraIndentSet;
        }
    }
    SetNumberingRefresh(false);
}

// Compares text, not values, with what stands between the first "=" and the next "]" of the tag,
// so the number must be spelled as the tag shows it. A dot limits the search to subparts. Deleted
// parts are passed over because they can share a number with a live one.
int TSGMLBuffer::FindPartByNumber(std::string_view number) {
    if (number.empty() || Head() == nullptr || Head()->next == nullptr) return 0;
    const bool dotted = number.find('.') != std::string_view::npos;
    for (StackEntry* e = Head(); e != nullptr; e = e->next) {
        if (e->IsEnd() || (e->state & kInsideDel) != 0 || e->tagDef == nullptr) continue;
        if (dotted ? !e->IsSubpart() : !e->IsPart()) continue;
        std::string tag = e->FormatTag(true);
        std::size_t eq = tag.find('=');
        if (eq == std::string::npos) continue;
        std::size_t close = tag.find(']', eq);
        if (tag.substr(eq + 1, close - eq - 1) != number) continue;
        int at = 0;
        return FindMarker(e->GetMarker(), at, 1) != 0 ? at : 0;
    }
    return 0;
}

// Takes only the bytes out of the text; the entry stays in the list. Call it before deleting the
// entry, whose marker is needed to find the place.
int TSGMLBuffer::RemoveMarkerOf(const StackEntry* entry) {
    std::size_t at = View().find(entry->GetMarker());
    if (at == std::string_view::npos) return 0;
    return DeleteBytes(static_cast<int>(at), kMarkerLength, true);
}

// Returns -1 when there is no entry or the root could not be made, 1 when something was changed or
// the low byte of controlCodes is set, and 0 otherwise. The root is settled first because the
// steps after it treat the head of the list as the root. Apart from the empty list, every way out
// decodes the entities.
int TSGMLBuffer::RepairTagging(std::string_view, std::string_view tagFile, int controlCodes) {
    if (Head() == nullptr) return -1;
    int result = (controlCodes & 0xFF) != 0 ? 1 : 0;
    StackEntry* first = Head();
    // The root is the tag file's own: the head is written from the tag file, so a file whose
    // first element is another root would have no root tag after its head once written.
    const std::string root = std::string(tagFile.substr(0, 3));
    std::string begin = "<" + root + ">";
    std::string end = "</" + root + ">";
    if (first->tagDef != nullptr && first->FormatTag(false) == begin) {
        if (first->mate == nullptr) {
            StackEntry* rootEnd = PushTag(end);
            if (rootEnd == nullptr) {
                DecodeEntities();
                return -1;
            }
            // The appended end closes the root even when an unpaired root end lies before it.
            if (rootEnd->mate != nullptr && rootEnd->mate != first) rootEnd->mate->mate = nullptr;
            rootEnd->mate = first;
            first->mate = rootEnd;
            rootEnd->parent = nullptr;
            InsertString(length_, end, true, true, nullptr);
            result = 1;
        }
        // Text before the root goes inside it, where the file written and read again has it:
        // a head takes everything up to the root tag.
        if (!IsMarkerAt(0) && RemoveMarkerOf(first) != 0) {
            InsertString(0, first->GetMarker(), true, true, nullptr);
            result = 1;
        }
    } else {
        StackEntry* b = InsertTagBefore(first, begin, true);
        StackEntry* e = b != nullptr ? PushTag(end) : nullptr;
        if (e == nullptr) {
            DecodeEntities();
            return -1;
        }
        if (e->mate != nullptr && e->mate != b) e->mate->mate = nullptr;
        b->mate = e;
        e->mate = b;
        e->parent = nullptr;
        InsertString(0, begin, true, true, nullptr);
        InsertString(length_, end, true, true, nullptr);
        result = 1;
    }
    for (StackEntry* e = Head(); e != nullptr;) {
        StackEntry* before = e->previous;
        // A pair without a parent lies outside the root, so its tags go and its text stays. The
        // root's own end has no parent either, but its mate is the head, which spares it.
        if (e->parent == nullptr && e != Head() && e->mate != nullptr && e->mate != Head()) {
            StackEntry* mate = e->mate;
            RemoveMarkerOf(e);
            RemoveMarkerOf(mate);
            // The previous entry noted above may be the mate that is deleted here, so the walk
            // goes on from the entry this call returns.
            before = DeleteRepairedEntry(e, true);
            e = before != nullptr ? before->next : Head();
            result = 1;
            continue;
        }
        if (e->mate == nullptr && e->tagDef != nullptr && !e->IsEmptyTag()) {
            RemoveMarkerOf(e);
            before = DeleteRepairedEntry(e, false);
            e = before != nullptr ? before->next : Head();
            result = 1;
            continue;
        }
        // Handles an end that comes right after its parent's end in the list: "<p><b>one</p></b>"
        // becomes "<p><b>one</b></p>". The two markers trade places in the bytes, and any text
        // between them stays where it is.
        if (e->IsEnd() && e->parent != nullptr && e->previous != nullptr && e->previous == e->parent->mate &&
            !e->IsDeleted() && !e->previous->IsDeleted()) {
            StackEntry* parentEnd = e->previous;
            std::string a = parentEnd->GetMarker(), b = e->GetMarker();
            std::size_t pa = View().find(a), pb = View().find(b);
            if (pa != std::string_view::npos && pb != std::string_view::npos) {
                std::memcpy(text_ + pa, b.data(), b.size());
                std::memcpy(text_ + pb, a.data(), a.size());
                // Both neighbours are noted before either entry is unlinked, since the links are
                // cleared below and the pair then goes back in swapped order.
                StackEntry* p = parentEnd->previous;
                StackEntry* n = e->next;
                EntryRemoved(parentEnd, p, e);
                EntryRemoved(e, parentEnd, n);
                parentEnd->previous = nullptr;
                parentEnd->next = nullptr;
                e->previous = nullptr;
                e->next = nullptr;
                LinkEntry(p, e, n);
                LinkEntry(e, parentEnd, n);
                result = 1;
            }
        }
        e = e->next;
    }
    if (RemoveCrossingPairs()) result = 1;
    // Removed entries leave the parents of what followed them as they stood: the pairing is
    // made again, as reading the repaired file would make it.
    if (result != 0) LinkMates();
    DecodeEntities();
    return result;
}

// Keeps a stack of open begins; an end that does not close the top one marks a crossing. In
// "<r><b><i></b></i></r>" the end of b meets i on top, so the b pair goes and i stays. Each pass
// removes one pair and starts over with a fresh stack, so no deleted entry is left on it, and the
// passes end when none crosses.
bool TSGMLBuffer::RemoveCrossingPairs() {
    bool removed = false;
    for (bool again = true; again;) {
        again = false;
        std::vector<StackEntry*> open;
        for (StackEntry* e = Head(); e != nullptr; e = e->next) {
            if (e->mate == nullptr || e->IsEmptyTag()) continue;
            if (e->IsBegin()) {
                open.push_back(e);
                continue;
            }
            if (!open.empty() && open.back() == e->mate) {
                open.pop_back();
                continue;
            }
            // An element that crosses another loses its tags; its text stays. The root is
            // kept: what crosses its end is the element still open there.
            StackEntry* begin = e->mate == Head() && !open.empty() ? open.back() : e->mate;
            // The end that goes must belong to the chosen begin, which is not the end just met
            // when that one closes the root.
            e = begin->mate;
            RemoveMarkerOf(begin);
            RemoveMarkerOf(e);
            DeleteStackEntry(begin, true);
            removed = again = true;
            break;
        }
    }
    if (removed) LinkMates();
    return removed;
}

}  // namespace editor
