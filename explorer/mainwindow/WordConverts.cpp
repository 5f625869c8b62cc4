/*
 * Picks from one explorer list the rows that a conversion to Word takes, by the list's tag and
 * each row's own tag.
 */
#include "explorer/mainwindow/WordConverts.h"

#include "explorer/base/TraceScope.h"

namespace MainWindow {

std::int16_t GetWQUILLConverts(const ExplorerList& view, std::vector<std::string>& result, bool all) {
    DebugTrace::TraceScope trace(3, "frmMain:Function GetWQUILLConverts");
    result.clear();
    const bool words = view.tag == "Word Files";
    const bool sections = view.tag == "Sections";
    if (!words && !sections) return 0;
    for (const ListRow& row : view.rows) {
        if (!row.selected && !all) continue;
        if (words && IsWordDocumentTag(row.tag)) result.push_back(row.text);
        else if (sections && row.tag == ".sec") result.push_back(row.text + ".sec");
    }
    // Rows whose own tag does not fit were passed over, so a selection alone can still end in 0.
    if (result.empty()) return 0;
    return words ? 5 : 1;
}

}  // namespace MainWindow
