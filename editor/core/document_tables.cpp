// The tables of a document: each TAB element's workbook block read into a grid (or kept
// as read when there is no table code), written back after the TAB begin tag, and the
// sorted list of the document's grids.
#include <algorithm>
#include <cstring>
#include <functional>

#include "editor/core/qm_editor_doc.h"
#include "editor/core/table_grid.h"

namespace editor {

namespace {

constexpr std::string_view kBlockOpen = "<WBK>";
constexpr std::string_view kBlockClose = "</WBK>";
constexpr std::string_view kTableEnd = "</TAB>";
constexpr std::string_view kReservedLine = "<BRL/>";

int AttributeOr(const StackEntry* entry, std::string_view name, int fallback) {
    int value = fallback;
    return entry->GetAttributeInt(name, value, false) ? value : fallback;
}

// The block as read, framed as the grid writes its markup (what it writes before the
// block's "<WBK>" and after its "</WBK>"); empty when the grid writes no block.
std::string KeptMarkup(const std::string& saved, std::string_view block) {
    const std::size_t open = saved.find(kBlockOpen);
    const std::size_t close = saved.rfind(kBlockClose);
    if (open == std::string::npos || close == std::string::npos) return {};
    return saved.substr(0, open) + std::string(block) + saved.substr(close + kBlockClose.size());
}

// The reserved lines before the table's end, at least 1: "<BRL/>" markers, and the bytes
// 0x05 that the SGML form writes for them, so a file saved in that form reads back alike.
int ReservedLines(std::string_view after) {
    const std::string_view table = after.substr(0, after.find(kTableEnd));
    int lines = static_cast<int>(std::count(table.begin(), table.end(), kTableLine));
    for (std::size_t at = table.find(kReservedLine); at != std::string_view::npos;
         at = table.find(kReservedLine, at + kReservedLine.size())) {
        ++lines;
    }
    return std::max(lines, 1);
}

}  // namespace

int CQMEditorDoc::FindText(std::string_view search, int offset, int* endOffset, std::uint32_t options, bool* inDeleted,
                           QMCug** grid) {
    if (grid == nullptr) return FindText(search, offset, endOffset, options, inDeleted);
    QMCug* const resume = *grid;
    *grid = nullptr;
    const auto report = [&](QMCug* cells, int found) {
        const int marker = MarkerPosition(cells->entry);
        *grid = cells;
        if (endOffset != nullptr) *endOffset = marker + kMarkerLength;
        if (inDeleted != nullptr && found == 3) *inDeleted = true;
        return marker;
    };
    // A search that starts inside the table of the grid given goes on from its highlight.
    if (resume != nullptr && OwnsGrid(resume) && resume->entry != nullptr && resume->entry->mate != nullptr) {
        const int marker = MarkerPosition(resume->entry);
        const int endMarker = MarkerPosition(resume->entry->mate);
        if (marker >= 0 && offset > marker && offset <= endMarker) {
            const int found = resume->FindInCells(std::string(search), options, false);
            if (found != 0) return report(resume, found);
            offset = endMarker + kMarkerLength;
        }
    }
    int textEnd = 0;
    bool textDeleted = false;
    const int hit = FindText(search, offset, &textEnd, options, &textDeleted);
    const std::string_view text = View();
    // The tables whose reserved lines lie before the text hit, in order, each from its
    // first cell; only the text before the hit is looked through.
    const std::string_view before = text.substr(0, hit > 0 ? static_cast<std::size_t>(hit) : text.size());
    for (std::size_t at = before.find(kTableLine, static_cast<std::size_t>(std::max(offset, 0))); at < before.size();
         at = before.find(kTableLine, at)) {
        int past = static_cast<int>(at);
        StackEntry* table = MarkerBefore(past);
        at = std::min(text.find_first_not_of(kTableLine, at), text.size());
        if (table == nullptr || !table->IsTable() || !table->IsBegin() || IsInHiddenElement(past, false) != 0) continue;
        QMCug* cells = GridOf(table);
        if (cells == nullptr || cells->entry == nullptr) continue;
        const int found = cells->FindInCells(std::string(search), options, true);
        if (found != 0) return report(cells, found);
    }
    if (hit > 0) {
        if (endOffset != nullptr) *endOffset = textEnd;
        if (inDeleted != nullptr && textDeleted) *inDeleted = true;
    }
    return hit;
}

int CQMEditorDoc::RegisterTable(QMCug* grid) {
    grids_.insert(std::upper_bound(grids_.begin(), grids_.end(), grid, std::less<QMCug*>()), grid);
    hasTables_ = true;
    return 1;
}

int CQMEditorDoc::UnregisterTable(QMCug* grid) {
    const auto at = std::lower_bound(grids_.begin(), grids_.end(), grid, std::less<QMCug*>());
    if (at == grids_.end() || *at != grid) return 0;
    grids_.erase(at);
    return 1;
}

QMCug* CQMEditorDoc::GridOf(const StackEntry* entry) const {
    const auto it = gridOf_.find(entry);
    return it != gridOf_.end() ? it->second.get() : nullptr;
}

bool CQMEditorDoc::ValidateTableCells(const StackEntry* table,
                                      const std::function<void(const std::string&, int, int)>& report) {
    QMCug* grid = GridOf(table);
    return grid == nullptr || grid->ValidateTable(report);
}

bool CQMEditorDoc::HasTableContent(const StackEntry* entry) const {
    return tables_.count(entry) != 0 || gridOf_.count(entry) != 0;
}

std::size_t CQMEditorDoc::TableBlockLength(std::string_view after, std::string_view* block) {
    const std::size_t open = after.find(kBlockOpen);
    if (open == std::string_view::npos) return 0;
    // A workbook block after this table's end belongs to another table.
    const std::size_t tableEnd = after.find(kTableEnd);
    if (tableEnd != std::string_view::npos && tableEnd < open) return 0;
    const std::size_t close = after.find(kBlockClose, open);
    if (close == std::string_view::npos) return 0;
    std::size_t consumed = close + kBlockClose.size();
    if (block != nullptr) *block = after.substr(open, consumed - open);
    while (consumed < after.size() &&
           (after[consumed] == '\r' || after[consumed] == '\n' || after[consumed] == kLineBreak)) {
        ++consumed;
    }
    return consumed;
}

bool CQMEditorDoc::OpensTable(std::string_view tag) {
    bool end = false;
    const TagDef* def = DefinitionOfTag(tag, end);
    return def != nullptr && !end && def->Kind(kDefTab);
}

int CQMEditorDoc::ReadTable(std::string_view after, StackEntry* entry) {
    std::string_view block;
    const std::size_t consumed = TableBlockLength(after, &block);
    if (consumed == 0) return 0;
    if (!MakeGrid(block, ReservedLines(after), entry)) tables_[entry] = std::string(block);
    return static_cast<int>(consumed);
}

bool CQMEditorDoc::MakeGrid(std::string_view block, int reservedLines, StackEntry* entry) {
    const GridMaker& maker = CurrentGridMaker();
    if (!maker) return false;
    GridRequest request{this, entry, AttributeOr(entry, "BORDERS", 3), AttributeOr(entry, "BSTYLE", 0),
                        MainFrame() != nullptr ? MainFrame()->nextGridId++ : kFirstGridId};
    std::unique_ptr<QMCug> grid = maker(request);
    // A grid that cannot be made or loaded is dropped; the block is kept as read.
    if (grid == nullptr || !grid->LoadTableMarkup(block)) return false;
    grid->entry = entry;
    grid->SetReservedLines(reservedLines);
    grid->SetHeaderRows(std::clamp(AttributeOr(entry, "HEADERROWS", 1), 0, 8));
    grid->keptMarkup = KeptMarkup(grid->SaveTableMarkup(), block);
    RegisterTable(grid.get());
    gridOf_[entry] = std::move(grid);
    return true;
}

QMCug* CQMEditorDoc::BindNewTable(StackEntry* entry, int columns, int rows, int borders, int borderStyle,
                                  int headerRows, int reservedLines) {
    const GridMaker& maker = CurrentGridMaker();
    if (!maker || entry == nullptr) return nullptr;
    GridRequest request{
        this,    entry, borders, borderStyle, MainFrame() != nullptr ? MainFrame()->nextGridId++ : kFirstGridId,
        columns, rows};
    std::unique_ptr<QMCug> grid = maker(request);
    if (grid == nullptr) return nullptr;
    grid->entry = entry;
    grid->SetReservedLines(reservedLines);
    grid->SetHeaderRows(std::clamp(headerRows, 0, 8));
    QMCug* made = grid.get();
    RegisterTable(made);
    gridOf_[entry] = std::move(grid);
    return made;
}

bool CQMEditorDoc::OwnsGrid(const QMCug* grid) const {
    return std::binary_search(grids_.begin(), grids_.end(), const_cast<QMCug*>(grid), std::less<QMCug*>());
}

std::string CQMEditorDoc::WriteTable(const StackEntry* entry) const {
    if (QMCug* grid = GridOf(entry)) {
        if (!grid->edited && !grid->keptMarkup.empty()) return grid->keptMarkup;
        grid->FitRowsToLines(1);
        std::string markup = grid->SaveTableMarkup();
        grid->RestoreRowHeights();
        // A table whose markup cannot be written fails the save rather than vanish.
        if (markup.empty()) tableWriteFailed_ = true;
        grid->keptMarkup = markup;
        grid->edited = false;
        return markup;
    }
    const auto block = tables_.find(entry);
    return block != tables_.end() ? block->second : std::string();
}

int CQMEditorDoc::WriteTableToString(char* buffer, int size, const StackEntry* entry) const {
    std::string markup;
    if (QMCug* grid = GridOf(entry)) {
        markup = grid->SaveTableMarkup();
    } else if (const auto block = tables_.find(entry); block != tables_.end()) {
        markup = block->second;
    }
    if (markup.empty()) return 0;
    const int n = static_cast<int>(markup.size());
    if (n > size - 1) return -1;
    std::memcpy(buffer, markup.data(), markup.size());
    return n;
}

}  // namespace editor
