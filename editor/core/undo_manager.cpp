/*
 * Records edits of a document as nodes and replays them backwards or forwards. The recording
 * methods either extend the newest node through MergeChar or append a new one through Record,
 * which puts it in the current group. Groups sit in a ring of kGroups slots: current_ is the
 * newest undoable one, count_ tells how many can be undone, and redo_ stacks the slots already
 * undone. Undo and Redo hand a whole group to Replay, which calls the nodes and reports to the
 * document where its text changed. A new edit empties redo_, so redo works only directly after
 * undos.
 */
#include "editor/core/undo_manager.h"

#include <algorithm>

#include "editor/core/qm_editor_doc.h"

namespace editor {

namespace {

// kDelString and kAddTag share the value 4, so the kind alone does not tell these records apart.
// Replay does not depend on it, because the node's class decides what is done.
enum Kind {
    kAddString = 1,
    kAddChar = 2,
    kDelString = 4,
    kAddTag = 4,
    kDelChar = 5,
    kDelTag = 6,
    kBackSpace = 7,
    kOverStrike = 8,
    kCellEdit = 16
};

// Only plain ASCII from space to tilde may extend a run; a tab or line break starts a record of
// its own.
bool Printable(char c) { return c >= 32 && c <= 126; }

// Inserted text (a string or a run of typed characters): nothing is stored until undone.
class UndoAddStringNode : public UndoNode {
public:
    UndoAddStringNode(int kind, std::uint32_t position, std::uint32_t length) : UndoNode(kind, position, length) {}
    int Undo(CQMEditorDoc& doc, std::uint32_t& p) override {
        p = position;
        const int at = static_cast<int>(position);
        // The text is read at the time of the undo, so characters merged into the run since it was
        // recorded are included. The length is cut at the end of the document: position 10 and
        // length 5 in a text of 12 take 2 characters.
        copy_.assign(doc.Text() + at, static_cast<std::size_t>(std::min<std::int64_t>(length, doc.Length() - at)));
        doc.RemoveText(at, static_cast<int>(copy_.size()));
        return at;
    }
    int Redo(CQMEditorDoc& doc, std::uint32_t& p) override {
        p = position;
        doc.PutString(static_cast<int>(position), copy_, true);
        copy_.clear();
        return static_cast<int>(position);
    }

private:
    // Filled only between an Undo and the following Redo.
    std::string copy_;
};

// Removed text kept as a copy: a deleted string or a run of Delete, Backspace (stored most
// recent last) or overwritten characters.
class UndoTextNode : public UndoNode {
public:
    // The base is constructed before the member, so text.size() is read before the move empties
    // the parameter.
    UndoTextNode(int kind, std::uint32_t position, std::string text)
        : UndoNode(kind, position, static_cast<std::uint32_t>(text.size())), text(std::move(text)) {}
    int Undo(CQMEditorDoc& doc, std::uint32_t& p) override {
        p = position;
        const int at = static_cast<int>(position);
        if (kind == kOverStrike) {
            doc.PutString(at, text, false);
            return at;
        }
        std::string restored = text;
        // Backspacing over "abc" from its end stores "cba", so the run is turned round before it
        // goes back. The offset returned lies behind the restored text: position 5 and length 3
        // give 8.
        if (kind == kBackSpace) std::reverse(restored.begin(), restored.end());
        doc.PutString(at, restored, true);
        return kind == kBackSpace ? at + static_cast<int>(length) : at;
    }
    int Redo(CQMEditorDoc& doc, std::uint32_t& p) override {
        p = position;
        const int at = static_cast<int>(position);
        if (kind == kOverStrike) {
            doc.PutString(at, text, false);
        } else {
            // Relies on length matching text.size(), which MergeChar keeps true by growing both
            // together.
            doc.RemoveText(at, static_cast<int>(length));
        }
        return at;
    }

    // Public because MergeChar appends to it.
    std::string text;
};

// An inserted tag (the element held while it is out of the text) or a removed one.
class UndoTagNode : public UndoNode {
public:
    // A removed tag arrives with its element in held and an empty marker, an inserted one with its
    // marker and no element.
    UndoTagNode(int kind, std::uint32_t position, std::string marker, StackEntry* held)
        : UndoNode(kind, position, kMarkerLength), marker_(std::move(marker)), held_(held) {}
    // A non-null held_ is an element outside the text that belongs to this node. Copying is
    // disabled since two nodes would delete the same element.
    ~UndoTagNode() override { delete held_; }
    UndoTagNode(const UndoTagNode&) = delete;
    UndoTagNode& operator=(const UndoTagNode&) = delete;
    int Undo(CQMEditorDoc& doc, std::uint32_t& p) override { return kind == kDelTag ? Insert(doc, p) : Remove(doc, p); }
    int Redo(CQMEditorDoc& doc, std::uint32_t& p) override { return kind == kDelTag ? Remove(doc, p) : Insert(doc, p); }

private:
    int Insert(CQMEditorDoc& doc, std::uint32_t& p) {
        p = position;
        const int at = static_cast<int>(position);
        if (held_ != nullptr) {
            doc.InsertEntryAt(at, held_);
            // The document has the element now; clearing the pointer keeps the destructor from
            // deleting it. The marker is then read back from the text, so that a later Remove asks
            // for the bytes that really stand there.
            held_ = nullptr;
            marker_.assign(doc.Text() + at, kMarkerLength);
        }
        return at;
    }
    int Remove(CQMEditorDoc& doc, std::uint32_t& p) {
        p = position;
        const int at = static_cast<int>(position);
        // Does nothing while the element is already held or the marker is incomplete, as it is for
        // a removed tag that has not been put back yet.
        if (held_ == nullptr && marker_.size() == kMarkerLength) {
            held_ = doc.RemoveEntryAt(at, kMarkerLength, marker_.data());
        }
        return at;
    }

    std::string marker_;
    StackEntry* held_;
};

// The offset of a table's begin marker, 0 when it is not found.
int TableMarker(const CQMEditorDoc& doc, const StackEntry* table) {
    const char* text = doc.Text();
    // Stops at the last offset where a whole marker still fits, so decoding does not run past the
    // end of the text.
    for (int p = 0; p + kMarkerLength <= doc.Length(); ++p) {
        if (text[p] == kBeginKind && DecodeMarker(text + p) == table) return p;
    }
    return 0;
}

// The table records' common part: replayed by their grid only while the grid is still
// the document's; the caret goes to the table.
class UndoGridNode : public UndoNode {
public:
    int Undo(CQMEditorDoc& doc, std::uint32_t& p) override { return AtTable(doc, p, true); }
    int Redo(CQMEditorDoc& doc, std::uint32_t& p) override { return AtTable(doc, p, false); }

protected:
    UndoGridNode(int kind, QMCug* grid) : UndoNode(kind, 0, 0), grid_(grid) {}
    virtual void Replay(QMCug& grid, bool undo) = 0;

private:
    int AtTable(CQMEditorDoc& doc, std::uint32_t& p, bool undo) {
        // Must come before grid_ is used, since the table may have gone since the edit was
        // recorded. The caller's position then stays 0 and layout restarts at the beginning.
        if (!doc.OwnsGrid(grid_)) return 0;
        Replay(*grid_, undo);
        // Looked up on each replay because the node stores no offset for the table; other edits
        // may have moved it.
        const int at = TableMarker(doc, grid_->entry);
        p = static_cast<std::uint32_t>(at);
        return at;
    }

    // Not owned, and possibly stale, so it is used only after OwnsGrid has confirmed it.
    QMCug* grid_;
};

// A cell's text from before an edit (after an undo: from after it), swapped back.
class UndoCellNode : public UndoGridNode {
public:
    UndoCellNode(QMCug* grid, int column, int row, std::string text)
        : UndoGridNode(kCellEdit, grid), column_(column), row_(row), text_(std::move(text)) {}

private:
    // Undo and redo are the same swap. If a cell went from "a" to "b", the node holds "a"; undo
    // writes "a" and keeps "b", and redo writes "b" and keeps "a".
    void Replay(QMCug& grid, bool) override {
        std::string now = grid.CellText(column_, row_);
        grid.SetCellText(column_, row_, text_);
        text_ = std::move(now);
    }

    int column_;
    int row_;
    std::string text_;
};

// A table operation (rows, columns, merges, a column move).
class UndoTableNode : public UndoGridNode {
public:
    UndoTableNode(QMCug* grid, int kind, int column, int row, int column2, int row2,
                  std::unique_ptr<TableRecordData> data)
        : UndoGridNode(kind, grid),
          column_(column),
          row_(row),
          column2_(column2),
          row2_(row2),
          data_(std::move(data)) {}

private:
    void Replay(QMCug& grid, bool undo) override {
        // The node keeps ownership of the data, and the same object is passed in both directions.
        grid.ReplayTableRecord(kind, undo, column_, row_, column2_, row2_, data_.get());
    }

    int column_;
    int row_;
    int column2_;
    int row2_;
    std::unique_ptr<TableRecordData> data_;
};

}  // namespace

UndoManager::UndoManager() = default;

UndoManager::~UndoManager() { Reset(); }

// Destroying the nodes also deletes tag elements they still hold.
void UndoManager::Reset() {
    for (Group& g : groups_) g.clear();
    redo_.clear();
    current_ = count_ = 0;
    newGroup_ = false;
}

void UndoManager::BeginRecord() {
    // A new edit makes the undone groups unreachable. Their nodes stay in their slots until those
    // are cleared for reuse.
    redo_.clear();
    if (count_ == 0) current_ = 0;
    if (newGroup_) {
        // Moves to the next slot, from kGroups - 1 back to 0. When the ring is full, that slot
        // holds the oldest group, which is dropped here while count_ stays at kGroups.
        current_ = (current_ + 1) % kGroups;
        groups_[static_cast<std::size_t>(current_)].clear();
        if (count_ < kGroups) ++count_;
        newGroup_ = false;
    } else if (count_ == 0) {
        groups_[static_cast<std::size_t>(current_)].clear();
        count_ = 1;
    }
}

void UndoManager::Record(std::unique_ptr<UndoNode> node) {
    BeginRecord();
    groups_[static_cast<std::size_t>(current_)].push_back(std::move(node));
}

UndoNode* UndoManager::Newest() {
    Group& g = groups_[static_cast<std::size_t>(current_)];
    // count_ is tested too, because slots keep their nodes after an undo and a filled slot need
    // not be undoable.
    return count_ != 0 && !g.empty() ? g.back().get() : nullptr;
}

bool UndoManager::MergeChar(int kind, std::uint32_t position, char c) {
    UndoNode* node = Newest();
    if (node == nullptr || !Printable(c) || node->kind != kind) return false;
    if (kind == kAddChar) {
        // A run at position 10 with length 3 accepts the next character only at 13, and only while
        // it is shorter than kTypedRun.
        if (position != node->position + node->length || node->length >= kTypedRun) return false;
        ++node->length;
    } else {
        // The cast rests on the kind alone: 5, 7 and 8 are recorded here as UndoTextNode, so a
        // kind passed to AddTable must not reuse them.
        auto* run = static_cast<UndoTextNode*>(node);
        if (run->text.size() >= kRunChars) return false;
        // Delete stays at one position as the text closes up, Backspace comes from one position
        // lower each time, and overwriting moves on to the position behind the run.
        const bool fits = kind == kDelChar     ? position == node->position
                          : kind == kBackSpace ? position + 1 == node->position
                                               : position == node->position + node->length;
        if (!fits) return false;
        run->text += c;
        ++node->length;
        // A backspaced run begins at its last removed character: removals at 7, 6 and 5 leave
        // position 5.
        if (kind == kBackSpace) --node->position;
    }
    // Merging bypasses BeginRecord, so the redo stack has to be emptied here.
    redo_.clear();
    return true;
}

void UndoManager::AddString(int position, std::string_view text) {
    Record(std::make_unique<UndoAddStringNode>(kAddString, static_cast<std::uint32_t>(position),
                                               static_cast<std::uint32_t>(text.size())));
}

void UndoManager::DelString(std::string_view text, int from, int to) {
    // The two ends may come in either order: from 9 to 4 gives position 4 and at most 5
    // characters.
    const int low = std::min(from, to);
    const std::size_t count = static_cast<std::size_t>(std::abs(to - from));
    Record(std::make_unique<UndoTextNode>(kDelString, static_cast<std::uint32_t>(low),
                                          std::string(text.substr(0, count))));
}

void UndoManager::AddTag(int position, std::string_view marker, const StackEntry*) {
    // No element is held, since the tag stands in the text until the first undo takes it out.
    Record(std::make_unique<UndoTagNode>(kAddTag, static_cast<std::uint32_t>(position),
                                         std::string(marker.substr(0, kMarkerLength)), nullptr));
}

// Takes ownership of entry; the caller must not delete it afterwards.
void UndoManager::DelTag(int position, StackEntry* entry) {
    Record(std::make_unique<UndoTagNode>(kDelTag, static_cast<std::uint32_t>(position), std::string(), entry));
}

void UndoManager::AddChar(int position, char c) {
    if (MergeChar(kAddChar, static_cast<std::uint32_t>(position), c)) return;
    Record(std::make_unique<UndoAddStringNode>(kAddChar, static_cast<std::uint32_t>(position), 1));
}

void UndoManager::DelChar(int position, char c) {
    if (MergeChar(kDelChar, static_cast<std::uint32_t>(position), c)) return;
    Record(std::make_unique<UndoTextNode>(kDelChar, static_cast<std::uint32_t>(position), std::string(1, c)));
}

void UndoManager::BackSpaceChar(int position, char c) {
    if (MergeChar(kBackSpace, static_cast<std::uint32_t>(position), c)) return;
    Record(std::make_unique<UndoTextNode>(kBackSpace, static_cast<std::uint32_t>(position), std::string(1, c)));
}

// Each table operation is a group of its own.
void UndoManager::AddTable(QMCug* grid, int kind, int column, int row, int column2, int row2,
                           std::unique_ptr<TableRecordData> data) {
    Record(std::make_unique<UndoTableNode>(grid, kind, column, row, column2, row2, std::move(data)));
    // Set after Record, which clears the flag, so that the next new record opens another group.
    newGroup_ = true;
}

// oldText is the cell's content before the edit; the new content is read from the grid when the
// edit is undone.
void UndoManager::EditCell(QMCug* grid, int column, int row, std::string_view oldText) {
    Record(std::make_unique<UndoCellNode>(grid, column, row, std::string(oldText)));
}

void UndoManager::OverStrikeChar(int position, char c) {
    if (MergeChar(kOverStrike, static_cast<std::uint32_t>(position), c)) return;
    Record(std::make_unique<UndoTextNode>(kOverStrike, static_cast<std::uint32_t>(position), std::string(1, c)));
}

// Undoes the group newest first or redoes it oldest first; layout restarts at every
// position lower than all before it in the walk.
int UndoManager::Replay(CQMEditorDoc& doc, Group& group, bool undo) {
    invalidated_.clear();
    int result = 0;
    bool first = true;
    std::uint32_t lowest = 0;
    auto step = [&](UndoNode& node) {
        std::uint32_t position = 0;
        result = undo ? node.Undo(doc, position) : node.Redo(doc, position);
        // Positions 20, 12, 15 and 5 report 20, 12 and 5; 15 is skipped because layout already
        // restarts at 12. The report follows the node's change, so the document sees the altered
        // text.
        if (first || position < lowest) {
            first = false;
            lowest = position;
            invalidated_.push_back(position);
            doc.OnTextInvalidated(static_cast<int>(position));
        }
    };
    if (undo) {
        for (auto it = group.rbegin(); it != group.rend(); ++it) step(**it);
    } else {
        for (auto& node : group) step(*node);
    }
    return result;
}

int UndoManager::Undo(CQMEditorDoc& doc) {
    if (count_ == 0) return 0;
    const int slot = current_;
    const int result = Replay(doc, groups_[static_cast<std::size_t>(slot)], true);
    // The slot keeps its nodes, with the text and elements they took out, so that Redo can replay
    // them.
    redo_.push_back(slot);
    --count_;
    // Adding kGroups before the modulo keeps the index from going negative: slot 0 steps back to
    // kGroups - 1.
    current_ = (current_ + kGroups - 1) % kGroups;
    return result;
}

int UndoManager::Redo(CQMEditorDoc& doc) {
    if (redo_.empty()) return 0;
    const int slot = redo_.back();
    const int result = Replay(doc, groups_[static_cast<std::size_t>(slot)], false);
    ++count_;
    // Lands on the slot just replayed, because each Undo pushed its slot and then stepped back by
    // one.
    current_ = (current_ + 1) % kGroups;
    redo_.pop_back();
    return result;
}

std::uint32_t UndoManager::FirstChangedPosition() const {
    if (count_ == 0) return 0;
    std::uint32_t lowest = 0;
    const Group& g = groups_[static_cast<std::size_t>(current_)];
    for (auto it = g.rbegin(); it != g.rend(); ++it) {
        if (lowest == 0 || (*it)->position < lowest) lowest = (*it)->position;
    }
    return lowest;
}

// Gives kind and length of the nodes the next Undo would replay, in the order it would replay
// them; empty when nothing can be undone.
std::vector<std::pair<int, std::uint32_t>> UndoManager::NewestGroup() const {
    std::vector<std::pair<int, std::uint32_t>> out;
    if (count_ == 0) return out;
    const Group& g = groups_[static_cast<std::size_t>(current_)];
    for (auto it = g.rbegin(); it != g.rend(); ++it) out.emplace_back((*it)->kind, (*it)->length);
    return out;
}

}  // namespace editor
