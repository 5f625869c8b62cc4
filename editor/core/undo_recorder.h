#pragma once
// The undo store's records as the document writes them; the store itself belongs to the
// view. Positions are text offsets at the time of the change.
#include <memory>
#include <string_view>

namespace editor {

class CQMEditorDoc;
class QMCug;
class StackEntry;
struct TableRecordData;

class UndoRecorder {
public:
    virtual ~UndoRecorder() = default;
    virtual void AddString(int position, std::string_view text) = 0;
    virtual void DelString(std::string_view text, int from, int to) = 0;
    virtual void AddTag(int position, std::string_view tagText, const StackEntry* mate) = 0;
    // The removed entry is detached after the call and the store owns it from then.
    virtual void DelTag(int position, StackEntry* entry) = 0;
    virtual void AddChar(int position, char c) = 0;
    virtual void DelChar(int position, char c) = 0;
    virtual void BackSpaceChar(int position, char c) = 0;
    virtual void OverStrikeChar(int position, char c) = 0;
    // A table operation of kinds 9 to 15 (insert column, insert row, delete column, delete
    // row, merge, separate, swap columns) with what it saved, and a cell edit.
    virtual void AddTable(QMCug* /*grid*/, int /*kind*/, int /*column*/, int /*row*/, int /*column2*/, int /*row2*/,
                          std::unique_ptr<TableRecordData> /*data*/) {}
    virtual void EditCell(QMCug* /*grid*/, int /*column*/, int /*row*/, std::string_view /*oldText*/) {}
    // Undoes or redoes the newest group of records on the document; the store's result.
    virtual int Undo(CQMEditorDoc& /*doc*/) { return 0; }
    virtual int Redo(CQMEditorDoc& /*doc*/) { return 0; }
    // Empties the store (a saved document has nothing to undo).
    virtual void Reset() {}
};

}  // namespace editor
