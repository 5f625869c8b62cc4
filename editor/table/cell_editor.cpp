/*
 * Turns keys and commands into edits of one string, text_, with a selection given as two offsets
 * into it. An editing method opens a Change, which snapshots the state, then edits through
 * Replace, which makes that snapshot the undo step, and ends with SetSel or UpdateOpenTags. Those
 * two refresh the cached lists of tags open at both ends, from which IsInsideTag decides whether
 * text is being added, is already deleted or is plain. Deleting runs through DeleteAtCaret and
 * DeleteSelection, which under revision marking wrap text in DEL by way of InsertTag instead of
 * removing it.
 */
#include "editor/table/cell_editor.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "editor/core/table_grid.h"
#include "platform/ui.h"

namespace editor::table {
namespace {

// Equals the length of "<ADD>" and "<DEL>": with fewer characters before the caret, or inside the
// selection, no whole tag of either kind fits there, so UpdateOpenTags spares itself the scan.
constexpr std::size_t kShortSelection = 5;
constexpr std::string_view kDelBegin = "<DEL>";
constexpr std::string_view kTaiOption = "<TAI OPT=";

std::string Trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") + 1 - first);
}

// The items of a TAI begin tag's OPT list.
std::vector<std::string> OptionItems(const std::string& tag) {
    std::vector<std::string> items;
    const std::size_t open = tag.find('"');
    const std::size_t close = open == std::string::npos ? std::string::npos : tag.find('"', open + 1);
    if (close == std::string::npos) return items;
    const std::string list = tag.substr(open + 1, close - open - 1);
    // Running to from == list.size() handles the last item, whose missing comma is clamped to the
    // list's end. Empty items are skipped, so "A,,B" gives A and B.
    for (std::size_t from = 0; from <= list.size();) {
        const std::size_t comma = std::min(list.find(',', from), list.size());
        if (comma > from) items.push_back(list.substr(from, comma - from));
        from = comma + 1;
    }
    return items;
}

std::string OptionTag(const std::vector<std::string>& items) {
    std::string tag = std::string(kTaiOption) + "\"";
    for (std::size_t i = 0; i < items.size(); ++i) tag += (i > 0 ? "," : "") + items[i];
    return tag + "\">";
}

// A pattern cut after the tag's name: "<TAI OPT=" is looked for as "<TAI".
std::string_view PatternName(std::string_view pattern) {
    const std::size_t cut = pattern.find_first_of("> /\"", 1);
    return pattern.substr(0, cut);
}

}  // namespace

QMCUGEdit::Change::Change(QMCUGEdit& edit, bool typing) : edit_(edit) {
    // Methods with a Change of their own call one another, so the outermost one alone takes the
    // snapshot and a whole command undoes in one step.
    if (edit_.changeDepth_++ > 0) return;
    edit_.pending_ = Snapshot{edit_.text_, edit_.start_, edit_.end_};
    edit_.pendingTyping_ = typing;
}

QMCUGEdit::Change::~Change() {
    // A snapshot still pending here means that nothing was replaced; dropping it leaves the
    // earlier undo step in place after a key that changed nothing.
    if (--edit_.changeDepth_ == 0) edit_.pending_.reset();
}

void QMCUGEdit::SetText(std::string editing) {
    text_ = std::move(editing);
    undo_.reset();
    typing_ = false;
    // Must come after the new text is stored, since SetSel clamps to its size and rebuilds the
    // open-tag lists from it.
    SetSel(0, 0);
}

void QMCUGEdit::SetSel(std::size_t start, std::size_t end) {
    start_ = std::min(start, text_.size());
    end_ = std::min(end, text_.size());
    if (start_ > end_) std::swap(start_, end_);
    UpdateOpenTags();
}

bool QMCUGEdit::UpdateOpenTags() {
    // Each list is computed from the text's beginning up to that end of the selection, so it holds
    // the tags not yet closed at that point. A selection too short to hold an ADD or DEL tag
    // shares the start's list.
    openAtStart_ = start_ >= kShortSelection ? UnmatchedTags(std::string_view(text_).substr(0, start_)) : std::string();
    openAtEnd_ =
        end_ - start_ < kShortSelection ? openAtStart_ : UnmatchedTags(std::string_view(text_).substr(0, end_));
    return !openAtStart_.empty() || !openAtEnd_.empty();
}

int QMCUGEdit::IsInsideTag(std::string_view pattern) const {
    const std::string_view name = PatternName(pattern);
    // Reads the cached lists, so after a bare Replace the answer is stale until SetSel or
    // UpdateOpenTags has run.
    return (openAtStart_.find(name) != std::string::npos ? 1 : 0) +
           (openAtEnd_.find(name) != std::string::npos ? 2 : 0);
}

std::size_t QMCUGEdit::TagEndAt(std::size_t at) const {
    if (at >= text_.size() || text_[at] != '<') return std::string::npos;
    const std::size_t edge = TagSpanAt(text_, at + 1, known_);
    // TagSpanAt handing back the position it was given is taken to mean that no known tag starts
    // here, so a plain '<' in the text counts as a character.
    if (edge == at + 1) return std::string::npos;
    return text_.find('>', at) + 1;
}

std::size_t QMCUGEdit::TagStartBefore(std::size_t at) const {
    if (at >= text_.size() || text_[at] != '>' || at == 0) return std::string::npos;
    const std::size_t lt = text_.rfind('<', at);
    // Checking forwards from the '<' proves that the tag ends exactly here; a loose '>' in the
    // text is not mistaken for a tag's end. With B known, the '>' at 3 in "x<B>y" leads back to 1.
    return lt != std::string::npos && TagEndAt(lt) == at + 1 ? lt : std::string::npos;
}

void QMCUGEdit::Replace(std::size_t from, std::size_t to, std::string_view with) {
    if (pending_) {
        // While typing follows typing, the older undo step is kept, so a row of characters goes
        // back together. Any other change puts its own snapshot there.
        if (!(pendingTyping_ && typing_)) undo_ = std::move(pending_);
        typing_ = pendingTyping_;
        // Moving from an optional leaves it engaged, so without the reset a second Replace in the
        // same change would store an emptied snapshot. Selection and open tags are left for the
        // caller to update.
        pending_.reset();
    }
    text_.replace(from, to - from, with);
}

void QMCUGEdit::OnChar(char c) {
    if (IsInsideTag("<DEL") != 0) return;
    // Replacing a selection does not count as typing, so it starts an undo step of its own. The
    // snapshot is taken before Backspace moves the caret, and undo brings the old caret back.
    const Change change(*this, c != kBackspace && !HasSelection());
    // The cast matters where char is signed: characters above 127 would be negative and fail the
    // test for printable ones.
    if ((c == kBackspace || static_cast<unsigned char>(c) >= 32) && HasSelection()) {
        // Under marking, what remains of the selection stays as DEL text with the caret in front
        // of it, so the typed character lands before the deleted text.
        DeleteSelection();
        if (c == kBackspace) return;
    }
    if (c == kBackspace) {
        if (start_ == 0) return;
        const std::size_t tag = TagStartBefore(start_ - 1);
        // Backspace is done as a Delete from one character, or one whole known tag, further left;
        // backspace_ tells DeleteAtCaret to leave the caret in front of what it handled.
        SetSel(tag != std::string::npos ? tag : start_ - 1, tag != std::string::npos ? tag : start_ - 1);
        backspace_ = true;
        if (!DeleteAtCaret()) Replace(start_, start_ + 1, "");
        backspace_ = false;
        UpdateOpenTags();
        return;
    }
    // Typed text with revision marking on always ends up inside an ADD element: the tags
    // open at the caret decide, each time.
    if (marking_ && static_cast<unsigned char>(c) >= 32 && IsInsideTag("<ADD") == 0) {
        Replace(start_, end_, "<ADD>" + std::string(1, c) + "</ADD>");
        // Five characters of "<ADD>" plus the typed one put the caret before "</ADD>". The next
        // character then finds ADD open and takes the plain path: "<ADD>x</ADD>" becomes
        // "<ADD>xy</ADD>".
        SetSel(start_ + 6, start_ + 6);
        return;
    }
    Replace(start_, end_, std::string(1, c));
    SetSel(start_ + 1, start_ + 1);
}

void QMCUGEdit::OnDelete() {
    const Change change(*this, false);
    // False means a plain character is still to be deleted; the size check makes Delete at the end
    // of the text do nothing.
    if (!DeleteAtCaret() && start_ < text_.size()) {
        Replace(start_, start_ + 1, "");
        UpdateOpenTags();
    }
}

void QMCUGEdit::OnEnter() {
    if (IsInsideTag("<DEL") != 0) return;
    const Change change(*this, false);
    DeleteSelection();
    Replace(start_, end_, "\r\n");
    SetSel(start_ + 2, start_ + 2);
}

void QMCUGEdit::OnLeft(bool shift) {
    EndTyping();
    // No anchor side is kept: shift moves the start here and the end in OnRight, so neither key
    // shrinks a selection. Without shift both keys step from the selection's end.
    const std::size_t from = shift ? start_ : end_;
    const std::size_t tag = from > 0 ? TagStartBefore(from - 1) : std::string::npos;
    const std::size_t to = tag != std::string::npos ? tag : from > 0 ? from - 1 : 0;
    if (shift) SetSel(to, end_);
    else SetSel(to, to);
}

void QMCUGEdit::OnRight(bool shift) {
    EndTyping();
    const std::size_t tagEnd = TagEndAt(end_);
    const std::size_t to = tagEnd != std::string::npos ? tagEnd : std::min(end_ + 1, text_.size());
    if (shift) SetSel(start_, to);
    else SetSel(to, to);
}

bool QMCUGEdit::DeleteAtCaret() {
    const Change change(*this, false);
    if (HasSelection()) {
        DeleteSelection();
        return true;
    }
    if (IsInsideTag("<DEL") != 0) {
        // Returning true stops the caller from deleting the character plainly, so deleted text
        // stays as it is.
        beeped = true;
        return true;
    }
    const std::size_t at = start_;
    if (at >= text_.size()) return backspace_;
    const std::size_t tagEnd = TagEndAt(at);
    const bool insideAdd = IsInsideTag("<ADD") != 0;
    if (marking_ && !insideAdd) {
        if (tagEnd == std::string::npos) {
            const char c = text_[at];
            // Delete right after a DEL element pulls the next character into it, so repeated
            // Deletes grow one element. In "<DEL>a</DEL>b" with the caret at 12, positions 6 to 13
            // become "b</DEL>", giving "<DEL>ab</DEL>" and the caret at 13.
            if (!backspace_ && at >= kDelEnd.size() &&
                text_.compare(at - kDelEnd.size(), kDelEnd.size(), kDelEnd) == 0) {
                Replace(at - kDelEnd.size(), at + 1, std::string(1, c) + std::string(kDelEnd));
                SetSel(at + 1, at + 1);
            } else if (backspace_ && text_.compare(at + 1, kDelBegin.size(), kDelBegin) == 0) {
                Replace(at, at + 1 + kDelBegin.size(), std::string(kDelBegin) + c);
                SetSel(at, at);
            } else {
                SetSel(at, at + 1);
                InsertTag(kDelBegin, true);
                // Delete has to leave the caret behind the new end tag, where the next Delete
                // finds "</DEL>" just before it and extends the element.
                const std::size_t after = text_.find(kDelEnd, at) + kDelEnd.size();
                SetSel(backspace_ ? at : after, backspace_ ? at : after);
            }
        } else {
            // A tag whose partner lies elsewhere comes back from InsertTag unchanged, so for it
            // the key just moves the caret across.
            SetSel(at, tagEnd);
            InsertTag(kDelBegin, true);
            SetSel(backspace_ ? at : tagEnd, backspace_ ? at : tagEnd);
        }
        return true;
    }
    // Inside added text the ADD tags themselves are stepped over, which keeps the element whole;
    // other tags there are removed below.
    if (marking_ && tagEnd != std::string::npos && TagNameAt(text_, at) == "ADD") {
        SetSel(backspace_ ? at : tagEnd, backspace_ ? at : tagEnd);
        return true;
    }
    if (tagEnd == std::string::npos) return false;
    const std::size_t partner = FindMatchingTag(text_, at);
    const std::size_t partnerEnd = partner != std::string::npos ? text_.find('>', partner) : std::string::npos;
    if (partner != std::string::npos && partnerEnd != std::string::npos) {
        const std::size_t first = std::min(at, partner);
        // The later of the two tags is removed first, so the offset of the earlier one still
        // holds. For "<B>x</B>" with the caret at 0, positions 4 to 8 go before 0 to 3, leaving
        // "x".
        if (partner > at) {
            Replace(partner, partnerEnd + 1, "");
            Replace(at, tagEnd, "");
        } else {
            Replace(at, tagEnd, "");
            Replace(partner, partnerEnd + 1, "");
        }
        SetSel(first, first);
    } else {
        Replace(at, tagEnd, "");
        SetSel(at, at);
    }
    return true;
}

void QMCUGEdit::DeleteSelection() {
    if (!HasSelection() || IsInsideTag("<DEL") != 0) return;
    const Change change(*this, false);
    if (marking_) {
        // Text that was itself added is removed outright and the rest is then marked: selecting
        // "ab<ADD>c</ADD>" leaves "<DEL>ab</DEL>". If nothing remains selected, the open tags
        // still need refreshing, as DeleteAddedRevisions sets end_ directly.
        DeleteAddedRevisions();
        if (HasSelection()) {
            const std::size_t from = start_;
            InsertTag(kDelBegin, true);
            SetSel(from, from);
        } else {
            UpdateOpenTags();
        }
        return;
    }
    // Tags with a partner outside the selection are put back so that the partner is not orphaned:
    // deleting "a<B>b" from "a<B>bc</B>" leaves "<B>c</B>".
    const std::string kept = UnmatchedTags(std::string_view(text_).substr(start_, end_ - start_));
    Replace(start_, end_, kept);
    SetSel(start_, start_);
}

void QMCUGEdit::InsertText(std::string_view text, const KnownTag& cellTag) {
    const Change change(*this, false);
    if (HasSelection()) DeleteSelection();
    std::string out;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        if (c == '\t') {
            out += "   ";
        } else if (c == '\n' || c == '\x14') {
            out += "\r\n";
        } else if (static_cast<unsigned char>(c) < 32) {
            continue;
        } else if (c == '<' && known_(text.substr(at + 1))) {
            const std::size_t gt = text.find('>', at);
            const std::string_view tag = text.substr(at, gt + 1 - at);
            const bool empty = tag.size() >= 2 && tag[tag.size() - 2] == '/';
            // The partner is looked for in the inserted text alone. A tag that fails is dropped
            // without its text, so "x<B>y" goes in as "xy".
            if (cellTag(text.substr(at + 1)) && (empty || FindMatchingTag(text, at) != std::string_view::npos)) {
                out += tag;
            }
            at = gt;
        } else {
            out += c;
        }
    }
    if (marking_ && !out.empty()) {
        // Revisions that came with the text are carried out before wrapping, so they do not end up
        // nested in the new ADD element.
        ExecuteCellRevisions(out);
        if (IsInsideTag("<ADD") == 0) out = "<ADD>" + out + "</ADD>";
    }
    Replace(start_, start_, out);
    SetSel(start_ + out.size(), start_ + out.size());
}

bool QMCUGEdit::InsertTag(std::string_view beginTag, bool merge) {
    // The end tag is built from the name alone, so a begin tag with attributes still gets a plain
    // end tag.
    const std::string name(beginTag.empty() || beginTag[0] != '<' ? std::string_view() : TagNameAt(beginTag, 0));
    if (name.empty()) return false;
    const std::string endTag = "</" + name + ">";
    const Change change(*this, false);
    if (!HasSelection()) {
        Replace(start_, start_, std::string(beginTag) + endTag);
        SetSel(start_ + beginTag.size(), start_ + beginTag.size());
        return true;
    }
    std::string out;
    std::string pending;
    const auto wrap = [&] {
        // Called before each tag that must stay outside the new element. Wrapping "a</B>b" in DEL,
        // with the B begun earlier, gives "<DEL>a</DEL></B><DEL>b</DEL>"; the emptiness check
        // avoids elements around nothing.
        if (!pending.empty()) out += std::string(beginTag) + pending + endTag;
        pending.clear();
    };
    for (std::size_t at = start_; at < end_;) {
        const std::size_t tagEnd = TagEndAt(at);
        if (tagEnd == std::string::npos || tagEnd > end_) {
            pending += text_[at++];
            continue;
        }
        const std::string tag = text_.substr(at, tagEnd - at);
        const bool empty = tag.size() >= 2 && tag[tag.size() - 2] == '/';
        const std::size_t partner = empty ? at : FindMatchingTag(text_, at);
        const bool partnerInside = partner != std::string::npos && partner >= start_ && partner < end_;
        if (empty || partnerInside) {
            const bool same = tag[1] == '/' ? tag == endTag : TagNameAt(tag, 0) == name;
            // Merging drops inner tags of the same name, so the element does not nest:
            // "a<DEL>b</DEL>c" becomes "<DEL>abc</DEL>".
            if (!(merge && !empty && same)) pending += tag;
        } else {
            wrap();
            out += tag;
        }
        at = tagEnd;
    }
    wrap();
    const std::size_t from = start_;
    Replace(start_, end_, out);
    SetSel(from, from + out.size());
    return true;
}

std::string QMCUGEdit::CopySelection(bool stripAll) const {
    if (!HasSelection()) return {};
    const std::string_view selected = std::string_view(text_).substr(start_, end_ - start_);
    std::string out;
    for (std::size_t at = 0; at < selected.size();) {
        const std::size_t tagEnd = TagEndAt(start_ + at);
        if (tagEnd == std::string::npos || tagEnd > end_) {
            out += selected[at++];
            continue;
        }
        const std::string_view tag = selected.substr(at, tagEnd - start_ - at);
        const bool empty = tag.size() >= 2 && tag[tag.size() - 2] == '/';
        // Searching the selected part alone makes a partner outside it count as missing, which
        // drops the tag from the copy.
        const bool kept = empty || FindMatchingTag(selected, at) != std::string_view::npos;
        if (kept) out += tag;
        at = tagEnd - start_;
    }
    // Has to precede the stripping: once the DEL tags were gone, deleted text could no longer be
    // told from the rest.
    ExecuteCellRevisions(out);
    if (!stripAll) return out;
    std::string plain;
    for (std::size_t at = 0; at < out.size(); ++at) {
        if (out[at] == '<' && known_(std::string_view(out).substr(at + 1))) {
            at = out.find('>', at);
        } else {
            plain += out[at];
        }
    }
    return plain;
}

std::size_t QMCUGEdit::FindTaiOption(bool last, bool atStart) const {
    const std::size_t at = atStart ? start_ : end_;
    std::size_t found = std::string::npos;
    for (std::size_t p = text_.find(kTaiOption); p != std::string::npos && p < at; p = text_.find(kTaiOption, p + 1)) {
        const std::size_t partner = FindMatchingTag(text_, p);
        // An element closed before the position is passed over; one whose end tag starts right at
        // it still counts as open. Without last the search stops at the outermost element, with it
        // each later hit replaces the one before.
        if (partner != std::string::npos && partner < at) continue;
        found = p;
        if (!last) break;
    }
    return found;
}

void QMCUGEdit::ReplaceBeginTag(std::size_t at, const std::string& tag, bool atStart) {
    const std::size_t oldEnd = text_.find('>', at) + 1;
    const std::size_t caret = atStart ? start_ : end_;
    Replace(at, oldEnd, tag);
    // A caret behind the tag shifts by the change in length: going from one option "A" to "A,B"
    // lengthens the tag from 13 to 15 characters, so a caret at 20 moves to 22. Adding before
    // subtracting keeps the unsigned sum from wrapping.
    const std::size_t moved = caret >= oldEnd ? caret + tag.size() - (oldEnd - at) : caret;
    SetSel(moved, moved);
}

bool QMCUGEdit::AddTailoringOption(std::string_view option, bool last, bool atStart) {
    const std::size_t at = FindTaiOption(last, atStart);
    if (option.empty() || at == std::string::npos) return false;
    const Change change(*this, false);
    std::vector<std::string> items = OptionItems(text_.substr(at, text_.find('>', at) + 1 - at));
    items.emplace_back(option);
    ReplaceBeginTag(at, OptionTag(items), atStart);
    return true;
}

bool QMCUGEdit::RemoveTailoringOption(std::string_view options, bool last, bool atStart) {
    const std::size_t at = FindTaiOption(last, atStart);
    if (at == std::string::npos) return false;
    const Change change(*this, false);
    std::vector<std::string> items = OptionItems(text_.substr(at, text_.find('>', at) + 1 - at));
    bool missing = false;
    // The quotes let OptionItems split the caller's list just like a tag's. Options that are found
    // are removed even when others are missing.
    for (const std::string& option : OptionItems("\"" + std::string(options) + "\"")) {
        const auto it = std::find(items.begin(), items.end(), option);
        if (it == items.end()) {
            missing = true;
        } else {
            items.erase(it);
        }
    }
    if (missing) {
        ui::ShowMessage("Could not remove all specified tailoring options. ", "Error Removing Tailoring Option",
                        win::MB_OK | win::MB_ICONERROR);
    }
    if (!items.empty()) {
        ReplaceBeginTag(at, OptionTag(items), atStart);
        return true;
    }
    // No option left: the TAI tags go, their text stays, whatever the marking.
    const bool marking = marking_;
    // With marking on, DeleteAtCaret would keep the TAI tags; switched off, it takes the path that
    // removes a tag together with its partner. The enclosing Change makes both removals one undo
    // step.
    marking_ = false;
    SetSel(at, at);
    DeleteAtCaret();
    marking_ = marking;
    ui::ShowMessage("Removing all the options in this tailoring tag removed the entire tag.", "Removed Tailoring Tag",
                    win::MB_OK | win::MB_ICONERROR);
    return true;
}

std::string QMCUGEdit::GetTailoringOptions(bool last, bool atStart) const {
    const std::size_t at = FindTaiOption(last, atStart);
    if (at == std::string::npos) return {};
    // The extra 1 skips the opening quote, so the list comes back as written, commas included.
    const std::size_t from = at + kTaiOption.size() + 1;
    const std::size_t quote = text_.find('"', from);
    return quote == std::string::npos ? std::string() : text_.substr(from, quote - from);
}

std::pair<std::string, std::string> QMCUGEdit::GetElementText(std::string_view name) const {
    if (start_ == 0 || name.empty()) return {};
    const std::string begin = "<" + std::string(name);
    // Stops at 0 because at - 1 would wrap to npos and make rfind start over from the end of the
    // text, without end.
    for (std::size_t at = text_.rfind(begin, start_ - 1); at != std::string::npos;
         at = at == 0 ? std::string::npos : text_.rfind(begin, at - 1)) {
        const std::size_t gt = text_.find('>', at);
        const char after = at + begin.size() < text_.size() ? text_[at + begin.size()] : '\0';
        // The character after the name must end it, so looking for "P" does not stop at "<PARA>".
        if (gt == std::string::npos || (after != '>' && after != ' ')) continue;
        const std::size_t partner = FindMatchingTag(text_, at);
        if (partner == std::string::npos || partner < start_) return {};
        std::string inner;
        for (std::size_t p = gt + 1; p < partner;) {
            const std::size_t tagEnd = TagEndAt(p);
            if (tagEnd != std::string::npos) {
                p = tagEnd;
            } else {
                inner += text_[p++];
            }
        }
        return {Trimmed(inner), text_.substr(at, gt + 1 - at)};
    }
    return {};
}

}  // namespace editor::table
