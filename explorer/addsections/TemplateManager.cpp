/*
 * Holds the texts for the two template kinds and the model behind the template manager's list.
 * Load fills the rows for one kind, ColumnClick reorders them, and DeleteSelected removes the
 * chosen row's file and then the row. The selection is an index into the rows, so each of these
 * clears it once the rows have been replaced, moved or removed.
 */
#include "explorer/addsections/TemplateManager.h"

#include <algorithm>

#include "explorer/base/Lib.h"
#include "explorer/base/StartupGlobals.h"
#include "explorer/base/TraceScope.h"
#include "platform/files.h"
#include "platform/last_error.h"
#include "platform/ui.h"
#include "platform/vb_error.h"

namespace AddSecs {

namespace {

using DebugTrace::TraceScope;

// The values fill the struct by position, so a new field in TemplateKindTexts must be added at the
// same place in both tables.
constexpr TemplateKindTexts kSectionTexts{"Section Templates",
                                          "Create a new Section Template",
                                          "Edit the selected Section Template",
                                          "Copy the selected Section Template",
                                          "Delete the selected Section Template",
                                          8000,
                                          "Create New Section Template",
                                          8020,
                                          8060};
constexpr TemplateKindTexts kDocumentTexts{"QM Document Templates",
                                           "Create a new QM Document Template",
                                           "Edit the selected QM Document Template",
                                           "Copy the selected QM Document Template",
                                           "Delete the selected QM Document Template",
                                           8100,
                                           "Create New QM Document Template",
                                           8200,
                                           8300};

}  // namespace

const TemplateKindTexts& KindTexts(int kind) { return kind == 2 ? kDocumentTexts : kSectionTexts; }

std::vector<std::string> ColumnTexts(const TemplateRow& row) { return {row.name, row.title, row.modified, row.folder}; }

void TemplateList::Load() {
    rows = LoadTemplates(kind);
    selected = -1;
}

void TemplateList::ColumnClick(TemplateColumn column) {
    // The flag starts false and is turned before the sort, so the first click sorts descending and
    // the second ascending, even on another column.
    descending_ = !descending_;
    const auto index = static_cast<std::size_t>(column);
    // Rows with equal text keep their previous order, so a click on Title and then Path leaves
    // titles ordered within each path. Dates are compared as text too.
    std::stable_sort(rows.begin(), rows.end(), [&](const TemplateRow& a, const TemplateRow& b) {
        const std::string left = ColumnTexts(a)[index];
        const std::string right = ColumnTexts(b)[index];
        return descending_ ? right < left : left < right;
    });
    selected = -1;
}

bool TemplateList::DeleteSelected() {
    TraceScope trace(2, "frmTemplates:Sub btnDelete_Click");
    if (!RowChosen()) return false;
    // A reference into rows: it must not be used after the erase below.
    const TemplateRow& row = rows[static_cast<std::size_t>(selected)];
    const int answer = ui::ShowMessage("Delete Template " + row.folder + "\\" + row.name + "?", Startup::AppTitle(),
                                       win::MB_YESNO | win::MB_ICONQUESTION);
    if (answer != win::IDYES) return false;
    if (!win::DeleteFile(row.File().c_str())) {
        // As Kill reports it: a file gone is 53, one that refuses deletion 75.
        vb::Err().SetFrom(vb::Error(win::GetLastError() == win::ERROR_FILE_NOT_FOUND ? 53 : 75));
        Lib::MyErr(" while trying to delete the template " + row.File());
        return false;
    }
    // The row goes after the file has been deleted, so a refusal or failure leaves the list as it
    // was.
    rows.erase(rows.begin() + selected);
    selected = -1;
    return true;
}

}  // namespace AddSecs
