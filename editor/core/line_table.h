#pragma once
// The document's display lines as the view lays them out: one entry per line holding the
// offset where it ends (and the next begins), its height, start, justification, page and
// the marks of what it holds.
#include <cstdint>
#include <vector>

namespace editor {

class StackEntry;

struct LineEntry {
    StackEntry* endElement = nullptr;
    int endOffset = 0;
    int height = 0;
    int startX = 0;
    int remainingWidth = 0;
    int justification = 0;
    std::uint8_t pageFlag = 0;  // 1 a PGE element, 2 the page was full
    std::uint8_t hiddenFlag = 0;
    std::uint8_t linkFlag = 0;
    std::uint8_t tailoringFlag = 0;
    std::uint8_t referenceFlag = 0;
    int hiddenOffset = 0;
    int pageNumber = 0;
    std::uint8_t row = 0;
    int tableLine = 0;
};

class LineTable {
public:
    // Complete lines.
    int Count() const { return count_; }
    void SetCount(int count) { count_ = count < 0 ? 0 : count; }
    // Entry i, grown to hold it.
    LineEntry& At(int i);
    const LineEntry& operator[](int i) const { return entries_[static_cast<std::size_t>(i)]; }
    int Capacity() const { return static_cast<int>(entries_.size()); }
    // The first complete line whose end offset lies beyond the offset, or -1.
    int FindLine(int offset) const;
    // The offset where line i begins.
    int StartOffset(int i) const { return i <= 0 ? 0 : entries_[static_cast<std::size_t>(i - 1)].endOffset; }
    // Moves end offsets (and set hidden offsets) at or after `position` by `delta`.
    void ShiftOffsets(int delta, int position);

private:
    std::vector<LineEntry> entries_;
    int count_ = 0;
};

}  // namespace editor
