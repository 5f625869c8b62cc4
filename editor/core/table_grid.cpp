#include "editor/core/table_grid.h"

#include <utility>

namespace editor {

namespace {

GridMaker& Maker() {
    static GridMaker maker;
    return maker;
}

// The offset of the next begin tag of the name ("<ADD>", "<ADD ...>") from `from`.
std::size_t FindBeginTag(const std::string& text, std::string_view name, std::size_t from) {
    const std::string open = "<" + std::string(name);
    for (std::size_t at = text.find(open, from); at != std::string::npos; at = text.find(open, at + 1)) {
        const std::size_t after = at + open.size();
        if (after < text.size() && (text[after] == '>' || text[after] == ' ')) return at;
    }
    return std::string::npos;
}

// Takes out each element of the name, with its content when `withContent`, else only its
// tags; an element without its end tag keeps its begin tag.
void RemoveElements(std::string& text, std::string_view name, bool withContent) {
    const std::string close = "</" + std::string(name) + ">";
    for (std::size_t at = FindBeginTag(text, name, 0); at != std::string::npos; at = FindBeginTag(text, name, at)) {
        const std::size_t gt = text.find('>', at);
        const std::size_t end = text.find(close, gt);
        if (end == std::string::npos) {
            at = gt;
            continue;
        }
        if (withContent) {
            text.erase(at, end + close.size() - at);
        } else {
            text.erase(end, close.size());
            text.erase(at, gt + 1 - at);
        }
    }
}

}  // namespace

bool RemoveCellRevisions(std::string& text, int command) {
    if (text.size() <= 5) return false;
    if (command == 0) command = kRemoveAllRevisions;
    const std::string old = text;
    if (command == kDeleteAddedRevisions || command == kRemoveAllRevisions) RemoveElements(text, "ADD", true);
    if (command == kUndeleteRevisions || command == kRemoveAllRevisions) RemoveElements(text, "DEL", false);
    return text != old;
}

bool ExecuteCellRevisions(std::string& text) {
    const std::string old = text;
    RemoveElements(text, "DEL", true);
    RemoveElements(text, "ADD", false);
    return text != old;
}

void SetGridMaker(GridMaker maker) { Maker() = std::move(maker); }

const GridMaker& CurrentGridMaker() { return Maker(); }

}  // namespace editor
