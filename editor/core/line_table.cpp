/*
 * Stores, searches and shifts line ends; only the first count_ entries count as complete lines,
 * and FindLine needs their ends ascending.
 */
#include "editor/core/line_table.h"

#include <algorithm>
#include <new>

#include "platform/fault.h"

namespace editor {

LineEntry& LineTable::At(int i) {
    if (static_cast<std::size_t>(i) >= entries_.size()) {
        if (win::fault::Fire("editor.lines")) throw std::bad_alloc();
        // Growing can move the entries, so references from earlier calls may become invalid.
        entries_.resize(std::max<std::size_t>(static_cast<std::size_t>(i) + 1, entries_.size() * 2));
    }
    return entries_[static_cast<std::size_t>(i)];
}

int LineTable::FindLine(int offset) const {
    const auto end = entries_.begin() + count_;
    auto it =
        std::upper_bound(entries_.begin(), end, offset, [](int o, const LineEntry& e) { return o < e.endOffset; });
    return it == end ? -1 : static_cast<int>(it - entries_.begin());
}

void LineTable::ShiftOffsets(int delta, int position) {
    for (int i = 0; i < count_; ++i) {
        LineEntry& e = entries_[static_cast<std::size_t>(i)];
        if (e.endOffset >= position) e.endOffset += delta;
        if (e.hiddenFlag != 0 && e.hiddenOffset >= position) e.hiddenOffset += delta;
    }
}

}  // namespace editor
