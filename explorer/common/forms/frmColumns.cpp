/*
 * Lets the user choose and order the columns of a tree widget. The constructor builds the controls
 * and calls Form_Load, which turns the widget's present columns, and then the further ones offered
 * for the view, into checkable entries that carry their widths. MoveItem reorders those entries
 * only; the widget itself stays as it is until btnOK_Click rebuilds its columns from the checked
 * entries in list order. ctrl must be valid at construction and stay so until the dialog has
 * ended, and the outcome is read from OK.
 */
#include "explorer/common/forms/frmColumns.h"

#include <utility>

#include "explorer/base/Lib_ColumnLayout.h"
#include "explorer/base/TraceScope.h"
#include "explorer/common/Lib_Help.h"
#include "explorer/common/forms/Lib_ListView.h"
#include "explorer/common/forms/Twips.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/qt_ui.h"

namespace {

using DebugTrace::TraceScope;

constexpr int kHelpTopic = 7500;
constexpr int kWidthRole = Qt::UserRole;

// Names the scope after the handler, for example "frmColumns:Sub btnOK_Click()". The result is
// built directly in the caller's local, so it lasts until the handler returns.
TraceScope ColumnsHandler(const char* name, std::int16_t level = 3) {
    return TraceScope(level, std::string("frmColumns:Sub ") + name + "()");
}

// The columns that slow the section list down, each asked about on OK.
struct SlowColumn {
    // Serves both as the text looked for in a column's header and as the title of the question
    // box.
    const char* header;
    const char* question;
};
constexpr SlowColumn kSlowColumns[] = {
    {"Section Date",
     "Selecting the 'Section Date' column will substantially slow down the display of Section "
     "files in Quillmark. Are you sure you want to use this Column?"},
    {"Preparing Activity",
     "Selecting the 'Preparing Activity' column will substantially slow down the display of "
     "Section files in Quillmark. Are you sure you want to use this Column?"},
};

}  // namespace

frmColumns::frmColumns(QTreeWidget* ctrl_, std::string sView_, QWidget* parent)
    : QDialog(parent), ctrl(ctrl_), sView(std::move(sView_)) {
    Twips::FixedDialog(this, QString(), 4980, 4500);
    lblInstruction = new QLabel(
        "Select the column headers to be displayed, and use the Up and Down buttons to place "
        "them in the desired order of appearance.",
        this);
    lblInstruction->setWordWrap(true);
    lstCols = new QListWidget(this);
    btnUp = new QPushButton("\u25B2", this);
    btnDown = new QPushButton("\u25BC", this);
    btnOK = new QPushButton("OK", this);
    btnCancel = new QPushButton("Cancel", this);
    btnHelp = new QPushButton("Help", this);
    btnUp->setToolTip("Move Item Up");
    btnDown->setToolTip("Move Item Down");
    setObjectName(QStringLiteral("frmColumns"));
    const std::pair<QWidget*, const char*> names[] = {{lblInstruction, "lblInstruction"},
                                                      {lstCols, "lstCols"},
                                                      {btnUp, "btnUp"},
                                                      {btnDown, "btnDown"},
                                                      {btnOK, "btnOK"},
                                                      {btnCancel, "btnCancel"},
                                                      {btnHelp, "btnHelp"}};
    for (const auto& [control, name] : names) control->setObjectName(QString::fromLatin1(name));
    Twips::Place(lblInstruction, 120, 120, 4740, 675);
    Twips::Place(lstCols, 120, 870, 4050, 2850);
    Twips::Place(btnUp, 4290, 1650, 540, 480);
    Twips::Place(btnDown, 4290, 2250, 540, 480);
    Twips::Place(btnOK, 600, 3900, 1125, 375);
    Twips::Place(btnCancel, 1860, 3900, 1125, 375);
    Twips::Place(btnHelp, 3120, 3900, 1125, 375);
    btnOK->setDefault(true);
    connect(btnUp, &QPushButton::clicked, this, [this] { MoveItem(-1); });
    connect(btnDown, &QPushButton::clicked, this, [this] { MoveItem(1); });
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOK_Click(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancel_Click(); });
    connect(btnHelp, &QPushButton::clicked, this, [this] { btnHelp_Click(); });
    // Comes last, because it fills lstCols and reads ctrl and sView.
    Form_Load();
}

std::string frmColumns::FormTitle() const { return ui::fromQt(windowTitle()); }

int frmColumns::EntryWidth(const QListWidgetItem& entry) { return entry.data(kWidthRole).toInt(); }

void frmColumns::AddEntry(const std::string& header, int width, bool checked) {
    // Created with the list as parent, the entry appends itself and belongs to the list, so no
    // addItem or delete is needed.
    auto* entry = new QListWidgetItem(ui::toQt(header), lstCols);
    entry->setFlags(entry->flags() | Qt::ItemIsUserCheckable);
    // The check box appears because a check state is set; an entry without one would show no box.
    entry->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    entry->setData(kWidthRole, width);
}

void frmColumns::Form_Load() {
    TraceScope trace = ColumnsHandler("Form_Load", 2);
    setWindowTitle(ui::toQt("Column Headers - " + sView));
    lstCols->clear();
    // Starts at 1, because column 0 survives the rebuild in btnOK_Click and so is not up for
    // choice.
    for (int i = 1; i < ctrl->columnCount(); ++i)
        AddEntry(ui::fromQt(ctrl->headerItem()->text(i)), ctrl->columnWidth(i), true);
    // The list is searched again for each header, so a column already shown, or offered twice,
    // gets one entry. Width 0 marks an entry that has no width to restore.
    for (const std::string& header : Lib::OfferedColumns(sView))
        if (lstCols->findItems(ui::toQt(header), Qt::MatchExactly | Qt::MatchCaseSensitive).isEmpty())
            AddEntry(header, 0, false);
}

void frmColumns::MoveItem(int direction) {
    TraceScope trace(3, "frmColumns:Sub MoveItem()");
    QListWidgetItem* entry = lstCols->currentItem();
    if (entry == nullptr || !entry->isSelected()) return;
    const int row = lstCols->row(entry);
    const int target = row + direction;
    // The first entry cannot go up nor the last one down: row 0 with direction -1 gives target -1
    // and nothing moves.
    if (target < 0 || target >= lstCols->count()) return;
    // takeItem hands the entry over without deleting it, so its check state and width move along
    // with it. The target still fits the shortened list: moving row 1 of 3 down takes it out and
    // inserts it at 2, the new end.
    lstCols->takeItem(row);
    lstCols->insertItem(target, entry);
    // Taking the entry out made another one current; choosing it again lets repeated clicks move
    // the same entry.
    lstCols->setCurrentItem(entry);
}

// False when the user declines a slow column.
bool frmColumns::KeepSlowColumn(QListWidgetItem& entry) {
    const std::string header = ui::fromQt(entry.text());
    for (const SlowColumn& slow : kSlowColumns) {
        // A header that merely contains the text counts as slow too; the comparison is
        // case-sensitive.
        if (header.find(slow.header) == std::string::npos) continue;
        if (ui::ShowMessage(slow.question, slow.header, win::MB_YESNO | win::MB_ICONQUESTION) != win::IDYES)
            entry.setCheckState(Qt::Unchecked);
    }
    return entry.checkState() == Qt::Checked;
}

void frmColumns::btnOK_Click() {
    TraceScope trace = ColumnsHandler("btnOK_Click");
    // Drops every column but the first, so the checked entries can be added in their new order.
    // The old widths are not lost, as Form_Load stored them on the entries.
    ctrl->setColumnCount(1);
    for (int i = 0; i < lstCols->count(); ++i) {
        QListWidgetItem& entry = *lstCols->item(i);
        if (entry.checkState() != Qt::Checked || !KeepSlowColumn(entry)) continue;
        const int column = Lib::AddColumn(*ctrl, ui::fromQt(entry.text()));
        // With 0 the column keeps the width it has after AddColumn.
        if (EntryWidth(entry) != 0) ctrl->setColumnWidth(column, EntryWidth(entry));
    }
    OK = true;
    // Hiding ends exec but sets no dialog result, which is why OK has to be set.
    hide();
}

void frmColumns::btnCancel_Click() {
    TraceScope trace = ColumnsHandler("btnCancel_Click");
    OK = false;
    hide();
}

void frmColumns::btnHelp_Click() {
    TraceScope trace = ColumnsHandler("btnHelp_Click");
    QMHelp::DisplayHelp(ui::HandleOf(this), kHelpTopic);
}
