/*
 * Small helpers that act directly on the control passed in and keep no state of their own. The two
 * tab commands share MoveTab and differ only in the direction they give it.
 */
#include "explorer/common/forms/Lib_Controls.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>

#include "explorer/base/Lib.h"
#include "explorer/base/TraceScope.h"
#include "platform/cp1252.h"
#include "platform/qt/qt_text.h"

namespace Lib {
namespace {

using DebugTrace::TraceScope;

// How many pages a move may try before it gives up.
constexpr int kMaxTabSteps = 21;

// Direction is 1 or -1. Adding the page count before the remainder keeps the index from going
// negative: from page 0 of 4 backwards, (0 - 1 + 4) % 4 gives 3.
void MoveTab(QTabWidget& tab, int direction) {
    const int pages = tab.count();
    int candidate = tab.currentIndex();
    int steps = 0;
    // The step limit ends the search when no page is visible; without it the loop would circle for
    // ever.
    while (pages > 0 && steps < kMaxTabSteps) {
        ++steps;
        candidate = (candidate + direction + pages) % pages;
        if (tab.isTabVisible(candidate)) {
            tab.setCurrentIndex(candidate);
            break;
        }
    }
    // More than one step means that hidden pages were skipped.
    if (steps > 1) DebugTrace::TraceMsg(3, "Number of tab movements = " + std::to_string(steps), DebugTrace::DATA);
    DebugTrace::TraceMsg(3, "Moved to tab = " + ui::fromQt(tab.tabText(tab.currentIndex())), DebugTrace::DATA);
}

}  // namespace

void SetSel(QLineEdit& box) {
    Lib::TraceEnter("SetSel", 3);
    Lib::TraceNoteAlt("Select the contents of the entire text box.", 3);
    box.setSelection(0, static_cast<int>(box.text().size()));
    Lib::TraceExit("SetSel", 3);
}

void SetSelMask(QLineEdit& box) {
    TraceScope trace(3, "Sub SetSelMask");
    box.setFocus();
    // With a mask the box holds as many places as the mask has, its maximum length.
    box.setSelection(0, box.inputMask().isEmpty() ? static_cast<int>(box.text().size()) : box.maxLength());
}

// Both sides are case-folded before they are compared, and among equal entries the first one wins.
bool SetComboItem(QComboBox& box, const std::string& text) {
    TraceScope trace(3, "Lib:SetComboItem");
    if (text.empty()) return false;
    const std::string wanted = win::FoldCase(text);
    for (int i = 0; i < box.count(); ++i) {
        if (win::FoldCase(ui::fromQt(box.itemText(i))) != wanted) continue;
        box.setCurrentIndex(i);
        return true;
    }
    return false;
}

// Sets just the one frame, so a dialog has to call this for each page's frame whenever the current
// page changes.
void EnableOrDisableTabPageFrame(QTabWidget& tab, std::int16_t page, QWidget& frame) {
    TraceScope trace(3, "Lib:Sub EnableOrDisableTabPageFrame()");
    frame.setEnabled(tab.currentIndex() == page);
}

void GoToNextTab(QTabWidget& tab) {
    TraceScope trace(3, "Lib:Sub GoToNextTab()");
    MoveTab(tab, 1);
}

void GoToPreviousTab(QTabWidget& tab) {
    TraceScope trace(3, "Lib:Sub GoToPreviousTab()");
    MoveTab(tab, -1);
}

}  // namespace Lib
