// The in-cell editor's commands on its selection: the revision commands (only the
// selected text's revisions are carried out or taken back), Change Case, replacing the
// selection, the one-step undo, and the attributes and open tags other commands read.
#include <algorithm>

#include "editor/core/case_change.h"
#include "editor/core/table_grid.h"
#include "editor/table/cell_editor.h"

namespace editor::table {
namespace {

constexpr std::string_view kAddBegin = "<ADD>";
constexpr std::string_view kAddEnd = "</ADD>";

// Every element of the name removed with its text.
std::string WithoutElements(std::string text, std::string_view begin, std::string_view end) {
    for (std::size_t at = text.find(begin); at != std::string::npos; at = text.find(begin, at)) {
        const std::size_t close = text.find(end, at);
        if (close == std::string::npos) break;
        text.erase(at, close + end.size() - at);
    }
    return text;
}

// Every tag of the name removed, the text kept.
std::string WithoutTags(std::string text, std::string_view name) {
    for (std::size_t at = text.find('<'); at != std::string::npos; at = text.find('<', at)) {
        const std::size_t gt = text.find('>', at);
        if (gt == std::string::npos) break;
        if (TagNameAt(text, at) == name) {
            text.erase(at, gt + 1 - at);
        } else {
            ++at;
        }
    }
    return text;
}

// The last begin tag of the name among open tags ("<DEL DATE=..>"), else the bare one.
std::string LastBeginTag(const std::string& open, std::string_view name) {
    std::string found = "<" + std::string(name) + ">";
    for (std::size_t at = open.find('<'); at != std::string::npos; at = open.find('<', at + 1)) {
        const std::size_t gt = open.find('>', at);
        if (gt != std::string::npos && open[at + 1] != '/' && TagNameAt(open, at) == name)
            found = open.substr(at, gt + 1 - at);
    }
    return found;
}

}  // namespace

std::string QMCUGEdit::GetAttributeValue(std::string_view beginTag, std::string_view name) {
    const std::string key = std::string(name) + "=";
    const std::size_t at = beginTag.find(key);
    const std::size_t open = at == std::string_view::npos ? at : beginTag.find('"', at + key.size());
    const std::size_t close = open == std::string_view::npos ? open : beginTag.find('"', open + 1);
    if (close == std::string_view::npos) return {};
    return std::string(beginTag.substr(open + 1, close - open - 1));
}

std::vector<std::string> QMCUGEdit::OpenTagNames() const {
    std::vector<std::string> names;
    for (std::size_t at = openAtStart_.find('<'); at != std::string::npos; at = openAtStart_.find('<', at + 1))
        names.emplace_back(TagNameAt(openAtStart_, at));
    std::reverse(names.begin(), names.end());
    return names;
}

// The selected part of an ADD open at the start, up to its end tag, is added text too
// and goes; of one open at the end, the part from its begin tag, and the element begins
// again after the selection. Added text wholly selected keeps only its unmatched tags.
void QMCUGEdit::DeleteAddedRevisions() {
    const int open = IsInsideTag("<ADD");
    std::string middle = text_.substr(start_, end_ - start_);
    std::string head;
    std::string reopen;
    if ((open & 1) != 0) {
        const std::size_t close = middle.find(kAddEnd);
        if (close == std::string::npos) {
            const std::string kept = UnmatchedTags(middle);
            Replace(start_, end_, kept);
            end_ = start_ + kept.size();
            return;
        }
        head = UnmatchedTags(std::string_view(middle).substr(0, close));
        middle.erase(0, close);
    }
    if ((open & 2) != 0) {
        const std::size_t begin = middle.rfind(kAddBegin);
        if (begin != std::string::npos) {
            reopen = std::string(kAddBegin) + UnmatchedTags(std::string_view(middle).substr(begin + kAddBegin.size()));
            middle.erase(begin);
        }
    }
    const std::string kept = head + WithoutElements(middle, kAddBegin, kAddEnd);
    Replace(start_, end_, kept + reopen);
    end_ = start_ + kept.size();
}

// The DEL tags of the selection go; a DEL open at the start ends before it and one open at
// the end begins again after it, so only the selected text is restored.
void QMCUGEdit::UndeleteRevisions() {
    const int open = IsInsideTag("<DEL");
    const std::string before = (open & 1) != 0 ? std::string(kDelEnd) : std::string();
    const std::string after = (open & 2) != 0 ? LastBeginTag(openAtEnd_, "DEL") : std::string();
    const std::string kept = WithoutTags(text_.substr(start_, end_ - start_), "DEL");
    Replace(start_, end_, before + kept + after);
    start_ += before.size();
    end_ = start_ + kept.size();
}

bool QMCUGEdit::RevisionCommand(int command) {
    if (!HasSelection()) return false;
    const Change change(*this, false);
    const std::string was = text_;
    if (command == kDeleteAddedRevisions || command == kRemoveAllRevisions) {
        DeleteAddedRevisions();
        UpdateOpenTags();
    }
    if ((command == kUndeleteRevisions || command == kRemoveAllRevisions) && HasSelection()) UndeleteRevisions();
    UpdateOpenTags();
    return text_ != was;
}

void QMCUGEdit::CaseStartFlags(bool& wordStart, bool& sentenceStart) const {
    for (std::size_t p = start_; p > 0;) {
        --p;
        const std::size_t tag = TagStartBefore(p);
        if (tag != std::string::npos) {
            p = tag;
        } else if (LookBackForCase(text_[p], wordStart, sentenceStart)) {
            return;
        }
    }
    wordStart = sentenceStart = true;
}

std::string QMCUGEdit::CaseRun(int mode, std::size_t from, std::size_t to, bool& wordStart, bool& sentenceStart) const {
    const std::string open = from == start_ ? openAtStart_ : UnmatchedTags(std::string_view(text_).substr(0, from));
    const std::string old = text_.substr(from, to - from);
    if (open.find("<DEL") != std::string::npos) return old;
    std::string changed = old;
    ApplyCaseChange(mode, changed, wordStart, sentenceStart);
    if (!marking_ || open.find("<ADD") != std::string::npos || changed == old) return changed;
    return std::string(kAddBegin) + changed + std::string(kAddEnd) + "<DEL>" + old + std::string(kDelEnd);
}

bool QMCUGEdit::ChangeCase(int mode) {
    if (!HasSelection()) return false;
    const Change change(*this, false);
    bool word = false;
    bool sentence = false;
    if (mode == kTitleCase || mode == kSentenceCase) CaseStartFlags(word, sentence);
    std::string out;
    std::size_t run = start_;
    for (std::size_t at = start_;;) {
        const std::size_t tagEnd = at < end_ ? TagEndAt(at) : std::string::npos;
        if (at < end_ && (tagEnd == std::string::npos || tagEnd > end_)) {
            ++at;
            continue;
        }
        if (at > run) out += CaseRun(mode, run, at, word, sentence);
        if (at >= end_) break;
        out.append(text_, at, tagEnd - at);
        at = run = tagEnd;
    }
    Replace(start_, end_, out);
    SetSel(start_, start_);
    return true;
}

void QMCUGEdit::ReplaceSelection(std::string_view text, std::size_t caret) {
    const Change change(*this, false);
    const std::size_t from = start_;
    Replace(start_, end_, text);
    const std::size_t at = from + std::min(caret, text.size());
    SetSel(at, at);
}

bool QMCUGEdit::Undo() {
    if (!undo_) return false;
    Snapshot now{text_, start_, end_};
    text_ = std::move(undo_->text);
    const std::size_t start = undo_->start;
    const std::size_t end = undo_->end;
    undo_ = std::move(now);
    typing_ = false;
    SetSel(start, end);
    return true;
}

}  // namespace editor::table
