// Search in a grid's cells: text (in its stored form) or a tag, cell by cell from a start
// cell and character, passing over tags when asked and over text of hidden tailoring
// options, with the match kept as the grid's highlight.
#include <algorithm>
#include <cctype>
#include <string>

#include "editor/core/qm_editor_doc.h"
#include "editor/table/qm_cug_grid.h"
#include "platform/ui.h"

namespace editor::table {
namespace {

constexpr std::uint32_t kBeginTag = 0x1;
constexpr std::uint32_t kEndTag = 0x2;
constexpr std::uint32_t kPassTags = 0x20;
constexpr std::uint32_t kFirstOnly = 0x80000;
constexpr std::uint32_t kReportDeleted = 0x100000;
constexpr std::uint32_t kIgnoreCase = 0x200000;
constexpr std::uint32_t kHidden = 0x2000000;

bool Same(char a, char b, bool ignoreCase) {
    if (!ignoreCase) return a == b;
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
}

// A tag's name after its "<" or "</": up to a blank, "/" or ">".
std::string TagName(const std::string& text, std::size_t at) {
    std::size_t from = at + 1;
    if (from < text.size() && text[from] == '/') ++from;
    std::size_t end = from;
    while (end < text.size() && text[end] != ' ' && text[end] != '>' && text[end] != '/') ++end;
    return text.substr(from, end - from);
}

std::string CutAtBlankOrClose(std::string tag) {
    const std::size_t cut = tag.find_first_of(" >");
    return cut == std::string::npos ? tag : tag.substr(0, cut);
}

}  // namespace

void QMCugGrid::SetHighlight(bool shown, int column, int row, int first, int last, int kind) {
    if (!shown) {
        highlight_.shown = false;
        highlight_.growth = 0;
        if (window_ != nullptr) window_->Invalidate();
        return;
    }
    const int growth = highlight_.growth;
    highlight_ = Highlight{column, row, first, last, true, kind, growth};
    if (window_ != nullptr) window_->Invalidate();
}

int QMCugGrid::IsMatchVisible(const std::string& cell, int position) {
    if (position <= 0 || cell.empty() || document_ == nullptr) return 1;
    const std::string open = UnmatchedTags(std::string_view(cell).substr(0, static_cast<std::size_t>(position)));
    if (open.empty()) return 1;
    // Options the document hides hide their text.
    for (std::size_t at = open.find("<TAI OPT="); at != std::string::npos; at = open.find("<TAI OPT=", at + 1)) {
        const std::size_t from = at + 10;
        const std::size_t quote = open.find('"', from);
        const std::string list = open.substr(from, std::min<std::size_t>(201, quote - from));
        bool removed = false;
        if (RemoveHiddenOptions(list, removed).empty() && removed) return 0;
    }
    return open.find("<DEL") != std::string::npos ? 3 : 1;
}

int QMCugGrid::FindTextInCell(const std::string& cell, const std::string& search, int from, std::uint32_t flags,
                              int& end, bool& deleted) {
    const bool ignoreCase = (flags & kIgnoreCase) != 0;
    const tagformat::TagFormatTable& formats = TagFormats();
    const KnownTag known = CellTags();
    if (search.empty()) return -1;
    for (std::size_t start = static_cast<std::size_t>(std::max(0, from)); start < cell.size(); ++start) {
        // A candidate inside a tag is passed over to the tag's end.
        if (TagSpanAt(cell, start, known) != start) {
            const std::size_t gt = cell.find('>', start);
            if (gt == std::string::npos) break;
            start = gt;
            continue;
        }
        if (!Same(cell[start], search[0], ignoreCase)) continue;
        bool inDeleted = false;
        std::size_t at = start + 1;
        std::size_t matched = 1;
        while (matched < search.size() && at < cell.size()) {
            if (cell[at] == '<' && !Same(cell[at], search[matched], ignoreCase)) {
                const std::size_t gt = cell.find('>', at);
                const tagformat::TagFormat* format =
                    gt == std::string::npos ? nullptr : tagformat::FindTagFormat(TagName(cell, at) + ">", formats);
                if (format != nullptr && (flags & kPassTags) != 0) {
                    inDeleted = inDeleted || TagName(cell, at) == "DEL";
                    at = gt + 1;
                    continue;
                }
                if (format != nullptr) break;
            }
            if (!Same(cell[at], search[matched], ignoreCase)) break;
            ++at;
            ++matched;
        }
        if (matched < search.size()) continue;
        const int visible = IsMatchVisible(cell, static_cast<int>(start));
        if (visible == 0) continue;
        deleted = inDeleted || visible == 3;
        end = static_cast<int>(at);
        return static_cast<int>(start);
    }
    return -1;
}

int QMCugGrid::FindTagInCell(const std::string& cell, const std::string& beginTag, const std::string& endTag, int from,
                             std::uint32_t flags, int& end, bool& deleted) {
    if (cell.empty() || beginTag.size() < 2) return -1;
    for (std::size_t at = static_cast<std::size_t>(std::max(0, from)); at < cell.size();) {
        const std::size_t begin = (flags & kBeginTag) != 0 ? cell.find(beginTag, at) : std::string::npos;
        const std::size_t close = (flags & kEndTag) != 0 ? cell.find(endTag, at) : std::string::npos;
        const std::size_t hit = std::min(begin, close);
        if (hit == std::string::npos) return -1;
        const int visible = IsMatchVisible(cell, static_cast<int>(hit));
        if (visible != 0) {
            deleted = visible == 3;
            const std::size_t gt = cell.find('>', hit);
            end = static_cast<int>(gt == std::string::npos ? cell.size() : gt + 1);
            return static_cast<int>(hit);
        }
        at = hit + 1;
    }
    return -1;
}

int QMCugGrid::FindText(const std::string& text, int startColumn, int startRow, int startChar, std::uint32_t flags,
                        std::string* copy, int copyLength, int copyOffset) {
    const bool tagSearch = (flags & (kBeginTag | kEndTag)) != 0;
    std::string search = text;
    std::string beginTag;
    std::string endTag;
    if (tagSearch) {
        const std::size_t name = text.rfind("</", 0) == 0 ? 2 : text.rfind('<', 0) == 0 ? 1 : 0;
        beginTag = CutAtBlankOrClose("<" + text.substr(name));
        endTag = CutAtBlankOrClose("</" + text.substr(name));
    } else {
        search = ToStoredText(text, CellTags());
        highlight_.growth = static_cast<int>(search.size()) - static_cast<int>(text.size());
    }
    const bool painting = grid_.GetPaintMode();
    SetPainting(false);
    int result = 0;
    for (int row = std::max(0, startRow); row < grid_.GetNumberRows() && result == 0; ++row) {
        for (int col = row == startRow ? std::max(0, startColumn) : 0; col < grid_.GetNumberCols(); ++col) {
            const std::string cell = grid_.QuickGetText(col, row);
            if (cell.empty()) continue;
            const int from = row == startRow && col == startColumn ? startChar : 0;
            int end = 0;
            bool deleted = false;
            const int hit = tagSearch ? FindTagInCell(cell, beginTag, endTag, from, flags, end, deleted)
                                      : FindTextInCell(cell, search, from, flags, end, deleted);
            if (hit < 0) continue;
            const int last = (flags & kFirstOnly) != 0 ? hit : end;
            if ((flags & kHidden) != 0) {
                highlight_ = Highlight{col, row, hit, last, false, 1, highlight_.growth};
            } else {
                SetHighlight(true, col, row, hit, last, 1);
            }
            result = deleted ? 3 : 1;
            if (copy != nullptr && !deleted) {
                const int at = std::min(hit + copyOffset, end);
                *copy =
                    cell.substr(static_cast<std::size_t>(at), static_cast<std::size_t>(std::min(copyLength, end - at)));
            }
            break;
        }
    }
    SetPainting(painting);
    if (result == 3 && (flags & kReportDeleted) != 0) {
        ui::ShowMessage("Found text includes redlining.", "Text Includes Redlines", win::MB_OK);
    }
    return result;
}

}  // namespace editor::table
