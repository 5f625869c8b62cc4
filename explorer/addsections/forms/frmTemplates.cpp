/*
 * Shows the templates of one kind in a list and starts the actions on them. The TemplateList
 * member holds the rows, the sort order and the chosen index, while the tree widget is only a
 * picture of it: FillList redraws the tree from the list, and lvTemplate_Click carries the user's
 * selection back. New and Copy run their dialogs and reload the list if a file was written.
 * SetUpKind has to come first, since the captions, help numbers and rows all depend on the kind it
 * stores.
 */
#include "explorer/addsections/forms/frmTemplates.h"

#include <QHeaderView>
#include <QKeyEvent>

#include "explorer/addsections/forms/frmTemplateCopy.h"
#include "explorer/addsections/forms/frmTemplateNew.h"
#include "explorer/base/Lib_EditorLaunch.h"
#include "explorer/base/Screen.h"
#include "explorer/base/TraceScope.h"
#include "explorer/common/Lib_Help.h"
#include "explorer/common/forms/FormNames.h"
#include "explorer/common/forms/Lib_ListView.h"
#include "explorer/common/forms/Twips.h"
#include "platform/qt/qt_text.h"

using DebugTrace::TraceScope;
using FormNames::Named;

namespace {

// The least window size in twips. At this width the list is still 100 twips wide (1825 - 1725),
// and at the least height the lowest button, which ends at 2895, is in view.
constexpr int kMinWidth = 1825;
constexpr int kMinHeight = 3795;
// Distance of the buttons' left edge from the right side of the window: their width of 1260 plus a
// margin of 120.
constexpr int kButtonInset = 1380;
// What the list leaves free: its own left margin of 120, a gap of 225 and the 1380 of the button
// column.
constexpr int kListInsetWidth = 1725;
constexpr int kListInsetHeight = 760;

}  // namespace

frmTemplates::frmTemplates()
    : lvTemplate(Named(new QTreeWidget(this), "lvTemplate")),
      btnClose(Named(new QPushButton(QStringLiteral("Close"), this), "btnClose")),
      btnNew(Named(new QPushButton(QStringLiteral("&New..."), this), "btnNew")),
      btnEdit(Named(new QPushButton(QStringLiteral("&Edit..."), this), "btnEdit")),
      btnCopy(Named(new QPushButton(QStringLiteral("Copy..."), this), "btnCopy")),
      btnDelete(Named(new QPushButton(QStringLiteral("&Delete..."), this), "btnDelete")),
      btnHelp(Named(new QPushButton(QStringLiteral("Help"), this), "btnHelp")) {
    setObjectName(QStringLiteral("frmTemplates"));
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(8);
    setFont(font);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    lvTemplate->setRootIsDecorated(false);
    lvTemplate->setHeaderLabels({"Template", "Title", "Modified", "Path"});
    lvTemplate->setSelectionMode(QAbstractItemView::SingleSelection);
    lvTemplate->installEventFilter(this);
    Lib::SetFullRowSelect(*lvTemplate);
    btnClose->setDefault(true);
    // Nothing is chosen yet; FillList and lvTemplate_Click switch these three from then on.
    for (QPushButton* button : {btnEdit, btnCopy, btnDelete}) button->setEnabled(false);
    // Bound to the change of selection and not to the mouse, so moving with the arrow keys updates
    // list.selected as well.
    connect(lvTemplate, &QTreeWidget::itemSelectionChanged, this, [this] { lvTemplate_Click(); });
    connect(lvTemplate, &QTreeWidget::itemDoubleClicked, this, [this] { btnEdit_Click(); });
    connect(lvTemplate->header(), &QHeaderView::sectionClicked, this, [this](int c) { lvTemplate_ColumnClick(c); });
    connect(btnClose, &QPushButton::clicked, this, [this] { accept(); });
    connect(btnNew, &QPushButton::clicked, this, [this] { btnNew_Click(); });
    connect(btnEdit, &QPushButton::clicked, this, [this] { btnEdit_Click(); });
    connect(btnCopy, &QPushButton::clicked, this, [this] { btnCopy_Click(); });
    connect(btnDelete, &QPushButton::clicked, this, [this] { btnDelete_Click(); });
    connect(btnHelp, &QPushButton::clicked, this, [this] { btnHelp_Click(); });
    // Adding one twip less than a pixel makes a conversion that drops fractions round up, so the
    // width in pixels does not fall below 1825 twips.
    setMinimumSize(Twips::Pixels(kMinWidth + Twips::kTwipsPerPixel - 1), Twips::Pixels(kMinHeight));
    resize(Twips::Pixels(9000), Twips::Pixels(4800));
}

int frmTemplates::Manager(int TempType) {
    SetUpKind(TempType);
    return exec();
}

void frmTemplates::SetUpKind(int TempType) {
    TraceScope trace(2, "frmTemplates:Sub Manager");
    const AddSecs::TemplateKindTexts& texts = AddSecs::KindTexts(TempType);
    // The kind is stored before Load, which takes no argument and works from the list's own state.
    list.kind = TempType;
    setWindowTitle(QString::fromLatin1(texts.caption));
    btnNew->setToolTip(QString::fromLatin1(texts.newTip));
    btnEdit->setToolTip(QString::fromLatin1(texts.editTip));
    btnCopy->setToolTip(QString::fromLatin1(texts.copyTip));
    btnDelete->setToolTip(QString::fromLatin1(texts.deleteTip));
    Screen::SetMousePointer(Screen::vbHourglass);
    list.Load();
    Screen::SetMousePointer(Screen::vbDefault);
    FillList();
}

void frmTemplates::FillList() {
    // Without the block, clearing the tree would report a changed selection, and lvTemplate_Click
    // would set list.selected to -1 before the row could be selected again below.
    const QSignalBlocker block(lvTemplate);
    lvTemplate->clear();
    for (const AddSecs::TemplateRow& row : list.rows) {
        QStringList columns;
        for (const std::string& text : AddSecs::ColumnTexts(row)) columns << ui::toQt(text);
        // The tree takes ownership of the item and appends it, so item n shows list.rows[n].
        // lvTemplate_Click relies on this when it uses the item's position as the row index.
        new QTreeWidgetItem(lvTemplate, columns);
    }
    if (list.RowChosen()) lvTemplate->topLevelItem(list.selected)->setSelected(true);
    // Set directly because the blocked signal does not reach lvTemplate_Click.
    for (QPushButton* button : {btnEdit, btnCopy, btnDelete}) button->setEnabled(list.RowChosen());
}

void frmTemplates::lvTemplate_Click() {
    const QList<QTreeWidgetItem*> chosen = lvTemplate->selectedItems();
    // An index of -1 stands for no choice; code that indexes list.rows checks RowChosen first.
    list.selected = chosen.isEmpty() ? -1 : lvTemplate->indexOfTopLevelItem(chosen.front());
    for (QPushButton* button : {btnEdit, btnCopy, btnDelete}) button->setEnabled(list.RowChosen());
}

void frmTemplates::lvTemplate_ColumnClick(int column) {
    // The header position is cast straight to the enum, so TemplateColumn, the header labels and
    // ColumnTexts have to keep the same order.
    list.ColumnClick(static_cast<AddSecs::TemplateColumn>(column));
    FillList();
}

void frmTemplates::btnNew_Click() {
    TraceScope trace(2, "frmTemplates:Sub btnNew_Click");
    const AddSecs::TemplateKindTexts& texts = AddSecs::KindTexts(list.kind);
    frmTemplateNew dialog;
    dialog.mgTempType = list.kind;
    dialog.HelpID = texts.newHelp;
    dialog.setWindowTitle(QString::fromLatin1(texts.newCaption));
    dialog.Form_Load();
    if (list.kind == AddSecs::kDocumentTemplate) dialog.ReduceToDocument();
    ui::ShowModal(dialog);
    // When no file was written the list is left alone, and the selection with it.
    if (!dialog.OK) return;
    list.Load();
    FillList();
}

void frmTemplates::btnEdit_Click() {
    TraceScope trace(2, "frmTemplates:Sub btnEdit_Click");
    // A double click arrives without passing the Edit button, so its disabled state is no
    // protection. An index of -1 cast to size_t would lie far outside the rows.
    if (!list.RowChosen()) return;
    Lib::RunEditor(list.rows[static_cast<std::size_t>(list.selected)].File(), Lib::EditorContext().hMainWindow, 0, 0, 0,
                   0);
}

void frmTemplates::btnCopy_Click() {
    TraceScope trace(2, "frmTemplates:Sub btnCopy_Click");
    if (!list.RowChosen()) return;
    frmTemplateCopy dialog;
    dialog.mgTempType = list.kind;
    dialog.HelpID = AddSecs::KindTexts(list.kind).copyHelp;
    // Form_Load copies the row, so the reload of the list further down cannot disturb the dialog's
    // source.
    dialog.Form_Load(list.rows[static_cast<std::size_t>(list.selected)]);
    ui::ShowModal(dialog);
    if (!dialog.OK) return;
    list.Load();
    FillList();
}

void frmTemplates::btnDelete_Click() {
    // The tree is redrawn only when DeleteSelected reports true.
    if (list.DeleteSelected()) FillList();
}

void frmTemplates::btnHelp_Click() { QMHelp::DisplayHelp(0, AddSecs::KindTexts(list.kind).managerHelp); }

// The buttons keep to the right edge and the list fills the rest; the window springs back
// to its least size (the pixels that hold 1825 by 3795 twips).
void frmTemplates::Form_Resize() {
    // Positions are worked out in twips and converted back by Place. With a width of 9000 the
    // buttons start at 7620 and the list is 7275 wide; the buttons stand 480 apart, from 120 for
    // Close to 2520 for Help.
    const int w = Twips::FromPixels(width());
    const int h = Twips::FromPixels(height());
    const std::array<QPushButton*, 6> buttons{btnClose, btnNew, btnEdit, btnCopy, btnDelete, btnHelp};
    for (std::size_t i = 0; i < buttons.size(); ++i)
        Twips::Place(buttons[i], w - kButtonInset, 120 + static_cast<int>(i) * 480, 1260, 375);
    Twips::Place(lvTemplate, 120, 120, w - kListInsetWidth, h - kListInsetHeight);
}

void frmTemplates::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    Form_Resize();
}

// The Delete key on a chosen row is Delete.
bool frmTemplates::eventFilter(QObject* watched, QEvent* event) {
    // The event type is tested before the cast, which is valid only for key events. RowChosen
    // keeps the key without effect when no row is selected.
    if (watched == lvTemplate && event->type() == QEvent::KeyRelease &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete && list.RowChosen())
        btnDelete_Click();
    return QDialog::eventFilter(watched, event);
}
