#pragma once
// The undo store's records as the document writes them; the store itself belongs to the
// view. Positions are text offsets at the time of the change.
#include <string_view>

namespace editor {

class StackEntry;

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
};

}  // namespace editor
