#pragma once
// The document's undo store: the edits of its text kept as records in groups, one group
// per user action, in a ring of 300 groups, with the groups undone since the last new
// record on a redo stack. Runs of typed, deleted and overwritten characters merge into
// one record.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "editor/core/undo_recorder.h"

namespace editor {

class UndoNode {
public:
    UndoNode(int kind, std::uint32_t position, std::uint32_t length) : kind(kind), position(position), length(length) {}
    virtual ~UndoNode() = default;
    // Each reports its position and answers where the caret stands afterwards.
    virtual int Undo(CQMEditorDoc& doc, std::uint32_t& position) = 0;
    virtual int Redo(CQMEditorDoc& doc, std::uint32_t& position) = 0;

    int kind;
    std::uint32_t position;
    std::uint32_t length;  // 32 bits, so a block of any size undoes whole
};

class UndoManager : public UndoRecorder {
public:
    static constexpr int kGroups = 300;
    static constexpr std::size_t kRunChars = 100;
    static constexpr std::uint32_t kTypedRun = 65535;

    UndoManager();
    ~UndoManager() override;
    UndoManager(const UndoManager&) = delete;
    UndoManager& operator=(const UndoManager&) = delete;

    void Reset() override;
    int Undo(CQMEditorDoc& doc) override;
    int Redo(CQMEditorDoc& doc) override;
    bool CanUndo() const { return count_ != 0; }
    bool CanRedo() const { return !redo_.empty(); }
    void SetNewGroup(bool on) { newGroup_ = on; }
    bool NewGroup() const { return newGroup_; }
    int Count() const { return count_; }
    int Current() const { return current_; }
    // The lowest position in the newest group, 0 for none.
    std::uint32_t FirstChangedPosition() const;
    // The positions at which the last Undo or Redo restarted layout, in order.
    const std::vector<std::uint32_t>& Invalidated() const { return invalidated_; }
    // The records of the newest group, newest first: their kinds and lengths.
    std::vector<std::pair<int, std::uint32_t>> NewestGroup() const;

    void AddString(int position, std::string_view text) override;
    void DelString(std::string_view text, int from, int to) override;
    void AddTag(int position, std::string_view marker, const StackEntry* mate) override;
    void DelTag(int position, StackEntry* entry) override;
    void AddChar(int position, char c) override;
    void DelChar(int position, char c) override;
    void BackSpaceChar(int position, char c) override;
    void OverStrikeChar(int position, char c) override;
    void AddTable(QMCug* grid, int kind, int column, int row, int column2, int row2,
                  std::unique_ptr<TableRecordData> data) override;
    void EditCell(QMCug* grid, int column, int row, std::string_view oldText) override;

private:
    using Group = std::vector<std::unique_ptr<UndoNode>>;  // oldest first
    void BeginRecord();
    void Record(std::unique_ptr<UndoNode> node);
    UndoNode* Newest();
    bool MergeChar(int kind, std::uint32_t position, char c);
    int Replay(CQMEditorDoc& doc, Group& group, bool undo);

    std::array<Group, kGroups> groups_;
    std::vector<int> redo_;
    int current_ = 0;
    int count_ = 0;
    bool newGroup_ = false;
    std::vector<std::uint32_t> invalidated_;
};

}  // namespace editor
